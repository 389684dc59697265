#include "mainwindow/screens/InvoiceArea.h"

#include "data/DataModule.h"
#include "finance/Fatura.h"
#include "finance/FaturaArama.h"
#include "finance/FaturaKayit.h"
#include "finance/FinanceLists.h"
#include "finance/screens/TForm_Faturalar.h"
#include "finance/screens/TForm_Urunler.h"
#include "finance/screens/TForm_odemeturu.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "registration/Belgeler.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "report/ReportComponent.h"
#include "report/screens/ReportPreviewDialog.h"
#include "session/Oturum.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString faturalarSayfasi = u"Faturalar  "_s;

Belgeler &belgeler(TfrmAnaForm &main)
{
    if (auto *b = main.findChild<Belgeler *>(u"Belgeler"_s))
        return *b;
    auto *b = new Belgeler(main.dataModule(), raporBileseni(main), &main);
    b->setObjectName(u"Belgeler"_s);
    b->setKullaniciAdiSoyadi(main.session().AdiSoyadi);
    b->setGoster([&main] { ReportPreviewDialog::preview(raporBileseni(main), &main); });
    return *b;
}

void satirlariAc(TfrmAnaForm &main)
{
    Dataset *f = main.dataModule().ZQuery_Fatura;
    Dataset *h = main.dataModule().ZQuery_Fatura_Hareket;
    if (h->isEditing())
        return;
    FaturaKayit::satirlariAc(*h,
                             f->isOpen() && f->currentRow() >= 0 ? f->text(u"fatura_belge_no"_s) : QString());
}

void faturaListesi(TfrmAnaForm &main, int yon)
{
    TDataModule1 &dm = main.dataModule();
    main.activateInnerPage(faturalarSayfasi);
    main.session().FaturaYonu = yon;
    main.navigationBar()->setGroupCaption(TfrmAnaForm::Fatura, yon == 0  ? u"Fatura Tümü"_s
                                                               : yon < 0 ? u"Fatura Alış"_s
                                                                         : u"Fatura Satış"_s);
    Dataset *f = dm.ZQuery_Fatura;
    f->close();
    f->clearParams();
    openInvoices(dm, yon);
    satirlariAc(main);
}

void urunEkraniModal(TfrmAnaForm &main)
{
    TForm_Urunler ekran(main.dataModule(), &main);
    ekran.exec();
}

QWidget *aramaPaneli(TfrmAnaForm &main, QWidget *parent)
{
    TfrmAnaForm *ana = &main;
    auto *w = new QWidget(parent);
    auto *lay = new QGridLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *kolon = new QComboBox(w);
    kolon->setObjectName(u"F_Fatura_Kolon"_s);
    kolon->setPlaceholderText(u"Alan Seçin"_s);
    kolon->addItems(FaturaArama::kolonlar());
    kolon->setCurrentIndex(-1);
    auto *alan = new QComboBox(w);
    alan->setObjectName(u"F_Fatura_Alan"_s);
    alan->setEditable(true);
    alan->setEnabled(false);
    auto *icinde = new QRadioButton(u"içinde olan"_s, w);
    icinde->setChecked(true);
    auto *baslayan = new QRadioButton(u"ile başlayan"_s, w);
    auto *aynen = new QRadioButton(u"aynen"_s, w);
    auto *bas = new QDateEdit(QDate::currentDate(), w);
    auto *bit = new QDateEdit(QDate::currentDate(), w);
    for (QDateEdit *d : {bas, bit}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd.MM.yyyy"_s);
        d->setEnabled(false);
    }
    auto *basEtiketi = new QLabel(u"Tarihleri"_s, w);
    auto *bitEtiketi = new QLabel(u"Arasında"_s, w);
    basEtiketi->setEnabled(false);
    bitEtiketi->setEnabled(false);
    auto *ile = new QCheckBox(u"İle"_s, w);
    ile->setEnabled(false);
    auto *araDugmesi = new QPushButton(u"Ara"_s, w);
    araDugmesi->setEnabled(false);
    int r = 0;
    lay->addWidget(kolon, r++, 0, 1, 3);
    lay->addWidget(alan, r++, 0, 1, 3);
    for (QRadioButton *b : {icinde, baslayan, aynen})
        lay->addWidget(b, r++, 0, 1, 3);
    lay->addWidget(bas, r, 0, 1, 2);
    lay->addWidget(basEtiketi, r++, 2);
    lay->addWidget(bit, r, 0, 1, 2);
    lay->addWidget(bitEtiketi, r++, 2);
    lay->addWidget(ile, r, 0);
    lay->addWidget(araDugmesi, r++, 1, 1, 2);

    auto durum = [=] {
        const bool tarih = FaturaArama::tarihKolonu(kolon->currentText());
        const bool secili = kolon->currentIndex() >= 0;
        for (QWidget *x : std::initializer_list<QWidget *>{bas, bit, basEtiketi, bitEtiketi, ile})
            x->setEnabled(secili && tarih);
        for (QWidget *x : std::initializer_list<QWidget *>{alan, icinde, baslayan, aynen})
            x->setEnabled(secili && !tarih);
        araDugmesi->setEnabled(secili && (tarih || !alan->currentText().isEmpty()));
    };
    QObject::connect(kolon, &QComboBox::currentIndexChanged, w, [=] {
        alan->clear();
        if (kolon->currentText() == u"Depo Adı"_s) {
            Dataset *a = ana->dataModule().ZQuery_Araclar;
            if (!a->isOpen())
                a->open();
            for (int i = 0; i < a->recordCount(); ++i)
                alan->addItem(a->value(i, u"tanim"_s).toString());
        } else {
            alan->addItems(FaturaArama::hazirDegerler(kolon->currentText()));
        }
        alan->setCurrentIndex(alan->count() > 0 ? 0 : -1);
        durum();
    });
    QObject::connect(alan, &QComboBox::editTextChanged, w, durum);
    auto ara = [=] {
        if (!araDugmesi->isEnabled())
            return;
        const FaturaArama::Kip kip = aynen->isChecked()      ? FaturaArama::Kip::Aynen
                                     : baslayan->isChecked() ? FaturaArama::Kip::IleBaslayan
                                                             : FaturaArama::Kip::IcindeOlan;
        Dataset *f = ana->dataModule().ZQuery_Fatura;
        if (FaturaArama::ara(*f, kolon->currentText(), alan->currentText(), kip, bas->date(), bit->date()))
            satirlariAc(*ana);
        else if (!f->lastError().isEmpty())
            AppMessages::error(f->lastError(), QString(), ana);
    };
    QObject::connect(araDugmesi, &QPushButton::clicked, w, ara);
    QObject::connect(alan->lineEdit(), &QLineEdit::returnPressed, w, ara);
    return w;
}

