/*
 * Answers place lookups, name searches and city inserts from an SQLite file of cities, states and
 * countries. Each manager owns one thread and one read-write connection that lives there: its
 * calls post work to that thread and hand back a future, so operations run one at a time, in the
 * order queued. `init` must have opened the connection before the others can succeed, though
 * nobody has to wait for its future first, since later work queues behind it. The free functions
 * bypass the manager: they check a file, or carry cities from one file to another, on short-lived
 * connections in the caller's thread.
 */
#include "charts/tz_database_manager.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <sqlite3.h>
#include <type_traits>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kelvora {

namespace {

const QString kDriver = QStringLiteral("QSQLITE");

// The joins are inner ones, so a city whose state or country row is absent yields no row. The
// trailing space lets callers append WHERE or LIMIT directly.
const QString kJoinedQuery = QStringLiteral(
    "SELECT c.id AS city_id, c.name AS city_name, c.latitude AS latitude, c.longitude AS longitude, "
    "c.timezone_id AS timezone_id, s.id AS state_id, s.name AS state_name, s.country_id AS country_id, "
    "co.id AS country_id_all, co.name AS country_name, co.iso3 AS country_iso3, co.iso2 AS country_iso2 "
    "FROM cities c JOIN states s ON c.state_id = s.id JOIN countries co ON s.country_id = co.id ");

// Columns of the joined query, in its order.
enum JoinedColumn {
    // The values index the result by position, so a column added to or moved in `kJoinedQuery`
    // must change here in step.
    cityIdColumn,
    cityNameColumn,
    latitudeColumn,
    longitudeColumn,
    timezoneIdColumn,
    stateIdColumn,
    stateNameColumn,
    countryIdColumn,
    countryIdAllColumn,
    countryNameColumn,
    countryIso3Column,
    countryIso2Column,
};

// Qt keeps connections in a table of names shared by the whole process, so each needs a name of
// its own. Atomic because connections may be made on several threads at once.
std::atomic<int> g_connections {0};

bool hasSqliteHeader(const QString& path)
{
    // The sixteen bytes include the closing zero, hence the explicit length: built from the bare
    // literal, the array would stop at fifteen. An empty or shorter file compares unequal, which
    // matters because SQLite itself accepts an empty file as an empty database.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// The file arrives as a download and is then opened read-write, so it may hold the three tables
// and their indexes only: a trigger would run the file's own SQL on our inserts, and a view or
// another table has no place in it.
bool holdsOnlyPlacesSchema(const QSqlDatabase& db)
{
    const QStringList tables {QStringLiteral("cities"), QStringLiteral("states"), QStringLiteral("countries")};
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master"))) {
        return false;
    }
    while (query.next()) {
        const QString type = query.value(0).toString();
        const bool table = type == QLatin1String("table") && tables.contains(query.value(1).toString());
        // An index is judged by the table it belongs to, not by its own name, so the ones SQLite
        // creates for unique columns pass. SQLite's own bookkeeping tables, such as
        // sqlite_sequence, count as foreign and fail the file. A missing table is not noticed
        // here; the joined query that callers run finds that.
        const bool index = type == QLatin1String("index") && tables.contains(query.value(2).toString());
        if (!table && !index) {
            return false;
        }
    }
    return true;
}

// Runs `work` on a connection of its own to the file, read-only unless `writable`, and closes it.
template <typename Work> auto withConnection(const QString& path, bool writable, Work work)
{
    // Order of the locals matters: they are destroyed in reverse, so the connection is closed,
    // then the handle `db` goes, and last the name is removed, which Qt wants done with no handle
    // left. This holds when `work` throws too. `work` must not return a query or a copy of `db`.
    const QString name = QStringLiteral("kelvora-places-file-%1").arg(g_connections.fetch_add(1));
    struct Remover {
        QString name;
        ~Remover() { QSqlDatabase::removeDatabase(name); }
    } remover {name};
    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, name);
    db.setDatabaseName(path);
    if (!writable) {
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    struct Closer {
        QSqlDatabase& db;
        ~Closer() { db.close(); }
    } closer {db};
    return work(db);
}

// What the check of a file reads: the shape that `init` needs, or that and its pages and rows too.
enum class CheckDepth { schema, whole };

// Declared ahead for `passesCheck`; an empty result means that no problem was found.
QString databaseProblem(const QString& path, CheckDepth depth);

bool passesCheck(const QString& path)
{
    // The shallow depth keeps opening quick: pages are not verified and empty tables are accepted.
    return databaseProblem(path, CheckDepth::schema).isEmpty();
}

void closeConnection(const QString& connectionName)
{
    if (!QSqlDatabase::contains(connectionName)) {
        return;
    }
    // The temporary handle dies at the end of this statement, before the name is removed. `false`
    // keeps Qt from opening a closed connection just to close it. Must run on the thread that made
    // the connection.
    QSqlDatabase::database(connectionName, false).close();
    QSqlDatabase::removeDatabase(connectionName);
}

// The name order of the search: the collator's (the user's language, letter case aside), and
// the bytes for names it holds equal ("Paris", "paris"), so that the order is total.
int compareNames(void* collator, int sizeA, const void* a, int sizeB, const void* b)
{
    const int byLanguage = static_cast<const QCollator*>(collator)->compare(
        QString::fromUtf8(static_cast<const char*>(a), sizeA), QString::fromUtf8(static_cast<const char*>(b), sizeB));
    if (byLanguage != 0) {
        return byLanguage;
    }
    // The sizes are in bytes and the text has no closing zero. "Paris" sorts before "paris"
    // because 0x50 is below 0x70; where one name is the beginning of the other, as with 2 and 3
    // bytes, the difference is 0 - 1 = -1 and the shorter comes first.
    const int bytes = std::memcmp(a, b, static_cast<std::size_t>(std::min(sizeA, sizeB)));
    return bytes != 0 ? bytes : (sizeA > sizeB) - (sizeA < sizeB);
}

QString valueText(sqlite3_value* value)
{
    // The text must be fetched before its size: fetching may convert the value to UTF-8, which
    // changes the byte count. A null pointer gives an empty string.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(bytes, bytes ? sqlite3_value_bytes(value) : 0);
}

// kelvora_name_starts(name, text): 1 when the name begins with the text, letter case folded for
// every script ("é" matches "É"), else 0; NULL in gives 0.
void nameStartsWith(sqlite3_context* context, int, sqlite3_value** values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL || sqlite3_value_type(values[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3_result_int(context, valueText(values[0]).startsWith(valueText(values[1]), Qt::CaseInsensitive) ? 1 : 0);
}

// On failure the name stays registered and the caller must call `closeConnection`. On success the
// connection outlives the local handle, and later work finds it by name. `nameOrder` is handed to
// SQLite by address, so it must outlive the connection.
bool openReadWrite(const QString& path, const QString& connectionName, QCollator* nameOrder)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, connectionName);
    db.setDatabaseName(path);
    if (!db.open() || !registerPlaceNameSearch(db, *nameOrder)) {
        return false;
    }
    // Before any insert: SQL stored in the file may then call no function with side effects.
    QSqlQuery pragma(db);
    return pragma.exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
}

QSqlQuery prepared(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    // Rows are then not kept by Qt, so results can be walked with `next` but not backwards.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        throw DatabaseError(query.lastError().text());
    }
    return query;
}

