/*
 * Builds the per-run session record and fills it from the settings files. The constructor uses the
 * display defaults, the `oturum()` accessor gives the single shared instance, and `loadOptions`
 * and `loadConnection` copy values read by `AyarDosyalari` from the settings folder that
 * `ayarKlasoru` derives from `ProgramKlasoru`. `setProgramKlasoru` must be called before either
 * loader, since both depend on that folder.
 */
#include "session/Oturum.h"

#include "session/AyarDosyalari.h"

#include <QDir>

using namespace Qt::StringLiterals;

Oturum::Oturum()
{
    // A default-constructed `DisplaySettings` supplies the starting colour and sort keys until the
    // files are read.
    const DisplaySettings defaults;
    EvrakYonu = u"Giden"_s;
    AnaRenk = defaults.anaRenk;
    InternetVar = u"Hayır"_s;
    GuncellemeIstendi = u"Hayır"_s;
    SIRALAMA_OLCUTU = defaults.siralamaOlcutu;
    ADAY_SIRALAMA_OLCUTU = defaults.adaySiralamaOlcutu;
}

void Oturum::setProgramKlasoru(const QString &folder)
{
    // Example on Windows: "C:/Prog" becomes "C:\Prog\"; a path that already ends with a separator
    // gets no second one.
    ProgramKlasoru = QDir::toNativeSeparators(QDir(folder).absolutePath());
    if (!ProgramKlasoru.endsWith(QDir::separator()))
        ProgramKlasoru += QDir::separator();
}

QString Oturum::ayarKlasoru() const
{
    return AyarDosyalari::ayarKlasoru(ProgramKlasoru);
}

Oturum &oturum()
{
    // A function-local static, created on first call and shared by every caller for the rest of
    // the run.
    static Oturum instance;
    return instance;
}

QString loadOptions(Oturum &o)
{
    const QString dir = o.ayarKlasoru();
    const OptionsSettings s = AyarDosyalari::readOptions(dir);
    o.BALONMESAJGOSTER = s.balonMesajGoster;
    o.BALONMESAJGOSTERMESURESI = s.balonMesajGostermeSuresi;
    o.ENONEGETIRILSINMI = s.enOneGetirilsinMi;
    o.EKRANDAGOSTERILSINMI = s.ekrandaGosterilsinMi;
    o.ACILISTAHATIRLATMAGOSTER = s.acilistaHatirlatmaGoster;
    o.CEPTELEFONUGPRSMODEMKULLAN = s.cepTelefonuGprsModemKullan;
    o.WEBDENSMSSIFREMIKULLAN = s.webdenSmsSifremiKullan;
    o.RESIM_YOLU = s.resimYolu;
    o.SMS_FIRMASI = s.smsFirmasi;
    o.OTOMATIKBAKIYEHESAPLAMAKULLAN = s.otomatikBakiyeHesaplamaKullan;
    o.MODEM1ADI = s.modem1Adi;
    o.MODEM2ADI = s.modem2Adi;
    o.MODEM1COMPORT = s.modem1ComPort;
    o.MODEM2COMPORT = s.modem2ComPort;
    o.MODEMKULLANILSINMI = s.modemKullanilsinMi;
    o.CALLERIDKULLANILSINMI = s.callerIdKullanilsinMi;

    const DisplaySettings display = AyarDosyalari::readDisplay(dir);
    o.SIRALAMA_OLCUTU = display.siralamaOlcutu;
    o.ADAY_SIRALAMA_OLCUTU = display.adaySiralamaOlcutu;
    o.ODEME_KAYIT_BASLANGIC = display.odemeKayitBaslangic;
    o.ODEME_KAYIT_BITIS = display.odemeKayitBitis;
    o.GORUSULMESI_GEREKENLER_PANELI = display.gorusulmesiGerekenlerPaneli;

    QString error;
    // The port is assigned only when it parses, so an invalid value keeps the session's previous
    // port.
    if (const auto port = s.gprsModemPortNo(&error))
        o.GPRSMODEMPORTU = *port;
    return error;
}

QString loadConnection(Oturum &o)
{
    const QString dir = o.ayarKlasoru();
    const ConnectionSettings c = AyarDosyalari::readForLogin(dir);
    o.VtSifre = c.password;
    o.VtKullanici = c.userName;
    o.VtSunucu = c.dbServer;
    o.VtAdi = c.dbName;
    o.VtProtokol = c.dbType;
    o.AgTuru = c.vtNetworkType;
    // Only `ANA_RENK` is taken from the display settings here; the other display keys are loaded
    // by `loadOptions`.
    o.AnaRenk = AyarDosyalari::readDisplay(dir).anaRenk;
    return c.hata;
}
