/*
 * Runs a backup or a restore of a database server's data folder, stopping the server around the
 * file work. Both commands check their inputs first and can fail or be cancelled before the server
 * is touched. After a successful stop, each way out either starts the server again, through finish
 * or restore's own start, or reports serverRunning false where old files could not be put back. A
 * backup writes the data folder's files into a stamped archive, reads it back to verify it, and
 * lists its entries. A restore stages the archive through ArchiveRestorer, swaps it in, starts the
 * server and checks the tables, and uses putBack when the start or the check fails.
 */
#include "backup/BackupRunner.h"

#include "backup/ArchiveNaming.h"
#include "backup/ArchiveReader.h"
#include "backup/ArchiveWriter.h"
#include "backup/DataFolder.h"
#include "backup/OperationProgress.h"
#include "backup/ServerPresence.h"
#include "backup/ServerTableChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Every cancelled command ends with this text, whichever step saw the cancel; finish puts it in
// place of a Cancelled step's own message.
const QString CancelledText = u"İşlem iptal edildi."_s;
const QString RestoredText = u"Yedekten geri dönme işlemi başarıyla tamamlandı."_s;

// Also for an inner folder that does not exist yet.
bool isInside(const QString &inner, const QString &outer)
{
    QString existing = QDir::cleanPath(QDir::fromNativeSeparators(inner));
    QString rest;
    // Climbs to the nearest folder that exists and keeps the missing tail in rest: for
    // /srv/data/new/bk with only /srv/data present, existing ends as /srv/data and rest as new/bk.
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        // The root was reached without finding an existing folder, so there is nothing to compare.
        if (parent == existing)
            return false;
        rest = QFileInfo(existing).fileName() + (rest.isEmpty() ? QString() : u'/' + rest);
        existing = parent;
    }
    // Only an existing path has a canonical form, so links are resolved on the existing part and
    // the missing tail is added back afterwards.
    const QString a = QFileInfo(existing).canonicalFilePath() + (rest.isEmpty() ? QString() : u'/' + rest);
    const QString b = QFileInfo(outer).canonicalFilePath();
    // An outer folder that does not exist has an empty canonical path and contains nothing.
    if (b.isEmpty())
        return false;
    // The added '/' keeps /srv/database from counting as inside /srv/data.
    return a == b || a.startsWith(b + u'/');
}

// For errors found while the server is still running: nothing has to be restarted, so finish is
// skipped.
OperationResult failedBeforeStop(const QString &message)
{
    OperationResult r;
    r.status = StepResult::Status::Failed;
    r.message = message;
    return r;
}

// The cancel counterpart of failedBeforeStop, used only before the server is stopped.
OperationResult cancelledBeforeStop()
{
    OperationResult r;
    r.status = StepResult::Status::Cancelled;
    r.message = CancelledText;
    return r;
}

// The message names the path as given and the system tablespace file, the marker
// DataFolder::isDataFolder looks for.
QString noDataFolder(const QString &path)
{
    return u"Veritabanı sunucusunun veri klasörü bulunamadı: %1\nVeri klasörü (içinde \"%2\" dosyası olan "
           u"klasör) ya da içindeki veritabanı klasörü seçilmelidir."_s.arg(QDir::toNativeSeparators(path),
                                                                            DataFolder::systemTablespace());
}

// The backup folder keeps every password hash of the server: its owner's only.
bool makeBackupFolder(const QString &folder)
{
    // An existing folder is accepted as it is, and its permissions are left unchanged.
    const QString clean = QDir::cleanPath(folder);
    if (QFileInfo(clean).isDir())
        return true;
    // Missing parents get default permissions; only the last folder is created with owner-only
    // rights.
    return QDir().mkpath(QFileInfo(clean).path()) &&
           QDir().mkdir(clean, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                   QFile::WriteUser | QFile::ExeUser);
}

} // namespace

// With no checker given, a ServerTableChecker is made and owned here, and m_checker points to it
// for the runner's lifetime.
BackupRunner::BackupRunner(const ServerControl &server, OperationProgress *progress, TableChecker *checker)
    : m_server(server), m_progress(progress), m_checker(checker)
{
    if (!m_checker) {
        m_ownChecker = std::make_unique<ServerTableChecker>();
        m_checker = m_ownChecker.get();
    }
}

BackupRunner::~BackupRunner() = default;

// Without an OperationProgress a command can never be cancelled.
bool BackupRunner::cancelled() const
{
    return m_progress && m_progress->isCancelRequested();
}

// Text goes only to the progress; without one it is dropped.
void BackupRunner::say(const QString &text)
{
    if (m_progress)
        m_progress->reportText(text);
}