void execute(QSqlQuery& query)
{
    if (!query.exec()) {
        throw DatabaseError(query.lastError().text());
    }
}

bool holdsInteger(const QVariant& value)
{
    // The driver reports an SQL INTEGER as a 64-bit integer, whatever type the column declares; a
    // number stored as text fails.
    return !value.isNull() && value.typeId() == QMetaType::LongLong;
}

bool holdsText(const QVariant& value)
{
    // The null test is needed because the driver delivers SQL NULL as a null value of string type.
    return !value.isNull() && value.typeId() == QMetaType::QString;
}

void requireType(const QSqlQuery& query, int column, bool (*holds)(const QVariant&), const char* name)
{
    if (!holds(query.value(column))) {
        throw TypeError(
            QStringLiteral("The places database holds a value of the wrong type in ") + QLatin1String(name));
    }
}

std::optional<QString> zoneOf(const QVariant& value)
{
    // NULL becomes no zone, while an empty string stays a zone value.
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

Place placeOfRow(const QSqlQuery& query)
{
    // The query must stand on a row. These four columns are strict, and one bad row throws, which
    // fails the whole lookup or search; the remaining columns are converted leniently, so a NULL
    // name becomes an empty string.
    requireType(query, countryIdAllColumn, holdsInteger, "country_id_all");
    requireType(query, countryIdColumn, holdsInteger, "country_id");
    requireType(query, countryIso3Column, holdsText, "country_iso3");
    requireType(query, countryIso2Column, holdsText, "country_iso2");
    Place place;
    place.city.id = query.value(cityIdColumn).toLongLong();
    place.city.name = query.value(cityNameColumn).toString();
    place.city.stateId = query.value(stateIdColumn).toLongLong();
    place.city.latitude = query.value(latitudeColumn).toDouble();
    place.city.longitude = query.value(longitudeColumn).toDouble();
    place.city.timeZoneId = zoneOf(query.value(timezoneIdColumn));
    place.state = State {place.city.stateId, query.value(stateNameColumn).toString()};
    place.country = Country {query.value(countryNameColumn).toString()};
    return place;
}

// The LIKE pattern that lets the name index narrow the search: the typed text's leading ASCII
// characters, whose case LIKE folds as the prefix test does, "%" and "_" escaped to match only
// themselves. A text that begins with another character gives "%": every name is tested.
QString prefixPattern(const QString& text)
{
    // "São" gives "S%", "a_b" gives "a\_b%" and "École" gives "%".
    QString pattern;
    pattern.reserve(text.size() + 1);
    for (const QChar c : text) {
        if (c.unicode() > 0x7F) {
            break;
        }
        if (c == u'\\' || c == u'%' || c == u'_') {
            pattern += u'\\';
        }
        pattern += c;
    }
    return pattern + u'%';
}

} // namespace

