// TfrmAnaForm: its pages, set up from a table (the navigation groups' top pages, their
// tabs and the grid of each inner page).
#include "mainwindow/screens/TfrmAnaForm.h"

#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/NavigationBar.h"
#include "ui/DataGrid.h"

#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The page must already have a layout, because the grid is appended through layout() without a
// check. The grid's object name and its key in m_grids are both the view name, so grid(viewName)
// lookups elsewhere, such as the "cxGridDBTableView3" and "cxGridDBTableView6" grids, find what is
// built here.
DataGrid *TfrmAnaForm::addGrid(QWidget *pageWidget, const QString &viewName, Dataset *dataset)
{
    auto *g = new DataGrid(pageWidget);
    g->setObjectName(viewName);
    g->setDataset(dataset);
    pageWidget->layout()->addWidget(g);
    m_grids.insert(viewName, g);
    return g;
}

namespace {

// These two captions serve both as table entries and as the keys createPages compares against, so
// changing the text here keeps the two in step.
const QString traineeTopPage = u"Kursiyer İşlemleri"_s;
const QString groupListPage = u"Grup Listesi"_s;

// An inner page: a grid over a dataset of the data module, in a tab of its top page,
// or filling the top page when that has no tabs.
struct InnerPage
{
    QString caption; // page(), activateInnerPage()
    QString tab;     // the tab's text
    QString view;    // the grid's view name (layout file, rights)
    // A pointer to a member of the data module, not a dataset. createPages resolves it against
    // m_dm with m_dm.*p.rows, so the static table holds no live pointers.
    Dataset *TDataModule1::*rows;
    // Only the grouped trainee list sets a note. When the note is empty, no label is added.
    QString note = {}; // a line above the grid
};

// When tabbed is false, the single inner page's grid goes straight into the top page and its tab
// text is never used; when true, each inner page becomes one tab.
struct TopPage
{
    QString caption;
    bool tabbed;
    QList<InnerPage> pages;
};

// The pages of the main window in the order of the navigation groups.
const QList<TopPage> &pageTable()
{
    using D = TDataModule1;
    // Built once, on the first call. The order of entries is the order in which pages are added to
    // the stacked widget.
    static const QList<TopPage> table{
        {traineeTopPage,
         true,
         {{groupListPage, groupListPage, u"cxGridDBTableView1"_s, &D::ZQuery_Grublar},
          {u"Kursiyer Listesi"_s, u"Kursiyer Listesi"_s, u"cxGridDBTableView2"_s, &D::ZQuery_Kursiyerler},
          {u"Gruplu Kursiyer Listesi"_s, u"Gruplu Kursiyer Listesi"_s,
           u"cxGridDBTableViewGrupluKursiyerler"_s, &D::ZQueryGrupluTumKursiyerler,
           u"Dikkat : grub, konu, grpprog, grpdevre, ogretmen bilgisi herhangi biri eksik olan "
           u"grupların kursiyerleri burada listelenmez!"_s},
          {u"Kursiyerlere Verilen Kitaplar"_s, u"Kursiyerlere Verilen Kitaplar"_s,
           u"cxGridDBTableViewTumVerilenKitaplar"_s, &D::ZQueryTumKursiyerlereVerilenKitaplar}}},
        {u"Taksitler"_s, false, {{u"Taksitler"_s, {}, u"cxGridDBTableView3"_s, &D::ZQuery_Taksitler_Carili}}},
        {u"Kasa"_s, false, {{u"Kasa"_s, {}, u"cxGridDBTableView6"_s, &D::ZQuery_Kasa}}},
        {u"Fatura"_s,
         true,
         {{u"Faturalar  "_s, u"Faturalar  "_s, u"cxGridDBTableView7"_s, &D::ZQuery_Fatura},
          {u"Fatura Stok Raporları"_s, u"Fatura Stok Raporları"_s, u"cxGridDBTableView9"_s,
           &D::ZQuery_Fatura_Hareket},
          {u"Stok Mevcudu"_s, u"Stok Mevcudu"_s, u"cxGridDBTableView5"_s, &D::ZQueryStokMevcudu}}},
        {u"Evrak Defteri"_s,
         false,
         {{u"Evrak Defteri"_s, {}, u"cxGridDBTableView4"_s, &D::ZQuery_Evrak_Defteri}}},
        {u"Firmalar"_s, false, {{u"Firmalar"_s, {}, u"cxGridDBTableViewFirmalar"_s, &D::ZQuery_firmalar}}},
        {u"Teklifler"_s,
         true,
         {{u"Teklifler "_s, u"Teklifler"_s, u"cxGridDBTableViewTeklifler"_s, &D::ZQuery_firmalar_teklif},
          {u"Teklifler Listesi"_s, u"Teklifler Listesi"_s, u"cxGridDBTableViewTekliflerDetay"_s,
           &D::ZQuery_firmalar_teklif_detay_firma}}},
        {u"Adaylar"_s,
         true,
         {{u"Adaylar "_s, u"Adaylar"_s, u"cxGrid_GorusmelerDBTableViewAdaylar"_s, &D::ZQueryAdaylar},
          {u"Adaylar ve Görüşmeleri"_s, u"Adaylar ve Görüşmeleri"_s,
           u"cxGridDBTableViewAdaylarGorusmelerFull"_s, &D::ZQueryAdaylarGorusmelerFull}}},
    };
    return table;
}

} // namespace

