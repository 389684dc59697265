#include "mainwindow/screens/FrameCommands.h"

#include "data/DataModule.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "report/ReportComponent.h"
#include "report/screens/TfrmRaporTasarimi.h"
#include "session/UserRules.h"
#include "session/screens/TForm_kullanicilar.h"
#include "ui/AppMessages.h"

#include <QPointer>

using namespace Qt::StringLiterals;

void installFrameScreens(TfrmAnaForm &main)
{
    main.setCommandHandler(u"kullanicilar"_s, [&main] {
        static QPointer<TForm_kullanicilar> card;
        TDataModule1 &dm = main.dataModule();
        UserRules::openUsers(dm);
        if (!card)
            card = new TForm_kullanicilar(dm, &main);
        card->show();
        card->raise();
        card->activateWindow();
    });

    // The designer edits the template printed last; before any print there is
    // nothing to edit.
    main.setCommandHandler(u"raporTasarimi"_s, [&main] {
        if (!main.report().isTemplateLoaded()) {
            AppMessages::info(u"Tasarlanacak bir rapor yok. Önce bir rapor görüntüleyin; "
                              u"Rapor Tasarımı son görüntülenen raporun şablonunu açar."_s,
                              QString(), &main);
            return;
        }
        TfrmRaporTasarimi designer(main.report(), &main);
        designer.exec();
    });
}
