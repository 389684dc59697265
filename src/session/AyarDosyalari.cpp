/*
 * Maps the two settings files under the Ayarlar folder, KPX-WIN32.INI and CallerIdAyar.INI, onto
 * typed structs. Each reader opens an IniFile and reads key by key, supplying its own default
 * where it has one. Each writer builds key/value pairs for one section and passes them to
 * writeKeys, which makes a single IniFile::write call. Passwords go through a ProtectedValue built
 * from the Ayarlar folder: they are protected before writing and unprotected on reading, and
 * failures come back as message text.
 */
#include "session/AyarDosyalari.h"

#include "session/IniFile.h"
#include "session/ProtectedValue.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Section names shared by several readers and writers; the display sections are written inline.
const QString Security = u"SECURITY"_s;
const QString Secenekler = u"SECENEKLER"_s;
const QString Modem = u"MODEM"_s;

// Per-caller defaults for the SECURITY keys, in field order; readForLogin and readForDialog pass
// different sets.
struct ConnectionDefaults
{
    QString dbServer, dbName, userName, dbType, vtNetworkType, soap, exProvider, autoLogin;
};

// A stored value that does not unprotect reads as empty and sets hata. Both passwords report into
// the same field, so one failure is enough to set it.
QString unprotected(const ProtectedValue &protector, const QString &stored, QString &hata)
{
    if (const auto plain = protector.unprotect(stored))
        return *plain;
    hata = ProtectedValue::undecryptableMessage();
    return QString();
}

// Each SECURITY key with a default takes it from d; AUTO_LOGIN_USER and DB_YOLU are read without
// one.
ConnectionSettings readConnection(const QString &ayarKlasoru, const ConnectionDefaults &d)
{
    const IniFile ini(AyarDosyalari::kpxDosyasi(ayarKlasoru));
    const ProtectedValue protector(ayarKlasoru);
    ConnectionSettings s;
    s.dbServer = ini.read(Security, u"DB_SERVER"_s, d.dbServer);
    s.dbName = ini.read(Security, u"DB_NAME"_s, d.dbName);
    s.userName = ini.read(Security, u"USERNAME"_s, d.userName);
    s.password = unprotected(protector, ini.read(Security, u"PASSWORD"_s), s.hata);
    s.dbType = ini.read(Security, u"DB_TYPE"_s, d.dbType);
    s.vtNetworkType = ini.read(Security, u"VT_NETWORK_TYPE"_s, d.vtNetworkType);
    s.soap = ini.read(Security, u"SOAP"_s, d.soap);
    s.exProvider = ini.read(Security, u"EX_PROVIDER"_s, d.exProvider);
    s.autoLogin = ini.read(Security, u"AUTO_LOGIN"_s, d.autoLogin);
    s.autoLoginUser = ini.read(Security, u"AUTO_LOGIN_USER"_s);
    s.autoLoginPassword = unprotected(protector, ini.read(Security, u"AUTO_LOGIN_PASSWORD"_s), s.hata);
    s.dbYolu = ini.read(Security, u"DB_YOLU"_s);
    return s;
}

// On failure out is left untouched, and error, when given, gets the reason behind a Turkish
// prefix.
bool protectInto(const QString &ayarKlasoru, const QString &plain, QString &out, QString *error)
{
    QString reason;
    const auto stored = ProtectedValue(ayarKlasoru).protect(plain, &reason);
    if (!stored) {
        if (error)
            *error = u"Şifre korunarak kaydedilemedi: %1"_s.arg(reason);
        return false;
    }
    out = *stored;
    return true;
}

// When error is given it is always set: cleared on success, or on failure filled with the file's
// native path and the IniFile's error text.
bool writeKeys(const QString &file, const QString &section, const IniFile::KeyValues &values, QString *error)
{
    IniFile ini(file);
    const bool ok = ini.write(section, values);
    if (error)
        *error =
            ok ? QString()
               : u"Ayar dosyası yazılamadı: %1 (%2)"_s.arg(QDir::toNativeSeparators(file), ini.errorString());
    return ok;
}

