/*
 * Drives the invoice screen's header and line datasets against the database and leaves the
 * arithmetic to FaturaHesap. A line is filled from a product by urunAdiSecildi or stokKoduYazildi,
 * checked by satirHatasi and computed by satirHesapla. satirKaydet then posts it in
 * satirlaBirlikte, which rebuilds the header totals with toplamlariYaz and posts the header in the
 * same transaction; satirSil takes the same path with a remove. A new sales invoice with no number
 * is first posted alone through baslikKaydet, so the line can carry the number. After a failed
 * joint write the header is reread and satirlariAc reopens the lines.
 */
#include "finance/FaturaKayit.h"

#include "data/Dataset.h"
#include "data/Transaction.h"
#include "finance/FaturaHesap.h"
#include "text/AmountInWords.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace FaturaKayit {

namespace {

// Stores the Money value itself in the variant, so the dataset field keeps the exact amount.
QVariant para(Money m)
{
    return QVariant::fromValue(m);
}

Money paraAl(const Dataset &d, const QString &alan)
{
    return Money::fromVariant(d.value(alan));
}

// True at once when the dataset is already editing; otherwise the result of edit(). The || keeps
// edit() from running on a dataset that is already editing.
bool duzenle(Dataset &d)
{
    return d.isEditing() || d.edit();
}

// Always returns false, so a caller can return its result directly; a null hata only drops the
// text.
bool faturaHatasi(QString *hata, const QString &text)
{
    if (hata)
        *hata = text;
    return false;
}

// All three must hold: a row being inserted, `gc` equal to 1, and a number that is blank after
// trimming. A purchase invoice with `gc` -1 gives false, so it is never posted early.
bool numarasizSatisFaturasi(const Dataset &baslik)
{
    return baslik.state() == Dataset::State::Insert && paraAl(baslik, u"gc"_s) == Money::fromLira(1) &&
           baslik.text(u"fatura_belge_no"_s).trimmed().isEmpty();
}

// A line and the header's totals are stored together: when either write fails,
// neither stays, and the datasets show again what the server holds.
bool satirlaBirlikte(Dataset &baslik, Dataset &satirlar, QSqlDatabase db, QString *hata,
                     const std::function<bool()> &satirYaz)
{
    // Read before the write, because after a failure the header is cancelled and refreshed, and
    // its field may no longer hold the number the lines were typed under.
    const QString belgeNo = baslik.text(u"fatura_belge_no"_s).trimmed();
    bool ok = false;
    // Set only once the line's own write has succeeded and the header has been touched; only then
    // do both datasets need restoring.
    bool toplamlar = false;
    QString neden;
    {
        Transaction t(db);
        // Short-circuit: the line is not written when the transaction did not start.
        ok = t.isActive() && satirYaz();
        if (ok) {
            // Run after the line's post or remove, so the totals already include the change.
            toplamlariYaz(baslik, satirlar);
            toplamlar = true;
            // When the header's post fails, commit is skipped and the transaction closes
            // uncommitted at the brace.
            ok = baslik.post() && t.commit();
        }
        // a dataset tells the user of its own failed write; the transaction does not
        if (!ok)
            neden = t.lastError();
    }
    if (ok)
        return true;
    // When the line's write itself failed, the header is untouched and the line dataset keeps its
    // edits for the user to correct.
    if (toplamlar) {
        // the line's write was rolled back with the header's
        if (baslik.isEditing())
            baslik.cancel();
        baslik.refresh();
        satirlariAc(satirlar, belgeNo);
    }
    // The prefix is added only when the transaction gave a reason; otherwise *hata is set to
    // empty.
    return faturaHatasi(hata, neden.isEmpty() ? QString() : u"Fatura kaydedilemedi: "_s + neden);
}

} // namespace

