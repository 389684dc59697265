// Commands and state handling of the registration form.
#include "data/DataModule.h"
#include "registration/KayitKurallari.h"
#include "registration/KayitListeleri.h"
#include "registration/KameraKaynagi.h"
#include "registration/KimlikNo.h"
#include "registration/KursiyerBakiyesi.h"
#include "registration/KursiyerResmi.h"
#include "registration/PhotoPath.h"
#include "registration/screens/KayitDetaySayfasi.h"
#include "registration/screens/KayitDigerSayfasi.h"
#include "registration/screens/KayitGenelSayfasi.h"
#include "registration/screens/KayitHatirlatmaSayfasi.h"
#include "registration/screens/KayitKimlikSayfasi.h"
#include "registration/screens/KayitSinavSayfasi.h"
#include "registration/screens/TWebCamFormu.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "session/Oturum.h"
#include "session/UserRules.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/DbImage.h"
#include "ui/DbLineEdit.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Stores the check result in the lamp's "gecerli" property as well as its colour and tooltip.
// kimlikGecerli and veliKimlikGecerli read that property back, so the lamp holds the result of the
// last lambalariAyarla call.
void setLamp(QLabel *lamp, bool valid)
{
    lamp->setProperty("gecerli", valid);
    lamp->setToolTip(valid ? u"TC Kimlik No geçerli"_s
                           : u"TC Kimlik No geçersiz: 11 hane olmalı ve son iki hane kurala uymalı."_s);
    lamp->setStyleSheet(u"QLabel { border-radius: 9px; border: 1px solid #555; background: %1; }"_s.arg(
        valid ? u"#2e9e3e"_s : u"#d0312d"_s));
}

} // namespace

// The adding flag is set before gosterildi, so that resimAra inside it titles the window as
// adding. gosterildi turns Kaydet off, and ekle then appends the row and turns it back on once the
// row is in edit mode.
void Tkpx_Kayit_Formu::kayitEkle()
{
    setEklemeBayragi(u"Evet"_s);
    show();
    raise();
    activateWindow();
    gosterildi();
    ekle();
    m_genel->adi()->setFocus();
}

// gosterildi runs before edit() for two reasons: its balance store runs only in Browse state, and
// it switches Kaydet off. Kaydet is switched on again only after that, so reversing the order
// would leave it off.
void Tkpx_Kayit_Formu::kayitDuzenle()
{
    show();
    raise();
    activateWindow();
    m_tabs->setCurrentIndex(GenelSayfa);
    gosterildi();
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    // Only a real row that is not already in edit or insert mode is put into edit mode.
    if (k->currentRow() >= 0 && !k->isEditing())
        k->edit();
    m_kaydet->setEnabled(true);
    m_genel->adi()->setFocus();
}

// Called each time the form is brought up, by both kayitEkle and kayitDuzenle. It refreshes the
// look-up lists, the rights, the lamps and the photo, then sets the title.
void Tkpx_Kayit_Formu::gosterildi()
{
    // Closing and reopening forces a fresh read even when the list is already open. The other
    // look-ups below are opened only when closed.
    m_dm.ZQuery_Urunler->close();
    m_dm.ZQuery_Urunler->open();
    for (Dataset *d : {m_dm.ZQuery_Grpprog, m_dm.ZQuery_GrpDevre, m_dm.ZQueryOdemeTurleri, m_dm.ZQuery_Kurum})
        if (!d->isOpen())
            d->open();
    haklariUygula();
    lambalariAyarla();
    // Kaydet stays off until an edit or append turns it on again.
    m_kaydet->setEnabled(false);
    m_kimlik->kurumAdlariniUygula(*m_dm.ZQuery_Kurum);
    resimAra();

    // Stored totals follow the rows as the database holds them now, never figures
    // computed when the list was opened; only while balances are computed.
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    // reloadCurrentRow runs even when storing failed and the error was shown, so the form always
    // shows what the database holds.
    if (m_dm.session().otomatikBakiye() && k->currentRow() >= 0 && k->state() == Dataset::State::Browse) {
        QString error;
        if (!KursiyerBakiyesi::storeFromRows(m_dm.database(), k->value(u"id"_s), &error))
            AppMessages::error(error, QString(), this);
        k->reloadCurrentRow();
    }
    // This runs after resimAra's own title. It replaces that title with the record caption when
    // there is a row and it is not a new, still unsaved row.
    basligiAyarla();
}

