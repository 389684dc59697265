#include "finance/Kasa.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;

Money Kasa::kalanTutari(std::optional<Money> giris, std::optional<Money> cikis)
{
    return giris.value_or(Money()) - cikis.value_or(Money());
}

std::optional<Money> Kasa::DevirTutariniHesapla(QSqlDatabase db, bool krediKartiDahil, QString *error)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A row without a deletion mark is a live row, not an unknown one.
    q.prepare(u"SELECT COALESCE(SUM(giris_tutari), 0) - COALESCE(SUM(cikis_tutari), 0) FROM kasa "
              "WHERE (SilindiMi IS NULL OR SilindiMi <> 'Evet') AND odeme_tipi IN (?, ?)"_s);
    q.addBindValue(u"Nakit"_s);
    q.addBindValue(krediKartiDahil ? u"Kredi Kartı"_s : u"Nakit"_s);
    if (!q.exec() || !q.next()) {
        if (error)
            *error = q.lastError().text();
        return std::nullopt;
    }
    return Money::fromVariant(q.value(0));
}
