/*
 * Builds the "Taksitler" and "Kasa" navigation panels and wires the main window's money commands
 * and grids to them. The constructor installs both panels, hands the main window a callback for
 * the instalment record window, then registers command handlers. Instalment lists all run through
 * yukle against ZQuery_Taksitler_Carili, which also refreshes the count header. Cash edits and
 * deletes first pass through duzeltilecekKasaSatiri, which turns away rows that belong to a
 * trainee payment. Widgets kept across calls are held in QPointer members, so a destroyed widget
 * reads as null.
 */
#include "mainwindow/screens/MoneyArea.h"

#include "courses/CourseLists.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "finance/FinanceLists.h"
#include "finance/Kasa.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/InstalmentLists.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "registration/KayitListeleri.h"
#include "registration/screens/MakbuzYazici.h"
#include "registration/screens/TaksitOdemePaneli.h"
#include "session/AyarDosyalari.h"
#include "session/Oturum.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace InstalmentLists;

namespace {

// Every cell of an instalment row in the colours of its payment state.
class TaksitDurumuBoyasi : public QStyledItemDelegate
{
public:
    // Parented to the grid, so the delegate is deleted with it.
    explicit TaksitDurumuBoyasi(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // datasetRowAt maps a view index to a dataset row and gives a negative value for a group
        // heading, which keeps the default style.
        const int row = m_grid->datasetRowAt(index);
        Dataset *d = m_grid->dataset();
        if (row < 0 || !d) // a group heading
            return;
        // The colour pair comes from satirRengi applied to the row's OOdendiMi text and is set on
        // both background and text.
        const Renk r = satirRengi(d->value(row, u"OOdendiMi"_s).toString());
        option->backgroundBrush = r.zemin;
        option->palette.setColor(QPalette::Text, r.yazi);
    }

private:
    DataGrid *m_grid;
};

// Who, when and how much first; the rest as the list always had it.
QStringList taksitKolonlari()
{
    // Split on single spaces, so a doubled or trailing space in this string would add an empty
    // column name.
    return QStringLiteral(
               "CuzdanAdiSoyadi OOdemeTarihi OOdemeMiktari OTaksitNo ToplamKursUcreti Pesinat "
               "OdenenKursUcreti OGetirdigiTarih OGetirdigiMiktar KalanBakiye lkp_GrpDevre lkp_Programi "
               "lkp_Derse_Giren_Ogretmen GKonusu GKursBaslamaTarihi GKursBitisTarihi CuzdanTCKimlikNo "
               "CuzdanBabaAdi EvAdresi EvTel1 EvTel2 CepTel1 CepTel2 IsTel1 IsTel2 SenetIcinNot GrupKayitNo "
               "id GKNo OKNo OHKNo Devresi GKursTuru GKursDurumu GDerseGirenOgretmen OgrenciKayitNo "
               "CuzdanAnaAdi Mezuniyeti EmailAdresi KKayitDurumu TaksitSayisi GKisaAdDevresi GProgrami "
               "OOdendiMi OTahsilatTuruDurumu OTaksitKasaNo Ekleyen_Kullanici OOdemeTuru OAciklama "
               "YasalTakipteMi KacGunGecikti OSMS OSMS_ILETIM OSMS_GETIRDIGI_ID OSMS_GETIRDIGI_ILETIM "
               "stok_adi satis_fiyati miktar Oogretmen")
        .split(u' ');
}

} // namespace

// The panels must be built before installCommands, which looks up grids and relies on both panels
// existing. kasaPaneli also adds the bar under the Kasa page.
MoneyArea::MoneyArea(TfrmAnaForm &main) : QObject(&main), m_main(main)
{
    m_main.navigationBar()->setGroupPanel(TfrmAnaForm::Taksitler, taksitPaneli());
    m_main.navigationBar()->setGroupPanel(TfrmAnaForm::Kasa, kasaPaneli());
    // the trainee search reads the same window of instalment rows
    m_main.setInstalmentWindow([this] {
        // Falls back to 0 and 100, the spin boxes' own starting values, when the instalment spin
        // boxes are gone or not yet made.
        return QPair<int, int>{m_pencereBas ? m_pencereBas->value() : 0,
                               m_pencereAdet ? m_pencereAdet->value() : 100};
    });
    installCommands();
}

