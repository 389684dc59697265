#pragma once

#include "backup/StepResult.h"
#include "backup/UserPrompter.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class OperationProgress;

// Restores an archive over a folder in steps, so that nothing in the folder changes
// until the archive has proved readable:
//  1. inspect: the file is a readable ZIP whose every entry stays inside the folder
//     (no "..", no absolute path, no link, no encryption) and meets no link on
//     its way there;
//  2. decide: which existing files are overwritten (always, never, or asked);
//  3. extract: the chosen entries go into a staging folder inside the target,
//     each checked against its CRC; cancel or damage leaves the target untouched;
//  4. apply: the staged files are renamed into place.
class ArchiveRestorer
{
public:
    enum class OverwriteMode { Always, Never, Prompt };

    ArchiveRestorer(const QString &archivePath, const QString &targetFolder);
    ~ArchiveRestorer();

    StepResult inspect();
    StepResult decide(OverwriteMode mode, UserPrompter *prompter);
    StepResult extract(OperationProgress *progress);
    StepResult apply(OperationProgress *progress);
    // Removes the staging folder; also done by the destructor.
    void discardStaging();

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
        quint32 unixMode = 0; // permission bits stored on Unix, 0 when unknown
        bool exists = false;
        bool write = true;
    };

    StepResult checkWayInside(const Item &item) const;
    QString targetPath(const Item &item) const;
    QString stagedPath(const Item &item) const;

    QString m_archivePath;
    QString m_target;
    QList<Item> m_items;
    std::unique_ptr<QTemporaryDir> m_staging;
};
