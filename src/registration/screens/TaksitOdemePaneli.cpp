/*
 * A panel for one trainee's instalments and payments, built over the shared ZQuery_Odeme dataset,
 * which it reopens for that trainee's id. Two tabs show the same rows. One has the instalment grid
 * with row editors, command buttons and SMS buttons. The other has the invoice grid with its own
 * navigator. Every save goes through satiriSakla, which posts the row through Tahsilat and
 * refreshes afterwards. Hooks installed on the dataset make leaving or refreshing an edited row
 * save the same way, and the destructor removes them. After each change, toplamlariGoster reloads
 * the trainee row and the balance line.
 */
#include "registration/screens/TaksitOdemePaneli.h"

#include "registration/screens/KayitSmsDugmeleri.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Money.h"
#include "registration/KayitListeleri.h"
#include "registration/KursiyerBakiyesi.h"
#include "registration/Tahsilat.h"
#include "registration/TaksitPlani.h"
#include "registration/screens/MakbuzYazici.h"
#include "registration/screens/TfrmTaksitlendirme.h"
#include "session/Oturum.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbMoneyEdit.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The grid's columns in their order, with their captions.
const QList<QPair<const char *, QString>> &kolonlar()
{
    // Built once on first call. The list order is the grid's column order, and the Latin-1 field
    // names are turned into QStrings where they are used.
    static const QList<QPair<const char *, QString>> k{
        {"OTaksitNo", u"Taksit No"_s},
        {"OOdemeTarihi", u"Ödeme Tarihi"_s},
        {"stok_adi", u"Stok Adı"_s},
        {"satis_fiyati", u"Fiyatı"_s},
        {"miktar", u"Miktar"_s},
        {"OOdemeMiktari", u"Ö.Miktarı"_s},
        {"OGetirdigiTarih", u"Getirdiği Tarih"_s},
        {"OGetirdigiMiktar", u"G.Miktar"_s},
        {"OSMS_GETIRDIGI_ID", u"SMS Öde.Getirdi"_s},
        {"OSMS_GETIRDIGI_ILETIM", u"SMS Öde.Getirdi Dur."_s},
        {"Oogretmen", u"Öğretmen"_s},
        {"OTahsilatMakbuzuSeri", u"Seri"_s},
        {"OTahsilatMakbuzuNo", u"Tah.Mak.No"_s},
        {"OTaksitKasaNo", u"Kasa No"_s},
        {"OTahsilatTuruDurumu", u"Tahsilat Türü"_s},
        {"OOdemeTuru", u"Ödeme Türü"_s},
        {"OOdendiMi", u"Ödendi Mi"_s},
        {"OYaziyla", u"Yazıyla"_s},
        {"OAciklama", u"Açıklama"_s},
        {"OSMS", u"Gönder"_s},
        {"OSMS_ILETIM", u"Durum ?"_s},
        {"OFaturaYazdirildiMi", u"Fatura Yazdırıldı Mı"_s},
    };
    return k;
}

// The instalment grid's column layout file in the session's settings folder. It is loaded at
// construction and written in the destructor.
QString odemeDuzeni()
{
    return QDir(oturum().ayarKlasoru()).filePath(u"KursiyerlerOdemeGrd.ini"_s);
}

// The invoice grid's layout file, in the same folder and with the same load and save points.
QString faturaDuzeni()
{
    return QDir(oturum().ayarKlasoru()).filePath(u"KursiyerlerFaturaGrd.ini"_s);
}

// Opens only a closed set, so a lookup already open keeps its rows and position.
void ensureOpen(Dataset *d)
{
    if (!d->isOpen())
        d->open();
}

} // namespace

