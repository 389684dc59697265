/*
 * Packs a caller's list of files into a ZIP archive through libzip, feeding each file as a
 * function source that opens and reads it only when libzip asks during close. One WriteContext is
 * shared by every FileSource and by the progress and cancel callbacks; it holds the byte totals
 * and the file being read, so the gauges and the cancel check see the same state. write first
 * gathers the sizes, then makes sure an owner-only file exists at the archive path, adds the
 * sources, and lets zip.close do the compressing. A failed or cancelled run removes only a
 * placeholder it created itself, along with libzip's temporary files.
 */
#include "backup/ArchiveWriter.h"

#include "backup/FileSync.h"
#include "backup/OperationProgress.h"
#include "backup/ZipHandle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct WriteContext;

// One file handed to libzip as a function source: it reads the file only while
// libzip compresses it, and counts the bytes for the gauges.
struct FileSource
{
    WriteContext *context = nullptr;
    QString path;
    QString name;
    quint64 size = 0;
    time_t mtime = 0;
    // Replaced by unixModeOf before use; this default is only the starting value.
    quint32 unixMode = 0100644;
    QFile file;
    quint64 bytesRead = 0;
    // Filled by failing commands and handed back to libzip when it sends ZIP_SOURCE_ERROR.
    zip_error_t error;

    // Each zip_error_t is set up here and released in the destructor, so the error cannot outlive
    // its source.
    FileSource() { zip_error_init(&error); }
    ~FileSource() { zip_error_fini(&error); }
};

// current points at the source last opened; doneBytes grows across all files, while each source's
// bytesRead restarts at each open.
struct WriteContext
{
    OperationProgress *progress = nullptr;
    quint64 totalBytes = 0;
    quint64 doneBytes = 0;
    FileSource *current = nullptr;

    bool cancelled() const { return progress && progress->isCancelRequested(); }

    // For example, 50 of 200 bytes read gives a file fraction of 0.25; a zero-size file or a zero
    // total reports 1.0 rather than dividing by zero.
    void report()
    {
        if (!progress)
            return;
        if (current)
            progress->reportFile(current->name,
                                 current->size ? double(current->bytesRead) / double(current->size) : 1.0);
        progress->reportStage(totalBytes ? double(doneBytes) / double(totalBytes) : 1.0);
    }
};

// Maps each Qt owner, group and other bit onto its octal Unix bit under the regular-file type. For
// example, ReadOwner, WriteOwner and ReadGroup give 0100640.
quint32 unixModeOf(const QFileInfo &info)
{
    const QFile::Permissions p = info.permissions();
    quint32 mode = 0100000; // regular file
    if (p & QFile::ReadOwner)
        mode |= 0400;
    if (p & QFile::WriteOwner)
        mode |= 0200;
    if (p & QFile::ExeOwner)
        mode |= 0100;
    if (p & QFile::ReadGroup)
        mode |= 0040;
    if (p & QFile::WriteGroup)
        mode |= 0020;
    if (p & QFile::ExeGroup)
        mode |= 0010;
    if (p & QFile::ReadOther)
        mode |= 0004;
    if (p & QFile::WriteOther)
        mode |= 0002;
    if (p & QFile::ExeOther)
        mode |= 0001;
    return mode;
}

// libzip calls this with one command at a time; each failure records a libzip error code in
// s->error and returns -1.
zip_int64_t fileSourceCallback(void *userData, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *s = static_cast<FileSource *>(userData);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        s->file.setFileName(s->path);
        if (!s->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            zip_error_set(&s->error, ZIP_ER_OPEN, 0);
            return -1;
        }
        s->bytesRead = 0;
        // Marks this source as the one the progress gauge reports.
        s->context->current = s;
        s->context->report();
        return 0;
    case ZIP_SOURCE_READ: {
        // Stops within a large file too, not only at libzip's own checkpoints.
        if (s->context->cancelled()) {
            zip_error_set(&s->error, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        // A short count is allowed, and a count of 0 tells libzip the file has ended.
        const qint64 n = s->file.read(static_cast<char *>(data), qint64(length));
        if (n < 0) {
            zip_error_set(&s->error, ZIP_ER_READ, 0);
            return -1;
        }
        s->bytesRead += quint64(n);
        s->context->doneBytes += quint64(n);
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        s->file.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        // Checks that the buffer can hold a zip_stat_t and sets the error if it cannot.
        auto *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &s->error);
        if (!st)
            return -1;
        zip_stat_init(st);
        // The size lets libzip decide on ZIP64 headers before it writes the entry.
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        st->size = s->size;
        st->mtime = s->mtime;
        return sizeof(*st);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        auto *attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &s->error);
        if (!attributes)
            return -1;
        attributes->valid |= ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
        attributes->host_system = ZIP_OPSYS_UNIX;
        // Unix hosts keep the mode in the upper 16 bits of the external attributes, so 0100644 is
        // stored shifted left by 16.
        attributes->external_file_attributes = s->unixMode << 16;
        return sizeof(*attributes);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, length);
    // Nothing is freed here because the FileSource belongs to the sources vector in write.
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Tells libzip which commands this source answers; any other command reaches the default
        // case.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

void onProgress(zip_t *, double, void *userData)
{
    static_cast<WriteContext *>(userData)->report();
}

// A nonzero return asks libzip to abort the write.
int onCancel(zip_t *, void *userData)
{
    return static_cast<WriteContext *>(userData)->cancelled() ? 1 : 0;
}

} // namespace

