#pragma once

#include <QString>

// How the data layer talks to the user without knowing about windows: the GUI
// implements it with message boxes, tests with a recorder.
class MessageSink
{
public:
    enum class Icon { Information, Warning, Error, Question };
    virtual ~MessageSink() = default;
    virtual void message(const QString &text, const QString &caption, Icon icon) = 0;
    // Yes/No question; true for Yes.
    virtual bool question(const QString &text, const QString &caption, Icon icon) = 0;
};

// Used until a GUI installs its own: remembers nothing, answers No.
class SilentMessageSink : public MessageSink
{
public:
    void message(const QString &, const QString &, Icon) override {}
    bool question(const QString &, const QString &, Icon) override { return false; }
};