// An empty kip keeps the previous mode, so reloads such as the navigation hook's keep the header's
// list name. On a query error the header is left as it was.
void MoneyArea::yukle(const Sorgu &s, const QString &kip)
{
    if (!kip.isEmpty())
        m_kip = kip;
    Dataset *d = m_main.dataModule().ZQuery_Taksitler_Carili;
    if (!uygula(*d, s)) {
        AppMessages::error(d->lastError());
        return;
    }
    if (m_baslik) {
        // The header date is the instalment calendar's selection. Without the calendar, today's
        // date is used.
        const QDate gun = m_takvim ? m_takvim->selectedDate() : QDate::currentDate();
        m_baslik->setText(baslik(m_kip, gun, d->rowCount()));
    }
}

// The cash screen: modal for a new movement, else the shared modeless one.
void MoneyArea::kasaEkraniAc(TForm_kasa::Kip kip)
{
    // Every form deletes itself on close. After a save, the cash list is refreshed only if it is
    // open, and the carry-over is recomputed.
    TDataModule1 &dm = m_main.dataModule();
    auto *f = new TForm_kasa(dm, kip, m_main.session().ayarKlasoru(), &m_main);
    f->setAttribute(Qt::WA_DeleteOnClose);
    connect(f, &TForm_kasa::kaydedildi, this, [this] {
        if (m_main.dataModule().ZQuery_Kasa->isOpen())
            m_main.dataModule().ZQuery_Kasa->refresh();
        devriHesapla();
    });
    connect(f, &TForm_kasa::yazdirIstendi, this, [this, f](const QString &sablon) {
        // The print request uses this form as the parent of the receipt preview.
        MakbuzYazici::kasaMakbuzu(m_main.report(), m_main.dataModule(), sablon, f);
    });
    // Ekle runs modally and is not tracked, so an open modeless view or edit form stays as it is.
    if (kip == TForm_kasa::Kip::Ekle) {
        f->exec();
        return;
    }
    // Only one modeless cash form is kept: the previous one is closed, which deletes it, and the
    // new one takes its place.
    if (m_kasaEkrani)
        m_kasaEkrani->close();
    m_kasaEkrani = f;
    f->show();
}

// The current cash row, or 0; a row of a trainee's payment is refused with the
// message that sends the user to the payment panel.
int MoneyArea::duzeltilecekKasaSatiri()
{
    // Returns 0 without a message when the list is closed, has no current row, or is mid-edit.
    Dataset *k = m_main.dataModule().ZQuery_Kasa;
    if (!k->isOpen() || k->currentRow() < 0 || k->isEditing())
        return 0;
    const int id = k->value(u"id"_s).toInt();
    QString error;
    // The optional result is empty on a query error and holds true when the row belongs to a
    // trainee payment. Either case returns 0.
    const auto odeme = Kasa::odemeyeAitMi(m_main.dataModule().database(), id, &error);
    if (!odeme) {
        AppMessages::error(error);
        return 0;
    }
    if (*odeme) {
        AppMessages::warning(Kasa::odemeyeAitMesaji());
        return 0;
    }
    return id;
}

void MoneyArea::kasaDuzenle()
{
    if (duzeltilecekKasaSatiri() > 0)
        kasaEkraniAc(TForm_kasa::Kip::Duzenle);
}

