#include "backup/DataFolder.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace DataFolder {

QString systemTablespace()
{
    return u"ibdata1"_s;
}

bool isDataFolder(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(systemTablespace())).isFile();
}

std::optional<QString> locate(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (isDataFolder(clean))
        return clean;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && isDataFolder(parent))
        return parent;
    return std::nullopt;
}

bool isRunFile(const QString &relativePath)
{
    // The process id of the last run: restored, it could name a live process of
    // another program and make the folder look held.
    return !relativePath.contains(u'/') && relativePath.endsWith(u".pid"_s, Qt::CaseInsensitive);
}

} // namespace DataFolder