QStringList ArchiveWriter::collectFiles(const QString &folder)
{
    QStringList files;
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Sockets, pipes and broken links are not data; reading a pipe would hang.
        if (!it.fileInfo().isFile())
            continue;
        // relativeFilePath gives paths relative to the folder with '/' separators, and these
        // become the entry names.
        files.append(base.relativeFilePath(it.filePath()));
    }
    files.sort();
    return files;
}

void ArchiveWriter::removeLeftovers(const QString &archivePath)
{
    // libzip writes to "<archive>.XXXXXX" and removes it on failure; a crash would not.
    const QFileInfo info(archivePath);
    // For example, "backup.zip" matches "backup.zip.a1B2c3" but neither "backup.zip" itself nor
    // "backup.zip.old".
    const QRegularExpression temp(u"^"_s + QRegularExpression::escape(info.fileName()) +
                                  u"\\.[A-Za-z0-9]{6}$"_s);
    const QDir dir = info.dir();
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (temp.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
    }
}

StepResult ArchiveWriter::write(const QString &archivePath, const QString &baseFolder,
                                const QStringList &files, OperationProgress *progress)
{
    WriteContext context;
    context.progress = progress;

    std::vector<std::unique_ptr<FileSource>> sources;
    sources.reserve(size_t(files.size()));
    const QDir base(baseFolder);
    for (const QString &name : files) {
        const QFileInfo info(base.filePath(name));
        auto s = std::make_unique<FileSource>();
        s->context = &context;
        s->path = info.filePath();
        s->name = name;
        s->size = quint64(info.size());
        s->mtime = time_t(info.lastModified().toSecsSinceEpoch());
        s->unixMode = unixModeOf(info);
        // The sum of all sizes is the denominator of the stage fraction in report.
        context.totalBytes += s->size;
        sources.push_back(std::move(s));
    }

    // libzip gives the new archive the permissions of the file it replaces, so an
    // empty file readable by its owner only is there first: a backup holds every
    // password hash of the server.
    const QFile::Permissions ownerOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    // Records whether the file existed before, so a failure knows whether the file at this path is
    // its own placeholder.
    const bool replacing = QFileInfo::exists(archivePath);
    if (replacing) {
        if (!QFile::setPermissions(archivePath, ownerOnly))
            return StepResult::failed(u"Dosyanın izinleri değiştirilemedi: "_s + archivePath);
    } else {
        QFile placeholder(archivePath);
        if (!placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            return StepResult::failed(placeholder.errorString());
    }
    // Removes the file only when this call created it; an archive that was already there is left
    // in place.
    const auto failed = [&](StepResult result) {
        if (!replacing)
            QFile::remove(archivePath);
        return result;
    };

    // Declared after the sources: libzip frees its sources, which point into them.
    ZipHandle zip;
    if (!zip.open(archivePath, ZIP_CREATE | ZIP_TRUNCATE))
        return failed(StepResult::failed(zip.error()));

    for (const auto &s : sources) {
        zip_source_t *src = zip_source_function(zip.get(), fileSourceCallback, s.get());
        if (!src)
            return failed(StepResult::failed(ZipHandle::describe(zip_get_error(zip.get()))));
        const zip_int64_t index =
            zip_file_add(zip.get(), s->name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add did not take ownership of the source when it failed, so it is freed
            // here.
            zip_source_free(src);
            return failed(StepResult::failed(ZipHandle::describe(zip_get_error(zip.get()))));
        }
        // Deflate at level 9, the highest compression level.
        if (zip_set_file_compression(zip.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0)
            return failed(StepResult::failed(ZipHandle::describe(zip_get_error(zip.get()))));
    }

    // Calls report each time libzip's overall progress moves by at least 0.001.
    zip_register_progress_callback_with_state(zip.get(), 0.001, onProgress, nullptr, &context);
    zip_register_cancel_callback_with_state(zip.get(), onCancel, nullptr, &context);

    // All reading and compressing happens inside close, so cancellation and read errors show up
    // here.
    if (!zip.close()) {
        // Checks both libzip's error code and the flag, since a stop might not be reported as
        // ZIP_ER_CANCELLED.
        const bool cancelled = zip.errorCode() == ZIP_ER_CANCELLED || context.cancelled();
        const QString error = zip.error();
        // Discarding drops libzip's pending state before removeLeftovers deletes any temporary
        // file that is still on disk.
        zip.discard();
        removeLeftovers(archivePath);
        return failed(cancelled ? StepResult::cancelled() : StepResult::failed(error));
    }
    // Forces the finished archive to disk before success is reported.
    if (!FileSync::flush(archivePath))
        return StepResult::failed(u"Yedek dosyası diske yazılamadı: "_s + archivePath);
    if (progress)
        progress->reportStage(1.0);
    return StepResult::ok();
}
