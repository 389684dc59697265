#pragma once

#include <QString>

// The colour, sort, list-limit and reminder-panel keys of KPX-WIN32.INI.
struct DisplaySettings
{
    QString anaRenk = QStringLiteral("Mavi");
    QString siralamaOlcutu = QStringLiteral("Müşteri No");
    QString adaySiralamaOlcutu = QStringLiteral("Adı Soyadı");
    int odemeKayitBaslangic = 0;
    int odemeKayitBitis = 100;
    QString gorusulmesiGerekenlerPaneli;
};
