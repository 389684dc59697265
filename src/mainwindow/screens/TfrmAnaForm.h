#pragma once

#include "mainwindow/AccessRights.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class DataGrid;
class Dataset;
class Money;
class NavigationBar;
class ReportComponent;
class Ribbon;
class TDataModule1;
struct Oturum;

// The main window: ribbon, navigation bar, list pages and context toolbars. Areas of
// the program (trainees, money, invoices, ...) install their commands and panels into
// it; the frame owns creation, navigation, rights, colours and closing.
class TfrmAnaForm : public QMainWindow
{
    Q_OBJECT
public:
    enum NavGroup { Kursiyer = 0, Taksitler, Kasa, Fatura, EvrakDefteri, Firmalar, Teklifler, AdayGorusmeleri };

    TfrmAnaForm(TDataModule1 &dm, Oturum &session, QWidget *parent = nullptr);
    ~TfrmAnaForm() override;

    TDataModule1 &dataModule() const { return m_dm; }
    Oturum &session() const { return m_session; }
    // The one report component every print goes through, with the data module's
    // datasets registered under their report names; the designer edits its last
    // template.
    ReportComponent &report() const { return *m_report; }

    // --- Commands
    QAction *command(const QString &id) const;
    // Connects a command; its guards (rights, maintenance password) run first. A command
    // without a handler stays visible but disabled.
    void setCommandHandler(const QString &id, std::function<void()> handler);
    // Shows "Yetkisiz erişim!" and answers false for a restricted user.
    bool rightsAllow();
    const AccessRights &rights() const { return m_rights; }

    // --- Navigation and pages
    NavigationBar *navigationBar() const { return m_nav; }
    void selectNavigationGroup(int index);
    // Runs after the frame's own re-queries of a group switch.
    void addNavigationHook(int group, std::function<void()> hook);
    // A page by caption: the eight top-level pages and the inner pages.
    QWidget *page(const QString &caption) const;
    void activateInnerPage(const QString &caption);
    QString activeInnerPage() const;
    DataGrid *grid(const QString &viewName) const;
    QToolBar *toolbar(const QString &name) const;
    // The window of instalment rows (first row, row count) the trainee search shares
    // with the money area's search; (0, 100) until an area provides it.
    void setInstalmentWindow(std::function<QPair<int, int>()> source)
    {
        m_instalmentWindow = std::move(source);
    }
    QPair<int, int> instalmentWindow() const;
    // The one-line header above the trainee pages.
    void setTraineeHeader(const QString &text);
    QString traineeHeader() const;

    // --- Operations other screens call
    QString RakamiYTLKurusYaziyaCevir(const Money &amount) const;
    void Grid_Ayarlarini_Kaydet();
    void Grid_Ayarlarini_Yukle();
    // Our settings writes are complete on disk when they return; kept for callers.
    void FlushINI(const QString &) {}
    void SetColorScheme(const QString &scheme);
    QString colorScheme() const { return m_colorScheme; }
    void setSmsStatus(const QString &text);
    // Ends the program: layouts saved, then the termination routine.
    void closeProgram();

    // Layout file of a grid view, relative to the program folder.
    static QList<QPair<QString, QString>> layoutFiles();

Q_SIGNALS:
    void innerPageActivated(const QString &caption);
    void navigationGroupSwitched(int group);
    // Once per run, when the window first becomes active: the areas restore their
    // stored choices.
    void firstActivated();

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createRibbon();
    void createToolbars();
    void createPages();
    void createStatusBar();
    // The frame's own commands (navigation, view, tools, links), in FrameCommands.cpp.
    void installFrameCommands();
    void installAreas();
    void disableUnhandled();
    void firstShow();
    void firstActivation();
    void applyRights();
    void onNavigationGroup(int index);
    void onInnerPage(const QString &caption);
    void showToolbar(const QString &name);
    void showTopPage(const QString &caption);
    bool requeryGroup(int index);
    void toggleFollowUpPanel();
    void setFollowUpPanelVisible(bool visible, bool store);
    void toggleAutomaticBalance(bool on);
    void openLink(const QString &key);
    void startExternal(const QStringList &candidates);
    bool askMaintenancePassword();
    DataGrid *addGrid(QWidget *pageWidget, const QString &viewName, Dataset *dataset);
    QWidget *groupListWithFollowUp(const QString &view, Dataset *groups);

    TDataModule1 &m_dm;
    ReportComponent *m_report = nullptr;
    Oturum &m_session;
    AccessRights m_rights;
    Ribbon *m_ribbon = nullptr;
    NavigationBar *m_nav = nullptr;
    QStackedWidget *m_pages = nullptr;
    QTabWidget *m_traineeTabs = nullptr;
    QTabWidget *m_invoiceTabs = nullptr;
    QTabWidget *m_offerTabs = nullptr;
    QTabWidget *m_candidateTabs = nullptr;
    QLabel *m_traineeHeader = nullptr;
    QWidget *m_followUpPanel = nullptr;
    QToolBar *m_quickAccess = nullptr;
    QToolButton *m_appButton = nullptr;
    QLabel *m_serverLabel = nullptr;
    QLabel *m_dbLabel = nullptr;
    QLabel *m_smsLabel = nullptr;
    QLabel *m_keyLabels[4] = {};
    QHash<QString, QAction *> m_actions;
    QHash<QString, std::function<void()>> m_handlers;
    QHash<QString, QToolBar *> m_toolbars;
    // The menu buttons of the "Adres Defteri" toolbar by their menu.
    QHash<QString, QAction *> m_addressMenus;
    QHash<QString, QWidget *> m_pageByCaption;
    QHash<QString, DataGrid *> m_grids;
    QHash<int, QList<std::function<void()>>> m_navHooks;
    std::function<QPair<int, int>()> m_instalmentWindow;
    QString m_colorScheme;
    bool m_shown = false;
    bool m_activated = false;
    bool m_closing = false;
    bool m_keyState[4] = {false, false, false, false};
};
