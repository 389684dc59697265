/*
 * Works out stock on hand per product name. One UNION ALL subquery counts purchase-invoice line
 * quantities (gc = -1) as incoming and handed-out book quantities as outgoing; the caller then
 * groups it by name. mevcutlar returns every name, and mevcut filters to one name with a bound
 * parameter. Both ask for high-precision numerics so the sums reach Money unrounded. Both report a
 * failed exec as nullopt plus the optional error text.
 */
#include "finance/Stok.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace Stok {

namespace {

// Both movements by name in one statement; names differing only in case or
// trailing blanks are one product to MariaDB's collation, as to the users.
const QString hareketler =
    u"SELECT ad, SUM(giren), SUM(cikan) FROM ("
    u"SELECT stok_adi AS ad, COALESCE(miktar, 0) AS giren, 0 AS cikan "
    u"FROM kpx_fatura_hareket_detay WHERE gc = -1 AND stok_adi IS NOT NULL "
    u"UNION ALL SELECT stok_adi, 0, COALESCE(miktar, 0) FROM kursiyerler_verilenkitaplar "
    u"WHERE stok_adi IS NOT NULL) h "_s;

// Columns are read by position, so the subquery must keep the order ad, giren, cikan. The balance
// is giren - cikan: 10 in and 3 out gives 7, while 0 in and 2 out gives -2.
Mevcut satir(const QSqlQuery &q)
{
    Mevcut m;
    m.stokAdi = q.value(0).toString();
    m.giren = Money::fromVariant(q.value(1));
    m.cikan = Money::fromVariant(q.value(2));
    m.kalan = m.giren - m.cikan;
    return m;
}

} // namespace

std::optional<QList<Mevcut>> mevcutlar(QSqlDatabase db, QString *error)
{
    QSqlQuery q(db);
    // With HighPrecision, Qt hands numeric results over as strings instead of doubles, so a
    // decimal sum is not rounded on the way.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(hareketler + u"GROUP BY ad ORDER BY ad"_s)) {
        if (error)
            *error = q.lastError().text();
        return std::nullopt;
    }
    QList<Mevcut> list;
    while (q.next())
        list.append(satir(q));
    return list;
}

std::optional<Mevcut> mevcut(QSqlDatabase db, const QString &stokAdi, QString *error)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The filter uses the alias ad outside the subquery; hareketler ends in "h " so the appended
    // clause stays separated.
    q.prepare(hareketler + u"WHERE ad = :ad GROUP BY ad"_s);
    q.bindValue(u":ad"_s, stokAdi);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return std::nullopt;
    }
    // No row means the name never moved; a zeroed Mevcut is returned under the requested name and
    // error is left untouched.
    if (!q.next())
        return Mevcut{stokAdi, Money(), Money(), Money()};
    return satir(q);
}

} // namespace Stok