// Temporary delete: the row stays for the record, the carry-over stops counting it.
void MoneyArea::kasaSil()
{
    // The SilindiMi text is checked first, on the row as currently loaded. duzeltilecekKasaSatiri
    // then repeats the state checks and the payment check before the user is asked.
    Dataset *k = m_main.dataModule().ZQuery_Kasa;
    if (!k->isOpen() || k->currentRow() < 0 || k->isEditing())
        return;
    // only "Evet" marks a deleted row: one with no mark still counts in the carry-over
    if (k->text(u"SilindiMi"_s) == u"Evet"_s) {
        AppMessages::warning(u"Kayıt Zaten Silinmiş!!"_s);
        return;
    }
    const int id = duzeltilecekKasaSatiri();
    if (id <= 0 || !AppMessages::ask(u"Seçili olan kayıt geçici silinsin mi?"_s))
        return;
    QString error;
    // geciciSil re-checks in the database. Only Silindi falls through to the carry-over update;
    // every other outcome returns after its message or refresh.
    switch (Kasa::geciciSil(m_main.dataModule().database(), id, &error)) {
    case Kasa::GeciciSilme::Silindi:
        break;
    case Kasa::GeciciSilme::ZatenSilinmis:
        // another PC deleted it meanwhile
        AppMessages::warning(u"Kayıt Zaten Silinmiş!!"_s);
        k->refresh();
        return;
    case Kasa::GeciciSilme::OdemeyeAit:
        AppMessages::warning(Kasa::odemeyeAitMesaji());
        return;
    // Yok refreshes the list and stops without a message.
    case Kasa::GeciciSilme::Yok:
        k->refresh();
        return;
    case Kasa::GeciciSilme::Hata:
        AppMessages::error(error);
        return;
    }
    // The carry-over is recomputed before the list refresh, so the figure no longer counts the row
    // that was just marked.
    devriHesapla();
    k->refresh();
    AppMessages::info(u"Kayıt Geçici Olarak başarıyla silindi"_s);
}

// The instalment and payment rows of one trainee, in a window of their own.
void MoneyArea::odemePaneliAc(int kursiyerId)
{
    TDataModule1 &dm = m_main.dataModule();
    // The dialog lives on the stack and exec() blocks. The connection below is tied to dlg, which
    // is destroyed on return, so its reference captures of dlg and kasaId cannot outlive them.
    QDialog dlg(&m_main);
    dlg.setObjectName(u"TaksitOdemeBilgileri"_s);
    dlg.setWindowTitle(u"Taksit / Ödeme Bilgileri"_s);
    dlg.resize(1100, 560);
    auto *lay = new QVBoxLayout(&dlg);
    auto *panel = new TaksitOdemePaneli(dm, m_main.report(), kursiyerId, &dlg);
    lay->addWidget(panel);
    int kasaId = 0;
    connect(panel, &TaksitOdemePaneli::kasaHareketiIstendi, &dlg, [&dlg, &kasaId](int id) {
        kasaId = id;
        dlg.accept();
    });
    dlg.exec();
    // the trainee list shows the totals the payments just stored
    Dataset *k = dm.ZQuery_Kursiyerler;
    if (k->isOpen() && !k->isEditing())
        k->refresh();
    // A requested cash movement switches to the Kasa group and reopens the closed cash list on
    // that row.
    if (kasaId > 0) {
        m_main.selectNavigationGroup(TfrmAnaForm::Kasa);
        dm.ZQuery_Kasa->close();
        openCashRow(dm, kasaId);
    }
}

