#pragma once

#include "backup/ArchiveEntry.h"
#include "backup/StepResult.h"

#include <QString>

class OperationProgress;

// Reads an archive without writing anything anywhere.
class ArchiveReader
{
public:
    // Reads every entry to its end so that libzip compares its CRC; a damaged
    // entry or a short read fails the check.
    static StepResult verify(const QString &archivePath, OperationProgress *progress);
    // The files of the archive (no folder entries), in archive order.
    static ArchiveEntries entries(const QString &archivePath, QString *error);
};
