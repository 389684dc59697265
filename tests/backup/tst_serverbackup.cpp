#include "BackupTestSupport.h"

#include "backup/BackupRunner.h"
#include "backup/OperationProgress.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace BackupTest;

// The whole road on a real MariaDB server of the test's own: back up its data
// folder, change the data, restore, and find the original rows after a restart.
class TestServerBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void backupChangeRestore();
    void cancelledBackupLeavesServerRunningAndNoArchive();
    void unsafeArchiveNeverStopsServer();
    void failedStepStillRestartsServer();

private:
    BackupRunner runner(const QString &scripts = QString());
    QSqlDatabase db();

    PrivateServer m_server{40};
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
    const QString fill = fillTrainees(d, 20000);
    QVERIFY2(fill.isEmpty(), qPrintable(fill));
}

void TestServerBackup::cleanupTestCase()
{
    QSqlDatabase::removeDatabase(u"yedek"_s);
    m_server.stop();
}

QSqlDatabase TestServerBackup::db()
{
    return m_server.connect(u"yedek"_s);
}

BackupRunner TestServerBackup::runner(const QString &scripts)
{
    m_progress.reset();
    return BackupRunner(
        ServerControl(scripts.isEmpty() ? m_server.scriptsFolder() : scripts, m_server.environment()),
        &m_progress);
}

void TestServerBackup::backupChangeRestore()
{
    const QString original = tableState(db());
    QVERIFY2(!original.startsWith(u"error"_s), qPrintable(original));

    const OperationResult made =
        runner().backup({m_server.databaseFolder(), m_work.filePath(u"Yedekler"_s), {}});
    QVERIFY2(made.status == StepResult::Status::Ok, qPrintable(made.message));
    QVERIFY(m_server.isRunning());

    // Readers we did not write agree that the archive is whole.
    const ProcessResult py = python(uR"(
import sys, zipfile, json
z = zipfile.ZipFile(sys.argv[1])
print(json.dumps({"bad": z.testzip(), "names": sorted(z.namelist())}))
)"_s,
                                    {made.archivePath});
    QVERIFY2(py.exitCode == 0, qPrintable(py.output));
    const QJsonObject report = QJsonDocument::fromJson(py.output.toUtf8()).object();
    QVERIFY2(report.value(u"bad"_s).isNull(), qPrintable(py.output));
    const QVariantList names = report.value(u"names"_s).toArray().toVariantList();
    for (const QString &name :
         {u"db.opt"_s, u"kursiyerler.frm"_s, u"kursiyerler.ibd"_s, u"kasa.frm"_s, u"kasa.ibd"_s})
        QVERIFY2(names.contains(name), qPrintable(name));
    const ProcessResult unzip = runProcess(u"unzip"_s, {u"-tq"_s, made.archivePath});
    QVERIFY2(unzip.exitCode == 0, qPrintable(unzip.output));

    {
        QSqlQuery q(db());
        QVERIFY(q.exec(u"DELETE FROM kursiyerler WHERE MOD(id, 2) = 0"_s));
        QVERIFY(q.exec(u"UPDATE kasa SET Tutar = 0, Aciklama = 'silindi'"_s));
        QVERIFY(q.exec(u"INSERT INTO kursiyerler (AdiSoyadi, Ucret) SELECT CONCAT('Yeni ', seq), 1 "
                       u"FROM seq_1_to_3000"_s));
    }
    QVERIFY(tableState(db()) != original);
    QSqlDatabase::removeDatabase(u"yedek"_s);

    const OperationResult back =
        runner().restore({made.archivePath, m_server.databaseFolder(), true}, &m_prompter);
    QVERIFY2(back.status == StepResult::Status::Ok, qPrintable(back.message));
    QVERIFY(m_server.isRunning());
    QCOMPARE(tableState(db()), original);

    // Still there after one more stop and start, and InnoDB finds the tables sound.
    QSqlDatabase::removeDatabase(u"yedek"_s);
    m_server.stop();
    QString error;
    QVERIFY2(m_server.control(u"start"_s).exitCode == 0, "restart after restore");
    QCOMPARE(tableState(db()), original);
    QSqlQuery check(db());
    QVERIFY(check.exec(u"CHECK TABLE kursiyerler, kasa EXTENDED"_s));
    while (check.next())
        if (check.value(2).toString() == u"status"_s)
            QCOMPARE(check.value(3).toString(), u"OK"_s);
}

