/*
 * The trainee registration window: tab pages share one KayitAlanlari bound to the trainee dataset,
 * topped by three toolbars and a status bar. The Parcalar given to the constructor supplies
 * optional hooks: a factory for the payment panel, a callback for document commands, a group
 * picker and a camera source. The form registers itself with the trainee dataset: a pending edit
 * elsewhere is saved through kaydet, and row and field changes refresh the record state, title and
 * lamps; the destructor removes that handler. A file-level add flag, reached through static
 * accessors, is shared by every form instance.
 */
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "ui/WindowPlacement.h"

#include "data/DataModule.h"
#include "registration/KayitKurallari.h"
#include "registration/KimlikNo.h"
#include "registration/KursiyerBakiyesi.h"
#include "registration/PhotoPath.h"
#include "registration/screens/KayitAlanlari.h"
#include "registration/screens/KayitDetaySayfasi.h"
#include "registration/screens/KayitDigerSayfasi.h"
#include "registration/screens/KayitGenelSayfasi.h"
#include "registration/screens/KayitHatirlatmaSayfasi.h"
#include "registration/screens/KayitKimlikSayfasi.h"
#include "registration/screens/KayitMobilyaSayfasi.h"
#include "registration/screens/KayitSinavSayfasi.h"
#include "session/Oturum.h"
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
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Lives at file level, so every form reads and writes the same value and it outlives each form; it
// starts as "Hayır".
QString s_eklemeBayragi = u"Hayır"_s;

// The page resizes with the frameless scroll area, which takes ownership of it through setWidget.
QWidget *scrolled(QWidget *page)
{
    auto *s = new QScrollArea;
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    s->setWidget(page);
    return s;
}

} // namespace

QString Tkpx_Kayit_Formu::eklemeBayragi()
{
    return s_eklemeBayragi;
}

void Tkpx_Kayit_Formu::setEklemeBayragi(const QString &value)
{
    s_eklemeBayragi = value;
}

