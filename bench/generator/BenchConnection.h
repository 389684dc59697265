#pragma once

#include <QSqlDatabase>
#include <QString>

class QCommandLineParser;

// The connection options the generator and the benchmarks share:
// --sunucu HOST:PORT --veritabani NAME --kullanici USER --sifre-dosyasi FILE.
// The password is read from a file, so it is never on a command line.
class BenchConnection
{
public:
    static void addOptions(QCommandLineParser &parser);
    // False with a Turkish message on a missing or bad value.
    bool read(const QCommandLineParser &parser, QString *error);

    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString database() const { return m_database; }
    QString user() const { return m_user; }

    // Letters, digits and underscores only: the name is written into CREATE and
    // DROP DATABASE, where it cannot be a bound value.
    static bool isSafeDatabaseName(const QString &name);
    // A connection with the program's session settings (utf8mb4, Turkish collation,
    // strict mode); without the database when `withDatabase` is false.
    QSqlDatabase open(const QString &connectionName, bool withDatabase, QString *error) const;

private:
    QString m_host;
    int m_port = 3306;
    QString m_database;
    QString m_user;
    QString m_password;
};
