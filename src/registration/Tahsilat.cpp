/*
 * Records money brought on an `odeme` instalment row and keeps the cash register and the trainee's
 * stored totals in step with it; it also numbers, words and prints the row's receipt. The writes
 * open a Transaction, lock the trainee's row and then the payment row, and commit only after every
 * step has succeeded. kaydet, sil and makbuzNumarala repeat a one-attempt function through
 * Transaction::retryOnLockConflict. kaydetBirKez uses the row's OTaksitKasaNo link and the new
 * amount to choose whether a cash row is added, corrected, marked deleted or reported missing.
 */
#include "registration/Tahsilat.h"

#include "data/Dataset.h"
#include "data/RunningNumbers.h"
#include "data/Transaction.h"
#include "finance/Kasa.h"
#include "registration/OdemeKayitlari.h"
#include "registration/TaksitPlani.h"
#include "text/LodraConUtil.h"

#include "report/ReportComponent.h"
#include "report/ReportDataset.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVariant>

using namespace Qt::StringLiterals;
using namespace OdemeKayitlari;

QString TahsilatSonucu::mesaj() const
{
    // Each outcome puts kasaId in its text; for Bulunamadi that id is the stale link rather than a
    // live row. Yok gives an empty message.
    switch (kasa) {
    case Kasa::Eklendi:
        return u"Kasa Hareketi Eklendi! ID:"_s + QString::number(kasaId);
    case Kasa::Duzeltildi:
        return u"Kasa Hareketi Düzeltildi! ID:"_s + QString::number(kasaId);
    case Kasa::Silindi:
        return u"Tahsilat geri alındı; kasa hareketi silindi olarak işaretlendi! ID:"_s +
               QString::number(kasaId);
    case Kasa::Bulunamadi:
        return u"Bu ödemenin kasa hareketi bulunamadı! Kasa No:"_s + QString::number(kasaId);
    case Kasa::SilinmisYeni:
        return u"Önceki kasa hareketi silinmiş; yeni Kasa Hareketi Eklendi! ID:"_s + QString::number(kasaId);
    case Kasa::Yok:
        break;
    }
    return {};
}

QString Tahsilat::odemeDurumu(Money borc, Money getirdigi)
{
    // A zero or negative brought amount counts as nothing paid. Otherwise, due 500 with 300
    // brought gives "Eksik", and 500 or 600 brought gives "Evet".
    if (getirdigi <= Money())
        return u"Hayır"_s;
    return borc <= getirdigi ? u"Evet"_s : u"Eksik"_s;
}

std::optional<Money> Tahsilat::fiyatMiktarTutari(std::optional<Money> eski, Money fiyat, Money miktar,
                                                 QString *soru)
{
    // When times() gives no product, nullopt comes back with *soru cleared. A caller tells this
    // apart from a question by whether *soru is empty.
    const std::optional<Money> carpim = fiyat.times(miktar);
    if (!carpim) {
        if (soru)
            soru->clear();
        return std::nullopt;
    }
    const Money yeni = *carpim;
    // With no old amount, or an equal one, the product is returned silently. For example, price
    // 250 times quantity 2 returns 500; an old amount of 400 yields nullopt and the question
    // instead.
    if (!eski || *eski == yeni)
        return yeni;
    if (soru)
        *soru = u"ESKİ ödeme miktarı: "_s + eski->toTurkish(2) + u" TL, YENİ ödeme miktarı: "_s +
                yeni.toTurkish(2) + u" TL olan değer ile değiştirilsin mi?"_s;
    return std::nullopt;
}