bool baslikKaydet(Dataset &baslik, QSqlDatabase db, QString *hata)
{
    // A header with no pending edit has nothing to store.
    if (!baslik.isEditing())
        return true;
    // Decided before post(), because a post moves the dataset out of Insert state.
    const bool cekilecek = numarasizSatisFaturasi(baslik);
    bool ok = false;
    QString neden;
    {
        // the number is drawn inside the header's own write: a failed write gives it back
        Transaction t(db);
        ok = t.isActive() && baslik.post() && t.commit();
        if (!ok)
            neden = t.lastError();
    }
    if (ok)
        return true;
    // The field was blank when the save began, so it is blanked again; the next save then still
    // counts as unnumbered in numarasizSatisFaturasi.
    if (cekilecek && baslik.isEditing())
        baslik.setValue(u"fatura_belge_no"_s, QVariant());
    else if (!baslik.isEditing())
        baslik.refresh(); // stored, then rolled back with the transaction
    return faturaHatasi(hata, neden);
}

QString sifirMiktarMesaji()
{
    return u"Satırın miktarı sıfırdan büyük olmalıdır!"_s;
}

QString kdvAraligiMesaji()
{
    return u"KDV oranı 0 ile 100 arasında olmalıdır!"_s;
}

QString bilinmeyenStokKoduMesaji(const QString &kod)
{
    return u"\"%1\" stok kodlu ürün bulunamadı!"_s.arg(kod);
}

QString numarasizFaturaMesaji()
{
    return u"Satır eklemeden önce fatura numarasını girin!"_s;
}

// The line is filled even when no product matches, with an empty code and zero prices; the return
// value only tells whether one was found. With several products of the same name, the one with the
// lowest stock code is used.
bool urunAdiSecildi(Dataset &satir, QSqlDatabase db, const QString &ad)
{
    QSqlQuery q(db);
    // High precision hands numeric columns over as exact values instead of doubles, so
    // Money::fromVariant keeps every kuruş.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(u"SELECT stok_kodu, kdv, satis_fiyati, alis_fiyati FROM urunler WHERE stok_adi = :ad "
              u"ORDER BY stok_kodu LIMIT 1"_s);
    q.bindValue(u":ad"_s, ad);
    // A failed query counts the same as no product.
    const bool bulundu = q.exec() && q.next();
    if (!duzenle(satir))
        return false;
    const int gc = int(paraAl(satir, u"gc"_s).wholeLira());
    const FaturaHesap::UrunSecimi u =
        bulundu ? FaturaHesap::urunSecimi(q.value(0).toString(), Money::fromVariant(q.value(1)),
                                          Money::fromVariant(q.value(2)), Money::fromVariant(q.value(3)), gc)
                : FaturaHesap::urunSecimi(QString(), Money(), Money(), Money(), gc);
    satir.setValue(u"stok_adi"_s, ad);
    satir.setValue(u"stok_kodu"_s, u.stokKodu);
    satir.setValue(u"birimi"_s, u.birimi);
    satir.setValue(u"kdv"_s, para(u.kdv));
    satir.setValue(u"birim_fiyati"_s, para(u.birimFiyati));
    satir.setValue(u"kdvsiz_birim_fiyati"_s, para(u.kdvsizBirimFiyati));
    return bulundu;
}

// Both failure paths return before duzenle, so an unknown code or a failed query leaves the line
// untouched; a query failure reports the driver's text.
bool stokKoduYazildi(Dataset &satir, QSqlDatabase db, const QString &kod, QString *hata)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(u"SELECT indirim_yuzdesi FROM urunler WHERE stok_kodu = :kod"_s);
    q.bindValue(u":kod"_s, kod.trimmed());
    if (!q.exec()) {
        if (hata)
            *hata = q.lastError().text();
        return false;
    }
    if (!q.next()) {
        if (hata)
            *hata = bilinmeyenStokKoduMesaji(kod.trimmed());
        return false;
    }
    if (!duzenle(satir))
        return false;
    const FaturaHesap::StokKoduSecimi s = FaturaHesap::stokKoduSecimi(Money::fromVariant(q.value(0)));
    satir.setValue(u"stok_kodu"_s, kod.trimmed());
    satir.setValue(u"stok_adi"_s, s.stokAdi);
    satir.setValue(u"birimi"_s, s.birimi);
    satir.setValue(u"kdv"_s, para(s.kdv));
    satir.setValue(u"birim_fiyati"_s, para(s.birimFiyati));
    satir.setValue(u"kdvsiz_birim_fiyati"_s, para(s.kdvsizBirimFiyati));
    satir.setValue(u"kalem_yuzde_indirimi"_s, para(s.kalemYuzdeIndirimi));
    return true;
}

