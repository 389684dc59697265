/*
 * Builds and runs the main window: actions from the command map, a ribbon with a quick-access bar,
 * per-screen toolbars, pages and a status bar; commands are then handed to area objects through
 * setCommandHandler. Each action's trigger looks up its handler by id when it fires, runs the
 * rights and maintenance-password checks its definition asks for, and then calls the handler.
 * Actions still without a handler after installAreas are disabled. onNavigationGroup checks
 * rights, reopens datasets and switches toolbar and page in requeryGroup, then runs hooks and
 * emits a signal. The first show loads datasets and applies rights, the first activation sets the
 * colour scheme, and closing always ends through the single-instance termination routine.
 */
#include "mainwindow/screens/TfrmAnaForm.h"

#include "courses/CourseLists.h"
#include "data/DataModule.h"
#include "data/Money.h"
#include "finance/FinanceLists.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/MainLists.h"
#include "mainwindow/screens/AreaInstallers.h"
#include "mainwindow/screens/MainWindowStyle.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/Ribbon.h"
#include "messaging/MessagingLists.h"
#include "registration/KayitListeleri.h"
#include "report/ReportComponent.h"
#include "report/ReportWrappers.h"
#include "session/AyarDosyalari.h"
#include "session/Oturum.h"
#include "session/PasswordHash.h"
#include "session/SingleInstance.h"
#include "text/AmountInWords.h"
#include "ui/WindowPlacement.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmAnaForm::TfrmAnaForm(TDataModule1 &dm, Oturum &session, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_session(session)
{
    setObjectName(u"TfrmAnaForm"_s);
    // Example: a 1366x768 screen leaves less than 840 pixels of height, so the 800-pixel window is
    // maximized instead.
    resize(1280, 800);
    // On a screen too small for that (a 1366x768 laptop) the window takes the whole
    // free area instead of running past its bottom edge.
    if (QScreen *sc = screen()) {
        const QSize room = sc->availableGeometry().size();
        if (room.width() < 1280 + 20 || room.height() < 800 + 40)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    m_report = new ReportComponent(this);
    m_report->setObjectName(u"frxReport1"_s);
    if (!m_session.ProgramKlasoru.isEmpty())
        m_report->setProgramFolder(m_session.ProgramKlasoru);
    // Report wrappers are registered before any area can print.
    registerReportWrappers(*m_report, m_dm);
    // createActions runs first because the ribbon, the toolbars and the areas look actions up by
    // id in m_actions.
    createActions();
    createRibbon();
    createToolbars();
    createPages();
    createStatusBar();
    installFrameCommands();
    installAreas();
    // Runs after installAreas, so only the commands that no area claimed end up disabled.
    disableUnhandled();

    // Creation
    m_nav->setActiveGroup(Kursiyer);
    m_ribbon->setCurrentIndex(0);
    m_session.SmsGonderimUrl = m_dm.sysVar(u"TANIM_sms_gonderim_url"_s);
    m_session.SmsMsgHeader = m_dm.sysVar(u"TANIM_sms_msgheader"_s);
    m_session.SmsPassword = m_dm.sysVar(u"TANIM_sms_password"_s);
    m_session.SmsUserCode = m_dm.sysVar(u"TANIM_sms_usercode"_s);
    m_session.SmsHitapCumlesi = m_dm.sysVar(u"TANIM_sms_hitap_cumlesi"_s);
    // The reading screen skips nothing else on a bad port number here: the port stays 0.
    const QString portError = loadOptions(m_session);
    if (!portError.isEmpty())
        AppMessages::error(portError, QString(), this);
    setWindowTitle(u"Velunat Nefta7 Programı V"_s + m_dm.sysVar(u"TANIM_VERSION_INTEGER"_s));
    showToolbar(u"Adres Defteri"_s);
    onInnerPage(u"Grup Listesi"_s);
    showTopPage(u"Kursiyer İşlemleri"_s);
    Grid_Ayarlarini_Yukle();
    // An application-wide filter, so lock-key presses reach eventFilter whichever widget has
    // focus.
    qApp->installEventFilter(this);
}

TfrmAnaForm::~TfrmAnaForm() = default;

// Pairs each grid view name with the layout file it is saved to and loaded from in the settings
// folder.
QList<QPair<QString, QString>> TfrmAnaForm::layoutFiles()
{
    return {{u"cxGridDBTableView1"_s, u"GrublerGr.ini"_s},
            {u"cxGridDBTableView2"_s, u"KursiyerlerGr.ini"_s},
            {u"cxGridDBTableView3"_s, u"TaksitlerGr.ini"_s},
            {u"cxGridDBTableView6"_s, u"KasaGr.ini"_s},
            {u"cxGridDBTableView7"_s, u"FaturalarGr.ini"_s},
            {u"cxGridDBTableView9"_s, u"FaturalarListeStokGr.ini"_s},
            {u"cxGridDBTableViewFirmalar"_s, u"FirmalarGr.ini"_s},
            {u"cxGridDBTableViewTeklifler"_s, u"TekliflerGr.ini"_s},
            {u"cxGridDBTableViewTekliflerDetay"_s, u"TekliflerDetayFirmaGr.ini"_s},
            {u"cxGridDBTableViewGrupluKursiyerler"_s, u"GrupluKursiyerlerGr.ini"_s},
            {u"cxGridDBTableViewTumVerilenKitaplar"_s, u"GrupluTumKursiyerlereVerilenKitaplarGr.ini"_s},
            {u"cxGrid_GorusmelerDBTableViewAdaylar"_s, u"AdaylarGr.ini"_s},
            {u"cxGridDBTableViewAdaylarGorusmelerFull"_s, u"AdaylarGorusmelerFullGr.ini"_s},
            {u"cxGridDBTableViewAdaylarGorusmelerFull_Hatirlatma"_s,
             u"AdaylarGorusmelerFull_HatirlatmaGr.ini"_s}};
}

// --------------------------------------------------------------------------- building

void TfrmAnaForm::createActions()
{
    // Colour actions and the two quick-access positions each form an exclusive group, so checking
    // one action unchecks the others in its group.
    auto *colours = new QActionGroup(this);
    auto *quickPos = new QActionGroup(this);
    for (const CommandDef &c : CommandMap::commands()) {
        auto *a = new QAction(QIcon::fromTheme(c.icon), c.caption, this);
        a->setObjectName(c.id);
        a->setIconVisibleInMenu(true);
        if (c.kind == CommandDef::Kind::Toggle || c.kind == CommandDef::Kind::Radio)
            a->setCheckable(true);
        if (c.id.startsWith(u"renk."_s))
            colours->addAction(a);
        if (c.id == Cmd::HizliYukarida || c.id == Cmd::HizliAsagida)
            quickPos->addAction(a);
        if (c.inert)
            a->setEnabled(false);
        // The id is captured by value and the handler is looked up again on each trigger, so a
        // handler set later through setCommandHandler is used.
        const QString id = c.id;
        connect(a, &QAction::triggered, this, [this, id] {
            const CommandDef *def = CommandMap::find(id);
            auto it = m_handlers.constFind(id);
            if (!def || it == m_handlers.constEnd())
                return;
            // Rights are checked before the password prompt, so a refused user is never asked for
            // the password.
            if (def->rightsGuard && !rightsAllow())
                return;
            if (def->maintenancePassword && !askMaintenancePassword())
                return;
            (*it)();
        });
        m_actions.insert(c.id, a);
    }
}

void TfrmAnaForm::createRibbon()
{
    m_ribbon = new Ribbon;
    for (const QString &tab : CommandMap::tabs()) {
        m_ribbon->addRibbonTab(tab);
        for (const CommandDef *c : CommandMap::ofTab(tab)) {
            // Commands that name a menu go into a shared drop-down of their group instead of
            // getting a button of their own.
            if (c->menu.isEmpty())
                m_ribbon->addAction(tab, c->group, m_actions.value(c->id));
            else
                m_ribbon->addMenuAction(tab, c->group, c->menu, m_actions.value(c->id),
                                        QIcon::fromTheme(c->icon));
        }
    }
    // The application button with its menu.
    m_appButton = new QToolButton;
    m_appButton->setText(u"Velunat"_s);
    m_appButton->setIcon(QIcon::fromTheme(u"applications-office"_s));
    m_appButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_appButton->setPopupMode(QToolButton::InstantPopup);
    auto *appMenu = new QMenu(m_appButton);
    appMenu->addAction(m_actions.value(Cmd::Hakkinda));
    appMenu->addAction(m_actions.value(Cmd::Cikis));
    m_appButton->setMenu(appMenu);
    m_ribbon->setCornerWidget(m_appButton, Qt::TopLeftCorner);

    m_quickAccess = new QToolBar(u"Hızlı Erişim"_s);
    m_quickAccess->setObjectName(u"HizliErisim"_s);
    m_quickAccess->setIconSize(QSize(16, 16));
    m_quickAccess->setMovable(false);
    for (QLatin1StringView id : {Cmd::NavKursiyer, Cmd::NavKasa, Cmd::SmsHatirlatma, Cmd::Cikis})
        m_quickAccess->addAction(m_actions.value(id));

    auto *top = new QWidget;
    auto *v = new QVBoxLayout(top);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(m_quickAccess);
    v->addWidget(m_ribbon);
    setMenuWidget(top);
}

void TfrmAnaForm::createToolbars()
{
    for (const QString &name : {u"Adres Defteri"_s, u"Kasa"_s, u"Fatura"_s, u"Firmalar"_s, u"Adaylar"_s}) {
        auto *tb = new QToolBar(name, this);
        tb->setObjectName(u"Toolbar_"_s + name);
        tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tb->setIconSize(QSize(18, 18));
        tb->setMovable(false);
        // Drop-down menus are keyed by name per toolbar, so each toolbar builds its own.
        QHash<QString, QMenu *> menus;
        for (const CommandDef *c : CommandMap::ofToolbar(name)) {
            QAction *a = m_actions.value(c->id);
            if (c->menu.isEmpty()) {
                tb->addAction(a);
                continue;
            }
            QMenu *m = menus.value(c->menu);
            if (!m) {
                auto *b = new QToolButton(tb);
                b->setText(c->menu);
                b->setIcon(QIcon::fromTheme(c->icon));
                b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                b->setPopupMode(QToolButton::InstantPopup);
                m = new QMenu(b);
                b->setMenu(m);
                QAction *holder = tb->addWidget(b);
                holder->setObjectName(u"menu:"_s + c->menu);
                // Only the address-book menu holders are kept, so that onInnerPage can show or
                // hide whole drop-downs.
                if (name == u"Adres Defteri"_s)
                    m_addressMenus.insert(c->menu, holder);
                menus.insert(c->menu, m);
            }
            m->addAction(a);
        }
        addToolBar(Qt::TopToolBarArea, tb);
        // Every toolbar starts hidden; showToolbar later shows at most one.
        tb->hide();
        m_toolbars.insert(name, tb);
    }
}

void TfrmAnaForm::createStatusBar()
{
    auto *vendor = new QLabel(u"Velunat Yazılım"_s);
    m_serverLabel = new QLabel(u"Server : "_s);
    m_dbLabel = new QLabel(u"DB : "_s);
    m_smsLabel = new QLabel(u"SMS Bilgi :"_s);
    m_smsLabel->setObjectName(u"SmsBilgi"_s);
    m_smsLabel->installEventFilter(this);
    statusBar()->addWidget(vendor);
    statusBar()->addWidget(m_serverLabel);
    statusBar()->addWidget(m_dbLabel);
    statusBar()->addWidget(m_smsLabel, 1);
    // Indices 0 to 3 map to CAPS, NUM, SCRL and INS, matching the key order in eventFilter.
    const char *keys[] = {"CAPS", "NUM", "SCRL", "INS"};
    for (int i = 0; i < 4; ++i) {
        m_keyLabels[i] = new QLabel(QString::fromLatin1(keys[i]));
        m_keyLabels[i]->setMinimumWidth(36);
        m_keyLabels[i]->setAlignment(Qt::AlignCenter);
        m_keyLabels[i]->setEnabled(false);
        statusBar()->addPermanentWidget(m_keyLabels[i]);
    }
    // INS is enabled from the start; instead of greying out, its text switches to OVR.
    m_keyLabels[3]->setEnabled(true);
}

// --------------------------------------------------------------------------- commands

QAction *TfrmAnaForm::command(const QString &id) const
{
    return m_actions.value(id);
}

void TfrmAnaForm::setCommandHandler(const QString &id, std::function<void()> handler)
{
    // A second call for the same id replaces the earlier handler.
    m_handlers.insert(id, std::move(handler));
    if (QAction *a = m_actions.value(id)) {
        const CommandDef *def = CommandMap::find(id);
        // This also re-enables the action, unless its definition is missing or marks it inert.
        a->setEnabled(def && !def->inert);
    }
}

bool TfrmAnaForm::rightsAllow()
{
    // Only the write permission decides here; the other rights are left empty.
    if (!AccessRights{m_session.YazmaIzni, {}, {}, {}}.restricted())
        return true;
    AppMessages::error(u"Yetkisiz erişim!"_s, QString(), this);
    return false;
}

bool TfrmAnaForm::askMaintenancePassword()
{
    QInputDialog ask(this);
    ask.setWindowTitle(u"Şifre Girişi"_s);
    ask.setLabelText(u"Şifrenizi Giriniz"_s);
    ask.setTextEchoMode(QLineEdit::Password);
    keepTitleInSight(&ask);
    if (ask.exec() != QDialog::Accepted)
        return false;
    const QString typed = ask.textValue();
    // Kept as a hash among the program definitions; never built in.
    const QString stored = m_dm.sysVar(u"TANIM_BAKIM_SIFRESI"_s);
    // With no stored hash the password is refused, whatever is typed.
    if (stored.isEmpty())
        return false;
    return PasswordHash::check(stored, typed).match;
}

void TfrmAnaForm::installAreas()
{
    for (const auto &install : areaInstallers())
        install(*this);
}

void TfrmAnaForm::disableUnhandled()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (!m_handlers.contains(it.key())) {
            it.value()->setEnabled(false);
            it.value()->setToolTip(u"Bu komut henüz kullanılamıyor."_s);
        }
    }
}

