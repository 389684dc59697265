#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QLockFile;

// The single-instance guard and the termination routine. A per-user lock file plays
// the named mutex; the process list is read by executable name.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance();

    // True when this process holds the lock; false when another copy does.
    bool acquire();
    // The start-up guard, run first thing: true when start-up may go on. When another
    // copy runs, `kapatilsinMi` asks the user; "Evet" ends the running copies through
    // ProgramiSonlandir. Either way this start goes no further (false).
    bool TekKopyaDenetimi(const std::function<bool()> &kapatilsinMi);
    QString lockPath() const;

    // Processes of this user whose executable file name equals `exeName`
    // (compared without case), this one included.
    static QList<qint64> findProcesses(const QString &exeName);
    // Ends every copy of the program run by this user, this process last. Tests put a
    // recorder in place of the real ending.
    static void ProgramiSonlandir();
    static void setTerminationHandler(std::function<void()> handler);
    static QString executableName();

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
};
