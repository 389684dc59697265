#pragma once

#include "data/Money.h"

#include <QList>
#include <QString>

// VAT arithmetic of invoice lines. Rates are percentages held as Money (18 % is
// Money::fromLira(18)); quantities too, so a line never goes through double.
namespace FaturaHesap {

// Price without VAT from a price that includes it: price / (1 + rate / 100).
Money kdvsizFiyat(Money kdvDahilFiyat, Money kdvOrani);

struct Satir
{
    Money miktar;
    Money birimFiyati;
    Money kdv;
    Money kdvsizBirimFiyati;
    Money tutari;          // quantity x price
    Money kdvTutari;       // VAT inside the amount
    Money indirimliTutari; // amount without VAT
    Money satirToplami;    // what the line adds to the grand total
    bool tasma = false;    // a figure left the amount range: the line must be refused
};

// A line whose price includes VAT (course fees, products sold at their sale price).
Satir kdvDahilSatir(Money miktar, Money birimFiyati, Money kdvOrani);
// A line whose price is net; VAT comes on top.
Satir kdvHaricSatir(Money miktar, Money birimFiyati, Money kdvOrani);

struct Toplamlar
{
    Money brutToplam;         // nets of the lines before the invoice discount
    Money toplamIskonto;      // "İskonto": the discount percent of the nets
    Money iskontoluAraToplam; // "Ara Toplam": the nets less the discount
    Money kdvToplami1;
    Money kdvToplami2;
    Money kdvToplami;
    Money genelToplam;
    bool tasma = false; // a line or a sum left the amount range
};

// Header totals: the nets and the VAT of every line, less the invoice discount
// ("İskonto %", 0-100) on both; the grand total is the discounted net plus its VAT.
Toplamlar toplamlar(const QList<Satir> &satirlar, Money iskontoYuzdesi = Money());

// Filling a line from a product chosen by name: sales invoices take the sale
// price, purchase invoices the purchase price; the unit is always "Adet".
struct UrunSecimi
{
    QString stokKodu;
    QString birimi;
    Money kdv;
    Money birimFiyati;
    Money kdvsizBirimFiyati;
};
UrunSecimi urunSecimi(const QString &stokKodu, Money kdv, Money satisFiyati, Money alisFiyati, int gc);

// Filling a line from a typed stock code: a course-fee line at 18 % and price 1
// for the user to overwrite, with the product's discount (0 when none).
struct StokKoduSecimi
{
    QString stokAdi;
    QString birimi;
    Money kdv;
    Money birimFiyati;
    Money kdvsizBirimFiyati;
    Money kalemYuzdeIndirimi;
};
StokKoduSecimi stokKoduSecimi(Money urununIndirimi);

// A VAT rate is a percentage from 0 to 100.
bool kdvOraniGecerli(Money kdvOrani);

} // namespace FaturaHesap