// The checks run in order and the first failure is returned, so a line with quantity 0 reports
// only the quantity, whatever its VAT.
QString satirHatasi(const Dataset &satir, QSqlDatabase db)
{
    const Money miktar = paraAl(satir, u"miktar"_s);
    if (miktar.isZero() || miktar.isNegative())
        return sifirMiktarMesaji();
    if (!FaturaHesap::kdvOraniGecerli(paraAl(satir, u"kdv"_s)))
        return kdvAraligiMesaji();
    // VAT on top is the larger of the two ways to compute a line
    if (FaturaHesap::kdvHaricSatir(miktar, paraAl(satir, u"birim_fiyati"_s), paraAl(satir, u"kdv"_s)).tasma)
        return Money::rangeMessage();
    const QString kod = satir.text(u"stok_kodu"_s).trimmed();
    // A line without a stock code passes; only a code that is present must name a product.
    if (kod.isEmpty())
        return QString();
    QSqlQuery q(db);
    q.prepare(u"SELECT 1 FROM urunler WHERE stok_kodu = :kod"_s);
    q.bindValue(u":kod"_s, kod);
    // A failed lookup refuses the line with the driver's text as the reason.
    if (!q.exec())
        return q.lastError().text();
    return q.next() ? QString() : bilinmeyenStokKoduMesaji(kod);
}

// Only the exact text "Hayır" selects VAT on top; empty, "Evet" or any other text counts as
// included.
bool kdvDahilMi(const Dataset &baslik)
{
    return baslik.text(u"kdv_dahil_mi"_s) != u"Hayır"_s;
}

// The overflow flag is not looked at here; satirKaydet calls satirHatasi first, which refuses a
// line whose figures leave the range. The same VAT amount goes into both `kdv_tutari` and
// `kdv_tutari_toplami`.
void satirHesapla(Dataset &satir, bool kdvDahil)
{
    const Money miktar = paraAl(satir, u"miktar"_s);
    const Money fiyat = paraAl(satir, u"birim_fiyati"_s);
    const Money kdv = paraAl(satir, u"kdv"_s);
    const FaturaHesap::Satir s = kdvDahil ? FaturaHesap::kdvDahilSatir(miktar, fiyat, kdv)
                                          : FaturaHesap::kdvHaricSatir(miktar, fiyat, kdv);
    satir.setValue(u"kdvsiz_birim_fiyati"_s, para(s.kdvsizBirimFiyati));
    satir.setValue(u"tutari"_s, para(s.tutari));
    satir.setValue(u"kdv_tutari"_s, para(s.kdvTutari));
    satir.setValue(u"kdv_tutari_toplami"_s, para(s.kdvTutari));
    satir.setValue(u"indirimli_tutari"_s, para(s.indirimliTutari));
    satir.setValue(u"satir_toplami"_s, para(s.satirToplami));
}