void Tkpx_Kayit_Formu::haklariUygula()
{
    // Only the exact value "Hayır" hides the fee and balance parts; any other value, empty
    // included, shows them.
    const QString muhasebe = UserRules::accountingRight(m_dm.database(), m_dm.session().GirisAdi);
    const bool hide = muhasebe == u"Hayır"_s;
    m_genel->bakiyeGrubu()->setVisible(!hide);
    m_diger->ucretPaneli()->setVisible(!hide);
    for (QWidget *w : m_sinav->ucretAlanlari())
        w->setVisible(!hide);
    m_tabs->setTabText(DigerSayfa, hide ? u"Diğer Bilgiler"_s : u"Diğer Bilgiler / Ödeme/Fatura"_s);
}

void Tkpx_Kayit_Formu::lambalariAyarla()
{
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    // With no current row both lamps go red, whatever the fields held before.
    const bool row = k->currentRow() >= 0;
    setLamp(m_genel->lamba(), row && KimlikNo::gecerliMi(k->text(u"CuzdanTCKimlikNo"_s)));
    setLamp(m_diger->lamba(), row && KimlikNo::gecerliMi(k->text(u"Veli_CuzdanTCKimlikNo"_s)));
}

bool Tkpx_Kayit_Formu::kimlikGecerli() const
{
    // Reports the colour last set by lambalariAyarla, not a fresh check of the field's current
    // text.
    return m_genel->lamba()->property("gecerli").toBool();
}

bool Tkpx_Kayit_Formu::veliKimlikGecerli() const
{
    return m_diger->lamba()->property("gecerli").toBool();
}

void Tkpx_Kayit_Formu::duzenlendi()
{
    // This only ever switches Kaydet on, and only while the row is in edit or insert mode.
    if (m_dm.ZQuery_Kursiyerler->isEditing())
        m_kaydet->setEnabled(true);
}

bool Tkpx_Kayit_Formu::kaydet()
{
    QString error;
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    // The group check comes before the save, so a trainee cannot be stored without a group.
    if (k->currentRow() >= 0 && KayitKurallari::lacksGroup(*k)) {
        // A trainee without a group shows in no group's list: the user chooses one first.
        AppMessages::info(u"Kursiyerin grubu seçilmemiş. Lütfen kursiyerin grubunu seçiniz."_s, QString(), this);
        // Without a grupSec callback the result is null, so the save is refused.
        const QVariant grup = m_grupSec ? m_grupSec(*this) : QVariant();
        if (grup.isNull()) {
            AppMessages::warning(u"Grup seçilmedi, kayıt yapılmadı."_s, QString(), this);
            return false;
        }
        if (!KayitKurallari::joinGroup(m_dm, grup, &error)) {
            AppMessages::error(error, QString(), this);
            return false;
        }
    }
    if (!KayitKurallari::save(m_dm, &error)) {
        // A failed post has already been reported by the dataset.
        if (!error.isEmpty() && error != m_dm.ZQuery_Kursiyerler->lastError())
            AppMessages::error(error, QString(), this);
        return false;
    }
    // After a successful save, Ekle and the photo buttons come back and kayitDegisti reloads the
    // payments, the photo and the open detail page. A new row now has an `id` that these need.
    m_kaydet->setEnabled(false);
    m_ekle->setEnabled(true);
    resimButonlari(true);
    kayitDegisti();
    basligiAyarla();
    return true;
}

