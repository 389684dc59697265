#pragma once

#include "backup/ArchiveRestorer.h"
#include "backup/OperationResult.h"
#include "backup/ServerControl.h"

#include <QDateTime>
#include <QString>
#include <memory>

class OperationProgress;
class TableChecker;
class UserPrompter;

// The two commands of the tool, run on a worker thread. Both work on the whole data
// folder of the server (found from the database folder the user names). The server
// is stopped only once the inputs are known to be usable; its files are touched only
// when no running server holds them; and whatever happens after that, the server is
// started again before the command returns. A restore reports success only when the
// server runs on the restored files and every restored table passes CHECK TABLE;
// otherwise the old files are put back.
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

    // Without a checker the tables are checked through the server's own client.
    BackupRunner(const ServerControl &server, OperationProgress *progress, TableChecker *checker = nullptr);
    ~BackupRunner();

    OperationResult backup(const BackupRequest &request);
    OperationResult restore(const RestoreRequest &request, UserPrompter *prompter);

private:
    // Starts the server again after a step ended early and adds its trouble, if any.
    OperationResult finish(StepResult step, OperationResult result);
    // Stops the server, puts the old files back and starts it again.
    OperationResult putBack(ArchiveRestorer &restorer, const QString &serverFolder, const QString &why,
                            OperationResult result);
    bool cancelled() const;
    void say(const QString &text);

    ServerControl m_server;
    OperationProgress *m_progress;
    std::unique_ptr<TableChecker> m_ownChecker;
    TableChecker *m_checker;
};
