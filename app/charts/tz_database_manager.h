#pragma once

#include <memory>
#include <optional>

#include <QFuture>
#include <QList>
#include <QLocale>
#include <QString>
#include <QThread>

#include "charts/place.h"
#include "common/errors.h"

class QCollator;
class QSqlDatabase;

namespace kelvora {

// A failure that SQLite or the Qt driver reported, with the driver's text.
class DatabaseError : public KelvoraError {
public:
    using KelvoraError::KelvoraError;
};

// The places database "tzdata.db" of the support folder: city lookups, the city search of the
// place fields and the cities the user adds.
//
// Every operation runs on one worker thread that owns the only connection (Qt SQL connections
// belong to the thread that made them); the caller gets a QFuture whose result rethrows the
// operation's failure. Before `init` has succeeded each operation fails with StateError
// notInitialisedMessage(); errors of SQLite reach the caller as DatabaseError.
// Why the places database at `path` cannot be used, or an empty text when it can: the SQLite
// header, SQLite's `PRAGMA quick_check`, a schema of the three tables and their indexes only, the
// joined query, and at least one row in each table. Read-only: the file is not changed.
QString placesDatabaseProblem(const QString& path);
// The largest city id of the database at `path`; DatabaseError when it cannot be read.
qint64 lastCityIdOf(const QString& path);
// The cities of the database at `path` whose id is above `lastBundledId` (the ones the user
// added), as many as can still be read; none when the file does not open.
QList<City> citiesAddedAfter(const QString& path, qint64 lastBundledId);
// Adds the cities under their own ids to the database at `path`; DatabaseError on failure.
void addCitiesWithTheirIds(const QString& path, const QList<City>& cities);

// Registers the city search's SQL on a connection of Qt's SQLite driver: the collation
// kelvora_name (`order`'s order, letter case aside; `order` must outlive the connection) and
// kelvora_name_starts(name, text). Debian's SQLite has no ICU extension, so they go onto the
// driver's own handle, which it shares with the system's libsqlite3. False when the connection
// is not open or not SQLite's.
bool registerPlaceNameSearch(const QSqlDatabase& db, QCollator& order);

class TzDatabaseManager {
public:
    explicit TzDatabaseManager(const QString& supportFolder);
    ~TzDatabaseManager();
    TzDatabaseManager(const TzDatabaseManager&) = delete;
    TzDatabaseManager& operator=(const TzDatabaseManager&) = delete;

    static QString notInitialisedMessage();
    static QString invalidDatabaseMessage();

    // Opens "tzdata.db" of the support folder read-write once it passes the check: the SQLite
    // header, a schema of the three tables and their indexes only, and the joined query on a
    // separate read-only connection. A file that fails is left untouched and the future fails
    // with StateError invalidDatabaseMessage(). Does nothing while the database is open.
    QFuture<void> init();

    QFuture<std::optional<City>> cityById(qint64 id);
    QFuture<std::optional<Place>> placeById(qint64 id);

    // Cities whose name begins with `text` (letter case ignored in every script, "é" finding
    // "École"; "%" and "_" match only themselves), in the name order of `order`'s language with
    // letter case aside, with no limit. Text shorter than 3 characters gives an empty list at
    // once, without touching the database.
    QFuture<QList<Place>> searchPlaces(const QString& text, const QLocale& order = QLocale());

    // The statement of the search, with its two parameters: the text's leading ASCII characters
    // escaped and followed by "%" (for the name index), and the text itself.
    static QString searchQuery();

    // Adds the city under one more than the largest id (1 in an empty table) and gives that id;
    // the record's own id is ignored.
    QFuture<qint64> insertCity(const City& city);

private:
    template <typename Result, typename Work> QFuture<Result> onWorker(Work work);

    QString m_path;
    QString m_connectionName;
    bool m_open = false; // read and written on the worker thread only
    QThread m_thread;
    std::unique_ptr<QObject> m_worker;
    std::unique_ptr<QCollator> m_nameOrder; // the search's collation; used on the worker thread only
};

} // namespace kelvora
