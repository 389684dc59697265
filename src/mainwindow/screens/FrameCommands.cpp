#include "mainwindow/screens/FrameCommands.h"

#include "data/DataModule.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "report/ReportComponent.h"
#include "report/screens/TfrmRaporTasarimi.h"
#include "session/UserRules.h"
#include "session/screens/TForm_kullanicilar.h"
#include "ui/AppMessages.h"

using namespace Qt::StringLiterals;

FrameScreens::FrameScreens(TfrmAnaForm &main) : QObject(&main), m_main(main)
{
    m_main.setCommandHandler(u"kullanicilar"_s, [this] { showUsers(); });
    m_main.setCommandHandler(u"raporTasarimi"_s, [this] { designReport(); });
}

void FrameScreens::showUsers()
{
    TDataModule1 &dm = m_main.dataModule();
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
    new FrameScreens(main);
}
