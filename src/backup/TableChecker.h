#pragma once

#include "backup/StepResult.h"

#include <QString>
#include <QStringList>

// Checks the tables of a server that runs on a restored data folder.
class TableChecker
{
public:
    virtual ~TableChecker() = default;
    // CHECK TABLE on every table of the databases whose folders are named (every
    // database when the list is empty); ok only when every table reports OK.
    virtual StepResult check(const QString &dataFolder, const QStringList &databaseFolders) = 0;
};