TaksitOdemePaneli::TaksitOdemePaneli(TDataModule1 &dm, ReportComponent &report, int kursiyerId,
                                     QWidget *parent)
    : QWidget(parent), m_dm(dm), m_report(report), m_kursiyerId(kursiyerId), m_odeme(dm.ZQuery_Odeme)
{
    setObjectName(u"TaksitOdemePaneli"_s);
    m_kursiyer = new QSqlQueryModel(this);
    ensureOpen(m_dm.ZQuery_Urunler);
    ensureOpen(m_dm.ZQuery_Ogretmen);
    ensureOpen(m_dm.ZQueryOdemeTurleri);

    // Closing and clearing parameters first keeps no rows or parameters of another trainee. If the
    // open fails, the error is shown and the panel is still built over the closed set.
    m_odeme->close();
    m_odeme->clearParams();
    if (!openTraineePayments(*m_odeme, m_kursiyerId))
        AppMessages::error(m_odeme->lastError(), QString(), this);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"cxGrid_TaksitlerOdemelerDBTableView1"_s);
    m_grid->setDataset(m_odeme);
    QStringList visible;
    // Every listed field is made visible and captioned, in list order.
    for (const auto &[field, caption] : kolonlar()) {
        visible << QString::fromLatin1(field);
        m_grid->setColumnCaption(QString::fromLatin1(field), caption);
    }
    m_grid->setVisibleFields(visible);
    // The footer sums the paid amounts and the brought amounts over all rows.
    m_grid->setFooterSummary(u"OOdemeMiktari"_s, DataGrid::SummaryKind::Sum);
    m_grid->setFooterSummary(u"OGetirdigiMiktar"_s, DataGrid::SummaryKind::Sum);

    // the current row's fields
    auto *alanlar = new QGridLayout;
    alanlar->setVerticalSpacing(3);
    int satir = 0;
    int sutun = 0;
    // Places label-editor pairs three per row, the label at grid column sutun*2 and the editor one
    // to its right. Example: the first three calls fill row 0, and the fourth (Miktar) wraps to
    // row 1, columns 0 and 1.
    auto ekle = [&](const QString &etiket, QWidget *w) {
        alanlar->addWidget(new QLabel(etiket, this), satir, sutun * 2);
        alanlar->addWidget(w, satir, sutun * 2 + 1);
        if (++sutun == 3) {
            sutun = 0;
            ++satir;
        }
    };
    // Each editor is bound to the payment field of the same name and carries that name as its
    // object name, so it can be found by field.
    auto tarih = [this](const char *f) {
        auto *e = new DbDateEdit(m_odeme, QString::fromLatin1(f), this);
        e->setObjectName(QString::fromLatin1(f));
        return e;
    };
    auto tutar = [this](const char *f) {
        auto *e = new DbMoneyEdit(m_odeme, QString::fromLatin1(f), this);
        e->setObjectName(QString::fromLatin1(f));
        return e;
    };
    m_vade = tarih("OOdemeTarihi");
    ekle(u"Ödeme Tarihi"_s, m_vade);
    auto *stok = new DbLookupComboBox(this);
    stok->setObjectName(u"stok_adi"_s);
    stok->setLookup(m_dm.ZQuery_Urunler, u"stok_adi"_s, u"stok_adi"_s);
    stok->bind(m_odeme, u"stok_adi"_s);
    ekle(u"Stok Adı"_s, stok);
    auto *fiyat = tutar("satis_fiyati");
    ekle(u"Fiyatı"_s, fiyat);
    auto *miktar = tutar("miktar");
    ekle(u"Miktar"_s, miktar);
    ekle(u"Ö.Miktarı"_s, tutar("OOdemeMiktari"));
    ekle(u"Getirdiği Tarih"_s, tarih("OGetirdigiTarih"));
    ekle(u"G.Miktar"_s, tutar("OGetirdigiMiktar"));
    auto *tur = new DbComboBox(m_odeme, u"OTahsilatTuruDurumu"_s, this);
    tur->setObjectName(u"OTahsilatTuruDurumu"_s);
    // The leading empty string lets the collection type be left blank.
    tur->setItems(QStringList{QString()} + TaksitPlani::odemeTurleri());
    tur->setEditable(false);
    ekle(u"Tahsilat Türü"_s, tur);
    auto *banka = new DbLookupComboBox(this);
    banka->setLookup(m_dm.ZQueryOdemeTurleri, u"Odeme_Turu_Aciklama"_s, u"Odeme_Turu_Aciklama"_s);
    banka->bind(m_odeme, u"OOdemeTuru"_s);
    ekle(u"Ödeme Türü"_s, banka);
    auto *ogretmen = new DbLookupComboBox(this);
    ogretmen->setLookup(m_dm.ZQuery_Ogretmen, u"OAd"_s, u"OAd"_s);
    ogretmen->bind(m_odeme, u"Oogretmen"_s);
    ekle(u"Öğretmen"_s, ogretmen);
    auto *aciklama = new DbLineEdit(m_odeme, u"OAciklama"_s, this);
    aciklama->setObjectName(u"OAciklama"_s);
    ekle(u"Açıklama"_s, aciklama);
    // Editing stock, price or quantity may rewrite the paid amount through fiyatMiktarDegisti.
    connect(stok, &DbLookupComboBox::edited, this, &TaksitOdemePaneli::fiyatMiktarDegisti);
    connect(fiyat, &DbMoneyEdit::edited, this, &TaksitOdemePaneli::fiyatMiktarDegisti);
    connect(miktar, &DbMoneyEdit::edited, this, &TaksitOdemePaneli::fiyatMiktarDegisti);

    auto *dugmeler = new QHBoxLayout;
    // Each button is keyed by its role, so durumlariGuncelle can enable it by role rather than by
    // caption.
    const QList<std::tuple<Dugme, QString, std::function<void()>>> komutlar{
        {Dugme::Taksitle, u"Taksitle"_s, [this] { taksitle(); }},
        {Dugme::TaksitEkle, u"Taksit Ekle"_s, [this] { taksitEkle(); }},
        {Dugme::Sil, u"Sil"_s, [this] { sil(); }},
        {Dugme::Kaydet, u"Kaydet"_s, [this] { kaydet(); }},
        {Dugme::Iptal, u"Taksit İptal"_s, [this] { iptal(); }},
        {Dugme::Yenile, u"Yenile"_s, [this] { yenile(); }},
        {Dugme::Makbuz, u"Tahsilat Makbuzu"_s, [this] { makbuz(); }},
        {Dugme::KasaNo, u"Kasa No"_s,
         [this] {
             // A cash number of zero, or one that is empty or not numeric (toInt gives 0), emits
             // nothing.
             const int id = m_odeme->value(u"OTaksitKasaNo"_s).toInt();
             if (id > 0)
                 Q_EMIT kasaHareketiIstendi(id);
         }},
    };
    for (const auto &[dugme, caption, komut] : komutlar) {
        auto *b = new QPushButton(caption, this);
        m_buttons.insert(dugme, b);
        dugmeler->addWidget(b);
        connect(b, &QPushButton::clicked, this, komut);
    }
    dugmeler->addStretch();

    m_bakiye = new QLabel(this);
    m_bakiye->setObjectName(u"bakiye"_s);
    auto *sayfalar = new QTabWidget(this);
    auto *taksitSayfasi = new QWidget(sayfalar);
    auto *tl = new QVBoxLayout(taksitSayfasi);
    tl->setContentsMargins(4, 4, 4, 4);
    tl->setSpacing(4);
    m_grid->setParent(taksitSayfasi);
    tl->addWidget(m_grid, 1);
    tl->addLayout(alanlar);
    // The SMS buttons share the row, so the grid keeps its rows on a 768-pixel screen.
    dugmeler->addWidget(new KayitSmsDugmeleri(m_dm, m_grid, m_odeme,
                                              {RecordSms::Kind::InstalmentOverdue, RecordSms::Kind::InstalmentPaid},
                                              taksitSayfasi));
    tl->addLayout(dugmeler);
    sayfalar->addTab(taksitSayfasi, u"Taksit / Ödeme Bilgileri"_s);
    sayfalar->addTab(faturaSayfasi(), u"Fatura Bilgileri"_s);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(sayfalar, 1);
    lay->addWidget(m_bakiye);
    // Loaded after the visible fields and captions are set, so the saved layout applies to these
    // columns.
    m_grid->loadLayout(odemeDuzeni());

    // Leaving a row with a typed payment, or a refresh over it, stores it as "Kaydet"
    // does, cash row and totals with it; when that fails the cursor stays on the row.
    m_odeme->setBeforeLeaveHook([this](Dataset &) { return satiriSakla(false); });
    m_odeme->setPendingEditHandler([this](Dataset &) { return satiriSakla(false); });
    // The buttons follow the edit state and the row position.
    connect(m_odeme, &Dataset::stateChanged, this, &TaksitOdemePaneli::durumlariGuncelle);
    connect(m_odeme, &Dataset::currentRowChanged, this, &TaksitOdemePaneli::durumlariGuncelle);
    durumlariGuncelle();
    bakiyeyiGoster();
}

