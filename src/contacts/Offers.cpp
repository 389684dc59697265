/*
 * Holds the offer form's logic over the header dataset `ZQuery_firmalar_teklif` and its line
 * dataset `ZQuery_firmalar_teklif_detay`. Each line's `tutari` is quantity times price. save posts
 * the header, then the pending line with the header's id, then recomputes `toplam`, `kdv` and
 * `genel_toplam` from the stored lines and writes them back, all inside one Transaction.
 * removeCurrent deletes the lines before the header. After a delete, or a failed save that had
 * already posted rows, refreshOfferLists cancels and reloads the open offer lists.
 */
#include "contacts/Offers.h"

#include "data/DataModule.h"
#include "data/Transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

bool offerStatement(QSqlQuery &q, const QString &sql, const QVariantList &values, QString *error)
{
    // High precision keeps decimal columns from being converted to double on the way into Money.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    return Transaction::exec(q, error);
}

// The offer lists show the stored rows again after a write or a failed one.
void refreshOfferLists(TDataModule1 &dm)
{
    for (Dataset *d : {dm.ZQuery_firmalar_teklif, dm.ZQuery_firmalar_teklif_detay})
        if (d->isOpen()) {
            // Cancelling before the refresh drops pending edits, so the list shows only stored
            // rows.
            d->cancel();
            d->refresh();
        }
}

} // namespace

