/*
 * Works out the money of invoice lines and totals, with VAT either included in or added to the
 * price, and fills the defaults offered when a product or stock code is picked. Each checked step
 * goes through al or the local lambdas. These turn an out-of-range result into a default Money and
 * set tasma, so callers check one flag instead of each value.
 */
#include "finance/FaturaHesap.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace FaturaHesap {

namespace {
// Takes a checked result; an empty one marks the line as beyond the range.
Money al(std::optional<Money> m, Satir &s)
{
    if (!m)
        s.tasma = true;
    return m.value_or(Money());
}
std::optional<Money> kdvsiz(Money kdvDahilFiyat, Money kdvOrani)
{
    // price * 100 / (100 + rate), both in ten-thousandths
    const std::int64_t yuz = 100 * Money::Scale;
    // E.g. a price of 118 at 18% gives 118 × 100 / 118 = 100.
    return kdvDahilFiyat.mulDiv(yuz, yuz + kdvOrani.units());
}
} // namespace

Money kdvsizFiyat(Money kdvDahilFiyat, Money kdvOrani)
{
    // never larger than the price for a rate of 0 or more
    return kdvsiz(kdvDahilFiyat, kdvOrani).value_or(Money());
}

Satir kdvDahilSatir(Money miktar, Money birimFiyati, Money kdvOrani)
{
    Satir s;
    s.miktar = miktar;
    s.birimFiyati = birimFiyati;
    s.kdv = kdvOrani;
    s.kdvsizBirimFiyati = al(kdvsiz(birimFiyati, kdvOrani), s);
    s.tutari = al(miktar.times(birimFiyati), s);
    // The VAT is taken from the whole amount, not per unit: 2 × 118 at 18% gives tutari 236, net
    // 200 and kdvTutari 36, and the line total stays 236.
    s.kdvTutari = s.tutari - al(kdvsiz(s.tutari, kdvOrani), s);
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
    s.tutari = al(miktar.times(birimFiyati), s);
    // 2 × 100 at 18% gives tutari 200, kdvTutari 36 and satirToplami 236; indirimliTutari is the
    // net in both kinds of line.
    s.kdvTutari = al(s.tutari.mulDiv(kdvOrani.units(), 100 * Money::Scale), s);
    s.indirimliTutari = s.tutari;
    s.satirToplami = al(s.tutari.checkedAdd(s.kdvTutari), s);
    return s;
}

Toplamlar toplamlar(const QList<Satir> &satirlar, Money iskontoYuzdesi)
{
    Toplamlar t;
    const auto topla = [&t](Money a, Money b) {
        const std::optional<Money> s = a.checkedAdd(b);
        if (!s)
            t.tasma = true;
        return s.value_or(Money());
    };
    Money kdv;
    for (const Satir &s : satirlar) {
        // tasma stays set once any line or sum has gone out of range.
        t.tasma = t.tasma || s.tasma;
        t.brutToplam = topla(t.brutToplam, s.indirimliTutari);
        kdv = topla(kdv, s.kdvTutari);
    }
    // a percent outside 0-100 is no discount a course can give
    const std::int64_t yuz = 100 * Money::Scale;
    // E.g. 150 is read as 100, leaving nothing, and -5 as 0.
    const std::int64_t oran = std::clamp<std::int64_t>(iskontoYuzdesi.units(), 0, yuz);
    const auto kalan = [&t, oran, yuz](Money m) {
        const std::optional<Money> r = m.mulDiv(yuz - oran, yuz);
        if (!r)
            t.tasma = true;
        return r.value_or(Money());
    };
    // A 10% discount on a net of 200 and VAT of 36 gives 180, a discount of 20, VAT 32.4 and a
    // grand total of 212.4. kdvToplami2 is never set here, so kdvToplami is kdvToplami1 plus its
    // default.
    t.iskontoluAraToplam = kalan(t.brutToplam);
    t.toplamIskonto = t.brutToplam - t.iskontoluAraToplam;
    t.kdvToplami1 = kalan(kdv);
    t.kdvToplami = topla(t.kdvToplami1, t.kdvToplami2);
    t.genelToplam = topla(t.iskontoluAraToplam, t.kdvToplami);
    return t;
}

UrunSecimi urunSecimi(const QString &stokKodu, Money kdv, Money satisFiyati, Money alisFiyati, int gc)
{
    UrunSecimi u;
    u.stokKodu = stokKodu;
    u.birimi = u"Adet"_s;
    u.kdv = kdv;
    // Any kind other than 1 takes the purchase price.
    u.birimFiyati = gc == 1 ? satisFiyati : alisFiyati;
    u.kdvsizBirimFiyati = kdvsizFiyat(u.birimFiyati, kdv);
    return u;
}

StokKoduSecimi stokKoduSecimi(Money urununIndirimi)
{
    StokKoduSecimi s;
    s.stokAdi = u"Kurs Ücreti"_s;
    s.birimi = u"Adet"_s;
    // The stock-code defaults are fixed: 18% VAT on a price of 1.
    s.kdv = Money::fromLira(18);
    s.birimFiyati = Money::fromLira(1);
    s.kdvsizBirimFiyati = kdvsizFiyat(s.birimFiyati, s.kdv);
    s.kalemYuzdeIndirimi = urununIndirimi;
    return s;
}

bool kdvOraniGecerli(Money kdvOrani)
{
    // Both 0 and 100 are accepted.
    return !kdvOrani.isNegative() && kdvOrani <= Money::fromLira(100);
}

} // namespace FaturaHesap