// --------------------------------------------------------------------------- showing

void TfrmAnaForm::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // m_shown makes firstShow run only once, however often the window is shown again.
    if (!m_shown) {
        m_shown = true;
        firstShow();
        activateWindow();
    }
}

void TfrmAnaForm::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    // Runs once, on the first activation change that leaves the window active.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated) {
        m_activated = true;
        firstActivation();
    }
}

void TfrmAnaForm::applyRights()
{
    Dataset *u = m_dm.ZQuery_Users;
    // Without a current user row, only the write permission feeds the rights.
    if (u->isOpen() && u->currentRow() >= 0)
        m_rights = AccessRights{m_session.YazmaIzni, u->text(u"KursiyerIzni"_s), u->text(u"MuhasebeIzni"_s),
                                u->text(u"TeklifIzni"_s)};
    else
        m_rights = AccessRights{m_session.YazmaIzni, {}, {}, {}};
    for (const CommandDef &c : CommandMap::commands())
        if (m_rights.commandHidden(c))
            m_actions.value(c.id)->setVisible(false);
    // After actions are hidden, drop-down buttons whose items are all hidden are hidden too.
    m_ribbon->updateMenuButtons();
    for (int g : m_rights.hiddenNavigationGroups())
        m_nav->setGroupVisible(g, false);
    for (const QString &p : m_rights.hiddenPages()) {
        if (QWidget *w = m_pageByCaption.value(p)) {
            // A page is looked for in the trainee tabs first, then in the invoice tabs; a page in
            // neither only gets the property.
            if (m_traineeTabs->indexOf(w) >= 0)
                m_traineeTabs->setTabVisible(m_traineeTabs->indexOf(w), false);
            else if (m_invoiceTabs->indexOf(w) >= 0)
                m_invoiceTabs->setTabVisible(m_invoiceTabs->indexOf(w), false);
            w->setProperty("hiddenByRights", true);
        }
    }
    if (DataGrid *g = grid(u"cxGridDBTableView2"_s))
        for (const QString &f : m_rights.hiddenTraineeColumns())
            g->setColumnHidden(f, true);
}