namespace {

// The three payment-row columns the writes need: OHKNo, OOdemeMiktari as the amount due, and
// OTaksitKasaNo, where 0 means no cash row is linked.
struct OdemeSatiri
{
    int kursiyerId = 0;
    Money borc;
    int kasaNo = 0;
};

// Returns the payment row locked for the rest of the caller's transaction, or nullopt with *error
// set. It must run inside an open transaction for the locks to last.
std::optional<OdemeSatiri> satiriOku(QSqlDatabase db, int okNo, QString *error)
{
    auto bulunamadi = [error] {
        if (error)
            *error = u"Ödeme satırı bulunamadı!"_s;
        return std::nullopt;
    };
    // Whose row it is, read without a lock; then the locks in the one order every
    // payment write keeps: the trainee's row, then the payment row.
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(u"SELECT OHKNo FROM odeme WHERE OKNo = ?"_s);
    q.addBindValue(okNo);
    if (!Transaction::exec(q, error))
        return std::nullopt;
    if (!q.next())
        return bulunamadi();
    const int kursiyerId = q.value(0).toInt();
    if (!kursiyeriKilitle(db, kursiyerId, error))
        return std::nullopt;
    q.prepare(u"SELECT OHKNo, OOdemeMiktari, OTaksitKasaNo FROM odeme WHERE OKNo = ? FOR UPDATE"_s);
    q.addBindValue(okNo);
    if (!Transaction::exec(q, error))
        return std::nullopt;
    if (!q.next())
        return bulunamadi();
    // The owner is read again under the lock. If OHKNo changed after the unlocked read, the
    // trainee lock just taken is the wrong one, so the write stops.
    if (q.value(0).toInt() != kursiyerId) {
        if (error)
            *error = u"Ödeme satırı başka bir kursiyere taşınmış; işlem yapılmadı!"_s;
        return std::nullopt;
    }
    return OdemeSatiri{kursiyerId, Money::fromVariant(q.value(1)), q.value(2).toInt()};
}

// Points the payment row at its new cash row, so later edits correct or delete that cash row
// instead of adding another.
bool kasaBagla(QSqlDatabase db, int okNo, int kasaId, QString *error)
{
    QSqlQuery q(db);
    q.prepare(u"UPDATE odeme SET OTaksitKasaNo = ? WHERE OKNo = ?"_s);
    q.addBindValue(kasaId);
    q.addBindValue(okNo);
    return Transaction::exec(q, error);
}

} // namespace

TahsilatSonucu Tahsilat::kaydet(QSqlDatabase db, const TahsilatGirdisi &g, const QString &kullanici)
{
    TahsilatSonucu r;
    // Each attempt runs kaydetBirKez from the start in a fresh transaction; r keeps the result of
    // the last attempt run, including its hata.
    Transaction::retryOnLockConflict(db, [&] {
        r = kaydetBirKez(db, g, kullanici);
        return r.ok;
    });
    return r;
}

QString Tahsilat::girdiHatasi(const TahsilatGirdisi &g)
{
    // Only the brought amount and date are checked. A negative amount is refused and a positive
    // one needs a date, while zero with no date passes.
    if (g.getirdigiMiktar.isNegative())
        return u"Getirdiği miktar negatif olamaz!"_s;
    if (g.getirdigiMiktar > Money() && !g.getirdigiTarih.isValid())
        return u"Getirdiği Tarih girilmelidir!"_s;
    return {};
}