QWidget *faturaPaneli(TfrmAnaForm &main)
{
    auto *panel = new QWidget;
    auto *lay = new QVBoxLayout(panel);
    auto oge = [&](const QString &caption, std::function<void()> f) {
        auto *b = new QPushButton(caption, panel);
        b->setFlat(true);
        b->setStyleSheet(u"text-align: left;"_s);
        if (f)
            QObject::connect(b, &QPushButton::clicked, panel, [f = std::move(f)] { f(); });
        else
            b->setEnabled(false);
        lay->addWidget(b);
    };
    auto baslik = [&](const QString &t) {
        auto *l = new QLabel(u"<b>%1</b>"_s.arg(t), panel);
        lay->addWidget(l);
    };
    baslik(u"Stok"_s);
    oge(u"Stok Kartları"_s, [&main] { urunEkraniModal(main); });
    oge(u"Stok Mevcudu"_s, [&main] { main.activateInnerPage(u"Stok Mevcudu"_s); });
    baslik(u"Faturalar"_s);
    oge(u"Satış Faturaları"_s, [&main] { faturaListesi(main, 1); });
    oge(u"Alış Faturaları"_s, [&main] { faturaListesi(main, -1); });
    oge(u"Tüm Faturalar"_s, [&main] { faturaListesi(main, 0); });
    oge(u"Fatura Raporları"_s, [&main] { main.activateInnerPage(u"Fatura Stok Raporları"_s); });
    // listed, but they never did anything
    oge(u"30 Gündür Pasif"_s, {});
    oge(u"60 Gündür Pasif"_s, {});
    oge(u"90 Gündür Pasif"_s, {});
    baslik(u"Fatura Arama"_s);
    lay->addWidget(aramaPaneli(main, panel));
    lay->addStretch();
    return panel;
}

void sayfaAcildi(TfrmAnaForm &main, const QString &sayfa)
{
    TDataModule1 &dm = main.dataModule();
    if (sayfa == faturalarSayfasi) {
        satirlariAc(main);
    } else if (sayfa == u"Fatura Stok Raporları"_s) {
        Dataset *h = dm.ZQuery_Fatura_Hareket;
        if (h->isEditing())
            return;
        h->close();
        h->clearParams();
        openInvoiceLineReport(dm);
    } else if (sayfa == u"Stok Mevcudu"_s) {
        dm.ZQueryStokMevcudu->close();
        dm.ZQueryStokMevcudu->open();
    }
}

// The add and edit commands open a fresh modal screen each time.
void faturaEkraniModal(TfrmAnaForm &main)
{
    TForm_Faturalar ekran(main.dataModule(), &main);
    ekran.setYazdir([&main] {
        ReportComponent &r = raporBileseni(main);
        r.loadFromFile(u"Fatura.fr3"_s);
        r.prepare();
        ReportPreviewDialog::preview(r, &main);
    });
    ekran.setYeniKursiyer([&main] {
        if (QAction *a = main.command(u"kayitEkle"_s))
            a->trigger();
    });
    ekran.hazirla();
    ekran.exec();
    satirlariAc(main);
}

