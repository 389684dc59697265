/*
 * Checks and completes a user row before it is saved, opens the user list into the shared query,
 * and reads one user's accounting right with a bound parameter.
 */
#include "session/UserRules.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "session/PasswordHash.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace UserRules {

bool prepareSave(Dataset &users, const QString &typedPassword, QString *error)
{
    if (users.text(u"loginname"_s).trimmed().isEmpty()) {
        *error = u"Kullanıcı Adı boş bırakılamaz."_s;
        return false;
    }
    if (typedPassword.isEmpty()) {
        // With the box left empty, an edited row keeps its stored hash untouched; only a new row,
        // or one with no stored password, is refused.
        if (users.state() == Dataset::State::Insert || users.text(u"password"_s).isEmpty()) {
            *error = u"Yeni kullanıcıya bir şifre verilmelidir."_s;
            return false;
        }
        return true;
    }
    const QString hashed = PasswordHash::hash(typedPassword);
    // When hashing fails, the row's password is left as it was.
    if (hashed.isEmpty()) {
        *error = u"Şifre işlenemedi."_s;
        return false;
    }
    users.setValue(u"password"_s, hashed);
    return true;
}

bool openUsers(TDataModule1 &dm)
{
    dm.ZQuery_Users->setSql(u"Select * from opduser"_s);
    return dm.ZQuery_Users->open();
}

QString accountingRight(QSqlDatabase db, const QString &loginName)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT MuhasebeIzni FROM opduser WHERE loginname = ?"_s);
    q.addBindValue(loginName);
    // A failed query and an unknown login both give an empty string.
    if (q.exec() && q.next())
        return q.value(0).toString();
    return QString();
}

} // namespace UserRules
