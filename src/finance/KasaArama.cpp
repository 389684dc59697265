/*
 * Searches the cash ledger (the kasa table). A fixed table maps each display label to its database
 * column. kolonlar, sutun, tarihKolonu, tutarKolonu, hazirDegerler and listeDosyasi give the panel
 * its choices. ara then rebuilds the query of the given dataset in one of three forms: a date
 * range, an exact amount or a LIKE pattern. Each form adds the live-row condition and sorts newest
 * first. Column names reach the SQL text only through sutun, and the typed value always travels as
 * a bound parameter.
 */
#include "finance/KasaArama.h"

#include "data/Dataset.h"
#include "data/Money.h"

using namespace Qt::StringLiterals;

namespace KasaArama {

namespace {

// The table is a function-local static, built once on first use. Its entry order is the order
// kolonlar returns.
const FaturaArama::AramaTablosu &kasaAramaTablosu()
{
    static const FaturaArama::AramaTablosu t{
        {u"Kasa No"_s, u"id"_s},
        {u"Müşteri No"_s, u"musid"_s},
        {u"Adı Soyadı"_s, u"isimsoy"_s},
        {u"İşlem Tipi"_s, u"islem_tipi"_s},
        {u"İşlem Konusu"_s, u"islem_konusu"_s},
        {u"Açıklama"_s, u"islem_aciklamasi"_s},
        {u"Belge No"_s, u"belge_no"_s},
        {u"Ödeme Tipi"_s, u"odeme_tipi"_s},
        {u"Giriş Tutarı"_s, u"giris_tutari"_s},
        {u"Çıkış Tutarı"_s, u"cikis_tutari"_s},
        {u"Kalan Tutarı"_s, u"kalan_tutari"_s},
        {u"Satış Bağ No"_s, u"satislar_id"_s},
        {u"Tarih"_s, u"tarih"_s},
        {u"Çek Tarih"_s, u"cek_tarih"_s},
    };
    return t;
}

// COALESCE turns a NULL SilindiMi into an empty string, so rows never marked count as live. A bare
// NULL <> 'Evet' yields NULL and would drop them.
const QString canliKasa = u"COALESCE(SilindiMi, '') <> 'Evet'"_s;

} // namespace

QStringList kolonlar()
{
    return FaturaArama::basliklar(kasaAramaTablosu());
}

QString sutun(const QString &kolon)
{
    return FaturaArama::sutunu(kasaAramaTablosu(), kolon);
}

bool tarihKolonu(const QString &kolon)
{
    // These labels must match the table's labels exactly; a label renamed there has to be renamed
    // here too, or the column falls to the LIKE branch.
    return kolon == u"Tarih"_s || kolon == u"Çek Tarih"_s;
}

bool tutarKolonu(const QString &kolon)
{
    return kolon == u"Giriş Tutarı"_s || kolon == u"Çıkış Tutarı"_s || kolon == u"Kalan Tutarı"_s;
}

QStringList hazirDegerler(const QString &kolon)
{
    if (kolon == u"İşlem Tipi"_s)
        return {u"Kasa Girişi"_s, u"Kasa Çıkışı"_s, u"Kasa Devir"_s};
    return {};
}

QString listeDosyasi(const QString &kolon)
{
    if (kolon == u"İşlem Konusu"_s)
        return u"IslemKonulari.ini"_s;
    if (kolon == u"Ödeme Tipi"_s)
        return u"OdemeTipleri.ini"_s;
    return {};
}

bool ara(Dataset &kasa, const QString &kolon, const QString &deger, Kip kip, QDate bas, QDate bit)
{
    // An unknown label returns before close(), so the dataset keeps its current rows and query.
    const QString s = sutun(kolon);
    if (s.isEmpty())
        return false;
    // Parameters are cleared because the date form binds bas/bit and the other forms bind deger;
    // an old binding must not survive into the new statement.
    kasa.close();
    kasa.clearParams();
    const QString sirali = u" ORDER BY tarih DESC, saat DESC"_s;
    if (tarihKolonu(kolon)) {
        // BETWEEN includes both ends, and both dates are bound as yyyy-MM-dd strings; deger and
        // kip play no part here.
        kasa.setSql(u"SELECT * FROM kasa WHERE %1 BETWEEN :bas AND :bit AND "_s.arg(s) + canliKasa + sirali);
        kasa.setParam(u"bas"_s, bas.toString(u"yyyy-MM-dd"_s));
        kasa.setParam(u"bit"_s, bit.toString(u"yyyy-MM-dd"_s));
    } else if (tutarKolonu(kolon) && kip == Kip::Aynen) {
        // an amount is stored as 250.0000: "250" and "250,00" must both find it
        const auto tutar = Money::parse(deger);
        // When Money::parse fails, a null QVariant is bound; "= NULL" is never true in SQL, so the
        // list comes back empty rather than failing.
        kasa.setSql(u"SELECT * FROM kasa WHERE %1 = :deger AND "_s.arg(s) + canliKasa + sirali);
        kasa.setParam(u"deger"_s, tutar ? tutar->toVariant() : QVariant());
    } else {
        // a decimal comma as the user types it; the server writes a point
        const QString v = tutarKolonu(kolon) ? QString(deger).replace(u',', u'.') : deger;
        // Non-exact amount modes and all text columns go through FaturaArama::desen; for example
        // "250,5" in an amount column becomes "250.5" before the pattern is built.
        kasa.setSql(u"SELECT * FROM kasa WHERE %1 LIKE :deger AND "_s.arg(s) + canliKasa + sirali);
        kasa.setParam(u"deger"_s, FaturaArama::desen(v, kip));
    }
    // The result is open()'s own, so a failed query also reports false.
    return kasa.open();
}

} // namespace KasaArama
