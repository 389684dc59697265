/*
 * Keeps one running copy per user through a lock file, and ends all copies on request. acquire
 * takes a QLockFile named after a hash of the instance name. When that fails, TekKopyaDenetimi
 * asks the caller and, on yes, calls ProgramiSonlandir. ProgramiSonlandir runs a handler if one is
 * set; otherwise it signals this user's other copies found by findProcesses and then exits.
 */
#include "session/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <csignal>
#include <cstdlib>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

SingleInstance::SingleInstance(const QString &name) : m_name(name) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath() const
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // The first 16 hex digits of the name's SHA-1 give a short file name free of path characters;
    // the runtime folder is per user, with the temp folder as fallback.
    const QByteArray h = QCryptographicHash::hash(m_name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(dir).filePath(u"velunat-"_s + QString::fromLatin1(h) + u".lock"_s);
}

bool SingleInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(lockPath());
    // A lock left by a crashed copy is taken over (QLockFile checks the owner pid).
    m_lock->setStaleLockTime(0);
    // Waits at most 100 ms; each call replaces m_lock with a fresh QLockFile.
    return m_lock->tryLock(100);
}

bool SingleInstance::TekKopyaDenetimi(const std::function<bool()> &kapatilsinMi)
{
    if (acquire())
        return true;
    if (kapatilsinMi && kapatilsinMi())
        ProgramiSonlandir();
    return false;
}

QList<qint64> SingleInstance::findProcesses(const QString &exeName)
{
    QList<qint64> pids;
#ifdef Q_OS_LINUX
    const uid_t me = getuid();
    const QDir proc(u"/proc"_s);
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (!ok)
            continue;
        struct stat st;
        const QByteArray path = QFile::encodeName(proc.filePath(e));
        // stat on /proc/<pid> gives the process owner; an entry that vanished meanwhile fails stat
        // and is skipped.
        if (stat(path.constData(), &st) != 0 || st.st_uid != me)
            continue; // only this user's copies
        const QString exe = QFileInfo(proc.filePath(e) + u"/exe"_s).symLinkTarget();
        QString name = QFileInfo(exe).fileName();
        // The kernel appends this marker when the running binary has been replaced or deleted, so
        // such copies still match.
        name.remove(u" (deleted)"_s);
        if (name.compare(exeName, Qt::CaseInsensitive) == 0)
            pids.append(pid);
    }
#else
    Q_UNUSED(exeName);
    // Without /proc only this process is reported.
    pids.append(QCoreApplication::applicationPid());
#endif
    return pids;
}

namespace {
std::function<void()> &terminationHandler()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void SingleInstance::setTerminationHandler(std::function<void()> handler)
{
    terminationHandler() = std::move(handler);
}

QString SingleInstance::executableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

void SingleInstance::ProgramiSonlandir()
{
    if (terminationHandler()) {
        terminationHandler()();
        return;
    }
#ifdef Q_OS_UNIX
    const qint64 self = QCoreApplication::applicationPid();
    // Other copies get SIGTERM without any wait; _Exit then ends this one without destructors, so
    // its lock file stays and the next start takes it over as stale.
    for (qint64 pid : findProcesses(executableName()))
        if (pid != self)
            ::kill(pid_t(pid), SIGTERM);
#endif
    // Everything the program keeps is already on disk or in the database.
    std::_Exit(0);
}
