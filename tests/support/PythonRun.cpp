/*
 * Picks an interpreter, runs the script inline with -c followed by the given arguments, and
 * returns the script's standard output.
 */
#include "support/PythonRun.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

namespace PythonRun {

QString interpreter()
{
    const QString chosen = QProcessEnvironment::systemEnvironment().value(u"VN7_PYTHON"_s);
    if (!chosen.isEmpty())
        return chosen;
    // When neither is found, python3 is looked up on the PATH.
    if (QFileInfo(u"/usr/bin/python3"_s).isExecutable())
        return u"/usr/bin/python3"_s;
    return u"python3"_s;
}

QByteArray run(const QString &script, const QStringList &args)
{
    QProcess p;
    p.start(interpreter(), QStringList{u"-c"_s, script} + args);
    // Three minutes are allowed; a timeout, a crash or a non-zero exit ends the whole test program
    // with the script's standard error.
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("python3 failed: %s", p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

} // namespace PythonRun
