#pragma once

#include <QSqlDatabase>
#include <QString>

class Dataset;
class TDataModule1;

// What the user card checks and completes before a user row is saved.
namespace UserRules {

// The row must be in insert or edit mode. A typed password is stored hashed; an empty
// box keeps the stored value, but a new user must be given one. False with the reason.
bool prepareSave(Dataset &users, const QString &typedPassword, QString *error);

// `ZQuery_Users` with every user, for the user card.
bool openUsers(TDataModule1 &dm);
// The user's accounting right ("Evet"/"Hayır"); empty when the user is not found.
QString accountingRight(QSqlDatabase db, const QString &loginName);

} // namespace UserRules