TahsilatSonucu Tahsilat::kaydetBirKez(QSqlDatabase db, const TahsilatGirdisi &g, const QString &kullanici)
{
    TahsilatSonucu r;
    r.hata = girdiHatasi(g);
    if (!r.hata.isEmpty())
        return r;
    const bool tutarVar = g.getirdigiMiktar > Money();
    // Every early return below leaves t without a commit, so nothing of this attempt is committed.
    Transaction t(db);
    if (!t.isActive()) {
        r.hata = t.lastError();
        return r;
    }
    const auto satir = satiriOku(db, g.okNo, &r.hata);
    if (!satir)
        return r;
    r.odendiMi = odemeDurumu(satir->borc, g.getirdigiMiktar);

    QSqlQuery q(db);
    q.prepare(u"UPDATE odeme SET OGetirdigiMiktar = ?, OGetirdigiTarih = ?, OTahsilatTuruDurumu = ?, "
              "OOdemeTuru = ?, OAciklama = ?, OOdendiMi = ? WHERE OKNo = ?"_s);
    q.addBindValue(g.getirdigiMiktar.toVariant());
    q.addBindValue(g.getirdigiTarih.isValid() ? QVariant(g.getirdigiTarih)
                                              : QVariant(QMetaType::fromType<QDate>()));
    // The three text columns are cut to 20, 20 and 100 characters before binding.
    q.addBindValue(g.tahsilatTuru.left(20));
    q.addBindValue(g.odemeTuru.left(20));
    q.addBindValue(g.aciklama.left(100));
    q.addBindValue(r.odendiMi);
    q.addBindValue(g.okNo);
    if (!Transaction::exec(q, &r.hata))
        return r;

    // Only a positive amount not paid by "T. Kredi Kartı" belongs in the cash register; any other
    // case can only take an existing cash row out.
    const bool kasayaGirer = tutarVar && g.tahsilatTuru != TaksitPlani::TKrediKarti;
    bool failed = false;
    std::optional<bool> silinmis;
    // silinmis stays empty when there is no link. With a link, nullopt means the linked cash row
    // was not found, true means it is marked deleted and false means it is live; failed tells a
    // read error apart from these.
    if (satir->kasaNo != 0) {
        silinmis = Kasa::silinmisMi(db, satir->kasaNo, &failed, &r.hata);
        if (failed)
            return r;
    }
    if (kasayaGirer) {
        // A live linked cash row is corrected in place with the new date, amount, types and note,
        // and keeps its id.
        if (satir->kasaNo != 0 && silinmis && !*silinmis) {
            YeniKasa c;
            c.tarih = g.getirdigiTarih;
            c.giris = g.getirdigiMiktar;
            c.odemeTipi = g.tahsilatTuru;
            c.odemeTuru = g.odemeTuru;
            c.aciklama = g.aciklama;
            if (!Kasa::girisiDuzelt(db, satir->kasaNo, c, &r.hata))
                return r;
            r.kasa = TahsilatSonucu::Kasa::Duzeltildi;
            r.kasaId = satir->kasaNo;
        } else if (satir->kasaNo != 0 && !silinmis) {
            // the row named by the link is gone; the user decides what to do
            r.kasa = TahsilatSonucu::Kasa::Bulunamadi;
            r.kasaId = satir->kasaNo;
        } else {
            // With no link, or a link to a deleted cash row, a new cash row carrying the trainee's
            // name is made and linked. The outcome records whether it replaced a deleted one.
            const auto k = kursiyer(db, satir->kursiyerId, &r.hata);
            if (!k)
                return r;
            YeniKasa c;
            c.tarih = g.getirdigiTarih;
            c.musid = satir->kursiyerId;
            c.giris = g.getirdigiMiktar;
            c.isimsoy = k->adiSoyadi;
            c.satislarId = g.okNo;
            c.aciklama = g.aciklama;
            c.odemeTipi = g.tahsilatTuru;
            c.odemeTuru = g.odemeTuru;
            c.kullanici = kullanici;
            const auto id = Kasa::ekle(db, c, &r.hata);
            if (!id || !kasaBagla(db, g.okNo, *id, &r.hata))
                return r;
            r.kasa = satir->kasaNo != 0 ? TahsilatSonucu::Kasa::SilinmisYeni : TahsilatSonucu::Kasa::Eklendi;
            r.kasaId = *id;
        }
    } else if (satir->kasaNo != 0 && silinmis && !*silinmis) {
        // money not (or no longer) received in cash must not stay in the register
        if (!Kasa::silindiYap(db, satir->kasaNo, &r.hata))
            return r;
        // Reached when the amount dropped to zero or the type became "T. Kredi Kartı". The link is
        // kept, so a later cash payment makes a new row reported as SilinmisYeni.
        r.kasa = TahsilatSonucu::Kasa::Silindi;
        r.kasaId = satir->kasaNo;
    }
    // The totals are rewritten inside this transaction, so they fail or commit together with the
    // row.
    if (!TaksitPlani::toplamlariHesapla(db, satir->kursiyerId, &r.hata))
        return r;
    if (!t.commit()) {
        r.hata = t.lastError();
        return r;
    }
    r.ok = true;
    return r;
}

