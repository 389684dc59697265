/*
 * Connects tests to the server that the test fixture started, and ends the whole test process on
 * any setup failure. params() takes host, port and database from the environment and reads the
 * password file. connect() reuses or adds a named QMYSQL connection and sets the session's
 * character set. recreate() drops and creates the program's database over a separate admin
 * connection. open(), exec(), scalar(), dataModule() and signInAdministrator() build on these, and
 * open() names the database that recreate() creates.
 */
#include "support/TestDb.h"

#include "data/DataModule.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest/QTest>
#include <cstdio>
#include <cstdlib>

namespace TestDb {

static void fatal(const QString &what)
{
    std::fprintf(stderr, "TestDb: %s\n", qPrintable(what));
    // Exit code 2 ends the process at once, so no later test runs.
    std::exit(2);
}

Params params()
{
    const auto env = QProcessEnvironment::systemEnvironment();
    Params p;
    p.host = env.value(QStringLiteral("VN7_TEST_DB_HOST"), QStringLiteral("127.0.0.1"));
    p.port = env.value(QStringLiteral("VN7_TEST_DB_PORT"), QStringLiteral("3417")).toInt();
    p.user = QStringLiteral("vn7test");
    p.database = env.value(QStringLiteral("VN7_TEST_DB_NAME"), QStringLiteral("vn7t_default"));
    const QString dir = env.value(QStringLiteral("VN7_TEST_DB_DIR"));
    QFile f(dir + QStringLiteral("/password"));
    if (!f.open(QIODevice::ReadOnly))
        fatal(QStringLiteral("no test server password at %1 (is the testdb_start fixture run?)")
                  .arg(f.fileName()));
    // trimmed() removes a trailing newline the password file may end with.
    p.password = QString::fromUtf8(f.readAll()).trimmed();
    return p;
}

static QSqlDatabase connect(const QString &name, const QString &database)
{
    const Params p = params();
    // A connection already registered under the name is reused without being opened, so a second
    // call with the same name reconfigures it instead of adding a duplicate.
    QSqlDatabase db = QSqlDatabase::contains(name)
                          ? QSqlDatabase::database(name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    db.setHostName(p.host);
    db.setPort(p.port);
    db.setUserName(p.user);
    db.setPassword(p.password);
    db.setDatabaseName(database);
    if (!db.open())
        fatal(QStringLiteral("cannot connect: %1").arg(db.lastError().text()));
    // The session gets utf8mb4 with the Turkish collation, so comparisons and ORDER BY follow
    // Turkish rules. The statement's result is not checked.
    QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_turkish_ci"));
    return db;
}

void exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        fatal(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
}

QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    // HighPrecision returns DECIMAL values as exact text instead of doubles.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ran = false;
    // Without values the SQL runs directly. With values it is prepared, and each value is bound to
    // the next "?" in list order.
    if (values.isEmpty()) {
        ran = q.exec(sql);
    } else {
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        ran = q.exec();
    }
    // A failed query and an empty result both give an invalid QVariant, and only the warning tells
    // them apart.
    if (!ran || !q.next()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return QVariant();
    }
    return q.value(0);
}

TDataModule1 *dataModule(QObject *parent, const QSqlDatabase &db, MessageSink *sink, SessionValues *session)
{
    auto *dm = new TDataModule1(parent);
    // The data module finds its connection by name, so that name must stay registered while the
    // module is in use.
    dm->useConnection(db.connectionName());
    if (sink)
        dm->setMessageSink(sink);
    if (session)
        dm->setSession(session);
    QString error;
    if (!dm->prepareSchema(&error))
        fatal(error);
    return dm;
}

void signInAdministrator(TDataModule1 *dm, const QString &login)
{
    QSqlQuery q(dm->database());
    // WHERE NOT EXISTS makes the call repeatable, since a second call with the same login adds no
    // row. The login is bound three times: as loginname, as name and in the existence check.
    q.prepare(QStringLiteral("INSERT INTO opduser (loginname, name, yazma_izni, KursiyerIzni, MuhasebeIzni, TeklifIzni) "
                             "SELECT ?, ?, 'Yönetici', 'Evet', 'Evet', 'Evet' FROM DUAL WHERE NOT EXISTS "
                             "(SELECT 1 FROM opduser WHERE loginname = ?)"));
    q.addBindValue(login);
    q.addBindValue(login);
    q.addBindValue(login);
    if (!q.exec())
        fatal(q.lastError().text());
    // The users dataset is reopened over every row, and locate() then makes the login's row
    // current.
    dm->ZQuery_Users->setSql(QStringLiteral("Select * from opduser"));
    if (!dm->ZQuery_Users->open() || !dm->ZQuery_Users->locate(QStringLiteral("loginname"), login))
        fatal(QStringLiteral("the administrator row cannot be made current"));
}

void recreate()
{
    const Params p = params();
    {
        // An empty database name connects to the server alone, since the program's database is
        // about to be dropped.
        QSqlDatabase admin = connect(QStringLiteral("vn7test_admin"), QString());
        exec(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(p.database));
        exec(admin, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci")
                        .arg(p.database));
        // The scope ends before removeDatabase(), so no QSqlDatabase copy of the admin connection
        // is alive when it is removed.
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vn7test_admin"));
}

QSqlDatabase open(const QString &connectionName)
{
    return connect(connectionName, params().database);
}

} // namespace TestDb
