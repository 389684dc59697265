#pragma once

#include "data/Money.h"

#include <QString>

// Capitalised Turkish words for counts and amounts, written together as on
// official papers ("BinİkiYüzOtuzDört").
namespace LodraConUtil {

// Words of |value| rounded to a whole number (halves away from zero); zero gives
// an empty text. Magnitudes from 10^24 up, and NaN, have no words: empty text.
QString SayiyiYaziyaCevir(double value);

// Words of a whole number given as decimal digits (no sign); the exact form used
// for money. More than 24 digits gives an empty text.
QString SayiyiYaziyaCevir(const QString &digits);

// Amount with a unit and a sub-unit name, e.g. ("TL", "Krş", 2, 1234.50) gives
// "BinİkiYüzOtuzDörtTL ElliKrş". With decimals <= 0 the fraction is ignored;
// otherwise the amount is first rounded to that many decimals (halves to even),
// so the sub-unit never reaches a whole unit.
QString TutariYaziyaCevir(const QString &unit, const QString &subUnit, int decimals, Money amount);

} // namespace LodraConUtil