TaksitOdemePaneli::~TaksitOdemePaneli()
{
    // The layouts are saved first. The hooks are then removed so the shared dataset no longer
    // calls into this panel.
    m_grid->saveLayout(odemeDuzeni());
    m_faturaGrid->saveLayout(faturaDuzeni());
    m_odeme->setBeforeLeaveHook({});
    m_odeme->setPendingEditHandler({});
    // An edit still open at this point is cancelled, not stored.
    if (m_odeme->isEditing())
        m_odeme->cancel();
}

QWidget *TaksitOdemePaneli::faturaSayfasi()
{
    auto *sayfa = new QWidget(this);
    m_faturaGrid = new DataGrid(sayfa);
    m_faturaGrid->setObjectName(u"cxGrid_FaturaBilgileri"_s);
    m_faturaGrid->setDataset(m_odeme);
    const QList<QPair<QString, QString>> kolonlar{{u"OFaturaKesilecekMi"_s, u"Fatura Kesilecek Mi"_s},
                                                  {u"OFaturaYazdirildiMi"_s, u"Fatura Yazdırıldı Mı"_s},
                                                  {u"OFaturaSeri"_s, u"Fatura Seri"_s},
                                                  {u"OFaturaNo"_s, u"Fatura No"_s},
                                                  {u"OFaturaTarihi"_s, u"Fatura Tarihi"_s},
                                                  {u"OFaturaMiktari"_s, u"Fatura Miktarı"_s},
                                                  {u"OKdvOrani"_s, u"Kdv Oranı"_s}};
    QStringList visible;
    auto *alanlar = new QGridLayout;
    int i = 0;
    for (const auto &[field, caption] : kolonlar) {
        visible << field;
        m_faturaGrid->setColumnCaption(field, caption);
        QWidget *editor = nullptr;
        // The two yes/no fields get an Evet/Hayır combo, the date and amount get their own
        // editors, and the rest get line edits.
        if (field == u"OFaturaKesilecekMi"_s || field == u"OFaturaYazdirildiMi"_s) {
            auto *c = new DbComboBox(m_odeme, field, sayfa);
            c->setItems({u"Evet"_s, u"Hayır"_s});
            c->setEditable(false);
            editor = c;
        } else if (field == u"OFaturaTarihi"_s) {
            editor = new DbDateEdit(m_odeme, field, sayfa);
        } else if (field == u"OFaturaMiktari"_s) {
            editor = new DbMoneyEdit(m_odeme, field, sayfa);
        } else {
            editor = new DbLineEdit(m_odeme, field, sayfa);
        }
        // Four label-editor pairs per row. Example: i = 4 (OFaturaTarihi) goes to row 1, columns 0
        // and 1.
        alanlar->addWidget(new QLabel(caption, sayfa), i / 4, (i % 4) * 2);
        alanlar->addWidget(editor, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    m_faturaGrid->setVisibleFields(visible);
    m_faturaGrid->loadLayout(faturaDuzeni());

    // The navigator: its save and delete are the page's own, so a payment typed
    // here is posted to the cash register as well.
    auto *nav = new QHBoxLayout;
    // The navigator's add, delete, save, cancel and refresh call the panel's own methods, so the
    // hooks and cash posting apply here as on the first tab.
    const QList<QPair<QString, std::function<void()>>> dugmeler{
        {u"Önceki"_s, [this] { m_odeme->prior(); }}, {u"Sonraki"_s, [this] { m_odeme->next(); }},
        {u"Ekle"_s, [this] { taksitEkle(); }},       {u"Sil"_s, [this] { sil(); }},
        {u"Düzenle"_s, [this] { m_odeme->edit(); }}, {u"Kaydet"_s, [this] { kaydet(); }},
        {u"İptal"_s, [this] { iptal(); }},           {u"Yenile"_s, [this] { yenile(); }},
    };
    for (const auto &[caption, action] : dugmeler) {
        auto *b = new QPushButton(caption, sayfa);
        nav->addWidget(b);
        connect(b, &QPushButton::clicked, this, action);
    }
    nav->addStretch();
    auto *lay = new QVBoxLayout(sayfa);
    lay->addWidget(m_faturaGrid, 1);
    lay->addLayout(alanlar);
    lay->addLayout(nav);
    return sayfa;
}

QString TaksitOdemePaneli::bakiyeText() const
{
    return m_bakiye->text();
}

void TaksitOdemePaneli::durumlariGuncelle()
{
    // Kaydet and Iptal need an edit in progress. Sil and KasaNo need a row and no edit. Makbuz
    // needs only a row, because its handler saves first. Taksitle, TaksitEkle and Yenile need no
    // edit.
    const bool duzenleniyor = m_odeme->isEditing();
    const bool satirVar = m_odeme->isOpen() && m_odeme->currentRow() >= 0;
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        switch (it.key()) {
        case Dugme::Kaydet:
        case Dugme::Iptal:
            it.value()->setEnabled(duzenleniyor);
            break;
        case Dugme::Sil:
        case Dugme::KasaNo:
            it.value()->setEnabled(!duzenleniyor && satirVar);
            break;
        case Dugme::Makbuz:
            it.value()->setEnabled(satirVar);
            break;
        case Dugme::Taksitle:
        case Dugme::TaksitEkle:
        case Dugme::Yenile:
            it.value()->setEnabled(!duzenleniyor);
            break;
        }
    }
}

void TaksitOdemePaneli::bakiyeyiGoster()
{
    // When no totals come back for the trainee, the balance line is emptied.
    const std::optional<KursiyerToplamlari> t = traineeTotals(m_dm.database(), m_kursiyerId);
    if (!t) {
        m_bakiye->clear();
        return;
    }
    // Each amount is written with two decimals in Turkish number format.
    m_bakiye->setText(u"%1 — Toplam Kurs Ücreti: %2 TL   Ödenen: %3 TL   Kalan: %4 TL"_s.arg(
        t->adiSoyadi, t->toplam.toTurkish(2), t->odenen.toTurkish(2), t->kalan.toTurkish(2)));
}

void TaksitOdemePaneli::fiyatMiktarDegisti()
{
    // With no row and no edit there is no amount to recompute.
    if (m_odeme->currentRow() < 0 && !m_odeme->isEditing())
        return;
    // A null paid amount is passed as nullopt, so Tahsilat can tell an empty amount from zero.
    const QVariant eskiDeger = m_odeme->value(u"OOdemeMiktari"_s);
    const std::optional<Money> eski =
        eskiDeger.isNull() ? std::nullopt : std::optional<Money>(Money::fromVariant(eskiDeger));
    const Money fiyat = Money::fromVariant(m_odeme->value(u"satis_fiyati"_s));
    const Money miktar = Money::fromVariant(m_odeme->value(u"miktar"_s));
    QString soru;
    // When Tahsilat returns an amount, it is written without asking. Otherwise `soru` holds the
    // question to put to the user.
    if (const auto yeni = Tahsilat::fiyatMiktarTutari(eski, fiyat, miktar, &soru)) {
        m_odeme->setValue(u"OOdemeMiktari"_s, yeni->toVariant());
        return;
    }
    // A product outside the money range gets a warning and leaves the amount as it is.
    const std::optional<Money> carpim = fiyat.times(miktar);
    if (!carpim) {
        AppMessages::warning(Money::rangeMessage(), QString(), this);
        return;
    }
    if (AppMessages::ask(soru, MessageSink::Icon::Question, u"Ödeme Değişikliği"_s, this))
        m_odeme->setValue(u"OOdemeMiktari"_s, carpim->toVariant());
}

void TaksitOdemePaneli::taksitle()
{
    // a typed payment is stored before the plan reloads the rows
    if (!kaydet())
        return;
    // After the plan dialog, the rows are refreshed and the totals reloaded, so the grid shows the
    // instalments as stored.
    TfrmTaksitlendirme dlg(m_dm, m_kursiyerId, this);
    dlg.exec();
    m_odeme->refresh();
    toplamlariGoster();
}

void TaksitOdemePaneli::taksitEkle()
{
    // If the dataset refuses to append, nothing is set.
    if (!m_odeme->append())
        return;
    // The new row is tied to this trainee, and focus moves to its due date.
    m_odeme->setValue(u"OHKNo"_s, m_kursiyerId);
    m_vade->lineEdit()->setFocus();
}

bool TaksitOdemePaneli::kaydet()
{
    return satiriSakla(true);
}

// Returns true when nothing is being edited. tumunuYenile is true for an explicit save, which
// refreshes every row, and false from the dataset hooks, which reload only the current row because
// the cursor is moving. A null result with an empty message fails silently.
bool TaksitOdemePaneli::satiriSakla(bool tumunuYenile)
{
    if (!m_odeme->isEditing())
        return true;
    QString hata;
    const std::optional<TahsilatSonucu> r =
        Tahsilat::satiriKaydet(m_dm.database(), *m_odeme, m_dm.session().GirisAdi, &hata);
    if (!r) {
        if (!hata.isEmpty())
            AppMessages::error(hata, QString(), this);
        return false;
    }
    if (!r->ok) {
        // a new row went back with the failed save; an edited one is in the editor again
        if (!m_odeme->isEditing()) {
            if (tumunuYenile)
                m_odeme->refresh();
            else
                QTimer::singleShot(0, m_odeme, [o = m_odeme] {
                    if (!o->isEditing())
                        o->refresh();
                });
        }
        AppMessages::error(r->hata, QString(), this);
        return false;
    }
    // Only this row changed: while the cursor is leaving it, the others stay as they are.
    if (tumunuYenile)
        m_odeme->refresh();
    else
        m_odeme->reloadCurrentRow();
    // Totals are reloaded only after a successful save; a failed one returns before this point.
    toplamlariGoster();
    const QString mesaj = r->mesaj();
    if (!mesaj.isEmpty()) {
        // A cash register that was not found gives a warning; any other message is shown as
        // information.
        if (r->kasa == TahsilatSonucu::Kasa::Bulunamadi)
            AppMessages::warning(mesaj, u"Kasa İşlemleri"_s, this);
        else
            AppMessages::info(mesaj, u"Kasa İşlemleri"_s, this);
    }
    return true;
}

void TaksitOdemePaneli::sil()
{
    if (m_odeme->currentRow() < 0)
        return;
    // Asks before deleting; deletion goes through Tahsilat by the row's OKNo, together with its
    // collection.
    if (!AppMessages::ask(u"Seçili olan Ödeme Satırı ve Tahsilatı silinecek emin misiniz?"_s,
                          MessageSink::Icon::Warning, QString(), this))
        return;
    QString hata;
    if (!Tahsilat::sil(m_dm.database(), m_odeme->value(u"OKNo"_s).toInt(), &hata))
        AppMessages::error(hata, QString(), this);
    // Refreshes whether or not the delete succeeded, so the grid shows what the database holds.
    m_odeme->refresh();
    toplamlariGoster();
}

void TaksitOdemePaneli::iptal()
{
    m_odeme->cancel();
}

void TaksitOdemePaneli::yenile()
{
    QString hata;
    // Recomputes the trainee's stored balance from the payment rows. A failure is reported, and
    // the rows are refreshed anyway.
    if (!KursiyerBakiyesi::storeFromRows(m_dm.database(), m_kursiyerId, &hata))
        AppMessages::error(hata, QString(), this);
    m_odeme->refresh();
    toplamlariGoster();
}

void TaksitOdemePaneli::toplamlariGoster()
{
    // the trainee row shows the totals just stored; a row being edited keeps the
    // user's changes and gets only its balance figures again
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    // Acts only when the form's current trainee row is this panel's trainee.
    if (k->isOpen() && k->currentRow() >= 0 && k->value(u"id"_s).toInt() == m_kursiyerId) {
        // An edited trainee row is recomputed in place so the user's changes stay; a row that is
        // not being edited is reloaded from the database.
        if (k->isEditing())
            k->recomputeRow(k->currentRow());
        else
            k->reloadCurrentRow();
    }
    bakiyeyiGoster();
}

void TaksitOdemePaneli::makbuz()
{
    // a pending payment is stored with its cash row before its receipt is made
    if (!kaydet() || m_odeme->currentRow() < 0)
        return;
    // OKNo identifies the payment row to Tahsilat for the amount in words and the receipt number.
    const int okNo = m_odeme->value(u"OKNo"_s).toInt();
    QSqlDatabase db = m_dm.database();
    QString hata;
    // Writes the amount in words first; if that fails, no receipt is printed.
    if (!Tahsilat::makbuzYaziyla(db, okNo, &hata)) {
        AppMessages::error(hata, QString(), this);
        return;
    }
    // Answering no skips numbering and still prints. A numbering that fails stops before printing.
    if (AppMessages::ask(u"Tahsilat Makbuz Numarası arttırılarak, keydedilsin mi?"_s,
                         MessageSink::Icon::Question, QString(), this) &&
        !Tahsilat::makbuzNumarala(db, okNo, &hata)) {
        AppMessages::error(hata, QString(), this);
        return;
    }
    m_odeme->refresh();
    // The institution set is refreshed, or opened if it is closed, so the receipt reads its
    // current values.
    if (m_dm.ZQuery_Kurum->isOpen())
        m_dm.ZQuery_Kurum->refresh();
    else
        m_dm.ZQuery_Kurum->open();
    // m_kursiyer takes this trainee's row and stands in for frxDBDatasetZQuery_Kursiyerler during
    // the print, read at row 0. The receipt therefore shows this trainee even if the form has
    // another row selected.
    loadTraineeRow(*m_kursiyer, db, m_kursiyerId);
    MakbuzYazici::onizle(m_report, m_dm, u"OdemeMakbuzu.fr3"_s,
                         {{u"frxDBDatasetZQuery_Kursiyerler"_s, m_kursiyer}}, this);
}
