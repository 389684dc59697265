/*
 * Lets the clerk pick a group from the shared group dataset, shown with lookup columns that turn
 * its key fields into names. It runs in two modes. showPicker opens it as a normal window whose
 * choose action moves the main window's current trainee into the selected group through
 * TraineeGroupMove. pickGroup instead runs it application-modal inside a nested event loop and
 * only returns the chosen group's key. A non-null m_pickLoop is what tells choose and closeEvent
 * which mode is active.
 */
#include "courses/screens/TForm_grupsec.h"

#include "courses/CourseLists.h"
#include "courses/TraineeGroupMove.h"
#include "data/DataModule.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm_grupsec::TForm_grupsec(TDataModule1 &dm, const QString &layoutFile, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dm(dm), m_layoutFile(layoutFile)
{
    setObjectName(u"TForm_grupsec"_s);
    setWindowTitle(u"Kursiyer Grup Değiştir"_s);
    // The key columns are shown by their names, as the clerk knows them.
    Dataset *g = dm.ZQuery_GrupSec;
    // The flag lives on the shared dataset, not on this form, so a second picker built over the
    // same dataset does not add the four lookup fields again.
    if (!g->property("isimSutunlari").toBool()) {
        g->setProperty("isimSutunlari", true);
        g->close(); // extra columns are taken at the next open
        g->addLookupField(u"lkp_Devresi"_s, u"Devresi"_s, dm.ZQuery_GrpDevre, u"GrupDevresiKno"_s,
                          u"GrupDevresi"_s, u"Devresi"_s);
        g->addLookupField(u"lkp_Programi"_s, u"GProgrami"_s, dm.ZQuery_Grpprog, u"GrupProgramiKNo"_s,
                          u"GrupProgrami"_s, u"Programı"_s);
        g->addLookupField(u"lkp_Konusu"_s, u"GKonusu"_s, dm.ZQuery_Konular, u"KKonusuKNo"_s, u"KKonusu"_s,
                          u"Konusu"_s);
        g->addLookupField(u"lkp_Ogretmen"_s, u"GDerseGirenOgretmen"_s, dm.ZQuery_Ogretmen, u"id"_s, u"OAd"_s,
                          u"Öğretmen"_s);
    }
    auto *v = new QVBoxLayout(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"cxGridDBTableView1"_s);
    m_grid->setDataset(dm.ZQuery_GrupSec);
    v->addWidget(m_grid, 1);
    auto *bar = new QToolBar(u"Araçlar"_s, this);
    m_choose = bar->addAction(u"Seç ve Değiştir"_s);
    m_cancel = bar->addAction(u"Vazgeç Kapat"_s);
    v->addWidget(bar);
    connect(m_choose, &QAction::triggered, this, &TForm_grupsec::choose);
    connect(m_cancel, &QAction::triggered, this, &QWidget::close);
}

void TForm_grupsec::showPicker()
{
    Dataset &g = *m_dm.ZQuery_GrupSec;
    // Closing and clearing the parameters first means openAllGroups starts without any parameters
    // left by an earlier use of the shared dataset.
    g.close();
    g.clearParams();
    // These four lists feed the lookup columns added in the constructor; any that is closed is
    // opened before the groups are.
    for (Dataset *lookup :
         {m_dm.ZQuery_GrpDevre, m_dm.ZQuery_Grpprog, m_dm.ZQuery_Konular, m_dm.ZQuery_Ogretmen})
        if (!lookup->isOpen())
            lookup->open();
    // A failed open is reported, but the window is still shown with whatever the grid then holds.
    if (!openAllGroups(g))
        AppMessages::error(g.lastError(), QString(), this);
    m_grid->setVisibleFields({u"lkp_Devresi"_s, u"lkp_Programi"_s, u"lkp_Konusu"_s, u"GKursBaslamaTarihi"_s,
                              u"GKursBitisTarihi"_s, u"lkp_Ogretmen"_s, u"GKursTuru"_s, u"GKursDurumu"_s,
                              u"GKurs_Gunleri"_s, u"GKurs_Saatleri"_s, u"GKurs_DerslikNo"_s});
    const QList<QPair<QString, QString>> captions{{u"lkp_Devresi"_s, u"Devresi"_s},
                                                  {u"lkp_Programi"_s, u"Programı"_s},
                                                  {u"lkp_Konusu"_s, u"Konusu"_s},
                                                  {u"GKursBaslamaTarihi"_s, u"Baş. Tarihi"_s},
                                                  {u"GKursBitisTarihi"_s, u"Bit. Tarihi"_s},
                                                  {u"lkp_Ogretmen"_s, u"Öğretmen"_s},
                                                  {u"GKursTuru"_s, u"Kurs Türü"_s},
                                                  {u"GKursDurumu"_s, u"Kurs Durumu"_s},
                                                  {u"GKurs_Gunleri"_s, u"Kurs Günleri"_s},
                                                  {u"GKurs_Saatleri"_s, u"Kurs Saatleri"_s},
                                                  {u"GKurs_DerslikNo"_s, u"Derslik No"_s}};
    for (const auto &[f, c] : captions)
        m_grid->setColumnCaption(f, c);
    // Loaded after the fields and captions are set, so a saved layout is applied on top of these
    // defaults.
    if (!m_layoutFile.isEmpty())
        m_grid->loadLayout(m_layoutFile);
    showMaximized();
    raise();
}

QVariant TForm_grupsec::pickGroup()
{
    // Cleared first so that a group picked in an earlier call is not returned when the user gives
    // up this time.
    m_picked = QVariant();
    QEventLoop loop;
    m_pickLoop = &loop;
    // Set before showPicker shows the window, because Qt applies a window's modality when it is
    // shown.
    setWindowModality(Qt::ApplicationModal);
    showPicker();
    // Blocks here, still processing events, until closeEvent quits the loop.
    loop.exec();
    // Cleared straight away so that later calls to choose and closeEvent go back to moving
    // trainees and emitting closedPicker.
    m_pickLoop = nullptr;
    setWindowModality(Qt::NonModal);
    return m_picked;
}

void TForm_grupsec::choose()
{
    // Pick mode only records the key; the close that follows ends the loop in closeEvent.
    if (m_pickLoop) {
        Dataset &g = *m_dm.ZQuery_GrupSec;
        // With no open list or no current row, m_picked stays null, which is the same answer as
        // giving up.
        if (g.isOpen() && g.currentRow() >= 0)
            m_picked = g.value(u"GKNo"_s);
        close();
        return;
    }
    QString error;
    // In move mode a failure shows the warning and leaves the window open, so the clerk can choose
    // another group.
    if (!TraineeGroupMove::move(*m_dm.ZQuery_Kursiyerler, *m_dm.ZQuery_GrupSec, &error)) {
        AppMessages::warning(error, QString(), this);
        return;
    }
    close();
}

void TForm_grupsec::closeEvent(QCloseEvent *e)
{
    // The layout is saved on every close, in both modes.
    if (!m_layoutFile.isEmpty())
        m_grid->saveLayout(m_layoutFile);
    QWidget::closeEvent(e);
    // closedPicker is emitted only after a close in move mode; in pick mode the close just ends
    // pickGroup's loop.
    if (m_pickLoop) {
        // Nothing moved: the lists stay as they are.
        m_pickLoop->quit();
        return;
    }
    Q_EMIT closedPicker();
}
