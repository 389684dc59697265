/*
 * Runs the Fatura navigation group. It builds the group's panel, keeps the invoice-lines dataset
 * ZQuery_Fatura_Hareket following the current row of the invoice header dataset ZQuery_Fatura
 * through satirlariAc, and binds the invoice, product and payment-type commands. The lists,
 * searches, screens and deletion all work on these two datasets in the data module and on the
 * session's FaturaYonu direction. After almost every change to the headers, satirlariAc runs
 * again, so the lines shown match the current invoice. A line edit in progress is never reloaded
 * over.
 */
#include "mainwindow/screens/InvoiceArea.h"

#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "finance/Fatura.h"
#include "finance/FaturaArama.h"
#include "finance/FaturaKayit.h"
#include "finance/FinanceLists.h"
#include "finance/screens/TForm_Faturalar.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "finance/screens/TForm_Urunler.h"
#include "finance/screens/TForm_odemeturu.h"
#include "mainwindow/screens/ListSearchPanel.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "mainwindow/screens/TraineeArea.h"
#include "report/ReportComponent.h"
#include "report/screens/ReportPreviewDialog.h"
#include "session/Oturum.h"
#include "ui/WindowPlacement.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The page name keeps its two trailing spaces. Every comparison against the active or activated
// page must match it exactly.
const QString faturalarSayfasi = u"Faturalar  "_s;

} // namespace

InvoiceArea::InvoiceArea(TfrmAnaForm &main) : QObject(&main), m_main(main)
{
    TDataModule1 &dm = m_main.dataModule();
    m_main.navigationBar()->setGroupPanel(TfrmAnaForm::Fatura, faturaPaneli());
    // Switching to the Fatura group reloads the lines for the current invoice.
    m_main.addNavigationHook(TfrmAnaForm::Fatura, [this] { satirlariAc(); });
    connect(&m_main, &TfrmAnaForm::innerPageActivated, this, &InvoiceArea::sayfaAcildi);
    connect(dm.ZQuery_Fatura, &Dataset::currentRowChanged, this, [this] {
        // Lines follow the header only while the invoice list page is active and the header is not
        // being edited. This way, moving rows elsewhere or during an edit does not reload them.
        if (m_main.activeInnerPage() == faturalarSayfasi && !m_main.dataModule().ZQuery_Fatura->isEditing())
            satirlariAc();
    });
    installCommands();
}

void InvoiceArea::satirlariAc()
{
    Dataset *f = m_main.dataModule().ZQuery_Fatura;
    Dataset *h = m_main.dataModule().ZQuery_Fatura_Hareket;
    // Reloading now would drop the line edit in progress, so the current lines are kept.
    if (h->isEditing())
        return;
    // An empty document number is passed when the header is closed or has no current row.
    FaturaKayit::satirlariAc(*h,
                             f->isOpen() && f->currentRow() >= 0 ? f->text(u"fatura_belge_no"_s) : QString());
}

void InvoiceArea::faturaListesi(int yon)
{
    TDataModule1 &dm = m_main.dataModule();
    m_main.activateInnerPage(faturalarSayfasi);
    // The direction is 0 for all invoices, negative for purchases and positive for sales. For
    // example, faturaListesi(-1) sets FaturaYonu to -1 and the caption to "Fatura Alış".
    m_main.session().FaturaYonu = yon;
    m_main.navigationBar()->setGroupCaption(TfrmAnaForm::Fatura, yon == 0  ? u"Fatura Tümü"_s
                                                                 : yon < 0 ? u"Fatura Alış"_s
                                                                           : u"Fatura Satış"_s);
    Dataset *f = dm.ZQuery_Fatura;
    // Closing and clearing the parameters first means the previous list's filter does not carry
    // into the reopened query.
    f->close();
    f->clearParams();
    openInvoices(dm, yon);
    satirlariAc();
}

void InvoiceArea::urunEkraniModal()
{
    TForm_Urunler ekran(m_main.dataModule(), &m_main);
    ekran.exec();
}