void Tkpx_Kayit_Formu::ekle()
{
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    // Ekle and the photo buttons stay off while a new row is typed; kaydet turns them on again.
    resimButonlari(false);
    m_ekle->setEnabled(false);
    m_tabs->setCurrentIndex(GenelSayfa);
    // If append fails, the buttons are restored here and the form stays on the current row.
    if (!k->append()) {
        m_ekle->setEnabled(true);
        resimButonlari(true);
        return;
    }
    if (k->isEditing())
        m_kaydet->setEnabled(true);
    m_genel->ogrenciKayitNo()->setFocus();
    setEklemeBayragi(u"Evet"_s);
    // The new row takes its starting values from the current row of ZQuery_Grublar.
    KayitKurallari::fillFromGroup(*k, *m_dm.ZQuery_Grublar);
    // This title survives basligiAyarla, which leaves the title alone while the row is in Insert
    // state with a null `id`.
    setWindowTitle(u"Yeni Kayıt Girişi Yapılıyor"_s);
}

void Tkpx_Kayit_Formu::onceki()
{
    // prior and next return false at either end of the list, and the title is then left as it is.
    if (m_dm.ZQuery_Kursiyerler->prior())
        basligiAyarla();
}

void Tkpx_Kayit_Formu::sonraki()
{
    if (m_dm.ZQuery_Kursiyerler->next())
        basligiAyarla();
}

void Tkpx_Kayit_Formu::basligiAyarla()
{
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    // The record caption is shown only for a row that exists, or for a row in insert mode whose
    // `id` is already set.
    if (k->state() == Dataset::State::Insert && k->value(u"id"_s).isNull())
        return; // "Yeni Kayıt Girişi Yapılıyor" stays while a new row is typed
    if (k->currentRow() >= 0)
        setWindowTitle(KayitKurallari::caption(*k));
}

// Returns the balance computed as of today. The row is put into edit mode only after a successful
// computation, so a failed read leaves the row's state unchanged.
std::optional<KursiyerBakiyesi> Tkpx_Kayit_Formu::guncelBakiye()
{
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    if (k->currentRow() < 0)
        return std::nullopt;
    const KursiyerBakiyesi b =
        KursiyerBakiyesi::compute(m_dm.database(), k->value(u"id"_s), QDate::currentDate());
    if (!b.ok) {
        AppMessages::error(b.error, QString(), this);
        return std::nullopt;
    }
    if (!k->isEditing())
        k->edit();
    return b;
}

void Tkpx_Kayit_Formu::bakiyeleriYenile(bool toplamBakiyeDe)
{
    const std::optional<KursiyerBakiyesi> b = guncelBakiye();
    if (!b)
        return;
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    b->toComputed(*k);
    // The total balance comes from the row's stored fields, not from `b`. For example,
    // ToplamKursUcreti 1000 and OdenenKursUcreti 400 give calc_ToplamBakiye 600.
    if (toplamBakiyeDe)
        k->setComputedValue(k->currentRow(), u"calc_ToplamBakiye"_s,
                            QVariant::fromValue(Money::fromVariant(k->value(u"ToplamKursUcreti"_s)) -
                                                Money::fromVariant(k->value(u"OdenenKursUcreti"_s))));
}

void Tkpx_Kayit_Formu::acilTutariYenile()
{
    if (const std::optional<KursiyerBakiyesi> b = guncelBakiye()) {
        Dataset *k = m_dm.ZQuery_Kursiyerler;
        k->setComputedValue(k->currentRow(), u"calc2AcilOdenmesiGereken"_s, QVariant::fromValue(b->urgent));
    }
}

void Tkpx_Kayit_Formu::faturaBilgileriniDoldur()
{
    const QStringList notices = KayitKurallari::fillInvoiceFields(*m_dm.ZQuery_Kursiyerler);
    for (const QString &n : notices)
        AppMessages::info(n, QString(), this);
    // duzenlendi turns Kaydet on only if filling the fields left the row in edit mode.
    duzenlendi();
}