namespace {

QString databaseProblem(const QString& path, CheckDepth depth)
{
    if (!QFileInfo(path).isFile()) {
        return QStringLiteral("no file");
    }
    if (!hasSqliteHeader(path)) {
        return QStringLiteral("not an SQLite database");
    }
    // Depth `schema` stops after the table list and one joined row; `whole` goes on to the pages
    // and the row counts.
    return withConnection(path, false, [depth](QSqlDatabase& db) -> QString {
        if (!db.open()) {
            return db.lastError().text();
        }
        if (depth == CheckDepth::schema) {
            QSqlQuery join(db);
            return holdsOnlyPlacesSchema(db) && join.exec(kJoinedQuery + QStringLiteral("LIMIT 1"))
                ? QString()
                : QStringLiteral("not the places schema");
        }
        // quick_check answers with the single row "ok" or with one row per problem, of which the
        // first is reported. It runs before anything relies on the contents.
        QSqlQuery check(db);
        if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next()) {
            return QStringLiteral("the integrity check did not run: ") + check.lastError().text();
        }
        if (check.value(0).toString() != QLatin1String("ok")) {
            return QStringLiteral("damaged: ") + check.value(0).toString();
        }
        check.finish();
        if (!holdsOnlyPlacesSchema(db)) {
            return QStringLiteral("not the places schema");
        }
        for (const char* table : {"cities", "states", "countries"}) {
            QSqlQuery count(db);
            if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)) || !count.next()) {
                return QStringLiteral("no table ") + QLatin1String(table);
            }
            if (count.value(0).toLongLong() < 1) {
                return QStringLiteral("no rows in ") + QLatin1String(table);
            }
        }
        // Preparing the join proves that every column it names exists. An empty result still
        // passes.
        QSqlQuery join(db);
        if (!join.exec(kJoinedQuery + QStringLiteral("LIMIT 1"))) {
            return join.lastError().text();
        }
        return {};
    });
}

} // namespace

// Needs an open connection of the SQLite driver; any other handle gives false. Both registrations
// belong to this connection alone, so `searchQuery` cannot be prepared on another one without this
// call. SQLite keeps the address of `order` and does not free it, so later locale changes in the
// collator take effect in the next sort.
bool registerPlaceNameSearch(const QSqlDatabase& db, QCollator& order)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return false;
    }
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    return connection
        && sqlite3_create_collation_v2(connection, "kelvora_name", SQLITE_UTF8, &order, compareNames, nullptr)
        == SQLITE_OK
        && sqlite3_create_function_v2(connection, "kelvora_name_starts", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
               nameStartsWith, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

QString placesDatabaseProblem(const QString& path)
{
    return databaseProblem(path, CheckDepth::whole);
}

qint64 lastCityIdOf(const QString& path)
{
    return withConnection(path, false, [](QSqlDatabase& db) {
        QSqlQuery query(db);
        if (!db.open() || !query.exec(QStringLiteral("SELECT MAX(id) FROM cities")) || !query.next()) {
            throw DatabaseError(query.lastError().text());
        }
        // MAX over an empty table is one row holding NULL, which reads as 0.
        return query.value(0).toLongLong();
    });
}

// Salvages what it can: a file that cannot be opened or queried gives an empty list instead of an
// exception, unlike `lastCityIdOf`. With 150 as the last id, rows from 151 on are returned, which
// is where `insertCity` puts new ones if 150 was the highest.
QList<City> citiesAddedAfter(const QString& path, qint64 lastBundledId)
{
    if (!hasSqliteHeader(path)) {
        return {};
    }
    return withConnection(path, false, [lastBundledId](QSqlDatabase& db) {
        QList<City> cities;
        if (!db.open()) {
            return cities;
        }
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("SELECT id, name, state_id, latitude, longitude, timezone_id FROM cities "
                                          "WHERE id > ? ORDER BY id"))) {
            return cities;
        }
        query.addBindValue(lastBundledId);
        if (!query.exec()) {
            return cities;
        }
        // A damaged page ends the walk; the rows before it are kept.
        while (query.next()) {
            cities.append(City {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toLongLong(),
                query.value(3).toDouble(), query.value(4).toDouble(), zoneOf(query.value(5))});
        }
        return cities;
    });
}

