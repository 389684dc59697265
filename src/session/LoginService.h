#pragma once

#include <QString>

class TDataModule1;
struct Oturum;
struct ConnectionParams;

// The login of the login dialog, without the dialog: connect with the settings,
// bring the tables up to date, find the user and check the password.
class LoginService
{
public:
    enum class Result {
        Ok,
        NoUser,        // "Böyle bir Kullanıcı yok!" - the dialog stays open
        WrongPassword, // "Yanlış şifre girdiniz, kapatılacak!!!" - the program ends
        DatabaseError, // the dialog stays open; *message is what is still to be shown
    };

    LoginService(TDataModule1 &dm, Oturum &session);

    // The connection parameters from the session (host and port from DB_SERVER).
    static ConnectionParams paramsFrom(const Oturum &session);
    // Opens the shared connection with the session's parameters and prepares the tables.
    bool connect(QString *error);
    // True when the user table is empty: the first administrator must be created.
    bool needsFirstAdministrator(QString *error);
    // Creates the first administrator; refused once any user exists.
    bool createFirstAdministrator(const QString &login, const QString &fullName, const QString &password,
                                  QString *error);

    // The login steps for the typed name and password. The user's row stays the current
    // row of `ZQuery_Users`.
    Result login(const QString &loginName, const QString &password, QString *message);

private:
    TDataModule1 &m_dm;
    Oturum &m_session;
};
