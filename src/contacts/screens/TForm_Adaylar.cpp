/*
 * The candidate card window has toolbar actions and a two-column field grid bound to
 * ZQueryAdaylar. Below them, a tab shows the candidate's interviews from ZQueryAdaylarGorusmeler,
 * and its new and edit actions open a child interview card. The dataset's stateChanged signal
 * drives updateEnabling, which hides the interview tab during an insert and turns the interview
 * buttons off while the candidate is being edited. Drop-down lists are read from their files on
 * showCard and written on close, after the interview card has been closed and any unsaved
 * candidate edit cancelled.
 */
#include "contacts/screens/TForm_Adaylar.h"

#include "contacts/Candidates.h"
#include "contacts/screens/TForm_AdaylarGorusmeler.h"
#include "data/DataModule.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/DbCheckBox.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/DbMemo.h"
#include "ui/DbSpinBox.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm_Adaylar::TForm_Adaylar(TDataModule1 &dm, const QString &settingsFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dm(dm), m_lists(settingsFolder)
{
    setObjectName(u"TForm_Adaylar"_s);
    setWindowTitle(u"Aday Görüşmeleri"_s);

    auto *bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    dxBarButtonYeni =
        bar->addAction(QIcon::fromTheme(u"list-add"_s), u"Yeni Kayıt"_s, this, &TForm_Adaylar::yeniKayit);
    B_Kaydet = bar->addAction(QIcon::fromTheme(u"document-save"_s), u"Kaydet"_s, this, [this] { kaydet(); });
    B_Duzenle =
        bar->addAction(QIcon::fromTheme(u"document-edit"_s), u"Düzenle"_s, this, &TForm_Adaylar::duzenle);
    B_Sil = bar->addAction(QIcon::fromTheme(u"list-remove"_s), u"Sil"_s, this, &TForm_Adaylar::sil);
    // Kaydet starts off and is turned on only by an edit, an append or a field change while
    // editing.
    B_Kaydet->setEnabled(false);

    // Built once, parented to this card and reused by gorusmeYeni and gorusmeDuzenle; it gets the
    // same settings folder, so both cards read list files from one place.
    m_interviewCard = new TForm_AdaylarGorusmeler(dm, settingsFolder, this);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(bar);
    lay->addWidget(buildFields());
    lay->addWidget(buildInterviews(), 1);

    Dataset *a = dm.ZQueryAdaylar;
    // Any change of a candidate field makes the card savable.
    connect(a, &Dataset::fieldChanged, this, [this, a] {
        // Field changes outside edit state leave Kaydet as it is.
        if (a->isEditing())
            B_Kaydet->setEnabled(true);
    });
    // Every state change of the candidate dataset re-runs updateEnabling, so buttons and the
    // interview tab follow saves and cancels made anywhere on it.
    connect(a, &Dataset::stateChanged, this, &TForm_Adaylar::updateEnabling);
    resize(980, 700);
}

