#pragma once

#include <QByteArray>
#include <QString>

// Text of the per-PC settings and list files. Files written by older installations
// are in the Turkish ANSI code page; we write UTF-8.
class SettingsText
{
public:
    // A UTF-8 BOM is skipped; bytes that are not valid UTF-8 are read as Windows-1254.
    static QString decode(const QByteArray &bytes);
    static QString decodeWindows1254(const QByteArray &bytes);
    static QByteArray encode(const QString &text);
};
