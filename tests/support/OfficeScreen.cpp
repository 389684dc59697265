/*
 * Under the offscreen platform only, writes a single 1366x768 screen description to a temporary
 * file and points QT_QPA_PLATFORM at it.
 */
#include "support/OfficeScreen.h"

#include <QFile>
#include <QTemporaryDir>

void OfficeScreen::use()
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen"))
        return;
    // Lives until the program ends: the platform reads the file when it starts.
    static QTemporaryDir configDir;
    // Any failure returns with the variable untouched, so the platform keeps its default screen.
    if (!configDir.isValid())
        return;
    QFile f(configDir.filePath(QStringLiteral("screen.json")));
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false,
                "screens": [{"name": "OfisEkrani", "x": 0, "y": 0, "width": 1366, "height": 768,
                             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + f.fileName().toUtf8());
}
