#pragma once

#include <QString>

class QWidget;

// Message boxes of the start-up screens, captioned with the application title.
namespace SessionMessages {
void info(QWidget *parent, const QString &text, const QString &caption = QString());
void warning(QWidget *parent, const QString &text, const QString &caption = QString());
void error(QWidget *parent, const QString &text, const QString &caption = QString());
bool ask(QWidget *parent, const QString &text, const QString &caption = QString());
} // namespace SessionMessages
