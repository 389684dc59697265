#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a python3 script (openpyxl, xlwt, csv, zipfile) that makes or reads a test's
// files. The Debian interpreter comes first, as the set-up script installs those
// modules for it; VN7_PYTHON names another. A failing script ends the test program.
namespace PythonRun {
QString interpreter();
QByteArray run(const QString &script, const QStringList &args = {});
} // namespace PythonRun
