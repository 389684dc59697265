/*
 * Runs backup and restore end to end against real MariaDB servers managed by PrivateServer.
 * m_server is started and filled once in initTestCase and is shared by every test in declaration
 * order, so each test leaves it running and later tests build on its current tables. m_fresh is
 * started fresh only inside the tests that need a second server and is stopped at their end.
 * Results are checked with outside readers (Python's zipfile, unzip), row digests compared before
 * and after, unsoundTables, file modes and process ids, and leftovers, which shows whether a
 * restore left staging folders behind.
 */
#include "BackupTestSupport.h"

#include "backup/BackupRunner.h"
#include "backup/OperationProgress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace BackupTest;

namespace {

// The exact message a successful restore must return.
const QString Restored = u"Yedekten geri dönme işlemi başarıyla tamamlandı."_s;
// The mode expected on archives; OwnerFolder below adds execute for the backup folder.
const QFile::Permissions OwnerFile =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
const QFile::Permissions OwnerFolder = OwnerFile | QFile::ExeOwner | QFile::ExeUser;

// Names in an archive, read with Python's zipfile, and whether every entry is whole.
QJsonObject zipReport(const QString &archive)
{
    // testzip gives the name of the first damaged entry, or None, which becomes JSON null. If the
    // script fails, its output does not parse and the object is empty. Its missing "bad" value is
    // then Undefined rather than Null, so the caller's isNull check fails.
    const ProcessResult py = python(uR"(
import sys, zipfile, json
z = zipfile.ZipFile(sys.argv[1])
print(json.dumps({"bad": z.testzip(), "names": sorted(z.namelist())}))
)"_s,
                                    {archive});
    return QJsonDocument::fromJson(py.output.toUtf8()).object();
}

// What a restore leaves beside the data folder: staging and old-file folders.
QStringList leftovers(const QString &folder)
{
    // Hidden entries are included, so staging or old-file folders left by an interrupted restore
    // are still found.
    return QDir(folder).entryList({u"*.yeni-*"_s, u"*.eski-*"_s}, QDir::AllEntries | QDir::Hidden);
}

} // namespace

// The whole road on real MariaDB servers of the test's own: back up a server's data
// folder, restore it onto a fresh server and onto the same one after its tables were
// rebuilt, and read every row back.
class TestServerBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void restoreOntoFreshServerReadsEveryRow();
    void restoreAfterRebuildOnSameServer();
    void databaseFolderArchiveRestoresOnlyWhereItCan();
    void runningServerFolderIsRefused();
    void failedCheckPutsOldFilesBack();
    void startScriptNeverMakesDataFolder_data();
    void startScriptNeverMakesDataFolder();
    void cancelledBackupLeavesServerRunningAndNoArchive();
    void unsafeArchiveNeverStopsServer();
    void failedStepStillRestartsServer();

private:
    // Resets the shared progress before each runner. A non-empty scripts folder replaces the
    // server's own scripts while keeping the server's environment.
    BackupRunner runner(const PrivateServer &server, const QString &scripts = QString());
    // With no folder given, every backup goes into the same "Yedekler" folder. The empty moment is
    // left for the runner to handle.
    OperationResult backUp(const QString &folder = QString());
    // Connections use the name "yedek". Tests remove that name before any step that stops or
    // restarts the server, so a later call goes through connect again.
    QSqlDatabase db() { return m_server.connect(u"yedek"_s); }

    // m_server is shared by the whole test case; m_fresh is started only by the tests that restore
    // onto a new server.
    PrivateServer m_server{40};
    PrivateServer m_fresh{42};
    QTemporaryDir m_work;
    OperationProgress m_progress;
    RecordingPrompter m_prompter;
};

