/*
 * Lists the database's tables, runs check table on each, and runs repair table on those whose
 * check output has an "error" row. It returns those table names along with an ok flag.
 */
#include "session/DatabaseRepair.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace DatabaseRepair {

static QString quoted(QString name)
{
    // The names come from the server, but they still go in as identifiers, never as text.
    name.replace(u'`', u"``"_s);
    return u'`' + name + u'`';
}

Outcome checkAndRepair(QSqlDatabase db, const std::function<void(int, int)> &progress)
{
    Outcome out;
    QSqlQuery q(db);
    if (!q.exec(u"show tables"_s)) {
        out.error = q.lastError().text();
        return out;
    }
    QStringList tables;
    while (q.next())
        tables.append(q.value(0).toString());
    for (int i = 0; i < tables.size(); ++i) {
        if (progress)
            progress(i + 1, int(tables.size()));
        QSqlQuery check(db);
        // A failed check stops the walk: ok stays false, and repaired keeps the tables already
        // found.
        if (!check.exec(u"check table "_s + quoted(tables[i]))) {
            out.error = check.lastError().text();
            return out;
        }
        // Msg_type is looked up by name; if the result has no such column, no table counts as
        // failed.
        const int msgType = check.record().indexOf(u"Msg_type"_s);
        bool failed = false;
        while (check.next())
            if (msgType >= 0 && check.value(msgType).toString().compare(u"error"_s, Qt::CaseInsensitive) == 0)
                failed = true;
        if (failed) {
            out.repaired.append(tables[i]);
            QSqlQuery repair(db);
            repair.exec(u"repair table "_s + quoted(tables[i]));
        }
    }
    out.ok = true;
    return out;
}

QString repairedText(const QStringList &tables)
{
    QString s;
    // E.g. {"a","b"} gives " - a - b"; an empty list gives an empty string.
    for (const QString &t : tables)
        s += u" - "_s + t;
    return s;
}

} // namespace DatabaseRepair
