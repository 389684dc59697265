#include "BackupTestSupport.h"

#include "backup/ArchiveReader.h"
#include "backup/BackupRunner.h"
#include "backup/OperationProgress.h"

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
    void serverThatDoesNotStartIsReported();

private:
    OperationResult backup(const QString &db, const QString &folder);

    std::unique_ptr<QTemporaryDir> m_work;
    QString m_scripts;
    QString m_db;
    OperationProgress m_progress;
    const QDateTime m_moment{QDate(2026, 12, 16), QTime(10, 25, 35)};
};

void TestRunner::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    m_scripts = m_work->filePath(u"betikler"_s);
    m_db = m_work->filePath(u"VeriTabani/VelunatNefta7Data"_s);
    writeFakeScripts(m_scripts);
    writeFile(m_db + u"/db.opt"_s, "default-character-set=utf8mb4\n");
    writeFile(m_db + u"/kursiyerler.ibd"_s, QByteArray(100000, 'k'));
    m_progress.reset();
}

OperationResult TestRunner::backup(const QString &db, const QString &folder)
{
    BackupRunner runner(ServerControl(m_scripts), &m_progress);
    return runner.backup({db, folder, m_moment});
}

void TestRunner::backupMakesArchiveAndReports()
{
    // The default folder does not exist yet on a new installation.
    const QString folder = m_work->filePath(u"Yedekler"_s);
    const OperationResult r = backup(m_db, folder);
    QVERIFY2(r.status == StepResult::Status::Ok, qPrintable(r.message));
    QCOMPARE(r.message,
             u"Adım 3: Yedekleme işlem süreçleri  başarıyla tamamlandı.\n"
             u"16.12.2026 10:25:35 tarihinde  16122026102535.zip dosyası olarak yedeklenmiştir."_s);
    QCOMPARE(QFileInfo(r.archivePath).absoluteFilePath(), folder + u"/16122026102535.zip"_s);
    QCOMPARE(fakeCalls(m_scripts), (QStringList{u"stop"_s, u"start"_s}));
    QCOMPARE(r.entries.size(), 2);
    QVERIFY(ArchiveReader::verify(r.archivePath, nullptr).isOk());
    // The read-back step must not have written into the database folder.
    QCOMPARE(QDir(m_db).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{u"db.opt"_s, u"kursiyerler.ibd"_s}));
}

void TestRunner::failures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("message");
    QTest::newRow("no database folder text") << u"empty-db-text"_s << QStringList() << u"belirtilmemiş"_s;
    QTest::newRow("database folder missing") << u"missing-db"_s << QStringList() << u"bulunamadı"_s;
    QTest::newRow("backup folder inside it") << u"folder-inside"_s << QStringList() << u"içinde olamaz"_s;
    QTest::newRow("server does not stop")
        << u"stop-fails"_s << QStringList{u"stop"_s, u"start"_s} << u"durdurulamadı"_s;
    QTest::newRow("empty database folder")
        << u"empty-db"_s << QStringList{u"stop"_s, u"start"_s} << u"yedeklenecek dosya yok"_s;
    QTest::newRow("archive cannot be written")
        << u"folder-gone"_s << QStringList{u"stop"_s, u"start"_s} << u"oluşturulamadı"_s;
}

void TestRunner::failures()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, calls);
    QFETCH(QString, message);
    QString db = m_db;
    QString folder = m_work->filePath(u"Yedekler"_s);
    if (setup == u"empty-db-text"_s)
        db.clear();
    else if (setup == u"missing-db"_s)
        db = m_work->filePath(u"yok"_s);
    else if (setup == u"folder-inside"_s)
        folder = m_db + u"/Yedekler"_s;
    else if (setup == u"stop-fails"_s)
        writeFakeScripts(m_scripts, u"exit 1"_s);
    else if (setup == u"empty-db"_s)
        QVERIFY(QDir(m_db).removeRecursively() && QDir().mkpath(m_db));
    else if (setup == u"folder-gone"_s)
        // Once the server is down the backup folder turns into a file.
        writeFakeScripts(m_scripts, u"rm -rf '%1' && echo dosya > '%1'"_s.arg(folder));

    const OperationResult r = backup(db, folder);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY2(r.message.contains(message), qPrintable(r.message));
    QCOMPARE(fakeCalls(m_scripts), calls);
    QVERIFY(r.archivePath.isEmpty());
    QDir backups(folder);
    QVERIFY(!backups.exists() || backups.entryList({u"*.zip*"_s}, QDir::Files | QDir::Hidden).isEmpty());
}

void TestRunner::serverThatDoesNotStartIsReported()
{
    writeFakeScripts(m_scripts, QString(), u"echo 'Veritabanı sunucusu başlatılamadı.'; exit 1"_s);
    const OperationResult r = backup(m_db, m_work->filePath(u"Yedekler"_s));
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY(!r.serverRunning);
    QVERIFY2(r.message.contains(u"başarıyla tamamlandı"_s) && r.message.contains(u"başlatılamadı"_s),
             qPrintable(r.message));
    // The archive itself is good and kept.
    QVERIFY(ArchiveReader::verify(r.archivePath, nullptr).isOk());
}

QTEST_GUILESS_MAIN(TestRunner)
#include "tst_runner.moc"