// m_alanlar is built in the initializer list because every page constructor below takes it by
// reference.
Tkpx_Kayit_Formu::Tkpx_Kayit_Formu(TDataModule1 &dm, const Parcalar &parcalar, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_alanlar(new KayitAlanlari(dm.ZQuery_Kursiyerler, this)),
      m_grupSec(parcalar.grupSec), m_kameraKaynagi(parcalar.kameraKaynagi)
{
    setObjectName(u"kpx_Kayit_Formu"_s);
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Kursiyer Kayıt"_s);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"PageCont_Kayit"_s);
    m_genel = new KayitGenelSayfasi(*m_alanlar, dm);
    m_kimlik = new KayitKimlikSayfasi(*m_alanlar);
    m_diger = new KayitDigerSayfasi(*m_alanlar, dm);
    m_sinav = new KayitSinavSayfasi(*m_alanlar);
    m_hatirlatma = new KayitHatirlatmaSayfasi(*m_alanlar, dm);
    // The three detail pages are listed in the same order as their tabs, and detay() finds them by
    // their offset from KitaplarSayfa.
    m_detaylar << new KayitDetaySayfasi(KayitDetaySayfasi::Tur::Kitaplar, dm)
               << new KayitDetaySayfasi(KayitDetaySayfasi::Tur::SinavSonuclari, dm)
               << new KayitDetaySayfasi(KayitDetaySayfasi::Tur::GelmedigiGunler, dm);
    m_tabs->addTab(scrolled(m_genel), u"Genel Kursiyer Bilgileri"_s);
    m_tabs->addTab(scrolled(m_kimlik), u"Ek Kimlik Bilgileri / Evrak Durumu"_s);
    m_tabs->addTab(scrolled(m_diger), u"Diğer Bilgiler / Ödeme/Fatura"_s);
    m_tabs->addTab(scrolled(m_sinav), u"Sınavlar / Sertifika"_s);
    m_tabs->addTab(m_hatirlatma, u"Hatırlatma Ve Görüşmeler"_s);
    m_tabs->addTab(m_detaylar[0], u"Verilen Kitaplar"_s);
    m_tabs->addTab(m_detaylar[1], u"Sınav Sonuçları"_s);
    m_tabs->addTab(m_detaylar[2], u"Gelmediği Günler"_s);
    m_tabs->addTab(scrolled(new KayitMobilyaSayfasi(*m_alanlar)), u"Mobilya"_s);
    setCentralWidget(m_tabs);

    // The payment panel is optional; its factory receives the finished form and the result goes
    // onto the "Diğer" page.
    if (parcalar.odemePaneli)
        m_diger->setOdemePaneli(parcalar.odemePaneli(*this));

    buildToolbars();
    buildStatusBar();

    connect(m_alanlar, &KayitAlanlari::edited, this, &Tkpx_Kayit_Formu::duzenlendi);
    connect(m_tabs, &QTabWidget::currentChanged, this, &Tkpx_Kayit_Formu::sayfaDegisti);
    connect(m_genel, &KayitGenelSayfasi::kayitTipiTiklandi, this, [this] { m_kaydet->setEnabled(true); });
    // The general page asks for the balances with false and the "Diğer" page with true; both reach
    // the same bakiyeleriYenile.
    connect(m_genel, &KayitGenelSayfasi::kalanTiklandi, this, [this] { bakiyeleriYenile(false); });
    connect(m_genel, &KayitGenelSayfasi::acilTiklandi, this, &Tkpx_Kayit_Formu::acilTutariYenile);
    connect(m_diger, &KayitDigerSayfasi::kalanTiklandi, this, [this] { bakiyeleriYenile(true); });
    connect(m_diger, &KayitDigerSayfasi::acilTiklandi, this, &Tkpx_Kayit_Formu::acilTutariYenile);
    connect(m_diger, &KayitDigerSayfasi::faturaUnvaniTiklandi, this,
            &Tkpx_Kayit_Formu::faturaBilgileriniDoldur);
    connect(m_genel->resimEkle(), &QPushButton::clicked, this, &Tkpx_Kayit_Formu::resimDosyasiSec);
    connect(m_genel->resmiKaldir(), &QPushButton::clicked, this, &Tkpx_Kayit_Formu::resmiKaldir);
    connect(m_genel->resimBoyutunda(), &QPushButton::clicked, this, [this] {
        // An empty path means nothing was written, and then nothing is opened.
        const QString path = resmiBoyutundaYaz();
        if (!path.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
    connect(m_genel->resimCek(), &QPushButton::clicked, this, &Tkpx_Kayit_Formu::resimCek);
    connect(m_genel->resimSay(), &QPushButton::clicked, this,
            [this] { AppMessages::info(QString::number(resimAra()), QString(), this); });
    connect(m_hatirlatma->adayGorusmesiEkle(), &QPushButton::clicked, this, [this] {
        // close() returns false when the close was refused, and then no request is emitted.
        if (close())
            Q_EMIT adayGorusmesiEkleIstendi();
    });

    Dataset *k = dm.ZQuery_Kursiyerler;
    // A refresh from anywhere saves the form's edit through the form's own save.
    k->setPendingEditHandler([this](Dataset &) { return kaydet(); });
    connect(k, &Dataset::currentRowChanged, this, &Tkpx_Kayit_Formu::kayitDegisti);
    // The photo rows follow the trainee; the picture file goes over them once they are read.
    connect(dm.ZQuery_kursiyerler_resimler, &Dataset::currentRowChanged, this,
            &Tkpx_Kayit_Formu::resimYolunuGoster);
    connect(k, &Dataset::fieldChanged, this, [this](const QString &field) {
        // Field names are compared in lower case, so column names in any case match.
        const QString f = field.toLower();
        if (f == u"id"_s || f == u"ekleyen_kullanici"_s || f == u"sirano"_s)
            kayitDegisti();
        else if (f == u"cuzdanadi"_s || f == u"cuzdansoyadi"_s)
            basligiAyarla();
        else if (f == u"cuzdantckimlikno"_s || f == u"veli_cuzdantckimlikno"_s)
            lambalariAyarla();
    });

    m_hatirlatma->grid()->loadLayout(gridDosyasi(u"KursiyerlerAdaylarGorusmelerGrd.ini"_s));
    lambalariAyarla();
    // Every tab caption stays in sight: the bar is tightened and the form as wide as it needs.
    m_tabs->tabBar()->setStyleSheet(u"QTabBar::tab { padding: 4px 6px; }"_s);
    // Width is 1180, or the tab bar's hint plus 24 when that is larger; for a 1300 hint the form
    // asks for 1324 by 760.
    resizeWithinScreen(this, {qMax(1180, m_tabs->tabBar()->sizeHint().width() + 24), 760});

    // Runs after buildToolbars, so the print menus already exist for any command the callback
    // adds.
    if (parcalar.belgeler)
        parcalar.belgeler(*this);

    // The editors report their first fill as changes; start clean once they settle.
    QTimer::singleShot(1000, this, [this] {
        if (!m_dm.ZQuery_Kursiyerler->isEditing())
            m_kaydet->setEnabled(false);
    });
}

Tkpx_Kayit_Formu::~Tkpx_Kayit_Formu()
{
    // Without this, the dataset would keep a handler that calls kaydet on a destroyed form.
    m_dm.ZQuery_Kursiyerler->setPendingEditHandler({});
}

void Tkpx_Kayit_Formu::buildToolbars()
{
    const auto act = [this](const QString &text, const char *icon) {
        auto *a = new QAction(QIcon::fromTheme(QString::fromLatin1(icon)), text, this);
        return a;
    };
    m_ekle = act(u"Ekle"_s, "list-add");
    m_kaydet = act(u"Kaydet"_s, "document-save");
    m_kaydet->setObjectName(u"B_Kaydet"_s);
    m_onceki = act(u"Ön&ceki"_s, "go-previous");
    m_sonraki = act(u"Son&raki"_s, "go-next");
    m_kapat = act(u"&Kapat"_s, "window-close");
    m_kapat->setShortcut(QKeySequence(u"Ctrl+K"_s));
    m_taksitlendir = act(u"&Taksitlendir"_s, "view-calendar");
    m_taksitlendir->setEnabled(false); // enabled by the instalment dialog when installed
    auto *yardimA = act(u"Yardım"_s, "help-contents");
    // Both print menus stay disabled until addDocumentCommand puts a first entry into one of them.
    m_yazdir = new QMenu(u"Yazdır"_s, this);
    m_yazdir->setEnabled(false);
    m_yazdirFatura = new QMenu(u"Yazdır"_s, this);
    m_yazdirFatura->setEnabled(false);
    connect(m_ekle, &QAction::triggered, this, &Tkpx_Kayit_Formu::ekle);
    connect(m_kaydet, &QAction::triggered, this, &Tkpx_Kayit_Formu::kaydet);
    connect(m_onceki, &QAction::triggered, this, &Tkpx_Kayit_Formu::onceki);
    connect(m_sonraki, &QAction::triggered, this, &Tkpx_Kayit_Formu::sonraki);
    // Kapat goes through close(), so the form's closeEvent still decides whether it closes.
    connect(m_kapat, &QAction::triggered, this, &QWidget::close);
    connect(yardimA, &QAction::triggered, this, &Tkpx_Kayit_Formu::yardim);

    const auto yazdirButton = [](QMenu *menu) {
        auto *b = new QToolButton;
        b->setText(u"Yazdır"_s);
        b->setIcon(QIcon::fromTheme(u"document-print"_s));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // InstantPopup opens the menu on the click itself; the button has no action of its own.
        b->setPopupMode(QToolButton::InstantPopup);
        b->setMenu(menu);
        return b;
    };

    m_barKayit = addToolBar(u"Kayıt"_s);
    m_barKayit->setObjectName(u"BarYoneticisiBar1"_s);
    m_barKayit->addAction(m_ekle);
    m_barKayit->addAction(m_kaydet);
    m_barKayit->addSeparator();
    m_barKayit->addAction(m_onceki);
    m_barKayit->addAction(m_sonraki);
    m_barKayit->addSeparator();
    m_barKayit->addWidget(yazdirButton(m_yazdir));
    m_barKayit->addAction(yardimA);
    m_barKayit->addSeparator();
    m_barKayit->addAction(m_kapat);

    m_barFatura = addToolBar(u"Fatura"_s);
    m_barFatura->setObjectName(u"BarYoneticisiBar2"_s);
    // These are the same QAction objects as on the record bar, so enabling m_kaydet or m_ekle
    // affects both bars at once.
    m_barFatura->addAction(m_ekle);
    m_barFatura->addAction(m_kaydet);
    m_barFatura->addSeparator();
    m_barFatura->addAction(m_onceki);
    m_barFatura->addAction(m_sonraki);
    m_barFatura->addAction(m_taksitlendir);
    m_barFatura->addSeparator();
    m_barFatura->addWidget(yazdirButton(m_yazdirFatura));
    m_barFatura->addAction(yardimA);
    m_barFatura->addSeparator();
    m_barFatura->addAction(m_kapat);

    m_barKitaplar = addToolBar(u"VerilenKitaplar"_s);
    m_barKitaplar->setObjectName(u"VerilenKitaplar"_s);
    QAction *dEkle = m_barKitaplar->addAction(QIcon::fromTheme(u"list-add"_s), u"Ekle"_s);
    QAction *dKaydet = m_barKitaplar->addAction(QIcon::fromTheme(u"document-save"_s), u"Kaydet"_s);
    QAction *dSil = m_barKitaplar->addAction(QIcon::fromTheme(u"list-remove"_s), u"Sil"_s);
    dSil->setObjectName(u"VerilenKitapSil"_s);
    m_barKitaplar->addSeparator();
    m_barKitaplar->addAction(m_kapat);
    // Gives null when the current tab is not a detail page, and then the three commands below do
    // nothing.
    const auto active = [this]() -> KayitDetaySayfasi * {
        return qobject_cast<KayitDetaySayfasi *>(m_tabs->currentWidget());
    };
    connect(dEkle, &QAction::triggered, this, [active] {
        if (KayitDetaySayfasi *d = active())
            d->ekle();
    });
    connect(dKaydet, &QAction::triggered, this, [active] {
        if (KayitDetaySayfasi *d = active())
            d->kaydet();
    });
    connect(dSil, &QAction::triggered, this, [active] {
        if (KayitDetaySayfasi *d = active())
            d->sil();
    });
    connect(m_tabs, &QTabWidget::currentChanged, dSil,
            [dSil, this](int index) { dSil->setEnabled(index == KitaplarSayfa); });
    for (QToolBar *b : {m_barKayit, m_barFatura, m_barKitaplar}) {
        b->setMovable(false);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    m_barFatura->setVisible(false);
    m_barKitaplar->setVisible(false);
}

void Tkpx_Kayit_Formu::buildStatusBar()
{
    statusBar()->addWidget(new QLabel(u"[ Ctrl+K ] - Kapat"_s));
    statusBar()->addWidget(
        new QLabel(u"* Resmi, Sınav Ücreti,  Sınav Tarihi vb uygun olmayanlar Sın.Gir.Kurs.List. "
                   u"görünmez! Sert.List. için; Düzenlendimi Hayır ve Sınav Sonucu Geçti "
                   u"olmalıdır."_s),
        1);
}

// The handler is moved into the connection; an empty std::function is skipped when triggered, and
// the chosen menu is enabled as soon as it has an entry.
void Tkpx_Kayit_Formu::addDocumentCommand(const QString &caption, std::function<void()> handler, Menu menu)
{
    QMenu *m = yazdirMenu(menu);
    QAction *a = m->addAction(caption);
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] {
        if (handler)
            handler();
    });
    m->setEnabled(true);
}

KayitDetaySayfasi *Tkpx_Kayit_Formu::detay(Sayfa sayfa) const
{
    // Example: KitaplarSayfa+2 gives index 2, the "Gelmediği Günler" page; any Sayfa before
    // KitaplarSayfa or beyond the third detail page gives nullptr.
    const int i = int(sayfa) - int(KitaplarSayfa);
    return i >= 0 && i < m_detaylar.size() ? m_detaylar[i] : nullptr;
}

QString Tkpx_Kayit_Formu::gridDosyasi(const QString &name) const
{
    // Grid layout files are kept in the session's settings folder under the given name.
    return QDir(oturum().ayarKlasoru()).filePath(name);
}
