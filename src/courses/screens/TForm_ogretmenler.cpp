/*
 * Builds the teacher definition window over the data module's shared teacher, payment and lesson
 * datasets. The upper tab holds the teacher grid and its bound editors. The lower tabs hold the
 * payment editors, the payment grid with read-only account totals, and the lesson grid. Toolbar
 * actions go through RecordCommands for teacher rows and through TeacherAccounts for payments, the
 * statement and opening the lists, most of them after finishTyping. The teacher dataset's
 * stateChanged signal drives syncButtons, and an application-initiated show opens the detail lists
 * and loads the grid layouts that each close saves.
 */
#include "courses/screens/TForm_ogretmenler.h"

#include "courses/TeacherAccounts.h"
#include "ui/WindowPlacement.h"
#include "data/DataModule.h"
#include "report/screens/ReportPreviewDialog.h"
#include "ui/AppMessages.h"
#include "ui/RecordCommands.h"
#include "ui/DataGrid.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/DbMemo.h"
#include "ui/DbMoneyEdit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Right-aligned, vertically centred labels, so each caption sits against the editor in the next
// grid column.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// The data module and the report are held by reference, so both must outlive this window.
TForm_ogretmenler::TForm_ogretmenler(TDataModule1 &dm, ReportComponent &report, const QString &settingsFolder,
                                     QWidget *parent)
    : QWidget(parent, Qt::Window), m_dm(dm), m_report(report), m_settingsFolder(settingsFolder)
{
    setObjectName(u"TForm_ogretmenler"_s);
    setWindowTitle(u"Öğretmen Tanımları"_s);

    auto *v = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(u"OgretmenAracCubugu"_s);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_new = bar->addAction(QIcon::fromTheme(u"document-new"_s), u"Yeni Kayıt"_s);
    m_save = bar->addAction(QIcon::fromTheme(u"document-save"_s), u"Kaydet"_s);
    m_edit = bar->addAction(QIcon::fromTheme(u"document-edit"_s), u"Düzenle"_s);
    m_delete = bar->addAction(QIcon::fromTheme(u"edit-delete"_s), u"Sil"_s);
    v->addWidget(bar);

    auto *upper = new QTabWidget(this);
    upper->addTab(buildTeacherPage(), u"Öğretmen Bilgileri"_s);
    // Stretch factors 3 and 2 give the teacher page three fifths of the spare height and the lower
    // tabs two fifths.
    v->addWidget(upper, 3);

    m_lowerPages = new QTabWidget(this);
    m_lowerPages->addTab(buildPaymentsPage(), u"Yapılan Ödemeler"_s);
    m_lowerPages->addTab(buildLessonsPage(), u"Girdiği Dersler"_s);
    v->addWidget(m_lowerPages, 2);

    connect(m_new, &QAction::triggered, this, &TForm_ogretmenler::appendTeacher);
    connect(m_save, &QAction::triggered, this, &TForm_ogretmenler::saveTeacher);
    connect(m_edit, &QAction::triggered, this, &TForm_ogretmenler::editTeacher);
    connect(m_delete, &QAction::triggered, this, &TForm_ogretmenler::deleteTeacher);
    // These four actions are created inside buildPaymentsPage, so their connections must come
    // after the pages are built; if they were connected earlier, the sender would still be null.
    connect(m_payNew, &QAction::triggered, this, &TForm_ogretmenler::appendPayment);
    connect(m_paySave, &QAction::triggered, this, &TForm_ogretmenler::savePayment);
    connect(m_payDelete, &QAction::triggered, this, &TForm_ogretmenler::deletePayment);
    connect(m_print, &QAction::triggered, this, &TForm_ogretmenler::printStatement);
    // "Kaydet" is on while the teacher row is being entered or changed: any edit of
    // a bound field puts the row there, and a save or cancel takes it back.
    connect(dm.ZQuery_Ogretmen, &Dataset::stateChanged, this, &TForm_ogretmenler::syncButtons);
    // Called once here because stateChanged only reports later changes; the window starts with
    // Kaydet off unless the row is already being entered or changed.
    syncButtons();
    resizeWithinScreen(this, {1180, 740});
}

