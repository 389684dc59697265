/*
 * Builds and runs the group card over ZQuery_Grublar: a grid of groups, bound editors for the
 * group fields, and lookups on the teacher, period, programme, subject and certificate-exam
 * datasets. Kaydet is enabled by append, by edit, or by a user change in a line, choice or
 * official-teacher editor. saveGroup hands the post to GroupSave, which also updates the group's
 * trainees. The course-type choices are loaded from m_courseTypeFile when the card is shown and
 * written back there when it closes.
 */
#include "courses/screens/TForm_grubler.h"

#include "courses/CourseLists.h"
#include "courses/GroupSave.h"
#include "data/DataModule.h"
#include "session/ListeDosyasi.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/WindowPlacement.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbSpinBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QShowEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm_grubler::TForm_grubler(TDataModule1 &dm, const QString &courseTypeFile, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_dm(dm),
      m_courseTypeFile(courseTypeFile)
{
    setObjectName(u"TForm_grubler"_s);
    setWindowTitle(u"Grub Tanımları [ Sertifikasyon ]"_s);
    build();
}

void TForm_grubler::build()
{
    Dataset *g = m_dm.ZQuery_Grublar;
    auto *v = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    m_new = bar->addAction(u"Yeni Kayıt"_s);
    m_save = bar->addAction(u"Kaydet"_s);
    m_edit = bar->addAction(u"Düzenle"_s);
    m_delete = bar->addAction(u"Sil"_s);
    // Save starts disabled. A save that ends Saved or Refused disables it again.
    m_save->setEnabled(false);
    v->addWidget(bar);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"G_Grubler"_s);
    m_grid->setDataset(g);
    m_grid->setFilterRowVisible(false);
    v->addWidget(m_grid, 1);

    auto *grid = new QGridLayout;
    int row = 0, col = 0;
    // place lays out captioned editors three to a row: the first three fill row 0 and the fourth
    // starts row 1 at column 0. row and col are captured by reference, so every call continues
    // where the last one stopped.
    auto place = [&](const QString &caption, QWidget *w) {
        auto *f = new QFormLayout;
        f->addRow(caption, w);
        grid->addLayout(f, row, col);
        if (++col == 3) {
            col = 0;
            ++row;
        }
    };
    // Each lookup shows the list dataset's text field and stores that row's key field in the group
    // field.
    auto lookup = [&](const char *name, const QString &field, Dataset *list, const QString &key,
                      const QString &text) {
        auto *c = new DbLookupComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setLookup(list, key, text);
        c->bind(g, field);
        return c;
    };
    auto date = [&](const char *name, const QString &field) {
        auto *d = new DbDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->bind(g, field);
        return d;
    };
    auto line = [&](const char *name, const QString &field, bool digits) {
        auto *e = new DbLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->bind(g, field);
        // Only digits are accepted, though the field may still be left empty while typing.
        if (digits)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]+"_s), e));
        // textEdited fires only on user typing, not when the bound value is loaded, so moving
        // between rows does not enable save.
        connect(e, &QLineEdit::textEdited, this, [this] { m_save->setEnabled(true); });
        return e;
    };
    auto spin = [&](const char *name, const QString &field) {
        auto *s = new DbSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->bind(g, field);
        s->setSingleStep(10);
        return s;
    };
    auto choice = [&](const char *name, const QString &field, const QStringList &items) {
        auto *c = new DbComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setItems(items);
        c->setEditable(false);
        c->bind(g, field);
        connect(c, &DbComboBox::edited, this, [this] { m_save->setEnabled(true); });
        return c;
    };

    m_courseType = new DbComboBox(this);
    m_courseType->setObjectName(u"cxDBComboBox1"_s);
    // These are the built-in choices, the last one empty. showCard replaces them with the stored
    // list when it loads without error.
    m_courseType->setItems({u"Yoğunlaştırılmış (Milli Eğitim)"_s, u"Normal (Milli Eğitim)"_s, u"Özel"_s,
                            u"İŞ-KUR"_s, QString()});
    m_courseType->setAddButtonVisible(true);
    m_courseType->bind(g, u"GKursTuru"_s);
    // "+" keeps duplicates and the empty text, as the list file always did.
    connect(m_courseType, &DbComboBox::addRequested, this,
            [this](const QString &text) { m_courseType->setItems(m_courseType->items() << text); });
    place(u"Kurs Türü"_s, m_courseType);
    place(u"Kurs Durumu"_s, choice("cxDBImageComboBox4", u"GKursDurumu"_s,
                                   {QString(), u"Başlamadı"_s, u"Devam Ediyor"_s, u"Bitti"_s}));
    m_officialTeacher =
        lookup("cxDBLookupComboBox5", u"GResmiOgretmen"_s, m_dm.ZQuery_Ogretmen, u"id"_s, u"OAd"_s);
    // activated fires only on a user pick, so the employment field is filled from the chosen
    // teacher and not on row changes.
    connect(m_officialTeacher, &QComboBox::activated, this, &TForm_grubler::officialTeacherChosen);
    place(u"Resmi Öğretmen"_s, m_officialTeacher);
    place(u"Ders Öğretmeni"_s,
          lookup("cxDBLookupComboBox6", u"GDerseGirenOgretmen"_s, m_dm.ZQuery_Ogretmen, u"id"_s, u"OAd"_s));
    auto *start = date("cxDBDateEdit5", u"GKursBaslamaTarihi"_s);
    m_startDate = start;
    // Start and end dates share one caption: the end date takes the next cell with an empty
    // caption.
    place(u"Kurs Baş-BitTar."_s, start);
    place(QString(), date("cxDBDateEdit1", u"GKursBitisTarihi"_s));
    place(u"Ders BitişTar."_s, date("cxDBDateEdit2", u"GDersDersBitisTarihi"_s));
    place(u"Devresi"_s, lookup("cxDBLookupComboBox1", u"Devresi"_s, m_dm.ZQuery_GrpDevre, u"GrupDevresiKno"_s,
                               u"GrupDevresi"_s));
    place(u"Kısa Ad Devresi"_s, lookup("cxDBLookupComboBox2", u"GKisaAdDevresi"_s, m_dm.ZQuery_GrpDevre,
                                       u"GrupDevresiKno"_s, u"GrupKisaAdDevresi"_s));
    place(u"Programı"_s, lookup("cxDBLookupComboBox3", u"GProgrami"_s, m_dm.ZQuery_Grpprog,
                                u"GrupProgramiKNo"_s, u"GrupProgrami"_s));
    place(u"Konusu"_s,
          lookup("cxDBLookupComboBox4", u"GKonusu"_s, m_dm.ZQuery_Konular, u"KKonusuKNo"_s, u"KKonusu"_s));
    v->addLayout(grid);

    auto *letters = new QGroupBox(this);
    auto *lg = new QGridLayout(letters);
    lg->addWidget(new QGroupBox(u"Gelen Evrak Bilgileri"_s, letters), 0, 0);
    auto *inForm = new QFormLayout;
    inForm->addRow(u"Tarihi"_s, date("cxDBDateEdit3", u"GGelenTarih"_s));
    inForm->addRow(u"Sayı :"_s, line("cxDBMaskEdit1", u"GGelenSayi"_s, true));
    inForm->addRow(u"Defter No"_s, line("cxDBMaskEdit2", u"GGelenDefterNo"_s, true));
    // Each letter box is added to its grid cell first and then given its form, found again by that
    // cell. The cast relies on the cell holding the QGroupBox just added.
    qobject_cast<QGroupBox *>(lg->itemAtPosition(0, 0)->widget())->setLayout(inForm);
    lg->addWidget(new QGroupBox(u"Giden Evrak Bilgileri"_s, letters), 0, 1);
    auto *outForm = new QFormLayout;
    outForm->addRow(u"Tarihi"_s, date("cxDBDateEdit4", u"GGidenEvrakTarihi"_s));
    outForm->addRow(u"Sayı :"_s, line("cxDBMaskEdit3", u"GGidenEvrakSayi"_s, true));
    outForm->addRow(u"Defter No"_s, line("cxDBMaskEdit4", u"GGidenDefterNo"_s, true));
    qobject_cast<QGroupBox *>(lg->itemAtPosition(0, 1)->widget())->setLayout(outForm);

    auto *duration = new QGroupBox(u"Kurs Süresi"_s, letters);
    auto *df = new QFormLayout(duration);
    df->addRow(u"Ay :"_s, spin("cxDBSpinEdit3", u"GSureAy"_s));
    df->addRow(u"Hafta :"_s, spin("cxDBSpinEdit1", u"GSureHafta"_s));
    df->addRow(u"Saat"_s, spin("cxDBSpinEdit2", u"GSureSaat"_s));
    df->addRow(u"Teori :"_s, spin("cxDBSpinEdit4", u"GTeoriDers"_s));
    df->addRow(u"Uygulama :"_s, spin("cxDBSpinEdit5", u"GUygulamaDers"_s));
    lg->addWidget(duration, 0, 2);

    auto *exams = new QGroupBox(u"Sertifika Sınav Tarihleri"_s, letters);
    auto *ef = new QFormLayout(exams);
    // There are five exam lookups, named cxDBLookupComboBox7 to cxDBLookupComboBox11 and bound to
    // GSertifikaSinavi1 to GSertifikaSinavi5, all picking from the certificate-exam list.
    for (int i = 1; i <= 5; ++i)
        ef->addRow(u"%1. Sınav Tarihi"_s.arg(i),
                   lookup(QStringLiteral("cxDBLookupComboBox%1").arg(6 + i).toLatin1().constData(),
                          u"GSertifikaSinavi%1"_s.arg(i), m_dm.ZQuery_Sertifika_Sinavi, u"SAdiKno"_s,
                          u"SAdi"_s));
    lg->addWidget(exams, 1, 0);

    auto *other = new QGroupBox(u"Grup Diğer Bilgileri"_s, letters);
    auto *of = new QFormLayout(other);
    of->addRow(u"Günler"_s, line("cxDBMaskEdit5", u"GKurs_Gunleri"_s, false));
    of->addRow(u"Saatler"_s, line("cxDBMaskEdit6", u"GKurs_Saatleri"_s, false));
    of->addRow(u"Kadrolu - Ücretli"_s,
               choice("cxDBImageComboBox2", u"GKurs_Kadrolu_Ucretli"_s,
                      {QString(), u"Kadrolu"_s, u"Ücretli"_s, u"Çalışmıyor"_s, u"Diğer"_s}));
    of->addRow(u"Derslik No"_s, line("cxDBMaskEdit7", u"GKurs_DerslikNo"_s, false));
    of->addRow(u"Ders. Kont."_s, line("cxDBMaskEdit8", u"GKurs_Kontenjani"_s, false));
    of->addRow(u"Ders Saati Sayısı"_s, line("cxDBMaskEdit9", u"GKurs_Ders_Saati_Sayisi"_s, false));
    lg->addWidget(other, 1, 1, 1, 2);
    v->addWidget(letters);

    connect(m_new, &QAction::triggered, this, &TForm_grubler::appendRow);
    connect(m_save, &QAction::triggered, this, &TForm_grubler::saveGroup);
    connect(m_edit, &QAction::triggered, this, [this] {
        Dataset *g = m_dm.ZQuery_Grublar;
        if (g->isOpen() && g->currentRow() >= 0) {
            g->edit();
            m_save->setEnabled(true);
        }
    });
    connect(m_delete, &QAction::triggered, this, &TForm_grubler::deleteGroup);
}