namespace Offers {

Totals totalsOf(const QList<Money> &lineAmounts)
{
    Totals t;
    // Each line is rounded to 4 decimals before summing. The VAT is taken as the difference, so
    // `toplam` + `kdv` equals `genelToplam` exactly: 100 gives 118 and 18.
    for (const Money &m : lineAmounts)
        t.toplam += m.rounded(4);
    // When mulDiv yields no value, the grand total falls back to the net total and the VAT is
    // zero.
    t.genelToplam = t.toplam.mulDiv(118, 100).value_or(t.toplam);
    t.kdv = t.genelToplam - t.toplam;
    return t;
}

void updateLineAmount(Dataset &lines)
{
    if (!lines.isOpen() || lines.currentRow() < 0)
        return;
    const qint64 miktar = lines.value(u"miktar"_s).toLongLong();
    const Money fiyati = Money::fromVariant(lines.value(u"fiyati"_s));
    // 3 × 12.50 gives 37.50.
    const Money tutari = fiyati * miktar;
    // A line already in edit with the right amount is left alone. A line not in edit always gets
    // the value, which puts it into edit.
    if (lines.isEditing() && Money::fromVariant(lines.value(u"tutari"_s)) == tutari)
        return;
    lines.setValue(u"tutari"_s, QVariant::fromValue(tutari));
}

bool openCompanies(TDataModule1 &dm)
{
    Dataset *f = dm.ZQuery_firmalar;
    f->close();
    f->setSql(u"select * from firmalar "_s);
    return f->open();
}

bool copyCompany(TDataModule1 &dm, const QString &companyName)
{
    // Values are copied by position, so this list must match the SELECT column order built from
    // it.
    static const QStringList copied = {
        u"yetkili_ad_soyad"_s, u"telefon"_s, u"fax"_s,     u"cep1"_s,    u"cep2"_s,
        u"email_adresi"_s,     u"adres"_s,   u"il_ilce"_s, u"crm_kodu"_s};
    Dataset *t = dm.ZQuery_firmalar_teklif;
    if (!t->isOpen() || t->currentRow() < 0)
        return false;
    QSqlQuery q(dm.database());
    // The columns come from the fixed list and the name is bound. If several companies share the
    // name, the lowest id is used.
    q.prepare(u"SELECT %1 FROM firmalar WHERE firma_adi = ? ORDER BY id LIMIT 1"_s.arg(copied.join(u", "_s)));
    q.addBindValue(companyName);
    if (!Transaction::exec(q) || !q.next())
        return false;
    // If the offer cannot enter edit, nothing is copied and false is returned.
    if (!t->isEditing() && !t->edit())
        return false;
    t->setValue(u"firma_adi"_s, companyName);
    for (int i = 0; i < copied.size(); ++i)
        t->setValue(copied.at(i), q.value(i));
    return true;
}

bool save(TDataModule1 &dm, QString *error)
{
    Dataset *t = dm.ZQuery_firmalar_teklif;
    Dataset *lines = dm.ZQuery_firmalar_teklif_detay;
    if (!t->isOpen() || t->currentRow() < 0)
        return false;
    // A line Enter started and nobody filled is no line.
    if (lines->state() == Dataset::State::Insert && lines->text(u"urun_adi"_s).trimmed().isEmpty() &&
        Money::fromVariant(lines->value(u"fiyati"_s)).isZero())
        lines->cancel();
    // The amount is recomputed from quantity and price before posting, so the stored `tutari`
    // agrees with them.
    if (lines->isEditing())
        updateLineAmount(*lines);
    QSqlDatabase db = dm.database();
    // Records whether either dataset took a row as stored, which decides whether to refresh after
    // a failure.
    bool posted = false;
    const auto write = [&] {
        Transaction tr(db);
        // The header first: a new offer gets its id, which its lines point to.
        if (t->isEditing()) {
            if (!t->post()) {
                if (error)
                    *error = t->lastError();
                return false;
            }
            posted = true;
        }
        const QVariant id = t->value(u"id"_s);
        if (lines->isEditing()) {
            // Only a line without an offer id gets the header's, which is how a new offer's first
            // line is attached.
            if (lines->value(u"firmalar_teklif_id"_s).isNull())
                lines->setValue(u"firmalar_teklif_id"_s, id);
            if (!lines->post()) {
                if (error)
                    *error = lines->lastError();
                return false;
            }
            posted = true;
        }
        QSqlQuery q(db);
        QList<Money> amounts;
        // The totals come from the stored lines through SQL, including a line just posted in this
        // transaction, not from the rows the dataset shows.
        if (!offerStatement(
                q, u"SELECT tutari FROM firmalar_teklif_detay WHERE firmalar_teklif_id = ? ORDER BY id"_s,
                {id}, error))
            return false;
        while (q.next())
            amounts.append(Money::fromVariant(q.value(0)));
        const Totals totals = totalsOf(amounts);
        if (!offerStatement(
                q, u"UPDATE firmalar_teklif SET toplam = ?, kdv = ?, genel_toplam = ? WHERE id = ?"_s,
                {totals.toplam.toVariant(), totals.kdv.toVariant(), totals.genelToplam.toVariant(), id},
                error))
            return false;
        if (!tr.commit()) {
            if (error)
                *error = tr.lastError();
            return false;
        }
        return true;
    };
    if (!write()) {
        // Rows the datasets took as stored were rolled back: show again what is stored.
        // A row that failed to post stays in edit, as typed.
        if (posted)
            refreshOfferLists(dm);
        return false;
    }
    // Reloading the header row shows the totals the UPDATE wrote.
    t->reloadCurrentRow();
    return true;
}

bool removeCurrent(TDataModule1 &dm, QString *error)
{
    Dataset *t = dm.ZQuery_firmalar_teklif;
    if (!t->isOpen() || t->currentRow() < 0)
        return false;
    // An unsaved new offer is simply dropped, with no SQL run.
    if (t->state() == Dataset::State::Insert) {
        t->cancel();
        return true;
    }
    t->cancel();
    // Pending line edits are dropped too, so no line gets posted against the deleted offer.
    dm.ZQuery_firmalar_teklif_detay->cancel();
    const QVariant id = t->value(u"id"_s);
    QSqlDatabase db = dm.database();
    const bool done = Transaction::retryOnLockConflict(db, [&] {
        Transaction tr(db);
        QSqlQuery q(db);
        // Short-circuiting means the header is deleted only if its lines were.
        if (!offerStatement(q, u"DELETE FROM firmalar_teklif_detay WHERE firmalar_teklif_id = ?"_s, {id},
                            error) ||
            !offerStatement(q, u"DELETE FROM firmalar_teklif WHERE id = ?"_s, {id}, error))
            return false;
        if (!tr.commit()) {
            if (error)
                *error = tr.lastError();
            return false;
        }
        return true;
    });
    if (!done)
        return false;
    refreshOfferLists(dm);
    // The company-side list of offer lines is reloaded as well, if it is open.
    if (dm.ZQuery_firmalar_teklif_detay_firma->isOpen())
        dm.ZQuery_firmalar_teklif_detay_firma->refresh();
    return true;
}

} // namespace Offers
