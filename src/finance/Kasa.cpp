#include "finance/Kasa.h"

#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;

Money Kasa::kalanTutari(std::optional<Money> giris, std::optional<Money> cikis)
{
    return giris.value_or(Money()) - cikis.value_or(Money());
}

QString Kasa::makbuzSablonu(const QString &islemTipi)
{
    if (islemTipi == u"Kasa Girişi"_s)
        return u"TahsilatMakbuzu.fr3"_s;
    if (islemTipi == u"Kasa Çıkışı"_s)
        return u"OdemeMakbuzu.fr3"_s;
    return {};
}

std::optional<QString> Kasa::firmaIsmi(QSqlDatabase db, const QString &kod)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT firma_adi FROM firmalar WHERE id = ?"_s);
    q.addBindValue(kod.trimmed());
    if (kod.trimmed().isEmpty() || !q.exec() || !q.next())
        return std::nullopt;
    const QString ad = q.value(0).toString();
    const ColumnDef *c = Schema::column(u"kasa", u"isimsoy");
    return c ? Schema::fitToColumn(*c, ad).toString() : ad.left(25);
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
