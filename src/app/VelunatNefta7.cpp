#include "data/DataModule.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "session/AppInfo.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "session/screens/TAcilisFormu.h"
#include "session/screens/TKullaniciGirisiFormu.h"
#include "ui/AppMessages.h"
#include "ui/MessageBoxSink.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VelunatNefta7"));
    // No display name: the window manager would add it to every caption and cut
    // the captions themselves ("Bağlantı Aya...").
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QTranslator qtTr;
    if (qtTr.load(QLocale(QLocale::Turkish), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTr);
    // Glyphs snapped to whole pixels: at office font sizes the dots of Ö, Ü and İ
    // otherwise fade to a grey that reads as O, U and I.
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor"))
        QIcon::setThemeName(QStringLiteral("breeze"));

    Oturum &session = oturum();
    session.setProgramKlasoru(QCoreApplication::applicationDirPath());

    SingleInstance guard(AppInfo::title());
    if (!guard.TekKopyaDenetimi([] {
            return AppMessages::ask(QStringLiteral("Program zaten çalışıyor... Kapatılsın mı?"),
                                    MessageSink::Icon::Question, QStringLiteral("Velunat Nefta 7 Programı"));
        }))
        return 0;

    auto *splash = new TAcilisFormu(session.ProgramKlasoru);
    splash->show();
    QApplication::processEvents();

    TDataModule1 dm;
    MessageBoxSink sink;
    dm.setMessageSink(&sink);
    dm.setSession(&session);

    const bool allowFixDb = QCoreApplication::arguments().contains(QStringLiteral("allowfixdb"), Qt::CaseInsensitive);
    int rc = 0;
    {
        TKullaniciGirisiFormu login(dm, session, allowFixDb);
        splash->raise();
        if (login.exec() != QDialog::Accepted || session.GirisIptal == 1) {
            delete splash;
            SingleInstance::ProgramiSonlandir();
            return 0;
        }
    }
    TfrmAnaForm main(dm, session);
    main.show();
    delete splash;
    rc = QApplication::exec();
    return rc;
}