void TfrmAnaForm::firstShow()
{
    m_serverLabel->setText(u"Server : "_s + m_session.VtSunucu);
    m_dbLabel->setText(u"DB : "_s + m_session.VtAdi);
    activateInnerPage(u"Grup Listesi"_s);
    m_dm.ZQuery_UniteSinavAdlari->open();
    applyRights();
    // GirisIptal set to 1 ends the program here, after rights are applied but before the datasets
    // below are opened.
    if (m_session.GirisIptal == 1) {
        SingleInstance::ProgramiSonlandir();
        return;
    }
    m_session.FaturaYonu = 1;

    if (openGroupsInProgress(m_dm))
        m_dm.ZQuery_Grublar->last();
    openPaymentTypes(m_dm);
    if (openInstitution(m_dm))
        m_session.KurumKodu = m_dm.ZQuery_Kurum->text(u"KKursKodu"_s);
    for (Dataset *d : {m_dm.ZQuery_GrpDevre, m_dm.ZQuery_Konular, m_dm.ZQuery_Grpprog,
                       m_dm.ZQuery_Sertifika_Sinavi, m_dm.ZQuery_Ogretmen})
        d->open();

    const int start = m_rights.startGroup();
    if (start == Kursiyer) {
        m_nav->setActiveGroup(Taksitler);
        m_nav->setActiveGroup(Kursiyer);
    } else {
        m_nav->setActiveGroup(start);
    }
    // Re-applies command visibility for the trainee tab that is now current.
    onInnerPage(activeInnerPage());

    // Start-up reminders and the follow-up panel belong to the areas that own them; they
    // run through the navigation hooks of group 0 and the follow-up dataset below.
    const bool anyDue = openInterviewsDue(m_dm, QDate::currentDate()) &&
                        m_dm.ZQueryAdaylarGorusmelerFull_Hatirlatma->recordCount() > 0;
    // store is false, so an automatic opening does not change the saved setting.
    if (anyDue || m_session.GORUSULMESI_GEREKENLER_PANELI == u"Evet"_s)
        setFollowUpPanelVisible(true, false);
}

