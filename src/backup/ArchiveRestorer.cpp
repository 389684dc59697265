/*
 * Restores a zip backup into a target folder in stages: inspect reads and vets every entry, decide
 * marks which ones to write, checkSameServer guards the database-folder scope, prepare makes a
 * staging and an old-files folder inside the work folder, extract writes the chosen files into
 * staging, and apply moves them into place through m_journal. commit clears the journal and
 * deletes the old files; rollback undoes the recorded moves and keeps the old files when some
 * cannot be put back. The order matters: extract and apply need the folders from prepare, and
 * decide, extract and apply read the m_items that inspect fills.
 */
#include "backup/ArchiveRestorer.h"

#include "backup/DataFolder.h"
#include "backup/EntryPath.h"
#include "backup/FileSync.h"
#include "backup/InnoDbHeader.h"
#include "backup/OperationProgress.h"
#include "backup/ZipHandle.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryFile>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The Unix file type bits of a mode, in octal; zip keeps the Unix mode in the upper 16 bits of the
// external attributes. DosReparsePoint is the Windows reparse-point attribute bit.
constexpr quint32 UnixTypeMask = 0170000;
constexpr quint32 UnixSymlink = 0120000;
constexpr quint32 DosReparsePoint = 0x400;

// Read and write for the owner and the current user only, with nothing for group or others;
// PrivateFolder adds execute so that the folder can be entered.
const QFile::Permissions PrivateFile =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
const QFile::Permissions PrivateFolder = PrivateFile | QFile::ExeOwner | QFile::ExeUser;

bool isLink(zip_uint8_t system, zip_uint32_t attributes)
{
    // E.g. a stored mode of 0120777 shifted down gives type 0120000, a symlink.
    if (system == ZIP_OPSYS_UNIX || system == ZIP_OPSYS_OS_X)
        return ((attributes >> 16) & UnixTypeMask) == UnixSymlink;
    if (system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_WINDOWS_NTFS || system == ZIP_OPSYS_VFAT)
        return (attributes & DosReparsePoint) != 0;
    // Entries from any other system are never treated as links.
    return false;
}

QString refused(const QString &why, const QString &name)
{
    // Used only while inspecting, before anything has been written, which is why the text can say
    // that no file was touched.
    return u"%1: \"%2\"\nYedekten geri dönülmedi; hiçbir dosyaya dokunulmadı."_s.arg(why, name);
}

QString nearestExisting(QString path)
{
    // Climbs to the parent until a path exists; at the root the parent equals the path, so the
    // loop stops even if nothing exists.
    while (!QFileInfo::exists(path)) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    return path;
}

// The first bytes of a file, or of an archive entry.
QByteArray headOf(const QString &path)
{
    QFile f(path);
    // At most HeaderSize bytes; a shorter file gives fewer bytes, and a file that cannot be opened
    // gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.read(InnoDbHeader::HeaderSize) : QByteArray();
}

QByteArray headOf(zip_t *zip, quint64 index)
{
    zip_file_t *file = zip_fopen_index(zip, index, 0);
    if (!file)
        return QByteArray();
    QByteArray head(InnoDbHeader::HeaderSize, '\0');
    qsizetype got = 0;
    // zip_fread may return fewer bytes than asked, so it is read again until the header is full,
    // the entry ends or an error occurs; the array is then cut to what arrived.
    while (got < head.size()) {
        const zip_int64_t n = zip_fread(file, head.data() + got, zip_uint64_t(head.size() - got));
        if (n <= 0)
            break;
        got += qsizetype(n);
    }
    zip_fclose(file);
    head.truncate(got);
    return head;
}

QString tableOf(const QString &relative)
{
    const QString name = QFileInfo(relative).fileName();
    // "shop/orders.ibd" gives "orders"; a name with no dot gives lastIndexOf -1, and left(-1)
    // returns the whole name.
    return name.left(name.lastIndexOf(u'.'));
}

} // namespace

