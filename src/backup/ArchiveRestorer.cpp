#include "backup/ArchiveRestorer.h"

#include "backup/EntryPath.h"
#include "backup/FileSync.h"
#include "backup/OperationProgress.h"
#include "backup/ZipHandle.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 UnixTypeMask = 0170000;
constexpr quint32 UnixSymlink = 0120000;
constexpr quint32 DosReparsePoint = 0x400;

bool isLink(zip_uint8_t system, zip_uint32_t attributes)
{
    if (system == ZIP_OPSYS_UNIX || system == ZIP_OPSYS_OS_X)
        return ((attributes >> 16) & UnixTypeMask) == UnixSymlink;
    if (system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_WINDOWS_NTFS || system == ZIP_OPSYS_VFAT)
        return (attributes & DosReparsePoint) != 0;
    return false;
}

QFile::Permissions permissionsOf(quint32 mode)
{
    QFile::Permissions p;
    if (mode & 0400)
        p |= QFile::ReadOwner | QFile::ReadUser;
    if (mode & 0200)
        p |= QFile::WriteOwner | QFile::WriteUser;
    if (mode & 0040)
        p |= QFile::ReadGroup;
    if (mode & 0020)
        p |= QFile::WriteGroup;
    if (mode & 0004)
        p |= QFile::ReadOther;
    if (mode & 0002)
        p |= QFile::WriteOther;
    return p;
}

QString refused(const QString &why, const QString &name)
{
    return u"%1: \"%2\"\nYedekten geri dönülmedi; hiçbir dosyaya dokunulmadı."_s.arg(why, name);
}

} // namespace

ArchiveRestorer::ArchiveRestorer(const QString &archivePath, const QString &targetFolder)
    : m_archivePath(archivePath), m_target(QDir::cleanPath(QDir::fromNativeSeparators(targetFolder)))
{
}

ArchiveRestorer::~ArchiveRestorer() = default;

QString ArchiveRestorer::targetPath(const Item &item) const
{
    return m_target + u'/' + item.relative;
}

QString ArchiveRestorer::stagedPath(const Item &item) const
{
    return m_staging->path() + u'/' + item.relative;
}

int ArchiveRestorer::fileCount() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(), [](const Item &i) { return !i.directory; }));
}

int ArchiveRestorer::chosenCount() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
                             [](const Item &i) { return !i.directory && i.write; }));
}

StepResult ArchiveRestorer::checkWayInside(const Item &item) const
{
    // A link already in the target would carry the write somewhere else.
    const QStringList parts = item.relative.split(u'/');
    QString path = m_target;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path += u'/' + parts[i];
        const QFileInfo info(path);
        const bool last = i == parts.size() - 1;
        if (info.isSymLink())
            return StepResult::failed(refused(u"Hedef klasörde bir bağlantı (link) var"_s, path));
        if (!info.exists())
            break;
        if ((!last || item.directory) && !info.isDir())
            return StepResult::failed(refused(u"Hedefte klasör yerine dosya var"_s, path));
        if (last && !item.directory && info.isDir())
            return StepResult::failed(refused(u"Hedefte dosya yerine klasör var"_s, path));
    }
    return StepResult::ok();
}

StepResult ArchiveRestorer::inspect()
{
    m_items.clear();
    if (!QFileInfo(m_archivePath).isFile())
        return StepResult::failed(u"Yedek dosyası bulunamadı: "_s + m_archivePath);

    ZipHandle zip;
    if (!zip.open(m_archivePath, ZIP_RDONLY | ZIP_CHECKCONS))
        return StepResult::failed(u"Yedek dosyası okunamadı; geçerli bir ZIP dosyası değil.\n%1\n%2"_s.arg(
            m_archivePath, zip.error()));

    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count <= 0)
        return StepResult::failed(u"Yedek dosyası boş: "_s + m_archivePath);

    QSet<QString> seen;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &st) != 0)
            return StepResult::failed(ZipHandle::describe(zip_get_error(zip.get())));
        Item item;
        item.index = zip_uint64_t(i);
        item.storedName = QString::fromUtf8(st.name);
        item.directory = EntryPath::isDirectory(item.storedName);
        item.size = st.size;
        item.mtime = qint64(st.mtime);

        const std::optional<QString> relative = EntryPath::relative(item.storedName);
        if (!relative)
            return StepResult::failed(
                refused(u"Yedek dosyasında klasörün dışına yazacak bir kayıt var"_s, item.storedName));
        item.relative = *relative;

        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip.get(), item.index, 0, &system, &attributes) == 0) {
            if (isLink(system, attributes))
                return StepResult::failed(
                    refused(u"Yedek dosyasında bir bağlantı (link) kaydı var"_s, item.storedName));
            if (system == ZIP_OPSYS_UNIX)
                item.unixMode = (attributes >> 16) & 0777;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return StepResult::failed(refused(u"Yedek dosyasında şifreli bir kayıt var"_s, item.storedName));
        if (!item.directory && (st.valid & ZIP_STAT_COMP_METHOD) &&
            !zip_compression_method_supported(st.comp_method, 0))
            return StepResult::failed(refused(u"Sıkıştırma yöntemi desteklenmiyor"_s, item.storedName));
        if (!item.directory) {
            if (seen.contains(item.relative))
                return StepResult::failed(
                    refused(u"Yedek dosyasında aynı dosya iki kez var"_s, item.storedName));
            seen.insert(item.relative);
        }

        const StepResult way = checkWayInside(item);
        if (!way.isOk())
            return way;
        item.exists = QFileInfo::exists(targetPath(item));
        m_items.append(item);
    }
    return StepResult::ok();
}

