#pragma once

#include "backup/ArchiveEntry.h"
#include "backup/StepResult.h"

#include <QString>

// What a whole backup or restore ended with, for the window to show.
struct OperationResult
{
    StepResult::Status status = StepResult::Status::Ok;
    QString message;
    QString archivePath;    // the archive made by a backup
    QString stampText;      // date and time of that backup
    ArchiveEntries entries; // its contents, for the list
    bool serverRunning = true;
};
