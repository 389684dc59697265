/*
 * Tests the order of steps in BackupRunner's backup command against fake scripts that only record
 * being called, so no database server runs. init builds a new temporary tree before every test
 * function. The tree holds a data folder with ibdata1, mysql/db.opt and a database folder inside
 * it. Each test then calls backup() and checks the returned OperationResult, the list of recorded
 * script calls from fakeCalls, and what was left on disk. The tests cover the successful archive,
 * refused or failing inputs, a folder still held by a live server, and a start that fails after a
 * good archive.
 */
#include "BackupTestSupport.h"

#include "backup/ArchiveReader.h"
#include "backup/BackupRunner.h"
#include "backup/OperationProgress.h"

#include <QLocalServer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace BackupTest;

// The backup command's order of steps, with scripts that only note their calls:
// the server is stopped only for usable inputs and always started again.
class TestRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void backupMakesArchiveAndReports();
    void failures_data();
    void failures();
    void folderHeldByRunningServerIsRefused_data();
    void folderHeldByRunningServerIsRefused();
    void serverThatDoesNotStartIsReported();

private:
    // Builds a new BackupRunner for each call, all sharing m_progress, and passes m_moment as the
    // backup time. That fixes the archive name, so tests can compare exact paths and messages.
    OperationResult backup(const QString &db, const QString &folder);

    // Held by pointer so that init can replace it: assigning a new QTemporaryDir destroys the
    // previous one, which removes its folder, so each test starts from an empty tree.
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_scripts;
    QString m_data;
    QString m_db;
    OperationProgress m_progress;
    // 16.12.2026 10:25:35 becomes the archive name 16122026102535.zip, as the success test checks.
    const QDateTime m_moment{QDate(2026, 12, 16), QTime(10, 25, 35)};
};

void TestRunner::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    m_scripts = m_work->filePath(u"betikler"_s);
    m_data = m_work->filePath(u"VeriTabani"_s);
    // The database folder sits inside the data folder; the success test passes it, yet the archive
    // holds the whole data folder.
    m_db = m_data + u"/velunatnefta7data"_s;
    writeFakeScripts(m_scripts);
    // The failure test's no-ibdata row removes this file and expects a refusal, so its presence is
    // what makes m_data count as a data folder here.
    writeFile(m_data + u"/ibdata1"_s, QByteArray(50000, 's'));
    writeFile(m_data + u"/mysql/db.opt"_s, "default-character-set=utf8mb4\n");
    writeFile(m_db + u"/db.opt"_s, "default-character-set=utf8mb4\n");
    writeFile(m_db + u"/kursiyerler.ibd"_s, QByteArray(100000, 'k'));
    // The progress object outlives the runners, so it is cleared before each test.
    m_progress.reset();
}

OperationResult TestRunner::backup(const QString &db, const QString &folder)
{
    BackupRunner runner(ServerControl(m_scripts), &m_progress);
    return runner.backup({db, folder, m_moment});
}

