#include "backup/EntryPath.h"

#include <QStringList>

using namespace Qt::StringLiterals;

std::optional<QString> EntryPath::relative(const QString &storedName)
{
    // Archives made on Windows may use backslashes; they separate parts there too.
    QString name = storedName;
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/'))
        return std::nullopt;
    // A colon means a drive ("C:x") or an NTFS stream; neither names a file inside.
    if (name.contains(u':'))
        return std::nullopt;

    QStringList parts;
    for (const QString &part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"."_s)
            continue;
        if (part == u".."_s)
            return std::nullopt;
        parts.append(part);
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u'/');
}

bool EntryPath::isDirectory(const QString &storedName)
{
    return storedName.endsWith(u'/') || storedName.endsWith(u'\\');
}