// The status and message come from the step, then the server is always started; a failed start
// turns even an Ok step into Failed, sets serverRunning to false and appends the server's output.
OperationResult BackupRunner::finish(StepResult step, OperationResult result)
{
    result.status = step.status;
    result.message = step.status == StepResult::Status::Cancelled ? CancelledText : step.message;
    say(u"Veritabanı sunucusu başlatılıyor..."_s);
    const ServerControl::Outcome started = m_server.start();
    if (!started.ok) {
        result.status = StepResult::Status::Failed;
        result.serverRunning = false;
        result.message += u"\n\nVeritabanı sunucusu başlatılamadı:\n"_s + started.output;
    }
    return result;
}

OperationResult BackupRunner::backup(const BackupRequest &request)
{
    // Every check up to the cancel test runs while the server is up, so these failures need no
    // restart.
    if (request.databaseFolder.isEmpty())
        return failedBeforeStop(u"Yedeklenecek veritabanı klasörü belirtilmemiş."_s);
    if (QDir::isRelativePath(request.databaseFolder))
        return failedBeforeStop(u"Veritabanı klasörü tam yoluyla yazılmalıdır: "_s + request.databaseFolder);
    // The named database folder leads to its data folder, and the whole data folder is what gets
    // archived.
    const std::optional<QString> located = DataFolder::locate(request.databaseFolder);
    if (!located)
        return failedBeforeStop(noDataFolder(request.databaseFolder));
    const QString data = *located;
    if (request.backupFolder.isEmpty())
        return failedBeforeStop(u"Yedekleme klasörü belirtilmemiş."_s);
    if (QDir::isRelativePath(request.backupFolder))
        return failedBeforeStop(u"Yedekleme klasörü tam yoluyla yazılmalıdır: "_s + request.backupFolder);
    // A folder inside would be taken by the server for a database.
    if (isInside(request.backupFolder, data))
        return failedBeforeStop(u"Yedekleme klasörü veritabanı sunucusunun veri klasörünün içinde olamaz."_s);
    // The default folder does not exist on a new installation.
    if (!makeBackupFolder(request.backupFolder))
        return failedBeforeStop(u"Yedekleme klasörü oluşturulamadı: "_s + QDir::toNativeSeparators(request.backupFolder));
    // The last cancel test before the server is stopped.
    if (cancelled())
        return cancelledBeforeStop();

    OperationResult result;
    say(u"Veritabanı sunucusu durduruluyor..."_s);
    // From here on, every return goes through finish so the server is started again.
    const ServerControl::Outcome stopped = m_server.stop();
    if (!stopped.ok)
        return finish(StepResult::failed(u"Veritabanı sunucusu durdurulamadı; dosyalara dokunulmadı.\n"_s +
                                         stopped.output),
                      result);
    // A non-empty text means something still holds the data folder even though stop reported
    // success.
    const QString held = ServerPresence::evidence(data);
    if (!held.isEmpty())
        return finish(StepResult::failed(held + u"\nÇalışan bir sunucunun dosyaları tutarlı bir yedek "
                                                u"vermez; yedek alınmadı."_s),
                      result);

    // Top-level .pid files are dropped from the list before anything is written.
    QStringList files = ArchiveWriter::collectFiles(data);
    files.removeIf(DataFolder::isRunFile);
    if (files.isEmpty())
        return finish(StepResult::failed(u"Veri klasöründe yedeklenecek dosya yok: "_s + QDir::toNativeSeparators(data)),
                      result);

    const QDateTime moment = request.moment.isValid() ? request.moment : QDateTime::currentDateTime();
    // The file stamp is made from stampText, so the time shown and the archive's name come from
    // the same moment.
    result.stampText = ArchiveNaming::stampText(moment);
    const QString stamp = ArchiveNaming::stamp(result.stampText);
    result.archivePath = ArchiveNaming::archivePath(request.backupFolder, stamp);

    // Writing fills 0–90 percent of the overall gauge and verifying fills 90–100.
    if (m_progress)
        m_progress->beginStage(0, 90);
    const StepResult written = ArchiveWriter::write(result.archivePath, data, files, m_progress);
    if (!written.isOk()) {
        StepResult step = written;
        step.message =
            u"Yedek dosyası oluşturulamadı: %1\n%2"_s.arg(QDir::toNativeSeparators(result.archivePath), written.message);
        // The message above is built before archivePath is cleared, so it still names the file;
        // the empty path tells the window that no archive was made.
        result.archivePath.clear();
        return finish(step, result);
    }

    // Reading the new archive back proves every entry against its CRC.
    if (m_progress)
        m_progress->beginStage(90, 100);
    const StepResult verified = ArchiveReader::verify(result.archivePath, m_progress);
    if (!verified.isOk()) {
        // An archive that fails verification is deleted, so no unverified archive is left in the
        // backup folder.
        QFile::remove(result.archivePath);
        StepResult step = verified;
        step.message = u"Yedek dosyası doğrulanamadı ve silindi: %1\n%2"_s.arg(QDir::toNativeSeparators(result.archivePath),
                                                                               verified.message);
        result.archivePath.clear();
        return finish(step, result);
    }

    QString listError;
    // The listing only fills the window's list; the result is Ok whatever it returns.
    result.entries = ArchiveReader::entries(result.archivePath, &listError);
    const QString done = u"Adım 3: Yedekleme işlem süreçleri  başarıyla tamamlandı.\n"_s + result.stampText +
                         u" tarihinde  "_s + stamp + u".zip dosyası olarak yedeklenmiştir."_s;
    // Even here finish can turn the result into Failed if the server won't start, though the
    // archive stays.
    return finish({StepResult::Status::Ok, done}, result);
}

