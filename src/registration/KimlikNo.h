#pragma once

#include <QString>

// Turkish identity numbers: eleven digits whose last two are check digits.
class KimlikNo
{
public:
    // Exactly eleven digits whose tenth and eleventh digits follow the check rule.
    static bool gecerliMi(const QString &number);
    // Only the digits of a typed text (editors accept digits only).
    static QString yalnizRakamlar(const QString &text);
};
