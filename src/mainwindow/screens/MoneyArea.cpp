#include "mainwindow/screens/MoneyArea.h"

#include "registration/screens/KursiyerOdemeAlani.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"

#include "courses/CourseLists.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "finance/FinanceLists.h"
#include "finance/Kasa.h"
#include "finance/screens/TForm_kasa.h"
#include "mainwindow/TaksitListeleri.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "registration/RegistrationLists.h"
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
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>

using namespace Qt::StringLiterals;
using namespace TaksitListeleri;

namespace {

struct TaksitPaneli
{
    QString kip = u"Ödenmeyenler"_s;
    QPointer<QCalendarWidget> takvim;
    QPointer<QLabel> baslik;
    QPointer<QSpinBox> pencereBas;
    QPointer<QSpinBox> pencereAdet;
    std::function<void()> devriHesapla;
    QPointer<TForm_kasa> kasaEkrani;
};

TaksitPaneli &durum()
{
    static TaksitPaneli p;
    return p;
}

void yukle(TfrmAnaForm &main, const Sorgu &s, const QString &kip = {})
{
    if (!kip.isEmpty())
        durum().kip = kip;
    Dataset *d = main.dataModule().ZQuery_Taksitler_Carili;
    if (!uygula(*d, s)) {
        AppMessages::error(d->lastError());
        return;
    }
    if (durum().baslik) {
        const QDate gun = durum().takvim ? durum().takvim->selectedDate() : QDate::currentDate();
        durum().baslik->setText(baslik(durum().kip, gun, d->rowCount()));
    }
}

// The cash screen: modal for a new movement, else the shared modeless one.
void kasaEkraniAc(TfrmAnaForm &main, TForm_kasa::Kip kip)
{
    TDataModule1 &dm = main.dataModule();
    auto *f = new TForm_kasa(dm, kip, main.session().ayarKlasoru(), &main);
    f->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(f, &TForm_kasa::kaydedildi, &main, [&main] {
        if (main.dataModule().ZQuery_Kasa->isOpen())
            main.dataModule().ZQuery_Kasa->refresh();
        if (durum().devriHesapla)
            durum().devriHesapla();
    });
    QObject::connect(f, &TForm_kasa::yazdirIstendi, &main, [&main, f](const QString &sablon) {
        MakbuzYazici::onizle(main.dataModule(), sablon, {}, f);
    });
    if (kip == TForm_kasa::Kip::Ekle) {
        f->exec();
        return;
    }
    if (durum().kasaEkrani)
        durum().kasaEkrani->close();
    durum().kasaEkrani = f;
    f->show();
}

// The instalment and payment rows of one trainee, in a window of their own.
void odemePaneliAc(TfrmAnaForm &main, int kursiyerId)
{
    TDataModule1 &dm = main.dataModule();
    QDialog dlg(&main);
    dlg.setObjectName(u"TaksitOdemeBilgileri"_s);
    dlg.setWindowTitle(u"Taksit / Ödeme Bilgileri"_s);
    dlg.resize(1100, 560);
    auto *lay = new QVBoxLayout(&dlg);
    auto *panel = new TaksitOdemePaneli(dm, kursiyerId, &dlg);
    lay->addWidget(panel);
    int kasaId = 0;
    QObject::connect(panel, &TaksitOdemePaneli::kasaHareketiIstendi, &dlg, [&dlg, &kasaId](int id) {
        kasaId = id;
        dlg.accept();
    });
    dlg.exec();
    // the trainee list shows the totals the payments just stored
    Dataset *k = dm.ZQuery_Kursiyerler;
    if (k->isOpen() && !k->isEditing())
        k->refresh();
    if (kasaId > 0) {
        main.selectNavigationGroup(TfrmAnaForm::Kasa);
        dm.ZQuery_Kasa->close();
        openCashRow(dm, kasaId);
    }
}

// "Arama" of the instalment group: by name (with the instalment window) or by one
// of the two dates.
QWidget *taksitAramasi(TfrmAnaForm &main, QWidget *parent)
{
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
    pBas->setRange(0, 100000000);
    auto *pAdet = new QSpinBox(box);
    pAdet->setObjectName(u"cxSpinEditTaksitKayitLimitBitis"_s);
    pAdet->setRange(0, 100000000);
    pAdet->setSingleStep(100);
    pAdet->setValue(100);
    g->addWidget(pBas, 10, 0);
    g->addWidget(pAdet, 10, 1);
    durum().pencereBas = pBas;
    durum().pencereAdet = pAdet;

    auto adMi = [kolon] { return kolon->currentIndex() == 0; };
    auto kolonDegisti = [=] {
        const bool ad = adMi();
        for (QRadioButton *r : radyolar)
            r->setEnabled(ad);
        alan->setEnabled(ad);
        for (QWidget *w : std::initializer_list<QWidget *>{bas, bit, ile, basEtiket, bitEtiket})
            w->setEnabled(!ad);
        ara->setEnabled(!kolon->currentText().isEmpty() &&
                        (!alan->currentText().isEmpty() || bas->isEnabled()));
    };
    QObject::connect(kolon, &QComboBox::currentIndexChanged, box, kolonDegisti);
    QObject::connect(alan, &QComboBox::currentTextChanged, box, [=] {
        if (adMi())
            ara->setEnabled(!alan->currentText().isEmpty());
    });
    QObject::connect(ara, &QPushButton::clicked, box, [=, &main] {
        if (adMi()) {
            yukle(main, adAramasi(alan->currentText(), Eslesme(eslesme->checkedId()), pBas->value(),
                                  pAdet->value()));
            return;
        }
        const auto k =
            kolon->currentIndex() == 1 ? AramaKolonu::TaksitOdemeTarihi : AramaKolonu::OdendigiTarih;
        yukle(main, tarihAramasi(k, bas->date(), bit->date()));
    });
    auto pencereYaz = [&main, pBas, pAdet] {
        Oturum &o = main.session();
        o.ODEME_KAYIT_BASLANGIC = pBas->value();
        o.ODEME_KAYIT_BITIS = pAdet->value();
        AyarDosyalari::writeOdemeKayitLimitleri(o.ayarKlasoru(), pBas->value(), pAdet->value());
    };
    QObject::connect(pBas, &QSpinBox::valueChanged, box, pencereYaz);
    QObject::connect(pAdet, &QSpinBox::valueChanged, box, pencereYaz);
    return box;
}

QWidget *taksitPaneli(TfrmAnaForm &main)
{
    auto *panel = new QWidget;
    auto *lay = new QVBoxLayout(panel);
    auto *takvim = new QCalendarWidget(panel);
    takvim->setObjectName(u"Takvim_Satis"_s);
    durum().takvim = takvim;
    lay->addWidget(new QLabel(u"Taksitler Takvimi"_s, panel));
    lay->addWidget(takvim);
    auto *bugun = new QPushButton(u"[ Bugüne Git ]"_s, panel);
    lay->addWidget(bugun);
    QObject::connect(bugun, &QPushButton::clicked, takvim,
                     [takvim] { takvim->setSelectedDate(QDate::currentDate()); });
    QObject::connect(takvim, &QCalendarWidget::clicked, panel,
                     [&main](QDate gun) { yukle(main, gunListesi(gun), u"Tarihli"_s); });
    lay->addWidget(new QLabel(u"Taksit Durumları"_s, panel));
    const QList<QPair<QString, Durum>> items{{u"Ödenenler Listesi"_s, Durum::Odenenler},
                                             {u"Ödenmeyenler Listesi"_s, Durum::Odenmeyenler},
                                             {u"Eksik Ödeyenler"_s, Durum::Eksik},
                                             {u"Tümü"_s, Durum::Tumu}};
    for (const auto &[caption, d] : items) {
        auto *b = new QPushButton(caption, panel);
        lay->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, panel,
                         [&main, d] { yukle(main, durumListesi(d), kip(d)); });
    }
    auto *geciken = new QPushButton(u"Gecikenler"_s, panel);
    lay->addWidget(geciken);
    QObject::connect(geciken, &QPushButton::clicked, panel,
                     [&main] { yukle(main, gecikenler(QDate::currentDate()), u"Ödenmeyenler"_s); });
    auto *odemeler = new QPushButton(u"Taksit / Ödeme Bilgileri"_s, panel);
    odemeler->setObjectName(u"odemeBilgileri"_s);
    lay->addWidget(odemeler);
    QObject::connect(odemeler, &QPushButton::clicked, panel, [&main] {
        Dataset *k = main.dataModule().ZQuery_Kursiyerler;
        if (!k->isOpen() || k->currentRow() < 0) {
            AppMessages::warning(u"Önce Kursiyer İşlemleri listesinden bir kursiyer seçiniz!"_s);
            return;
        }
        if (k->isEditing() && !k->post())
            return;
        odemePaneliAc(main, k->value(u"id"_s).toInt());
    });
    lay->addWidget(taksitAramasi(main, panel));
    main.addNavigationHook(TfrmAnaForm::Taksitler, [&main] {
        // the group opens on the instalment window, keeping the list mode
        const int bas = durum().pencereBas ? durum().pencereBas->value() : 0;
        const int adet = durum().pencereAdet ? durum().pencereAdet->value() : 100;
        yukle(main, pencereli(bas, adet));
    });
    auto *baslikEtiketi = new QLabel(u"Görüntülenen Taksit Sayısı :"_s, panel);
    baslikEtiketi->setObjectName(u"cxHeader2"_s);
    baslikEtiketi->setWordWrap(true);
    durum().baslik = baslikEtiketi;
    lay->addWidget(baslikEtiketi);
    lay->addStretch();
    return panel;
}

