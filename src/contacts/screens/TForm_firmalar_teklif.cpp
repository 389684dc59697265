/*
 * The offer window has a card bound to ZQuery_firmalar_teklif with a company picker, an editable
 * grid of the offer's lines from ZQuery_firmalar_teklif_detay, and read-only totals. The picker
 * isn't bound to a field. fillCompanyNames refills it from the company dataset, it follows
 * firma_adi when the current offer changes, and it copies the chosen company into the offer
 * through Offers::copyCompany. Saving goes through Offers::save after any cell edit in progress is
 * committed. Printing loads the TeklifFormu.fr3 template into the shared report component.
 */
#include "contacts/screens/TForm_firmalar_teklif.h"

#include "contacts/Offers.h"
#include "contacts/screens/CardLayout.h"
#include "data/DataModule.h"
#include "report/ReportComponent.h"
#include "report/screens/ReportPreviewDialog.h"
#include "report/screens/TfrmRaporTasarimi.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/DbMemo.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm_firmalar_teklif::TForm_firmalar_teklif(TDataModule1 &dm, ReportComponent &report, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dm(dm), m_report(report)
{
    setObjectName(u"TForm_firmalar_teklif"_s);
    setWindowTitle(u"Firma Teklifleri"_s);
    Dataset *t = dm.ZQuery_firmalar_teklif;
    Dataset *lines = dm.ZQuery_firmalar_teklif_detay;
    // Preview goes through this stored callable, which opens ReportPreviewDialog over this window.
    m_preview = [this](ReportComponent &r) { ReportPreviewDialog::preview(r, this); };

    auto *bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    dxBarButtonYeni = bar->addAction(QIcon::fromTheme(u"list-add"_s), u"Yeni Kayıt"_s, this,
                                     &TForm_firmalar_teklif::yeniKayit);
    B_Kaydet = bar->addAction(QIcon::fromTheme(u"document-save"_s), u"Kaydet"_s, this, [this] { kaydet(); });
    B_Duzenle = bar->addAction(QIcon::fromTheme(u"document-edit"_s), u"Düzenle"_s, this,
                               &TForm_firmalar_teklif::duzenle);
    B_Sil = bar->addAction(QIcon::fromTheme(u"list-remove"_s), u"Sil"_s, this, &TForm_firmalar_teklif::sil);
    // Yazdır and Rapor Tasarımı sit in a menu under one tool button, which opens the menu at once
    // on click.
    auto *printMenu = new QMenu(this);
    B_Yazdir = printMenu->addAction(QIcon::fromTheme(u"document-print"_s), u"Yazdır"_s, this,
                                    &TForm_firmalar_teklif::yazdir);
    B_RaporTasarimi = printMenu->addAction(QIcon::fromTheme(u"document-edit"_s), u"Rapor Tasarımı"_s, this,
                                           &TForm_firmalar_teklif::raporTasarimi);
    auto *printButton = new QToolButton;
    printButton->setText(u"Yazdır"_s);
    printButton->setIcon(QIcon::fromTheme(u"document-print"_s));
    printButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    printButton->setPopupMode(QToolButton::InstantPopup);
    printButton->setMenu(printMenu);
    bar->addWidget(printButton);
    B_Kaydet->setEnabled(false);

    auto *box = new QGroupBox;
    CardLayout card(box);
    const auto line = [&](const QString &field) {
        auto *e = new DbLineEdit(t, field);
        e->setObjectName(field);
        return e;
    };
    const auto digits = [&](const QString &field) {
        DbLineEdit *e = line(field);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
        return e;
    };
    auto *no = line(u"siparis_no"_s);
    // The order number is shown but never typed in.
    no->setReadOnly(true);
    card.place(u"Sipariş No"_s, no);
    card.place(u"Tarih"_s, new DbDateEdit(t, u"tarih"_s));
    cxDBDateEditGecerlilik = new DbDateEdit(t, u"gecerlilik_tarihi"_s);
    cxDBDateEditGecerlilik->setObjectName(u"cxDBDateEditGecerlilik"_s);
    card.place(u"Geçerlilik Tarihi"_s, cxDBDateEditGecerlilik);
    auto *firm = new QWidget;
    auto *firmLay = new QHBoxLayout(firm);
    firmLay->setContentsMargins(0, 0, 0, 0);
    // The picker lists company names; NoInsert keeps typed text out of the item list.
    cxLookupComboBoxFirma = new QComboBox;
    cxLookupComboBoxFirma->setObjectName(u"cxLookupComboBoxFirma"_s);
    cxLookupComboBoxFirma->setEditable(true);
    cxLookupComboBoxFirma->setInsertPolicy(QComboBox::NoInsert);
    // Both a pick from the list and the end of typing lead to companyChosen, which returns early
    // when the text equals the offer's firma_adi.
    connect(cxLookupComboBoxFirma, &QComboBox::activated, this, &TForm_firmalar_teklif::companyChosen);
    connect(cxLookupComboBoxFirma->lineEdit(), &QLineEdit::editingFinished, this,
            &TForm_firmalar_teklif::companyChosen);
    auto *crm = line(u"crm_kodu"_s);
    crm->setMaximumWidth(110);
    firmLay->addWidget(cxLookupComboBoxFirma, 1);
    firmLay->addWidget(crm);
    card.place(u"Firma Adı / Kodu"_s, firm);
    card.place(u"Yetkili"_s, line(u"yetkili_ad_soyad"_s));
    auto *phones = new QWidget;
    auto *phoneLay = new QHBoxLayout(phones);
    phoneLay->setContentsMargins(0, 0, 0, 0);
    // Telefon and Fax share one cell and take digits only, an empty value included.
    E_Telefon = digits(u"telefon"_s);
    E_Fax = digits(u"fax"_s);
    phoneLay->addWidget(E_Telefon, 1);
    phoneLay->addWidget(new QLabel(u"Fax"_s));
    phoneLay->addWidget(E_Fax, 1);
    card.place(u"Telefon /"_s, phones);
    card.place(u"E-Mail Adresi"_s, line(u"email_adresi"_s));
    card.place(u"İl/İlçe"_s, line(u"il_ilce"_s));
    auto *adres = new DbMemo(t, u"adres"_s);
    adres->setMaximumHeight(48);
    card.place(u"Adresi"_s, adres, true);

    cxGridSatirlar = new DataGrid;
    cxGridSatirlar->setObjectName(u"cxGridSatirlar"_s);
    cxGridSatirlar->setDataset(lines);
    cxGridSatirlar->setVisibleFields({u"urun_adi"_s, u"miktar"_s, u"fiyati"_s, u"tutari"_s});
    cxGridSatirlar->setColumnWidth(u"urun_adi"_s, 420);
    cxGridSatirlar->setFilterRowVisible(false);
    // Lines are edited in the grid itself, and Enter appends a new line. The tutari and
    // firmalar_teklif_id columns can't be typed into.
    cxGridSatirlar->setEditable(true);
    cxGridSatirlar->setAppendOnEnter(true);
    cxGridSatirlar->setColumnReadOnly(u"tutari"_s);
    cxGridSatirlar->setColumnReadOnly(u"firmalar_teklif_id"_s);
    cxGridSatirlar->setDeleteQuestion(u"Seçili olan satır silinsin mi?"_s);
    // The amount follows quantity and price as they are typed, and whenever the
    // focused column changes.
    connect(lines, &Dataset::fieldChanged, this, [this, lines](const QString &field) {
        // Field names match case-insensitively, so "Miktar" recomputes the amount just as "miktar"
        // does.
        if (field.compare(u"miktar"_s, Qt::CaseInsensitive) == 0 ||
            field.compare(u"fiyati"_s, Qt::CaseInsensitive) == 0)
            Offers::updateLineAmount(*lines);
        // A line change while editing makes the offer savable, like a change to the offer itself.
        if (lines->isEditing())
            B_Kaydet->setEnabled(true);
    });
    connect(cxGridSatirlar, &DataGrid::currentFieldChanged, this, [lines] {
        if (lines->isEditing())
            Offers::updateLineAmount(*lines);
    });

    auto *totals = new QHBoxLayout;
    totals->addStretch();
    // Totals are bound to the offer row and shown read-only and right-aligned.
    for (const auto &[field, caption] :
         {std::pair{u"toplam"_s, u"Toplam"_s}, std::pair{u"kdv"_s, u"%18 KDV"_s},
          std::pair{u"genel_toplam"_s, u"Genel Toplam"_s}}) {
        auto *e = line(field);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(140);
        totals->addWidget(new QLabel(caption));
        totals->addWidget(e);
    }

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(bar);
    lay->addWidget(box);
    lay->addWidget(cxGridSatirlar, 1);
    lay->addLayout(totals);

    connect(t, &Dataset::fieldChanged, this, [this, t] {
        if (t->isEditing())
            B_Kaydet->setEnabled(true);
    });
    connect(t, &Dataset::stateChanged, this, &TForm_firmalar_teklif::updateEnabling);
    // The picker's text is copied from firma_adi whenever the current offer changes, and cleared
    // when there is no current row; the combo's own signals are blocked meanwhile.
    connect(t, &Dataset::currentRowChanged, this, [this, t] {
        const QSignalBlocker block(cxLookupComboBoxFirma);
        cxLookupComboBoxFirma->setEditText(t->currentRow() >= 0 ? t->text(u"firma_adi"_s) : QString());
    });
    resize(940, 700);
}