// "Arama" of the instalment group: by name (with the instalment window) or by one
// of the two dates.
QWidget *MoneyArea::taksitAramasi(QWidget *parent)
{
    // Column index 0 searches by name with the match radios and the editable text. Indexes 1 and 2
    // search between two dates. The last row holds the instalment record window.
    auto *box = new QWidget(parent);
    auto *g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(new QLabel(u"Arama"_s, box), 0, 0, 1, 2);
    auto *kolon = new QComboBox(box);
    kolon->setObjectName(u"S_Satis_Kolon"_s);
    kolon->addItems({u"Adı Soyadı"_s, u"Taksit Ödeme Tarihi"_s, u"Taksitin Ödendiği Tarih"_s});
    g->addWidget(kolon, 1, 0, 1, 2);
    auto *alan = new QComboBox(box);
    alan->setObjectName(u"S_Satis_Alan"_s);
    alan->setEditable(true);
    alan->setEnabled(false);
    g->addWidget(alan, 2, 0, 1, 2);
    auto *eslesme = new QButtonGroup(box);
    const QStringList kipler{u"içinde olan"_s, u"ile başlayan"_s, u"aynen"_s};
    const QStringList adlar{u"R_Icinde_olan_Satis"_s, u"R_ile_Baslayan_Satis"_s, u"R_Aynen_Satis"_s};
    QList<QRadioButton *> radyolar;
    // checkedId() is cast straight to Eslesme, so the button ids 0, 1 and 2 are taken as that
    // enum's values, in the order of kipler.
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(kipler[i], box);
        r->setObjectName(adlar[i]);
        r->setChecked(i == 0);
        eslesme->addButton(r, i);
        radyolar << r;
        g->addWidget(r, 3 + i, 0, 1, 2);
    }
    auto tarih = [box](const QString &name) {
        auto *d = new QDateEdit(QDate::currentDate(), box);
        d->setObjectName(name);
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd.MM.yyyy"_s);
        d->setEnabled(false);
        return d;
    };
    auto *bas = tarih(u"S_SatisBas"_s);
    auto *bit = tarih(u"S_SatisBit"_s);
    auto *basEtiket = new QLabel(u"Tarihleri"_s, box);
    auto *bitEtiket = new QLabel(u"Arasında"_s, box);
    g->addWidget(bas, 6, 0);
    g->addWidget(basEtiket, 6, 1);
    g->addWidget(bit, 7, 0);
    g->addWidget(bitEtiket, 7, 1);
    auto *ile = new QCheckBox(u"İle"_s, box);
    ile->setObjectName(u"cxCheckBox_ile_satis"_s);
    ile->setEnabled(false);
    g->addWidget(ile, 8, 0);
    auto *ara = new QPushButton(u"Ara"_s, box);
    ara->setObjectName(u"S_SatisAra"_s);
    ara->setEnabled(false);
    g->addWidget(ara, 8, 1);
    g->addWidget(new QLabel(u"Taksit Kayıt Limiti"_s, box), 9, 0, 1, 2);
    auto *pBas = new QSpinBox(box);
    pBas->setObjectName(u"cxSpinEditTaksitKayitLimitBaslangic"_s);
    // The range is set before setValue(100), because a QSpinBox's default maximum of 99 would
    // clamp the value.
    pBas->setRange(0, 100000000);
    auto *pAdet = new QSpinBox(box);
    pAdet->setObjectName(u"cxSpinEditTaksitKayitLimitBitis"_s);
    pAdet->setRange(0, 100000000);
    pAdet->setSingleStep(100);
    pAdet->setValue(100);
    g->addWidget(pBas, 10, 0);
    g->addWidget(pAdet, 10, 1);
    // Kept so the main window's instalment window callback and the navigation hook read these two
    // values.
    m_pencereBas = pBas;
    m_pencereAdet = pAdet;

    auto adMi = [kolon] { return kolon->currentIndex() == 0; };
    auto kolonDegisti = [=] {
        const bool ad = adMi();
        for (QRadioButton *r : radyolar)
            r->setEnabled(ad);
        alan->setEnabled(ad);
        for (QWidget *w : std::initializer_list<QWidget *>{bas, bit, ile, basEtiket, bitEtiket})
            w->setEnabled(!ad);
        // For example, picking "Taksit Ödeme Tarihi" enables bas, so Ara turns on even with an
        // empty text. Picking "Adı Soyadı" with an empty text leaves Ara off.
        ara->setEnabled(!kolon->currentText().isEmpty() &&
                        (!alan->currentText().isEmpty() || bas->isEnabled()));
    };
    connect(kolon, &QComboBox::currentIndexChanged, box, kolonDegisti);
    // While a date column is chosen, typing does not change Ara.
    connect(alan, &QComboBox::currentTextChanged, box, [=] {
        if (adMi())
            ara->setEnabled(!alan->currentText().isEmpty());
    });
    connect(ara, &QPushButton::clicked, box, [=, this] {
        if (adMi()) {
            yukle(
                adAramasi(alan->currentText(), Eslesme(eslesme->checkedId()), pBas->value(), pAdet->value()));
            return;
        }
        // Index 1 searches by the instalment due date. Any other non-name index, that is 2,
        // searches by the paid date.
        const auto k =
            kolon->currentIndex() == 1 ? AramaKolonu::TaksitOdemeTarihi : AramaKolonu::OdendigiTarih;
        yukle(tarihAramasi(k, bas->date(), bit->date()));
    });
    // valueChanged fires on every step, so each step rewrites the session fields and the settings
    // file.
    auto pencereYaz = [this, pBas, pAdet] {
        Oturum &o = m_main.session();
        o.ODEME_KAYIT_BASLANGIC = pBas->value();
        o.ODEME_KAYIT_BITIS = pAdet->value();
        AyarDosyalari::writeOdemeKayitLimitleri(o.ayarKlasoru(), pBas->value(), pAdet->value());
    };
    connect(pBas, &QSpinBox::valueChanged, box, pencereYaz);
    connect(pAdet, &QSpinBox::valueChanged, box, pencereYaz);
    return box;
}