void faturaSil(TfrmAnaForm &main)
{
    TDataModule1 &dm = main.dataModule();
    Dataset *f = dm.ZQuery_Fatura;
    if (!f->isOpen() || f->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan kayıt silinsin mi?"_s, MessageSink::Icon::Question, QString(), &main))
        return;
    // the header and its lines go together or not at all
    const Fatura::Sonuc r = Fatura::sil(dm.database(), f->value(u"id"_s).toLongLong());
    if (!r.ok) {
        AppMessages::error(r.hata, QString(), &main);
        return;
    }
    f->refresh();
    satirlariAc(main);
    AppMessages::info(u"Fatura kaydı başarıyla silindi"_s, QString(), &main);
}

} // namespace

ReportComponent &raporBileseni(TfrmAnaForm &main)
{
    return main.report();
}

void installInvoiceArea(TfrmAnaForm &main)
{
    TDataModule1 &dm = main.dataModule();
    // the registration form's "Yazdır" menu: the documents, then the invoice prints
    Tkpx_Kayit_Formu::setSetupHook(
        u"belgeler"_s, [main = QPointer<TfrmAnaForm>(&main)](Tkpx_Kayit_Formu &form) {
            if (!main)
                return;
            Belgeler &b = belgeler(*main);
            for (const auto &[caption, handler] : b.kayitMenusu())
                form.addDocumentCommand(caption, handler);
            // the "Fatura" toolbar's prints, kept apart as their own menu
            QMenu *fatura = form.yazdirMenu()->addMenu(u"Fatura"_s);
            for (const auto &[caption, handler] : b.faturaMenusu())
                QObject::connect(fatura->addAction(caption), &QAction::triggered, fatura, handler);
        });
    main.navigationBar()->setGroupPanel(TfrmAnaForm::Fatura, faturaPaneli(main));
    main.addNavigationHook(TfrmAnaForm::Fatura, [&main] { satirlariAc(main); });
    QObject::connect(&main, &TfrmAnaForm::innerPageActivated, &main,
                     [&main](const QString &sayfa) { sayfaAcildi(main, sayfa); });
    QObject::connect(dm.ZQuery_Fatura, &Dataset::currentRowChanged, &main, [&main] {
        if (main.activeInnerPage() == faturalarSayfasi && !main.dataModule().ZQuery_Fatura->isEditing())
            satirlariAc(main);
    });

    main.setCommandHandler(u"faturaIcerigi"_s, [&main] {
        static QPointer<TForm_Urunler> ekran;
        TDataModule1 &d = main.dataModule();
        if (!ekran)
            ekran = new TForm_Urunler(d, &main);
        ekran->show();
        ekran->raise();
        d.ZQuery_Urunler->close();
        openProducts(d);
    });
    main.setCommandHandler(u"odemeTurleri"_s, [&main] {
        static QPointer<TForm_odemeturu> ekran;
        TDataModule1 &d = main.dataModule();
        if (!ekran)
            ekran = new TForm_odemeturu(d, &main);
        ekran->show();
        ekran->raise();
        d.ZQueryOdemeTurleri->close();
        openPaymentTypes(d);
    });

    main.setCommandHandler(u"fatura.ekle"_s, [&main] {
        Dataset *f = main.dataModule().ZQuery_Fatura;
        if (!f->isOpen())
            f->open();
        if (f->append())
            faturaEkraniModal(main);
    });
    main.setCommandHandler(u"fatura.duzenle"_s, [&main] {
        Dataset *f = main.dataModule().ZQuery_Fatura;
        if (!f->isOpen() || f->currentRow() < 0 || !f->edit())
            return;
        faturaEkraniModal(main);
    });
    main.setCommandHandler(u"fatura.sil"_s, [&main] { faturaSil(main); });
    if (DataGrid *g = main.grid(u"cxGridDBTableView7"_s)) {
        QObject::connect(g, &DataGrid::activated, &main, [&main](int) {
            static QPointer<TForm_Faturalar> ekran;
            Dataset *f = main.dataModule().ZQuery_Fatura;
            const int gc = int(Money::fromVariant(f->value(u"gc"_s)).wholeLira());
            if (gc == 1 || gc == -1)
                main.session().FaturaYonu = gc;
            if (!ekran) {
                ekran = new TForm_Faturalar(main.dataModule(), &main);
                ekran->setAttribute(Qt::WA_DeleteOnClose);
                ekran->setYazdir([&main] {
                    ReportComponent &r = raporBileseni(main);
                    r.loadFromFile(u"Fatura.fr3"_s);
                    r.prepare();
                    ReportPreviewDialog::preview(r, &main);
                });
            }
            f->edit();
            ekran->hazirla();
            ekran->show();
            ekran->raise();
        });
    }

    // the attendance certificates of the current trainee (ribbon "Sertifika")
    main.setCommandHandler(u"sertifika.3"_s, [&main] { belgeler(main).kursaKatilimBelgesi(); });
    main.setCommandHandler(u"sertifika.4"_s, [&main] { belgeler(main).seminerdeBasariBelgesi(); });
}