// Lays out caption/field pairs two to a row: pair column 0 takes grid columns 0 and 1, and pair
// column 1 takes 2 and 3. The 21 pairs placed here leave the last row half full (row 10, col 1),
// so the memo moves to row 11 and spans columns 1 to 3, and row 12 takes the spare height.
QWidget *TForm_Adaylar::buildFields()
{
    Dataset *a = m_dm.ZQueryAdaylar;
    auto *box = new QGroupBox(u"Aday Bilgileri"_s);
    auto *g = new QGridLayout(box);
    int row = 0;
    int col = 0;
    const auto place = [&](const QString &caption, QWidget *w) {
        g->addWidget(new QLabel(caption), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
        if (++col == 2) {
            col = 0;
            ++row;
        }
    };
    const auto line = [&](const char *name, const QString &field) {
        auto *e = new DbLineEdit(a, field);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    // Each combo is registered with m_lists as writable, so its list can grow with "+" and is
    // written back on close when it has a file.
    const auto combo = [&](const char *name, const QString &field, const QString &file) {
        auto *c = new DbComboBox(a, field);
        c->setObjectName(QString::fromLatin1(name));
        m_lists.add(c, file);
        return c;
    };

    // ID and registration date share one cell in a margin-less row, so they line up with the
    // single widgets around them.
    auto *idDate = new QWidget;
    auto *idLay = new QHBoxLayout(idDate);
    idLay->setContentsMargins(0, 0, 0, 0);
    auto *id = new DbLineEdit(a, u"id"_s);
    id->setObjectName(u"cxDBTextEditID"_s);
    id->setReadOnly(true);
    id->setMaximumWidth(80);
    idLay->addWidget(id);
    auto *date = new DbDateEdit(a, u"Kayit_Tarihi"_s);
    date->setObjectName(u"cxDBDateEditKayitTarihi"_s);
    idLay->addWidget(date, 1);
    place(u"Kayıt ID - Tarihi"_s, idDate);
    cxDBTextEditTCKimlikNo = line("cxDBTextEditTCKimlikNo", u"CuzdanTCKimlikNo"_s);
    place(u"TC Kimlik No"_s, cxDBTextEditTCKimlikNo);
    E_IsimSoy = line("E_IsimSoy", u"Adi_Soyadi"_s);
    place(u"Adı Soyadı"_s, E_IsimSoy);
    place(u"İlgi alanı"_s, combo("cxDBComboBoxIlgiAlani", u"Ilgi_Alani"_s, u"cxDBComboBoxIlgiAlani.ini"_s));
    cxDBTextEditEmail = line("cxDBTextEditEmail", u"email"_s);
    place(u"Email"_s, cxDBTextEditEmail);
    place(u"İlgilendiği Prg."_s, combo("cxDBComboBoxIlgilendigiProgram", u"ilgilendigi_program"_s,
                                       u"cxDBComboBoxIlgilendigiProgram.ini"_s));
    place(u"ST Öğretmeni"_s,
          combo("cxDBComboBoxSTOgretmeni", u"st_ogretmeni"_s, u"cxDBComboBoxSTOgretmeni.ini"_s));
    cxDBCheckBoxKaraListe = new DbCheckBox(u"Kara Listede"_s);
    cxDBCheckBoxKaraListe->setObjectName(u"cxDBCheckBoxKaraListe"_s);
    cxDBCheckBoxKaraListe->setValues(u"Evet"_s, u"Hayır"_s);
    cxDBCheckBoxKaraListe->bind(a, u"Kara_Liste"_s);
    place(u"Kara Liste"_s, cxDBCheckBoxKaraListe);
    place(u"Şube"_s, combo("cxDBComboBoxSube", u"sube"_s, u"cxDBComboBoxSube.ini"_s));
    place(u"Kaynak"_s, combo("cxDBComboBoxKAynak", u"kaynak"_s, u"cxDBComboBoxKAynak.ini"_s));
    place(u"Kaynak Yeri"_s, line("cxDBTextEditKaynakYeri", u"kaynak_yeri"_s));
    place(u"İlgil. Zaman"_s, combo("cxDBComboBoxIlgilendigiZaman", u"ilgilendigi_zaman"_s,
                                   u"cxDBComboBoxIlgilendigiZaman.ini"_s));
    place(u"ST Seviyesi"_s,
          combo("cxDBComboBoxSTSeviyesi", u"st_seviyesi"_s, u"cxDBComboBoxSTSeviyesi.ini"_s));
    place(u"Danışmanı"_s, combo("cxDBComboBoxDanismani", u"danismani"_s, u"cxDBComboBoxDanismani.ini"_s));
    place(u"Kayıt Grubu"_s,
          combo("cxDBComboBoxKayitGrubu", u"kayit_grubu"_s, u"cxDBComboBoxKayitGrubu.ini"_s));
    place(u"Kurumsal"_s, line("cxDBTextEditKurumsal", u"kurumsal"_s));
    cxDBMaskEditCepTel = line("cxDBMaskEditCepTel", u"tel1"_s);
    place(u"Cep Tel 1"_s, cxDBMaskEditCepTel);
    // Kept only while the card lives: no list file behind it.
    cxDBComboBoxIlgilendigiSeviye =
        combo("cxDBComboBoxIlgilendigiSeviye", u"ilgilendigi_seviye"_s, QString());
    place(u"İlgil. Seviye"_s, cxDBComboBoxIlgilendigiSeviye);
    auto *puan = new DbSpinBox;
    puan->setObjectName(u"cxDBSpinEditSTPuani"_s);
    puan->setValueRange(0, 1000);
    puan->bind(a, u"st_puani"_s);
    place(u"ST Puanı"_s, puan);
    // The reminder date and note show the stored values but can't be edited on this card.
    auto *reminder = new DbDateEdit(a, u"HatirlatmaTarihi"_s);
    reminder->setEnabled(false);
    place(u"Hatırlatma"_s, reminder);
    auto *reminderNote = new DbLineEdit(a, u"HatirlatmaAciklama"_s);
    reminderNote->setEnabled(false);
    place(u"Hat. Açıklama"_s, reminderNote);
    if (col != 0) {
        col = 0;
        ++row;
    }
    auto *memo = new DbMemo(a, u"aciklama"_s);
    memo->setObjectName(u"cxDBMemoAciklama"_s);
    memo->setMaximumHeight(60);
    g->addWidget(new QLabel(u"Açıklama"_s), row, 0);
    g->addWidget(memo, row, 1, 1, 3);
    // Only the field columns (1 and 3) take spare width; caption columns stay at their label size.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // Room the hidden interview page leaves goes below the fields, not between them.
    g->setRowStretch(row + 1, 1);
    return box;
}

// Builds one tab with the interview grid and a column of Yeni, Sil and Yenile buttons; the grid
// shows a fixed set of interview fields with a filter row.
QWidget *TForm_Adaylar::buildInterviews()
{
    cxPageControl2 = new QTabWidget;
    cxPageControl2->setObjectName(u"cxPageControl2"_s);
    auto *page = new QWidget;
    auto *lay = new QHBoxLayout(page);
    cxGridGorusmeler = new DataGrid;
    cxGridGorusmeler->setObjectName(u"cxGridGorusmeler"_s);
    cxGridGorusmeler->setDataset(m_dm.ZQueryAdaylarGorusmeler);
    cxGridGorusmeler->setVisibleFields({u"Tarih"_s, u"Saat"_s, u"Aciklama"_s, u"Aciklama2"_s,
                                        u"SonrakiGorusmeTarihi"_s, u"sube"_s, u"GorusmeSekli"_s,
                                        u"GorusmeSonucu"_s, u"SatisOlmamaSebebi"_s, u"Ekleyen_Kullanici"_s});
    cxGridGorusmeler->setFilterRowVisible(true);
    connect(cxGridGorusmeler, &DataGrid::doubleClicked, this, &TForm_Adaylar::gorusmeDuzenle);
    lay->addWidget(cxGridGorusmeler, 1);
    auto *buttons = new QVBoxLayout;
    cxButtonGorusmeYeni = new QPushButton(QIcon::fromTheme(u"list-add"_s), u"Yeni"_s);
    cxButtonGorusmeYeni->setObjectName(u"cxButtonGorusmeYeni"_s);
    cxButtonGorusmeSil = new QPushButton(QIcon::fromTheme(u"list-remove"_s), u"Sil"_s);
    cxButtonGorusmeSil->setObjectName(u"cxButtonGorusmeSil"_s);
    cxButtonGorusmeYenile = new QPushButton(QIcon::fromTheme(u"view-refresh"_s), u"Yenile"_s);
    cxButtonGorusmeYenile->setObjectName(u"cxButtonGorusmeYenile"_s);
    connect(cxButtonGorusmeYeni, &QPushButton::clicked, this, &TForm_Adaylar::gorusmeYeni);
    connect(cxButtonGorusmeSil, &QPushButton::clicked, this, &TForm_Adaylar::gorusmeSil);
    // Yenile reloads the interviews for whichever candidate is current, the same call that
    // showCard and kaydet make.
    connect(cxButtonGorusmeYenile, &QPushButton::clicked, this,
            [this] { Candidates::openInterviewsOfCurrent(m_dm); });
    buttons->addWidget(cxButtonGorusmeYeni);
    buttons->addWidget(cxButtonGorusmeSil);
    buttons->addWidget(cxButtonGorusmeYenile);
    buttons->addStretch();
    lay->addLayout(buttons);
    cxPageControl2->addTab(page, u"Görüşme Bilgileri"_s);
    return cxPageControl2;
}

// Lists are reread and interviews reopened before the window appears. updateEnabling runs because
// the dataset state may have changed while the card was hidden.
void TForm_Adaylar::showCard()
{
    m_lists.load();
    Candidates::openInterviewsOfCurrent(m_dm);
    updateEnabling();
    show();
    raise();
    activateWindow();
}

// While the candidate is being edited, the interview buttons are off, and Kaydet goes off once
// editing ends. A second Yeni Kayıt is refused during an insert.
void TForm_Adaylar::updateEnabling()
{
    const bool editing = m_dm.ZQueryAdaylar->isEditing();
    setInterviewsEnabled(!editing);
    if (!editing)
        B_Kaydet->setEnabled(false);
    dxBarButtonYeni->setEnabled(m_dm.ZQueryAdaylar->state() != Dataset::State::Insert);
    // A new candidate gets interviews only once it is saved.
    cxPageControl2->setVisible(m_dm.ZQueryAdaylar->state() != Dataset::State::Insert);
}

void TForm_Adaylar::setInterviewsEnabled(bool enabled)
{
    cxButtonGorusmeYeni->setEnabled(enabled);
    cxButtonGorusmeSil->setEnabled(enabled);
    cxButtonGorusmeYenile->setEnabled(enabled);
}

// Opens the whole candidate list first if the dataset is closed; nothing happens when that open or
// the append fails. Kaydet is enabled directly so a new row can be posted before any field change.
void TForm_Adaylar::yeniKayit()
{
    Dataset *a = m_dm.ZQueryAdaylar;
    if (!a->isOpen() && !Candidates::openAll(m_dm, QString()))
        return;
    if (!a->append())
        return;
    updateEnabling();
    B_Kaydet->setEnabled(true);
    E_IsimSoy->setFocus();
}

// Saves in browse state too: the current row is put into edit and then posted. Returns false with
// no current row or when edit or post fails, leaving the card as it was. On success the interview
// list is reloaded for the current candidate.
bool TForm_Adaylar::kaydet()
{
    Dataset *a = m_dm.ZQueryAdaylar;
    if (a->currentRow() < 0)
        return false;
    if (!a->isEditing() && !a->edit())
        return false;
    if (!a->post())
        return false;
    updateEnabling();
    Candidates::openInterviewsOfCurrent(m_dm);
    return true;
}

// Kaydet turns on only if the dataset accepted edit mode.
void TForm_Adaylar::duzenle()
{
    if (m_dm.ZQueryAdaylar->edit())
        B_Kaydet->setEnabled(true);
}

// Asks first, then removes the current candidate through Candidates::removeCurrent. The error text
// it fills in is shown on failure, and the success message otherwise.
void TForm_Adaylar::sil()
{
    if (m_dm.ZQueryAdaylar->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan Aday ve Görüşmeleri silinsin mi?"_s, MessageSink::Icon::Question,
                          QString(), this))
        return;
    QString error;
    if (!Candidates::removeCurrent(m_dm, &error)) {
        AppMessages::error(error, QString(), this);
        return;
    }
    AppMessages::info(u"Kayıt başarıyla silindi"_s, QString(), this);
}

// Refused with no current candidate or while the candidate is being edited.
void TForm_Adaylar::gorusmeYeni()
{
    if (m_dm.ZQueryAdaylar->currentRow() < 0 || m_dm.ZQueryAdaylar->isEditing())
        return;
    m_interviewCard->showNew();
}

// Removes the current interview straight from its dataset after a yes; unlike sil, there is no
// success message.
void TForm_Adaylar::gorusmeSil()
{
    Dataset *g = m_dm.ZQueryAdaylarGorusmeler;
    if (!g->isOpen() || g->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan görüşme kaydı silinsin mi?"_s, MessageSink::Icon::Question, QString(),
                          this))
        return;
    g->remove();
}

// A double click opens the interview card in edit mode only on an existing interview, and only
// while the candidate is not being edited.
void TForm_Adaylar::gorusmeDuzenle()
{
    if (m_dm.ZQueryAdaylarGorusmeler->currentRow() < 0 || m_dm.ZQueryAdaylar->isEditing())
        return;
    m_interviewCard->showEdit();
}

// Spontaneous show events come from the window system, such as a restore. Only shows the
// application asks for re-place the window, so a user's move survives a minimise.
void TForm_Adaylar::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous()) {
        keepTitleInSight(this);
        centreOverParent(this);
    }
}

void TForm_Adaylar::closeEvent(QCloseEvent *e)
{
    // What was not saved is dropped.
    m_interviewCard->close();
    if (m_dm.ZQueryAdaylar->isEditing())
        m_dm.ZQueryAdaylar->cancel();
    // Only lists with a file and the writable flag are written. The Şube list is written by this
    // card; the interview card only reads it.
    m_lists.save();
    QWidget::closeEvent(e);
}
