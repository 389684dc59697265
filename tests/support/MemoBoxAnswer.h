#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Answers the next memo box a grid opens for a cell (it is modal, so a test cannot
// wait for it in line): keeps the text it showed, puts `text` in and presses "Tamam".
class MemoBoxAnswer : public QObject
{
    Q_OBJECT
public:
    explicit MemoBoxAnswer(QString text, QObject *parent = nullptr);

    bool answered() const { return m_answered; }
    QString shown() const { return m_shown; }

private:
    void poll();

    QString m_text;
    QString m_shown;
    bool m_answered = false;
    QTimer m_timer;
};
