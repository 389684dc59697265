/*
 * Supplies the fixed unit list and the first reason a product row fails the save check. The checks
 * run in order: stock code, then VAT rate, then discount rate. Both rates use
 * FaturaHesap::kdvOraniGecerli, and an empty string means the row may be saved.
 */
#include "finance/UrunKontrol.h"

#include "data/Dataset.h"
#include "data/Money.h"
#include "finance/FaturaHesap.h"

using namespace Qt::StringLiterals;

namespace UrunKontrol {

QStringList birimler()
{
    return {u"Adet"_s, u"Kutu"_s, u"Paket"_s, u"Kilo"_s, u"mt"_s, u"m2"_s, u"cm"_s, u"lt"_s};
}

QString kayitHatasi(const Dataset &urun)
{
    // A code of blanks only counts as missing.
    if (urun.text(u"stok_kodu"_s).trimmed().isEmpty())
        return u"\"Stok Kodu\" alanına bir değer girilmelidir."_s;
    if (!FaturaHesap::kdvOraniGecerli(Money::fromVariant(urun.value(u"kdv"_s))))
        return u"KDV oranı 0 ile 100 arasında olmalıdır!"_s;
    if (!FaturaHesap::kdvOraniGecerli(Money::fromVariant(urun.value(u"indirim_yuzdesi"_s))))
        return u"İskonto oranı 0 ile 100 arasında olmalıdır!"_s;
    return QString();
}

} // namespace UrunKontrol