void TForm_grubler::openLookups()
{
    // Each lookup list is opened only if closed. A list that is already open is not re-read, so
    // newer rows there do not show yet.
    for (Dataset *d : {m_dm.ZQuery_Ogretmen, m_dm.ZQuery_GrpDevre, m_dm.ZQuery_Grpprog, m_dm.ZQuery_Konular,
                       m_dm.ZQuery_Sertifika_Sinavi})
        if (!d->isOpen())
            d->open();
}

void TForm_grubler::showCard()
{
    openLookups();
    QString error;
    const QStringList stored = ListeDosyasi::load(m_courseTypeFile, &error);
    // A load error keeps the course types already in the box, which are the built-in ones on the
    // first show.
    if (error.isEmpty())
        m_courseType->setItems(stored);
    show();
    raise();
    activateWindow();
}

void TForm_grubler::showAppend()
{
    // showCard opens the lookups first, so the new row's editors have their lists.
    showCard();
    appendRow();
}

void TForm_grubler::showEdit()
{
    showCard();
    Dataset *g = m_dm.ZQuery_Grublar;
    // The row goes into edit mode with the first change only: a group row left in
    // edit mode would keep new trainees from taking it as their group.
    if (g->isOpen() && g->currentRow() >= 0)
        m_save->setEnabled(true);
}

