/*
 * Computes the VAT figures of an invoice line and writes them into a line dataset. compute derives
 * the net unit price, the line total and the VAT per unit and per line from the unit price, the
 * VAT rate and the quantity, and flags any arithmetic overflow. apply reads those three inputs
 * from the current row, writes the four results and posts the row. applyProduct fills the row from
 * the product found by stok_adi, leaves the row in edit mode without posting, and leaves the
 * recalculation of totals to a later apply.
 */
#include "registration/BookLine.h"

#include "data/Dataset.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

BookLine BookLine::compute(Money birimFiyati, Money kdvOrani, Money miktar)
{
    BookLine l;
    // An empty optional means the arithmetic overflowed: the line is flagged and zero is used in
    // its place.
    const auto al = [&l](std::optional<Money> m) {
        if (!m)
            l.tasma = true;
        return m.value_or(Money());
    };
    // unit / (1 + rate/100) = unit * 100 / (100 + rate), rates kept in ten-thousandths
    const std::int64_t hundred = 100 * Money::Scale;
    const std::int64_t den = hundred + kdvOrani.units();
    // Example: unit price 118 at rate 18 gives 118 × 100 / 118 = 100 net, so the VAT per unit is
    // 18; with quantity 3 the total is 354 and the VAT total is 54. If den is not positive, the
    // unit price is kept as the net price.
    l.kdvsizBirimFiyati = den > 0 ? al(birimFiyati.mulDiv(hundred, den)) : birimFiyati;
    l.tutari = al(birimFiyati.times(miktar));
    l.kdvTutari = birimFiyati - l.kdvsizBirimFiyati;
    l.kdvTutariToplami = al(l.kdvTutari.times(miktar));
    return l;
}

bool BookLine::apply(Dataset &b, QString *error)
{
    // Returns false with no current row. On overflow it also returns false and sets the error
    // text, but the row stays in edit mode and nothing is written.
    if (b.currentRow() < 0)
        return false;
    if (!b.isEditing())
        b.edit();
    const BookLine l =
        compute(Money::fromVariant(b.value(u"birim_fiyati"_s)), Money::fromVariant(b.value(u"kdv"_s)),
                Money::fromVariant(b.value(u"miktar"_s)));
    if (l.tasma) {
        if (error)
            *error = Money::rangeMessage();
        return false;
    }
    b.setValue(u"kdvsiz_birim_fiyati"_s, QVariant::fromValue(l.kdvsizBirimFiyati));
    b.setValue(u"tutari"_s, QVariant::fromValue(l.tutari));
    b.setValue(u"kdv_tutari"_s, QVariant::fromValue(l.kdvTutari));
    b.setValue(u"kdv_tutari_toplami"_s, QVariant::fromValue(l.kdvTutariToplami));
    return b.post();
}

bool BookLine::applyProduct(Dataset &b, QSqlDatabase db)
{
    if (b.currentRow() < 0)
        return false;
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Only the first product with this exact name is used.
    q.prepare(u"SELECT stok_kodu, kdv, satis_fiyati, alis_fiyati FROM urunler WHERE stok_adi = ? LIMIT 1"_s);
    q.addBindValue(b.text(u"stok_adi"_s));
    const bool found = q.exec() && q.next();
    if (!b.isEditing())
        b.edit();
    // With no match, the stock code and unit price are cleared and false is returned; the row is
    // left unposted.
    if (!found) {
        b.setValue(u"stok_kodu"_s, QString());
        b.setValue(u"birim_fiyati"_s, QVariant::fromValue(Money()));
        return false;
    }
    const Money kdv = Money::fromVariant(q.value(1));
    // A gc of exactly 1 takes satis_fiyati; any other value takes alis_fiyati.
    const bool out = Money::fromVariant(b.value(u"gc"_s)) == Money::fromLira(1);
    const Money price = Money::fromVariant(out ? q.value(2) : q.value(3));
    b.setValue(u"stok_kodu"_s, q.value(0));
    b.setValue(u"birimi"_s, u"Adet"_s);
    b.setValue(u"kdv"_s, QVariant::fromValue(kdv));
    b.setValue(u"birim_fiyati"_s, QVariant::fromValue(price));
    b.setValue(u"kdvsiz_birim_fiyati"_s,
               QVariant::fromValue(compute(price, kdv, Money::fromLira(1)).kdvsizBirimFiyati));
    // Returns true only when the matched product has a non-empty stock code.
    return !q.value(0).toString().isEmpty();
}