// Only each row's VAT and net are read; the other Satir fields stay zero, as
// FaturaHesap::toplamlar sums just those two. A null discount counts as 0 %.
void toplamlariYaz(Dataset &baslik, const Dataset &satirlar)
{
    QList<FaturaHesap::Satir> list;
    for (int r = 0; r < satirlar.recordCount(); ++r) {
        FaturaHesap::Satir s;
        s.kdvTutari = Money::fromVariant(satirlar.value(r, u"kdv_tutari"_s));
        s.indirimliTutari = Money::fromVariant(satirlar.value(r, u"indirimli_tutari"_s));
        list.append(s);
    }
    const Money iskonto = baslik.isNull(u"indirim_yuzde_orani"_s)
                              ? Money()
                              : Money::fromVariant(baslik.value(u"indirim_yuzde_orani"_s));
    const FaturaHesap::Toplamlar t = FaturaHesap::toplamlar(list, iskonto);
    // The totals are computed before the header is put into edit mode; when edit() fails nothing
    // is written and no error is reported.
    if (!duzenle(baslik))
        return;
    baslik.setValue(u"brut_toplam"_s, para(t.brutToplam));
    baslik.setValue(u"toplam_iskonto"_s, para(t.toplamIskonto));
    baslik.setValue(u"iskontolu_ara_toplam"_s, para(t.iskontoluAraToplam));
    baslik.setValue(u"kdv_toplami_1"_s, para(t.kdvToplami1));
    baslik.setValue(u"kdv_toplami_2"_s, para(t.kdvToplami2));
    baslik.setValue(u"kdv_toplami"_s, para(t.kdvToplami));
    baslik.setValue(u"genel_toplam"_s, para(t.genelToplam));
    baslik.setValue(u"yaziyla"_s, RakamiYTLKurusYaziyaCevir(t.genelToplam).left(100));
}

bool satirKaydet(Dataset &baslik, Dataset &satirlar, QSqlDatabase db, QString *hata)
{
    auto fail = [hata](const QString &text) {
        if (hata)
            *hata = text;
        return false;
    };
    // No pending line means nothing to store.
    if (!satirlar.isEditing())
        return true;
    // a new sales invoice takes its number with its first line
    if (numarasizSatisFaturasi(baslik) && !baslikKaydet(baslik, db, hata))
        return false;
    // A purchase invoice, or a sales invoice whose first save drew no number, still has an empty
    // number here and is refused.
    if (baslik.text(u"fatura_belge_no"_s).trimmed().isEmpty())
        return fail(numarasizFaturaMesaji());
    const QString neden = satirHatasi(satirlar, db);
    if (!neden.isEmpty())
        return fail(neden);
    // a line typed before the header got its final number follows the header
    satirlar.setValue(u"fatura_belge_no"_s, baslik.value(u"fatura_belge_no"_s));
    satirHesapla(satirlar, kdvDahilMi(baslik));
    return satirlaBirlikte(baslik, satirlar, db, hata, [&satirlar] { return satirlar.post(); });
}

// With no current row there is nothing to delete.
bool satirSil(Dataset &baslik, Dataset &satirlar, QSqlDatabase db, QString *hata)
{
    if (satirlar.currentRow() < 0)
        return true;
    return satirlaBirlikte(baslik, satirlar, db, hata, [&satirlar] { return satirlar.remove(); });
}

bool satirlariAc(Dataset &satirlar, const QString &belgeNo)
{
    // The old query is closed and its parameters cleared before the SQL changes, so an earlier
    // `:no` cannot carry over.
    satirlar.close();
    satirlar.clearParams();
    // lines of unnumbered invoices must not show under a number being typed
    if (belgeNo.trimmed().isEmpty()) {
        // `1 = 0` opens the table's columns with no rows.
        satirlar.setSql(u"select * from kpx_fatura_hareket_detay where 1 = 0"_s);
        return satirlar.open();
    }
    satirlar.setSql(u"select * from kpx_fatura_hareket_detay where fatura_belge_no = :no order by id"_s);
    satirlar.setParam(u"no"_s, belgeNo.trimmed());
    return satirlar.open();
}

QString kdvBasligi(const QString &oran1, const QString &oran2)
{
    return u"% "_s + oran1 + u" - % "_s + oran2 + u" Top 1.ve 2.KDV :"_s;
}

} // namespace FaturaKayit