void TfrmAnaForm::firstActivation()
{
    m_actions.value(Cmd::OtomatikHesaplama)->setChecked(m_session.otomatikBakiye());
    // Receivers of this signal run in place, before the colour scheme below is set.
    Q_EMIT firstActivated();
    const QString renk = m_session.AnaRenk;
    // Example: "Gri" gives Silver, "Siyah" gives Black, and any other value gives Blue.
    const QString scheme = renk == u"Gri"_s ? u"Silver"_s : renk == u"Siyah"_s ? u"Black"_s : u"Blue"_s;
    SetColorScheme(scheme);
    m_actions
        .value(scheme == u"Silver"_s  ? Cmd::RenkGumus
               : scheme == u"Black"_s ? Cmd::RenkSiyah
                                      : Cmd::RenkMavi)
        ->setChecked(true);
}

void TfrmAnaForm::SetColorScheme(const QString &scheme)
{
    m_colorScheme = scheme;
    setStyleSheet(MainWindowStyle::sheet(scheme));
}

void TfrmAnaForm::setSmsStatus(const QString &text)
{
    m_smsLabel->setText(u"SMS Bilgi : "_s + text);
}

// --------------------------------------------------------------------------- navigation

void TfrmAnaForm::selectNavigationGroup(int index)
{
    m_nav->setActiveGroup(index);
}