QWidget *MoneyArea::taksitPaneli()
{
    auto *panel = new QWidget;
    auto *lay = new QVBoxLayout(panel);
    auto *takvim = new QCalendarWidget(panel);
    takvim->setObjectName(u"Takvim_Satis"_s);
    m_takvim = takvim;
    lay->addWidget(new QLabel(u"Taksitler Takvimi"_s, panel));
    lay->addWidget(takvim);
    auto *bugun = new QPushButton(u"[ Bugüne Git ]"_s, panel);
    lay->addWidget(bugun);
    // setSelectedDate does not emit clicked, so "Bugüne Git" moves the calendar without reloading
    // the list.
    connect(bugun, &QPushButton::clicked, takvim,
            [takvim] { takvim->setSelectedDate(QDate::currentDate()); });
    connect(takvim, &QCalendarWidget::clicked, panel,
            [this](QDate gun) { yukle(gunListesi(gun), u"Tarihli"_s); });
    lay->addWidget(new QLabel(u"Taksit Durumları"_s, panel));
    const QList<QPair<QString, Durum>> items{{u"Ödenenler Listesi"_s, Durum::Odenenler},
                                             {u"Ödenmeyenler Listesi"_s, Durum::Odenmeyenler},
                                             {u"Eksik Ödeyenler"_s, Durum::Eksik},
                                             {u"Tümü"_s, Durum::Tumu}};
    for (const auto &[caption, d] : items) {
        auto *b = new QPushButton(caption, panel);
        lay->addWidget(b);
        connect(b, &QPushButton::clicked, panel, [this, d] { yukle(durumListesi(d), kip(d)); });
    }
    auto *geciken = new QPushButton(u"Gecikenler"_s, panel);
    lay->addWidget(geciken);
    connect(geciken, &QPushButton::clicked, panel,
            [this] { yukle(gecikenler(QDate::currentDate()), u"Ödenmeyenler"_s); });
    auto *odemeler = new QPushButton(u"Taksit / Ödeme Bilgileri"_s, panel);
    odemeler->setObjectName(u"odemeBilgileri"_s);
    lay->addWidget(odemeler);
    connect(odemeler, &QPushButton::clicked, panel, [this] {
        Dataset *k = m_main.dataModule().ZQuery_Kursiyerler;
        if (!k->isOpen() || k->currentRow() < 0) {
            AppMessages::warning(u"Önce Kursiyer İşlemleri listesinden bir kursiyer seçiniz!"_s);
            return;
        }
        // A pending edit on the trainee row is posted first. If posting fails, the panel is not
        // opened.
        if (k->isEditing() && !k->post())
            return;
        odemePaneliAc(k->value(u"id"_s).toInt());
    });
    lay->addWidget(taksitAramasi(panel));
    // No mode is passed, so returning to the group reloads the window and keeps the last list name
    // in the header.
    m_main.addNavigationHook(TfrmAnaForm::Taksitler, [this] {
        // the group opens on the instalment window, keeping the list mode
        const int bas = m_pencereBas ? m_pencereBas->value() : 0;
        const int adet = m_pencereAdet ? m_pencereAdet->value() : 100;
        yukle(pencereli(bas, adet));
    });
    auto *baslikEtiketi = new QLabel(u"Görüntülenen Taksit Sayısı :"_s, panel);
    baslikEtiketi->setObjectName(u"cxHeader2"_s);
    baslikEtiketi->setWordWrap(true);
    // The header exists only from here on, so a yukle before this point skips the header.
    m_baslik = baslikEtiketi;
    lay->addWidget(baslikEtiketi);
    lay->addStretch();
    return panel;
}