// Builds the navigation bar and a stacked widget with one page per table entry, and puts them side
// by side in a splitter. Each inner page gets its grid, or the group list with its follow-up
// panel. Every page is registered by caption in m_pageByCaption.
void TfrmAnaForm::createPages()
{
    m_nav = new NavigationBar(CommandMap::navigationGroups());
    m_pages = new QStackedWidget;
    const auto makePage = [this](const QString &caption) {
        auto *w = new QWidget;
        w->setObjectName(caption);
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        // The inner captions "Teklifler " and "Adaylar " end with a space, so their keys differ
        // from their top pages "Teklifler" and "Adaylar".
        m_pageByCaption.insert(caption, w);
        return w;
    };
    QHash<QString, QTabWidget *> tabsOf;
    for (const TopPage &top : pageTable()) {
        QWidget *page = makePage(top.caption);
        QTabWidget *tabs = nullptr;
        if (top.tabbed) {
            // Only the trainee top page gets the header label. It is added before the tab widget,
            // so it sits above the tabs.
            if (top.caption == traineeTopPage) {
                m_traineeHeader = new QLabel(u" Gösterilen : Son ... Kayıt"_s);
                m_traineeHeader->setObjectName(u"cxHeader1"_s);
                page->layout()->addWidget(m_traineeHeader);
            }
            tabs = new QTabWidget;
            page->layout()->addWidget(tabs);
            tabsOf.insert(top.caption, tabs);
        }
        for (const InnerPage &p : top.pages) {
            // A tabbed top page gets a new page per inner page, registered under the inner
            // caption. An untabbed one hosts its grid directly, so its inner caption, which equals
            // the top caption in every such entry, is not registered a second time.
            QWidget *host = tabs ? makePage(p.caption) : page;
            // The group list is matched by caption, not by a table flag, and goes through
            // groupListWithFollowUp instead of a plain grid.
            if (p.caption == groupListPage) {
                host->layout()->addWidget(groupListWithFollowUp(p.view, m_dm.*p.rows));
            } else {
                if (!p.note.isEmpty()) {
                    auto *note = new QLabel(p.note);
                    note->setWordWrap(true);
                    host->layout()->addWidget(note);
                }
                addGrid(host, p.view, m_dm.*p.rows);
            }
            if (tabs)
                tabs->addTab(host, p.tab);
        }
        m_pages->addWidget(page);
    }
    // value() gives nullptr for a caption that has no tab widget. The connect below dereferences
    // m_traineeTabs in its slot, so the trainee top page has to stay tabbed.
    m_traineeTabs = tabsOf.value(traineeTopPage);
    m_invoiceTabs = tabsOf.value(u"Fatura"_s);
    m_offerTabs = tabsOf.value(u"Teklifler"_s);
    m_candidateTabs = tabsOf.value(u"Adaylar"_s);
    // The slot passes on the tab text. In the trainee entries the tab text equals the caption, so
    // onInnerPage receives the page's caption.
    connect(m_traineeTabs, &QTabWidget::currentChanged, this,
            [this](int i) { onInnerPage(m_traineeTabs->tabText(i)); });

    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(m_nav);
    split->addWidget(m_pages);
    // With stretch only on the pages, widening the window grows the pages and leaves the
    // navigation bar at its width. 220 and 1060 are the starting widths.
    split->setStretchFactor(1, 1);
    split->setSizes({220, 1060});
    setCentralWidget(split);
    connect(m_nav, &NavigationBar::groupActivated, this, &TfrmAnaForm::onNavigationGroup);
}

// The group list with the follow-up panel (interviews due) under it, hidden at first.
QWidget *TfrmAnaForm::groupListWithFollowUp(const QString &view, Dataset *groups)
{
    // The group grid sits on top of the vertical splitter and the follow-up panel under it.
    // m_followUpPanel is kept so the panel can be shown later.
    auto *groupSplit = new QSplitter(Qt::Vertical);
    auto *groupGridHost = new QWidget;
    groupGridHost->setLayout(new QVBoxLayout);
    groupGridHost->layout()->setContentsMargins(0, 0, 0, 0);
    addGrid(groupGridHost, view, groups);
    m_followUpPanel = new QWidget;
    m_followUpPanel->setObjectName(u"PanelGorusulmesiGerekenler"_s);
    m_followUpPanel->setLayout(new QVBoxLayout);
    m_followUpPanel->layout()->setContentsMargins(0, 0, 0, 0);
    // The follow-up grid is bound directly to its own data module query, not through the page
    // table.
    addGrid(m_followUpPanel, u"cxGridDBTableViewAdaylarGorusmelerFull_Hatirlatma"_s,
            m_dm.ZQueryAdaylarGorusmelerFull_Hatirlatma);
    groupSplit->addWidget(groupGridHost);
    groupSplit->addWidget(m_followUpPanel);
    groupSplit->setSizes({500, 163});
    // Hidden after the sizes are set, so the group grid takes the whole height until the panel is
    // shown. When it is shown, 500:163 is the stored split.
    m_followUpPanel->hide();
    return groupSplit;
}