void TfrmAnaForm::addNavigationHook(int group, std::function<void()> hook)
{
    // Hooks accumulate per group in the order they are added; onNavigationGroup runs them after a
    // successful requery.
    m_navHooks[group].append(std::move(hook));
}

QWidget *TfrmAnaForm::page(const QString &caption) const
{
    return m_pageByCaption.value(caption);
}

DataGrid *TfrmAnaForm::grid(const QString &viewName) const
{
    return m_grids.value(viewName);
}

QToolBar *TfrmAnaForm::toolbar(const QString &name) const
{
    return m_toolbars.value(name);
}

QPair<int, int> TfrmAnaForm::instalmentWindow() const
{
    // Without a provider the window is 0 to 100.
    return m_instalmentWindow ? m_instalmentWindow() : QPair<int, int>{0, 100};
}

void TfrmAnaForm::setTraineeHeader(const QString &text)
{
    m_traineeHeader->setText(text);
}

QString TfrmAnaForm::traineeHeader() const
{
    return m_traineeHeader->text();
}

void TfrmAnaForm::activateInnerPage(const QString &caption)
{
    // Searches the four tab widgets in order; the first tab whose caption matches wins.
    for (QTabWidget *tabs : {m_traineeTabs, m_invoiceTabs, m_offerTabs, m_candidateTabs}) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == caption) {
                // Re-selecting the current tab changes nothing, so onInnerPage is called directly;
                // otherwise only the tab index is switched here.
                if (tabs->currentIndex() == i)
                    onInnerPage(caption);
                else
                    tabs->setCurrentIndex(i);
                return;
            }
        }
    }
}