OperationResult BackupRunner::putBack(ArchiveRestorer &restorer, const QString &serverFolder,
                                      const QString &why, OperationResult result)
{
    say(u"Eski dosyalar geri konuluyor..."_s);
    const ServerControl::Outcome stopped = m_server.stop();
    // When stop fails, its output takes the place of the evidence text, so the message still says
    // why nothing was put back.
    const QString held = stopped.ok ? ServerPresence::evidence(serverFolder) : stopped.output;
    // Old files are moved back only into a stopped, unheld folder; otherwise they stay in the
    // restorer's old-files folder, which the message names.
    if (!stopped.ok || !held.isEmpty()) {
        result.status = StepResult::Status::Failed;
        result.message =
            why + u"\n\nVeritabanı sunucusu durdurulamadığı için eski dosyalar geri konulamadı:\n"_s + held +
            u"\nEski dosyalar şu klasörde duruyor: "_s + QDir::toNativeSeparators(restorer.oldFilesFolder());
        return result;
    }
    // rollback runs only on a stopped server whose folder nothing holds.
    const StepResult back = restorer.rollback();
    if (!back.isOk()) {
        // Started on half the old and half the new files the server could do harm.
        result.status = StepResult::Status::Failed;
        result.serverRunning = false;
        result.message = why + u"\n\n"_s + back.message + u"\nVeritabanı sunucusu başlatılmadı."_s;
        return result;
    }
    // Even after a good rollback the restore counts as Failed; finish then starts the server on
    // the old files.
    return finish(StepResult::failed(why + u"\n\nEski dosyalar geri konuldu; veri klasörü geri dönme "
                                           u"işleminden önceki haliyle duruyor."_s),
                  result);
}