void TestServerBackup::initTestCase()
{
    QString error;
    QVERIFY2(m_server.startFresh(&error), qPrintable(error));
    QSqlDatabase d = db();
    QVERIFY2(d.isOpen(), qPrintable(d.lastError().text()));
    // fillTrainees returns error text, empty on success; 20000 rows are used, so the tables take
    // real table files.
    const QString fill = fillTrainees(d, 20000);
    QVERIFY2(fill.isEmpty(), qPrintable(fill));
}

void TestServerBackup::cleanupTestCase()
{
    // Both connection names are removed before the servers they point at are stopped.
    QSqlDatabase::removeDatabase(u"yedek"_s);
    QSqlDatabase::removeDatabase(u"taze"_s);
    m_server.stop();
    m_fresh.stop();
}

BackupRunner TestServerBackup::runner(const PrivateServer &server, const QString &scripts)
{
    m_progress.reset();
    return BackupRunner(
        ServerControl(scripts.isEmpty() ? server.scriptsFolder() : scripts, server.environment()),
        &m_progress);
}

OperationResult TestServerBackup::backUp(const QString &folder)
{
    QSqlDatabase::removeDatabase(u"yedek"_s);
    // Archive names are ddMMyyyyhhmmss, so two backups within one second would share a path.
    // Waiting just over a second keeps each test's archive separate.
    QTest::qWait(1100); // one archive name per second
    return runner(m_server).backup(
        {m_server.databaseFolder(), folder.isEmpty() ? m_work.filePath(u"Yedekler"_s) : folder, {}});
}

void TestServerBackup::restoreOntoFreshServerReadsEveryRow()
{
    const QString rows = rowsDigest(db());
    // rowsDigest reports a failure as text starting with "error", which must not be mistaken for a
    // digest.
    QVERIFY2(!rows.startsWith(u"error"_s), qPrintable(rows));
    const OperationResult made = backUp();
    QVERIFY2(made.status == StepResult::Status::Ok, qPrintable(made.message));
    QVERIFY(m_server.isRunning());

    // The whole data folder of the stopped server, checked by readers we did not write.
    const QJsonObject report = zipReport(made.archivePath);
    QVERIFY2(report.value(u"bad"_s).isNull(), QJsonDocument(report).toJson().constData());
    const QVariantList names = report.value(u"names"_s).toArray().toVariantList();
    for (const QString &name : {u"ibdata1"_s, u"ib_logfile0"_s, u"mysql/db.opt"_s, u"mysql/global_priv.MAD"_s,
                                u"velunatnefta7data/db.opt"_s, u"velunatnefta7data/kursiyerler.frm"_s,
                                u"velunatnefta7data/kursiyerler.ibd"_s, u"velunatnefta7data/kasa.frm"_s,
                                u"velunatnefta7data/kasa.ibd"_s})
        QVERIFY2(names.contains(name), qPrintable(name));
    // Runtime files of the running server must not be archived.
    for (const QString &name : {u"mysqld.pid"_s, u"mysqld.sock"_s})
        QVERIFY2(!names.contains(name), qPrintable(name));
    // unzip -tq tests every entry quietly and exits with 0 only if all are whole.
    const ProcessResult unzip = runProcess(u"unzip"_s, {u"-tq"_s, made.archivePath});
    QVERIFY2(unzip.exitCode == 0, qPrintable(unzip.output));
    QCOMPARE(QFile::permissions(made.archivePath), OwnerFile);
    QCOMPARE(QFile::permissions(m_work.filePath(u"Yedekler"_s)), OwnerFolder);

    QString error;
    QVERIFY2(m_fresh.startFresh(&error), qPrintable(error));
    // Recorded before the restore, so the check below shows the restore keeps the data folder's
    // mode.
    const QFile::Permissions folderMode = QFile::permissions(m_fresh.dataFolder());
    const OperationResult back =
        runner(m_fresh).restore({made.archivePath, m_fresh.databaseFolder(), true}, &m_prompter);
    QVERIFY2(back.status == StepResult::Status::Ok, qPrintable(back.message));
    QCOMPARE(back.message, Restored);
    QVERIFY(m_fresh.isRunning());

    {
        // The restored folder brings its own accounts: the first server's password opens it.
        QSqlDatabase fresh = m_fresh.connect(u"taze"_s, m_server.password());
        QVERIFY2(fresh.isOpen(), qPrintable(fresh.lastError().text()));
        QCOMPARE(rowsDigest(fresh), rows);
        QCOMPARE(unsoundTables(fresh), QStringList());
    }
    QCOMPARE(QFile::permissions(m_fresh.dataFolder()), folderMode);
    // A successful restore removes its staging and old-file folders.
    QCOMPARE(leftovers(m_fresh.root()), QStringList());
    QSqlDatabase::removeDatabase(u"taze"_s);
    m_fresh.stop();
}

