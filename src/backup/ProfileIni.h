#pragma once

#include <QString>

// Reads values of a Windows private-profile INI file the way the system's profile
// call does: section and key names match without regard to case, the first match
// wins, blanks around a value and one pair of enclosing quotes are dropped, and a
// missing file, section or key gives the default.
class ProfileIni
{
public:
    explicit ProfileIni(const QString &fileName);

    QString value(const QString &section, const QString &key, const QString &defaultValue = QString()) const;

    // The file's text: UTF-8 or UTF-16 when it says so, otherwise the Turkish ANSI
    // code page the office PCs write.
    static QString decode(const QByteArray &bytes);

private:
    QString m_fileName;
};
