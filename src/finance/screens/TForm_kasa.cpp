/*
 * Cash movement dialog over the shared `ZQuery_Kasa` dataset, opened to add, edit or only view one
 * movement. The constructor binds every field to the dataset and loads three user-extendable lists
 * from the settings folder. All mode work waits for the first show: the add mode appends a row
 * there, the edit mode enables the amount field that fits the type, and the view mode disables
 * every field. The operation type decides which amount field is enabled, and the "registered
 * customer" radio buttons switch between the firm fields and the free name. Save stores the
 * remaining amount, posts, signals and accepts; every way out goes through `kapanirken`, which
 * writes the lists back and cancels an unfinished edit.
 */
#include "finance/screens/TForm_kasa.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Money.h"
#include "finance/FinanceLists.h"
#include "finance/Kasa.h"
#include "session/ListeDosyasi.h"
#include "ui/AppMessages.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbMoneyEdit.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Index of each remembered list, both in `m_listeler` and in the file-name table; the three must
// stay in the same order.
enum Liste { IslemKonulari = 0, OdemeTipleri = 1, MusteriAdlari = 2 };

// `which` must be 0, 1 or 2; there is no range check.
QString listeDosyasi(int which)
{
    static const char *names[] = {"IslemKonulari.ini", "OdemeTipleri.ini", "MusteriAdiSoyadi.ini"};
    return QString::fromLatin1(names[which]);
}

} // namespace

