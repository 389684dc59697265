/*
 * Thin wrappers over QMessageBox. Each uses the application title whenever no caption is given.
 */
#include "session/screens/SessionMessages.h"

#include "session/AppInfo.h"

#include <QMessageBox>
#include <QPushButton>

namespace SessionMessages {

static QString captionOr(const QString &caption)
{
    return caption.isEmpty() ? AppInfo::title() : caption;
}

void info(QWidget *parent, const QString &text, const QString &caption)
{
    QMessageBox::information(parent, captionOr(caption), text);
}

void warning(QWidget *parent, const QString &text, const QString &caption)
{
    QMessageBox::warning(parent, captionOr(caption), text);
}

void error(QWidget *parent, const QString &text, const QString &caption)
{
    QMessageBox::critical(parent, captionOr(caption), text);
}

// The Yes and No buttons are relabelled in Turkish. The result is true only when Yes ends the box.
bool ask(QWidget *parent, const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Question, captionOr(caption), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Evet"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Hayır"));
    return box.exec() == QMessageBox::Yes;
}

} // namespace SessionMessages