void TForm_grubler::showAll()
{
    Dataset *g = m_dm.ZQuery_Grublar;
    g->close();
    g->clearParams();
    // A failed open is reported, but the card still opens.
    if (!openAllGroups(*g))
        AppMessages::error(g->lastError(), QString(), this);
    showCard();
}

void TForm_grubler::appendRow()
{
    Dataset *g = m_dm.ZQuery_Grublar;
    if (!g->isOpen() && !g->open())
        return;
    g->append();
    m_startDate->setFocus();
    m_save->setEnabled(true);
    // New stays off until the row is saved or refused, so only one new row is open at a time.
    m_new->setEnabled(false);
}

void TForm_grubler::saveGroup()
{
    QString error;
    // Saved and Refused both reset the toolbar. On Failed both actions stay as they are, so the
    // user can correct the row and save again.
    switch (GroupSave::save(m_dm, &error)) {
    case GroupSave::Result::Saved:
        m_save->setEnabled(false);
        m_new->setEnabled(true);
        break;
    case GroupSave::Result::Refused:
        // The rules told the user; the card can start over.
        m_save->setEnabled(false);
        m_new->setEnabled(true);
        break;
    case GroupSave::Result::Failed:
        AppMessages::error(error, QString(), this);
        break;
    }
}

void TForm_grubler::deleteGroup()
{
    Dataset *g = m_dm.ZQuery_Grublar;
    if (!g->isOpen() || g->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan kayıt silinsin mi?"_s, MessageSink::Icon::Question, QString(), this))
        return;
    if (!g->remove()) {
        AppMessages::error(g->lastError(), QString(), this);
        return;
    }
    AppMessages::info(u"Kayıt başarıyla silindi"_s, QString(), this);
}

void TForm_grubler::officialTeacherChosen()
{
    Dataset *g = m_dm.ZQuery_Grublar;
    // Outside edit mode nothing is written here.
    if (!g->isEditing())
        return;
    // By key: two teachers may share a name.
    g->setValue(u"GKurs_Kadrolu_Ucretli"_s,
                GroupSave::teacherEmployment(m_dm.database(), g->value(u"GResmiOgretmen"_s)));
    m_save->setEnabled(true);
    m_dm.ZQuery_Ogretmen->refresh();
}

void TForm_grubler::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous()) {
        // As in the other screens, placement runs only for shows the program asks for.
        keepTitleInSight(this);
        centreOverParent(this);
    }
}

void TForm_grubler::closeEvent(QCloseEvent *e)
{
    Dataset *g = m_dm.ZQuery_Grublar;
    // An edit with no change is dropped first, so closing does not ask about it.
    if (g->isEditing() && !g->isModified())
        g->cancel();
    if (g->isEditing()) {
        if (AppMessages::ask(u"Grup kartındaki değişiklikler kaydedilsin mi?"_s, MessageSink::Icon::Question,
                             QString(), this))
            saveGroup();
        // Whatever the answer or the save result, no edit stays open after the card closes: a
        // refused or failed save is cancelled here.
        if (g->isEditing())
            g->cancel();
    }
    QString error;
    // The course-type list, including items added with "+", is written back on every close. A
    // write error is shown but does not stop the close.
    if (!ListeDosyasi::save(m_courseTypeFile, m_courseType->items(), &error))
        AppMessages::error(error, QString(), this);
    QWidget::closeEvent(e);
}
