#pragma once

#include "backup/TableChecker.h"

// Checks the tables with the server's own command-line client ("mariadb", else
// "mysql"), connected through the local socket in the data folder as the system user
// the tool runs as: the server scripts set the server up so that this user may log in
// through the socket without a password. The tool needs no database account of its
// own, and the socket in the restored folder proves which server answers.
class ServerTableChecker : public TableChecker
{
public:
    StepResult check(const QString &dataFolder, const QStringList &databaseFolders) override;
};