bool ArchiveRestorer::holdsDataFolder(const QString &archivePath)
{
    ZipHandle zip;
    if (!zip.open(archivePath, ZIP_RDONLY))
        return false;
    // The archive counts as a whole data folder only when an entry has exactly the system
    // tablespace's name.
    return zip_name_locate(zip.get(), DataFolder::systemTablespace().toUtf8().constData(), 0) >= 0;
}

ArchiveRestorer::ArchiveRestorer(const QString &archivePath, const QString &targetFolder, Scope scope,
                                 const QString &workFolder)
    : m_archivePath(archivePath), m_target(QDir::cleanPath(QDir::fromNativeSeparators(targetFolder))),
      m_scope(scope), m_work(QDir::cleanPath(QDir::fromNativeSeparators(workFolder)))
{
}

// m_keepOldFiles is set only by a rollback that could not put everything back, and then the folder
// stays even with an empty journal; after commit or a successful rollback the folder is already
// gone and removing it again does nothing.
ArchiveRestorer::~ArchiveRestorer()
{
    // Moves that were neither committed nor rolled back leave the old files where
    // they are, for the user to find.
    if (m_journal.isEmpty() && !m_keepOldFiles)
        removeOldFilesFolder();
}

QString ArchiveRestorer::targetPath(const Item &item) const
{
    return m_target + u'/' + item.relative;
}

QString ArchiveRestorer::stagedPath(const Item &item) const
{
    // Needs prepare to have made m_staging; before that the pointer is null.
    return m_staging->path() + u'/' + item.relative;
}

QString ArchiveRestorer::oldFilesFolder() const
{
    return m_old ? m_old->path() : QString();
}

int ArchiveRestorer::fileCount() const
{
    // Counts the file items whether or not they are to be written; chosenCount counts only those
    // marked write.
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
    // Walks each prefix of the target path. E.g. for "a/b.ibd" it checks that target/a is a folder
    // and that target/a/b.ibd is not a folder. It stops at the first part that does not exist,
    // since nothing below it can be a link.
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
    // Emptied first so that a repeated call starts over.
    m_items.clear();
    if (!QFileInfo(m_archivePath).isFile())
        return StepResult::failed(u"Yedek dosyası bulunamadı: "_s + m_archivePath);

    ZipHandle zip;
    if (!zip.open(m_archivePath, ZIP_RDONLY | ZIP_CHECKCONS))
        return StepResult::failed(u"Yedek dosyası okunamadı; geçerli bir ZIP dosyası değil.\n%1\n%2"_s.arg(
            m_archivePath, zip.error()));

    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    // A negative count (a read error) is reported as an empty archive as well.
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

        // EntryPath::relative returns no value for a stored name that is refused as writing
        // outside the folder.
        const std::optional<QString> relative = EntryPath::relative(item.storedName);
        if (!relative)
            return StepResult::failed(
                refused(u"Yedek dosyasında klasörün dışına yazacak bir kayıt var"_s, item.storedName));
        item.relative = *relative;

        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The link check applies only when libzip can give the attributes; failing to read them
        // does not refuse the entry.
        if (zip_file_get_external_attributes(zip.get(), item.index, 0, &system, &attributes) == 0 &&
            isLink(system, attributes))
            return StepResult::failed(
                refused(u"Yedek dosyasında bir bağlantı (link) kaydı var"_s, item.storedName));
        // Each field is read only when its bit in valid is set, because libzip fills only the
        // fields it flags there.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return StepResult::failed(refused(u"Yedek dosyasında şifreli bir kayıt var"_s, item.storedName));
        if (!item.directory && (st.valid & ZIP_STAT_COMP_METHOD) &&
            !zip_compression_method_supported(st.comp_method, 0))
            return StepResult::failed(refused(u"Sıkıştırma yöntemi desteklenmiyor"_s, item.storedName));
        // Duplicates are compared by relative path, so two stored names that end up at the same
        // relative path are refused; folder entries may repeat.
        if (!item.directory) {
            if (seen.contains(item.relative))
                return StepResult::failed(
                    refused(u"Yedek dosyasında aynı dosya iki kez var"_s, item.storedName));
            seen.insert(item.relative);
        }

        const StepResult way = checkWayInside(item);
        if (!way.isOk())
            return way;
        // Recorded here for decide and checkSameServer; the disk is not looked at again before
        // apply.
        item.exists = QFileInfo::exists(targetPath(item));
        m_items.append(item);
    }
    return StepResult::ok();
}

