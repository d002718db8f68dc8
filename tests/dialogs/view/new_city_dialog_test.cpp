/*
 * Checks the new city dialog twice over: first with search and insert callbacks that answer at
 * once from memory, then through a real SQLite places database. Dialog wraps the first setup and
 * keeps the inserted cities for inspection; FixturePlaces builds the database for the second. Both
 * supply their answers as futures, so the event loop has to run between an action and its check:
 * save() gives it a few turns, waitUntil() runs it until a condition holds.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "charts/tz_database_manager.h"
#include "common/errors.h"
#include "dialogs/view/city_search_field.h"
#include "dialogs/view/new_city_dialog.h"
#include "settings/translation_service.h"
#include "support/chart_fixtures.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

using test::chennaiPlace;

// The city's state id and the state's own id are both 900, so the place is consistent. Coordinates
// are given latitude first.
Place reykjavik()
{
    Place place;
    place.city
        = City {3413829, QStringLiteral("Reykjavik"), 900, 64.1355, -21.8954, QStringLiteral("Atlantic/Reykjavik")};
    place.state = State {900, QStringLiteral("Capital Region")};
    place.country.name = QStringLiteral("Iceland");
    return place;
}

// A dialog whose search finds Reykjavik and whose inserts are kept (or fail with `failure`).
struct Dialog {
    // The insert callback reaches `inserted` and `failure` through `this`. They are declared
    // before `dialog`, so they exist before it is built and are destroyed after it.
    std::vector<City> inserted;
    // Read at each insert, so a test can set it for one save and reset it for the next.
    std::optional<QString> failure;
    NewCityDialog dialog;

    explicit Dialog(std::optional<Place> initial = chennaiPlace())
        : dialog(
            initial, [](const QString&) { return QtFuture::makeReadyFuture(QList<Place> {reykjavik()}); },
            [this](const City& city) -> QFuture<qint64> {
                // The error travels inside the future, as from an asynchronous insert, and is not
                // thrown at the caller. Returning here also leaves `inserted` untouched.
                if (failure) {
                    return QtFuture::makeExceptionalFuture<qint64>(std::make_exception_ptr(KelvoraError(*failure)));
                }
                inserted.push_back(city);
                return QtFuture::makeReadyFuture(qint64 {42});
            },
            translationService())
    {
        // The dialog must be shown and its events handled before a focus widget can be checked.
        dialog.show();
        QApplication::processEvents();
    }

    void save()
    {
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        // The second round picks up work that the first one queued, so the outcome of the save is
        // in place on return.
        QApplication::processEvents();
        QApplication::processEvents();
    }
};

TEST(NewCityDialog, OpensOnTheDefaultPlaceWithTheNameEmptyAndFocused)
{
    Dialog d;
    EXPECT_EQ(d.dialog.nearestCityField()->text(), QStringLiteral("Chennai"));
    EXPECT_EQ(d.dialog.longitudeField()->text(), QStringLiteral("80.2707"));
    EXPECT_EQ(d.dialog.latitudeField()->text(), QStringLiteral("13.0827"));
    EXPECT_EQ(
        d.dialog.findChild<QLabel*>(QStringLiteral("nearestCityLine"))->text(), QStringLiteral("Tamil Nadu, India"));
    EXPECT_TRUE(d.dialog.nameField()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), d.dialog.nameField());

    // Without an initial place there are no coordinates to copy, so the fields start empty.
    Dialog empty(std::nullopt);
    EXPECT_TRUE(empty.dialog.nearestCityField()->text().isEmpty());
    EXPECT_TRUE(empty.dialog.longitudeField()->text().isEmpty());
}

TEST(NewCityDialog, ChoosingANearestCityOverwritesTypedCoordinates)
{
    Dialog d;
    // Values unlike those of either city, so that the check below proves they were replaced.
    d.dialog.longitudeField()->setText(QStringLiteral("1.5"));
    d.dialog.latitudeField()->setText(QStringLiteral("2.5"));
    // Three letters are enough to start a search; the callback ignores the text and always finds
    // Reykjavik.
    QTest::keyClicks(d.dialog.nearestCityField(), QStringLiteral("Rey"));
    QApplication::processEvents();
    ASSERT_EQ(d.dialog.nearestCityField()->suggestions().size(), 1);
    d.dialog.nearestCityField()->choose(d.dialog.nearestCityField()->suggestions().front());
    EXPECT_EQ(d.dialog.nearestCityField()->text(), QStringLiteral("Reykjavik"));
    EXPECT_EQ(d.dialog.longitudeField()->text(), QStringLiteral("-21.8954"));
    EXPECT_EQ(d.dialog.latitudeField()->text(), QStringLiteral("64.1355"));
    EXPECT_EQ(d.dialog.nearestCity(), reykjavik());
}

TEST(NewCityDialog, SavedCityTakesTheNearestCitysStateAndZoneAndItsNameAsTyped)
{
    Dialog d;
    d.dialog.nameField()->setText(QStringLiteral(" Mylapore "));
    // Coordinates far from Chennai show that state and zone come from the chosen nearest city and
    // are not worked out from the position.
    d.dialog.latitudeField()->setText(QStringLiteral("59.5"));
    d.dialog.longitudeField()->setText(QStringLiteral("-150.25"));
    d.save();
    ASSERT_EQ(d.inserted.size(), 1U);
    const City& city = d.inserted.front();
    // The spaces around the name are kept, not trimmed.
    EXPECT_EQ(city.name, QStringLiteral(" Mylapore "));
    EXPECT_EQ(city.stateId, 4035);
    EXPECT_EQ(city.timeZoneId, QStringLiteral("Asia/Kolkata")); // even far from Chennai
    // 59.5 and -150.25 have exact binary forms, so comparing for equality is sound.
    EXPECT_EQ(city.latitude, 59.5);
    EXPECT_EQ(city.longitude, -150.25);
    EXPECT_FALSE(d.dialog.isVisible());
    EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
}

TEST(NewCityDialog, AFailedSaveShowsItsMessageKeepsTheDialogOpenAndInsertsNothing)
{
    Dialog comma;
    comma.dialog.nameField()->setText(QStringLiteral("Adyar"));
    // A decimal comma is not accepted. The longitude still holds Chennai's valid value, so the
    // latitude alone causes the error.
    comma.dialog.latitudeField()->setText(QStringLiteral("12,5"));
    comma.save();
    EXPECT_TRUE(comma.inserted.empty());
    EXPECT_TRUE(comma.dialog.isVisible());
    EXPECT_EQ(comma.dialog.errorText(), QStringLiteral("Invalid double"));

    // Both coordinates are valid here, which leaves the missing nearest city as the reason for
    // refusal.
    Dialog nowhere(std::nullopt);
    nowhere.dialog.latitudeField()->setText(QStringLiteral("1"));
    nowhere.dialog.longitudeField()->setText(QStringLiteral("2"));
    nowhere.save();
    EXPECT_TRUE(nowhere.inserted.empty());
    EXPECT_TRUE(nowhere.dialog.isVisible());
    EXPECT_EQ(nowhere.dialog.errorText(), QStringLiteral("Select a place"));

    Dialog refused;
    refused.failure = QStringLiteral("database is locked");
    // The name is empty in both saves, and the second one succeeds, so an empty name does not stop
    // a save.
    refused.save();
    EXPECT_TRUE(refused.dialog.isVisible());
    EXPECT_EQ(refused.dialog.errorText(), QStringLiteral("database is locked"));
    refused.failure.reset();
    refused.save(); // a second try goes through
    // One entry after two tries: the failed one stored nothing.
    EXPECT_EQ(refused.inserted.size(), 1U);
    EXPECT_FALSE(refused.dialog.isVisible());
}

// A places database of three cities in the support folder, opened.
struct FixturePlaces {
    // Declared before the manager and so destroyed after it; the manager is gone by the time the
    // folder is deleted.
    QTemporaryDir folder;
    std::unique_ptr<TzDatabaseManager> manager;

    FixturePlaces()
    {
        // The city ids 1, 2 and 5 leave a gap on purpose of the later check: a new city must get
        // 6, neither the free 3 nor the count plus one, 4.
        const QStringList statements {
            QStringLiteral("CREATE TABLE countries (id INTEGER PRIMARY KEY, name TEXT, iso2 TEXT, iso3 TEXT)"),
            QStringLiteral("CREATE TABLE states (id INTEGER PRIMARY KEY, name TEXT, country_id INTEGER)"),
            QStringLiteral("CREATE TABLE cities (id INTEGER PRIMARY KEY, name TEXT, state_id INTEGER, latitude REAL, "
                           "longitude REAL, timezone_id TEXT)"),
            QStringLiteral("INSERT INTO countries VALUES (1, 'India', 'IN', 'IND')"),
            QStringLiteral("INSERT INTO states VALUES (7, 'Tamil Nadu', 1)"),
            QStringLiteral("INSERT INTO cities VALUES (1, 'Chennai', 7, 13.08784, 80.27847, 'Asia/Kolkata'), "
                           "(2, 'Chengalpattu', 7, 12.69, 79.98, 'Asia/Kolkata'), "
                           "(5, 'Madurai', 7, 9.92, 78.12, 'Asia/Kolkata')"),
        };
        {
            // The inner block ends the handle's life before removeDatabase(), which otherwise
            // warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(folder.filePath(QStringLiteral("tzdata.db")));
            EXPECT_TRUE(db.open());
            for (const QString& statement : statements) {
                // ASSERT macros return from the function and cannot be used in a constructor, so
                // EXPECT is used and prints the failing statement.
                EXPECT_TRUE(QSqlQuery(db).exec(statement)) << statement.toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        // The manager starts only after the tables are filled and the first connection is closed.
        // Waiting for init() lets a test query it straight away.
        manager = std::make_unique<TzDatabaseManager>(folder.path());
        manager->init().waitForFinished();
    }
};

void waitUntil(const std::function<bool()>& done)
{
    ASSERT_TRUE(test::processEventsUntil(done));
}

TEST(NewCityDialog, SearchesAndInsertsThroughThePlacesDatabase)
{
    FixturePlaces places;
    TzDatabaseManager& db = *places.manager;
    const std::optional<Place> chennai = db.placeById(1).result();
    ASSERT_TRUE(chennai.has_value());
    // Both callbacks hold the manager by reference; `places` is declared first and outlives the
    // dialog.
    NewCityDialog dialog(
        chennai, [&db](const QString& text) { return db.searchPlaces(text); },
        [&db](const City& city) { return db.insertCity(city); }, translationService());
    dialog.show();

    QTest::keyClicks(dialog.nearestCityField(), QStringLiteral("Ch"));
    // No event marks a search that never starts, so a short wait gives a wrong one time to show
    // up.
    QTest::qWait(20);
    EXPECT_TRUE(dialog.nearestCityField()->suggestions().isEmpty());
    // Without clearing, the next keys would make the text "ChChen".
    dialog.nearestCityField()->clear();
    QTest::keyClicks(dialog.nearestCityField(), QStringLiteral("Chen"));
    waitUntil([&] { return dialog.nearestCityField()->suggestions().size() == 2; });
    // Chengalpattu has the higher id but comes first, since suggestions are ordered by name:
    // "Cheng" before "Chenn".
    EXPECT_EQ(dialog.nearestCityField()->suggestions()[0].city.name, QStringLiteral("Chengalpattu"));
    dialog.nearestCityField()->choose(dialog.nearestCityField()->suggestions()[0]);
    EXPECT_EQ(dialog.latitudeField()->text(), QStringLiteral("12.69"));

    dialog.nameField()->setText(QStringLiteral("Singaperumal Koil"));
    // Only the latitude is changed; the longitude 79.98 stays as copied from Chengalpattu and is
    // checked below.
    dialog.latitudeField()->setText(QStringLiteral("12.76"));
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    // A failed save keeps the dialog open, so its closing means the row is stored and can be read
    // back.
    waitUntil([&] { return !dialog.isVisible(); });
    const std::optional<City> added = db.cityById(6).result(); // one above the largest id
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->name, QStringLiteral("Singaperumal Koil"));
    EXPECT_EQ(added->stateId, 7);
    // SQLite keeps a REAL as an 8-byte double, so 12.76 comes back unchanged.
    EXPECT_EQ(added->latitude, 12.76);
    EXPECT_EQ(added->longitude, 79.98);
    EXPECT_EQ(added->timeZoneId, QStringLiteral("Asia/Kolkata"));
}

} // namespace
} // namespace kelvora
