/*
 * Turns the shared connection options into a MySQL connection for the benchmarks. addOptions()
 * registers the four options, read() checks them and loads the password file into the object, and
 * open() then uses the stored values to configure and open a named connection. read() must succeed
 * before open(), or open() uses empty values and the default port. open() returns the connection
 * whether or not it opened, so callers test isOpen().
 */
#include "generator/BenchConnection.h"

#include <QCommandLineParser>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

void BenchConnection::addOptions(QCommandLineParser &parser)
{
    parser.addOption(
        {u"sunucu"_s, u"Veritabanı sunucusu (HOST:PORT)."_s, u"HOST:PORT"_s, u"127.0.0.1:3306"_s});
    parser.addOption({u"veritabani"_s, u"Veritabanının adı."_s, u"AD"_s});
    parser.addOption({u"kullanici"_s, u"Veritabanı kullanıcısı."_s, u"KULLANICI"_s});
    parser.addOption({u"sifre-dosyasi"_s, u"Şifrenin okunacağı dosya."_s, u"DOSYA"_s});
}

bool BenchConnection::isSafeDatabaseName(const QString &name)
{
    // One to 64 characters; an empty name or a name with a dot, dash or blank fails.
    static const QRegularExpression re(u"^[A-Za-z0-9_]{1,64}$"_s);
    return re.match(name).hasMatch();
}

bool BenchConnection::read(const QCommandLineParser &parser, QString *error)
{
    const auto bad = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QString server = parser.value(u"sunucu"_s);
    const qsizetype colon = server.lastIndexOf(u':');
    m_host = colon < 0 ? server : server.left(colon);
    if (colon >= 0) {
        bool ok = false;
        m_port = server.mid(colon + 1).toInt(&ok);
        if (!ok || m_port <= 0 || m_port > 65535)
            return bad(u"Geçersiz port: %1"_s.arg(server.mid(colon + 1)));
    }
    if (m_host.isEmpty())
        return bad(u"--sunucu boş olamaz."_s);
    m_database = parser.value(u"veritabani"_s);
    if (!isSafeDatabaseName(m_database))
        return bad(u"--veritabani yalnızca harf, rakam ve alt çizgi içerebilir (en çok 64)."_s);
    m_user = parser.value(u"kullanici"_s);
    if (m_user.isEmpty())
        return bad(u"--kullanici gerekli."_s);
    const QString file = parser.value(u"sifre-dosyasi"_s);
    if (file.isEmpty())
        return bad(u"--sifre-dosyasi gerekli."_s);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return bad(u"Şifre dosyası okunamadı: %1"_s.arg(file));
    // Trimming drops the trailing newline a password file usually ends with.
    m_password = QString::fromUtf8(f.readAll()).trimmed();
    return true;
}

QSqlDatabase BenchConnection::open(const QString &connectionName, bool withDatabase, QString *error) const
{
    // An existing connection of this name is reused and reconfigured; the false argument keeps it
    // from being opened before its settings are applied.
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(u"QMYSQL"_s, connectionName);
    db.setHostName(m_host);
    db.setPort(m_port);
    db.setUserName(m_user);
    db.setPassword(m_password);
    // An empty database name connects to the server alone, as CREATE or DROP DATABASE need.
    db.setDatabaseName(withDatabase ? m_database : QString());
    db.setConnectOptions(u"MYSQL_OPT_CONNECT_TIMEOUT=5"_s);
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return db;
    }
    QSqlQuery q(db);
    if (!q.exec(u"SET NAMES utf8mb4 COLLATE utf8mb4_turkish_ci"_s) ||
        !q.exec(
            u"SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'"_s)) {
        // The connection is closed so a failed session setting shows up to callers as a connection
        // that is not open.
        if (error)
            *error = q.lastError().text();
        db.close();
    }
    return db;
}
