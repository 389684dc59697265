#pragma once

#include <QString>

// The part of the session record that the record rules read. The session record
// (`Oturum`) extends it, so there is one copy of each value.
struct SessionValues
{
    QString GirisAdi;
    int FaturaYonu = 0;          // 1 sales, -1 purchase, 0 all
    QString EvrakYonu;           // "Gelen", "Giden" or "Tümü"
    QString SmsHitapCumlesi;
    QString KurumKodu;
    QString SecilenProgramNo;
    QString OTOMATIKBAKIYEHESAPLAMAKULLAN; // "Evet" = balances are computed

    bool otomatikBakiye() const { return OTOMATIKBAKIYEHESAPLAMAKULLAN == QStringLiteral("Evet"); }
};
