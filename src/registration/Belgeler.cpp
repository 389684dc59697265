/*
 * Builds the printed papers of the registration form for the trainee that is current in the data
 * module's trainee dataset. Each document loads a template through yukle, writes computed texts
 * into named text objects through yaz, and ends with hazirla, which prepares the report and then
 * calls the display callback. Payment-based papers first open the shared payment dataset through
 * odemeleriAc, because sonVadeTarihi reads from it. faturaOnizleme turns the current instalment
 * into an invoice and then shows it through faturaGoster. The two menu lists hand these commands
 * to the form as caption and handler pairs.
 */
#include "registration/Belgeler.h"

#include "data/DataModule.h"
#include "data/ListQueries.h"
#include "finance/Fatura.h"
#include "report/ReportComponent.h"
#include "text/LodraConUtil.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The dataset name the report uses for payment rows; cokluSenet points it at a filtered view
// during preparation and then points it back at the shared payment dataset.
const QString odemeSarmalayici = u"frxDBDatasetZQuery_Odeme"_s;

// A null or unparseable value gives an empty string rather than a malformed date.
QString tarihMetni(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : QString();
}
} // namespace

Belgeler::Belgeler(TDataModule1 &dataModule, ReportComponent &report, QObject *parent)
    : QObject(parent), m_dm(dataModule), m_report(report)
{
}

QString Belgeler::W(Money x)
{
    return u"# "_s + LodraConUtil::TutariYaziyaCevir(QString(), QString(), 2, x) + u" #"_s;
}

QString Belgeler::hesapEkstresiMesaji()
{
    return u"Bu rapor düzenlenmemiş!"_s;
}

// Clearing here means sonMetinler only ever holds the texts of the document being built.
void Belgeler::yukle(const QString &dosya)
{
    m_metinler.clear();
    // a missing template is no error: the preview is then empty
    m_report.loadFromFile(dosya);
}

// The text is kept by object name, so writing the same object twice keeps only the last text.
void Belgeler::yaz(const QString &nesne, const QString &metin)
{
    m_metinler.insert(nesne, metin);
    m_report.setText(nesne, metin);
}

// The callback runs after every preparation, but only when one has been set.
void Belgeler::hazirla()
{
    m_report.prepare();
    if (m_goster)
        m_goster();
}

// Reads from whichever trainee row is current, so the caller must have that row positioned.
Money Belgeler::kursiyerTutari(const QString &alan) const
{
    return Money::fromVariant(m_dm.ZQuery_Kursiyerler->value(alan));
}

// Opens the current trainee's payments ordered by instalment number; a dataset that is already
// open is left as it is, with its rows and cursor.
void Belgeler::odemeleriAc()
{
    Dataset *o = m_dm.ZQuery_Odeme;
    if (o->isOpen())
        return;
    o->setSql(u"select * from odeme where OHKNo = :OHKNo order by OTaksitNo"_s);
    o->setParam(u"OHKNo"_s, m_dm.ZQuery_Kursiyerler->value(u"id"_s));
    o->open();
}

// Because the rows are ordered by OTaksitNo, the last row is the highest instalment, so its date
// is the final due date. The cursor ends on the first row. A closed or empty dataset gives an
// empty string.
QString Belgeler::sonVadeTarihi()
{
    Dataset *o = m_dm.ZQuery_Odeme;
    if (!o->isOpen() || o->isEmpty())
        return QString();
    o->last();
    const QString tarih = tarihMetni(o->value(u"OOdemeTarihi"_s));
    o->first();
    return tarih;
}

void Belgeler::sozlesmeOnYuzSenetli()
{
    // The payments must be open before sonVadeTarihi, which otherwise returns empty.
    odemeleriAc();
    const QString sonVade = sonVadeTarihi();
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    yukle(u"KursiyerSozlesmeSenetli.fr3"_s);
    // The amount still owed, in words: for example, a course fee of 10000 with a down payment of
    // 2000 gives 8000.
    yaz(u"Memo33"_s, W(kursiyerTutari(u"ToplamKursUcreti"_s) - kursiyerTutari(u"Pesinat"_s)));
    yaz(u"Memo3"_s, sonVade);
    // Memo4 shows the same final date again with the Turkish month name; an empty date leaves it
    // blank.
    const QDate d = QDate::fromString(sonVade, u"dd.MM.yyyy"_s);
    yaz(u"Memo4"_s,
        d.isValid() ? QLocale(QLocale::Turkish, QLocale::Turkey).toString(d, u"dd MMMM yyyy"_s) : QString());
    // a guardian signs for the trainee
    if (!k->text(u"VeliAdiSoyadi"_s).trimmed().isEmpty()) {
        yaz(u"Memo39"_s, k->text(u"VeliAdiSoyadi"_s));
        yaz(u"Memo41"_s, k->text(u"Veli_CuzdanTCKimlikNo"_s));
    } else {
        // With no guardian name, the trainee's own name and identity number fill the signature
        // fields.
        yaz(u"Memo39"_s, k->text(u"CuzdanAdiSoyadi"_s));
        yaz(u"Memo41"_s, k->text(u"CuzdanTCKimlikNo"_s));
    }
    hazirla();
}

