#pragma once

#include "session/ConnectionSettings.h"
#include "session/DisplaySettings.h"
#include "session/OptionsSettings.h"

#include <QString>

// The two per-PC settings files under Ayarlar and the typed readers and writers of
// their keys. Every function takes the Ayarlar folder. Each reader applies its own
// defaults: the login, the connection dialog and the backup tool differ.
class AyarDosyalari
{
public:
    static QString ayarKlasoru(const QString &programKlasoru);
    static QString kpxDosyasi(const QString &ayarKlasoru);
    static QString callerIdDosyasi(const QString &ayarKlasoru);

    // SECURITY as the login reads it; keys only the dialog uses are left empty.
    static ConnectionSettings readForLogin(const QString &ayarKlasoru);
    // SECURITY as the connection dialog proposes it.
    static ConnectionSettings readForDialog(const QString &ayarKlasoru);
    // The keys the connection dialog's "&Tamam" writes, passwords protected, in one
    // replacement of the file. Nothing is written when a password cannot be protected.
    static bool writeFromDialog(const QString &ayarKlasoru, const ConnectionSettings &settings,
                                QString *error = nullptr);
    // What the local server's set-up writes: server, database, user, password, the
    // protocol "mysql-5" and the data folder.
    static bool writeForServer(const QString &ayarKlasoru, const ConnectionSettings &settings,
                               QString *error = nullptr);

    static OptionsSettings readOptions(const QString &ayarKlasoru);
    // The SECENEKLER keys the definitions screen saves (MODEM is never edited).
    static bool writeOptions(const QString &ayarKlasoru, const OptionsSettings &options,
                             QString *error = nullptr);
    static bool writeOtomatikBakiyeHesaplama(const QString &ayarKlasoru, const QString &value,
                                             QString *error = nullptr);

    static DisplaySettings readDisplay(const QString &ayarKlasoru);
    static bool writeAnaRenk(const QString &ayarKlasoru, const QString &value, QString *error = nullptr);
    static bool writeSiralamaOlcutu(const QString &ayarKlasoru, const QString &value,
                                    QString *error = nullptr);
    static bool writeAdaySiralamaOlcutu(const QString &ayarKlasoru, const QString &value,
                                        QString *error = nullptr);
    static bool writeOdemeKayitLimitleri(const QString &ayarKlasoru, int baslangic, int bitis,
                                         QString *error = nullptr);
    static bool writeGorusulmesiGerekenlerPaneli(const QString &ayarKlasoru, const QString &value,
                                                 QString *error = nullptr);
};