QString TfrmAnaForm::activeInnerPage() const
{
    // Only the trainee tabs are read, whichever group is active.
    return m_traineeTabs->tabText(m_traineeTabs->currentIndex());
}

void TfrmAnaForm::showToolbar(const QString &name)
{
    // An empty or unknown name hides every toolbar; a toolbar hidden by rights stays hidden even
    // when it is named.
    for (auto it = m_toolbars.cbegin(); it != m_toolbars.cend(); ++it)
        it.value()->setVisible(it.key() == name && !m_rights.hiddenToolbars().contains(name));
}

void TfrmAnaForm::showTopPage(const QString &caption)
{
    if (QWidget *w = m_pageByCaption.value(caption))
        m_pages->setCurrentWidget(w);
}

void TfrmAnaForm::onInnerPage(const QString &caption)
{
    QToolBar *tb = m_toolbars.value(u"Adres Defteri"_s);
    // Outside the trainee group only the signal is emitted, and the address-book commands keep
    // their state.
    if (!tb || m_nav->activeGroup() != Kursiyer) {
        Q_EMIT innerPageActivated(caption);
        return;
    }
    const QStringList groupCommands{Cmd::GrupEkle, Cmd::GrupDuzenle, Cmd::GrubuSil};
    const QStringList traineeCommands{Cmd::KayitEkle, Cmd::KayitDuzenle, Cmd::KayitSil, Cmd::Yenile,
                                      Cmd::Kes,       Cmd::Kopyala,      Cmd::Yapistir};
    const bool groupPage = caption == u"Grup Listesi"_s;
    const bool traineePage = caption == u"Kursiyer Listesi"_s;
    for (const QString &id : groupCommands)
        m_actions.value(id)->setVisible(groupPage);
    for (const QString &id : traineeCommands)
        m_actions.value(id)->setVisible(traineePage);
    if (QAction *a = m_addressMenus.value(u"&Yazdır"_s))
        a->setVisible(groupPage);
    for (const QString &menu : {u"Grup"_s, u"Listeler"_s})
        if (QAction *a = m_addressMenus.value(menu))
            a->setVisible(traineePage);
    // On any other trainee page no toolbar is shown.
    showToolbar(groupPage || traineePage ? u"Adres Defteri"_s : QString());
    Q_EMIT innerPageActivated(caption);
}

