/*
 * Flushes Qt's buffer, then asks the system (fsync, or _commit on Windows) to write the file to
 * disk; the path form first opens an existing file read-write.
 */
#include "backup/FileSync.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace FileSync {

bool flush(QFile &openFile)
{
    if (!openFile.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(openFile.handle()) == 0;
#else
    return ::fsync(openFile.handle()) == 0;
#endif
}

bool flush(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    return flush(f);
}

} // namespace FileSync
