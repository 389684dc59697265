/*
 * Reads zip archives through ZipHandle and libzip without changing them: verify decompresses every
 * file entry to its end, and entries lists the file entries with their sizes and times. verify
 * first stats every entry to add up the uncompressed sizes, so that its progress can report both
 * the fraction of the current file and the fraction of all bytes. Folder entries are skipped by
 * both.
 */
#include "backup/ArchiveReader.h"

#include "backup/EntryPath.h"
#include "backup/OperationProgress.h"
#include "backup/ZipHandle.h"

#include <QByteArray>
#include <vector>

using namespace Qt::StringLiterals;

static QString entryError(const QString &name, const QString &why)
{
    return u"\"%1\": %2"_s.arg(name, why);
}

StepResult ArchiveReader::verify(const QString &archivePath, OperationProgress *progress)
{
    ZipHandle zip;
    // ZIP_CHECKCONS makes libzip check the archive's consistency when it opens it, so a damaged
    // directory fails here.
    if (!zip.open(archivePath, ZIP_RDONLY | ZIP_CHECKCONS))
        return StepResult::failed(zip.error());

    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    // A negative count (an error) gives an empty vector, and neither loop runs.
    std::vector<zip_stat_t> stats(size_t(std::max<zip_int64_t>(count, 0)));
    quint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &stats[size_t(i)]) != 0)
            return StepResult::failed(ZipHandle::describe(zip_get_error(zip.get())));
        total += stats[size_t(i)].size;
    }

    // One 256 KiB buffer is reused for every read; its contents are thrown away, since only
    // reading to the end matters.
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    quint64 done = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_stat_t &st = stats[size_t(i)];
        const QString name = QString::fromUtf8(st.name);
        if (EntryPath::isDirectory(name))
            continue;
        zip_file_t *file = zip_fopen_index(zip.get(), zip_uint64_t(i), 0);
        if (!file)
            return StepResult::failed(entryError(name, ZipHandle::describe(zip_get_error(zip.get()))));
        quint64 read = 0;
        for (;;) {
            // Cancelling is checked before each read, and the entry is closed before returning.
            if (progress && progress->isCancelRequested()) {
                zip_fclose(file);
                return StepResult::cancelled();
            }
            const zip_int64_t n = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) {
                const QString why = ZipHandle::describe(zip_file_get_error(file));
                zip_fclose(file);
                return StepResult::failed(entryError(name, why));
            }
            if (n == 0)
                break;
            read += quint64(n);
            done += quint64(n);
            if (progress) {
                // A zero-size entry reports 1.0 instead of dividing by zero; the same holds for
                // the total.
                progress->reportFile(name, st.size ? double(read) / double(st.size) : 1.0);
                progress->reportStage(total ? double(done) / double(total) : 1.0);
            }
        }
        // A non-zero result from closing fails the entry even after every read succeeded.
        const int closeError = zip_fclose(file);
        if (closeError != 0)
            return StepResult::failed(entryError(name, ZipHandle::describe(closeError)));
        // Fewer bytes than the stated size count as a damaged entry, reported as an unexpected end
        // of file.
        if (read != st.size)
            return StepResult::failed(entryError(name, ZipHandle::describe(ZIP_ER_EOF)));
        if (progress)
            progress->reportFile(name, 1.0);
    }
    return StepResult::ok();
}

ArchiveEntries ArchiveReader::entries(const QString &archivePath, QString *error)
{
    ArchiveEntries list;
    ZipHandle zip;
    // Unlike verify, no consistency check is asked for, and the error is written only when the
    // caller passes somewhere to put it.
    if (!zip.open(archivePath, ZIP_RDONLY)) {
        if (error)
            *error = zip.error();
        return list;
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // An entry that cannot be stat'ed is left out silently instead of failing the listing.
        if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &st) != 0)
            continue;
        const QString name = QString::fromUtf8(st.name);
        if (EntryPath::isDirectory(name))
            continue;
        ArchiveEntry e;
        e.name = name;
        e.size = st.size;
        e.compressedSize = st.comp_size;
        e.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        list.append(e);
    }
    return list;
}
