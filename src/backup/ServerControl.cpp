/*
 * Runs the start, stop and status scripts from one folder as child processes and turns each run
 * into an Outcome of success plus printed text. start and stop first run their script. Then, where
 * the status script exists, they ask it about the server and turn a wrong answer into a failure.
 * Every call blocks until the script ends or the five-minute limit kills it, so callers run them
 * off the user-interface thread.
 */
#include "backup/ServerControl.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {
// The scripts wait for the server themselves (stop up to a minute, start half a
// minute); this only catches a script that hangs.
constexpr int ScriptTimeoutMs = 5 * 60 * 1000;

#ifdef Q_OS_WIN
const QString StatusScript = u"dbctl.bat"_s;
#else
const QString StatusScript = u"dbctl.sh"_s;
#endif
} // namespace

ServerControl::ServerControl(const QString &scriptsFolder, const QProcessEnvironment &environment)
    : m_folder(scriptsFolder), m_environment(environment)
{
}

QString ServerControl::scriptFileName(Script script)
{
#ifdef Q_OS_WIN
    return script == Script::Start ? u"start.bat"_s : u"stop.bat"_s;
#else
    return script == Script::Start ? u"start.sh"_s : u"stop.sh"_s;
#endif
}

// Resolves fileName inside the scripts folder and runs it there with the stored environment.
// *exitCode is written only after the process has finished, so a missing, unstartable or timed-out
// script leaves it untouched.
ServerControl::Outcome ServerControl::runFile(const QString &fileName, const QStringList &arguments,
                                              int *exitCode) const
{
    const QString path = QDir(m_folder).filePath(fileName);
    const QFileInfo info(path);
    if (!info.isFile())
        return {false, u"Betik bulunamadı: "_s + QDir::toNativeSeparators(path)};

    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.setWorkingDirectory(m_folder);
    // Merging stdout and stderr lets an error the script prints reach the user through
    // Outcome::output.
    process.setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_WIN
    process.start(u"cmd.exe"_s, QStringList{u"/c"_s, path} + arguments);
#else
    // A script without the execute bit is still run, through bash.
    if (info.isExecutable())
        process.start(path, arguments);
    else
        process.start(u"bash"_s, QStringList{path} + arguments);
#endif
    if (!process.waitForStarted())
        return {false, u"Betik çalıştırılamadı: %1 (%2)"_s.arg(QDir::toNativeSeparators(path),
                                                               process.errorString())};
    if (!process.waitForFinished(ScriptTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {false, u"Betik zamanında bitmedi: "_s + QDir::toNativeSeparators(path)};
    }
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (exitCode)
        *exitCode = process.exitCode();
    // A crash counts as failure even if its exit code reads 0.
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return {ok, output};
}

ServerControl::Outcome ServerControl::run(Script script) const
{
    int code = 0;
    return runFile(scriptFileName(script), {}, &code);
}

// When the status script is absent, *known is false and the answer is false, so callers check
// known before trusting a false.
bool ServerControl::isRunning(bool *known) const
{
    const bool present = QFileInfo(QDir(m_folder).filePath(StatusScript)).isFile();
    if (known)
        *known = present;
    if (!present)
        return false;
    // Starts at -1 so a status script that cannot run or times out reads as not running.
    int code = -1;
    runFile(StatusScript, {u"status"_s}, &code);
    return code == 0;
}

ServerControl::Outcome ServerControl::stop() const
{
    Outcome outcome = run(Script::Stop);
    if (!outcome.ok)
        return outcome;
    bool known = false;
    // Fails only when a status script exists and still reports the server; without one the stop
    // script's own result stands.
    if (isRunning(&known) && known)
        return {false, outcome.output + u"\nVeritabanı sunucusu hâlâ çalışıyor."_s};
    return outcome;
}

ServerControl::Outcome ServerControl::start() const
{
    Outcome outcome = run(Script::Start);
    if (!outcome.ok)
        return outcome;
    bool known = false;
    const bool running = isRunning(&known);
    // Fails only when a status script exists and reports the server down.
    if (known && !running)
        return {false, outcome.output + u"\nVeritabanı sunucusu yanıt vermiyor."_s};
    return outcome;
}
