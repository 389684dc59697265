#pragma once

#include "session/OptionsSettings.h"

#include <QString>

// The session record: one per run, filled by the login dialog and read by every screen.
struct Oturum
{
    // Folder of the executable, with a trailing separator.
    QString ProgramKlasoru;
    QString GirisAdi;
    QString AdiSoyadi;
    // "Yönetici" or "Kısıtlı"
    QString YazmaIzni;
    // 1 while the login dialog ends without a login, 0 after a successful login.
    int GirisIptal = 1;

    // Connection parameters of the last login attempt.
    QString VtSifre;
    QString VtKullanici;
    QString VtSunucu;
    QString VtAdi;
    QString VtProtokol;
    QString AgTuru;

    QString AnaRenk = QStringLiteral("Mavi");
    QString InternetVar = QStringLiteral("Hayır");
    QString GuncellemeIstendi = QStringLiteral("Hayır");

    // Set by the main window and the screens that own them.
    int FaturaYonu = 0;
    QString EvrakYonu = QStringLiteral("Giden");
    QString KurumKodu;
    // Key of the programme last chosen on the exam screens; kept as the text it is shown as.
    QString SecilenProgramNo;
    QString SmsHitapCumlesi;
    // The SMS gateway definitions the main window reads from sys_var when it is created.
    QString SmsGonderimUrl;
    QString SmsMsgHeader;
    QString SmsPassword;
    QString SmsUserCode;

    // Options of CallerIdAyar.INI (SECENEKLER and MODEM).
    OptionsSettings Secenekler;
    // GPRSMODEMPORTU as a number once it converted.
    int GprsModemPortu = 0;
    // List, sort and panel keys of KPX-WIN32.INI.
    QString SiralamaOlcutu = QStringLiteral("Müşteri No");
    QString AdaySiralamaOlcutu = QStringLiteral("Adı Soyadı");
    int OdemeKayitBaslangic = 0;
    int OdemeKayitBitis = 100;
    QString GorusulmesiGerekenlerPaneli;

    // Stores the folder in the platform's notation with the trailing separator.
    void setProgramKlasoru(const QString &folder);
    QString ayarKlasoru() const;
};

Oturum &oturum();

// Reads the options of CallerIdAyar.INI and the list, sort and panel keys of
// KPX-WIN32.INI into the session. Returns the message to show when GPRSMODEMPORTU is
// not a number (the other values are loaded all the same); empty otherwise.
QString loadOptions(Oturum &o);

// Reads the connection keys and ANA_RENK into the session, with the login's defaults.
// Returns the message to show when a stored password did not decrypt; empty otherwise.
QString loadConnection(Oturum &o);
