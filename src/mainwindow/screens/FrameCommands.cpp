/*
 * Builds the main window's own commands and the screens they open. FrameScreens binds the users,
 * definitions, update and report-design commands to screens it creates on demand; it also watches
 * the main window's first Show event. installFrameCommands binds the navigation, view, colour,
 * help, tool and link commands directly on TfrmAnaForm. These handlers share the actions in
 * m_actions, the session's folders and the data module. The external tools are launched through
 * startExternal, which tries candidate programs in order.
 */
#include "mainwindow/screens/FrameCommands.h"

#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/Ribbon.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "report/ReportComponent.h"
#include "report/screens/TfrmRaporTasarimi.h"
#include "session/AyarDosyalari.h"
#include "session/Oturum.h"
#include "session/ProgramDefinitions.h"
#include "session/UserRules.h"
#include "session/screens/TAcilisFormu.h"
#include "session/screens/TForm1.h"
#include "session/screens/TForm_kullanicilar.h"
#include "session/screens/TGuncelleFormu.h"
#include "ui/AppMessages.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Each handler is stored under its command key, so Guncelle and GuncelleYardim open the same
// update screen. The filter on the main window lets eventFilter see its Show events.
FrameScreens::FrameScreens(TfrmAnaForm &main) : QObject(&main), m_main(main)
{
    m_main.setCommandHandler(Cmd::Kullanicilar, [this] { showUsers(); });
    m_main.setCommandHandler(Cmd::RaporTasarimi, [this] { designReport(); });
    m_main.setCommandHandler(Cmd::Guncelle, [this] { showUpdate(); });
    m_main.setCommandHandler(Cmd::GuncelleYardim, [this] { showUpdate(); });
    m_main.setCommandHandler(Cmd::KurumBilgileri, [this] { showDefinitions(); });
    m_main.installEventFilter(this);
}

// Passes every event on unchanged. Only the first Show of the main window counts, because
// m_mainShown stays true after it.
bool FrameScreens::eventFilter(QObject *watched, QEvent *event)
{
    // The first showing after login closes a definitions screen left open.
    if (watched == &m_main && event->type() == QEvent::Show && !m_mainShown) {
        m_mainShown = true;
        if (m_definitions)
            m_definitions->close();
    }
    return QObject::eventFilter(watched, event);
}

void FrameScreens::showDefinitions()
{
    TDataModule1 &dm = m_main.dataModule();
    // The wait cursor covers opening the queries and requerying the form. It is restored before
    // the form is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    UserRules::openUsers(dm);
    // Opened by the first showing already; an edit in progress elsewhere is left alone.
    if (!dm.ZQuery_Kurum->isOpen())
        ProgramDefinitions::openCourse(dm);
    if (!dm.ZQuery_UniteSinavAdlari->isOpen())
        ProgramDefinitions::openUnitExamNames(dm);
    // The form is created once and reused while the QPointer holds it. If the form is destroyed,
    // the pointer becomes null and a new form is built, with its own optionsSaved connection.
    // Because of this, one form never gets the connection twice.
    if (!m_definitions) {
        m_definitions = new TForm1(dm, m_main.session(), &m_main);
        // The balance switch changed in the options shows on the ribbon at once.
        connect(m_definitions, &TForm1::optionsSaved, this, [this] {
            m_main.command(Cmd::OtomatikHesaplama)->setChecked(m_main.session().otomatikBakiye());
        });
    }
    m_definitions->requeryDefinitions();
    QApplication::restoreOverrideCursor();
    m_definitions->show();
    m_definitions->raise();
    m_definitions->activateWindow();
}

void FrameScreens::showUpdate()
{
    // A modal screen on the stack, destroyed when exec returns.
    TGuncelleFormu update(m_main.dataModule(), m_main.session(), &m_main);
    update.exec();
}

void FrameScreens::showUsers()
{
    TDataModule1 &dm = m_main.dataModule();
    // Runs before every showing, also when the existing users screen is only raised again.
    UserRules::openUsers(dm);
    if (!m_users)
        m_users = new TForm_kullanicilar(dm, &m_main);
    m_users->show();
    m_users->raise();
    m_users->activateWindow();
}

