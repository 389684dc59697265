#include "data/SchemaSteps.h"

#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace SchemaSteps {

namespace {

using StepFn = std::function<bool(QSqlDatabase, const QString &table, QString *error)>;

struct Step
{
    int version;
    QString table;
    StepFn run;
};

bool exec(QSqlDatabase db, const QString &sql, const QVariantList &params, QString *error,
          QSqlQuery *out = nullptr)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        *error = q.lastError().text();
        return false;
    }
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    if (out)
        *out = std::move(q);
    return true;
}

// (Old tables may hold another character set: values are compared as utf8mb4.)
// Rights were granted by anything but an exact "Kısıtlı" / "Hayır"; they are now
// written out, so that an unknown value can count as the most restricted.
bool explicitRights(QSqlDatabase db, const QString &table, QString *error)
{
    const QString t = Schema::quote(table);
    if (!exec(db,
              u"UPDATE %1 SET yazma_izni = 'Yönetici' WHERE yazma_izni IS NULL "
              u"OR CONVERT(yazma_izni USING utf8mb4) COLLATE utf8mb4_bin <> 'Kısıtlı'"_s.arg(t),
              {}, error))
        return false;
    for (const QString &c : {u"KursiyerIzni"_s, u"MuhasebeIzni"_s, u"TeklifIzni"_s}) {
        if (!exec(db,
                  u"UPDATE %1 SET %2 = 'Evet' WHERE %2 IS NULL "
                  u"OR CONVERT(%2 USING utf8mb4) COLLATE utf8mb4_bin <> 'Hayır'"_s.arg(t, Schema::quote(c)),
                  {}, error))
            return false;
    }
    return true;
}

// Only the first row of a shared login name could ever log in; the others get a
// name of their own so the login name can become unique.
bool uniqueLogins(QSqlDatabase db, const QString &table, QString *error)
{
    const QString t = Schema::quote(table);
    QSqlQuery q(db);
    if (!exec(
            db,
            u"SELECT a.id, a.loginname FROM %1 a WHERE EXISTS (SELECT 1 FROM %1 b WHERE "
            u"b.loginname COLLATE utf8mb4_bin = a.loginname COLLATE utf8mb4_bin AND b.id < a.id) ORDER BY a.id"_s
                .arg(t),
            {}, error, &q))
        return false;
    QList<QPair<qlonglong, QString>> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString()});
    for (const auto &[id, login] : rows) {
        for (int n = 0;; ++n) {
            const QString name = login + u'_' + QString::number(id) + (n ? u"_%1"_s.arg(n) : QString());
            QSqlQuery taken(db);
            if (!exec(db, u"SELECT COUNT(*) FROM %1 WHERE loginname COLLATE utf8mb4_bin = ?"_s.arg(t), {name},
                      error, &taken))
                return false;
            if (taken.next() && taken.value(0).toLongLong() > 0)
                continue;
            if (!exec(db, u"UPDATE %1 SET loginname = ? WHERE id = ?"_s.arg(t), {name, id}, error))
                return false;
            qWarning("Aynı kullanıcı adı birden çok satırda: \"%s\" satır %lld için \"%s\" oldu.",
                     qPrintable(login), id, qPrintable(name));
            break;
        }
    }
    return true;
}

// Instalment numbers were drawn as the count of a trainee's rows + 1, so after a
// deletion, or with two PCs at once, a number came twice. The first row of each
// number keeps it (the one printed first); each later one gets the trainee's next
// free number, in the order the rows were made.
bool uniqueInstalmentNumbers(QSqlDatabase db, const QString &table, QString *error)
{
    const QString t = Schema::quote(table);
    QSqlQuery q(db);
    if (!exec(db,
              u"SELECT a.OKNo, a.OHKNo FROM %1 a WHERE a.OTaksitNo IS NOT NULL AND a.OHKNo IS NOT NULL "
              u"AND EXISTS (SELECT 1 FROM %1 b WHERE b.OHKNo = a.OHKNo AND b.OTaksitNo = a.OTaksitNo "
              u"AND b.OKNo < a.OKNo) ORDER BY a.OHKNo, a.OKNo"_s.arg(t),
              {}, error, &q))
        return false;
    QList<QPair<qlonglong, qlonglong>> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toLongLong()});
    for (const auto &[okNo, trainee] : rows) {
        QSqlQuery top(db);
        if (!exec(db, u"SELECT COALESCE(MAX(OTaksitNo), 0) FROM %1 WHERE OHKNo = ?"_s.arg(t), {trainee},
                  error, &top) ||
            !top.next())
            return false;
        if (!exec(db, u"UPDATE %1 SET OTaksitNo = ? WHERE OKNo = ?"_s.arg(t),
                  {top.value(0).toLongLong() + 1, okNo}, error))
            return false;
    }
    if (!rows.isEmpty())
        qWarning("%lld taksit numarası tekrarlıyordu; her birine kursiyerin sıradaki numarası verildi.",
                 qlonglong(rows.size()));
    return true;
}

const QList<Step> &steps()
{
    static const QList<Step> all{
        {2, u"opduser"_s, explicitRights},
        {2, u"opduser"_s, uniqueLogins},
        {3, u"odeme"_s, uniqueInstalmentNumbers},
    };
    return all;
}

} // namespace

bool pending(const QString &table, int storedVersion)
{
    for (const Step &s : steps()) {
        if (s.version > storedVersion && s.table.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool run(QSqlDatabase db, const QString &table, const QString &actualTable, int storedVersion, QString *error)
{
    for (const Step &s : steps()) {
        if (s.version <= storedVersion || s.table.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        if (!s.run(db, actualTable, error))
            return false;
    }
    return true;
}

} // namespace SchemaSteps
