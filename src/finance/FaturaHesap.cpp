#include "finance/FaturaHesap.h"

using namespace Qt::StringLiterals;

namespace FaturaHesap {

Money kdvsizFiyat(Money kdvDahilFiyat, Money kdvOrani)
{
    // price * 100 / (100 + rate), both in ten-thousandths
    const std::int64_t yuz = 100 * Money::Scale;
    return kdvDahilFiyat.mulDiv(yuz, yuz + kdvOrani.units());
}

Satir kdvDahilSatir(Money miktar, Money birimFiyati, Money kdvOrani)
{
    Satir s;
    s.miktar = miktar;
    s.birimFiyati = birimFiyati;
    s.kdv = kdvOrani;
    s.kdvsizBirimFiyati = kdvsizFiyat(birimFiyati, kdvOrani);
    s.tutari = miktar.times(birimFiyati);
    s.kdvTutari = s.tutari - kdvsizFiyat(s.tutari, kdvOrani);
    s.indirimliTutari = s.tutari - s.kdvTutari;
    s.satirToplami = s.tutari;
    return s;
}

Satir kdvHaricSatir(Money miktar, Money birimFiyati, Money kdvOrani)
{
    Satir s;
    s.miktar = miktar;
    s.birimFiyati = birimFiyati;
    s.kdv = kdvOrani;
    s.kdvsizBirimFiyati = birimFiyati;
    s.tutari = miktar.times(birimFiyati);
    s.kdvTutari = s.tutari.mulDiv(kdvOrani.units(), 100 * Money::Scale);
    s.indirimliTutari = s.tutari;
    s.satirToplami = s.tutari + s.kdvTutari;
    return s;
}

Toplamlar toplamlar(const QList<Satir> &satirlar)
{
    Toplamlar t;
    for (const Satir &s : satirlar) {
        t.brutToplam += s.indirimliTutari;
        t.kdvToplami1 += s.kdvTutari;
    }
    t.kdvToplami = t.kdvToplami1 + t.kdvToplami2;
    t.genelToplam = t.brutToplam + t.kdvToplami;
    return t;
}

UrunSecimi urunSecimi(const QString &stokKodu, Money kdv, Money satisFiyati, Money alisFiyati, int gc)
{
    UrunSecimi u;
    u.stokKodu = stokKodu;
    u.birimi = u"Adet"_s;
    u.kdv = kdv;
    u.birimFiyati = gc == 1 ? satisFiyati : alisFiyati;
    u.kdvsizBirimFiyati = kdvsizFiyat(u.birimFiyati, kdv);
    return u;
}

StokKoduSecimi stokKoduSecimi(Money urununIndirimi)
{
    StokKoduSecimi s;
    s.stokAdi = u"Kurs Ücreti"_s;
    s.birimi = u"Adet"_s;
    s.kdv = Money::fromLira(18);
    s.birimFiyati = Money::fromLira(1);
    s.kdvsizBirimFiyati = kdvsizFiyat(s.birimFiyati, s.kdv);
    s.kalemYuzdeIndirimi = urununIndirimi;
    return s;
}

bool kdvOraniGecerli(Money kdvOrani)
{
    return !kdvOrani.isNegative() && kdvOrani <= Money::fromLira(100);
}

} // namespace FaturaHesap