StepResult ArchiveRestorer::decide(OverwriteMode mode, UserPrompter *prompter)
{
    // Table files and the dictionary of a data folder only fit together as a whole.
    if (m_scope == Scope::DataFolder)
        mode = OverwriteMode::Always;
    // Folders and files that are new to the target are always written; only existing files depend
    // on the mode.
    for (Item &item : m_items) {
        if (item.directory || !item.exists) {
            item.write = true;
            continue;
        }
        // Prompt with no prompter falls back to Never for this and every later existing file.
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
            // YesToAll and NoToAll change the mode itself, so later existing files are handled
            // without asking again.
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

StepResult ArchiveRestorer::checkSameServer() const
{
    // Only the older database-folder backups are checked; a data folder restores its dictionary
    // along with the tables.
    if (m_scope != Scope::DatabaseFolder)
        return StepResult::ok();
    ZipHandle zip;
    if (!zip.open(m_archivePath, ZIP_RDONLY))
        return StepResult::failed(zip.error());

    QSet<QString> tablespaces;
    // Lower-cased stems of the archived .ibd files, e.g. "shop/Orders.ibd" gives "shop/orders",
    // compared with the .frm stems below without regard to case.
    for (const Item &item : m_items)
        if (!item.directory && item.relative.endsWith(u".ibd"_s, Qt::CaseInsensitive))
            tablespaces.insert(item.relative.left(item.relative.size() - 4).toLower());

    QMap<QString, QString> problems; // table -> why
    for (const Item &item : m_items) {
        if (item.directory || !item.write)
            continue;
        const QString table = tableOf(item.relative);
        if (item.relative.endsWith(u".ibd"_s, Qt::CaseInsensitive)) {
            // The space id in the archived .ibd header must equal the one in the file being
            // replaced; a missing or unreadable header on either side is a problem of its own.
            const std::optional<quint32> archived = InnoDbHeader::spaceId(headOf(zip.get(), item.index));
            const std::optional<quint32> present =
                item.exists ? InnoDbHeader::spaceId(headOf(targetPath(item))) : std::nullopt;
            // The map keeps one reason per table, the last one set, and lists tables in sorted
            // order.
            if (!archived)
                problems[table] = u"yedekteki tablo dosyası okunamadı"_s;
            else if (!item.exists)
                problems[table] = u"tablo bu sunucuda yok"_s;
            else if (!present)
                problems[table] = u"sunucudaki tablo dosyası okunamadı"_s;
            else if (*archived != *present)
                problems[table] = u"tablo, yedek alındıktan sonra yeniden oluşturulmuş "
                                  u"(ya da yedek başka bir sunucudan)"_s;
        } else if (item.relative.endsWith(u".frm"_s, Qt::CaseInsensitive)) {
            const QString stem = item.relative.left(item.relative.size() - 4).toLower();
            // A .frm whose .ibd is missing from the archive but whose header marks an InnoDB table
            // has its data stored somewhere else, so it cannot be restored from here.
            if (!tablespaces.contains(stem) &&
                InnoDbHeader::isInnoDbDefinition(headOf(zip.get(), item.index)))
                problems[table] = u"tablonun verisi yedekte yok (sunucunun ortak tablo alanında)"_s;
        }
    }
    if (problems.isEmpty())
        return StepResult::ok();
    QStringList lines;
    for (auto it = problems.cbegin(); it != problems.cend(); ++it)
        lines << u"  %1: %2"_s.arg(it.key(), it.value());
    return StepResult::failed(
        u"Bu yedek yalnızca bir veritabanı klasörünü içeriyor (eski biçim). InnoDB tablolarının dosyaları "
        u"sunucunun veri klasöründeki sözlüğe bağlı olduğundan böyle bir yedekten ancak alındığı sunucuda, "
        u"tablolar o günden beri yeniden oluşturulmamışsa geri dönülebilir. Şu tablolarda bu koşul "
        u"sağlanmıyor:\n%1\nYedekten geri dönülmedi; hiçbir dosyaya dokunulmadı. Veri klasörünün tamamını "
        u"içeren bir yedek kullanınız."_s.arg(lines.join(u'\n')));
}

StepResult ArchiveRestorer::prepare()
{
    if (!QFileInfo(m_work).isDir())
        return StepResult::failed(u"Klasör bulunamadı: "_s + QDir::toNativeSeparators(m_work));
    // The folder names come from the target's last part; when there is none (e.g. the root) "veri"
    // is used.
    QString name = QFileInfo(m_target).fileName();
    if (name.isEmpty())
        name = u"veri"_s;
    // The random suffix keeps runs apart. Staging is removed when m_staging is reset, while m_old
    // is set not to auto-remove so that old files survive until removeOldFilesFolder deletes them.
    m_staging = std::make_unique<QTemporaryDir>(m_work + u'/' + name + u".yeni-XXXXXX"_s);
    if (!m_staging->isValid())
        return StepResult::failed(
            u"Geçici klasör oluşturulamadı: %1 (%2)"_s.arg(QDir::toNativeSeparators(m_work), m_staging->errorString()));
    m_old = std::make_unique<QTemporaryDir>(m_work + u'/' + name + u".eski-XXXXXX"_s);
    if (!m_old->isValid())
        return StepResult::failed(
            u"Eski dosyalar için klasör oluşturulamadı: %1 (%2)"_s.arg(QDir::toNativeSeparators(m_work), m_old->errorString()));
    m_old->setAutoRemove(false);

    // Old and new files change places by renaming, which works only on one disk.
    QTemporaryFile probe(nearestExisting(m_target) + u"/.yoklama-XXXXXX"_s);
    // The probe is made in the nearest existing ancestor, since the target may not exist yet;
    // auto-remove is off because the file is moved and removed by hand.
    probe.setAutoRemove(false);
    if (!probe.open())
        return StepResult::failed(
            u"Hedef klasöre yazılamıyor: %1 (%2)"_s.arg(QDir::toNativeSeparators(m_target), probe.errorString()));
    const QString from = probe.fileName();
    probe.close();
    const QString to = m_old->path() + u"/yoklama"_s;
    // A successful rename from the target's disk into the old-files folder shows that apply's
    // moves will work; whichever copy is left is removed.
    const bool moved = QFile::rename(from, to);
    QFile::remove(moved ? to : from);
    if (!moved)
        return StepResult::failed(
            u"Eski dosyalar kenara alınamıyor: \"%1\" ile \"%2\" aynı diskte olmalı."_s.arg(QDir::toNativeSeparators(m_target),
                                                                                            QDir::toNativeSeparators(m_work)));
    return StepResult::ok();
}

namespace {

void giveAccess(const QString &path, QFile::Permissions permissions, const QFileInfo &owner)
{
    // Permissions are always set. The owner is changed only when running as root and the owner id
    // is known (QFileInfo gives uint(-2) when it is not), and a failed chown is ignored.
    QFile::setPermissions(path, permissions);
#ifndef Q_OS_WIN
    // Run by the administrator for a server that runs as its own user. A file the
    // server cannot read is then reported by the table check.
    if (::geteuid() == 0 && owner.ownerId() != uint(-2) &&
        ::chown(QFile::encodeName(path).constData(), owner.ownerId(), owner.groupId()) != 0)
        return;
#else
    Q_UNUSED(owner);
#endif
}

} // namespace

void ArchiveRestorer::takeOverAccess(const QString &staged, const QString &relative, bool directory) const
{
    // A staged entry takes the permissions and owner of the entry it replaces; a new one gets
    // private permissions and the owner of the nearest existing ancestor in the target.
    const QFileInfo replaced(m_target + u'/' + relative);
    if (replaced.exists())
        giveAccess(staged, replaced.permissions(), replaced);
    else
        giveAccess(staged, directory ? PrivateFolder : PrivateFile,
                   QFileInfo(nearestExisting(replaced.filePath())));
}

bool ArchiveRestorer::makeTargetFolders(const QString &path)
{
    const QFileInfo owner(nearestExisting(path));
    QStringList made;
    // Only the folders that makePath reports as newly made get private permissions; folders that
    // already existed keep theirs.
    const bool ok = m_journal.makePath(path, &made);
    for (const QString &folder : std::as_const(made))
        giveAccess(folder, PrivateFolder, owner);
    return ok;
}

bool ArchiveRestorer::makeStagedFolders(const QString &relativeFolder) const
{
    QString relative;
    // Built one level at a time so that each new level takes its access from the matching target
    // path; levels that already exist are skipped.
    for (const QString &part : relativeFolder.split(u'/', Qt::SkipEmptyParts)) {
        relative += relative.isEmpty() ? part : u'/' + part;
        const QString staged = m_staging->path() + u'/' + relative;
        if (QFileInfo(staged).isDir())
            continue;
        if (!QDir().mkdir(staged))
            return false;
        takeOverAccess(staged, relative, true);
    }
    return true;
}

StepResult ArchiveRestorer::extract(OperationProgress *progress)
{
    // prepare must have run; it creates the staging folder.
    if (!m_staging || !m_staging->isValid())
        return StepResult::failed(u"Geçici klasör hazır değil."_s);

    ZipHandle zip;
    // Opened without ZIP_CHECKCONS; inspect has already checked the archive.
    if (!zip.open(m_archivePath, ZIP_RDONLY))
        return StepResult::failed(zip.error());

    quint64 total = 0;
    // The total counts only the bytes to be written, so the stage fraction reaches 1 at the end.
    for (const Item &item : std::as_const(m_items))
        if (!item.directory && item.write)
            total += item.size;

    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    quint64 done = 0;
    for (const Item &item : std::as_const(m_items)) {
        if (item.directory) {
            if (!makeStagedFolders(item.relative))
                return StepResult::failed(u"Klasör oluşturulamadı: "_s + stagedPath(item));
            continue;
        }
        if (!item.write)
            continue;
        const QString staged = stagedPath(item);
        const qsizetype slash = item.relative.lastIndexOf(u'/');
        // slash > 0 skips files at the top level, which need no folder.
        if (slash > 0 && !makeStagedFolders(item.relative.left(slash)))
            return StepResult::failed(u"Klasör oluşturulamadı: "_s + QFileInfo(staged).path());
        QFile out(staged);
        // NewOnly fails if the file is already in staging; inspect has refused duplicate relative
        // paths.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, PrivateFile))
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
        // A close error or a short read marks the archive as damaged, as in ArchiveReader::verify.
        if (closeError != 0 || read != item.size)
            return StepResult::failed(u"Yedek dosyası bozuk. \"%1\": %2"_s.arg(
                item.storedName, ZipHandle::describe(closeError != 0 ? closeError : ZIP_ER_EOF)));
        // The file is flushed to disk before it can be moved into place.
        if (!FileSync::flush(out))
            return StepResult::failed(u"Dosya diske yazılamadı: "_s + staged);
        // The archived modification time is restored before closing; access is taken over after
        // the file is closed.
        out.setFileTime(QDateTime::fromSecsSinceEpoch(item.mtime), QFileDevice::FileModificationTime);
        out.close();
        takeOverAccess(staged, item.relative, false);
        if (progress)
            progress->reportFile(item.storedName, 1.0);
    }
    return StepResult::ok();
}

StepResult ArchiveRestorer::apply(OperationProgress *progress)
{
    // Both folders from prepare are needed: staging holds the new files and m_old receives the
    // replaced ones.
    if (!m_staging || !m_old)
        return StepResult::failed(u"Geçici klasör hazır değil."_s);
    return m_scope == Scope::DataFolder ? applyDataFolder(progress) : applyDatabaseFolder(progress);
}

StepResult ArchiveRestorer::applyDataFolder(OperationProgress *progress)
{
    // Hidden and system entries are included, so nothing is left behind in the target.
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QDir target(m_target);
    const QDir staged(m_staging->path());
    const QDir old(m_old->path());
    const QStringList present = target.entryList(all);
    const QStringList fresh = staged.entryList(all);
    // Each entry moves once, so steps is the sum of both lists; e.g. 3 present and 4 fresh give 7
    // steps, and 1/7 after the first move.
    const qsizetype steps = present.size() + fresh.size();
    qsizetype done = 0;
    QString error;
    // Every top-level entry of the target goes aside first, including ones the archive lacks, so
    // the data folder is replaced as a whole; each move is journaled for rollback.
    for (const QString &name : present) {
        if (!m_journal.move(target.filePath(name), old.filePath(name), &error))
            return StepResult::failed(u"Eski dosya kenara alınamadı: "_s + error);
        if (progress)
            progress->reportStage(double(++done) / double(steps));
    }
    for (const QString &name : fresh) {
        if (!m_journal.move(staged.filePath(name), target.filePath(name), &error))
            return StepResult::failed(u"Dosya yerine konulamadı: "_s + error);
        if (progress) {
            progress->reportFile(name, 1.0);
            progress->reportStage(double(++done) / double(steps));
        }
    }
    return StepResult::ok();
}

StepResult ArchiveRestorer::applyDatabaseFolder(OperationProgress *progress)
{
    // Progress counts the chosen files, not their bytes; with none chosen it reports 1.0.
    const int chosen = chosenCount();
    int moved = 0;
    QString error;
    for (const Item &item : std::as_const(m_items)) {
        const QString target = targetPath(item);
        if (item.directory) {
            if (!makeTargetFolders(target))
                return StepResult::failed(u"Klasör oluşturulamadı: "_s + QDir::toNativeSeparators(target));
            continue;
        }
        if (!item.write)
            continue;
        if (!makeTargetFolders(QFileInfo(target).path()))
            return StepResult::failed(u"Klasör oluşturulamadı: "_s + QDir::toNativeSeparators(target));
        // A replaced file goes to the same relative place under the old-files folder. The folders
        // made there are not journaled, since that whole folder is deleted or kept as one.
        if (QFileInfo::exists(target)) {
            const QString aside = m_old->path() + u'/' + item.relative;
            if (!QDir().mkpath(QFileInfo(aside).path()) || !m_journal.move(target, aside, &error))
                return StepResult::failed(u"Eski dosya kenara alınamadı: "_s + error);
        }
        if (!m_journal.move(stagedPath(item), target, &error))
            return StepResult::failed(u"Dosya yerine konulamadı: "_s + error);
        ++moved;
        if (progress) {
            progress->reportFile(item.storedName, 1.0);
            progress->reportStage(chosen ? double(moved) / double(chosen) : 1.0);
        }
    }
    return StepResult::ok();
}

StepResult ArchiveRestorer::rollback()
{
    const QStringList failures = m_journal.undo();
    // When undo reports failures, the old files are kept and their folder is named so the user can
    // put them back; the destructor then keeps them too.
    m_keepOldFiles = !failures.isEmpty();
    if (m_keepOldFiles)
        return StepResult::failed(
            u"Eski dosyalar geri konulamadı:\n%1\nEski dosyalar şu klasörde duruyor: %2"_s.arg(
                failures.join(u'\n'), QDir::toNativeSeparators(oldFilesFolder())));
    // After a full undo nothing in the old or staging folders is needed any longer.
    removeOldFilesFolder();
    discardStaging();
    return StepResult::ok();
}

void ArchiveRestorer::commit()
{
    // The journal is cleared first, so that the moves can no longer be undone, and then the old
    // files are deleted.
    m_journal.clear();
    removeOldFilesFolder();
    discardStaging();
}

void ArchiveRestorer::removeOldFilesFolder()
{
    if (m_old)
        QDir(m_old->path()).removeRecursively();
    // Reset even when nothing was removed, so oldFilesFolder returns an empty string afterwards.
    m_old.reset();
}

void ArchiveRestorer::discardStaging()
{
    // The staging QTemporaryDir keeps auto-remove on, so resetting it deletes the staging folder
    // and whatever was not moved out.
    m_staging.reset();
}