// The text is trimmed before parsing: " 25 " gives 25, while "", "abc" or "2.5" give fallback.
int wholeNumber(const QString &text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

QString AyarDosyalari::ayarKlasoru(const QString &programKlasoru)
{
    // E.g. "C:/Velunat" gives "C:/Velunat/Ayarlar"; QDir::filePath joins with '/'.
    return QDir(programKlasoru).filePath(u"Ayarlar"_s);
}

QString AyarDosyalari::kpxDosyasi(const QString &ayarKlasoru)
{
    return QDir(ayarKlasoru).filePath(u"KPX-WIN32.INI"_s);
}

QString AyarDosyalari::callerIdDosyasi(const QString &ayarKlasoru)
{
    return QDir(ayarKlasoru).filePath(u"CallerIdAyar.INI"_s);
}

ConnectionSettings AyarDosyalari::readForLogin(const QString &ayarKlasoru)
{
    // Login defaults: server and database name both "localhost", user "sa", type "MySQL", network
    // type "0", and SOAP, EX_PROVIDER and AUTO_LOGIN empty.
    return readConnection(ayarKlasoru, {u"localhost"_s, u"localhost"_s, u"sa"_s, u"MySQL"_s, u"0"_s,
                                        QString(), QString(), QString()});
}

ConnectionSettings AyarDosyalari::readForDialog(const QString &ayarKlasoru)
{
    // The deployment's default database password is not built in: it stays empty and
    // the local server's set-up writes the real one.
    return readConnection(ayarKlasoru, {u"localhost"_s, u"VelunatNefta7Data"_s, u"root"_s, u"mysql-5"_s,
                                        u"0"_s, u"localhost"_s, u"N"_s, u"N"_s});
}

bool AyarDosyalari::writeFromDialog(const QString &ayarKlasoru, const ConnectionSettings &s, QString *error)
{
    QString password, autoLoginPassword;
    // Both passwords are protected before anything is written. The || stops at the first failure,
    // so a failed PASSWORD leaves the file unwritten and AUTO_LOGIN_PASSWORD is never tried.
    if (!protectInto(ayarKlasoru, s.password, password, error) ||
        !protectInto(ayarKlasoru, s.autoLoginPassword, autoLoginPassword, error))
        return false;
    return writeKeys(kpxDosyasi(ayarKlasoru), Security,
                     {{u"PASSWORD"_s, password},
                      {u"DB_SERVER"_s, s.dbServer},
                      {u"USERNAME"_s, s.userName},
                      {u"DB_NAME"_s, s.dbName},
                      {u"SOAP"_s, s.soap},
                      {u"DB_TYPE"_s, s.dbType},
                      {u"AUTO_LOGIN"_s, s.autoLogin},
                      {u"AUTO_LOGIN_USER"_s, s.autoLoginUser},
                      {u"AUTO_LOGIN_PASSWORD"_s, autoLoginPassword},
                      {u"EX_PROVIDER"_s, s.exProvider},
                      {u"VT_NETWORK_TYPE"_s, s.vtNetworkType}},
                     error);
}

bool AyarDosyalari::writeForServer(const QString &ayarKlasoru, const ConnectionSettings &s, QString *error)
{
    QString password;
    if (!protectInto(ayarKlasoru, s.password, password, error))
        return false;
    // DB_TYPE is fixed to "mysql-5" whatever settings.dbType holds. DB_YOLU is passed even when
    // empty, as happens when the tool got no --db-yolu.
    return writeKeys(kpxDosyasi(ayarKlasoru), Security,
                     {{u"DB_SERVER"_s, s.dbServer},
                      {u"DB_NAME"_s, s.dbName},
                      {u"USERNAME"_s, s.userName},
                      {u"PASSWORD"_s, password},
                      {u"DB_TYPE"_s, u"mysql-5"_s},
                      {u"DB_YOLU"_s, s.dbYolu}},
                     error);
}

OptionsSettings AyarDosyalari::readOptions(const QString &ayarKlasoru)
{
    // Options are read from CallerIdAyar.INI, not KPX-WIN32.INI. Only GPRSMODEMPORTU has a default
    // ("0").
    const IniFile ini(callerIdDosyasi(ayarKlasoru));
    OptionsSettings o;
    o.balonMesajGoster = ini.read(Secenekler, u"BALONMESAJGOSTER"_s);
    o.balonMesajGostermeSuresi = ini.read(Secenekler, u"BALONMESAJGOSTERMESURESI"_s);
    o.enOneGetirilsinMi = ini.read(Secenekler, u"ENONEGETIRILSINMI"_s);
    o.ekrandaGosterilsinMi = ini.read(Secenekler, u"EKRANDAGOSTERILSINMI"_s);
    o.acilistaHatirlatmaGoster = ini.read(Secenekler, u"ACILISTAHATIRLATMAGOSTER"_s);
    o.cepTelefonuGprsModemKullan = ini.read(Secenekler, u"CEPTELEFONUGPRSMODEMKULLAN"_s);
    o.webdenSmsSifremiKullan = ini.read(Secenekler, u"WEBDENSMSSIFREMIKULLAN"_s);
    o.gprsModemPortu = ini.read(Secenekler, u"GPRSMODEMPORTU"_s, u"0"_s);
    o.resimYolu = ini.read(Secenekler, u"RESIM_YOLU"_s);
    o.smsFirmasi = ini.read(Secenekler, u"SMS_FIRMASI"_s);
    o.otomatikBakiyeHesaplamaKullan = ini.read(Secenekler, u"OTOMATIKBAKIYEHESAPLAMAKULLAN"_s);
    o.modem1Adi = ini.read(Modem, u"MODEM1ADI"_s);
    o.modem2Adi = ini.read(Modem, u"MODEM2ADI"_s);
    o.modem1ComPort = ini.read(Modem, u"MODEM1COMPORT"_s);
    o.modem2ComPort = ini.read(Modem, u"MODEM2COMPORT"_s);
    o.modemKullanilsinMi = ini.read(Modem, u"MODEMKULLANILSINMI"_s);
    o.callerIdKullanilsinMi = ini.read(Modem, u"CALLERIDKULLANILSINMI"_s);
    return o;
}

bool AyarDosyalari::writeOptions(const QString &ayarKlasoru, const OptionsSettings &o, QString *error)
{
    // Only SECENEKLER values are passed; the MODEM values that readOptions returns are not written
    // here.
    return writeKeys(callerIdDosyasi(ayarKlasoru), Secenekler,
                     {{u"BALONMESAJGOSTER"_s, o.balonMesajGoster},
                      {u"BALONMESAJGOSTERMESURESI"_s, o.balonMesajGostermeSuresi},
                      {u"ENONEGETIRILSINMI"_s, o.enOneGetirilsinMi},
                      {u"EKRANDAGOSTERILSINMI"_s, o.ekrandaGosterilsinMi},
                      {u"ACILISTAHATIRLATMAGOSTER"_s, o.acilistaHatirlatmaGoster},
                      {u"CEPTELEFONUGPRSMODEMKULLAN"_s, o.cepTelefonuGprsModemKullan},
                      {u"OTOMATIKBAKIYEHESAPLAMAKULLAN"_s, o.otomatikBakiyeHesaplamaKullan},
                      {u"WEBDENSMSSIFREMIKULLAN"_s, o.webdenSmsSifremiKullan},
                      {u"GPRSMODEMPORTU"_s, o.gprsModemPortu},
                      {u"RESIM_YOLU"_s, o.resimYolu},
                      {u"SMS_FIRMASI"_s, o.smsFirmasi}},
                     error);
}

bool AyarDosyalari::writeOtomatikBakiyeHesaplama(const QString &ayarKlasoru, const QString &value,
                                                 QString *error)
{
    // Writes only this one key of SECENEKLER.
    return writeKeys(callerIdDosyasi(ayarKlasoru), Secenekler, {{u"OTOMATIKBAKIYEHESAPLAMAKULLAN"_s, value}},
                     error);
}

DisplaySettings AyarDosyalari::readDisplay(const QString &ayarKlasoru)
{
    const IniFile ini(kpxDosyasi(ayarKlasoru));
    // Defaults come from a default-constructed DisplaySettings, so the struct's initialisers
    // decide what a missing key reads as: "Mavi", "Müşteri No", "Adı Soyadı", 0 and 100.
    const DisplaySettings d;
    DisplaySettings s;
    s.anaRenk = ini.read(u"RENK"_s, u"ANA_RENK"_s, d.anaRenk);
    s.siralamaOlcutu = ini.read(u"SIRALAMA"_s, u"SIRALAMA_OLCUTU"_s, d.siralamaOlcutu);
    s.adaySiralamaOlcutu = ini.read(u"SIRALAMA"_s, u"ADAY_SIRALAMA_OLCUTU"_s, d.adaySiralamaOlcutu);
    // A limit that is not a whole number falls back to its default rather than failing the login.
    s.odemeKayitBaslangic =
        wholeNumber(ini.read(u"LIMIT"_s, u"ODEME_KAYIT_BASLANGIC"_s), d.odemeKayitBaslangic);
    // E.g. " 250" reads as 250, while a missing value or "yüz" gives 100.
    s.odemeKayitBitis = wholeNumber(ini.read(u"LIMIT"_s, u"ODEME_KAYIT_BITIS"_s), d.odemeKayitBitis);
    // The reminder panel key is read without a default.
    s.gorusulmesiGerekenlerPaneli = ini.read(u"HATIRLATMA"_s, u"GORUSULMESI_GEREKENLER_PANELI"_s);
    return s;
}

bool AyarDosyalari::writeAnaRenk(const QString &ayarKlasoru, const QString &value, QString *error)
{
    return writeKeys(kpxDosyasi(ayarKlasoru), u"RENK"_s, {{u"ANA_RENK"_s, value}}, error);
}

bool AyarDosyalari::writeSiralamaOlcutu(const QString &ayarKlasoru, const QString &value, QString *error)
{
    return writeKeys(kpxDosyasi(ayarKlasoru), u"SIRALAMA"_s, {{u"SIRALAMA_OLCUTU"_s, value}}, error);
}

bool AyarDosyalari::writeAdaySiralamaOlcutu(const QString &ayarKlasoru, const QString &value, QString *error)
{
    return writeKeys(kpxDosyasi(ayarKlasoru), u"SIRALAMA"_s, {{u"ADAY_SIRALAMA_OLCUTU"_s, value}}, error);
}

bool AyarDosyalari::writeOdemeKayitLimitleri(const QString &ayarKlasoru, int baslangic, int bitis,
                                             QString *error)
{
    // The limits are written as decimal text, which wholeNumber in readDisplay parses back
    // unchanged.
    return writeKeys(kpxDosyasi(ayarKlasoru), u"LIMIT"_s,
                     {{u"ODEME_KAYIT_BASLANGIC"_s, QString::number(baslangic)},
                      {u"ODEME_KAYIT_BITIS"_s, QString::number(bitis)}},
                     error);
}

bool AyarDosyalari::writeGorusulmesiGerekenlerPaneli(const QString &ayarKlasoru, const QString &value,
                                                     QString *error)
{
    return writeKeys(kpxDosyasi(ayarKlasoru), u"HATIRLATMA"_s, {{u"GORUSULMESI_GEREKENLER_PANELI"_s, value}},
                     error);
}