void Belgeler::sozlesmeOnYuzSenetsiz()
{
    odemeleriAc();
    yukle(u"KursiyerSozlesmeSenetsiz.fr3"_s);
    hazirla();
}

void Belgeler::sozlesmeArkaYuz()
{
    odemeleriAc();
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    qint64 devamEden = 0;
    // Counts all registrations that share this trainee's identity number and join a group. A
    // status of NULL still counts as ongoing because of the COALESCE. A failed query leaves the
    // count at 0.
    QSqlQuery q(m_dm.database());
    q.prepare(u"SELECT COUNT(*) FROM kursiyerler k JOIN grub g ON k.GrupKayitNo = g.GKNo "
              u"WHERE k.CuzdanTCKimlikNo = :tc AND COALESCE(k.KursDevamDurumu, '') <> 'Bitti'"_s);
    q.bindValue(u":tc"_s, k->text(u"CuzdanTCKimlikNo"_s));
    if (q.exec() && q.next())
        devamEden = q.value(0).toLongLong();
    const QString sonVade = sonVadeTarihi();
    yukle(u"KursiyerSozlesmeSenetliArkaYuz.fr3"_s);
    yaz(u"Memo10"_s, W(kursiyerTutari(u"ToplamKursUcreti"_s)));
    yaz(u"Memo11"_s, sonVade);
    yaz(u"Memo41"_s, m_kullanici);
    // The count is written with a trailing " - ", for example "2 - ".
    yaz(u"Memo43"_s, QString::number(devamEden) + u" - "_s);
    hazirla();
}

void Belgeler::kayitFormu()
{
    yukle(u"KursiyerSozlesme.fr3"_s);
    hazirla();
}

void Belgeler::tekliSenet(bool ac)
{
    // faturaMenusu passes false, so that path uses the payment dataset exactly as it already
    // stands.
    if (ac)
        odemeleriAc();
    yukle(u"Senet.fr3"_s);
    // Unlike the front of the contract, this note carries the full course fee with no down payment
    // subtracted.
    yaz(u"Memo23"_s, W(kursiyerTutari(u"ToplamKursUcreti"_s)));
    hazirla();
}

void Belgeler::cokluSenet(bool pesinatVar)
{
    yukle(u"SenetCoklu.fr3"_s);
    if (!pesinatVar) {
        hazirla();
        return;
    }
    // the down payment (instalment 1) gets no note; the shared rows stay as they are
    QSortFilterProxyModel senetler;
    senetler.setSourceModel(m_dm.ZQuery_Odeme);
    senetler.setFilterKeyColumn(m_dm.ZQuery_Odeme->fieldIndex(u"OTaksitNo"_s));
    senetler.setFilterRegularExpression(QRegularExpression(u"^(?!1$)"_s));
    m_report.registerDataset(odemeSarmalayici, &senetler);
    hazirla();
    // The proxy dies when this function returns, so the shared dataset is registered again. Its
    // current row is clamped to 0 when there is no current row (-1).
    m_report.registerDataset(odemeSarmalayici, m_dm.ZQuery_Odeme,
                             [o = m_dm.ZQuery_Odeme] { return std::max(0, o->currentRow()); });
}

