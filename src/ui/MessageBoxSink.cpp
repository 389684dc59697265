/*
 * Passes data-layer messages and yes/no questions to AppMessages::show over the stored parent,
 * which is null once that widget is destroyed.
 */
#include "ui/MessageBoxSink.h"

#include "ui/AppMessages.h"

void MessageBoxSink::message(const QString &text, const QString &caption, Icon icon)
{
    AppMessages::show(text, caption, icon, false, m_parent);
}

bool MessageBoxSink::question(const QString &text, const QString &caption, Icon icon)
{
    return AppMessages::show(text, caption, icon, true, m_parent);
}
