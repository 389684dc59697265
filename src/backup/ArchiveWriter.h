#pragma once

#include "backup/StepResult.h"

#include <QString>
#include <QStringList>

class OperationProgress;

// Packs every file under a folder into a new ZIP archive: deflate at level 9, each
// file under its path relative to the folder. libzip writes into a temporary file
// that becomes the archive only when all went well, so a cancelled or failed run
// leaves no partial archive (an older archive of the same name stays as it was).
// The archive is readable and writable by its owner only.
// Entries and archives past the classic 4 GB limits get ZIP64 headers from libzip.
class ArchiveWriter
{
public:
    // Regular files under the folder, sub-folders and hidden files included, as
    // sorted relative paths with '/'. Links to folders are not followed.
    static QStringList collectFiles(const QString &folder);

    static StepResult write(const QString &archivePath, const QString &baseFolder, const QStringList &files,
                            OperationProgress *progress);

    // Removes what an interrupted write may have left beside the archive.
    static void removeLeftovers(const QString &archivePath);
};