void Belgeler::odemeEmri()
{
    odemeleriAc();
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    Money kalan;
    QSqlQuery q(m_dm.database());
    // High precision keeps the money sum from being read back through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Remaining debt counts only instalments due by today: for example, 3000 due and 1000 paid
    // gives 2000. A failed query leaves kalan at its default value.
    q.prepare(u"SELECT SUM(COALESCE(OOdemeMiktari, 0)) - SUM(COALESCE(OGetirdigiMiktar, 0)) FROM odeme "
              u"WHERE OHKNo = :id AND OOdemeTarihi <= :bugun"_s);
    q.bindValue(u":id"_s, k->value(u"id"_s));
    q.bindValue(u":bugun"_s, QDate::currentDate());
    if (q.exec() && q.next())
        kalan = Money::fromVariant(q.value(0));
    // A zero balance is written as "0" instead of the formatted amount.
    const QString kalanMetni = kalan.isZero() ? u"0"_s : kalan.toTurkish(2);
    const QString sonVade = sonVadeTarihi();
    yukle(u"KursiyerOdemeEmri.fr3"_s);
    yaz(u"Memo10"_s, W(kalan));
    yaz(u"Memo11"_s, sonVade);
    yaz(u"Memo41"_s, m_kullanici);
    yaz(u"Memo45"_s, tarihMetni(k->value(u"MSiparisTarihi"_s)) +
                         u" tarihinde yapmış olduğunuz alışverişinizden kalan "_s + kalanMetni + u" ("_s +
                         W(kalan) +
                         u") TL'lik kalan bakiyenizi 3 (üç) iş gününde ödemeniz gerekmektedir. "_s);
    hazirla();
}

// Both certificate papers share this path. The certificate dataset is closed and rebound to the
// current trainee each time. The eligible list is refreshed if it is open, otherwise opened, and
// then positioned on its first row.
void Belgeler::katilimBelgesi(const QString &dosya)
{
    Dataset *b = m_dm.ZQueryKursaKatilimBelgesi;
    b->close();
    b->setSql(ListQueries::sinavaGirecekSelect() + u" WHERE k.id = :KursiyerId"_s);
    b->setParam(u"KursiyerId"_s, m_dm.ZQuery_Kursiyerler->value(u"id"_s));
    b->open();
    Dataset *s = m_dm.ZQuerySertifikaAlmayaHakKazananlar;
    if (s->isOpen())
        s->refresh();
    else
        s->open();
    s->first();
    yukle(dosya);
    hazirla();
}

void Belgeler::kursaKatilimBelgesi()
{
    katilimBelgesi(u"KursKatilimBelgesi.fr3"_s);
}

void Belgeler::seminerdeBasariBelgesi()
{
    katilimBelgesi(u"SeminerdeBasariBelgesi.fr3"_s);
}

void Belgeler::hesapEkstresi()
{
    m_dm.messageSink()->message(hesapEkstresiMesaji(), QString(), MessageSink::Icon::Information);
}

// The header and line datasets are both closed and rebound to the same document number. The lines
// are ordered by id, so they print in the order they were entered.
void Belgeler::faturaGoster(const QString &belgeNo)
{
    Dataset *f = m_dm.ZQuery_Fatura;
    f->close();
    f->setSql(u"select * from kpx_fatura_hareket where fatura_belge_no = :no"_s);
    f->setParam(u"no"_s, belgeNo);
    f->open();
    Dataset *h = m_dm.ZQuery_Fatura_Hareket;
    h->close();
    h->setSql(u"select * from kpx_fatura_hareket_detay where fatura_belge_no = :no order by id"_s);
    h->setParam(u"no"_s, belgeNo);
    h->open();
    yukle(u"Fatura.fr3"_s);
    hazirla();
}

