#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

// One file held in an archive, as the archive list shows it.
struct ArchiveEntry
{
    QString name; // stored name, parts separated by '/'
    QDateTime modified;
    quint64 size = 0;
    quint64 compressedSize = 0;

    QString fileName() const
    {
        const qsizetype slash = name.lastIndexOf(u'/');
        return slash < 0 ? name : name.mid(slash + 1);
    }
    // The stored folder part, with its trailing '/'; empty for the top level.
    QString storedPath() const
    {
        const qsizetype slash = name.lastIndexOf(u'/');
        return slash < 0 ? QString() : name.left(slash + 1);
    }
    // Space saved, in percent of the original size.
    double compressionRate() const
    {
        if (size == 0)
            return 0.0;
        return 100.0 * (1.0 - double(compressedSize) / double(size));
    }
};

using ArchiveEntries = QList<ArchiveEntry>;