// Reopens the company list through Offers::openCompanies and rebuilds the picker's items from
// firma_adi of every row. The edit text is saved before clear() and put back after, so refilling
// doesn't change what the user sees.
void TForm_firmalar_teklif::fillCompanyNames()
{
    Offers::openCompanies(m_dm);
    const QSignalBlocker block(cxLookupComboBoxFirma);
    const QString shown = cxLookupComboBoxFirma->currentText();
    cxLookupComboBoxFirma->clear();
    Dataset *f = m_dm.ZQuery_firmalar;
    for (int r = 0; r < f->recordCount(); ++r)
        cxLookupComboBoxFirma->addItem(f->value(r, u"firma_adi"_s).toString());
    cxLookupComboBoxFirma->setEditText(shown);
}

// Company names are filled before the offer datasets are opened. The picker is then set from the
// current offer's firma_adi directly, just as on a row change.
void TForm_firmalar_teklif::showCard()
{
    fillCompanyNames();
    Dataset *t = m_dm.ZQuery_firmalar_teklif;
    if (!t->isOpen())
        t->open();
    if (!m_dm.ZQuery_firmalar_teklif_detay->isOpen())
        m_dm.ZQuery_firmalar_teklif_detay->open();
    {
        const QSignalBlocker block(cxLookupComboBoxFirma);
        cxLookupComboBoxFirma->setEditText(t->currentRow() >= 0 ? t->text(u"firma_adi"_s) : QString());
    }
    updateEnabling();
    show();
    raise();
    activateWindow();
}

