#include "data/RunningNumbers.h"

#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace RunningNumbers {

namespace {
bool runStatement(QSqlQuery &q, const QString &sql, QString *error)
{
    if (q.prepare(sql))
        return Transaction::exec(q, error);
    if (error)
        *error = Transaction::errorText(q.lastError());
    return false;
}
} // namespace

QString columnName(Counter c)
{
    switch (c) {
    case Counter::FaturaNo:
        return u"KFaturaNo"_s;
    case Counter::TeklifNo:
        return u"KTeklifNo"_s;
    case Counter::MakbuzNo:
        return u"KurumKMakbuzNo"_s;
    case Counter::SertifikaNo:
        return u"SertifikaNo"_s;
    }
    return QString();
}

std::optional<qint64> next(QSqlDatabase db, Counter c, QString *error)
{
    const QString col = columnName(c);
    QSqlQuery q(db);
    // LAST_INSERT_ID(expr) hands the new value back on this connection only; the
    // UPDATE holds the row lock, so concurrent draws are serialised by the server.
    // The course row is the one with the lowest id, as every reader takes it.
    const QString sql = u"UPDATE kurum SET `%1` = LAST_INSERT_ID(COALESCE(`%1`, 0) + 1) "
                        u"ORDER BY id LIMIT 1"_s.arg(col);
    if (!runStatement(q, sql, error))
        return std::nullopt;
    if (q.numRowsAffected() < 1) {
        if (error)
            *error = u"Kurum bilgileri bulunamadı; numara verilemedi."_s;
        return std::nullopt;
    }
    if (!runStatement(q, u"SELECT LAST_INSERT_ID()"_s, error))
        return std::nullopt;
    // Zero comes back when the value was asked on another session than the one that
    // drew it: never a number to print on a receipt.
    const qint64 no = q.next() ? q.value(0).toLongLong() : 0;
    if (no <= 0) {
        if (error)
            *error = u"Sıradaki numara alınamadı; işlem kaydedilmedi."_s;
        return std::nullopt;
    }
    return no;
}

std::optional<qint64> current(QSqlDatabase db, Counter c, QString *error)
{
    QSqlQuery q(db);
    if (!q.exec(u"SELECT COALESCE(`%1`, 0) FROM kurum ORDER BY id LIMIT 1"_s.arg(columnName(c))) ||
        !q.next()) {
        if (error)
            *error = q.lastError().isValid() ? q.lastError().text() : u"Kurum bilgileri bulunamadı."_s;
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

} // namespace RunningNumbers
