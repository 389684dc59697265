#include "session/Oturum.h"

#include "session/AyarDosyalari.h"

#include <QDir>

void Oturum::setProgramKlasoru(const QString &folder)
{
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
    static Oturum instance;
    return instance;
}

QString loadOptions(Oturum &o)
{
    const QString dir = o.ayarKlasoru();
    o.Secenekler = AyarDosyalari::readOptions(dir);
    const DisplaySettings display = AyarDosyalari::readDisplay(dir);
    o.SiralamaOlcutu = display.siralamaOlcutu;
    o.AdaySiralamaOlcutu = display.adaySiralamaOlcutu;
    o.OdemeKayitBaslangic = display.odemeKayitBaslangic;
    o.OdemeKayitBitis = display.odemeKayitBitis;
    o.GorusulmesiGerekenlerPaneli = display.gorusulmesiGerekenlerPaneli;
    QString error;
    if (const auto port = o.Secenekler.gprsModemPortNo(&error))
        o.GprsModemPortu = *port;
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
    o.AnaRenk = AyarDosyalari::readDisplay(dir).anaRenk;
    return c.hata;
}