void TForm_firmalar_teklif::updateEnabling()
{
    Dataset *t = m_dm.ZQuery_firmalar_teklif;
    // Kaydet goes off only when neither the offer nor a line is being edited.
    if (!t->isEditing() && !m_dm.ZQuery_firmalar_teklif_detay->isEditing())
        B_Kaydet->setEnabled(false);
    dxBarButtonYeni->setEnabled(t->state() != Dataset::State::Insert);
    // Lines belong to a saved offer.
    cxGridSatirlar->setVisible(t->state() != Dataset::State::Insert);
}

// Opens the offer dataset if needed, and a failed open or append changes nothing. For the new
// offer, the picker is emptied and Kaydet enabled before any field changes.
void TForm_firmalar_teklif::yeniKayit()
{
    Dataset *t = m_dm.ZQuery_firmalar_teklif;
    if (!t->isOpen() && !t->open())
        return;
    if (!t->append())
        return;
    {
        const QSignalBlocker block(cxLookupComboBoxFirma);
        cxLookupComboBoxFirma->setEditText(QString());
    }
    updateEnabling();
    B_Kaydet->setEnabled(true);
    cxDBDateEditGecerlilik->setFocus();
}

bool TForm_firmalar_teklif::kaydet()
{
    // The toolbar takes no focus: a cell still being typed is part of the save.
    cxGridSatirlar->commitEdit();
    // An empty error text means failure with nothing to show from here.
    QString error;
    if (!Offers::save(m_dm, &error)) {
        if (!error.isEmpty())
            AppMessages::error(error, QString(), this);
        return false;
    }
    updateEnabling();
    // Kaydet is switched off whatever updateEnabling decided from the edit states.
    B_Kaydet->setEnabled(false);
    return true;
}

