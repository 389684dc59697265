/*
 * Builds the photo path only from a non-blank folder and exactly eleven ASCII digits; anything
 * else returns an empty string.
 */
#include "registration/PhotoPath.h"

#include <QDir>

QString PhotoPath::forIdentity(const QString &folder, const QString &identityNumber)
{
    if (folder.trimmed().isEmpty() || identityNumber.size() != 11)
        return QString();
    for (const QChar c : identityNumber)
        if (c < u'0' || c > u'9')
            return QString();
    return QDir::cleanPath(QDir(folder).filePath(identityNumber + QStringLiteral(".jpg")));
}