QWidget *InvoiceArea::aramaPaneli(QWidget *parent)
{
    auto *arama = new ListSearchPanel(FaturaArama::kolonlar(),
                                      {u"F_Fatura_Kolon"_s, u"F_Fatura_Alan"_s, u"R_Icinde_olan_Fatura"_s,
                                       u"R_ile_Baslayan_Fatura"_s, u"R_Aynen_Fatura"_s, u"F_FaturaBas"_s,
                                       u"F_FaturaBit"_s, u"cxCheckBox_ile_fatura"_s, u"B_FaturaAra"_s},
                                      u"İle"_s, parent);
    arama->setColumnPlaceholder(u"Alan Seçin"_s);
    arama->setDateColumn(&FaturaArama::tarihKolonu);
    arama->setChoices([this](const QString &kolon) {
        // Only "Depo Adı" takes its choices from the data. Every other column gets FaturaArama's
        // fixed values.
        if (kolon != u"Depo Adı"_s)
            return FaturaArama::hazirDegerler(kolon);
        QStringList depolar;
        Dataset *a = m_main.dataModule().ZQuery_Araclar;
        // The query is opened on first use, and the "tanim" of each of its rows becomes a choice.
        if (!a->isOpen())
            a->open();
        for (int i = 0; i < a->recordCount(); ++i)
            depolar.append(a->value(i, u"tanim"_s).toString());
        return depolar;
    });
    connect(arama, &ListSearchPanel::searchRequested, arama, [this, arama] {
        Dataset *f = m_main.dataModule().ZQuery_Fatura;
        // A successful search reloads the lines for the new current invoice. On failure, a message
        // appears only if the dataset reports an error text, so a false result with no error shows
        // nothing.
        if (FaturaArama::ara(*f, arama->column(), arama->value(), arama->match(),
                             arama->from(), arama->to()))
            satirlariAc();
        else if (!f->lastError().isEmpty())
            AppMessages::error(f->lastError(), QString(), &m_main);
    });
    return arama;
}

QWidget *InvoiceArea::faturaPaneli()
{
    auto *panel = new QWidget;
    auto *lay = new QVBoxLayout(panel);
    // The lambdas capture panel and lay by reference and are used only while this function runs.
    // The click connections use panel as their context, so they end with the panel.
    auto oge = [&](const QString &caption, std::function<void()> f) {
        auto *b = new QPushButton(caption, panel);
        b->setFlat(true);
        b->setStyleSheet(u"text-align: left;"_s);
        // An item with no function is shown as a disabled button.
        if (f)
            connect(b, &QPushButton::clicked, panel, [f = std::move(f)] { f(); });
        else
            b->setEnabled(false);
        lay->addWidget(b);
    };
    auto baslik = [&](const QString &t) {
        auto *l = new QLabel(u"<b>%1</b>"_s.arg(t), panel);
        lay->addWidget(l);
    };
    baslik(u"Stok"_s);
    oge(u"Stok Kartları"_s, [this] { urunEkraniModal(); });
    oge(u"Stok Mevcudu"_s, [this] { m_main.activateInnerPage(u"Stok Mevcudu"_s); });
    baslik(u"Faturalar"_s);
    oge(u"Satış Faturaları"_s, [this] { faturaListesi(1); });
    oge(u"Alış Faturaları"_s, [this] { faturaListesi(-1); });
    oge(u"Tüm Faturalar"_s, [this] { faturaListesi(0); });
    oge(u"Fatura Raporları"_s, [this] { m_main.activateInnerPage(u"Fatura Stok Raporları"_s); });
    // listed, but they never did anything
    oge(u"30 Gündür Pasif"_s, {});
    oge(u"60 Gündür Pasif"_s, {});
    oge(u"90 Gündür Pasif"_s, {});
    baslik(u"Fatura Arama"_s);
    // The search box is built with the panel as its parent, so it is deleted with the panel.
    lay->addWidget(aramaPaneli(panel));
    lay->addStretch();
    return panel;
}

void InvoiceArea::sayfaAcildi(const QString &sayfa)
{
    TDataModule1 &dm = m_main.dataModule();
    if (sayfa == faturalarSayfasi) {
        satirlariAc();
    } else if (sayfa == u"Fatura Stok Raporları"_s) {
        // The stock-report page reuses the lines dataset with the report query, unless a line edit
        // is in progress.
        Dataset *h = dm.ZQuery_Fatura_Hareket;
        if (h->isEditing())
            return;
        h->close();
        h->clearParams();
        openInvoiceLineReport(dm);
    } else if (sayfa == u"Stok Mevcudu"_s) {
        // The stock query is reopened on every visit, so the page shows current stock.
        dm.ZQueryStokMevcudu->close();
        dm.ZQueryStokMevcudu->open();
    }
}

void InvoiceArea::faturaYazdir()
{
    ReportComponent &r = m_main.report();
    // After this, the invoice template is the one most recently loaded into the shared report,
    // which the report designer works on.
    r.loadFromFile(u"Fatura.fr3"_s);
    r.prepare();
    ReportPreviewDialog::preview(r, &m_main);
}

// "..." beside the customer: a new trainee on the registration form, in front of the
// invoice screen that asked for it.
void InvoiceArea::yeniKursiyer(bool fromModalScreen)
{
    // Not through "Kayıt &Ekle": that command waits for the trainee list's page.
    auto *trainees = m_main.findChild<TraineeArea *>();
    // The registration form belongs to the trainee area. Nothing happens when that area is
    // missing, or when the form did not come up visible after openForm.
    if (!trainees)
        return;
    trainees->openForm(TraineeArea::FormOpen::Add);
    Tkpx_Kayit_Formu *form = trainees->registrationForm();
    if (!form || !form->isVisible())
        return;
    if (fromModalScreen) {
        // A modal invoice screen blocks other windows, so the form is run over it. From the
        // modeless screen, raising the form is enough.
        runOverModalDialog(form);
    } else {
        form->raise();
        form->activateWindow();
    }
}