QWidget *TForm_ogretmenler::buildTeacherPage()
{
    Dataset *t = m_dm.ZQuery_Ogretmen;
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);

    m_teachers = new DataGrid(page);
    m_teachers->setObjectName(u"G_Ogretmenler"_s);
    m_teachers->setDataset(t);
    m_teachers->setVisibleFields({u"id"_s, u"OAd"_s, u"OSozlesmeBaslamaTarihi"_s, u"OSozlesmeBitisTarihi"_s,
                                  u"OEvTelefonu"_s, u"OCepTelefonu1"_s, u"calcAlacak"_s, u"calcBorc"_s,
                                  u"calcBakiyee"_s});
    m_teachers->setColumnCaption(u"calcAlacak"_s, u"Toplam Alacak"_s);
    m_teachers->setColumnCaption(u"calcBorc"_s, u"Toplam Borç"_s);
    m_teachers->setColumnCaption(u"calcBakiyee"_s, u"Toplam Bakiye"_s);
    m_teachers->setColumnCaption(u"OSozlesmeBaslamaTarihi"_s, u"Sözleşme Baş."_s);
    m_teachers->setColumnCaption(u"OSozlesmeBitisTarihi"_s, u"Sözleşme Bitiş"_s);
    // Starting widths in pixels; any saved layout is loaded over them in showEvent.
    for (const auto &[field, width] :
         {std::pair{u"id"_s, 45}, std::pair{u"OAd"_s, 230}, std::pair{u"OSozlesmeBaslamaTarihi"_s, 105},
          std::pair{u"OSozlesmeBitisTarihi"_s, 105}, std::pair{u"OEvTelefonu"_s, 110},
          std::pair{u"OCepTelefonu1"_s, 110}, std::pair{u"calcAlacak"_s, 115}, std::pair{u"calcBorc"_s, 115},
          std::pair{u"calcBakiyee"_s, 115}})
        m_teachers->setColumnWidth(field, width);
    // A plain list to pick from: no filter row, no column moves, no grouping menu.
    m_teachers->setFilterRowVisible(false);
    m_teachers->view()->header()->setSectionsMovable(false);
    m_teachers->view()->header()->setContextMenuPolicy(Qt::PreventContextMenu);
    v->addWidget(m_teachers, 1);

    auto *fields = new QGridLayout;
    // Columns 0, 2 and 4 hold the captions and get no stretch, while the editor columns 1, 3 and 5
    // share the spare width 3:2:2.
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(3, 2);
    fields->setColumnStretch(5, 2);
    const auto choice = [&](const QString &field, const QStringList &items) {
        auto *c = new DbComboBox(page);
        c->setObjectName(field);
        // The empty first item gives an unset field a blank entry to show and to choose; because
        // the box is not editable, only the listed items can be entered.
        c->setItems(QStringList{QString()} + items);
        c->setEditable(false);
        c->bind(t, field);
        return c;
    };
    const auto digits = [&](const QString &field) {
        auto *e = new DbLineEdit(page);
        e->setObjectName(field);
        e->bind(t, field);
        // The validator must match the whole text, so 12345 is accepted while 123 45 or 123-45 is
        // refused; an empty box is allowed while typing.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]+"_s), e));
        return e;
    };
    const auto date = [&](const QString &field) {
        auto *d = new DbDateEdit(page);
        d->setObjectName(field);
        d->bind(t, field);
        return d;
    };
    const auto memo = [&](const QString &field) {
        auto *m = new DbMemo(page);
        m->setObjectName(field);
        m->bind(t, field);
        // Fixed at 54 pixels with the scroll bar always shown, so longer text scrolls inside the
        // box instead of growing the form.
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m->setFixedHeight(54);
        return m;
    };

    m_name = new DbLineEdit(page);
    m_name->setObjectName(u"E_IsimSoy"_s);
    m_name->bind(t, u"OAd"_s);
    fields->addWidget(caption(u"Adı Soyadı"_s, page), 0, 0);
    fields->addWidget(m_name, 0, 1);
    auto *civil = new QHBoxLayout;
    civil->addWidget(choice(u"OMedeniHali"_s, {u"Evli"_s, u"Bekar"_s}));
    civil->addWidget(choice(u"OCinsiyeti"_s, {u"Kadın"_s, u"Erkek"_s}));
    fields->addWidget(caption(u"Medeni H.-C."_s, page), 0, 2);
    fields->addLayout(civil, 0, 3);
    fields->addWidget(caption(u"Mezuniyeti"_s, page), 0, 4);
    fields->addWidget(
        choice(u"OMezuniyeti"_s,
               {u"Okur-Yazar"_s, u"İlkokul"_s, u"İlköğretim"_s, u"İlköğretim Öğrencisi"_s, u"Ortaokul"_s,
                u"Lise"_s, u"Lise Öğrencisi"_s, u"Üniversite"_s, u"Üniversite Öğrencisi"_s}),
        0, 5);

    auto *contract = new QHBoxLayout;
    contract->addWidget(date(u"OSozlesmeBaslamaTarihi"_s));
    contract->addWidget(date(u"OSozlesmeBitisTarihi"_s));
    fields->addWidget(caption(u"Sözl. Baş-BitTar."_s, page), 1, 0);
    fields->addLayout(contract, 1, 1);
    fields->addWidget(caption(u"Çalışma Dur."_s, page), 1, 2);
    fields->addWidget(choice(u"OCalismaDurumu"_s, {u"Kadrolu"_s, u"Ücretli"_s, u"Çalışmıyor"_s, u"Diğer"_s}),
                      1, 3);
    fields->addWidget(caption(u"Yeterlilik Bel."_s, page), 1, 4);
    fields->addWidget(choice(u"OYeterlilikBelgesi"_s, {u"Evet"_s, u"Hayır"_s}), 1, 5);

    fields->addWidget(caption(u"Cep Tel 1"_s, page), 2, 0);
    fields->addWidget(digits(u"OCepTelefonu1"_s), 2, 1);
    fields->addWidget(caption(u"Cep Tel 2"_s, page), 2, 2);
    fields->addWidget(digits(u"OCepTelefonu2"_s), 2, 3);
    fields->addWidget(caption(u"Ev Telefonu"_s, page), 2, 4);
    fields->addWidget(digits(u"OEvTelefonu"_s), 2, 5);

    auto *addressCaption = caption(u"Ev Adresi"_s, page);
    // Top-aligned because the memo beside it is taller than one line.
    addressCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    fields->addWidget(addressCaption, 3, 0);
    fields->addWidget(memo(u"OEvAdresi"_s), 3, 1);
    auto *notesCaption = caption(u"Notlar"_s, page);
    notesCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    fields->addWidget(notesCaption, 3, 2);
    // The notes memo spans columns 3 to 5 of row 3, covering the whole right side of the form.
    fields->addWidget(memo(u"ONotlar"_s), 3, 3, 1, 3);
    v->addLayout(fields);
    return page;
}