void Tkpx_Kayit_Formu::resimButonlari(bool enabled)
{
    for (QPushButton *b :
         {m_genel->resimEkle(), m_genel->resmiKaldir(), m_genel->resimBoyutunda(), m_genel->resimCek()})
        b->setEnabled(enabled);
}

int Tkpx_Kayit_Formu::resimAra()
{
    Dataset *r = m_dm.ZQuery_kursiyerler_resimler;
    // Closing and reopening refetches the photo rows. recordCount at the end is the value that
    // resmiKaldir tests.
    r->close();
    r->open();
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    const QString tc = k->currentRow() >= 0 ? k->text(u"CuzdanTCKimlikNo"_s) : QString();
    // Kaldır is disabled only when not adding and there is no identity number; it is never
    // switched on here.
    if (eklemeBayragi() != u"Evet"_s && tc.isEmpty())
        m_genel->resmiKaldir()->setEnabled(false);
    resimYolunuGoster();
    setWindowTitle(eklemeBayragi() == u"Evet"_s
                       ? u"Personel Kayıt [ Kayıt Ekleniyor ]"_s
                       : u"Personel Kayıt [ "_s + k->text(u"CuzdanAdiSoyadi"_s) + u" ]"_s);
    return r->recordCount();
}

void Tkpx_Kayit_Formu::resimYolunuGoster()
{
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    // A path naming a missing file, or a file that is not an image, gives a null QImage and falls
    // through to the stored photo.
    const QString path = k->currentRow() >= 0 ? k->text(u"ResimYolu"_s).trimmed() : QString();
    const QImage file = !path.isEmpty() && QFileInfo(path).isFile() ? QImage(path) : QImage();
    if (!file.isNull()) {
        m_genel->resim()->showImage(file);
        return;
    }
    // No picture file: the box shows the trainee's stored photo, if any, not the last
    // trainee's file.
    Dataset *r = m_dm.ZQuery_kursiyerler_resimler;
    // With no photo row the box is cleared, so the previous trainee's picture never stays on
    // screen.
    const QVariant stored = r->isOpen() && r->currentRow() >= 0 ? r->value(u"Resim1"_s) : QVariant();
    m_genel->resim()->showImage(stored.isNull() ? QImage() : QImage::fromData(stored.toByteArray()));
}

void Tkpx_Kayit_Formu::resimDosyasiSec()
{
    // Only .jpg files are offered; cancelling the dialog gives an empty path and nothing happens.
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), QString(), u"Resim Dosyaları (*.jpg)"_s);
    if (!path.isEmpty())
        resimEkleDosyadan(path);
}

