#pragma once

#include <QProcessEnvironment>
#include <QString>

// Where the tool finds its settings file, its archive folder and the server
// scripts. The program uses its own folder for all; tests point them elsewhere.
struct ToolSetup
{
    QString toolFolder;
    QString scriptsFolder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    QString settingsFile() const;
    static ToolSetup forApplication();
};