// From an instalment to its trainee, with its group current.
void MoneyArea::kursiyereGit(int row)
{
    TDataModule1 &dm = m_main.dataModule();
    Dataset *t = dm.ZQuery_Taksitler_Carili;
    // The group number and id are read from the activated row before anything is switched or
    // closed.
    const QVariant grup = t->value(row, u"GKNo"_s);
    const QVariant kursiyer = t->value(row, u"id"_s);
    m_main.selectNavigationGroup(TfrmAnaForm::Kursiyer);
    // Each list is closed before it is reopened on the wanted record. The group list is done
    // first, then the trainee list.
    dm.ZQuery_Grublar->close();
    openGroup(dm, grup);
    dm.ZQuery_Kursiyerler->close();
    openTrainee(dm, kursiyer);
}

void MoneyArea::installCommands()
{
    m_main.setCommandHandler(Cmd::PesinatlariIsle, [this] {
        TDataModule1 &dm = m_main.dataModule();
        QList<int> gruplar;
        // Collects GKNo from every row currently loaded in the group list, so the set follows
        // whatever filter that list has.
        for (int r = 0; r < dm.ZQuery_Grublar->rowCount(); ++r)
            gruplar.append(dm.ZQuery_Grublar->value(r, u"GKNo"_s).toInt());
        QString error;
        const auto sonuc = pesinatlariIsle(dm.database(), gruplar, QDate::currentDate(), &error);
        if (!sonuc) {
            AppMessages::error(error);
            return;
        }
        AppMessages::info(u"Peşinat Ekleme İşlemi Başarıyla Tamamlandı"_s);
    });
    m_main.setCommandHandler(Cmd::KasaEkle, [this] { kasaEkraniAc(TForm_kasa::Kip::Ekle); });
    m_main.setCommandHandler(Cmd::KasaDuzenle, [this] { kasaDuzenle(); });
    m_main.setCommandHandler(Cmd::KasaSil, [this] { kasaSil(); });
    m_main.setCommandHandler(Cmd::KasaYenile, [this] {
        Dataset *k = m_main.dataModule().ZQuery_Kasa;
        if (k->isOpen() && !k->refresh())
            AppMessages::error(k->lastError());
    });
    const auto kasaListesi = [this] {
        MakbuzYazici::onizle(m_main.report(), m_main.dataModule(), u"KasaHareketListesi.fr3"_s, {}, &m_main);
    };
    // Both commands open the same cash movement list preview.
    m_main.setCommandHandler(Cmd::KasaYazdir, kasaListesi);
    m_main.setCommandHandler(Cmd::KasaHareketListesi, kasaListesi);
    // grid() can give null, and the activation hooks are only connected when the grid exists.
    if (DataGrid *g = m_main.grid(u"cxGridDBTableView6"_s))
        connect(g, &DataGrid::activated, this, [this](int) { kasaEkraniAc(TForm_kasa::Kip::Goruntule); });
    m_main.setCommandHandler(Cmd::TaksitListesi, [this] {
        MakbuzYazici::onizle(m_main.report(), m_main.dataModule(), u"TaksitListesi.fr3"_s, {}, &m_main);
    });
    if (DataGrid *g = m_main.grid(u"cxGridDBTableView3"_s)) {
        connect(g, &DataGrid::activated, this, [this](int row) { kursiyereGit(row); });
        g->setVisibleFields(taksitKolonlari());
        // The delegate is parented to the grid, which owns and deletes it.
        g->view()->setItemDelegate(new TaksitDurumuBoyasi(g));
    }
}

void installMoneyArea(TfrmAnaForm &main)
{
    // The QObject parent is the main window, which owns and deletes the area, so the pointer is
    // not kept here.
    new MoneyArea(main);
}
