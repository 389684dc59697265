#include "data/DbSession.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

void DbSession::prepare(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.exec(u"SET NAMES utf8mb4 COLLATE utf8mb4_turkish_ci"_s);
    // Text longer than a column is cut by our own layer; the server refusing
    // anything else is what we want.
    q.exec(u"SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'"_s);
}

bool DbSession::isConnectionLost(const QSqlError &e)
{
    const int code = e.nativeErrorCode().toInt();
    return code == 2006 || code == 2013 || code == 2055;
}

bool DbSession::reconnect(QSqlDatabase &db, QString *error)
{
    db.close();
    if (!db.open()) {
        if (error)
            *error = u"Veritabanı sunucusuna yeniden bağlanılamadı: %1"_s.arg(db.lastError().text());
        return false;
    }
    prepare(db);
    return true;
}
