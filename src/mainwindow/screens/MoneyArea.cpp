#include "mainwindow/screens/MoneyArea.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "finance/Kasa.h"
#include "mainwindow/TaksitListeleri.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "session/Oturum.h"
#include "ui/AppMessages.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace TaksitListeleri;

namespace {

struct TaksitPaneli
{
    QString kip = u"Ödenmeyenler"_s;
    QPointer<QCalendarWidget> takvim;
    QPointer<QLabel> baslik;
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
    return panel;
}

} // namespace

void installMoneyArea(TfrmAnaForm &main)
{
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
}
