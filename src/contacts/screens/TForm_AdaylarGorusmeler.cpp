/*
 * A child window for one interview row of ZQueryAdaylarGorusmeler, opened by the candidate card
 * either on a new row (showNew) or on the current row in edit mode (showEdit). Its drop-down lists
 * are read from files at every show and written back on close; the branch list is read-only here.
 * A successful Kaydet posts the row and closes the window, and closing with an edit still open
 * cancels it.
 */
#include "contacts/screens/TForm_AdaylarGorusmeler.h"

#include "data/DataModule.h"
#include "ui/AppMessages.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/DbMemo.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm_AdaylarGorusmeler::TForm_AdaylarGorusmeler(TDataModule1 &dm, const QString &settingsFolder,
                                                 QWidget *parent)
    : QWidget(parent, Qt::Window), m_dm(dm), m_lists(settingsFolder)
{
    setObjectName(u"TForm_AdaylarGorusmeler"_s);
    setWindowTitle(u"Aday Görüşmeleri"_s);
    Dataset *g = dm.ZQueryAdaylarGorusmeler;

    auto *bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    dxBarButtonYeni = bar->addAction(QIcon::fromTheme(u"list-add"_s), u"Yeni Kayıt"_s, this,
                                     &TForm_AdaylarGorusmeler::yeniKayit);
    B_Kaydet = bar->addAction(QIcon::fromTheme(u"document-save"_s), u"Kaydet"_s, this, [this] { kaydet(); });
    B_Duzenle = bar->addAction(QIcon::fromTheme(u"document-edit"_s), u"Düzenle"_s, this,
                               &TForm_AdaylarGorusmeler::duzenle);
    B_Sil = bar->addAction(QIcon::fromTheme(u"list-remove"_s), u"Sil"_s, this, &TForm_AdaylarGorusmeler::sil);

    // Unlike the candidate card, writable is chosen per list here: false means the list file is
    // only read.
    const auto combo = [&](const char *name, const QString &field, const QString &file, bool writable) {
        auto *c = new DbComboBox(g, field);
        c->setObjectName(QString::fromLatin1(name));
        m_lists.add(c, file, writable);
        return c;
    };
    auto *when = new QWidget;
    auto *whenLay = new QHBoxLayout(when);
    whenLay->setContentsMargins(0, 0, 0, 0);
    auto *date = new DbDateEdit(g, u"Tarih"_s);
    date->setObjectName(u"cxDBDateEditTarih"_s);
    auto *time = new DbLineEdit(g, u"Saat"_s);
    time->setObjectName(u"cxDBTimeEditSaat"_s);
    time->setMaximumWidth(90);
    whenLay->addWidget(date, 1);
    whenLay->addWidget(time);
    auto *who = new DbLineEdit(g, u"Ekleyen_Kullanici"_s);
    // The adding user is shown but never typed in.
    who->setReadOnly(true);
    // A branch is chosen from its list; the list is kept by the candidate card.
    cxDBComboBoxSube = combo("cxDBComboBoxSube", u"sube"_s, u"cxDBComboBoxSube.ini"_s, false);
    cxDBComboBoxSube->setEditable(false);
    cxDBComboBoxGorusmeSekli =
        combo("cxDBComboBoxGorusmeSekli", u"GorusmeSekli"_s, u"cxDBComboBoxGorusmeSekli.ini"_s, true);
    cxDBComboBoxGorusmeSonucu =
        combo("cxDBComboBoxGorusmeSonucu", u"GorusmeSonucu"_s, u"cxDBComboBoxGorusmeSonucu.ini"_s, true);
    cxDBComboBoxSatisOlmamaSebebi = combo("cxDBComboBoxSatisOlmamaSebebi", u"SatisOlmamaSebebi"_s,
                                          u"cxDBComboBoxSatisOlmamaSonucu.ini"_s, true);
    auto *next = new DbDateEdit(g, u"SonrakiGorusmeTarihi"_s);
    next->setObjectName(u"cxDBDateEditSonrakiGorusme"_s);
    auto *memo = new DbMemo(g, u"Aciklama"_s);
    memo->setObjectName(u"cxDBMemoAciklama"_s);

    auto *form = new QFormLayout;
    form->addRow(u"Görüşme Tarihi"_s, when);
    form->addRow(u"Ekleyen"_s, who);
    form->addRow(u"Şube"_s, cxDBComboBoxSube);
    form->addRow(u"Görüşme Şekli"_s, cxDBComboBoxGorusmeSekli);
    form->addRow(u"Görüşme Sonucu"_s, cxDBComboBoxGorusmeSonucu);
    form->addRow(u"Satış Olmama Sebebi"_s, cxDBComboBoxSatisOlmamaSebebi);
    form->addRow(u"Sonraki Arama Tarihi"_s, next);
    form->addRow(u"Açıklama"_s, memo);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(bar);
    lay->addLayout(form, 1);
    resize(520, 440);
}

// Lists are reread from their files on every show, so items the candidate card has written since
// then are picked up.
void TForm_AdaylarGorusmeler::showCard()
{
    m_lists.load();
    show();
    raise();
    activateWindow();
}

// If yeniKayit refuses because there is no saved candidate, the card still shows, on the current
// interview in browse state.
void TForm_AdaylarGorusmeler::showNew()
{
    showCard();
    yeniKayit();
}

// The result of duzenle isn't checked: if edit mode is refused, the card still shows the row and
// focuses Şube.
void TForm_AdaylarGorusmeler::showEdit()
{
    showCard();
    duzenle();
    cxDBComboBoxSube->setFocus();
}

void TForm_AdaylarGorusmeler::yeniKayit()
{
    Dataset *a = m_dm.ZQueryAdaylar;
    // An interview belongs to a saved candidate.
    if (a->currentRow() < 0 || a->value(u"id"_s).isNull())
        return;
    // Focus goes to Şube only when append succeeds.
    if (m_dm.ZQueryAdaylarGorusmeler->append())
        cxDBComboBoxSube->setFocus();
}

// Saves in browse state too by entering edit first. On success the card closes, and since the row
// is no longer editing, closeEvent has nothing to cancel.
bool TForm_AdaylarGorusmeler::kaydet()
{
    Dataset *g = m_dm.ZQueryAdaylarGorusmeler;
    if (g->currentRow() < 0)
        return false;
    if (!g->isEditing() && !g->edit())
        return false;
    if (!g->post())
        return false;
    close();
    return true;
}

// Kaydet isn't toggled on this card; it stays enabled throughout.
void TForm_AdaylarGorusmeler::duzenle()
{
    m_dm.ZQueryAdaylarGorusmeler->edit();
}

// Asks, removes the current interview, and confirms only when remove succeeds.
void TForm_AdaylarGorusmeler::sil()
{
    Dataset *g = m_dm.ZQueryAdaylarGorusmeler;
    if (g->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan kayıt silinsin mi?"_s, MessageSink::Icon::Question, QString(), this))
        return;
    if (g->remove())
        AppMessages::info(u"Kayıt başarıyla silindi"_s, QString(), this);
}

void TForm_AdaylarGorusmeler::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous()) {
        keepTitleInSight(this);
        centreOverParent(this);
    }
}

// Lists are written before any pending interview edit is cancelled.
void TForm_AdaylarGorusmeler::closeEvent(QCloseEvent *e)
{
    m_lists.save();
    if (m_dm.ZQueryAdaylarGorusmeler->isEditing())
        m_dm.ZQueryAdaylarGorusmeler->cancel();
    QWidget::closeEvent(e);
}