QWidget *TForm_ogretmenler::buildPaymentsPage()
{
    Dataset *p = m_dm.ZQuery_ogretmen_yapilan_odemeler;
    auto *page = new QWidget(this);
    auto *h = new QHBoxLayout(page);

    auto *left = new QVBoxLayout;
    auto *bar = new QToolBar(page);
    bar->setObjectName(u"OdemeAracCubugu"_s);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_payNew = bar->addAction(QIcon::fromTheme(u"list-add"_s), u"Yeni"_s);
    m_paySave = bar->addAction(QIcon::fromTheme(u"document-save"_s), u"Kaydet"_s);
    m_payDelete = bar->addAction(QIcon::fromTheme(u"list-remove"_s), u"Sil"_s);
    m_print = bar->addAction(QIcon::fromTheme(u"document-print"_s), u"&Yazdır"_s);
    left->addWidget(bar);
    auto *form = new QFormLayout;
    auto *date = new DbDateEdit(page);
    date->setObjectName(u"tarih"_s);
    date->bind(p, u"tarih"_s);
    // Kept so that appendPayment can put the focus on the date after adding a payment.
    m_paymentDate = date;
    form->addRow(u"Ödeme Tarihi"_s, date);
    auto *amount = new DbMoneyEdit(page);
    amount->setObjectName(u"odenen"_s);
    amount->bind(p, u"odenen"_s);
    form->addRow(u"Ödeme Miktarı"_s, amount);
    auto *note = new DbMemo(page);
    note->setObjectName(u"aciklama"_s);
    note->bind(p, u"aciklama"_s);
    note->setFixedHeight(54);
    form->addRow(u"Açıklama"_s, note);
    left->addLayout(form);
    left->addStretch();
    // Stretch 0 for the editor column and for the totals box, and 1 for the grid, gives all spare
    // width to the payment list.
    h->addLayout(left, 0);

    m_payments = new DataGrid(page);
    m_payments->setObjectName(u"TableViewOgretmeneYapilanOdemeler"_s);
    m_payments->setDataset(p);
    m_payments->setVisibleFields({u"tarih"_s, u"odenen"_s, u"aciklama"_s});
    m_payments->setFilterRowVisible(false);
    m_payments->setColumnWidth(u"tarih"_s, 90);
    m_payments->setColumnWidth(u"odenen"_s, 100);
    m_payments->setColumnWidth(u"aciklama"_s, 280);
    // The footer adds up the paid amounts of the rows the grid holds.
    m_payments->setFooterSummary(u"odenen"_s, DataGrid::SummaryKind::Sum);
    h->addWidget(m_payments, 1);

    auto *totals = new QGroupBox(u"Hesap Özeti"_s, page);
    auto *tf = new QFormLayout(totals);
    for (const auto &[field, text] :
         {std::pair{u"calcAlacak"_s, u"Toplam Alacak"_s}, std::pair{u"calcBorc"_s, u"Toplam Borç"_s},
          std::pair{u"calcBakiyee"_s, u"Toplam Bakiye"_s}}) {
        auto *e = new DbMoneyEdit(totals);
        e->setObjectName(field);
        // Bound to the teacher dataset rather than the payments, so the boxes follow the current
        // teacher row; they are read-only and take no focus, so they are never edited or tabbed
        // into.
        e->bind(m_dm.ZQuery_Ogretmen, field);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        tf->addRow(text, e);
    }
    h->addWidget(totals, 0);
    return page;
}

