/*
 * The company definitions window puts a filterable grid over ZQuery_firmalar above a card of
 * fields bound to the same dataset. Read-only calcBorc, calcAlacak and calcBakiye fields sit
 * below. Kaydet is enabled by an edit, an append or any field change while editing, and
 * updateEnabling switches it off when editing ends. Closing cancels what was not saved.
 */
#include "contacts/screens/TForm_firmalar.h"

#include "contacts/Companies.h"
#include "contacts/screens/CardLayout.h"
#include "data/DataModule.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/DbLineEdit.h"
#include "ui/DbMemo.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm_firmalar::TForm_firmalar(TDataModule1 &dm, QWidget *parent) : QWidget(parent, Qt::Window), m_dm(dm)
{
    setObjectName(u"TForm_firmalar"_s);
    setWindowTitle(u"Firma Tanımları"_s);
    Dataset *f = dm.ZQuery_firmalar;

    auto *bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    dxBarButtonYeni =
        bar->addAction(QIcon::fromTheme(u"list-add"_s), u"Yeni Kayıt"_s, this, &TForm_firmalar::yeniKayit);
    B_Kaydet = bar->addAction(QIcon::fromTheme(u"document-save"_s), u"Kaydet"_s, this, [this] { kaydet(); });
    B_Duzenle =
        bar->addAction(QIcon::fromTheme(u"document-edit"_s), u"Düzenle"_s, this, &TForm_firmalar::duzenle);
    B_Sil = bar->addAction(QIcon::fromTheme(u"list-remove"_s), u"Sil"_s, this, &TForm_firmalar::sil);
    B_Kaydet->setEnabled(false);

    cxGridFirmalar = new DataGrid;
    cxGridFirmalar->setObjectName(u"cxGridFirmalar"_s);
    cxGridFirmalar->setDataset(f);
    // Only four fields are listed in the grid; the rest are edited in the card below.
    cxGridFirmalar->setVisibleFields({u"id"_s, u"firma_adi"_s, u"yetkili_ad_soyad"_s, u"il_ilce"_s});
    cxGridFirmalar->setColumnWidth(u"firma_adi"_s, 320);
    cxGridFirmalar->setColumnWidth(u"yetkili_ad_soyad"_s, 200);
    // The filter row is the list's incremental search.
    cxGridFirmalar->setFilterRowVisible(true);

    auto *box = new QGroupBox;
    CardLayout card(box);
    const auto line = [&](const QString &field) {
        auto *e = new DbLineEdit(f, field);
        e->setObjectName(field);
        return e;
    };
    // Phone fields take digits only, and [0-9]* also accepts an empty value. So "02125551234" is
    // accepted, while a typed "-" or space is refused.
    const auto phone = [&](const QString &field) {
        DbLineEdit *e = line(field);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
        return e;
    };
    E_FirmaAdi = line(u"firma_adi"_s);
    // Wide, so Firma Adı spans columns 1 to 3 of row 0, and Yetkili and CRM Kodu start row 1 side
    // by side.
    card.place(u"Firma Adı"_s, E_FirmaAdi, true);
    card.place(u"Yetkili"_s, line(u"yetkili_ad_soyad"_s));
    card.place(u"CRM Kodu"_s, line(u"crm_kodu"_s));
    E_Telefon = phone(u"telefon"_s);
    card.place(u"Telefon"_s, E_Telefon);
    E_Fax = phone(u"fax"_s);
    card.place(u"Fax"_s, E_Fax);
    E_Cep1 = phone(u"cep1"_s);
    card.place(u"Cep Tel 1"_s, E_Cep1);
    E_Cep2 = phone(u"cep2"_s);
    card.place(u"Cep Tel 2"_s, E_Cep2);
    card.place(u"E-Mail Adresi"_s, line(u"email_adresi"_s));
    // The address editor and its Aç button share one cell, with the editor taking the spare width.
    auto *web = new QWidget;
    auto *webLay = new QHBoxLayout(web);
    webLay->setContentsMargins(0, 0, 0, 0);
    E_WebSayfasi = line(u"web_sayfasi"_s);
    B_WebSayfasi = new QToolButton;
    B_WebSayfasi->setObjectName(u"B_WebSayfasi"_s);
    B_WebSayfasi->setIcon(QIcon::fromTheme(u"internet-web-browser"_s));
    B_WebSayfasi->setText(u"Aç"_s);
    B_WebSayfasi->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_WebSayfasi->setToolTip(u"Web sayfasını aç"_s);
    connect(B_WebSayfasi, &QToolButton::clicked, this, &TForm_firmalar::openWebPage);
    webLay->addWidget(E_WebSayfasi, 1);
    webLay->addWidget(B_WebSayfasi);
    card.place(u"Web Sayfası"_s, web);
    card.place(u"İl/İlçe"_s, line(u"il_ilce"_s));
    card.place(u"Vergi Dairesi"_s, line(u"VergiDairesi"_s));
    card.place(u"Vergi No"_s, line(u"VergiNumarasi"_s));
    auto *adres = new DbMemo(f, u"adres"_s);
    adres->setMaximumHeight(52);
    // Memos are wide too, and each takes its own row even if the row before is half full: after
    // Vergi No fills half of row 6, Adresi starts row 7 and Durum Açıklaması row 8.
    card.place(u"Adresi"_s, adres, true);
    auto *durum = new DbMemo(f, u"durum_aciklamasi"_s);
    durum->setMaximumHeight(52);
    card.place(u"Durum Açıklaması"_s, durum, true);

    auto *balance = new QGroupBox(u"Bakiye  Bilgileri"_s);
    balance->setObjectName(u"cxGroupBoxBakiye"_s);
    auto *bl = new QHBoxLayout(balance);
    // The balance fields are read-only, right-aligned and bound to the company dataset like the
    // card.
    for (const auto &[field, caption] :
         {std::pair{u"calcBorc"_s, u"Borç"_s}, std::pair{u"calcAlacak"_s, u"Alacak"_s},
          std::pair{u"calcBakiye"_s, u"Bakiye"_s}}) {
        auto *e = new DbLineEdit(f, field);
        e->setObjectName(field);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        bl->addWidget(new QLabel(caption));
        bl->addWidget(e, 1);
    }

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(bar);
    lay->addWidget(cxGridFirmalar, 1);
    lay->addWidget(box);
    lay->addWidget(balance);

    // Kaydet turns on for field changes only while the row is being edited.
    connect(f, &Dataset::fieldChanged, this, [this, f] {
        if (f->isEditing())
            B_Kaydet->setEnabled(true);
    });
    connect(f, &Dataset::stateChanged, this, &TForm_firmalar::updateEnabling);
    resize(900, 700);
}

