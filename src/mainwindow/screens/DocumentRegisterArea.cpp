/*
 * Wires the "Evrak Defteri" group of the main window: the constructor gives the navigation bar a
 * side panel (day calendar, three direction buttons, search), sets the register grid up for typing
 * in place and binds the incoming and outgoing prints. Every action that reloads or prints the
 * register first runs savePending, so a row half typed into the grid is committed, dropped when
 * blank, or stops the action when the dataset refuses it. The direction chosen is kept in the
 * session's EvrakYonu, which later day lists and searches read.
 */
#include "mainwindow/screens/DocumentRegisterArea.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/MainLists.h"
#include "mainwindow/screens/ListSearchPanel.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/PanelParts.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "registration/screens/MakbuzYazici.h"
#include "session/Oturum.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Name of the grid view that shows the register. Both the constructor and savePending look it up
// through the main window, and each skips its grid step when no view of that name exists.
const QString registerView = u"cxGridDBTableView4"_s;

} // namespace

// Parented to the main window, which owns and deletes it; installDocumentRegisterArea keeps no
// pointer and relies on this.
DocumentRegisterArea::DocumentRegisterArea(TfrmAnaForm &main) : QObject(&main), m_main(main)
{
    m_main.navigationBar()->setGroupPanel(TfrmAnaForm::EvrakDefteri, panel());
    if (DataGrid *g = m_main.grid(registerView)) {
        g->setVisibleFields({u"auto_sira_no"_s, u"gelen_giden"_s, u"sayi"_s, u"tarih"_s, u"konu"_s,
                             u"nereden_nereye"_s, u"yapilan_islem"_s});
        // the register is typed straight into its list, unlike every other list
        g->setEditable(true);
        g->setAppendOnEnter(true);
        g->setDeleteQuestion(u"Kayıt silinsin mi?"_s);
        g->setFilterRowVisible(true);
        g->setColumnWidth(u"konu"_s, 320);
        g->setColumnWidth(u"nereden_nereye"_s, 200);
        g->setColumnWidth(u"yapilan_islem"_s, 200);
    }
    // Both prints go through print(); they differ only in the report template file handed to the
    // previewer.
    m_main.setCommandHandler(Cmd::GelenEvrak, [this] { print(u"GelenEvrak.fr3"_s); });
    m_main.setCommandHandler(Cmd::GidenEvrak, [this] { print(u"GidenEvrak.fr3"_s); });
}

bool DocumentRegisterArea::savePending()
{
    // The grid's cell editor is committed first, so a value still in the editor reaches the
    // dataset before its state is checked.
    if (DataGrid *g = m_main.grid(registerView))
        if (!g->commitEdit())
            return false;
    Dataset *e = m_main.dataModule().ZQuery_Evrak_Defteri;
    if (!e->isEditing())
        return true;
    // Enter past the last row opens a fresh one: left blank, it is no document
    if (e->state() == Dataset::State::Insert) {
        bool blank = true;
        // Only these five typed fields count. A new row whose sayi, tarih, konu, nereden_nereye
        // and yapilan_islem are all empty or only spaces is cancelled, whatever auto_sira_no or
        // gelen_giden hold.
        for (const QString &f : {u"sayi"_s, u"tarih"_s, u"konu"_s, u"nereden_nereye"_s, u"yapilan_islem"_s})
            blank = blank && e->text(f).trimmed().isEmpty();
        if (blank) {
            e->cancel();
            return true;
        }
    }
    // A non-blank insert or any edit is posted. The post's result is the answer, so a refused post
    // stops the caller from reloading over the row.
    return e->post();
}

void DocumentRegisterArea::showDirection(const QString &direction)
{
    if (!savePending())
        return;
    // Stored before the reload, so the calendar's day lists and the search also filter by this
    // direction.
    m_main.session().EvrakYonu = direction;
    if (!openDocumentRegister(m_main.dataModule(), direction))
        AppMessages::error(m_main.dataModule().ZQuery_Evrak_Defteri->lastError(), QString(), &m_main);
}

void DocumentRegisterArea::showDay(const QDate &day)
{
    if (!savePending())
        return;
    if (!openDocumentRegisterOfDay(m_main.dataModule(), day, m_main.session().EvrakYonu))
        AppMessages::error(m_main.dataModule().ZQuery_Evrak_Defteri->lastError(), QString(), &m_main);
}

// Prints the register as it is loaded, with what is being typed saved first.
void DocumentRegisterArea::print(const QString &templateFile)
{
    Dataset *e = m_main.dataModule().ZQuery_Evrak_Defteri;
    // When the register was never opened there is nothing to save, and the print goes ahead at
    // once.
    if (e->isOpen() && !savePending())
        return;
    MakbuzYazici::onizle(m_main.report(), m_main.dataModule(), templateFile, {}, &m_main);
}

QWidget *DocumentRegisterArea::panel()
{
    auto *p = new QWidget;
    auto *lay = new QVBoxLayout(p);
    lay->addWidget(PanelParts::sectionTitle(u"Evrak Defteri Takvimi"_s, p));
    m_calendar = PanelParts::addDayCalendar(lay, u"cxDateNavigator1"_s, p, [this](QDate d) { showDay(d); });
    lay->addWidget(PanelParts::sectionTitle(u"Evrak Defteri Gösterimi"_s, p));
    for (const auto &[caption, direction] : {std::pair{u"Gelen Evraklar"_s, u"Gelen"_s},
                                             std::pair{u"Giden Evraklar"_s, u"Giden"_s},
                                             std::pair{u"Tümü"_s, u"Tümü"_s}}) {
        // The direction is copied into the lambda because the pairs live in a temporary
        // initializer list that ends with the loop. A reference would dangle by the time the
        // button is clicked.
        connect(PanelParts::addViewButton(lay, caption, p), &QPushButton::clicked, p,
                [this, d = direction] { showDirection(d); });
    }
    lay->addWidget(PanelParts::sectionTitle(u"Arama"_s, p));
    lay->addWidget(searchPanel(p));
    lay->addStretch();
    return p;
}

// As the cash search: a column, then a value or two dates, within the direction shown.
QWidget *DocumentRegisterArea::searchPanel(QWidget *parent)
{
    auto *search = new ListSearchPanel(DocumentSearch::columns(),
                                       {u"E_Evrak_Kolon"_s, u"E_Evrak_Alan"_s, {}, {}, {}, u"E_EvrakBas"_s,
                                        u"E_EvrakBit"_s, {}, u"E_EvrakAra"_s},
                                       u"Tarihler arasında"_s, parent);
    search->setDateColumn(&DocumentSearch::isDate);
    connect(search, &ListSearchPanel::searchRequested, search, [this, search] {
        if (!savePending())
            return;
        TDataModule1 &dm = m_main.dataModule();
        // A false result with no error text on the register passes silently; only a failure that
        // left lastError set is shown.
        if (!DocumentSearch::run(dm, search->column(), search->value(), search->match(),
                                 search->from(), search->to(), m_main.session().EvrakYonu) &&
            !dm.ZQuery_Evrak_Defteri->lastError().isEmpty())
            AppMessages::error(dm.ZQuery_Evrak_Defteri->lastError(), QString(), &m_main);
    });
    return search;
}

void installDocumentRegisterArea(TfrmAnaForm &main)
{
    new DocumentRegisterArea(main);
}