// The designer edits the template printed last; before any print there is nothing
// to edit.
void FrameScreens::designReport()
{
    if (!m_main.report().isTemplateLoaded()) {
        AppMessages::info(u"Tasarlanacak bir rapor yok. Önce bir rapor görüntüleyin; "
                          u"Rapor Tasarımı son görüntülenen raporun şablonunu açar."_s,
                          QString(), &m_main);
        return;
    }
    TfrmRaporTasarimi designer(m_main.report(), &m_main);
    designer.exec();
}

void installFrameScreens(TfrmAnaForm &main)
{
    // The QObject parent is the main window, which owns and deletes the object, so the pointer is
    // not kept.
    new FrameScreens(main);
}

// --------------------------------------------------------------------------- the frame's own commands

void TfrmAnaForm::installFrameCommands()
{
    setCommandHandler(Cmd::NavKursiyer, [this] { m_nav->setActiveGroup(Kursiyer); });
    // The guard runs in the group switch itself, so the ribbon does not ask twice.
    setCommandHandler(Cmd::NavFatura, [this] { m_nav->setActiveGroup(Fatura); });
    setCommandHandler(Cmd::NavTaksitler, [this] { m_nav->setActiveGroup(Taksitler); });
    setCommandHandler(Cmd::NavKasa, [this] { m_nav->setActiveGroup(Kasa); });
    setCommandHandler(Cmd::GorusmeHatirlatma, [this] { toggleFollowUpPanel(); });
    setCommandHandler(Cmd::OtomatikHesaplama, [this] {
        toggleAutomaticBalance(m_actions.value(Cmd::OtomatikHesaplama)->isChecked());
    });
    setCommandHandler(Cmd::Cikis, [this] { closeProgram(); });
    setCommandHandler(Cmd::RenkMavi, [this] {
        // The scheme is applied by its English name, and the Turkish name is saved in the settings
        // folder.
        SetColorScheme(u"Blue"_s);
        AyarDosyalari::writeAnaRenk(m_session.ayarKlasoru(), u"Mavi"_s);
    });
    setCommandHandler(Cmd::RenkSiyah, [this] {
        SetColorScheme(u"Black"_s);
        AyarDosyalari::writeAnaRenk(m_session.ayarKlasoru(), u"Siyah"_s);
    });
    setCommandHandler(Cmd::RenkGumus, [this] {
        SetColorScheme(u"Silver"_s);
        AyarDosyalari::writeAnaRenk(m_session.ayarKlasoru(), u"Gri"_s);
    });
    // These four actions start checked. Each handler below reads isChecked() at the time it runs,
    // so it applies whatever state the action has then.
    m_actions.value(Cmd::YeniMenu)->setChecked(true);
    m_actions.value(Cmd::UygulamaDugmeleri)->setChecked(true);
    m_actions.value(Cmd::HizliErisim)->setChecked(true);
    m_actions.value(Cmd::HizliYukarida)->setChecked(true);
    setCommandHandler(Cmd::YeniMenu, [this] {
        const bool on = m_actions.value(Cmd::YeniMenu)->isChecked();
        m_ribbon->setDocumentMode(on);
        // The application-button option is offered only while document mode is on.
        m_actions.value(Cmd::UygulamaDugmeleri)->setEnabled(on);
    });
    setCommandHandler(Cmd::UygulamaDugmeleri, [this] {
        m_appButton->setVisible(m_actions.value(Cmd::UygulamaDugmeleri)->isChecked());
    });
    setCommandHandler(Cmd::HizliErisim, [this] {
        const bool on = m_actions.value(Cmd::HizliErisim)->isChecked();
        m_quickAccess->setVisible(on);
        // While the quick-access bar is hidden, both placement commands are disabled.
        m_actions.value(Cmd::HizliYukarida)->setEnabled(on);
        m_actions.value(Cmd::HizliAsagida)->setEnabled(on);
    });
    const auto placeQuick = [this](bool above) {
        // The menu widget's layout must be a QVBoxLayout. Removing the bar and inserting it at
        // index 0 puts it first; index 1 puts it after the first remaining item.
        auto *v = static_cast<QVBoxLayout *>(menuWidget()->layout());
        v->removeWidget(m_quickAccess);
        v->insertWidget(above ? 0 : 1, m_quickAccess);
    };
    setCommandHandler(Cmd::HizliYukarida, [placeQuick] { placeQuick(true); });
    setCommandHandler(Cmd::HizliAsagida, [placeQuick] { placeQuick(false); });
    const auto about = [this] {
        TAcilisFormu about(m_session.ProgramKlasoru, this);
        about.exec();
    };
    setCommandHandler(Cmd::Hakkinda, about);
    setCommandHandler(Cmd::Yardim, [this] {
        // The help file is looked for in the program folder. When it is missing, a warning is
        // shown and the window is not minimized.
        const QString help = QDir(m_session.ProgramKlasoru).filePath(u"Yardim.chm"_s);
        if (!QFile::exists(help)) {
            AppMessages::warning(u"Yardım Dosyası Bulunamadı. Eksik Yükleme!"_s, QString(), this);
            return;
        }
        showMinimized();
        // The help path is the last entry and contains a directory separator. startExternal
        // therefore passes it as the argument to whichever viewer starts.
        startExternal({u"xchm"_s, u"kchmviewer"_s, u"okular"_s, u"xdg-open"_s, help});
    });
    setCommandHandler(Cmd::HesapMakinesi, [this] {
        showMinimized();
        startExternal({u"gnome-calculator"_s, u"kcalc"_s, u"galculator"_s, u"qalculate-gtk"_s, u"xcalc"_s});
    });
    setCommandHandler(Cmd::Excel, [this] {
        showMinimized();
        // An entry with a space, such as "libreoffice --calc", splits into the program
        // "libreoffice" and the argument "--calc".
        startExternal({u"localc"_s, u"libreoffice --calc"_s, u"gnumeric"_s});
    });
    setCommandHandler(Cmd::Word, [this] {
        showMinimized();
        startExternal({u"lowriter"_s, u"libreoffice --writer"_s, u"abiword"_s});
    });
    for (QLatin1StringView key :
         {Cmd::LinkAnasayfa, Cmd::LinkProgramlar, Cmd::LinkIndirme, Cmd::LinkIletisim}) {
        // The key is copied into a QString so that each lambda holds its own value.
        const QString k = key;
        setCommandHandler(k, [this, k] { openLink(k); });
    }
    m_smsLabel->setCursor(Qt::PointingHandCursor);
}

