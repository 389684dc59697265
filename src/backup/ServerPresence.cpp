/*
 * Looks for three kinds of sign that a running server holds a data folder and gathers them into
 * one message. Process id files are parsed and their processes probed. The listed lock files are
 * tested for a lock held by another process. Sockets in the folder are tried with a real
 * connection. Each probe is written separately per platform, and on Windows no socket is looked
 * for, so only the first two signs apply there.
 */
#include "backup/ServerPresence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The files the server keeps locked while it runs.
const QStringList LockedFiles = {u"ibdata1"_s, u"aria_log_control"_s};

#ifdef Q_OS_WIN

bool processAlive(qint64 pid)
{
    // A process that exists but cannot be opened for query counts as alive.
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool alive = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return alive;
}

bool heldByOther(const QString &path, qint64 *)
{
    const QString native = QDir::toNativeSeparators(path);
    // Opening with share mode 0 fails with a sharing violation while another handle is open. Any
    // other failure, such as a missing file, is not a sign.
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(native.utf16()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(h);
    return false;
}

bool acceptsConnections(const QString &)
{
    return false; // the server listens on a named pipe there, not in its folder
}

QStringList socketsIn(const QString &)
{
    return {};
}

#else

bool processAlive(qint64 pid)
{
    // Ids outside the positive range of a 32-bit pid_t are rejected before the cast.
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    // Signal 0 only checks existence; EPERM means the process exists under another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool heldByOther(const QString &path, qint64 *holder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Zeroed l_start and l_len ask about a write lock over the whole file. F_GETLK reports only
    // locks of other processes, so the tool's own locks never show.
    struct flock probe;
    std::memset(&probe, 0, sizeof probe);
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    if (locked && holder)
        *holder = probe.l_pid;
    return locked;
}

bool acceptsConnections(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address;
    std::memset(&address, 0, sizeof address);
    // The name must leave room for the terminating zero left by memset, so a path of sun_path's
    // full length is refused.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

QStringList socketsIn(const QString &folder)
{
    QStringList sockets;
    const QDir dir(folder);
    // QDir::System is needed for socket files to be listed, and lstat keeps a symlink to a socket
    // from counting.
    for (const QString &name : dir.entryList(QDir::System | QDir::Hidden | QDir::Files)) {
        struct stat st;
        if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0 && S_ISSOCK(st.st_mode))
            sockets.append(name);
    }
    return sockets;
}

#endif

} // namespace

namespace ServerPresence {

QString evidence(const QString &dataFolder)
{
    const QDir dir(dataFolder);
    QStringList signs;
    for (const QString &name : dir.entryList({u"*.pid"_s}, QDir::Files | QDir::Hidden)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        bool number = false;
        // Only the first 32 bytes are read. "1234\n" trims to 1234, and text that is not a number
        // is skipped.
        const qint64 pid = QString::fromLatin1(file.read(32)).trimmed().toLongLong(&number);
        if (number && processAlive(pid))
            signs << u"\"%1\" dosyasındaki süreç (%2) çalışıyor"_s.arg(name).arg(pid);
    }
    for (const QString &name : LockedFiles) {
        qint64 holder = 0;
        if (heldByOther(dir.filePath(name), &holder))
            signs << (holder > 0
                          ? u"\"%1\" dosyası %2 numaralı süreç tarafından kilitli"_s.arg(name).arg(holder)
                          : u"\"%1\" dosyası başka bir süreç tarafından kullanılıyor"_s.arg(name));
    }
    for (const QString &name : listeningSockets(dataFolder))
        signs << u"\"%1\" soketi bağlantı kabul ediyor"_s.arg(name);
    if (signs.isEmpty())
        return QString();
    return u"Veri klasörünü çalışan bir veritabanı sunucusu kullanıyor: %1\n(%2)"_s.arg(
        QDir::toNativeSeparators(dataFolder), signs.join(u"; "_s));
}

QStringList listeningSockets(const QString &dataFolder)
{
    QStringList listening;
    for (const QString &name : socketsIn(dataFolder))
        if (acceptsConnections(QDir(dataFolder).filePath(name)))
            listening.append(name);
    return listening;
}

} // namespace ServerPresence
