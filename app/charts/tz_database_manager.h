#pragma once

#include <memory>
#include <optional>

#include <QFuture>
#include <QList>
#include <QString>
#include <QThread>

#include "charts/place.h"
#include "common/errors.h"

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

    // Cities whose name begins with `text` (ASCII letter case ignored; "%" and "_" match only
    // themselves), in name order, with no limit. Text shorter than 3 characters gives an empty
    // list at once, without touching the database.
    QFuture<QList<Place>> searchPlaces(const QString& text);

    // The statement of the search, with its one parameter: the escaped text followed by "%".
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
};

} // namespace kelvora