bool TfrmAnaForm::requeryGroup(int index)
{
    switch (index) {
    case Kursiyer: {
        Dataset *k = m_dm.ZQuery_Kursiyerler;
        openGroupTrainees(m_dm,
                          m_dm.ZQuery_Grublar->isOpen() ? m_dm.ZQuery_Grublar->value(u"GKNo"_s) : QVariant());
        // Cash entries follow the current trainee, or get a null key when there is no current row.
        openCashOfTrainee(m_dm, k->currentRow() >= 0 ? k->value(u"id"_s) : QVariant());
        showToolbar(u"Adres Defteri"_s);
        showTopPage(u"Kursiyer İşlemleri"_s);
        onInnerPage(activeInnerPage());
        return true;
    }
    case Taksitler:
        showToolbar(QString());
        showTopPage(u"Taksitler"_s);
        return true;
    case Kasa: {
        openProducts(m_dm);
        openCashOfDay(m_dm, QDate::currentDate());
        showToolbar(u"Kasa"_s);
        showTopPage(u"Kasa"_s);
        return true;
    }
    case Fatura: {
        const int yon = m_session.FaturaYonu;
        // Example: FaturaYonu -1 gives "Fatura Alış", 0 gives "Fatura Tümü" and 1 gives "Fatura
        // Satış"; only a non-zero direction reopens the invoices.
        m_nav->setGroupCaption(Fatura, yon == 0  ? u"Fatura Tümü"_s
                                       : yon < 0 ? u"Fatura Alış"_s
                                                 : u"Fatura Satış"_s);
        if (yon != 0)
            openInvoices(m_dm, yon);
        openProducts(m_dm);
        openCompanies(m_dm);
        showToolbar(u"Fatura"_s);
        showTopPage(u"Fatura"_s);
        return true;
    }
    case EvrakDefteri: {
        openDocumentRegister(m_dm, m_session.EvrakYonu);
        showToolbar(QString());
        showTopPage(u"Evrak Defteri"_s);
        return true;
    }
    case Firmalar:
        openCompanies(m_dm);
        showToolbar(u"Firmalar"_s);
        showTopPage(u"Firmalar"_s);
        return true;
    case Teklifler:
        openOffers(m_dm);
        openOfferLines(m_dm);
        m_dm.ZQuery_firmalar_teklif_detay_firma->open();
        showToolbar(u"Firmalar"_s);
        showTopPage(u"Teklifler"_s);
        return true;
    case AdayGorusmeleri:
        openCandidates(m_dm);
        openCandidateInterviews(m_dm);
        // Always returns to the first candidate tab.
        m_candidateTabs->setCurrentIndex(0);
        showToolbar(u"Adaylar"_s);
        showTopPage(u"Adaylar"_s);
        return true;
    default:
        // Unknown groups return false, so onNavigationGroup runs no hooks and emits nothing.
        return false;
    }
}

void TfrmAnaForm::onNavigationGroup(int index)
{
    // A refused switch leaves pages, toolbars and datasets as they were.
    if ((index == Taksitler || index == Kasa) && !rightsAllow())
        return;
    if (!requeryGroup(index))
        return;
    // Hooks run only after a successful requery, in the order they were added.
    for (const auto &hook : m_navHooks.value(index))
        hook();
    Q_EMIT navigationGroupSwitched(index);
}

// --------------------------------------------------------------------------- toggles