QWidget *TForm_ogretmenler::buildLessonsPage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    m_lessons = new DataGrid(page);
    m_lessons->setObjectName(u"cxGridDBTableViewGirdigiDersler"_s);
    m_lessons->setDataset(m_dm.ZQuery_ogretmen_girdigi_dersler);
    m_lessons->setVisibleFields({u"CuzdanAdiSoyadi"_s, u"stok_adi"_s, u"satis_fiyati"_s, u"miktar"_s,
                                 u"OOdemeMiktari"_s, u"OOdemeTarihi"_s, u"Oogretmen"_s, u"OAciklama"_s});
    for (const auto &[field, text] :
         {std::pair{u"CuzdanAdiSoyadi"_s, u"Kursiyer"_s}, std::pair{u"stok_adi"_s, u"Ürün / Hizmet"_s},
          std::pair{u"satis_fiyati"_s, u"Satış Fiyatı"_s}, std::pair{u"miktar"_s, u"Miktar"_s},
          std::pair{u"OOdemeMiktari"_s, u"Tutar"_s}, std::pair{u"OOdemeTarihi"_s, u"Tarih"_s},
          std::pair{u"Oogretmen"_s, u"Öğretmen"_s}, std::pair{u"OAciklama"_s, u"Açıklama"_s}})
        m_lessons->setColumnCaption(field, text);
    for (const auto &[field, width] :
         {std::pair{u"CuzdanAdiSoyadi"_s, 200}, std::pair{u"stok_adi"_s, 140},
          std::pair{u"satis_fiyati"_s, 95}, std::pair{u"miktar"_s, 60}, std::pair{u"OOdemeMiktari"_s, 100},
          std::pair{u"OOdemeTarihi"_s, 90}, std::pair{u"Oogretmen"_s, 170}, std::pair{u"OAciklama"_s, 240}})
        m_lessons->setColumnWidth(field, width);
    m_lessons->setFilterRowVisible(false);
    // What the lessons earned: the amounts the teacher's account counts.
    m_lessons->setFooterSummary(u"OOdemeMiktari"_s, DataGrid::SummaryKind::Sum);
    v->addWidget(m_lessons);
    return page;
}

QString TForm_ogretmenler::layoutPath(const QString &file) const
{
    // Joins the settings folder and a layout file name; for example, folder settings and file
    // list.xml give settings/list.xml.
    return QDir(m_settingsFolder).filePath(file);
}

