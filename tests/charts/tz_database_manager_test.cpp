/*
 * Checks the manager of the places database: opening it, searching by name, looking up by id and
 * adding cities. Most tests write a small SQLite file into a temporary folder, let the manager
 * open it with init and wait for the future that each operation returns. Failures travel through
 * those futures and are compared by type and message. The last group runs on the database that the
 * program ships, and also reads it through a connection of its own to check the contents and the
 * query plan.
 */
#include <functional>
#include <memory>

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "charts/time_zone.h"
#include "charts/tz_database_manager.h"
#include "common/moment.h"
#include "support/shipped_places.h"
#include "support/test_support.h"

using namespace kelvora;

namespace {

// The order matters, because some tests pick single statements by index: countries, states,
// cities, then the index on names. The rows below follow the same order of tables.
const QStringList kSchema {
    QStringLiteral("CREATE TABLE countries (id INTEGER PRIMARY KEY, name TEXT, iso2 TEXT, iso3 TEXT)"),
    QStringLiteral("CREATE TABLE states (id INTEGER PRIMARY KEY, name TEXT, country_id INTEGER)"),
    QStringLiteral("CREATE TABLE cities (id INTEGER PRIMARY KEY, name TEXT, state_id INTEGER, latitude REAL, "
                   "longitude REAL, timezone_id TEXT)"),
    QStringLiteral("CREATE INDEX cities_name_nocase ON cities (name COLLATE NOCASE)"),
};

// Names chosen so that a wildcard or a case-sensitive match would show: "Abcville" answers an
// unescaped "a_c", "Axe" an unescaped "a%", "Xchester" a search that is not a prefix search.
const QStringList kRows {
    QStringLiteral("INSERT INTO countries VALUES (1, 'India', 'IN', 'IND'), (2, 'United States', 'US', 'USA')"),
    QStringLiteral("INSERT INTO states VALUES (1, 'Tamil Nadu', 1), (2, 'Washington', 2)"),
    QStringLiteral("INSERT INTO cities VALUES (1, 'Chennai', 1, 13.08784, 80.27847, 'Asia/Kolkata'), "
                   "(2, 'cheney', 2, 47.48737, -117.57576, 'America/Los_Angeles'), "
                   "(3, 'CHEYYAR', 1, 12.66, 79.54, 'Asia/Kolkata'), "
                   "(4, 'Chengalpattu', 1, 12.69, 79.98, 'Asia/Kolkata'), "
                   "(5, 'Xchester', 2, 40.0, -75.0, 'America/New_York'), "
                   "(6, 'Chdale', 2, 40.0, -75.0, 'America/New_York'), "
                   "(7, 'Abcville', 2, 31.0, -92.0, 'America/Chicago'), "
                   "(8, 'A_cton', 2, 42.0, -71.0, 'America/New_York'), "
                   "(9, 'Axe', 2, 42.0, -71.0, 'America/New_York'), "
                   "(10, 'A%ville', 2, 42.0, -71.0, 'America/New_York'), "
                   "(11, 'Nowhere', 1, 10, 78, NULL)"),
};

// Writes a database at `path` with the statements, through a connection of the test thread.
void makeDatabase(const QString& path, const QStringList& statements)
{
    // A named connection, so the default connection and those of the manager are left alone.
    const QString name = QStringLiteral("fixture-writer");
    {
        // The inner block makes the connection object and its queries go before removeDatabase is
        // called; Qt warns that a connection is still in use when one of them is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A failed assertion here leaves this helper, not the test that called it.
        ASSERT_TRUE(db.open());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Waits until the operation has finished and returns its value. An exception stored in the future
// is thrown again here, in the test's own thread, which is what failureOf relies on.
template <typename T> T resultOf(QFuture<T> future)
{
    return future.result();
}

// The message of the failure that `call` rethrows, checked to be of type `Error`.
template <typename Error> QString failureOf(const std::function<void()>& call)
{
    // Every outcome becomes a text, so a comparison in the caller shows what happened instead. An
    // exception of another type is reported with its own message, and a call that succeeds gives
    // "no failure".
    try {
        call();
    } catch (const Error& error) {
        return error.message();
    } catch (const std::exception& other) {
        return QStringLiteral("unexpected failure: ") + QString::fromUtf8(other.what());
    }
    return QStringLiteral("no failure");
}

// Keeps the order of the results, so comparing with a list checks the sorting as well as the
// matches.
QStringList namesOf(const QList<Place>& places)
{
    QStringList names;
    for (const Place& place : places) {
        names.append(place.city.name);
    }
    return names;
}

// Gives each test its own empty temporary folder, removed with the fixture. The application object
// is declared first and so destroyed last, after the folder.
struct PlacesDatabase : ::testing::Test {
    // Stays empty when the process already has an application object, since Qt allows just one at
    // a time.
    std::unique_ptr<QCoreApplication> app;
    QTemporaryDir folder;

    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            // Static because QCoreApplication keeps references to argc and argv, which must stay
            // valid as long as it lives.
            static int argc = 1;
            static char name[] = "test";
            static char* argv[] = {name, nullptr};
            app = std::make_unique<QCoreApplication>(argc, argv); // Qt SQL loads its driver through it
        }
        ASSERT_TRUE(folder.isValid());
    }

    // The file name that the manager looks for in the folder it is given.
    QString path() const { return folder.filePath(QStringLiteral("tzdata.db")); }

    // Needs a path without a database, as the CREATE statements fail on tables that already exist.
    // The returned manager has finished init; if init failed, the wait throws and the test fails.
    std::unique_ptr<TzDatabaseManager> openFixture(const QStringList& statements)
    {
        makeDatabase(path(), statements);
        auto manager = std::make_unique<TzDatabaseManager>(folder.path());
        manager->init().waitForFinished();
        return manager;
    }
};

TEST_F(PlacesDatabase, EveryOperationBeforeInitFailsWithTheNotInitialisedMessage)
{
    // A valid database is in place, so the missing init is the one reason for the failures below.
    makeDatabase(path(), kSchema + kRows);
    TzDatabaseManager manager(folder.path());
    const std::function<void()> calls[] = {
        [&] { resultOf(manager.cityById(1)); },
        [&] { resultOf(manager.placeById(1)); },
        [&] { resultOf(manager.searchPlaces(QStringLiteral("Che"))); },
        [&] {
            resultOf(manager.insertCity(City {0, QStringLiteral("New"), 1, 1.0, 2.0, std::nullopt}));
        },
    };
    for (const auto& call : calls) {
        EXPECT_EQ(failureOf<StateError>(call),
            QStringLiteral("Database not initialized. Call TzDatabaseManager.init() first."));
    }
    // A text too short to search touches no database, so it needs none.
    EXPECT_TRUE(resultOf(manager.searchPlaces(QStringLiteral("Ch"))).isEmpty());
}

// The search needs at least three characters. Below that it returns an empty list before it looks
// at the database, which is why the last check works without init.
TEST_F(PlacesDatabase, SearchFindsNamePrefixesInAnyLetterCaseInNameOrder)
{
    const auto manager = openFixture(kSchema + kRows);
    EXPECT_TRUE(resultOf(manager->searchPlaces(QStringLiteral("ab"))).isEmpty()); // "Abcville" exists
    EXPECT_TRUE(resultOf(manager->searchPlaces(QString())).isEmpty());

    struct Case {
        const char* text;
        QStringList names;
    };
    // The expected order ignores letter case: "cheney" comes first and "CHEYYAR" last, while a
    // comparison by bytes would put "CHEYYAR" first. In "a%v" and "a_c" the % and _ stand for
    // themselves, so "Abcville" must not appear. "Xchester" and "Chdale" must be missing from
    // "Che".
    const Case cases[] = {
        {"Che", {"cheney", "Chengalpattu", "Chennai", "CHEYYAR"}},
        {"CHE", {"cheney", "Chengalpattu", "Chennai", "CHEYYAR"}},
        {"chen", {"cheney", "Chengalpattu", "Chennai"}},
        {"a%", {}}, // too short to search
        {"a%v", {"A%ville"}},
        {"a_c", {"A_cton"}},
        {"abc", {"Abcville"}},
        {"Zzz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(namesOf(resultOf(manager->searchPlaces(QString::fromUtf8(c.text)))), c.names);
    }

    const QList<Place> found = resultOf(manager->searchPlaces(QStringLiteral("Che")));
    // Ends the test on a wrong size, because the lines below read fixed positions: 0 is "cheney"
    // and 2 is "Chennai".
    ASSERT_EQ(found.size(), 4);
    EXPECT_EQ(placeOneLineText(found[2]), QStringLiteral("Chennai, Tamil Nadu, India"));
    EXPECT_EQ(placeSecondLineText(found[0]), QStringLiteral("Washington, United States"));
    EXPECT_EQ(found[0].city.timeZoneId, QStringLiteral("America/Los_Angeles"));
}

TEST_F(PlacesDatabase, AccentedNamesMatchInAnyLetterCaseAndSortAsTheLanguageDoes)
{
    const auto manager = openFixture(kSchema + kRows
        + QStringList {
            QStringLiteral("INSERT INTO cities VALUES (20, 'École', 2, 1, 1, NULL), (21, 'écouen', 2, 1, 1, NULL), "
                           "(22, 'ÉCOLE-VALENTIN', 2, 1, 1, NULL), (23, 'Ecot', 2, 1, 1, NULL), "
                           "(24, 'Saint-Zacharie', 2, 1, 1, NULL), (25, 'Saint-Étienne', 2, 1, 1, NULL), "
                           "(26, 'Saint-Denis', 2, 1, 1, NULL), (27, 'Saint-Ézéchiel', 2, 1, 1, NULL), "
                           "(28, 'Staöl', 2, 1, 1, NULL), (29, 'Stazl', 2, 1, 1, NULL), (30, 'Staol', 2, 1, 1, NULL), "
                           "(31, 'Straße', 2, 1, 1, NULL), (32, 'ŁÓDŹ', 2, 1, 1, NULL)")});
    // Passed to the search explicitly, so the expected order does not depend on the locale of the
    // machine that runs the test.
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    struct Case {
        const char* text;
        QStringList names;
    };
    // SQLite's own NOCASE and LIKE treat upper and lower case as equal for ASCII letters only, so
    // matching "É" with "é" or "Ł" with "ł" needs more than the built-in comparison.
    const Case cases[] = {
        // The first letter other than ASCII: every name is tested.
        {"éco", {"École", "ÉCOLE-VALENTIN", "écouen"}},
        {"ÉCO", {"École", "ÉCOLE-VALENTIN", "écouen"}},
        {"écol", {"École", "ÉCOLE-VALENTIN"}},
        {"łód", {"ŁÓDŹ"}},
        // An accent is a letter of its own: "ec" is no "éc".
        {"eco", {"Ecot"}},
        // ASCII first, then an accent; É among the e's, not after "Z".
        {"saint-é", {"Saint-Étienne", "Saint-Ézéchiel"}},
        {"Sai", {"Saint-Denis", "Saint-Étienne", "Saint-Ézéchiel", "Saint-Zacharie"}},
        {"straß", {"Straße"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(namesOf(resultOf(manager->searchPlaces(QString::fromUtf8(c.text), english))), c.names);
    }
    // The order follows the language: Swedish puts "ö" after "z", English beside "o".
    EXPECT_EQ(namesOf(resultOf(manager->searchPlaces(QStringLiteral("sta"), english))),
        (QStringList {QStringLiteral("Staol"), QStringLiteral("Staöl"), QStringLiteral("Stazl")}));
    EXPECT_EQ(namesOf(resultOf(manager->searchPlaces(QStringLiteral("sta"), QLocale(QLocale::Swedish)))),
        (QStringList {QStringLiteral("Staol"), QStringLiteral("Stazl"), QStringLiteral("Staöl")}));
    // A text typed decomposed finds the composed name.
    EXPECT_EQ(namesOf(resultOf(manager->searchPlaces(QStringLiteral("e\u0301co"), english))).size(), 3);
}

TEST_F(PlacesDatabase, LookupsGiveTheRowsPlaceOrNone)
{
    const auto manager = openFixture(kSchema + kRows);
    const std::optional<Place> chennai = resultOf(manager->placeById(1));
    ASSERT_TRUE(chennai);
    // Compares the whole place at once: the city with its id, state id, coordinates and zone, the
    // state with its id and name, and the country by name.
    EXPECT_EQ(*chennai,
        (Place {City {1, QStringLiteral("Chennai"), 1, 13.08784, 80.27847, QStringLiteral("Asia/Kolkata")},
            State {1, QStringLiteral("Tamil Nadu")}, Country {QStringLiteral("India")}}));
    // Both lookups must give the same city, although one reads the joined row and the other the
    // city alone.
    EXPECT_EQ(resultOf(manager->cityById(1)), chennai->city);

    // A null zone gives a place without zone; integer coordinates are read as degrees.
    const std::optional<Place> nowhere = resultOf(manager->placeById(11));
    // Ends the test when there is no place, since the next lines read through the optional.
    ASSERT_TRUE(nowhere);
    EXPECT_FALSE(nowhere->city.timeZoneId);
    EXPECT_EQ(nowhere->city.latitude, 10.0);
    EXPECT_EQ(nowhere->city.longitude, 78.0);

    // An id without a row is an ordinary answer, an empty optional, and not a failure.
    EXPECT_FALSE(resultOf(manager->placeById(999)));
    EXPECT_FALSE(resultOf(manager->cityById(999)));
}

TEST_F(PlacesDatabase, InsertedCityTakesOneMoreThanTheLargestId)
{
    // The id of 0 is not stored; the manager gives the row its own id and returns that.
    const City added {0, QStringLiteral("Newtown"), 1, 11.5, 79.25, std::nullopt};
    {
        // Takes the countries and states but no cities. An empty table has no largest id, and the
        // first city must then get 1.
        const auto manager = openFixture(kSchema + QStringList {kRows[0], kRows[1]});
        EXPECT_EQ(resultOf(manager->insertCity(added)), 1);
        EXPECT_EQ(resultOf(manager->cityById(1)), (City {1, QStringLiteral("Newtown"), 1, 11.5, 79.25, std::nullopt}));
    }
    // The first manager went with the block above, so the file is no longer in use. It has to be
    // removed because the next fixture creates the same tables again.
    QFile::remove(path());
    const auto manager = openFixture(kSchema
        + QStringList {
            QStringLiteral("INSERT INTO cities VALUES (2, 'Two', 1, 0, 0, NULL), (9, 'Nine', 1, 0, 0, NULL)")});
    City zoned = added;
    zoned.timeZoneId = QStringLiteral("Asia/Kolkata");
    // The largest id is 9, so the new city gets 10; the gap from 3 to 8 is not filled. The next
    // one counts on from there and gets 11.
    EXPECT_EQ(resultOf(manager->insertCity(zoned)), 10);
    EXPECT_EQ(resultOf(manager->insertCity(added)), 11);
    EXPECT_EQ(resultOf(manager->cityById(10))->timeZoneId, QStringLiteral("Asia/Kolkata"));
}

TEST_F(PlacesDatabase, AWrongTypeInTheJoinedRowFailsTheOperation)
{
    // Plain INTEGER columns (not the row id) keep a text as text.
    const auto manager = openFixture({
        QStringLiteral("CREATE TABLE countries (id INTEGER, name TEXT, iso2 TEXT, iso3 TEXT)"),
        QStringLiteral("CREATE TABLE states (id INTEGER, name TEXT, country_id INTEGER)"),
        QStringLiteral("CREATE TABLE cities (id INTEGER, name TEXT, state_id INTEGER, latitude REAL, "
                       "longitude REAL, timezone_id TEXT)"),
        QStringLiteral("INSERT INTO countries VALUES ('in', 'India', 'IN', 'IND'), (2, 'Nocode', NULL, 'NCD')"),
        QStringLiteral("INSERT INTO states VALUES (1, 'Tamil Nadu', 'in'), (2, 'Somewhere', 2)"),
        QStringLiteral("INSERT INTO cities VALUES (1, 'Chennai', 1, 13.1, 80.3, 'Asia/Kolkata'), "
                       "(2, 'Chelsea', 2, 0, 0, NULL), (3, 'Bare', 1, 0, 0, NULL)"),
    });
    // The message names the column at fault. The first city fails on the text 'in' used as a
    // country id, the second on the missing two-letter code of its country.
    EXPECT_NE(failureOf<TypeError>([&] { resultOf(manager->placeById(1)); }).indexOf(QStringLiteral("country_id")), -1);
    EXPECT_NE(
        failureOf<TypeError>([&] { resultOf(manager->placeById(2)); }).indexOf(QStringLiteral("country_iso2")), -1);
    // Both names that start with "Che" lead to a bad row, so the search as a whole fails and
    // returns no partial list.
    EXPECT_NE(failureOf<TypeError>([&] { resultOf(manager->searchPlaces(QStringLiteral("Che"))); }),
        QStringLiteral("no failure"));
    // City 3 belongs to the same state as city 1, whose country id is bad, so a lookup through the
    // join would fail. This one reads the city without its state and country.
    EXPECT_EQ(resultOf(manager->cityById(3))->name, QStringLiteral("Bare")); // the plain city query checks nothing
}

TEST_F(PlacesDatabase, InitRefusesABadFileAndLeavesItUnchanged)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
    };
    // Builds a valid database plus one extra statement, so that statement is the sole reason for
    // the refusal. The text is captured by value because the returned function runs later, in the
    // loop.
    const auto withExtra = [](const QString& extra) {
        return [extra](const QString& path) { makeDatabase(path, kSchema + kRows + QStringList {extra}); };
    };
    const Case cases[] = {
        {"no countries table",
            [](const QString& path) {
                // Only states and cities with their rows: everything is there except the
                // countries, apart from the name index.
                makeDatabase(path, {kSchema[1], kSchema[2], kRows[1], kRows[2]});
            }},
        {"15 bytes of the header",
            [](const QString& path) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                // The header string of an SQLite file takes 16 bytes with its closing zero, so
                // this file ends one byte short of it.
                file.write(QByteArray("SQLite format 3", 15));
            }},
        {"a text file",
            [](const QString& path) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("not a database at all, but long enough\n");
            }},
        {"a trigger on cities",
            withExtra(QStringLiteral("CREATE TRIGGER stamp AFTER INSERT ON cities BEGIN "
                                     "UPDATE countries SET name = 'changed'; END"))},
        {"a view", withExtra(QStringLiteral("CREATE VIEW names AS SELECT name FROM cities"))},
        {"another table", withExtra(QStringLiteral("CREATE TABLE notes (text TEXT)"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the previous case, so that each case starts from an empty folder.
        QFile::remove(path());
        c.make(path());
        const QByteArray before = test::readFile(path());
        // An unreadable or empty file would make the comparison at the end pass without proving
        // anything.
        ASSERT_FALSE(before.isEmpty());
        TzDatabaseManager manager(folder.path());
        // Waiting on the future is what throws the failure of init; calling init alone would not
        // show it.
        EXPECT_EQ(failureOf<StateError>([&] { manager.init().waitForFinished(); }),
            QStringLiteral("The support-folder timezone database is missing or invalid. Existing databases are "
                           "preserved to protect user changes."));
        // A refused init leaves the manager as if it had not been called, so later operations fail
        // with the message for that.
        EXPECT_EQ(
            failureOf<StateError>([&] { resultOf(manager.placeById(1)); }), TzDatabaseManager::notInitialisedMessage());
        // Byte for byte the same: the check of the file must not write to it, not even to one it
        // refuses.
        EXPECT_EQ(test::readFile(path()), before);
    }
}

TEST_F(PlacesDatabase, InitOfAMissingFileFailsAndALaterInitOpensItOnce)
{
    TzDatabaseManager manager(folder.path());
    EXPECT_EQ(
        failureOf<StateError>([&] { manager.init().waitForFinished(); }), TzDatabaseManager::invalidDatabaseMessage());
    EXPECT_FALSE(QFile::exists(path())); // nothing is created in its place

    // The same manager is used again: a failed init does not stop a later one from succeeding once
    // the file is there.
    makeDatabase(path(), kSchema + kRows);
    manager.init().waitForFinished();
    EXPECT_EQ(resultOf(manager.placeById(1))->city.name, QStringLiteral("Chennai"));
    // While open, init does nothing, even when the file has gone bad since.
    QFile::remove(path());
    // With the file gone, an init that looked at the path again would fail as it did at the start
    // of this test. The search after it still works on the open connection, since POSIX systems
    // keep a removed file readable while it is open.
    manager.init().waitForFinished();
    EXPECT_EQ(resultOf(manager.searchPlaces(QStringLiteral("Chennai"))).size(), 1);
}

// The database the program ships, unpacked from the resources.
struct ShippedPlaces : PlacesDatabase {
    // Declared in the derived fixture, so the manager is destroyed before the folder and the
    // application object of the base.
    std::unique_ptr<TzDatabaseManager> manager;

    void SetUp() override
    {
        PlacesDatabase::SetUp();
        // Must come before init, which fails when the file is missing and does not create one.
        ASSERT_TRUE(test::extractShippedPlacesDatabase(folder.path()));
        manager = std::make_unique<TzDatabaseManager>(folder.path());
        manager->init().waitForFinished();
    }

    // A member rather than a local of rowsOf, so it outlives every connection it is registered
    // with.
    QCollator order;

    // Runs `sql` on a read-only connection of the test thread, with the search's own SQL.
    QList<QVariantList> rowsOf(const QString& sql, const QVariantList& values = {})
    {
        // The values are copied out here, so the rows stay usable after the connection is closed
        // and removed.
        QList<QVariantList> rows;
        const QString name = QStringLiteral("shipped-reader");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path());
            // Connect options take effect when the connection opens, so they are set before open.
            // Read-only keeps these checks from changing the file that the manager also has open.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            EXPECT_TRUE(db.open());
            // Has to come before prepare: SQLite resolves functions and collations while
            // preparing, so a statement that uses the search's own would be rejected on a plain
            // connection.
            EXPECT_TRUE(registerPlaceNameSearch(db, order));
            QSqlQuery query(db);
            EXPECT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
            // Values are bound by position, in the order in which the placeholders stand in the
            // SQL.
            for (const QVariant& value : values) {
                query.addBindValue(value);
            }
            EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
            while (query.next()) {
                QVariantList row;
                for (int i = 0; i < query.record().count(); ++i) {
                    row.append(query.value(i));
                }
                rows.append(row);
            }
        }
        QSqlDatabase::removeDatabase(name);
        return rows;
    }
};

TEST_F(ShippedPlaces, HoldsTheWorldsTownsWithZonesTheProgramKnows)
{
    EXPECT_GE(rowsOf(QStringLiteral("SELECT COUNT(*) FROM cities")).at(0).at(0).toLongLong(), 100000);
    const Moment instant = momentOfUtc(2000, 1, 1, 0, 0, 0);
    // DISTINCT tests each zone once instead of once for every city that uses it.
    for (const QVariantList& row : rowsOf(QStringLiteral("SELECT DISTINCT timezone_id FROM cities"))) {
        // A city may have no zone, so a null is passed over and not treated as an unknown zone.
        if (row.at(0).isNull()) {
            continue;
        }
        const QString zone = row.at(0).toString();
        // An unknown zone makes zoneOffsetsAt throw, so a name that the system's database lacks is
        // reported here with its text.
        EXPECT_NO_THROW(zoneOffsetsAt(zone, instant)) << zone.toStdString();
        EXPECT_FALSE(zone.startsWith(QLatin1String("Etc/"))) << zone.toStdString();
    }
}

TEST_F(ShippedPlaces, WellKnownCitiesHaveTheirIanaZones)
{
    const QStringList lines
        = QString::fromUtf8(test::readFile(test::dataPath(QStringLiteral("places/well_known_cities.tsv"))))
              .split(u'\n', Qt::SkipEmptyParts);
    int checked = 0;
    for (const QString& line : lines) {
        if (line.startsWith(u'#')) {
            continue;
        }
        // Four fields separated by tabs: city, state, country and the expected zone. Lines that
        // start with # are skipped.
        const QStringList fields = line.split(u'\t');
        ASSERT_EQ(fields.size(), 4) << line.toStdString();
        SCOPED_TRACE(line.toStdString());
        int matches = 0;
        for (const Place& place : resultOf(manager->searchPlaces(fields[0]))) {
            // The search returns every name with this prefix, and one name can occur in several
            // states or countries, so all three must agree.
            if (place.city.name == fields[0] && place.state.name == fields[1] && place.country.name == fields[2]) {
                EXPECT_EQ(place.city.timeZoneId, fields[3]);
                ++matches;
            }
        }
        // 0 would mean that the city is missing, 2 or more that it is stored twice.
        EXPECT_EQ(matches, 1);
        ++checked;
    }
    // Without this count an empty or unreadable list would pass, as the loop would check nothing.
    // It has to change together with the data file.
    EXPECT_EQ(checked, 52);
}

TEST_F(ShippedPlaces, TheDefaultCityIsChennaiAndTheSearchUsesTheNameIndex)
{
    // The id is written out, so a rebuilt database that numbers its cities differently fails here.
    const std::optional<Place> place = resultOf(manager->placeById(133210));
    ASSERT_TRUE(place);
    EXPECT_EQ(placeOneLineText(*place), QStringLiteral("Chennai, Tamil Nadu, India"));
    EXPECT_EQ(place->city.timeZoneId, QStringLiteral("Asia/Kolkata"));
    EXPECT_TRUE(namesOf(resultOf(manager->searchPlaces(QStringLiteral("Chen")))).contains(QStringLiteral("Chennai")));

    QStringList plan;
    // The two values are the pattern for the prefix and the text as typed, in the order in which
    // the query takes them.
    for (const QVariantList& row : rowsOf(QStringLiteral("EXPLAIN QUERY PLAN ") + TzDatabaseManager::searchQuery(),
             {QStringLiteral("Che%"), QStringLiteral("Che")})) {
        // The last column of a query-plan row holds the readable description of the step, which
        // names the index in use.
        plan.append(row.last().toString());
    }
    // Without the index, a search for an ASCII prefix would have to go through all of the more
    // than 100,000 cities. A change to the query or to the index's collation can cause that
    // without changing a single result.
    EXPECT_NE(plan.join(u'\n').indexOf(QStringLiteral("USING INDEX cities_name_nocase")), -1)
        << plan.join(u'\n').toStdString();
}

} // namespace
