#pragma once

#include <QString>
#include <QStringList>

// Signs that a running database server holds a data folder, looked for on the files
// themselves: a process id file naming a live process, a lock on the InnoDB system
// tablespace or the Aria log control file, a local socket that takes connections.
// Whatever the server scripts say, a folder with such a sign must not be read or
// written.
namespace ServerPresence {

// Empty when there is no sign; otherwise what was found, in Turkish.
QString evidence(const QString &dataFolder);
// The local sockets in the folder that take connections, by file name.
QStringList listeningSockets(const QString &dataFolder);

} // namespace ServerPresence
