/*
 * Binds the SMS reminder command to a modal reminder screen and, on the main window's first
 * activation, opens that screen when reminders are due today. showReminders builds the screen
 * options from the user's rights, a preview callback and a modem device read from the caller-id
 * settings file. It then forwards the sender's modem status to the main window's status bar while
 * the dialog runs.
 */
#include "mainwindow/screens/ReminderArea.h"

#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "messaging/ReminderLists.h"
#include "messaging/SmsSender.h"
#include "messaging/screens/THatirlatmaFormu.h"
#include "report/screens/ReportPreviewDialog.h"
#include "session/AyarDosyalari.h"
#include "session/IniFile.h"
#include "session/Oturum.h"

using namespace Qt::StringLiterals;

ReminderArea::ReminderArea(TfrmAnaForm &main) : QObject(&main), m_main(main)
{
    setObjectName(u"ReminderArea"_s);
    m_main.setCommandHandler(QString(Cmd::SmsHatirlatma), [this] { showReminders(); });
    connect(&m_main, &TfrmAnaForm::firstActivated, this, &ReminderArea::startupReminder);
}

void ReminderArea::showReminders()
{
    Oturum &s = m_main.session();
    THatirlatmaFormu::Options o;
    o.hideMoney = m_main.rights().accountingHidden();
    o.preview = [this](ReportComponent &r) { ReportPreviewDialog::preview(r, &m_main); };
    // Our own key: a device name for the modem where a port number says too little.
    o.modemDevice =
        IniFile(AyarDosyalari::callerIdDosyasi(s.ayarKlasoru())).read(u"SECENEKLER"_s, u"GPRSMODEMAYGITI"_s);
    THatirlatmaFormu screen(m_main.dataModule(), m_main.report(), s, o, &m_main);
    // Connected only for the dialog's lifetime; the screen is a local object destroyed after exec
    // returns.
    connect(&screen.sender(), &SmsSender::modemStatus, &m_main, &TfrmAnaForm::setSmsStatus);
    screen.exec();
}

void ReminderArea::startupReminder()
{
    TDataModule1 &dm = m_main.dataModule();
    // Only the exact value "Evet" turns the start-up reminder on, and users who may not see
    // trainees never get it.
    if (m_main.session().ACILISTAHATIRLATMAGOSTER != u"Evet"_s || m_main.rights().traineeHidden())
        return;
    const QDate today = QDate::currentDate();
    // The count is checked first, so the list is opened only when something is due; a failed open
    // also skips the screen.
    if (ReminderLists::countDueOn(dm, today) <= 0 || !ReminderLists::openDueOn(dm, today))
        return;
    showReminders();
}

void installReminderArea(TfrmAnaForm &main)
{
    new ReminderArea(main);
}