void Belgeler::faturaOnizleme()
{
    Dataset *o = m_dm.ZQuery_Odeme;
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    // Nothing happens without an open payment dataset and a current instalment row.
    if (!o->isOpen() || o->currentRow() < 0)
        return;
    // a payment typed on the row is stored with its cash row first, never bare
    if (!o->endEdit())
        return;
    MessageSink *sink = m_dm.messageSink();
    // The amount is written in words with the TL and Krş unit names and posted before any invoice
    // check. A failed post stops the whole flow.
    o->setValue(u"OYaziyla"_s, LodraConUtil::TutariYaziyaCevir(
                                   u"TL"_s, u"Krş"_s, 2, Money::fromVariant(o->value(u"OFaturaMiktari"_s))));
    if (!o->post())
        return;
    const qint64 faturaNo = o->value(u"OFaturaNo"_s).toLongLong();
    // A nonzero OFaturaNo means this instalment already has an invoice, so that invoice is shown
    // instead of creating a new one.
    if (faturaNo != 0) {
        sink->message(
            u"Fatura Daha önceden kaydedilmiş! Tekrar kaydetmek için, İlgili Faturayı ve Kursiyer ekranından "
            u"Fatura Numarasını silin! "_s,
            QString(), MessageSink::Icon::Warning);
        // this instalment's own invoice, not the trainee's latest one
        faturaGoster(QString::number(faturaNo));
        return;
    }
    if (!sink->question(u"Fatura numarası arttırılarak, keydedilsin mi?"_s, QString(),
                        MessageSink::Icon::Question)) {
        // Declining still shows an invoice, namely the one whose number is stored on the trainee
        // row.
        faturaGoster(k->text(u"Fatura_No"_s));
        return;
    }
    // new invoice rows are sales from here on, as after the sales list
    m_dm.session().FaturaYonu = 1;
    // The invoice is written from what the form shows, saved or not.
    std::optional<FaturaBaslik> ekrandaki;
    // Header fields are taken from the form only while the trainee row is being edited. Otherwise
    // nullptr is passed. The mobile number goes into the first description line.
    if (k->isEditing() && k->currentRow() >= 0) {
        ekrandaki.emplace();
        ekrandaki->cariAdi = k->text(u"FaturaUnvani"_s);
        ekrandaki->faturaAdresi = k->text(u"FaturaAdresi"_s);
        ekrandaki->vergiDairesi = k->text(u"FaturaVergiDairesi"_s);
        ekrandaki->vergiNumarasi = k->text(u"FaturaVergiNo"_s);
        ekrandaki->aciklama1 = k->text(u"CepTel1"_s);
    }
    const Fatura::Sonuc r = Fatura::taksittenKes(m_dm.database(), o->value(u"OKNo"_s).toLongLong(),
                                                 m_dm.session().GirisAdi, ekrandaki ? &*ekrandaki : nullptr);
    if (!r.ok) {
        sink->message(r.hata, QString(), MessageSink::Icon::Warning);
        // When the instalment was already invoiced, the earlier invoice is shown after the
        // warning.
        if (r.dahaOnceKesilmis)
            faturaGoster(r.belgeNo);
        return;
    }
    // Refreshing reloads the payment rows so the instalment shows the invoice it just received.
    o->refresh();
    if (k->isEditing()) {
        // The edit stays open with the number the invoice got; a refresh would drop it.
        k->setValue(u"Fatura_No"_s, r.belgeNo);
    } else {
        k->refresh();
    }
    faturaGoster(r.belgeNo);
}

QList<Belgeler::Komut> Belgeler::kayitMenusu()
{
    // The single promissory note here opens the payments first, unlike the one in faturaMenusu.
    return {
        {u"Sözleşme (Ön Yüz - Senetli)"_s, [this] { sozlesmeOnYuzSenetli(); }},
        {u"Sözleşme (Ön Yüz - Senetsiz)"_s, [this] { sozlesmeOnYuzSenetsiz(); }},
        {u"Sözleşme (Arka Yüz)"_s, [this] { sozlesmeArkaYuz(); }},
        {u"Kayıt Formu"_s, [this] { kayitFormu(); }},
        {u"Tekli Senet"_s, [this] { tekliSenet(true); }},
        {u"Hesap Ekstresi"_s, [this] { hesapEkstresi(); }},
        {u"Ödeme Emri"_s, [this] { odemeEmri(); }},
        {u"Seminerlerde Başarı Belgesi"_s, [this] { seminerdeBasariBelgesi(); }},
        {u"&Kursa Katılım Belgesi"_s, [this] { kursaKatilimBelgesi(); }},
    };
}

QList<Belgeler::Komut> Belgeler::faturaMenusu()
{
    return {
        {u"Kursiyer Sözleşmesi (Ön Yüz - Senetli)"_s, [this] { sozlesmeOnYuzSenetli(); }},
        {u"Kursiyer Sözleşmesi (Arka Yüz)"_s, [this] { sozlesmeArkaYuz(); }},
        {u"Tekli Senet"_s, [this] { tekliSenet(false); }},
        {u"Kayıt Formu"_s, [this] { kayitFormu(); }},
        {u"Ödeme Planı"_s, [this] { sozlesmeArkaYuz(); }},
        {u"Çoklu Senet (Peşinat Var)"_s, [this] { cokluSenet(true); }},
        {u"Çoklu Senet (Peşinat Yok)"_s, [this] { cokluSenet(false); }},
        {u"Ödeme Emri"_s, [this] { odemeEmri(); }},
        {u"&Fatura Önizleme"_s, [this] { faturaOnizleme(); }},
    };
}
