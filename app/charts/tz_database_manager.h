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