void TestServerBackup::restoreAfterRebuildOnSameServer()
{
    const QString rows = rowsDigest(db());
    const OperationResult made = backUp();
    QVERIFY2(made.status == StepResult::Status::Ok, qPrintable(made.message));
    {
        // A rebuild gives the tables new tablespaces, unknown to the archived dictionary
        // of a database-folder archive, but not to a whole-folder one.
        QSqlQuery q(db());
        QVERIFY(q.exec(u"ALTER TABLE kasa FORCE"_s));
        QVERIFY(q.exec(u"UPDATE kasa SET Tutar = 0, Aciklama = 'silindi'"_s));
        QVERIFY(q.exec(u"DELETE FROM kursiyerler WHERE MOD(id, 3) = 0"_s));
        QVERIFY(q.exec(u"ALTER TABLE kursiyerler FORCE"_s));
    }
    // Makes sure the later equality really comes from the restore and not from unchanged data.
    QVERIFY(rowsDigest(db()) != rows);
    QSqlDatabase::removeDatabase(u"yedek"_s);

    const OperationResult back =
        runner(m_server).restore({made.archivePath, m_server.databaseFolder(), true}, &m_prompter);
    QVERIFY2(back.status == StepResult::Status::Ok, qPrintable(back.message));
    // The whole-folder archive brings back the rows from before the rebuild, despite the new
    // tablespaces.
    QCOMPARE(rowsDigest(db()), rows);
    QCOMPARE(unsoundTables(db()), QStringList());

    // The server goes on working with them, also after another rebuild and a restart.
    {
        QSqlQuery q(db());
        QVERIFY2(q.exec(u"ALTER TABLE kasa FORCE"_s), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(u"yedek"_s);
    m_server.stop();
    // A direct stop and start through the control script shows the restored files also survive a
    // normal restart.
    QCOMPARE(m_server.control(u"start"_s).exitCode, 0);
    QCOMPARE(rowsDigest(db()), rows);
    QCOMPARE(unsoundTables(db()), QStringList());
    QCOMPARE(leftovers(m_server.root()), QStringList());
}

void TestServerBackup::databaseFolderArchiveRestoresOnlyWhereItCan()
{
    // An archive as older versions of the tool made it: the database folder alone.
    QSqlDatabase::removeDatabase(u"yedek"_s);
    // Stopped so that Python copies the database folder's files while nothing writes them.
    m_server.stop();
    const QString archive = m_work.filePath(u"01012025090000.zip"_s);
    const ProcessResult zipped = python(uR"(
import sys, os, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name in sorted(os.listdir(sys.argv[2])):
        z.write(os.path.join(sys.argv[2], name), name)
)"_s,
                                        {archive, m_server.databaseFolder()});
    // The server is started again before the zip result is checked, so a failed check cannot leave
    // it down for later tests.
    QCOMPARE(m_server.control(u"start"_s).exitCode, 0);
    QVERIFY2(zipped.exitCode == 0, qPrintable(zipped.output));
    const QString rows = rowsDigest(db());

    // Same server, tables not rebuilt since: it restores as it always did.
    {
        QSqlQuery q(db());
        QVERIFY(q.exec(u"DELETE FROM kursiyerler WHERE id > 500"_s));
        QVERIFY(q.exec(u"UPDATE kasa SET Aciklama = 'değişti'"_s));
    }
    QSqlDatabase::removeDatabase(u"yedek"_s);
    OperationResult r = runner(m_server).restore({archive, m_server.databaseFolder(), true}, &m_prompter);
    QVERIFY2(r.status == StepResult::Status::Ok, qPrintable(r.message));
    QCOMPARE(rowsDigest(db()), rows);
    QCOMPARE(unsoundTables(db()), QStringList());

    // After a rebuild the archived table file no longer fits the server's dictionary.
    {
        QSqlQuery q(db());
        QVERIFY(q.exec(u"ALTER TABLE kasa FORCE"_s));
        QVERIFY(q.exec(u"UPDATE kasa SET Aciklama = 'yeniden'"_s));
    }
    const QString rebuilt = rowsDigest(db());
    QSqlDatabase::removeDatabase(u"yedek"_s);
    // kasa is the only table rebuilt since this archive was made, so the message names kasa and
    // must not name kursiyerler.
    r = runner(m_server).restore({archive, m_server.databaseFolder(), true}, &m_prompter);
    QCOMPARE(r.status, StepResult::Status::Failed);
    for (const QString &part :
         {u"eski biçim"_s, u"kasa: tablo, yedek alındıktan sonra yeniden oluşturulmuş"_s,
          u"hiçbir dosyaya dokunulmadı"_s})
        QVERIFY2(r.message.contains(part), qPrintable(r.message));
    QVERIFY2(!r.message.contains(u"kursiyerler"_s), qPrintable(r.message));
    QVERIFY(m_server.isRunning());
    // After the refusal, the rebuilt state is still in place and the server was never left down.
    QCOMPARE(rowsDigest(db()), rebuilt);
    QCOMPARE(unsoundTables(db()), QStringList());

    // A fresh server has none of the tables in its dictionary.
    QString error;
    QVERIFY2(m_fresh.startFresh(&error), qPrintable(error));
    // A file-level snapshot proves that the refused restore changed nothing in the fresh server's
    // folder.
    const auto before = snapshot(m_fresh.databaseFolder());
    r = runner(m_fresh).restore({archive, m_fresh.databaseFolder(), true}, &m_prompter);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY2(r.message.contains(u"kasa: tablo bu sunucuda yok"_s) &&
                 r.message.contains(u"kursiyerler: tablo bu sunucuda yok"_s),
             qPrintable(r.message));
    QVERIFY(m_fresh.isRunning());
    QCOMPARE(snapshot(m_fresh.databaseFolder()), before);
    m_fresh.stop();
}

void TestServerBackup::runningServerFolderIsRefused()
{
    const OperationResult made = backUp();
    QVERIFY2(made.status == StepResult::Status::Ok, qPrintable(made.message));
    // Scripts that leave the server running, as when they serve another server.
    const QString scripts = m_work.filePath(u"baska-betikler"_s);
    writeFakeScripts(scripts);
    const QString pid = m_server.pid();
    const QString rows = rowsDigest(db());
    QSqlDatabase::removeDatabase(u"yedek"_s);
    const QString folder = m_work.filePath(u"Canli"_s);

    const OperationResult live = runner(m_server, scripts).backup({m_server.databaseFolder(), folder, {}});
    QCOMPARE(live.status, StepResult::Status::Failed);
    QVERIFY2(live.message.contains(u"çalışan bir veritabanı sunucusu kullanıyor"_s) &&
                 live.message.contains(u"yedek alınmadı"_s),
             qPrintable(live.message));
    QVERIFY(live.archivePath.isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());

    const OperationResult over =
        runner(m_server, scripts).restore({made.archivePath, m_server.databaseFolder(), true}, &m_prompter);
    QCOMPARE(over.status, StepResult::Status::Failed);
    QVERIFY2(over.message.contains(u"çalışan bir veritabanı sunucusu kullanıyor"_s) &&
                 over.message.contains(u"hiçbir dosyaya dokunulmadı"_s),
             qPrintable(over.message));
    // Both the backup and the restore call stop and then start, even though each was refused.
    QCOMPARE(fakeCalls(scripts), (QStringList{u"stop"_s, u"start"_s, u"stop"_s, u"start"_s}));
    // The same process id shows the real server was never stopped or replaced.
    QCOMPARE(m_server.pid(), pid);
    QCOMPARE(rowsDigest(db()), rows);
    QCOMPARE(leftovers(m_server.root()), QStringList());
}

void TestServerBackup::failedCheckPutsOldFilesBack()
{
    const OperationResult made = backUp();
    QVERIFY2(made.status == StepResult::Status::Ok, qPrintable(made.message));
    // The archive without one table's data: the server starts, CHECK TABLE fails.
    const QString broken = m_work.filePath(u"eksik.zip"_s);
    // Copies every entry except kasa.ibd; writestr with the original info keeps each entry's name
    // and metadata.
    const ProcessResult copied = python(uR"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as src, zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as dst:
    for info in src.infolist():
        if info.filename != 'velunatnefta7data/kasa.ibd':
            dst.writestr(info, src.read(info.filename))
)"_s,
                                        {made.archivePath, broken});
    QVERIFY2(copied.exitCode == 0, qPrintable(copied.output));
    {
        QSqlQuery q(db());
        // Changed after the backup, so the digest taken next can only match if the old files were
        // put back rather than the archive's.
        QVERIFY(q.exec(u"UPDATE kasa SET Aciklama = 'geri dönmeden önce'"_s));
    }
    const QString rows = rowsDigest(db());
    const QString pid = m_server.pid();
    QSqlDatabase::removeDatabase(u"yedek"_s);

    const OperationResult r =
        runner(m_server).restore({broken, m_server.databaseFolder(), true}, &m_prompter);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY2(r.message.contains(u"velunatnefta7data.kasa"_s) && r.message.contains(u"sağlam değil"_s) &&
                 r.message.contains(u"Eski dosyalar geri konuldu"_s),
             qPrintable(r.message));
    QVERIFY(r.serverRunning);
    QVERIFY(m_server.isRunning());
    // A new process id shows the server was stopped for the restore and started again on the old
    // files.
    QVERIFY(m_server.pid() != pid);
    QCOMPARE(rowsDigest(db()), rows);
    QCOMPARE(unsoundTables(db()), QStringList());
    QCOMPARE(leftovers(m_server.root()), QStringList());
}

