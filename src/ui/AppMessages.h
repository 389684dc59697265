#pragma once

#include "data/MessageSink.h"

#include <QString>

class QMessageBox;
class QWidget;

// Message boxes of the program's own texts. An empty caption means the application
// title; questions are Yes/No with the buttons in Turkish.
class AppMessages
{
public:
    static QString applicationTitle();
    static QString captionOr(const QString &caption);

    static void info(const QString &text, const QString &caption = QString(), QWidget *parent = nullptr);
    static void warning(const QString &text, const QString &caption = QString(), QWidget *parent = nullptr);
    static void error(const QString &text, const QString &caption = QString(), QWidget *parent = nullptr);
    // True for "Evet".
    static bool ask(const QString &text, MessageSink::Icon icon = MessageSink::Icon::Question,
                    const QString &caption = QString(), QWidget *parent = nullptr);

    // The box the functions above show, not yet shown; the caller owns it.
    static QMessageBox *createBox(const QString &text, const QString &caption, MessageSink::Icon icon,
                                  bool question, QWidget *parent = nullptr);
    static bool show(const QString &text, const QString &caption, MessageSink::Icon icon, bool question,
                     QWidget *parent = nullptr);
};