std::optional<TahsilatSonucu> Tahsilat::satiriKaydet(QSqlDatabase db, Dataset &odeme,
                                                     const QString &kullanici, QString *hata)
{
    TahsilatGirdisi g;
    // The input is taken from the editor's current values before post; the row key is filled in
    // only after the row is stored.
    g.getirdigiMiktar = Money::fromVariant(odeme.value(u"OGetirdigiMiktar"_s));
    g.getirdigiTarih = odeme.value(u"OGetirdigiTarih"_s).toDate();
    g.tahsilatTuru = odeme.text(u"OTahsilatTuruDurumu"_s);
    g.odemeTuru = odeme.text(u"OOdemeTuru"_s);
    g.aciklama = odeme.text(u"OAciklama"_s);
    // refused before the row is written, so the typed values stay in the editor
    if (const QString red = girdiHatasi(g); !red.isEmpty()) {
        if (hata)
            *hata = red;
        return std::nullopt;
    }
    // While editing, every data field's typed value is kept so it can be put back if the payment
    // fails. A newly appended row is not restored.
    const bool duzenleme = odeme.state() == Dataset::State::Edit;
    QHash<QString, QVariant> yazilan;
    if (duzenleme) {
        for (const Dataset::Field &f : odeme.fields())
            if (f.kind == Dataset::FieldKind::Data)
                yazilan.insert(f.name, odeme.value(f.name));
    }
    TahsilatSonucu r;
    {
        // the row's own columns and its cash posting are one write
        Transaction t(db);
        if (!t.isActive()) {
            if (hata)
                *hata = t.lastError();
            return std::nullopt;
        }
        // the trainee's row first, as every payment write locks, then the payment row
        const QVariant kursiyerId = odeme.value(u"OHKNo"_s);
        if (!kursiyerId.isNull() && !kursiyeriKilitle(db, kursiyerId.toInt(), hata))
            return std::nullopt;
        // A failed post returns with *hata untouched, because the dataset reports that failure
        // itself.
        if (!odeme.post())
            return std::nullopt;
        g.okNo = odeme.value(u"OKNo"_s).toInt();
        r = kaydet(db, g, kullanici);
        if (r.ok && !t.commit()) {
            r.ok = false;
            r.hata = t.lastError();
        }
    }
    // After a failure the row is reloaded as the database holds it and edit mode is reopened. Only
    // the fields whose reloaded value differs from the typed one are set again.
    if (!r.ok && duzenleme && odeme.reloadCurrentRow() && odeme.edit()) {
        // nothing was stored: the row is back in the editor as the user typed it
        for (auto it = yazilan.cbegin(); it != yazilan.cend(); ++it)
            if (odeme.value(it.key()) != it.value())
                odeme.setValue(it.key(), it.value());
    }
    return r;
}

bool Tahsilat::sil(QSqlDatabase db, int okNo, QString *error)
{
    return Transaction::retryOnLockConflict(db, [&] { return silBirKez(db, okNo, error); });
}

