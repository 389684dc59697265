#pragma once

#include <QString>

class Dataset;

// What the user card checks and completes before a user row is saved.
namespace UserRules {

// The row must be in insert or edit mode. A typed password is stored hashed; an empty
// box keeps the stored value, but a new user must be given one. False with the reason.
bool prepareSave(Dataset &users, const QString &typedPassword, QString *error);

} // namespace UserRules