bool Tkpx_Kayit_Formu::resimEkleDosyadan(const QString &path)
{
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    const QString tc = k->currentRow() >= 0 ? k->text(u"CuzdanTCKimlikNo"_s).trimmed() : QString();
    // The identity number, the file's readability and whether its bytes decode as an image are all
    // checked before the photo dataset is touched.
    if (tc.isEmpty()) {
        AppMessages::warning(u"TC Kimlik Numarası yazmadan resim ekleyemezsiniz!"_s, QString(), this);
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        AppMessages::error(u"Resim dosyası okunamadı: "_s + QDir::toNativeSeparators(path), QString(), this);
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (QImage::fromData(bytes).isNull()) {
        AppMessages::warning(u"Seçilen dosya bir resim değil!"_s, QString(), this);
        return false;
    }
    // resimAra reopens the photo rows, so storeRow works on current rows, not a stale result.
    resimAra();
    return KursiyerResmi::storeRow(*m_dm.ZQuery_kursiyerler_resimler, tc, bytes);
}

void Tkpx_Kayit_Formu::resmiKaldir()
{
    // Fewer than one photo row means there is nothing to delete. Otherwise remove acts on the
    // current row of the freshly opened set, and the second resimAra refreshes the box and the
    // title.
    if (resimAra() == 0) {
        AppMessages::warning(u"Hata: Silinecek resim bulunamadı!"_s, QString(), this);
        return;
    }
    m_dm.ZQuery_kursiyerler_resimler->remove();
    resimAra();
}

QString Tkpx_Kayit_Formu::resmiBoyutundaYaz()
{
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    const QString tc = k->currentRow() >= 0 ? k->text(u"CuzdanTCKimlikNo"_s) : QString();
    const QString path = PhotoPath::forIdentity(oturum().RESIM_YOLU, tc);
    // PhotoPath returns an empty path both when the identity number is unusable and when no photo
    // folder is set.
    if (path.isEmpty()) {
        AppMessages::warning(u"Resim yalnızca 11 haneli TC Kimlik No ile ve resim klasörü ayarlıyken "
                             u"gösterilebilir!"_s,
                             QString(), this);
        return QString();
    }
    const Dataset *r = m_dm.ZQuery_kursiyerler_resimler;
    // The bytes come from the stored photo row, not from the file shown in the box.
    const QByteArray bytes = r->currentRow() >= 0 ? r->value(u"Resim1"_s).toByteArray() : QByteArray();
    if (bytes.isEmpty()) {
        AppMessages::warning(u"Gösterilecek resim yok!"_s, QString(), this);
        return QString();
    }
    if (!KursiyerResmi::writeFile(path, bytes)) {
        AppMessages::error(u"Resim yazılamadı: "_s + QDir::toNativeSeparators(path), QString(), this);
        return QString();
    }
    return path;
}

// Checks the identity number first, then reuses an open camera dialog if there is one. Otherwise
// it builds a new dialog from the owner's camera source, or from the system's cameras when none
// was given.
TWebCamFormu *Tkpx_Kayit_Formu::resimCek()
{
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    if (k->currentRow() < 0 || k->text(u"CuzdanTCKimlikNo"_s).trimmed().isEmpty()) {
        AppMessages::warning(u"Kimlik No olmadan resim ekleyemezsiniz!"_s, QString(), this);
        return nullptr;
    }
    // One capture session: a camera is held by one dialog at a time.
    if (m_webcam) {
        m_webcam->raise();
        m_webcam->activateWindow();
        return m_webcam;
    }
    std::unique_ptr<KameraKaynagi> source =
        m_kameraKaynagi ? m_kameraKaynagi() : std::make_unique<QtKameraKaynagi>();
    m_webcam = new TWebCamFormu(m_dm, std::move(source), this);
    // After a capture has been stored, resimAra refreshes the photo rows and the box.
    connect(m_webcam, &TWebCamFormu::resimAktarildi, this, &Tkpx_Kayit_Formu::resimAra);
    connect(m_webcam, &TWebCamFormu::resimKutusuTemizlensin, this,
            [this] { m_genel->resim()->showImage(QImage()); });
    m_webcam->show();
    return m_webcam;
}

void Tkpx_Kayit_Formu::yardim()
{
    // Only a file named Yardim.chm in the program folder is opened, with whatever the system
    // associates with it.
    const QString file = QDir(oturum().ProgramKlasoru).filePath(u"Yardim.chm"_s);
    if (!QFileInfo::exists(file)) {
        AppMessages::warning(u"Yardım Dosyası Bulunamadı. Eksik Yükleme!"_s, QString(), this);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void Tkpx_Kayit_Formu::odemeleriYukle()
{
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    const QVariant id = k->currentRow() >= 0 ? k->value(u"id"_s) : QVariant();
    // The payment area is hidden for a row that has no `id` yet.
    m_diger->odemeAlani()->setVisible(!id.isNull());
    // a row not yet stored has no payments: never the previous trainee's
    m_dm.ZQuery_Odeme->close();
    openTraineePayments(*m_dm.ZQuery_Odeme, id);
}

void Tkpx_Kayit_Formu::kayitDegisti()
{
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    const QVariant id = k->currentRow() >= 0 ? k->value(u"id"_s) : QVariant();
    const QString user = k->currentRow() >= 0 ? k->text(u"Ekleyen_Kullanici"_s) : QString();
    const QVariant sira = k->currentRow() >= 0 ? k->value(u"SiraNo"_s) : QVariant();
    lambalariAyarla();
    if (id == m_sonKayit && user == m_sonEkleyen && sira == m_sonSira)
        return;
    m_sonKayit = id;
    m_sonEkleyen = user;
    m_sonSira = sira;
    odemeleriYukle();
    resimYolunuGoster();
    const int tab = m_tabs->currentIndex();
    // Only the detail page currently shown is loaded; the others load when their tab is chosen in
    // sayfaDegisti.
    if (KayitDetaySayfasi *d = detay(Sayfa(tab)))
        d->yukle(id);
}

void Tkpx_Kayit_Formu::sayfaDegisti(int index)
{
    // Exactly one toolbar is visible: Fatura for the other-info and furniture pages, Kitaplar for
    // the book, exam-result and absence pages, Kayıt for the rest.
    const bool fatura = index == DigerSayfa || index == MobilyaSayfa;
    const bool kitaplar =
        index == KitaplarSayfa || index == SinavSonuclariSayfa || index == GelmedigiGunlerSayfa;
    m_barFatura->setVisible(fatura);
    m_barKitaplar->setVisible(kitaplar);
    m_barKayit->setVisible(!fatura && !kitaplar);
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    const bool row = k->currentRow() >= 0;
    if (fatura)
        odemeleriYukle();
    if (KayitDetaySayfasi *d = detay(Sayfa(index)))
        d->yukle(row ? k->value(u"id"_s) : QVariant());
    // Interviews are looked up by identity number, or with an empty string when there is no row.
    if (index == HatirlatmaSayfa)
        m_hatirlatma->gorusmeleriYukle(row ? k->text(u"CuzdanTCKimlikNo"_s) : QString());
}

void Tkpx_Kayit_Formu::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Runs each time the form becomes the active window, so the title and Kaydet follow changes
    // made to the shared dataset from other windows.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        basligiAyarla();
        // Unsaved changes keep "Kaydet" on, so closing still asks.
        if (!m_dm.ZQuery_Kursiyerler->isEditing())
            m_kaydet->setEnabled(false);
    }
}

// The order matters: an edit without changes is cancelled first, so the question below comes only
// for a modified row. On Yes a failed post keeps the form open. Cancel or Escape also keeps it
// open. Only after that are detail pages posted and the grid layout saved.
void Tkpx_Kayit_Formu::closeEvent(QCloseEvent *event)
{
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    // Only a record with changes asks; one opened and looked at closes quietly.
    if (k->isEditing() && !k->isModified())
        k->cancel();
    if (m_kaydet->isEnabled() && k->isEditing()) {
        QMessageBox *box = AppMessages::createBox(u"Kursiyer Tablosunda değişiklikler yapıldı, Çıkmadan önce "
                                                  u"kaydedilsin mi?"_s,
                                                  u"ÇIKIŞ"_s, MessageSink::Icon::Question, true, this);
        box->addButton(QMessageBox::Cancel)->setText(u"İptal"_s);
        box->setEscapeButton(QMessageBox::Cancel);
        const int answer = box->exec();
        delete box;
        if (answer == QMessageBox::Yes) {
            if (!k->post()) {
                event->ignore();
                return;
            }
        } else if (answer == QMessageBox::No) {
            k->cancel();
        } else {
            event->ignore();
            return;
        }
    }
    // Detail pages still in edit mode are posted without asking, and a failed post does not stop
    // the close.
    for (KayitDetaySayfasi *d : std::as_const(m_detaylar))
        if (d->dataset()->isEditing())
            d->dataset()->post();
    m_hatirlatma->grid()->saveLayout(gridDosyasi(u"KursiyerlerAdaylarGorusmelerGrd.ini"_s));
    event->accept();
}
