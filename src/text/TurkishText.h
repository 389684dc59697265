#pragma once

#include <QString>
#include <QStringView>

// Case folding and ordering as Turkish readers expect them: "i"/"İ" and "ı"/"I" are
// the case pairs, and ç, ğ, ı, ö, ş, ü follow c, g, h, o, s, u in the alphabet.
class TurkishText
{
public:
    // Lower case in the Turkish sense; the form to compare case-insensitively.
    static QString fold(QStringView text);
    // A key whose plain code-unit order is the Turkish alphabetical order,
    // ignoring case.
    static QString sortKey(QStringView text);
    // Case-insensitive "contains" in the Turkish sense.
    static bool contains(QStringView text, QStringView needle);
};