void addCitiesWithTheirIds(const QString& path, const QList<City>& cities)
{
    withConnection(path, true, [&cities](QSqlDatabase& db) {
        // One transaction for the whole list: if an insert throws, the commit is never reached,
        // and closing the connection rolls back the rows already written.
        if (!db.open() || !db.transaction()) {
            throw DatabaseError(db.lastError().text());
        }
        QSqlQuery insert = prepared(db,
            QStringLiteral("INSERT INTO cities (id, name, state_id, latitude, longitude, timezone_id) "
                           "VALUES (?, ?, ?, ?, ?, ?)"));
        for (const City& city : cities) {
            insert.addBindValue(city.id);
            insert.addBindValue(city.name);
            insert.addBindValue(city.stateId);
            insert.addBindValue(city.latitude);
            insert.addBindValue(city.longitude);
            // A null value of string type binds SQL NULL, which `zoneOf` reads back as no zone.
            insert.addBindValue(
                city.timeZoneId ? QVariant(*city.timeZoneId) : QVariant(QMetaType::fromType<QString>()));
            execute(insert);
        }
        insert.finish();
        if (!db.commit()) {
            throw DatabaseError(db.lastError().text());
        }
    });
}

// Starts the thread but does not touch the file; until `init` succeeds, work sent through
// `onWorker` fails with StateError.
TzDatabaseManager::TzDatabaseManager(const QString& supportFolder)
    : m_path(QDir(supportFolder).filePath(QStringLiteral("tzdata.db")))
    , m_connectionName(QStringLiteral("kelvora-places-%1").arg(g_connections.fetch_add(1)))
    , m_worker(std::make_unique<QObject>())
    , m_nameOrder(std::make_unique<QCollator>())
{
    m_nameOrder->setCaseSensitivity(Qt::CaseInsensitive);
    m_thread.setObjectName(QStringLiteral("places database"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

TzDatabaseManager::~TzDatabaseManager()
{
    // Queued after every operation already asked for, so they end before the connection closes.
    QMetaObject::invokeMethod(
        m_worker.get(), [this] { closeConnection(m_connectionName); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString TzDatabaseManager::notInitialisedMessage()
{
    return QStringLiteral("Database not initialized. Call TzDatabaseManager.init() first.");
}

QString TzDatabaseManager::invalidDatabaseMessage()
{
    return QStringLiteral("The support-folder timezone database is missing or invalid. Existing databases are "
                          "preserved to protect user changes.");
}

template <typename Result, typename Work> QFuture<Result> TzDatabaseManager::onWorker(Work work)
{
    // QPromise cannot be copied, so it is shared between this call and the queued lambda.
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        m_worker.get(),
        [this, promise, work = std::move(work)] {
            try {
                // Tested on the worker, not at the call, so an `init` queued earlier has already
                // run.
                if (!m_open) {
                    throw StateError(notInitialisedMessage());
                }
                const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
                if constexpr (std::is_void_v<Result>) {
                    work(db);
                } else {
                    promise->addResult(work(db));
                }
            } catch (...) {
                // Whatever `work` throws reaches the caller through the future; let out of the
                // lambda, it would escape into the thread's event loop.
                promise->setException(std::current_exception());
            }
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
}

QFuture<void> TzDatabaseManager::init()
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        m_worker.get(),
        [this, promise] {
            // Repeated calls succeed without reopening, and a failed one can be tried again. This
            // does not go through `onWorker`, which refuses work while `m_open` is false. The
            // read-only check comes first, since a read-write open would create a missing file.
            if (!m_open) {
                if (passesCheck(m_path)) {
                    m_open = openReadWrite(m_path, m_connectionName, m_nameOrder.get());
                }
                if (!m_open) {
                    // `openReadWrite` may have registered the name before failing; left in place,
                    // it would collide with the next attempt. When the check failed there is no
                    // such name, and the call does nothing.
                    closeConnection(m_connectionName);
                    promise->setException(std::make_exception_ptr(StateError(invalidDatabaseMessage())));
                }
            }
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
}

QFuture<std::optional<City>> TzDatabaseManager::cityById(qint64 id)
{
    // Reads `cities` alone, so it also finds a city whose state or country is absent, where
    // `placeById` gives nothing.
    return onWorker<std::optional<City>>([id](const QSqlDatabase& db) -> std::optional<City> {
        QSqlQuery query = prepared(db,
            QStringLiteral(
                "SELECT id, name, state_id, latitude, longitude, timezone_id FROM cities WHERE id = ? LIMIT 1"));
        query.addBindValue(id);
        execute(query);
        if (!query.next()) {
            return std::nullopt;
        }
        return City {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toLongLong(),
            query.value(3).toDouble(), query.value(4).toDouble(), zoneOf(query.value(5))};
    });
}

QFuture<std::optional<Place>> TzDatabaseManager::placeById(qint64 id)
{
    return onWorker<std::optional<Place>>([id](const QSqlDatabase& db) -> std::optional<Place> {
        QSqlQuery query = prepared(db, kJoinedQuery + QStringLiteral("WHERE c.id = ? LIMIT 1"));
        query.addBindValue(id);
        execute(query);
        if (!query.next()) {
            return std::nullopt;
        }
        return placeOfRow(query);
    });
}

QFuture<QList<Place>> TzDatabaseManager::searchPlaces(const QString& text, const QLocale& order)
{
    // Counts UTF-16 units before composing. Shorter text gets an empty list at once, even if
    // `init` has not run.
    if (text.size() < 3) {
        return QtFuture::makeReadyFuture(QList<Place> {});
    }
    // Composes an "e" followed by a combining accent into the single "é", so that it matches names
    // stored in composed form.
    const QString typed = text.normalized(QString::NormalizationForm_C);
    return onWorker<QList<Place>>([typed, order, collator = m_nameOrder.get()](const QSqlDatabase& db) {
        // The C locale has no alphabet of its own (it would put "École" after "Zurich").
        const QLocale language = order.language() == QLocale::C ? QLocale(QLocale::English) : order;
        // The sort of the query below reads this collator, so its locale must be set before the
        // query runs. The collator is shared by all searches of this manager, which the single
        // worker thread keeps from overlapping.
        if (collator->locale() != language) {
            collator->setLocale(language);
        }
        QSqlQuery query = prepared(db, searchQuery());
        query.addBindValue(prefixPattern(typed));
        query.addBindValue(typed);
        execute(query);
        QList<Place> places;
        while (query.next()) {
            places.append(placeOfRow(query));
        }
        return places;
    });
}

QFuture<qint64> TzDatabaseManager::insertCity(const City& city)
{
    return onWorker<qint64>([city](const QSqlDatabase& db) {
        QSqlQuery maximum = prepared(db, QStringLiteral("SELECT MAX(id) as max_id FROM cities"));
        execute(maximum);
        // `city.id` is ignored. A highest id of 150 gives 151; an empty table gives NULL, read as
        // 0, and so 1. Reading the maximum and inserting are two statements, kept together by the
        // worker running one operation at a time.
        const qint64 id = maximum.next() ? maximum.value(0).toLongLong() + 1 : 1;
        maximum.finish();
        QSqlQuery insert = prepared(db,
            QStringLiteral("INSERT INTO cities (id, name, state_id, latitude, longitude, timezone_id) "
                           "VALUES (?, ?, ?, ?, ?, ?)"));
        insert.addBindValue(id);
        insert.addBindValue(city.name);
        insert.addBindValue(city.stateId);
        insert.addBindValue(city.latitude);
        insert.addBindValue(city.longitude);
        insert.addBindValue(city.timeZoneId ? QVariant(*city.timeZoneId) : QVariant(QMetaType::fromType<QString>()));
        execute(insert);
        return id;
    });
}

QString TzDatabaseManager::searchQuery()
{
    // The first placeholder takes `prefixPattern`, the second the typed text. LIKE merely narrows:
    // for "São" it lets "Santos" through as "S%", and `kelvora_name_starts` then drops it. The
    // escape character must stay the backslash that `prefixPattern` writes.
    return kJoinedQuery
        + QStringLiteral("WHERE c.name LIKE ? ESCAPE '\\' AND kelvora_name_starts(c.name, ?) "
                         "ORDER BY c.name COLLATE kelvora_name");
}

} // namespace kelvora
