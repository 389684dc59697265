#pragma once

#include "data/SessionValues.h"

#include <QString>

// The session record: one per run, filled by the login dialog and read by every screen.
// The values the record rules read live in SessionValues, so there is one copy of each.
// Options of the settings files are named by their keys.
struct Oturum : SessionValues
{
    Oturum();

    // Folder of the executable, with a trailing separator.
    QString ProgramKlasoru;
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

    QString AnaRenk;
    QString InternetVar;
    QString GuncellemeIstendi;

    // The SMS gateway definitions the main window reads from sys_var when it is created.
    QString SmsGonderimUrl;
    QString SmsMsgHeader;
    QString SmsPassword;
    QString SmsUserCode;

    // CallerIdAyar.INI, section SECENEKLER (OTOMATIKBAKIYEHESAPLAMAKULLAN is in SessionValues).
    QString BALONMESAJGOSTER;
    QString BALONMESAJGOSTERMESURESI;
    QString ENONEGETIRILSINMI;
    QString EKRANDAGOSTERILSINMI;
    QString ACILISTAHATIRLATMAGOSTER;
    QString CEPTELEFONUGPRSMODEMKULLAN;
    QString WEBDENSMSSIFREMIKULLAN;
    int GPRSMODEMPORTU = 0;
    QString RESIM_YOLU;
    QString SMS_FIRMASI;
    // Section MODEM.
    QString MODEM1ADI;
    QString MODEM2ADI;
    QString MODEM1COMPORT;
    QString MODEM2COMPORT;
    QString MODEMKULLANILSINMI;
    QString CALLERIDKULLANILSINMI;
    // KPX-WIN32.INI: list, sort and panel keys.
    QString SIRALAMA_OLCUTU;
    QString ADAY_SIRALAMA_OLCUTU;
    int ODEME_KAYIT_BASLANGIC = 0;
    int ODEME_KAYIT_BITIS = 100;
    QString GORUSULMESI_GEREKENLER_PANELI;

    // Stores the folder in the platform's notation with the trailing separator.
    void setProgramKlasoru(const QString &folder);
    QString ayarKlasoru() const;
};

Oturum &oturum();

// Reads the options of CallerIdAyar.INI (SECENEKLER and MODEM) and the list, sort and
// panel keys of KPX-WIN32.INI into the session. Returns the message to show when
// GPRSMODEMPORTU is not a number (the session keeps its previous port; every other
// value is loaded all the same); empty otherwise.
QString loadOptions(Oturum &o);

// Reads the connection keys and ANA_RENK into the session, with the login's defaults.
// Returns the message to show when a stored password did not decrypt; empty otherwise.
QString loadConnection(Oturum &o);