void TestRunner::backupMakesArchiveAndReports()
{
    // The id of a process that has ended: what a server leaves behind when it dies.
    QProcess ended;
    // The pid file then names a process that has already finished, and the backup must still
    // succeed, so a stale pid file alone does not block it.
    ended.start(u"true"_s);
    QVERIFY(ended.waitForFinished());
    writeFile(m_data + u"/mysqld.pid"_s, QByteArray::number(ended.processId()));
    // The default folder does not exist yet on a new installation.
    const QString folder = m_work->filePath(u"Yedekler"_s);
    const OperationResult r = backup(m_db, folder);
    QVERIFY2(r.status == StepResult::Status::Ok, qPrintable(r.message));
    QCOMPARE(r.message,
             u"Adım 3: Yedekleme işlem süreçleri  başarıyla tamamlandı.\n"
             u"16.12.2026 10:25:35 tarihinde  16122026102535.zip dosyası olarak yedeklenmiştir."_s);
    QCOMPARE(QFileInfo(r.archivePath).absoluteFilePath(), folder + u"/16122026102535.zip"_s);
    // Stop comes before start, and each is called exactly once.
    QCOMPARE(fakeCalls(m_scripts), (QStringList{u"stop"_s, u"start"_s}));
    // The whole data folder, named from inside it, without the run's process id.
    QStringList names;
    for (const ArchiveEntry &e : r.entries)
        names << e.name;
    names.sort();
    QCOMPARE(names, (QStringList{u"ibdata1"_s, u"mysql/db.opt"_s, u"velunatnefta7data/db.opt"_s,
                                 u"velunatnefta7data/kursiyerler.ibd"_s}));
    QVERIFY(ArchiveReader::verify(r.archivePath, nullptr).isOk());
    // Readable by the owner only, in a folder of the owner's only.
    QCOMPARE(QFile::permissions(r.archivePath),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QFile::permissions(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    // The read-back step must not have written into the data folder.
    QCOMPARE(QDir(m_db).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{u"db.opt"_s, u"kursiyerler.ibd"_s}));

    // A second backup in the same second replaces an archive that others could read.
    QVERIFY(QFile::setPermissions(r.archivePath, QFile::permissions(r.archivePath) | QFile::ReadOther));
    // The data folder itself is also accepted as input, and with the same fixed moment it gives
    // the same archive path as the first run.
    const OperationResult again = backup(m_data, folder);
    QVERIFY2(again.status == StepResult::Status::Ok, qPrintable(again.message));
    QCOMPARE(again.archivePath, r.archivePath);
    // The owner-only mode is set again, not kept from the file that was replaced.
    QCOMPARE(QFile::permissions(again.archivePath),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

void TestRunner::failures_data()
{
    // Each row gives a setup key for failures(), the script calls expected, and a fragment the
    // failure message must contain.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("message");
    // Rows with no calls are refused before the server is touched; the last two rows fail after
    // stop and still expect start.
    QTest::newRow("no database folder text") << u"empty-db-text"_s << QStringList() << u"belirtilmemiş"_s;
    QTest::newRow("database folder missing") << u"missing-db"_s << QStringList() << u"bulunamadı"_s;
    // Table files without the server's dictionary would not restore anywhere.
    QTest::newRow("no data folder around it")
        << u"no-ibdata"_s << QStringList() << u"veri klasörü bulunamadı"_s;
    QTest::newRow("backup folder inside it") << u"folder-inside"_s << QStringList() << u"içinde olamaz"_s;
    QTest::newRow("server does not stop")
        << u"stop-fails"_s << QStringList{u"stop"_s, u"start"_s} << u"durdurulamadı"_s;
    QTest::newRow("archive cannot be written")
        << u"folder-gone"_s << QStringList{u"stop"_s, u"start"_s} << u"oluşturulamadı"_s;
}

void TestRunner::failures()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, calls);
    QFETCH(QString, message);
    // Each setup changes one input from the working defaults, so every other check can stay the
    // same for all rows.
    QString db = m_db;
    QString folder = m_work->filePath(u"Yedekler"_s);
    if (setup == u"empty-db-text"_s)
        db.clear();
    else if (setup == u"missing-db"_s)
        db = m_work->filePath(u"yok/velunatnefta7data"_s);
    else if (setup == u"no-ibdata"_s)
        QVERIFY(QFile::remove(m_data + u"/ibdata1"_s));
    else if (setup == u"folder-inside"_s)
        folder = m_data + u"/Yedekler"_s;
    else if (setup == u"stop-fails"_s)
        writeFakeScripts(m_scripts, u"exit 1"_s);
    else if (setup == u"folder-gone"_s)
        // Once the server is down the backup folder turns into a file.
        writeFakeScripts(m_scripts, u"rm -rf '%1' && echo dosya > '%1'"_s.arg(folder));

    const OperationResult r = backup(db, folder);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY2(r.message.contains(message), qPrintable(r.message));
    QCOMPARE(fakeCalls(m_scripts), calls);
    QVERIFY(r.archivePath.isEmpty());
    QDir backups(folder);
    // No archive and no partial file matching "*.zip*" may remain. The folder may not exist at all
    // when the refusal comes before it is made.
    QVERIFY(!backups.exists() || backups.entryList({u"*.zip*"_s}, QDir::Files | QDir::Hidden).isEmpty());
    // A folder inside the data folder is refused before it is created.
    if (setup == u"folder-inside"_s)
        QVERIFY(!backups.exists());
}

void TestRunner::folderHeldByRunningServerIsRefused_data()
{
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("message");
    QTest::newRow("process id file") << u"pid"_s << u"\"mysqld.pid\" dosyasındaki süreç"_s;
    QTest::newRow("locked system tablespace") << u"lock"_s << u"\"ibdata1\" dosyası"_s;
    QTest::newRow("listening socket") << u"socket"_s << u"\"mysqld.sock\" soketi bağlantı kabul ediyor"_s;
}

// The fake scripts record stop but stop nothing, so the runner itself must notice that a live
// process still holds the folder. The expected calls show that start still follows.
void TestRunner::folderHeldByRunningServerIsRefused()
{
    QFETCH(QString, sign);
    QFETCH(QString, message);
    // What a server that the scripts did not stop keeps in its folder.
    QProcess holder;
    QLocalServer listener;
    if (sign == u"pid"_s) {
        // A process that stays alive for the length of the test, whose id goes into the pid file.
        holder.start(u"sleep"_s, {u"60"_s});
        QVERIFY(holder.waitForStarted());
        writeFile(m_data + u"/mysqld.pid"_s, QByteArray::number(holder.processId()) + '\n');
    } else if (sign == u"lock"_s) {
        // The Python child takes an exclusive lockf lock on ibdata1 and prints a line only once it
        // holds the lock.
        holder.start(u"python3"_s, {u"-c"_s,
                                    u"import fcntl, sys, time\nf = open(sys.argv[1], 'r+')\n"
                                    u"fcntl.lockf(f, fcntl.LOCK_EX)\nprint('kilitli', flush=True)\n"
                                    u"time.sleep(60)"_s,
                                    m_data + u"/ibdata1"_s});
        // Waiting for that printed line means the backup begins only after the lock is held, with
        // up to 10 seconds allowed.
        QVERIFY(holder.waitForReadyRead(10000));
    } else {
        // A real Unix-domain listener at the socket path, so a connection attempt to it succeeds.
        QVERIFY2(listener.listen(m_data + u"/mysqld.sock"_s), qPrintable(listener.errorString()));
    }
    const QString folder = m_work->filePath(u"Yedekler"_s);

    const OperationResult r = backup(m_db, folder);
    // The holder is stopped before any check can fail and return, so no child is left running.
    holder.kill();
    holder.waitForFinished();
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY2(r.message.contains(u"Veri klasörünü çalışan bir veritabanı sunucusu kullanıyor"_s) &&
                 r.message.contains(message) && r.message.contains(u"yedek alınmadı"_s),
             qPrintable(r.message));
    QCOMPARE(fakeCalls(m_scripts), (QStringList{u"stop"_s, u"start"_s}));
    QVERIFY(r.archivePath.isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestRunner::serverThatDoesNotStartIsReported()
{
    // Only the start script is changed: it prints a message and exits with code 1.
    writeFakeScripts(m_scripts, QString(), u"echo 'Veritabanı sunucusu başlatılamadı.'; exit 1"_s);
    const OperationResult r = backup(m_db, m_work->filePath(u"Yedekler"_s));
    QCOMPARE(r.status, StepResult::Status::Failed);
    // The archive step succeeded, yet the overall status is Failed and serverRunning is false,
    // because the start failed.
    QVERIFY(!r.serverRunning);
    QVERIFY2(r.message.contains(u"başarıyla tamamlandı"_s) && r.message.contains(u"başlatılamadı"_s),
             qPrintable(r.message));
    // The archive itself is good and kept.
    QVERIFY(ArchiveReader::verify(r.archivePath, nullptr).isOk());
}

QTEST_GUILESS_MAIN(TestRunner)
#include "tst_runner.moc"