TForm_kasa::TForm_kasa(TDataModule1 &dm, Kip kip, const QString &ayarlar, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_kip(kip), m_ayarlar(ayarlar)
{
    setObjectName(u"TForm_kasa"_s);
    setWindowTitle(u"Kasa Giriş/Çıkış Formu"_s);
    Dataset *kasa = m_dm.ZQuery_Kasa;
    // Each list is read from its own file in the settings folder, in enum order.
    for (int i = 0; i < 3; ++i)
        m_listeler[i] = ListeDosyasi::load(QDir(m_ayarlar).filePath(listeDosyasi(i)));

    auto *g = new QGridLayout;
    int row = 0;
    // Adds one grid row, with the label in column 0, the field in column 1 and an optional side
    // widget in column 2, then moves `row` on, so rows appear in the order of the calls.
    auto satir = [&](const QString &etiket, QWidget *w, QWidget *yan = nullptr) {
        g->addWidget(new QLabel(etiket, this), row, 0);
        g->addWidget(w, row, 1);
        if (yan)
            g->addWidget(yan, row, 2);
        ++row;
    };
    auto *id = new DbLineEdit(kasa, u"id"_s, this);
    id->setReadOnly(true);
    satir(u"Kasa No :"_s, id);
    auto *tarih = new DbDateEdit(kasa, u"tarih"_s, this);
    satir(u"Tarihi :"_s, tarih);
    auto *saat = new DbLineEdit(kasa, u"saat"_s, this);
    satir(u"Saat :"_s, saat);
    m_islemTipi = new DbComboBox(kasa, u"islem_tipi"_s, this);
    m_islemTipi->setObjectName(u"islem_tipi"_s);
    m_islemTipi->setItems({u"Kasa Girişi"_s, u"Kasa Çıkışı"_s, u"Kasa Devir"_s});
    m_islemTipi->setEditable(false);
    satir(u"İşlem Tipi :"_s, m_islemTipi);

    // One "Ekle.." button per list, named after that list's file (for example
    // "ekle_OdemeTipleri.ini"); it appends the current text of the matching field.
    auto ekleDugmesi = [this](int which) {
        auto *b = new QPushButton(u"Ekle.."_s, this);
        b->setObjectName(u"ekle_"_s + listeDosyasi(which));
        connect(b, &QPushButton::clicked, this, [this, which] { listeyeEkle(which); });
        return b;
    };
    m_islemKonusu = new DbComboBox(kasa, u"islem_konusu"_s, this);
    // Fixed choices first, followed by the ones the user added earlier.
    m_islemKonusu->setItems(QStringList{u"Alış Faturası"_s, u"Bankadan Tahsilat"_s, u"Bankaya Ödeme"_s,
                                        u"Hizmet Bedeli"_s, u"Ödeme"_s, u"Personel Maaş Ödemesi"_s,
                                        u"Satış"_s, u"Tahsilat"_s} +
                            m_listeler[IslemKonulari]);
    satir(u"İşlem Konu :"_s, m_islemKonusu, ekleDugmesi(IslemKonulari));
    auto *aciklama = new DbLineEdit(kasa, u"islem_aciklamasi"_s, this);
    satir(u"İşlem Açıklaması :"_s, aciklama);
    auto *belge = new DbLineEdit(kasa, u"belge_no"_s, this);
    satir(u"Belge No :"_s, belge);
    m_odemeTipi = new DbComboBox(kasa, u"odeme_tipi"_s, this);
    m_odemeTipi->setObjectName(u"odeme_tipi"_s);
    m_odemeTipi->setItems(QStringList{u"Nakit"_s, u"Veresiye"_s, u"Kredi Kartı"_s, u"Çek"_s, u"Senet"_s,
                                      u"T. Kredi Kartı"_s, u"Diğer"_s} +
                          m_listeler[OdemeTipleri]);
    satir(u"Ödeme Tipi :"_s, m_odemeTipi, ekleDugmesi(OdemeTipleri));
    m_giris = new DbMoneyEdit(kasa, u"giris_tutari"_s, this);
    m_giris->setObjectName(u"giris_tutari"_s);
    satir(u"Giren Miktar:"_s, m_giris);
    m_cikis = new DbMoneyEdit(kasa, u"cikis_tutari"_s, this);
    m_cikis->setObjectName(u"cikis_tutari"_s);
    satir(u"Çıkan Miktar:"_s, m_cikis);
    m_devir = new DbMoneyEdit(kasa, u"devir_miktar"_s, this);
    m_devir->setObjectName(u"devir_miktar"_s);
    satir(u"Devir Miktar:"_s, m_devir);
    auto *kalan = new DbMoneyEdit(kasa, u"kalan_tutari"_s, this);
    kalan->setReadOnly(true);
    satir(u"Kalan Miktar:"_s, kalan);
    auto *bag = new DbLineEdit(kasa, u"satislar_id"_s, this);
    bag->setReadOnly(true);
    satir(u"Ödeme.Bağ No :"_s, bag);

    // The group box takes a whole row across all three columns; "Hayır" starts checked, so the
    // free name field is the one enabled at first.
    auto *musteri = new QGroupBox(u" Kayıtlı Müşterimi ?"_s, this);
    auto *ml = new QHBoxLayout(musteri);
    m_kayitliEvet = new QRadioButton(u"Evet"_s, musteri);
    m_kayitliHayir = new QRadioButton(u"Hayır"_s, musteri);
    m_kayitliHayir->setChecked(true);
    ml->addWidget(m_kayitliEvet);
    ml->addWidget(m_kayitliHayir);
    g->addWidget(musteri, row++, 0, 1, 3);
    // The firm picker and the code box below are both bound to `cari_kodu`: the picker shows
    // `firma_adi` of the firm whose `id` equals the code.
    m_firma = new DbLookupComboBox(this);
    m_firma->setLookup(m_dm.ZQuery_firmalar, u"id"_s, u"firma_adi"_s);
    m_firma->bind(kasa, u"cari_kodu"_s);
    m_cariKodu = new DbLineEdit(kasa, u"cari_kodu"_s, this);
    m_cariKodu->setObjectName(u"cari_kodu"_s);
    satir(u"Firma Adı :"_s, m_firma, m_cariKodu);
    m_isimsoy = new DbLineEdit(kasa, u"isimsoy"_s, this);
    m_isimsoy->setObjectName(u"isimsoy"_s);
    // The completer is built from the customer names as they are at construction; it keeps its own
    // copy, so names added later through the button are offered on the next screen.
    auto *completer = new QCompleter(m_listeler[MusteriAdlari], m_isimsoy);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_isimsoy->setCompleter(completer);
    satir(u"Adı Soyadı :"_s, m_isimsoy, ekleDugmesi(MusteriAdlari));
    auto *banka = new DbLookupComboBox(this);
    // Value and display field are the same, so the description text itself is what gets stored in
    // `OdemeTuru`.
    banka->setLookup(m_dm.ZQueryOdemeTurleri, u"Odeme_Turu_Aciklama"_s, u"Odeme_Turu_Aciklama"_s);
    banka->bind(kasa, u"OdemeTuru"_s);
    satir(u"Banka :"_s, banka);

    // The fields disabled in view mode; `id`, `kalan_tutari` and `satislar_id` are read-only
    // anyway.
    m_alanlar = {tarih,   saat,    m_islemTipi,   m_islemKonusu,  aciklama, belge,      m_odemeTipi, m_giris,
                 m_cikis, m_devir, m_kayitliEvet, m_kayitliHayir, m_firma,  m_cariKodu, m_isimsoy,   banka};

    m_yazdir = new QPushButton(u"&Yazdır"_s, this);
    m_kaydet = new QPushButton(u"Kaydet"_s, this);
    m_vazgec = new QPushButton(u"Vazgeç"_s, this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_yazdir);
    buttons->addStretch();
    buttons->addWidget(m_kaydet);
    buttons->addWidget(m_vazgec);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addLayout(buttons);

    connect(m_islemTipi, &DbComboBox::edited, this, &TForm_kasa::tipDegisti);
    connect(m_kayitliEvet, &QRadioButton::toggled, this, &TForm_kasa::musteriSecimi);
    // Both a firm choice and finishing the code box fill in the name from the chosen firm.
    connect(m_firma, &DbLookupComboBox::edited, this, &TForm_kasa::firmadanCikildi);
    connect(m_cariKodu, &DbLineEdit::editingFinished, this, &TForm_kasa::firmadanCikildi);
    connect(m_kaydet, &QPushButton::clicked, this, [this] { kaydet(); });
    // Cancelling goes through `done`, so an unsaved row is cancelled there.
    connect(m_vazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_yazdir, &QPushButton::clicked, this, [this] {
        // The receipt template depends on the operation type; with no template for that type,
        // nothing is printed.
        const QString sablon = Kasa::makbuzSablonu(m_islemTipi->currentText());
        if (!sablon.isEmpty())
            Q_EMIT yazdirIstendi(sablon);
    });
}

// Returns null, showing nothing, when the id is not positive, when the cash dataset is in the
// middle of an edit (re-querying would drop it), or when the row is not found.
TForm_kasa *TForm_kasa::hareketiGoster(TDataModule1 &dm, int kasaId, const QString &ayarlar, QWidget *parent)
{
    Dataset *kasa = dm.ZQuery_Kasa;
    if (kasaId <= 0 || kasa->isEditing())
        return nullptr;
    // The shared dataset is closed and re-opened holding only this movement, so its current row is
    // the one shown.
    kasa->close();
    if (!openCashRow(dm, kasaId) || kasa->rowCount() == 0)
        return nullptr;
    auto *f = new TForm_kasa(dm, Kip::Goruntule, ayarlar, parent);
    // The screen deletes itself when closed; the returned pointer is not valid after that.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

TForm_kasa::~TForm_kasa()
{
    // Also covers a screen destroyed without being closed; `kapanirken` runs at most once.
    kapanirken();
}

// `showEvent` runs on every show, so the one-time setup is guarded by `m_gosterildi`.
void TForm_kasa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    // The firm list is closed and re-queried each time a screen is opened, so firms added
    // meanwhile can be picked.
    m_dm.ZQuery_firmalar->close();
    openCompanies(m_dm);
    if (!m_dm.ZQueryOdemeTurleri->isOpen())
        m_dm.ZQueryOdemeTurleri->open();
    // In view mode this call changes nothing, because `m_gosterildi` is already set; the view
    // branch below disables the fields instead.
    musteriSecimi();
    // Amount fields start with only the entry amount enabled; the edit mode then corrects this
    // from the stored type.
    m_giris->setEnabled(true);
    m_cikis->setEnabled(false);
    m_devir->setEnabled(false);
    m_giris->setFocus();
    Dataset *kasa = m_dm.ZQuery_Kasa;
    if (m_kip == Kip::Ekle) {
        if (!kasa->isOpen())
            kasa->open();
        // New movements default to cash payment; when append is refused the form is left without a
        // row.
        if (kasa->append())
            kasa->setValue(u"odeme_tipi"_s, u"Nakit"_s);
    } else if (m_kip == Kip::Duzenle) {
        // Enables the amount field that fits the row's stored type.
        tipDegisti();
    } else {
        for (QWidget *w : std::as_const(m_alanlar))
            w->setEnabled(false);
        m_kaydet->setEnabled(false);
    }
}

// At most one amount field is enabled, the one whose type text matches exactly; any other text,
// such as an empty type, disables all three.
void TForm_kasa::tipDegisti()
{
    const QString tip = m_islemTipi->currentText();
    m_giris->setEnabled(tip == u"Kasa Girişi"_s);
    m_cikis->setEnabled(tip == u"Kasa Çıkışı"_s);
    m_devir->setEnabled(tip == u"Kasa Devir"_s);
}

void TForm_kasa::musteriSecimi()
{
    // After the first show a view-only screen ignores the radio buttons, so its fields stay
    // disabled.
    if (m_kip == Kip::Goruntule && m_gosterildi)
        return;
    // A registered customer is chosen by firm and code; otherwise the name is typed freely.
    const bool kayitli = m_kayitliEvet->isChecked();
    m_firma->setEnabled(kayitli);
    m_cariKodu->setEnabled(kayitli);
    m_isimsoy->setEnabled(!kayitli);
}

// Fills `isimsoy` from the firm; nothing happens without an open dataset and a current row.
void TForm_kasa::firmadanCikildi()
{
    Dataset *kasa = m_dm.ZQuery_Kasa;
    if (!kasa->isOpen() || kasa->currentRow() < 0)
        return;
    const QString gorunen = m_firma->currentText();
    // The shown firm name goes in first, cut to 25 characters (a 30-character name keeps its first
    // 25).
    if (!gorunen.isEmpty())
        kasa->setValue(u"isimsoy"_s, gorunen.left(25));
    // A name returned by `Kasa::firmaIsmi` for the stored code replaces the shown text.
    if (const auto ad = Kasa::firmaIsmi(m_dm.database(), kasa->text(u"cari_kodu"_s)))
        kasa->setValue(u"isimsoy"_s, *ad);
}

// Takes the text of the field that belongs to the list, remembers it, appends it to the list's
// file, and for the two combo lists also offers it at once.
void TForm_kasa::listeyeEkle(int which)
{
    const QString text = which == IslemKonulari  ? m_islemKonusu->currentText()
                         : which == OdemeTipleri ? m_odemeTipi->currentText()
                                                 : m_isimsoy->text();
    // Stored in memory before the file write, so even when the append fails the text is written
    // with the whole list on close.
    m_listeler[which].append(text);
    QString hata;
    if (!ListeDosyasi::append(QDir(m_ayarlar).filePath(listeDosyasi(which)), text, &hata)) {
        AppMessages::error(hata, QString(), this);
        return;
    }
    // The customer-name list has no combo to refresh.
    if (which == IslemKonulari)
        m_islemKonusu->setItems(m_islemKonusu->items() << text);
    else if (which == OdemeTipleri)
        m_odemeTipi->setItems(m_odemeTipi->items() << text);
    AppMessages::info(u"Eklenme Başarılı"_s, QString(), this);
}

// Needs an open dataset with a current row; the row is put into edit mode if it is not in it
// already.
bool TForm_kasa::kaydet()
{
    Dataset *kasa = m_dm.ZQuery_Kasa;
    if (!kasa->isOpen() || kasa->currentRow() < 0)
        return false;
    if (!kasa->isEditing() && !kasa->edit())
        return false;
    // A null amount column becomes "no amount" rather than zero before it reaches
    // `Kasa::kalanTutari`.
    auto tutar = [kasa](const QString &f) -> std::optional<Money> {
        const QVariant v = kasa->value(f);
        return v.isNull() ? std::nullopt : std::optional<Money>(Money::fromVariant(v));
    };
    // The remaining amount is worked out from the entry and exit amounts only; the carry-over
    // amount takes no part in it.
    kasa->setValue(u"kalan_tutari"_s,
                   Kasa::kalanTutari(tutar(u"giris_tutari"_s), tutar(u"cikis_tutari"_s)).toVariant());
    // When the post is refused the screen stays open with the row still in edit mode.
    if (!kasa->post())
        return false;
    Q_EMIT kaydedildi();
    // `accept` goes through `done`, which saves the lists; the row has already been posted, so
    // nothing is cancelled.
    accept();
    return true;
}

void TForm_kasa::listeleriYaz()
{
    // All three lists are rewritten whole; write errors are not reported.
    for (int i = 0; i < 3; ++i)
        ListeDosyasi::save(QDir(m_ayarlar).filePath(listeDosyasi(i)), m_listeler[i]);
}

// Reached from `done`, `closeEvent` and the destructor; `m_kapandi` makes only the first call do
// the work.
void TForm_kasa::kapanirken()
{
    if (m_kapandi)
        return;
    m_kapandi = true;
    listeleriYaz();
    // An edit left open here was not saved, so it is dropped rather than left pending on the
    // shared dataset.
    if (m_dm.ZQuery_Kasa->isEditing())
        m_dm.ZQuery_Kasa->cancel();
}

void TForm_kasa::closeEvent(QCloseEvent *event)
{
    kapanirken();
    QDialog::closeEvent(event);
}

void TForm_kasa::done(int r)
{
    kapanirken();
    QDialog::done(r);
}