void TForm_firmalar_teklif::duzenle()
{
    if (m_dm.ZQuery_firmalar_teklif->edit())
        B_Kaydet->setEnabled(true);
}

// Asks first; Offers::removeCurrent does the removal, and its error text is shown on failure.
void TForm_firmalar_teklif::sil()
{
    if (m_dm.ZQuery_firmalar_teklif->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan Teklif silinsin mi?"_s, MessageSink::Icon::Question, QString(), this))
        return;
    QString error;
    if (!Offers::removeCurrent(m_dm, &error)) {
        AppMessages::error(error, QString(), this);
        return;
    }
    AppMessages::info(u"Teklif başarıyla silindi"_s, QString(), this);
}

void TForm_firmalar_teklif::companyChosen()
{
    // The text is trimmed, so "  ABC " is looked up as "ABC". Nothing happens for an empty name,
    // with no current offer, or when the name already equals the offer's firma_adi.
    const QString name = cxLookupComboBoxFirma->currentText().trimmed();
    Dataset *t = m_dm.ZQuery_firmalar_teklif;
    if (name.isEmpty() || t->currentRow() < 0 || name == t->text(u"firma_adi"_s))
        return;
    // A name no company has leaves the offer as it is, the picker included.
    const bool found = Offers::copyCompany(m_dm, name);
    // The names are refilled after the copy whether or not it found the company.
    fillCompanyNames();
    if (!found) {
        const QSignalBlocker block(cxLookupComboBoxFirma);
        cxLookupComboBoxFirma->setEditText(t->text(u"firma_adi"_s));
    }
}

void TForm_firmalar_teklif::yazdir()
{
    // The template is read from its file on every print, then prepared and handed to m_preview.
    m_report.loadFromFile(u"TeklifFormu.fr3"_s);
    m_report.prepare();
    m_preview(m_report);
}

void TForm_firmalar_teklif::raporTasarimi()
{
    // The file is loaded only if no template is in the component yet, so the designer opens on
    // whatever m_report already holds; the designer runs modally.
    if (!m_report.isTemplateLoaded())
        m_report.loadFromFile(u"TeklifFormu.fr3"_s);
    TfrmRaporTasarimi designer(m_report, this);
    designer.exec();
}

void TForm_firmalar_teklif::showEvent(QShowEvent *e)
{
    // Same placement rule as the other cards: only non-spontaneous shows re-place the window.
    QWidget::showEvent(e);
    if (!e->spontaneous()) {
        keepTitleInSight(this);
        centreOverParent(this);
    }
}

void TForm_firmalar_teklif::closeEvent(QCloseEvent *e)
{
    // A line edit is cancelled before the offer's own edit.
    for (Dataset *d : {m_dm.ZQuery_firmalar_teklif_detay, m_dm.ZQuery_firmalar_teklif})
        if (d->isEditing())
            d->cancel();
    QWidget::closeEvent(e);
}