QWidget *kasaPaneli(TfrmAnaForm &main)
{
    auto *panel = new QWidget;
    auto *lay = new QVBoxLayout(panel);
    lay->addWidget(new QLabel(u"Devir Tutarı :"_s, panel));
    auto *devir = new QLineEdit(panel);
    devir->setObjectName(u"cxCurrencyEditDevirTutari"_s);
    devir->setReadOnly(true);
    lay->addWidget(devir);
    auto *kredi = new QCheckBox(u"Kredi Kartı Dahil"_s, panel);
    lay->addWidget(kredi);
    lay->addStretch();
    auto hesapla = [&main, devir, kredi] {
        QString error;
        const auto m = Kasa::DevirTutariniHesapla(main.dataModule().database(), kredi->isChecked(), &error);
        if (!m) {
            AppMessages::error(error);
            return;
        }
        devir->setText(m->toTurkish(2) + u" TL"_s);
    };
    QObject::connect(kredi, &QCheckBox::toggled, panel, hesapla);
    main.addNavigationHook(TfrmAnaForm::Kasa, hesapla);
    durum().devriHesapla = hesapla;
    return panel;
}

// From an instalment to its trainee, with its group current.
void kursiyereGit(TfrmAnaForm &main, int row)
{
    TDataModule1 &dm = main.dataModule();
    Dataset *t = dm.ZQuery_Taksitler_Carili;
    const QVariant grup = t->value(row, u"GKNo"_s);
    const QVariant kursiyer = t->value(row, u"id"_s);
    main.selectNavigationGroup(TfrmAnaForm::Kursiyer);
    dm.ZQuery_Grublar->close();
    openGroup(dm, grup);
    dm.ZQuery_Kursiyerler->close();
    openTrainee(dm, kursiyer);
}

} // namespace

