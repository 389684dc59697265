#pragma once

#include "backup/TableChecker.h"
#include "backup/UserPrompter.h"

#include <QCryptographicHash>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

// Helpers of the backup tool's tests: a reader of ZIP files that is not ours
// (Python's zipfile), a throwaway database server of their own, fake server
// scripts and a prompter that records what it was asked.
namespace BackupTest {

struct ProcessResult
{
    int exitCode = -1;
    QString output;
};

inline ProcessResult runProcess(const QString &program, const QStringList &args,
                                const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                                int timeoutMs = 300000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted() || !p.waitForFinished(timeoutMs))
        return {-1, p.errorString()};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// Runs a Python script (text) with arguments; Python's zipfile builds and reads
// archives independently of libzip.
inline ProcessResult python(const QString &script, const QStringList &args = {})
{
    // The system's Python first: a version manager's shim costs a second per call.
    QString exe = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (exe.isEmpty())
        exe = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (exe.isEmpty())
        return {-1, QStringLiteral("python3 not found")};
    return runProcess(exe, QStringList{QStringLiteral("-c"), script} + args);
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under a folder with its content, keyed by relative path.
inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(base.relativeFilePath(it.filePath()), readFile(it.filePath()));
    }
    return files;
}

// Answers overwrite questions from a list and records what was asked and told.
class RecordingPrompter : public UserPrompter
{
public:
    QList<OverwriteAnswer> answers;
    QStringList asked;
    bool replaceDataFolder = true;
    QStringList foldersAsked;
    QStringList informations;
    QStringList errors;

    void information(const QString &text) override
    {
        QMutexLocker lock(&m_mutex);
        informations.append(text);
    }
    void error(const QString &text) override
    {
        QMutexLocker lock(&m_mutex);
        errors.append(text);
    }
    OverwriteAnswer askOverwrite(const QString &filePath) override
    {
        QMutexLocker lock(&m_mutex);
        asked.append(filePath);
        return answers.isEmpty() ? OverwriteAnswer::No : answers.takeFirst();
    }
    bool askReplaceDataFolder(const QString &folder) override
    {
        QMutexLocker lock(&m_mutex);
        foldersAsked.append(folder);
        return replaceDataFolder;
    }

private:
    QMutex m_mutex;
};

// Stands in for the check of a server's tables where the test has no server.
class RecordingChecker : public TableChecker
{
public:
    StepResult answer = StepResult::ok();
    QList<QPair<QString, QStringList>> calls;

    StepResult check(const QString &dataFolder, const QStringList &databaseFolders) override
    {
        calls.append({dataFolder, databaseFolders});
        return answer;
    }
};

// Scripts that only note in a log that they ran, for tests that need no server.
inline void writeFakeScripts(const QString &folder, const QString &stopBody = QString(),
                             const QString &startBody = QString())
{
    QDir().mkpath(folder);
    const auto script = [&](const QString &name, const QString &word, const QString &body) {
        const QString path = QDir(folder).filePath(name);
        writeFile(path,
                  QStringLiteral("#!/usr/bin/env bash\necho %1 >> \"$(dirname \"$0\")/calls.log\"\n%2\n")
                      .arg(word, body)
                      .toUtf8());
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    };
    script(QStringLiteral("stop.sh"), QStringLiteral("stop"), stopBody);
    script(QStringLiteral("start.sh"), QStringLiteral("start"), startBody);
}

inline QStringList fakeCalls(const QString &folder)
{
    return QString::fromUtf8(readFile(QDir(folder).filePath(QStringLiteral("calls.log"))))
        .split(u'\n', Qt::SkipEmptyParts);
}