OperationResult BackupRunner::restore(const RestoreRequest &request, UserPrompter *prompter)
{
    if (request.archivePath.isEmpty())
        return failedBeforeStop(u"Geri dönülecek yedek dosyasını seçiniz."_s);
    if (request.databaseFolder.isEmpty())
        return failedBeforeStop(u"Hedef klasör belirtilmemiş."_s);
    if (QDir::isRelativePath(request.databaseFolder))
        return failedBeforeStop(u"Hedef klasör tam yoluyla yazılmalıdır: "_s + request.databaseFolder);

    say(u"Yedek dosyası inceleniyor..."_s);
    // Whether the archive holds a whole data folder decides the target and scope below.
    const bool whole = ArchiveRestorer::holdsDataFolder(request.archivePath);
    const QString named = QDir::cleanPath(QDir::fromNativeSeparators(request.databaseFolder));
    // named may be the data folder itself or a database folder inside it; locate gives the data
    // folder in both cases.
    const std::optional<QString> data = DataFolder::locate(named);
    if (whole && !data)
        return failedBeforeStop(noDataFolder(named));
    // Refused before anything is staged: a one-database archive needs a database folder inside the
    // data folder as its target, not the data folder.
    if (!whole && data && *data == named)
        return failedBeforeStop(
            u"Bu yedek yalnızca bir veritabanı klasörünü içeriyor; hedef olarak veri klasörünün kendisi "
            u"değil, "
            u"içindeki veritabanı klasörü seçilmelidir: %1\nYedekten geri dönülmedi; hiçbir dosyaya "
            u"dokunulmadı."_s.arg(QDir::toNativeSeparators(named)));
    // An archive of one database folder goes into the folder named, as it always did.
    const QString target = whole ? *data : named;
    // With no data folder found, the named folder is what gets checked for a holding server and
    // passed to the table checker.
    const QString serverFolder = data ? *data : named;
    // The restorer works in the folder that contains the server folder.
    const QString workFolder = QFileInfo(serverFolder).path();
    ArchiveRestorer restorer(
        request.archivePath, target,
        whole ? ArchiveRestorer::Scope::DataFolder : ArchiveRestorer::Scope::DatabaseFolder, workFolder);
    // inspect, decide and prepare run while the server is still up, so their failures and cancels
    // leave every file untouched.
    const StepResult inspected = restorer.inspect();
    if (!inspected.isOk())
        return failedBeforeStop(inspected.message);
    if (whole) {
        // Replacing a whole data folder needs overwrite or a yes from the prompter; with neither,
        // the command ends as cancelled.
        if (!request.overwrite && !(prompter && prompter->askReplaceDataFolder(QDir::toNativeSeparators(target))))
            return cancelledBeforeStop();
    }
    restorer.decide(request.overwrite ? ArchiveRestorer::OverwriteMode::Always
                                      : ArchiveRestorer::OverwriteMode::Prompt,
                    prompter);
    if (cancelled())
        return cancelledBeforeStop();
    const StepResult prepared = restorer.prepare();
    if (!prepared.isOk())
        return failedBeforeStop(prepared.message +
                                u"\nYedekten geri dönülmedi; hiçbir dosyaya dokunulmadı."_s);

    OperationResult result;
    say(u"Veritabanı sunucusu durduruluyor..."_s);
    const ServerControl::Outcome stopped = m_server.stop();
    if (!stopped.ok)
        return finish(StepResult::failed(u"Veritabanı sunucusu durdurulamadı; dosyalara dokunulmadı.\n"_s +
                                         stopped.output),
                      result);
    const QString held = ServerPresence::evidence(serverFolder);
    if (!held.isEmpty())
        return finish(StepResult::failed(held + u"\nYedekten geri dönülmedi; hiçbir dosyaya dokunulmadı."_s),
                      result);
    // The same-server check runs only after the stop; a failure still goes through finish, which
    // starts the server on files not yet changed.
    const StepResult sameServer = restorer.checkSameServer();
    if (!sameServer.isOk())
        return finish(sameServer, result);

    // Extracting fills 0–85 percent, applying 85–90, and starting and checking 90–100.
    if (m_progress)
        m_progress->beginStage(0, 85);
    const StepResult extracted = restorer.extract(m_progress);
    if (!extracted.isOk()) {
        // Only staged files are thrown away; the live folder has not been changed yet.
        restorer.discardStaging();
        StepResult step = extracted;
        // A Cancelled step gets no note, since finish replaces its message with CancelledText
        // anyway.
        if (step.status == StepResult::Status::Failed)
            step.message += u"\nVeritabanı klasöründeki dosyalara dokunulmadı."_s;
        return finish(step, result);
    }

    if (m_progress)
        m_progress->beginStage(85, 90);
    const StepResult applied = restorer.apply(m_progress);
    if (!applied.isOk()) {
        // A failed apply may have moved only part of the files, so the old ones are moved back
        // before restarting.
        const StepResult back = restorer.rollback();
        // If the rollback fails too, the folder may mix old and new files, so the server is left
        // stopped and serverRunning is false.
        if (!back.isOk()) {
            result.status = StepResult::Status::Failed;
            result.serverRunning = false;
            result.message =
                applied.message + u"\n\n"_s + back.message + u"\nVeritabanı sunucusu başlatılmadı."_s;
            return result;
        }
        return finish(StepResult::failed(applied.message + u"\nEski dosyalar geri konuldu."_s), result);
    }

    if (m_progress)
        m_progress->beginStage(90, 100);
    say(u"Veritabanı sunucusu başlatılıyor..."_s);
    const ServerControl::Outcome started = m_server.start();
    // The new files are in place; if the server won't start on them, putBack brings back the old
    // files.
    if (!started.ok)
        return putBack(restorer, serverFolder,
                       u"Veritabanı sunucusu geri dönülen dosyalarla başlatılamadı:\n"_s + started.output,
                       result);

    say(u"Tablolar denetleniyor..."_s);
    // A one-database archive passes only that folder's name; a whole data folder passes an empty
    // list.
    const QStringList databases = whole ? QStringList() : QStringList{QFileInfo(target).fileName()};
    const StepResult checked = m_checker->check(serverFolder, databases);
    if (!checked.isOk())
        return putBack(restorer, serverFolder, checked.message, result);

    // The restore is committed only after the start and the table check succeed; the server is
    // already running, so finish is not called.
    restorer.commit();
    result.status = StepResult::Status::Ok;
    result.message = RestoredText;
    return result;
}
