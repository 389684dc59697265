#pragma once

#include <QString>
#include <QStringList>

// A per-PC drop-down item list: one entry per line in a text file under Ayarlar.
class ListeDosyasi
{
public:
    // The entries in file order. A missing or unreadable file gives an empty list
    // and the Turkish message for the screen in *error (cleared on success).
    static QStringList load(const QString &path, QString *error = nullptr);
    // Replaces the file with the entries, CR LF after each, UTF-8, atomically.
    static bool save(const QString &path, const QStringList &entries, QString *error = nullptr);
    // Adds one entry at the end; no check for duplicates or empty text.
    static bool append(const QString &path, const QString &entry, QString *error = nullptr);

    static QString missingFileMessage(const QString &path);
};