void installMoneyArea(TfrmAnaForm &main)
{
    Tkpx_Kayit_Formu::setPaymentPanelFactory(
        [](Tkpx_Kayit_Formu &form) -> QWidget * { return new KursiyerOdemeAlani(form.dataModule()); });
    main.navigationBar()->setGroupPanel(TfrmAnaForm::Taksitler, taksitPaneli(main));
    main.navigationBar()->setGroupPanel(TfrmAnaForm::Kasa, kasaPaneli(main));
    main.setCommandHandler(u"pesinatlariIsle"_s, [&main] {
        TDataModule1 &dm = main.dataModule();
        QList<int> gruplar;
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
    main.setCommandHandler(u"kasa.ekle"_s, [&main] { kasaEkraniAc(main, TForm_kasa::Kip::Ekle); });
    if (DataGrid *g = main.grid(u"cxGridDBTableView6"_s))
        QObject::connect(g, &DataGrid::activated, &main,
                         [&main](int) { kasaEkraniAc(main, TForm_kasa::Kip::Goruntule); });
    main.setCommandHandler(u"taksitListesi"_s, [&main] {
        MakbuzYazici::onizle(main.dataModule(), u"TaksitListesi.fr3"_s, {}, &main);
    });
    if (DataGrid *g = main.grid(u"cxGridDBTableView3"_s))
        QObject::connect(g, &DataGrid::activated, &main, [&main](int row) { kursiyereGit(main, row); });
}