void TestServerBackup::startScriptNeverMakesDataFolder_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing folder") << false;
    QTest::newRow("empty folder") << true;
}

void TestServerBackup::startScriptNeverMakesDataFolder()
{
    QFETCH(bool, exists);
    // Each row gets its own folder, so the two cases never share a path.
    const QString folder = m_work.filePath(u"bos-%1/data"_s.arg(exists));
    if (exists)
        QVERIFY(QDir().mkpath(folder));
    QProcessEnvironment env = m_server.environment();
    env.insert(u"VN7_DATADIR"_s, folder);
    // A port other than m_server's, so the attempted start cannot collide with the running server.
    env.insert(u"VN7_DB_PORT"_s, QString::number(m_server.port() + 3));
    const ProcessResult r = runProcess(m_server.scriptsFolder() + u"/start.sh"_s, {}, env);
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.output.contains(u"Yeni bir veri klasörü oluşturulmadı"_s), qPrintable(r.output));
    // A missing folder stays missing, and an existing one stays empty.
    QCOMPARE(QFileInfo::exists(folder), exists);
    if (exists)
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
}

void TestServerBackup::cancelledBackupLeavesServerRunningAndNoArchive()
{
    const QString before = rowsDigest(db());
    QSqlDatabase::removeDatabase(u"yedek"_s);
    const QString folder = m_work.filePath(u"Iptal"_s);
    BackupRunner r = runner(m_server);
    int highest = -1;
    // Cancellation is requested as soon as overall progress reaches 20. highest records how far
    // progress got before the runner gave up.
    connect(&m_progress, &OperationProgress::overallChanged, this, [&](int p) {
        highest = std::max(highest, p);
        if (p >= 20)
            m_progress.requestCancel();
    });
    const OperationResult result = r.backup({m_server.databaseFolder(), folder, {}});
    // The lambda captures locals by reference, so it is disconnected before they go out of scope.
    disconnect(&m_progress, nullptr, this, nullptr);

    QCOMPARE(result.status, StepResult::Status::Cancelled);
    QCOMPARE(result.message, u"İşlem iptal edildi."_s);
    QVERIFY2(highest < 90, "the cancel must come while the archive is written");
    // The server must be running again after a cancelled backup.
    QVERIFY(m_server.isRunning());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(rowsDigest(db()), before);
}

