/*
 * Every 30 ms visits each visible top-level message box, records its text and title, and presses a
 * button, so modal boxes do not block a test.
 */
#include "support/MessageBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

MessageBoxWatcher::MessageBoxWatcher(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxWatcher::poll);
    m_timer.start(30);
}

void MessageBoxWatcher::poll()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *w : widgets) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box || !box->isVisible())
            continue;
        texts.append(box->text());
        captions.append(box->windowTitle());
        // Each box consumes one scripted answer; once none are left the answer is Yes.
        const bool yes = answers.isEmpty() ? true : answers.takeFirst();
        QAbstractButton *b = nullptr;
        // Yes or No is used only when the box has a Yes button. Otherwise, or when No is missing,
        // Ok is pressed, and a box with neither is closed with result 0.
        if (box->button(QMessageBox::Yes))
            b = box->button(yes ? QMessageBox::Yes : QMessageBox::No);
        if (!b)
            b = box->button(QMessageBox::Ok);
        if (b)
            b->click();
        else
            box->done(0);
    }
}
