/*
 * Opens and closes a throwaway in-memory database to learn whether Qt's SQLite driver works.
 */
#include "start_gate.h"

#include <QSqlDatabase>

namespace kelvora {

bool sqliteAvailable()
{
    const QString connection = QStringLiteral("kelvora-start-gate");
    bool ok = false;
    {
        // The inner block ends db's life before removeDatabase, which expects no live handles.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        if (db.isValid()) {
            db.setDatabaseName(QStringLiteral(":memory:"));
            ok = db.open();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace kelvora
