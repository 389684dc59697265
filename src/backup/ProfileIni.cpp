/*
 * Decodes the INI file's bytes, then scans it line by line for a key in a named section; the file
 * is read again on every value call.
 */
#include "backup/ProfileIni.h"

#include <QFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

ProfileIni::ProfileIni(const QString &fileName) : m_fileName(fileName) {}

QString ProfileIni::decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    // A UTF-8 BOM is dropped, then strict UTF-8 is tried before the Windows code page, and Latin-1
    // is the last fallback when that codec is missing or fails.
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1254");
    if (ansi.isValid()) {
        text = ansi(body);
        if (!ansi.hasError())
            return text;
    }
    return QString::fromLatin1(body);
}

QString ProfileIni::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return defaultValue;
    // Each line is trimmed below, which also strips the '\r' of Windows line ends.
    const QStringList lines = decode(file.readAll()).split(u'\n');

    bool inSection = false;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            // Only the first section of that name counts, as with the system call.
            if (inSection)
                break;
            const qsizetype close = line.indexOf(u']');
            // For "[mysqld]" the ']' is at 7, so mid(1, 6) gives "mysqld"; without a ']' the rest
            // of the line is taken.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString v = line.mid(eq + 1).trimmed();
        // Quotes are dropped only when they match at both ends: "abc" gives abc, while a lone
        // quote character stays as it is.
        if (v.size() >= 2 &&
            ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return defaultValue;
}
