#pragma once

#include <QProcessEnvironment>
#include <QString>

// Stops and starts the database server through the scripts that sit beside the
// tool ("stop.sh" / "start.sh"; "stop.bat" / "start.bat" on Windows). The scripts
// run with the given environment, so they reach whichever server it names. Both
// calls return only when the script has ended, and confirm the server's state with
// "dbctl.sh status" where that script is present.
class ServerControl
{
public:
    enum class Script { Start, Stop };

    struct Outcome
    {
        bool ok = false;
        QString output; // what the script printed, or why it could not run
    };

    explicit ServerControl(const QString &scriptsFolder,
                           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

    // Runs the script and waits for it, without checking the server afterwards.
    Outcome run(Script script) const;
    // Stops the server; ok only when it is gone, so its files may be read.
    Outcome stop() const;
    // Starts the server; ok only when it answers again.
    Outcome start() const;
    // True when the status script reports a running server; *known tells whether
    // there was a status script to ask at all.
    bool isRunning(bool *known = nullptr) const;

    QString scriptsFolder() const { return m_folder; }
    static QString scriptFileName(Script script);

private:
    Outcome runFile(const QString &fileName, const QStringList &arguments, int *exitCode) const;

    QString m_folder;
    QProcessEnvironment m_environment;
};