void TfrmAnaForm::startExternal(const QStringList &candidates)
{
    // The last entry may be an argument for every candidate (a file to open).
    QString argument;
    QStringList programs = candidates;
    // Only the last entry is checked. A calculator list, where no entry contains a separator, runs
    // every candidate with no file argument.
    if (!programs.isEmpty() && programs.last().contains(QDir::separator())) {
        argument = programs.takeLast();
    }
    for (const QString &p : std::as_const(programs)) {
        QStringList parts = p.split(u' ');
        // The first word is looked up on PATH; a candidate that is not found is skipped.
        const QString exe = QStandardPaths::findExecutable(parts.takeFirst());
        if (exe.isEmpty())
            continue;
        if (!argument.isEmpty())
            parts.append(argument);
        // The first program that starts detached ends the search. If starting fails, the next
        // candidate is tried.
        if (QProcess::startDetached(exe, parts))
            return;
    }
    // A program that cannot be started gives no message.
}

void TfrmAnaForm::openLink(const QString &key)
{
    // The four addresses are program definitions, so every PC opens the same pages.
    static const QHash<QString, QString> names{{Cmd::LinkAnasayfa, u"TANIM_LINK_ANASAYFA"_s},
                                               {Cmd::LinkProgramlar, u"TANIM_LINK_PROGRAMLAR"_s},
                                               {Cmd::LinkIndirme, u"TANIM_LINK_INDIRME"_s},
                                               {Cmd::LinkIletisim, u"TANIM_LINK_ILETISIM"_s}};
    // The command key is mapped to a definition name, and the address is read from the data
    // module's system variables. Strict parsing plus the scheme check means an address that does
    // not parse, or is not http or https, is silently not opened.
    const QUrl url(m_dm.sysVar(names.value(key)), QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == u"http"_s || url.scheme() == u"https"_s))
        QDesktopServices::openUrl(url);
}