// The add and edit commands open a fresh modal screen each time.
void InvoiceArea::faturaEkraniModal()
{
    TForm_Faturalar ekran(m_main.dataModule(), &m_main);
    // The print and new-trainee callbacks are set before hazirla, and the modal variant asks
    // yeniKursiyer to run over the modal screen.
    ekran.setYazdir([this] { faturaYazdir(); });
    ekran.setYeniKursiyer([this] { yeniKursiyer(true); });
    ekran.hazirla();
    ekran.exec();
    // Lines are reloaded after the dialog closes, whatever it changed.
    satirlariAc();
}

// A double click on the list opens the one modeless screen on that invoice.
void InvoiceArea::faturaEkraniAc()
{
    Dataset *f = m_main.dataModule().ZQuery_Fatura;
    // The "gc" field is read as money and cut to whole lira. Only 1 or -1 changes FaturaYonu; any
    // other value, such as 0, keeps the previous direction.
    const int gc = int(Money::fromVariant(f->value(u"gc"_s)).wholeLira());
    if (gc == 1 || gc == -1)
        m_main.session().FaturaYonu = gc;
    if (!m_fatura) {
        m_fatura = new TForm_Faturalar(m_main.dataModule(), &m_main);
        // Delete-on-close makes the QPointer null after closing, so the next double click builds a
        // new screen with its callbacks set.
        m_fatura->setAttribute(Qt::WA_DeleteOnClose);
        m_fatura->setYazdir([this] { faturaYazdir(); });
        m_fatura->setYeniKursiyer([this] { yeniKursiyer(false); });
    }
    // The current header is put into edit mode before the screen prepares itself from it.
    f->edit();
    m_fatura->hazirla();
    m_fatura->show();
    m_fatura->raise();
}

void InvoiceArea::faturaSil()
{
    TDataModule1 &dm = m_main.dataModule();
    Dataset *f = dm.ZQuery_Fatura;
    // Without an open list and a current row there is nothing to delete, so no question is asked.
    if (!f->isOpen() || f->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan kayıt silinsin mi?"_s, MessageSink::Icon::Question, QString(),
                          &m_main))
        return;
    // the header and its lines go together or not at all
    const Fatura::Sonuc r = Fatura::sil(dm.database(), f->value(u"id"_s).toLongLong());
    if (!r.ok) {
        AppMessages::error(r.hata, QString(), &m_main);
        return;
    }
    // The list is refreshed from the database, then the lines of whatever row is now current are
    // loaded.
    f->refresh();
    satirlariAc();
    AppMessages::info(u"Fatura kaydı başarıyla silindi"_s, QString(), &m_main);
}

void InvoiceArea::installCommands()
{
    m_main.setCommandHandler(Cmd::FaturaIcerigi, [this] {
        TDataModule1 &d = m_main.dataModule();
        // The products and payment-type screens are created once and then reused. Their queries
        // are closed and reopened on every command, after the screen is shown.
        if (!m_urunler)
            m_urunler = new TForm_Urunler(d, &m_main);
        m_urunler->show();
        m_urunler->raise();
        d.ZQuery_Urunler->close();
        openProducts(d);
    });
    m_main.setCommandHandler(Cmd::OdemeTurleri, [this] {
        TDataModule1 &d = m_main.dataModule();
        if (!m_odemeTurleri)
            m_odemeTurleri = new TForm_odemeturu(d, &m_main);
        m_odemeTurleri->show();
        m_odemeTurleri->raise();
        d.ZQueryOdemeTurleri->close();
        openPaymentTypes(d);
    });

    m_main.setCommandHandler(Cmd::FaturaEkle, [this] {
        Dataset *f = m_main.dataModule().ZQuery_Fatura;
        if (!f->isOpen())
            f->open();
        // The screen opens only if a new header row could be appended. Before that, the list is
        // opened when it is closed.
        if (f->append())
            faturaEkraniModal();
    });
    m_main.setCommandHandler(Cmd::FaturaDuzenle, [this] {
        Dataset *f = m_main.dataModule().ZQuery_Fatura;
        // Editing needs an open list, a current row and a successful edit() call; otherwise
        // nothing opens.
        if (!f->isOpen() || f->currentRow() < 0 || !f->edit())
            return;
        faturaEkraniModal();
    });
    m_main.setCommandHandler(Cmd::FaturaSil, [this] { faturaSil(); });
    // When this grid is present, activating a row opens the modeless invoice screen on that row.
    if (DataGrid *g = m_main.grid(u"cxGridDBTableView7"_s)) {
        connect(g, &DataGrid::activated, this, [this](int) { faturaEkraniAc(); });
        // the server's own keys against shared numbers, nothing to read
        g->setColumnHidden(u"satis_belge_no"_s);
        g->setColumnHidden(u"alis_belge_anahtari"_s);
    }
}

void installInvoiceArea(TfrmAnaForm &main)
{
    new InvoiceArea(main);
}
