/*
 * Builds the certificate exam definition window: a grid over the data module's shared exam
 * dataset, with bound editors below it for the current exam's name, dates, conducting institution
 * and five board members. Toolbar actions append, save, edit or delete rows through
 * ExamDefinitions and RecordCommands; save and append call finishTyping first to release the
 * focused editor. The dataset's stateChanged signal keeps Kaydet and Yeni Kayıt in step with
 * whether a row is being entered or changed.
 */
#include "courses/screens/TForm_sertifika_sinaviler.h"

#include "courses/ExamDefinitions.h"
#include "courses/screens/WindowPlacement.h"
#include "data/DataModule.h"
#include "ui/AppMessages.h"
#include "ui/RecordCommands.h"
#include "ui/DataGrid.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm_sertifika_sinaviler::TForm_sertifika_sinaviler(TDataModule1 &dm, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dm(dm)
{
    setObjectName(u"TForm_sertifika_sinaviler"_s);
    setWindowTitle(u"Sertifika Sınav Tanımları"_s);
    Dataset *s = dm.ZQuery_Sertifika_Sinavi;

    auto *v = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_new = bar->addAction(QIcon::fromTheme(u"document-new"_s), u"Yeni Kayıt"_s);
    m_save = bar->addAction(QIcon::fromTheme(u"document-save"_s), u"Kaydet"_s);
    m_edit = bar->addAction(QIcon::fromTheme(u"document-edit"_s), u"Düzenle"_s);
    m_delete = bar->addAction(QIcon::fromTheme(u"edit-delete"_s), u"Sil"_s);
    v->addWidget(bar);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"G_SertifikaSinavlari"_s);
    m_grid->setDataset(s);
    m_grid->setVisibleFields({u"SAdiKno"_s, u"SAdi"_s, u"SBaslamaTarihi"_s, u"SBitisTarihi"_s});
    m_grid->setColumnCaption(u"SAdiKno"_s, u"Sıra No"_s);
    m_grid->setColumnWidth(u"SAdi"_s, 240);
    m_grid->setFilterRowVisible(false);
    m_grid->view()->header()->setSectionsMovable(false);
    m_grid->view()->header()->setContextMenuPolicy(Qt::PreventContextMenu);
    v->addWidget(m_grid, 1);

    const auto line = [&](const QString &field) {
        auto *e = new DbLineEdit(this);
        e->setObjectName(field);
        e->bind(s, field);
        return e;
    };
    const auto date = [&](const QString &field) {
        auto *d = new DbDateEdit(this);
        d->setObjectName(field);
        d->bind(s, field);
        return d;
    };

    auto *exam = new QFormLayout;
    m_name = line(u"SAdi"_s);
    exam->addRow(u"Sertifika Sınav Adı"_s, m_name);
    auto *dates = new QHBoxLayout;
    dates->addWidget(date(u"SBaslamaTarihi"_s));
    dates->addWidget(date(u"SBitisTarihi"_s));
    dates->addStretch();
    exam->addRow(u"Sınav Baş-BitTar."_s, dates);
    exam->addRow(u"Sınavı Yapan Kurum"_s, line(u"SYapanKurum"_s));
    v->addLayout(exam);

    auto *board = new QGroupBox(u"Sınav Kurulu"_s, this);
    auto *bg = new QGridLayout(board);
    // Lays out member fields SKurulUyesi1 to SKurulUyesi5 two per row: i = 1 and 2 fill row 0, i =
    // 3 and 4 fill row 1, and i = 5 sits alone at row 2, column 0.
    for (int i = 1; i <= 5; ++i) {
        auto *f = new QFormLayout;
        f->addRow(u"Kurul Üyesi %1"_s.arg(i), line(u"SKurulUyesi%1"_s.arg(i)));
        bg->addLayout(f, (i - 1) / 2, (i - 1) % 2);
    }
    v->addWidget(board);

    connect(m_new, &QAction::triggered, this, &TForm_sertifika_sinaviler::appendExam);
    connect(m_save, &QAction::triggered, this, &TForm_sertifika_sinaviler::saveExam);
    connect(m_edit, &QAction::triggered, this, &TForm_sertifika_sinaviler::editExam);
    connect(m_delete, &QAction::triggered, this, &TForm_sertifika_sinaviler::deleteExam);
    // Any edit of a bound field puts the row into edit mode, which enables "Kaydet".
    connect(s, &Dataset::stateChanged, this, &TForm_sertifika_sinaviler::syncButtons);
    // Called once here because stateChanged only reports later changes.
    syncButtons();
    resize(720, 560);
}

void TForm_sertifika_sinaviler::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Only an application-initiated show re-centres the window, but the buttons are synced on
    // every show.
    if (!e->spontaneous())
        centreOverParent(this);
    syncButtons();
}

void TForm_sertifika_sinaviler::syncButtons()
{
    const Dataset::State s = m_dm.ZQuery_Sertifika_Sinavi->state();
    // Kaydet is on only while a row is being inserted or edited; Yeni Kayıt is off during an
    // insert, so no second append can start.
    m_save->setEnabled(s == Dataset::State::Insert || s == Dataset::State::Edit);
    m_new->setEnabled(s != Dataset::State::Insert);
}

void TForm_sertifika_sinaviler::finishTyping()
{
    QWidget *f = QApplication::focusWidget();
    // Focus is cleared only when it sits inside this window, leaving editors in other windows
    // alone.
    if (f && isAncestorOf(f))
        f->clearFocus();
}

void TForm_sertifika_sinaviler::appendExam()
{
    Dataset *s = m_dm.ZQuery_Sertifika_Sinavi;
    finishTyping();
    // Opens the exam list when it is closed and stops if that fails; the name field takes focus
    // only when the append succeeds.
    if (!s->isOpen() && !ExamDefinitions::openExams(m_dm))
        return;
    if (s->append())
        m_name->setFocus();
}

void TForm_sertifika_sinaviler::saveExam()
{
    finishTyping();
    RecordCommands::save(*m_dm.ZQuery_Sertifika_Sinavi);
}

void TForm_sertifika_sinaviler::editExam()
{
    RecordCommands::edit(*m_dm.ZQuery_Sertifika_Sinavi);
}

void TForm_sertifika_sinaviler::deleteExam()
{
    // Groups that name the exam keep its key.
    RecordCommands::askAndRemove(*m_dm.ZQuery_Sertifika_Sinavi, this);
}
