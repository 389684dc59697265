/*
 * Connects to the database with the session's settings and runs the login steps against the
 * `opduser` table. It reports results as both a `Result` and an optional message, and writes the
 * outcome into the shared `Oturum`. `login` connects on demand, reads the user's row through
 * `ZQuery_Users`, checks the password with `PasswordHash`, and replaces a matched plain password
 * with its hash. The first-administrator methods use direct queries on the same connection.
 */
#include "session/LoginService.h"

#include "data/DataModule.h"
#include "session/ConnectionSettings.h"
#include "session/Oturum.h"
#include "session/PasswordHash.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

LoginService::LoginService(TDataModule1 &dm, Oturum &session) : m_dm(dm), m_session(session) {}

ConnectionParams LoginService::paramsFrom(const Oturum &s)
{
    ConnectionParams p;
    const auto address = ConnectionSettings::splitServer(s.VtSunucu);
    // If `splitServer` cannot split the text, the whole text is used as the host with MySQL's
    // default port 3306.
    p.host = address ? address->host : s.VtSunucu;
    p.port = address ? address->port : 3306;
    p.database = s.VtAdi;
    p.user = s.VtKullanici;
    p.password = s.VtSifre;
    return p;
}

bool LoginService::connect(QString *error)
{
    if (!m_dm.connectDatabase(paramsFrom(m_session), error))
        return false;
    // The schema is prepared only after a successful connection; either failure fills `*error`.
    return m_dm.prepareSchema(error);
}

bool LoginService::needsFirstAdministrator(QString *error)
{
    QSqlQuery q(m_dm.database());
    if (!q.exec(u"SELECT COUNT(*) FROM opduser"_s) || !q.next()) {
        if (error)
            *error = q.lastError().text();
        // A failed query also returns false, so callers must check `*error` to tell "not needed"
        // apart from "could not tell".
        return false;
    }
    return q.value(0).toInt() == 0;
}

bool LoginService::createFirstAdministrator(const QString &login, const QString &fullName, const QString &password,
                                            QString *error)
{
    if (login.trimmed().isEmpty() || password.isEmpty()) {
        if (error)
            *error = u"Kullanıcı adı ve şifre boş olamaz."_s;
        return false;
    }
    const QString hashed = PasswordHash::hash(password);
    if (hashed.isEmpty()) {
        if (error)
            *error = u"Şifre işlenemedi."_s;
        return false;
    }
    QSqlQuery q(m_dm.database());
    // One statement, so a second PC doing the same at the same moment cannot add a
    // second "first" administrator.
    q.prepare(u"INSERT INTO opduser (loginname, name, password, yazma_izni, KursiyerIzni, MuhasebeIzni, TeklifIzni) "
              u"SELECT ?, ?, ?, 'Yönetici', 'Evet', 'Evet', 'Evet' FROM DUAL "
              u"WHERE NOT EXISTS (SELECT 1 FROM opduser)"_s);
    q.addBindValue(login);
    q.addBindValue(fullName);
    q.addBindValue(hashed);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // Zero affected rows means the `NOT EXISTS` condition found a user already, including one
    // added by another PC since the check.
    if (q.numRowsAffected() != 1) {
        if (error)
            *error = u"Kullanıcı tablosu boş değil; ilk yönetici oluşturulmadı."_s;
        return false;
    }
    return true;
}

LoginService::Result LoginService::login(const QString &loginName, const QString &password, QString *message)
{
    // The name is recorded before any check, so it stays in the session even when the login fails.
    m_session.GirisAdi = loginName;
    Dataset *users = m_dm.ZQuery_Users;
    // Login names compare exactly, whatever the column's collation.
    users->setSql(u"Select * from opduser where loginname COLLATE utf8mb4_bin = :loginname"_s);
    users->setParam(u"loginname"_s, loginName);
    // The query text is set first; the connection is opened only when it is not already open, so
    // repeated attempts reuse it.
    if (!m_dm.database().isOpen()) {
        QString error;
        if (!connect(&error)) {
            if (message)
                *message = error;
            return Result::DatabaseError;
        }
    }
    if (!users->open()) {
        // The dataset has shown the server's text already.
        if (message)
            message->clear();
        return Result::DatabaseError;
    }
    users->first();
    // `YazmaIzni` is cleared when no user matches, so a right from an earlier attempt does not
    // carry over.
    m_session.YazmaIzni = users->isEmpty() ? QString() : users->text(u"yazma_izni"_s);
    if (users->isEmpty()) {
        if (message)
            *message = u"Böyle bir Kullanıcı yok!"_s;
        return Result::NoUser;
    }
    const QString stored = users->text(u"password"_s);
    const PasswordHash::Result check = PasswordHash::check(stored, password);
    if (!check.match) {
        // Any wrong password marks the login as cancelled; the header says the program then ends.
        m_session.GirisIptal = 1;
        if (message)
            *message = u"Yanlış şifre girdiniz, kapatılacak!!!"_s;
        return Result::WrongPassword;
    }
    if (!check.upgraded.isEmpty()) {
        // Only this row, and only while it still holds the old plain value.
        QSqlQuery q(m_dm.database());
        q.prepare(u"UPDATE opduser SET password = ? WHERE loginname COLLATE utf8mb4_bin = ? "
                  u"AND password COLLATE utf8mb4_bin = ?"_s);
        q.addBindValue(check.upgraded);
        q.addBindValue(loginName);
        q.addBindValue(stored);
        // The outcome of the update is not checked: the login succeeds even if the hash could not
        // be stored, and the plain value is tried again next time.
        q.exec();
        // Re-reads the dataset so the name below comes from the table after the update.
        users->refresh();
    }
    m_session.AdiSoyadi = users->text(u"name"_s);
    m_session.GirisIptal = 0;
    return Result::Ok;
}
