#pragma once

#include "data/Money.h"

#include <QString>
#include <QVariant>

// Turns field values into the text a template prints. Hints (after "|" in a
// placeholder): "para" 1.234,56; "sayi" 1.234,5; "tarih" 05.03.2024; "saat" 14:30;
// "tarihsaat"; "tarih:dd MMMM yyyy" (Turkish month names); "buyuk" upper case; "tl"
// amount in words ended with the currency when it carries none.
class ReportValueFormat
{
public:
    // False for a hint this class does not know (the value is then printed as
    // without a hint).
    static bool isKnownHint(const QString &hint);
    static QString format(const QVariant &value, const QString &hint = QString());
    // A column sum: money by default, "sayi" for counts and quantities.
    static QString formatSum(Money sum, const QString &hint = QString());
    // Lower-case ASCII form for comparing keywords typed with or without
    // Turkish letters ("Yön", "yon").
    static QString fold(const QString &text);
};
