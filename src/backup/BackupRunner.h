#pragma once

#include "backup/ArchiveRestorer.h"
#include "backup/OperationResult.h"
#include "backup/ServerControl.h"

#include <QDateTime>
#include <QString>

class OperationProgress;
class UserPrompter;

// The two commands of the tool, run on a worker thread. The server is stopped only
// once the inputs are known to be usable, and whatever happens after that it is
// started again before the command returns.
class BackupRunner
{
public:
    struct BackupRequest
    {
        QString databaseFolder;
        QString backupFolder;
        QDateTime moment; // invalid: the moment the archive is started
    };

    struct RestoreRequest
    {
        QString archivePath;
        QString databaseFolder;
        bool overwrite = true;
    };

    BackupRunner(const ServerControl &server, OperationProgress *progress);

    OperationResult backup(const BackupRequest &request);
    OperationResult restore(const RestoreRequest &request, UserPrompter *prompter);

private:
    // Starts the server again after a step ended early and adds its trouble, if any.
    OperationResult finish(StepResult step, OperationResult result);
    bool cancelled() const;
    void say(const QString &text);

    ServerControl m_server;
    OperationProgress *m_progress;
};
