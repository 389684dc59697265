/*
 * Maps the captions of the invoice search to columns of the invoice header table and builds the
 * search query from the chosen caption and value. ara looks the caption up through the fixed
 * table. It then picks a date range, a numeric kind match or a LIKE match, and reopens the given
 * dataset with the value bound as a parameter.
 */
#include "finance/FaturaArama.h"

#include "data/Dataset.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace FaturaArama {

namespace {

const AramaTablosu &tablo()
{
    // Built once; the order here is the order kolonlar() offers. "Genel Toplam" has no column, so
    // choosing it runs no search.
    static const AramaTablosu t{
        {u"Fatura Belge No"_s, u"fatura_belge_no"_s},
        {u"Cari Kodu"_s, u"cari_kodu"_s},
        {u"Cari Adı"_s, u"cari_adi"_s},
        {u"Fatura Tarihi"_s, u"fatura_tarihi"_s},
        {u"İrsaliye Belge No"_s, u"irsaliye_belge_no"_s},
        {u"Açıklama"_s, u"aciklama"_s},
        {u"İrsaliye Tarihi"_s, u"irsaliye_tarihi"_s},
        {u"Vade Tarihi"_s, u"vade_tarihi"_s},
        {u"KDV Toplamı"_s, u"kdv_toplami"_s},
        {u"Depo Adı"_s, u"depo_adi"_s},
        {u"Giren-Çıkan"_s, u"gc"_s},
        {u"Genel Toplam"_s, QString()},
        {u"Fatura Adresi"_s, u"fatura_adresi"_s},
        {u"Vergi Dairesi"_s, u"vergi_dairesi"_s},
        {u"Vergi Numarası"_s, u"vergi_numarasi"_s},
        {u"Açıklama 1"_s, u"aciklama1"_s},
        {u"Açıklama 2"_s, u"aciklama2"_s},
    };
    return t;
}

} // namespace

QStringList basliklar(const AramaTablosu &tablo)
{
    QStringList l;
    for (const auto &p : tablo)
        l.append(p.first);
    return l;
}

QString sutunu(const AramaTablosu &tablo, const QString &baslik)
{
    // The first entry whose caption matches exactly wins.
    for (const auto &p : tablo)
        if (p.first == baslik)
            return p.second;
    return QString();
}

QStringList kolonlar()
{
    return basliklar(tablo());
}

QString sutun(const QString &kolon)
{
    return sutunu(tablo(), kolon);
}

bool tarihKolonu(const QString &kolon)
{
    return kolon == u"Fatura Tarihi"_s || kolon == u"İrsaliye Tarihi"_s || kolon == u"Vade Tarihi"_s;
}

QStringList hazirDegerler(const QString &kolon)
{
    if (kolon == u"Giren-Çıkan"_s)
        return {u"Giren [GC=1]"_s, u"Çıkan [GC=-1]"_s};
    return {};
}

QString aranacakDeger(const QString &deger)
{
    if (deger == u"Giren [GC=1]"_s)
        return u"1"_s;
    if (deger == u"Çıkan [GC=-1]"_s)
        return u"-1"_s;
    return deger;
}

QString desen(const QString &deger, Kip kip)
{
    switch (kip) {
    case Kip::IcindeOlan:
        // "abc" becomes "%abc%" here and "abc%" below; Aynen passes the value unchanged.
        return u"%"_s + deger + u"%"_s;
    case Kip::IleBaslayan:
        return deger + u"%"_s;
    case Kip::Aynen:
        break;
    }
    return deger;
}

bool ara(Dataset &faturalar, const QString &kolon, const QString &deger, Kip kip, QDate bas, QDate bit)
{
    const QString s = sutun(kolon);
    if (s.isEmpty())
        return false;
    faturalar.close();
    faturalar.clearParams();
    if (tarihKolonu(kolon)) {
        // both days included, whatever the time of day stored
        faturalar.setSql(u"select * from kpx_fatura_hareket where %1 >= :bas and %1 < :bit"_s.arg(s));
        // E.g. from 1 to 3 March covers 1 March 00:00 up to, but not including, 4 March 00:00.
        faturalar.setParam(u"bas"_s, bas.startOfDay());
        faturalar.setParam(u"bit"_s, bit.addDays(1).startOfDay());
    } else if (s == u"gc"_s) {
        // the kind is a number: as text "-1.0000" would match neither "-1" nor only "1"
        faturalar.setSql(u"select * from kpx_fatura_hareket where gc = :deger"_s);
        // The match mode is not used here. "Çıkan [GC=-1]" becomes -1, and text that is no number
        // becomes 0.
        faturalar.setParam(u"deger"_s, aranacakDeger(deger).toInt());
    } else {
        faturalar.setSql(u"select * from kpx_fatura_hareket where %1 like :deger"_s.arg(s));
        // The ready-made captions are mapped to their values before the pattern is built.
        faturalar.setParam(u"deger"_s, desen(aranacakDeger(deger), kip));
    }
    return faturalar.open();
}

} // namespace FaturaArama
