#include "backup/BackupRunner.h"

#include "backup/ArchiveNaming.h"
#include "backup/ArchiveReader.h"
#include "backup/ArchiveWriter.h"
#include "backup/OperationProgress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString CancelledText = u"İşlem iptal edildi."_s;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isInside(const QString &inner, const QString &outer)
{
    const QString a = QFileInfo(inner).canonicalFilePath();
    const QString b = QFileInfo(outer).canonicalFilePath();
    if (a.isEmpty() || b.isEmpty())
        return false;
    return a == b || a.startsWith(b + u'/');
}

OperationResult failedBeforeStop(const QString &message)
{
    OperationResult r;
    r.status = StepResult::Status::Failed;
    r.message = message;
    return r;
}

OperationResult cancelledBeforeStop()
{
    OperationResult r;
    r.status = StepResult::Status::Cancelled;
    r.message = CancelledText;
    return r;
}

} // namespace

BackupRunner::BackupRunner(const ServerControl &server, OperationProgress *progress)
    : m_server(server), m_progress(progress)
{
}

bool BackupRunner::cancelled() const
{
    return m_progress && m_progress->isCancelRequested();
}

void BackupRunner::say(const QString &text)
{
    if (m_progress)
        m_progress->reportText(text);
}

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
    const QString db = request.databaseFolder;
    if (db.isEmpty())
        return failedBeforeStop(u"Yedeklenecek veritabanı klasörü belirtilmemiş."_s);
    if (QDir::isRelativePath(db))
        return failedBeforeStop(u"Veritabanı klasörü tam yoluyla yazılmalıdır: "_s + db);
    if (!QFileInfo(db).isDir())
        return failedBeforeStop(u"Veritabanı klasörü bulunamadı: "_s + native(db));
    if (request.backupFolder.isEmpty())
        return failedBeforeStop(u"Yedekleme klasörü belirtilmemiş."_s);
    if (QDir::isRelativePath(request.backupFolder))
        return failedBeforeStop(u"Yedekleme klasörü tam yoluyla yazılmalıdır: "_s + request.backupFolder);
    // The default folder does not exist on a new installation.
    if (!QDir().mkpath(request.backupFolder))
        return failedBeforeStop(u"Yedekleme klasörü oluşturulamadı: "_s + native(request.backupFolder));
    if (isInside(request.backupFolder, db))
        return failedBeforeStop(u"Yedekleme klasörü veritabanı klasörünün içinde olamaz."_s);
    if (cancelled())
        return cancelledBeforeStop();

    OperationResult result;
    say(u"Veritabanı sunucusu durduruluyor..."_s);
    const ServerControl::Outcome stopped = m_server.stop();
    if (!stopped.ok)
        return finish(StepResult::failed(u"Veritabanı sunucusu durdurulamadı; dosyalara dokunulmadı.\n"_s +
                                         stopped.output),
                      result);

    const QStringList files = ArchiveWriter::collectFiles(db);
    if (files.isEmpty())
        return finish(StepResult::failed(u"Veritabanı klasöründe yedeklenecek dosya yok: "_s + native(db)),
                      result);

    const QDateTime moment = request.moment.isValid() ? request.moment : QDateTime::currentDateTime();
    result.stampText = ArchiveNaming::stampText(moment);
    const QString stamp = ArchiveNaming::stamp(result.stampText);
    result.archivePath = ArchiveNaming::archivePath(request.backupFolder, stamp);

    if (m_progress)
        m_progress->beginStage(0, 90);
    const StepResult written = ArchiveWriter::write(result.archivePath, db, files, m_progress);
    if (!written.isOk()) {
        StepResult step = written;
        step.message =
            u"Yedek dosyası oluşturulamadı: %1\n%2"_s.arg(native(result.archivePath), written.message);
        result.archivePath.clear();
        return finish(step, result);
    }

    // Reading the new archive back proves every entry against its CRC.
    if (m_progress)
        m_progress->beginStage(90, 100);
    const StepResult verified = ArchiveReader::verify(result.archivePath, m_progress);
    if (!verified.isOk()) {
        QFile::remove(result.archivePath);
        StepResult step = verified;
        step.message = u"Yedek dosyası doğrulanamadı ve silindi: %1\n%2"_s.arg(native(result.archivePath),
                                                                               verified.message);
        result.archivePath.clear();
        return finish(step, result);
    }

    QString listError;
    result.entries = ArchiveReader::entries(result.archivePath, &listError);
    const QString done = u"Adım 3: Yedekleme işlem süreçleri  başarıyla tamamlandı.\n"_s + result.stampText +
                         u" tarihinde  "_s + stamp + u".zip dosyası olarak yedeklenmiştir."_s;
    return finish({StepResult::Status::Ok, done}, result);
}

OperationResult BackupRunner::restore(const RestoreRequest &request, UserPrompter *prompter)
{
    if (request.archivePath.isEmpty())
        return failedBeforeStop(u"Geri dönülecek yedek dosyasını seçiniz."_s);
    if (request.databaseFolder.isEmpty())
        return failedBeforeStop(u"Hedef klasör belirtilmemiş."_s);
    if (QDir::isRelativePath(request.databaseFolder))
        return failedBeforeStop(u"Hedef klasör tam yoluyla yazılmalıdır: "_s + request.databaseFolder);

    ArchiveRestorer restorer(request.archivePath, request.databaseFolder);
    say(u"Yedek dosyası inceleniyor..."_s);
    const StepResult inspected = restorer.inspect();
    if (!inspected.isOk())
        return failedBeforeStop(inspected.message);
    restorer.decide(request.overwrite ? ArchiveRestorer::OverwriteMode::Always
                                      : ArchiveRestorer::OverwriteMode::Prompt,
                    prompter);
    if (cancelled())
        return cancelledBeforeStop();

    OperationResult result;
    say(u"Veritabanı sunucusu durduruluyor..."_s);
    const ServerControl::Outcome stopped = m_server.stop();
    if (!stopped.ok)
        return finish(StepResult::failed(u"Veritabanı sunucusu durdurulamadı; dosyalara dokunulmadı.\n"_s +
                                         stopped.output),
                      result);

    if (m_progress)
        m_progress->beginStage(0, 90);
    const StepResult extracted = restorer.extract(m_progress);
    if (!extracted.isOk()) {
        restorer.discardStaging();
        StepResult step = extracted;
        if (step.status == StepResult::Status::Failed)
            step.message += u"\nVeritabanı klasöründeki dosyalara dokunulmadı."_s;
        return finish(step, result);
    }

    if (m_progress)
        m_progress->beginStage(90, 100);
    const StepResult applied = restorer.apply(m_progress);
    restorer.discardStaging();
    if (!applied.isOk())
        return finish(StepResult::failed(applied.message +
                                         u"\nVeritabanı klasörü yalnızca kısmen geri dönmüş olabilir."_s),
                      result);
    return finish({StepResult::Status::Ok, u"Yedekten geri dönme işlemi başarıyla tamamlandı."_s}, result);
}