void TestServerBackup::unsafeArchiveNeverStopsServer()
{
    const QString archive = m_work.filePath(u"kotu.zip"_s);
    const ProcessResult py = python(uR"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('ibdata1', b'kotu')
    z.writestr('../mysql/user.frm', b'kotu')
)"_s,
                                    {archive});
    QVERIFY2(py.exitCode == 0, qPrintable(py.output));
    const QString pid = m_server.pid();
    const QString before = rowsDigest(db());

    const OperationResult r =
        runner(m_server).restore({archive, m_server.databaseFolder(), true}, &m_prompter);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QCOMPARE(m_server.pid(), pid); // the same process: it was never stopped
    QVERIFY(m_server.isRunning());
    QCOMPARE(rowsDigest(db()), before);
    // Nothing was staged, since the refusal came before any file was written.
    QCOMPARE(leftovers(m_server.root()), QStringList());
}

void TestServerBackup::failedStepStillRestartsServer()
{
    // Scripts beside a copy of the real ones: stop works, then the backup folder
    // turns into a file, so writing the archive fails with the server down.
    const QString scripts = m_work.filePath(u"betikler"_s);
    const QString folder = m_work.filePath(u"Bozuk"_s);
    QDir().mkpath(scripts);
    // The real dbctl.sh and start.sh are copied so that start works as usual; only stop.sh is
    // replaced.
    for (const QString &name : {u"dbctl.sh"_s, u"start.sh"_s})
        QVERIFY(QFile::copy(m_server.scriptsFolder() + u'/' + name, scripts + u'/' + name));
    writeFile(
        scripts + u"/stop.sh"_s,
        u"#!/usr/bin/env bash\n\"$(dirname \"$0\")/dbctl.sh\" stop || exit 1\nrm -rf '%1' && echo x > '%1'\n"_s
            .arg(folder)
            .toUtf8());
    // The written file has no execute bit, so one is added for the owner.
    QFile::setPermissions(scripts + u"/stop.sh"_s,
                          QFile::permissions(scripts + u"/stop.sh"_s) | QFile::ExeOwner);
    const QString pid = m_server.pid();
    const QString before = rowsDigest(db());
    QSqlDatabase::removeDatabase(u"yedek"_s);

    const OperationResult r = runner(m_server, scripts).backup({m_server.databaseFolder(), folder, {}});
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY2(r.message.contains(u"oluşturulamadı"_s), qPrintable(r.message));
    // The archive step failed, yet start still ran, and the result reports the server as running.
    QVERIFY(r.serverRunning);
    QVERIFY(m_server.isRunning());
    QVERIFY(m_server.pid() != pid); // it was down and came back
    QCOMPARE(rowsDigest(db()), before);
}

QTEST_GUILESS_MAIN(TestServerBackup)
#include "tst_serverbackup.moc"
