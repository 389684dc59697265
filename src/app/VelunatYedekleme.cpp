/*
 * Opens the backup tool's window, set up by ToolSetup::forApplication(), and runs the event loop.
 */
#include "backup/ToolSetup.h"
#include "backup/screens/TfmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TfmMain window(ToolSetup::forApplication());
    window.show();
    return app.exec();
}
