#pragma once

#include "data/MessageSink.h"

#include <QStringList>

// Remembers what the data layer told the user; answers questions from a script.
class RecordingSink : public MessageSink
{
public:
    struct Entry
    {
        QString text;
        QString caption;
        Icon icon;
    };
    QList<Entry> messages;
    QList<Entry> questions;
    QList<bool> answers; // consumed in order; No when exhausted

    void message(const QString &text, const QString &caption, Icon icon) override
    {
        messages.append({text, caption, icon});
    }
    bool question(const QString &text, const QString &caption, Icon icon) override
    {
        questions.append({text, caption, icon});
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    QStringList texts() const
    {
        QStringList t;
        for (const Entry &e : messages)
            t.append(e.text);
        return t;
    }
    void clear()
    {
        messages.clear();
        questions.clear();
    }
};
