#pragma once

#include <QObject>

class TfrmAnaForm;

// "SMS Hatırlatma" and the start-up reminder: both show the reminder screen modally.
class ReminderArea : public QObject
{
    Q_OBJECT
public:
    explicit ReminderArea(TfrmAnaForm &main);

    void showReminders();
    // At the first activation: with the option on and trainees due today, the trainee
    // list is opened on them and the screen is shown.
    void startupReminder();

private:
    TfrmAnaForm &m_main;
};

void installReminderArea(TfrmAnaForm &main);
