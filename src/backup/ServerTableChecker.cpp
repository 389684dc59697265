/*
 * Verifies the tables of a server running on a restored data folder by driving the command-line
 * client over the folder's listening socket. One client run lists the server's data directory and
 * the base tables of the chosen databases, and the directory is compared with the folder. A second
 * run issues a single CHECK TABLE over every listed table. Its tab-separated result is folded per
 * table, and any table not reported OK becomes a failure with its messages.
 */
#include "backup/ServerTableChecker.h"

#include "backup/ServerPresence.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// CHECK TABLE reads every table; a large database may take a while.
constexpr int ClientTimeoutMs = 60 * 60 * 1000;
const QString PreferredSocket = u"mysqld.sock"_s;

QString systemUserName()
{
#ifndef Q_OS_WIN
    // The effective user's account name is preferred. The environment is consulted only when no
    // passwd entry is found, or on Windows.
    if (const passwd *pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
#endif
    return qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
}

QString findClient()
{
    const QStringList fallback = {u"/usr/bin"_s, u"/usr/local/bin"_s, u"/usr/local/mysql/bin"_s};
    // mariadb is tried before mysql, each first on PATH and then in the fallback folders.
    for (const QString &name : {u"mariadb"_s, u"mysql"_s}) {
        QString exe = QStandardPaths::findExecutable(name);
        if (exe.isEmpty())
            exe = QStandardPaths::findExecutable(name, fallback);
        if (!exe.isEmpty())
            return exe;
    }
    return QString();
}

// Database folder names are written by the server in its file-name encoding, which
// keeps letters, digits and '_' and writes everything else as '@' with hex digits.
bool isDatabaseFolderName(const QString &name)
{
    // Names are placed inside a quoted SQL literal, and this pattern admits no quote or backslash.
    static const QRegularExpression valid(u"^[A-Za-z0-9_@#$]+$"_s);
    return valid.match(name).hasMatch();
}

struct ClientRun
{
    bool ok = false;
    QString output;
    QString error;
};

ClientRun runClient(const QString &client, const QString &socket, const QString &sql)
{
    QProcess process;
    // --no-defaults keeps option files from changing the connection. Batch mode with skipped
    // column names and raw output gives one tab-separated line per row without escaping.
    process.start(client, {u"--no-defaults"_s, u"--protocol=socket"_s, u"--socket="_s + socket,
                           u"--user="_s + systemUserName(), u"--default-character-set=utf8mb4"_s,
                           u"--batch"_s, u"--skip-column-names"_s, u"--raw"_s});
    if (!process.waitForStarted())
        return {false, QString(), process.errorString()};
    process.write(sql.toUtf8());
    // Closing stdin lets the client see the end of the statements and exit.
    process.closeWriteChannel();
    if (!process.waitForFinished(ClientTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {false, QString(), u"zaman aşımı"_s};
    }
    ClientRun run;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.error = QString::fromUtf8(process.readAllStandardError()).trimmed();
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

QString cannotCheck(const QString &why)
{
    return u"Geri dönülen tablolar denetlenemedi: "_s + why;
}

} // namespace

StepResult ServerTableChecker::check(const QString &dataFolder, const QStringList &databaseFolders)
{
    const QStringList sockets = ServerPresence::listeningSockets(dataFolder);
    if (sockets.isEmpty())
        return StepResult::failed(
            cannotCheck(u"veri klasöründe (%1) bağlantı kabul eden bir veritabanı sunucusu soketi yok."_s.arg(
                QDir::toNativeSeparators(dataFolder))));
    const QString socket =
        QDir(dataFolder).filePath(sockets.contains(PreferredSocket) ? PreferredSocket : sockets.first());
    const QString client = findClient();
    if (client.isEmpty())
        return StepResult::failed(cannotCheck(u"veritabanı istemcisi (mariadb) bulunamadı."_s));

    QString filter = u"table_schema NOT IN ('information_schema', 'performance_schema')"_s;
    if (!databaseFolders.isEmpty()) {
        QStringList schemas;
        for (const QString &name : databaseFolders) {
            if (!isDatabaseFolderName(name))
                return StepResult::failed(
                    cannotCheck(u"\"%1\" bir veritabanı klasörü adı değil."_s.arg(name)));
            // _filename reads the folder name in the server's file-name encoding, so an encoded
            // folder matches its decoded schema name.
            schemas << u"CONVERT(_filename'%1' USING utf8mb4)"_s.arg(name);
        }
        filter = u"table_schema IN (%1)"_s.arg(schemas.join(u", "_s));
    }
    // The first statement prints the data directory as the first output line. Each table row then
    // carries the db.table name as CHECK TABLE reports it, plus a backquoted form for the second
    // query.
    const ClientRun listed = runClient(
        client, socket,
        u"SELECT @@datadir;\n"
        u"SELECT CONCAT(table_schema, '.', table_name), "
        u"CONCAT('`', REPLACE(table_schema, '`', '``'), '`.`', REPLACE(table_name, '`', '``'), '`') "
        u"FROM information_schema.tables WHERE table_type = 'BASE TABLE' AND %1 "
        u"ORDER BY table_schema, table_name;\n"_s.arg(filter));
    if (!listed.ok)
        return StepResult::failed(cannotCheck(listed.error));

    QStringList lines = listed.output.split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return StepResult::failed(cannotCheck(u"sunucu yanıt vermedi."_s));
    // Both sides are canonicalised, so a trailing slash or symlink in @@datadir does not cause a
    // mismatch.
    const QString serverFolder = QFileInfo(lines.takeFirst()).canonicalFilePath();
    if (serverFolder != QFileInfo(dataFolder).canonicalFilePath())
        return StepResult::failed(
            cannotCheck(u"soketteki sunucu başka bir veri klasöründe çalışıyor (%1)."_s.arg(
                QDir::toNativeSeparators(serverFolder))));

    QStringList tables;
    QStringList quoted;
    for (const QString &line : std::as_const(lines)) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 2)
            continue;
        tables << fields[0];
        quoted << fields[1];
    }
    // Databases with no base tables pass without running CHECK TABLE.
    if (tables.isEmpty())
        return StepResult::ok();

    const ClientRun checked = runClient(client, socket, u"CHECK TABLE "_s + quoted.join(u", "_s) + u";\n"_s);
    if (!checked.ok)
        return StepResult::failed(cannotCheck(checked.error));

    QSet<QString> sound;
    QMap<QString, QStringList> problems;
    for (const QString &line : checked.output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 4)
            continue;
        const QString type = fields[2].toLower();
        // CHECK TABLE rows are table, operation, message type and text. The text may itself hold
        // tabs, so fields from the fourth on are rejoined.
        const QString text = fields.mid(3).join(u'\t');
        // Warnings and notes are ignored. A status other than OK, or any error line, is recorded
        // against the table.
        if (type == u"status"_s && text.compare(u"OK"_s, Qt::CaseInsensitive) == 0)
            sound.insert(fields[0]);
        else if (type == u"status"_s || type == u"error"_s)
            problems[fields[0]] << text;
    }
    QStringList bad;
    for (const QString &table : std::as_const(tables)) {
        // A table passes only with an OK status and no problem line. For example, an error row
        // followed by status OK still fails and lists the error text. A table missing from the
        // output is reported as not checked.
        if (sound.contains(table) && !problems.contains(table))
            continue;
        const QStringList why = problems.value(table);
        bad << u"  %1: %2"_s.arg(table, why.isEmpty() ? u"denetlenemedi"_s : why.join(u"; "_s));
    }
    if (!bad.isEmpty())
        return StepResult::failed(u"Geri dönülen tablolar denetlendi; şu tablolar sağlam değil:\n"_s +
                                  bad.join(u'\n'));
    return StepResult::ok();
}
