#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers the program's modal message boxes while a GUI test drives a screen: records
// each text and presses Yes or No from a script (Yes/OK when the script is empty).
class MessageBoxWatcher : public QObject
{
    Q_OBJECT
public:
    explicit MessageBoxWatcher(QObject *parent = nullptr);
    QStringList texts;
    QStringList captions;
    QList<bool> answers;
    void clear()
    {
        texts.clear();
        captions.clear();
    }

private:
    void poll();
    QTimer m_timer;
};
