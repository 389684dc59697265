#pragma once

#include <QString>
#include <optional>

// Section SECURITY of KPX-WIN32.INI. Passwords are held here in plain text; the file
// keeps them protected.
struct ConnectionSettings
{
    QString dbServer;
    QString dbName;
    QString userName;
    QString password;
    QString dbType;
    QString vtNetworkType;
    QString soap;
    QString exProvider;
    QString autoLogin;
    QString autoLoginUser;
    QString autoLoginPassword;
    QString dbYolu;
    // Set when a stored password did not decrypt on this PC; that password reads empty.
    QString hata;

    struct Address
    {
        QString host;
        int port = 3306;
    };
    // DB_SERVER may be "host", "host:port" or "[v6-address]:port"; the port defaults to 3306.
    static std::optional<Address> splitServer(const QString &dbServer, QString *error = nullptr);
};