void TfrmAnaForm::toggleFollowUpPanel()
{
    // A user toggle, so the new state is also stored in the settings.
    setFollowUpPanelVisible(!m_followUpPanel->isVisible(), true);
}

void TfrmAnaForm::setFollowUpPanelVisible(bool visible, bool store)
{
    m_followUpPanel->setVisible(visible);
    m_actions.value(Cmd::GorusmeHatirlatma)->setChecked(visible);
    if (store)
        AyarDosyalari::writeGorusulmesiGerekenlerPaneli(m_session.ayarKlasoru(),
                                                        visible ? u"Evet"_s : u"Hayır"_s);
}

void TfrmAnaForm::toggleAutomaticBalance(bool on)
{
    const QString value = on ? u"Evet"_s : u"Hayır"_s;
    QString error;
    if (!AyarDosyalari::writeOtomatikBakiyeHesaplama(m_session.ayarKlasoru(), value, &error))
        AppMessages::error(error, QString(), this);
    // The session value changes even when writing the file failed, so the option still applies for
    // this run.
    m_session.OTOMATIKBAKIYEHESAPLAMAKULLAN = value;
}

// --------------------------------------------------------------------------- operations

QString TfrmAnaForm::RakamiYTLKurusYaziyaCevir(const Money &amount) const
{
    // Forwards to the free function of the same name.
    return ::RakamiYTLKurusYaziyaCevir(amount);
}

void TfrmAnaForm::Grid_Ayarlarini_Yukle()
{
    const QString dir = m_session.ayarKlasoru();
    for (const auto &[view, file] : layoutFiles())
        if (DataGrid *g = grid(view))
            g->loadLayout(QDir(dir).filePath(file));
}

void TfrmAnaForm::Grid_Ayarlarini_Kaydet()
{
    const QString dir = m_session.ayarKlasoru();
    // The settings folder is created first so the layout files can be written.
    QDir().mkpath(dir);
    for (const auto &[view, file] : layoutFiles())
        if (DataGrid *g = grid(view))
            g->saveLayout(QDir(dir).filePath(file));
}

void TfrmAnaForm::closeProgram()
{
    // Set before saving, so a close event that arrives during termination does not call
    // closeProgram again.
    m_closing = true;
    Grid_Ayarlarini_Kaydet();
    SingleInstance::ProgramiSonlandir();
}

void TfrmAnaForm::closeEvent(QCloseEvent *e)
{
    // The termination routine ends the process; the window does not close by itself.
    e->ignore();
    // The event is always ignored; the first close calls closeProgram and later ones do nothing.
    if (!m_closing)
        closeProgram();
}

bool TfrmAnaForm::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the SMS label resets its text, and the event is consumed.
    if (watched == m_smsLabel && event->type() == QEvent::MouseButtonRelease) {
        m_smsLabel->setText(u"Bekleniyor"_s);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // Lock keys toggle as they are pressed while the program has the keyboard.
        const int key = static_cast<QKeyEvent *>(event)->key();
        int i = -1;
        if (key == Qt::Key_CapsLock)
            i = 0;
        else if (key == Qt::Key_NumLock)
            i = 1;
        else if (key == Qt::Key_ScrollLock)
            i = 2;
        else if (key == Qt::Key_Insert)
            i = 3;
        // Only presses seen at the focus widget count, because the application filter also sees
        // the event at other objects it passes through; auto-repeat is ignored, so holding a key
        // toggles only once.
        if (i >= 0 && !static_cast<QKeyEvent *>(event)->isAutoRepeat() &&
            watched == QApplication::focusWidget()) {
            m_keyState[i] = !m_keyState[i];
            if (i == 3)
                m_keyLabels[3]->setText(m_keyState[3] ? u"OVR"_s : u"INS"_s);
            else
                m_keyLabels[i]->setEnabled(m_keyState[i]);
        }
    }
    // Events always go on to the base handler, so keys still reach their widgets.
    return QMainWindow::eventFilter(watched, event);
}