StepResult ArchiveRestorer::decide(OverwriteMode mode, UserPrompter *prompter)
{
    for (Item &item : m_items) {
        if (item.directory || !item.exists) {
            item.write = true;
            continue;
        }
        if (mode == OverwriteMode::Prompt && !prompter)
            mode = OverwriteMode::Never;
        switch (mode) {
        case OverwriteMode::Always:
            item.write = true;
            break;
        case OverwriteMode::Never:
            item.write = false;
            break;
        case OverwriteMode::Prompt:
            switch (prompter->askOverwrite(QDir::toNativeSeparators(targetPath(item)))) {
            case UserPrompter::OverwriteAnswer::Yes:
                item.write = true;
                break;
            case UserPrompter::OverwriteAnswer::No:
                item.write = false;
                break;
            case UserPrompter::OverwriteAnswer::YesToAll:
                item.write = true;
                mode = OverwriteMode::Always;
                break;
            case UserPrompter::OverwriteAnswer::NoToAll:
                item.write = false;
                mode = OverwriteMode::Never;
                break;
            }
            break;
        }
    }
    return StepResult::ok();
}

StepResult ArchiveRestorer::extract(OperationProgress *progress)
{
    if (!QDir().mkpath(m_target))
        return StepResult::failed(u"Hedef klasör oluşturulamadı: "_s + QDir::toNativeSeparators(m_target));
    m_staging = std::make_unique<QTemporaryDir>(m_target + u"/.geri-donus-XXXXXX"_s);
    if (!m_staging->isValid())
        return StepResult::failed(u"Hedef klasörde geçici klasör oluşturulamadı: "_s +
                                  m_staging->errorString());

    ZipHandle zip;
    if (!zip.open(m_archivePath, ZIP_RDONLY))
        return StepResult::failed(zip.error());

    quint64 total = 0;
    for (const Item &item : std::as_const(m_items))
        if (!item.directory && item.write)
            total += item.size;

    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    quint64 done = 0;
    for (const Item &item : std::as_const(m_items)) {
        if (item.directory || !item.write)
            continue;
        const QString staged = stagedPath(item);
        if (!QDir().mkpath(QFileInfo(staged).path()))
            return StepResult::failed(u"Klasör oluşturulamadı: "_s + QFileInfo(staged).path());
        QFile out(staged);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return StepResult::failed(u"Dosya yazılamadı: %1 (%2)"_s.arg(staged, out.errorString()));

        zip_file_t *in = zip_fopen_index(zip.get(), item.index, 0);
        if (!in)
            return StepResult::failed(
                u"\"%1\": %2"_s.arg(item.storedName, ZipHandle::describe(zip_get_error(zip.get()))));
        quint64 read = 0;
        for (;;) {
            if (progress && progress->isCancelRequested()) {
                zip_fclose(in);
                return StepResult::cancelled();
            }
            const zip_int64_t n = zip_fread(in, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) {
                const QString why = ZipHandle::describe(zip_file_get_error(in));
                zip_fclose(in);
                return StepResult::failed(u"Yedek dosyası bozuk. \"%1\": %2"_s.arg(item.storedName, why));
            }
            if (n == 0)
                break;
            if (out.write(buffer.constData(), n) != n) {
                zip_fclose(in);
                return StepResult::failed(u"Dosya yazılamadı: %1 (%2)"_s.arg(staged, out.errorString()));
            }
            read += quint64(n);
            done += quint64(n);
            if (progress) {
                progress->reportFile(item.storedName, item.size ? double(read) / double(item.size) : 1.0);
                progress->reportStage(total ? double(done) / double(total) : 1.0);
            }
        }
        const int closeError = zip_fclose(in);
        if (closeError != 0 || read != item.size)
            return StepResult::failed(u"Yedek dosyası bozuk. \"%1\": %2"_s.arg(
                item.storedName, ZipHandle::describe(closeError != 0 ? closeError : ZIP_ER_EOF)));
        if (!FileSync::flush(out))
            return StepResult::failed(u"Dosya diske yazılamadı: "_s + staged);
        out.setFileTime(QDateTime::fromSecsSinceEpoch(item.mtime), QFileDevice::FileModificationTime);
        // Table files the server kept from other users stay that way.
        if (item.unixMode & 0600)
            out.setPermissions(permissionsOf(item.unixMode));
        out.close();
        if (progress)
            progress->reportFile(item.storedName, 1.0);
    }
    return StepResult::ok();
}

StepResult ArchiveRestorer::apply(OperationProgress *progress)
{
    const int chosen = chosenCount();
    int moved = 0;
    for (const Item &item : std::as_const(m_items)) {
        const QString target = targetPath(item);
        if (item.directory) {
            if (!QDir().mkpath(target))
                return StepResult::failed(u"Klasör oluşturulamadı: "_s + QDir::toNativeSeparators(target));
            continue;
        }
        if (!item.write)
            continue;
        if (!QDir().mkpath(QFileInfo(target).path()))
            return StepResult::failed(u"Klasör oluşturulamadı: "_s + QDir::toNativeSeparators(target));
        std::error_code ec;
        // Replaces the old file in one step: it is either the old or the new one.
        std::filesystem::rename(QFileInfo(stagedPath(item)).filesystemFilePath(),
                                QFileInfo(target).filesystemFilePath(), ec);
        if (ec)
            return StepResult::failed(u"Dosya yerine konulamadı: %1 (%2)"_s.arg(
                QDir::toNativeSeparators(target), QString::fromLocal8Bit(ec.message())));
        ++moved;
        if (progress) {
            progress->reportFile(item.storedName, 1.0);
            progress->reportStage(chosen ? double(moved) / double(chosen) : 1.0);
        }
    }
    discardStaging();
    return StepResult::ok();
}

void ArchiveRestorer::discardStaging()
{
    m_staging.reset();
}
