#pragma once

#include <QString>
#include <optional>

// Sections SECENEKLER and MODEM of CallerIdAyar.INI, as text. Yes/no keys hold
// "Evet" or "Hayır"; only the exact text "Evet" means yes.
struct OptionsSettings
{
    QString balonMesajGoster;
    QString balonMesajGostermeSuresi;
    QString enOneGetirilsinMi;
    QString ekrandaGosterilsinMi;
    QString acilistaHatirlatmaGoster;
    QString cepTelefonuGprsModemKullan;
    QString webdenSmsSifremiKullan;
    QString gprsModemPortu = QStringLiteral("0");
    QString resimYolu;
    QString smsFirmasi;
    QString otomatikBakiyeHesaplamaKullan;

    QString modem1Adi;
    QString modem2Adi;
    QString modem1ComPort;
    QString modem2ComPort;
    QString modemKullanilsinMi;
    QString callerIdKullanilsinMi;

    // GPRSMODEMPORTU as a number; a value that is not a whole number gives nullopt and
    // "Com port numarası sayı olmalıdır: <value>" in *error.
    std::optional<int> gprsModemPortNo(QString *error = nullptr) const;

    static bool evet(const QString &value) { return value == QStringLiteral("Evet"); }
};