// Opens the dataset only if it is closed, so a reopened card keeps its current row.
void TForm_firmalar::showCard()
{
    if (!m_dm.ZQuery_firmalar->isOpen())
        m_dm.ZQuery_firmalar->open();
    updateEnabling();
    show();
    raise();
    activateWindow();
}

// Unlike the candidate and offer cards, no part of this window is hidden during an insert.
void TForm_firmalar::updateEnabling()
{
    Dataset *f = m_dm.ZQuery_firmalar;
    if (!f->isEditing())
        B_Kaydet->setEnabled(false);
    dxBarButtonYeni->setEnabled(f->state() != Dataset::State::Insert);
}

// The dataset isn't opened here, and if append fails nothing changes. Yeni Kayıt is switched off
// directly as well as through stateChanged.
void TForm_firmalar::yeniKayit()
{
    if (!m_dm.ZQuery_firmalar->append())
        return;
    B_Kaydet->setEnabled(true);
    dxBarButtonYeni->setEnabled(false);
    E_FirmaAdi->setFocus();
}

// Saves in browse state too by entering edit first. Returns false with no current row or on a
// failed edit or post.
bool TForm_firmalar::kaydet()
{
    Dataset *f = m_dm.ZQuery_firmalar;
    if (f->currentRow() < 0)
        return false;
    if (!f->isEditing() && !f->edit())
        return false;
    if (!f->post())
        return false;
    updateEnabling();
    return true;
}

// Kaydet follows the result of edit.
void TForm_firmalar::duzenle()
{
    if (m_dm.ZQuery_firmalar->edit())
        B_Kaydet->setEnabled(true);
}

// Asks before removing through Companies::removeCurrent; only success is reported from this card.
void TForm_firmalar::sil()
{
    if (m_dm.ZQuery_firmalar->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan firma silinsin mi?"_s, MessageSink::Icon::Question, QString(), this))
        return;
    QString error;
    if (!Companies::removeCurrent(m_dm, &error))
        return; // the dataset has shown why
    AppMessages::info(u"Firma başarıyla silindi"_s, QString(), this);
}

// Companies::webAddress gives an empty URL for text it rejects, and that case gets a warning with
// nothing opened. Otherwise the system's default handler opens the address.
void TForm_firmalar::openWebPage()
{
    const QUrl url = Companies::webAddress(E_WebSayfasi->text());
    if (url.isEmpty()) {
        AppMessages::warning(u"Web sayfası adresi http:// ya da https:// ile başlamalıdır."_s, QString(),
                             this);
        return;
    }
    QDesktopServices::openUrl(url);
}

// The window is re-placed only on shows the application asks for, not on window-system ones such
// as a restore.
void TForm_firmalar::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous()) {
        keepTitleInSight(this);
        centreOverParent(this);
    }
}

// Closing drops a pending edit; nothing is posted on close.
void TForm_firmalar::closeEvent(QCloseEvent *e)
{
    if (m_dm.ZQuery_firmalar->isEditing())
        m_dm.ZQuery_firmalar->cancel();
    QWidget::closeEvent(e);
}