bool Tahsilat::silBirKez(QSqlDatabase db, int okNo, QString *error)
{
    Transaction t(db);
    if (!t.isActive()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    // satiriOku takes the trainee lock and then the payment-row lock, the same order every other
    // payment write keeps.
    const auto satir = satiriOku(db, okNo, error);
    if (!satir)
        return false;
    // The cash row is marked deleted rather than removed, and only when the payment row links one.
    if (satir->kasaNo != 0 && !Kasa::silindiYap(db, satir->kasaNo, error))
        return false;
    QSqlQuery q(db);
    q.prepare(u"DELETE FROM odeme WHERE OKNo = ?"_s);
    q.addBindValue(okNo);
    // The totals are recomputed after the delete in the same transaction, so a trainee whose last
    // row goes gets zeros.
    if (!Transaction::exec(q, error) || !TaksitPlani::toplamlariHesapla(db, satir->kursiyerId, error))
        return false;
    if (!t.commit()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    return true;
}

bool Tahsilat::makbuzYaziyla(QSqlDatabase db, int okNo, QString *error)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(u"SELECT OGetirdigiMiktar FROM odeme WHERE OKNo = ?"_s);
    q.addBindValue(okNo);
    if (!Transaction::exec(q, error))
        return false;
    if (!q.next()) {
        if (error)
            *error = u"Ödeme satırı bulunamadı!"_s;
        return false;
    }
    // The words come from the brought amount OGetirdigiMiktar rather than the amount due, and are
    // cut to 100 characters. This runs without a transaction or lock of its own.
    const QString words =
        LodraConUtil::TutariYaziyaCevir(u"TL"_s, u"Krş"_s, 2, Money::fromVariant(q.value(0))).left(100);
    QSqlQuery u(db);
    u.prepare(u"UPDATE odeme SET OYaziyla = ? WHERE OKNo = ?"_s);
    u.addBindValue(words);
    u.addBindValue(okNo);
    return Transaction::exec(u, error);
}

std::optional<MakbuzNumarasi> Tahsilat::makbuzNumarala(QSqlDatabase db, int okNo, QString *error)
{
    std::optional<MakbuzNumarasi> m;
    Transaction::retryOnLockConflict(db, [&] {
        m = makbuzNumaralaBirKez(db, okNo, error);
        return m.has_value();
    });
    return m;
}

std::optional<MakbuzNumarasi> Tahsilat::makbuzNumaralaBirKez(QSqlDatabase db, int okNo, QString *error)
{
    Transaction t(db);
    if (!t.isActive()) {
        if (error)
            *error = t.lastError();
        return std::nullopt;
    }
    // The row lock makes a second caller for the same row wait; it then finds the number the first
    // caller stored.
    if (!satiriOku(db, okNo, error))
        return std::nullopt;
    // a receipt printed again keeps the number it was given the first time
    QSqlQuery eski(db);
    eski.prepare(u"SELECT OTahsilatMakbuzuSeri, OTahsilatMakbuzuNo FROM odeme WHERE OKNo = ? FOR UPDATE"_s);
    eski.addBindValue(okNo);
    if (!Transaction::exec(eski, error))
        return std::nullopt;
    // A non-blank stored number is returned with its series. The transaction still commits so the
    // locks are released.
    if (eski.next() && !eski.value(1).toString().trimmed().isEmpty()) {
        if (!t.commit()) {
            if (error)
                *error = t.lastError();
            return std::nullopt;
        }
        return MakbuzNumarasi{eski.value(0).toString(), eski.value(1).toString()};
    }
    const auto no = RunningNumbers::next(db, RunningNumbers::Counter::MakbuzNo, error);
    if (!no)
        return std::nullopt;
    QSqlQuery q(db);
    if (!q.exec(u"SELECT KurumKMakbuzSeri FROM kurum ORDER BY id LIMIT 1"_s)) {
        if (error)
            *error = u"Kurum bilgisi okunamadı!"_s;
        return std::nullopt;
    }
    MakbuzNumarasi m;
    // The series is the first kurum row's KurumKMakbuzSeri cut to 5 characters, or empty when
    // there is no kurum row.
    m.seri = q.next() ? q.value(0).toString().left(5) : QString();
    m.no = QString::number(*no);
    q.prepare(u"UPDATE odeme SET OTahsilatMakbuzuNo = ?, OTahsilatMakbuzuSeri = ? WHERE OKNo = ?"_s);
    q.addBindValue(m.no);
    q.addBindValue(m.seri);
    q.addBindValue(okNo);
    if (!Transaction::exec(q, error))
        return std::nullopt;
    if (!t.commit()) {
        if (error)
            *error = t.lastError();
        return std::nullopt;
    }
    return m;
}

bool Tahsilat::makbuzPdf(QSqlDatabase db, int okNo, const QString &templatePath, const QString &pdfPath,
                         QString *error)
{
    // Builds a model for one bound key. exec errors are not checked here; a failed odeme query
    // shows up as a row count other than 1 below.
    auto model = [&db](const QString &sql, int key) {
        auto *m = new QSqlQueryModel;
        QSqlQuery q(db);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(sql);
        q.addBindValue(key);
        q.exec();
        m->setQuery(std::move(q));
        return std::unique_ptr<QSqlQueryModel>(m);
    };
    const auto odeme = model(u"SELECT * FROM odeme WHERE OKNo = ?"_s, okNo);
    if (odeme->rowCount() != 1) {
        if (error)
            *error = u"Ödeme satırı bulunamadı!"_s;
        return false;
    }
    const int kursiyerId = odeme->record(0).value(u"OHKNo"_s).toInt();
    const auto kursiyer = model(u"SELECT * FROM kursiyerler WHERE id = ?"_s, kursiyerId);
    // The 0 is bound only because the helper always binds one value; the query takes the first
    // kurum row by id.
    const auto kurum = model(u"SELECT * FROM kurum WHERE id >= ? ORDER BY id LIMIT 1"_s, 0);
    return ReportComponent::renderToPdf(templatePath,
                                        {ReportDataset(u"frxDBDatasetZQuery_Odeme"_s, odeme.get()),
                                         ReportDataset(u"frxDBDatasetZQuery_Kursiyerler"_s, kursiyer.get()),
                                         ReportDataset(u"frxDBDatasetZQuery_Kurum"_s, kurum.get())},
                                        {}, pdfPath, error);
}