// A MariaDB server of the test's own, started and stopped with the program's
// server scripts on a loopback port of its own, so that stopping it never touches
// the shared test server. Its data folder lies in a temporary folder; the build's
// test folder notes where, so a server left over by a crashed run is found and
// stopped before a fresh one starts.
class PrivateServer
{
public:
    explicit PrivateServer(int portOffset)
    {
        const int base = qEnvironmentVariableIntValue("VN7_TEST_DB_PORT");
        m_port = (base ? base : 3417) + portOffset;
        m_marker = QDir::current().absoluteFilePath(QStringLiteral("backup_server_%1.folder").arg(m_port));
    }
    ~PrivateServer()
    {
        stop();
        QFile::remove(m_marker);
    }

    QString scriptsFolder() const { return QStringLiteral(VN7_SOURCE_DIR "/deploy/server"); }
    QString root() const { return m_dir ? m_dir->path() : QString(); }
    QString dataFolder() const { return root() + QStringLiteral("/data"); }
    // The server keeps the database's folder in lower case.
    QString databaseFolder() const { return dataFolder() + QStringLiteral("/velunatnefta7data"); }
    int port() const { return m_port; }
    QString password() const
    {
        return QString::fromUtf8(readFile(root() + QStringLiteral("/password"))).trimmed();
    }

    QProcessEnvironment environment() const { return environmentFor(dataFolder()); }

    ProcessResult control(const QString &command) const
    {
        return runProcess(scriptsFolder() + QStringLiteral("/dbctl.sh"), {command}, environment());
    }

    // A fresh server with an empty database, in a new temporary folder.
    bool startFresh(QString *error)
    {
        const QString left = QString::fromUtf8(readFile(m_marker)).trimmed();
        if (!left.isEmpty()) {
            runProcess(scriptsFolder() + QStringLiteral("/dbctl.sh"), {QStringLiteral("stop")},
                       environmentFor(left));
            QDir(QFileInfo(left).path()).removeRecursively();
        }
        stop();
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid() || !writeFile(m_marker, dataFolder().toUtf8())) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        const ProcessResult r = control(QStringLiteral("start"));
        if (r.exitCode != 0)
            *error = r.output;
        return r.exitCode == 0;
    }

    void stop()
    {
        if (m_dir)
            control(QStringLiteral("stop"));
    }
    bool isRunning() const { return control(QStringLiteral("status")).exitCode == 0; }
    QString pid() const
    {
        return QString::fromUtf8(readFile(dataFolder() + QStringLiteral("/mysqld.pid"))).trimmed();
    }

    // A new connection each time: a restart of the server breaks the old one. A
    // restored data folder brings the account's password of the server it came from.
    QSqlDatabase connect(const QString &name, const QString &password = QString()) const
    {
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(m_port);
        db.setUserName(QStringLiteral("vn7yedek"));
        db.setPassword(password.isEmpty() ? this->password() : password);
        db.setDatabaseName(QStringLiteral("VelunatNefta7Data"));
        db.open();
        return db;
    }

private:
    QProcessEnvironment environmentFor(const QString &data) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VN7_DATADIR"), data);
        env.insert(QStringLiteral("VN7_DB_PORT"), QString::number(m_port));
        env.insert(QStringLiteral("VN7_PASSWORD_FILE"), QFileInfo(data).path() + QStringLiteral("/password"));
        env.insert(QStringLiteral("VN7_DB_GRANT_ALL"), QStringLiteral("1"));
        env.insert(QStringLiteral("VN7_DB_USER"), QStringLiteral("vn7yedek"));
        env.insert(QStringLiteral("VN7_DB_LOG_SIZE"), QStringLiteral("8M"));
        return env;
    }

    int m_port = 0;
    QString m_marker;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Trainee-like rows with Turkish names, amounts and a text column that makes the
