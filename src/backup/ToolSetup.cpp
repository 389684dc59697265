/*
 * Builds the settings file path under the Ayarlar subfolder of toolFolder; for the running program
 * both folders are the executable's folder.
 */
#include "backup/ToolSetup.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

QString ToolSetup::settingsFile() const
{
    return QDir(toolFolder).filePath(u"Ayarlar/KPX-WIN32.INI"_s);
}

ToolSetup ToolSetup::forApplication()
{
    ToolSetup setup;
    setup.toolFolder = QCoreApplication::applicationDirPath();
    setup.scriptsFolder = setup.toolFolder;
    return setup;
}
