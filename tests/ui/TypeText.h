#pragma once

#include <QString>
#include <QWidget>
#include <QtTest/QtTest>

// Types text key by key. QTest::keyClicks passes characters as Latin-1, which loses
// İ, ı, ş and ğ; this sends each character as the key event's text instead.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const auto key = c.isLetterOrNumber() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}
