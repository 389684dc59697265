#pragma once

#include "backup/MoveJournal.h"
#include "backup/StepResult.h"
#include "backup/UserPrompter.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class OperationProgress;

// Restores an archive over a folder in steps, so that nothing in the folder changes
// until the archive has proved readable, and everything can be put back:
//  1. inspect: the file is a readable ZIP whose every entry stays inside the folder
//     (no "..", no absolute path, no link, no encryption) and meets no link on
//     its way there;
//  2. decide: which existing files are overwritten (always, never, or asked); an
//     archive of a whole data folder replaces the whole folder;
//  3. prepare: a staging folder and a folder for the old files are made beside the
//     server's data folder (outside it, on the same disk);
//  4. extract: the chosen entries go into the staging folder, each checked against
//     its CRC; cancel or damage leaves the target untouched;
//  5. apply: the old files are moved aside, the staged ones renamed into place;
//  6. commit removes the old files, rollback puts them back.
// Restored files take the permissions and owner of the files they replace; new ones
// are readable by their owner only. The archive's stored permissions are ignored.
class ArchiveRestorer
{
public:
    enum class OverwriteMode { Always, Never, Prompt };
    // A whole data folder (system tablespace, logs, every database) or, as older
    // versions of the tool made them, a single database folder.
    enum class Scope { DatabaseFolder, DataFolder };

    // True when the archive holds a whole data folder (its system tablespace).
    static bool holdsDataFolder(const QString &archivePath);

    // workFolder takes the staging folder and the old files: outside the data folder,
    // where a running server would take a folder for a database.
    ArchiveRestorer(const QString &archivePath, const QString &targetFolder, Scope scope,
                    const QString &workFolder);
    ~ArchiveRestorer();

    StepResult inspect();
    StepResult decide(OverwriteMode mode, UserPrompter *prompter);
    // For a database-folder archive: every InnoDB table file to be written must still
    // belong to the server's dictionary (the same space id as the table file there now).
    // Read with the server stopped, when the table files are written out.
    StepResult checkSameServer() const;
    StepResult prepare();
    StepResult extract(OperationProgress *progress);
    StepResult apply(OperationProgress *progress);
    // Puts the old files back after apply (whole or in part).
    StepResult rollback();
    // Drops the old files once the restore stands.
    void commit();
    // Removes the staging folder; also done by the destructor.
    void discardStaging();

    Scope scope() const { return m_scope; }
    QString targetFolder() const { return m_target; }
    QString oldFilesFolder() const;
    int fileCount() const;
    int chosenCount() const;

private:
    struct Item
    {
        quint64 index = 0;
        QString storedName;
        QString relative;
        bool directory = false;
        quint64 size = 0;
        qint64 mtime = 0;
        bool exists = false;
        bool write = true;
    };

    StepResult checkWayInside(const Item &item) const;
    QString targetPath(const Item &item) const;
    QString stagedPath(const Item &item) const;
    bool makeStagedFolders(const QString &relativeFolder) const;
    void takeOverAccess(const QString &stagedPath, const QString &relative, bool directory) const;
    bool makeTargetFolders(const QString &path);
    StepResult applyDataFolder(OperationProgress *progress);
    StepResult applyDatabaseFolder(OperationProgress *progress);
    void removeOldFilesFolder();

    QString m_archivePath;
    QString m_target;
    Scope m_scope;
    QString m_work;
    QList<Item> m_items;
    std::unique_ptr<QTemporaryDir> m_staging;
    std::unique_ptr<QTemporaryDir> m_old;
    MoveJournal m_journal;
    bool m_keepOldFiles = false; // they could not all be put back
};
