#pragma once

#include "data/Money.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Rules of the cash register `kasa`.
class Kasa
{
public:
    // In minus out; a missing amount counts 0. The carry-over amount stays out.
    static Money kalanTutari(std::optional<Money> giris, std::optional<Money> cikis);

    // Receipt template of a movement by its kind; empty for a carry-over.
    static QString makbuzSablonu(const QString &islemTipi);

    // Name of the company with the code, cut to the length of `isimsoy`; nullopt
    // when no company has it.
    static std::optional<QString> firmaIsmi(QSqlDatabase db, const QString &kod);

    // Till balance: cash in minus cash out over the rows not deleted, paid in cash
    // (and by credit card when asked). One aggregate query, exact to the kuruş.
    static std::optional<Money> DevirTutariniHesapla(QSqlDatabase db, bool krediKartiDahil,
                                                     QString *error = nullptr);
};