void TForm_ogretmenler::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only a
    // show the application asks for re-centres the window, reopens the detail lists and reloads
    // the layouts.
    if (e->spontaneous())
        return;
    centreOverParent(this);
    TeacherAccounts::openTeacherDetails(m_dm);
    m_lessons->loadLayout(layoutPath(TeacherAccounts::lessonsLayoutFile()));
    m_payments->loadLayout(layoutPath(TeacherAccounts::paymentsLayoutFile()));
    m_teachers->loadLayout(layoutPath(TeacherAccounts::teachersLayoutFile()));
    syncButtons();
}

void TForm_ogretmenler::closeEvent(QCloseEvent *e)
{
    // Creates the settings folder so that the three saveLayout calls have somewhere to write on
    // the first close; mkpath also succeeds when the folder already exists.
    QDir().mkpath(m_settingsFolder);
    m_lessons->saveLayout(layoutPath(TeacherAccounts::lessonsLayoutFile()));
    m_payments->saveLayout(layoutPath(TeacherAccounts::paymentsLayoutFile()));
    // All three layouts are saved on every close, whether or not the user changed them.
    m_teachers->saveLayout(layoutPath(TeacherAccounts::teachersLayoutFile()));
    QWidget::closeEvent(e);
}

void TForm_ogretmenler::syncButtons()
{
    const Dataset::State s = m_dm.ZQuery_Ogretmen->state();
    // In Browse, Kaydet is off and Yeni Kayıt is on; in Insert, Kaydet is on and Yeni Kayıt is
    // off, so no second append starts while one row is being entered; in Edit, both are on.
    m_save->setEnabled(s == Dataset::State::Insert || s == Dataset::State::Edit);
    m_new->setEnabled(s != Dataset::State::Insert);
}

void TForm_ogretmenler::finishTyping()
{
    QWidget *f = QApplication::focusWidget();
    // Focus is taken only from a widget inside this window, so typing in another open window is
    // left alone.
    if (f && isAncestorOf(f))
        f->clearFocus();
}

void TForm_ogretmenler::appendTeacher()
{
    Dataset *t = m_dm.ZQuery_Ogretmen;
    finishTyping();
    // Opens the teacher list when it is closed; if that open or the append fails, the method stops
    // without moving the focus.
    if (!t->isOpen() && !TeacherAccounts::openTeachers(m_dm))
        return;
    if (!t->append())
        return;
    // Puts the cursor in the name field, ready for the new teacher.
    m_name->setFocus();
}

void TForm_ogretmenler::saveTeacher()
{
    finishTyping();
    RecordCommands::save(*m_dm.ZQuery_Ogretmen);
}

void TForm_ogretmenler::editTeacher()
{
    RecordCommands::edit(*m_dm.ZQuery_Ogretmen);
}

void TForm_ogretmenler::deleteTeacher()
{
    // The teacher's payments, lessons and groups stay as they are.
    RecordCommands::askAndRemove(*m_dm.ZQuery_Ogretmen, this);
}

void TForm_ogretmenler::appendPayment()
{
    finishTyping();
    if (!TeacherAccounts::appendPayment(m_dm))
        return;
    // Index 0 is the payments page, added first, so the date editor is on screen before it takes
    // focus.
    m_lowerPages->setCurrentIndex(0);
    m_paymentDate->setFocus();
}

void TForm_ogretmenler::savePayment()
{
    finishTyping();
    TeacherAccounts::savePayment(m_dm);
}

void TForm_ogretmenler::deletePayment()
{
    Dataset *p = m_dm.ZQuery_ogretmen_yapilan_odemeler;
    // With no open payment list or no current row there is nothing to delete, so no question is
    // asked.
    if (!p->isOpen() || p->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan ödeme kaydı silinsin mi?"_s, MessageSink::Icon::Question, QString(),
                          this))
        return;
    // The success message is shown only when TeacherAccounts reports that the removal went
    // through.
    if (!TeacherAccounts::removePayment(m_dm))
        return;
    AppMessages::info(u"Kayıt başarıyla silindi"_s, QString(), this);
}

void TForm_ogretmenler::printStatement()
{
    finishTyping();
    // The report is prepared from the data module before the preview dialog opens it.
    TeacherAccounts::prepareStatement(m_report, m_dm);
    ReportPreviewDialog::preview(m_report, this);
}
