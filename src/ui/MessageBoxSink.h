#pragma once

#include "data/MessageSink.h"

#include <QPointer>
#include <QWidget>

// What the data layer says, shown in message boxes over the given window (or the
// active one).
class MessageBoxSink : public MessageSink
{
public:
    explicit MessageBoxSink(QWidget *parent = nullptr) : m_parent(parent) {}

    void message(const QString &text, const QString &caption, Icon icon) override;
    bool question(const QString &text, const QString &caption, Icon icon) override;

private:
    QPointer<QWidget> m_parent;
};