void TestServerBackup::cancelledBackupLeavesServerRunningAndNoArchive()
{
    const QString before = tableState(db());
    QSqlDatabase::removeDatabase(u"yedek"_s);
    const QString folder = m_work.filePath(u"Iptal"_s);
    BackupRunner r = runner();
    int highest = -1;
    connect(&m_progress, &OperationProgress::overallChanged, this, [&](int p) {
        highest = std::max(highest, p);
        if (p >= 20)
            m_progress.requestCancel();
    });
    const OperationResult result = r.backup({m_server.databaseFolder(), folder, {}});
    disconnect(&m_progress, nullptr, this, nullptr);

    QCOMPARE(result.status, StepResult::Status::Cancelled);
    QCOMPARE(result.message, u"İşlem iptal edildi."_s);
    QVERIFY2(highest < 90, "the cancel must come while the archive is written");
    QVERIFY(m_server.isRunning());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(tableState(db()), before);
}

void TestServerBackup::unsafeArchiveNeverStopsServer()
{
    const QString archive = m_work.filePath(u"kotu.zip"_s);
    const ProcessResult py = python(uR"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('kursiyerler.ibd', b'kotu')
    z.writestr('../mysql/user.frm', b'kotu')
)"_s,
                                    {archive});
    QVERIFY2(py.exitCode == 0, qPrintable(py.output));
    const QString pid = m_server.pid();
    const QString before = tableState(db());

    const OperationResult r = runner().restore({archive, m_server.databaseFolder(), true}, &m_prompter);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QCOMPARE(m_server.pid(), pid); // the same process: it was never stopped
    QVERIFY(m_server.isRunning());
    QCOMPARE(tableState(db()), before);
}

void TestServerBackup::failedStepStillRestartsServer()
{
    // Scripts beside a copy of the real ones: stop works, then the backup folder
    // turns into a file, so writing the archive fails with the server down.
    const QString scripts = m_work.filePath(u"betikler"_s);
    const QString folder = m_work.filePath(u"Bozuk"_s);
    QDir().mkpath(scripts);
    for (const QString &name : {u"dbctl.sh"_s, u"start.sh"_s})
        QVERIFY(QFile::copy(m_server.scriptsFolder() + u'/' + name, scripts + u'/' + name));
    writeFile(
        scripts + u"/stop.sh"_s,
        u"#!/usr/bin/env bash\n\"$(dirname \"$0\")/dbctl.sh\" stop || exit 1\nrm -rf '%1' && echo x > '%1'\n"_s
            .arg(folder)
            .toUtf8());
    QFile::setPermissions(scripts + u"/stop.sh"_s,
                          QFile::permissions(scripts + u"/stop.sh"_s) | QFile::ExeOwner);
    const QString pid = m_server.pid();
    const QString before = tableState(db());
    QSqlDatabase::removeDatabase(u"yedek"_s);

    const OperationResult r = runner(scripts).backup({m_server.databaseFolder(), folder, {}});
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY2(r.message.contains(u"oluşturulamadı"_s), qPrintable(r.message));
    QVERIFY(r.serverRunning);
    QVERIFY(m_server.isRunning());
    QVERIFY(m_server.pid() != pid); // it was down and came back
    QCOMPARE(tableState(db()), before);
}

QTEST_GUILESS_MAIN(TestServerBackup)
#include "tst_serverbackup.moc"
