#pragma once

#include <QString>
#include <optional>

// The database server's data folder: the InnoDB system tablespace, the redo and undo
// logs and one folder per database. Table files in a database folder are tied to the
// dictionary in the system tablespace, so only the whole folder can be backed up and
// restored on its own.
namespace DataFolder {

// The file that marks a data folder (and an archive of a whole one).
QString systemTablespace();
bool isDataFolder(const QString &folder);
// The data folder for a path that is that folder or a database folder inside it
// (which need not exist: the server may keep its name in lower case).
std::optional<QString> locate(const QString &path);
// Files of a running server that are no data and stay out of archives.
bool isRunFile(const QString &relativePath);

} // namespace DataFolder
