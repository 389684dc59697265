#include "mainwindow/screens/FrameCommands.h"

#include "data/DataModule.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "session/screens/TForm_kullanicilar.h"

#include <QPointer>

using namespace Qt::StringLiterals;

void installFrameScreens(TfrmAnaForm &main)
{
    main.setCommandHandler(u"kullanicilar"_s, [&main] {
        static QPointer<TForm_kullanicilar> card;
        TDataModule1 &dm = main.dataModule();
        dm.ZQuery_Users->setSql(u"Select * from opduser"_s);
        dm.ZQuery_Users->open();
        if (!card)
            card = new TForm_kullanicilar(dm, &main);
        card->show();
        card->raise();
        card->activateWindow();
    });
}