// table large enough for a backup to be cancelled part-way.
inline QString fillTrainees(QSqlDatabase db, int rows)
{
    QSqlQuery q(db);
    const QStringList statements = {
        QStringLiteral(
            "CREATE TABLE kursiyerler (id INT AUTO_INCREMENT PRIMARY KEY, AdiSoyadi VARCHAR(100), "
            "TCKimlikNo CHAR(11), Ucret DECIMAL(19,4), Notlar TEXT, KEY (AdiSoyadi)) ENGINE=InnoDB"),
        QStringLiteral("CREATE TABLE kasa (id INT AUTO_INCREMENT PRIMARY KEY, kursiyerler_id INT, "
                       "Tutar DECIMAL(19,4), Aciklama VARCHAR(200)) ENGINE=InnoDB"),
        QStringLiteral(
            "INSERT INTO kursiyerler (AdiSoyadi, TCKimlikNo, Ucret, Notlar) "
            "SELECT CONCAT(ELT(1 + MOD(seq, 6), 'Ayşe', 'Çağrı', 'Gülşen', 'Ömer', 'İsmail', 'Şükrü'), ' ', "
            "ELT(1 + MOD(seq, 5), 'Öztürk', 'Yılmaz', 'Çelik', 'Doğan', 'Şahin'), ' ', seq), "
            "LPAD(MOD(seq * 7919, 99999999999), 11, '1'), seq * 12.5 + 0.25, "
            "CONCAT(REPEAT(MD5(seq), 8), SHA2(seq, 512)) FROM seq_1_to_%1")
            .arg(rows),
        QStringLiteral("INSERT INTO kasa (kursiyerler_id, Tutar, Aciklama) SELECT seq, seq * 3.75, "
                       "CONCAT('Taksit ödemesi ', seq) FROM seq_1_to_%1")
            .arg(rows),
    };
    for (const QString &sql : statements)
        if (!q.exec(sql))
            return q.lastError().text();
    return QString();
}

// Row count and content checksum of the two tables.
inline QString tableState(QSqlDatabase db)
{
    QSqlQuery q(db);
    QStringList parts;
    for (const QString &table : {QStringLiteral("kursiyerler"), QStringLiteral("kasa")}) {
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next())
            return QStringLiteral("error: ") + q.lastError().text();
        const QString count = q.value(0).toString();
        if (!q.exec(QStringLiteral("CHECKSUM TABLE ") + table + QStringLiteral(" EXTENDED")) || !q.next())
            return QStringLiteral("error: ") + q.lastError().text();
        parts << table + u'=' + count + u'/' + q.value(1).toString();
    }
    return parts.join(u' ');
}

// Every row of the two tables read by the client, as counts and a digest of the values.
inline QString rowsDigest(QSqlDatabase db)
{
    QStringList parts;
    for (const QString &table : {QStringLiteral("kursiyerler"), QStringLiteral("kasa")}) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table)))
            return QStringLiteral("error: ") + q.lastError().text();
        QCryptographicHash hash(QCryptographicHash::Sha1);
        int rows = 0;
        while (q.next()) {
            ++rows;
            for (int c = 0; c < q.record().count(); ++c)
                hash.addData((q.value(c).toString() + QChar(0x1f)).toUtf8());
        }
        parts << table + u'=' + QString::number(rows) + u'/' + QString::fromLatin1(hash.result().toHex());
    }
    return parts.join(u' ');
}

// What CHECK TABLE says of every table of the database that is not OK.
inline QStringList unsoundTables(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'")))
        return {QStringLiteral("error: ") + q.lastError().text()};
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    if (tables.isEmpty())
        return {QStringLiteral("no tables")};
    QStringList bad;
    if (!q.exec(QStringLiteral("CHECK TABLE %1 EXTENDED").arg(tables.join(QStringLiteral(", ")))))
        return {QStringLiteral("error: ") + q.lastError().text()};
    while (q.next())
        if (q.value(2).toString().compare(QStringLiteral("status"), Qt::CaseInsensitive) == 0 &&
            q.value(3).toString() != QStringLiteral("OK"))
            bad << q.value(0).toString() + QStringLiteral(": ") + q.value(3).toString();
    return bad;
}

} // namespace BackupTest
