/*
 * Checks identity numbers against their two check digits and strips typed text down to its ASCII
 * digits.
 */
#include "registration/KimlikNo.h"

bool KimlikNo::gecerliMi(const QString &number)
{
    if (number.size() != 11)
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        const QChar c = number.at(i);
        // Only ASCII digits: other scripts' digits are not identity numbers.
        if (c < u'0' || c > u'9')
            return false;
        d[i] = c.unicode() - u'0';
    }
    // odd sums the 1st, 3rd, 5th, 7th and 9th digits, and even sums the 2nd to the 8th. For
    // example, odd 1 and even 0 give tenth = (10-3)%10 = 7.
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    const int tenth = (10 - (3 * odd + even) % 10) % 10;
    if (d[9] != tenth)
        return false;
    const int eleventh = (10 - (3 * (even + tenth) + odd) % 10) % 10;
    return d[10] == eleventh;
}

QString KimlikNo::yalnizRakamlar(const QString &text)
{
    QString out;
    // Only ASCII digits are kept, matching the check in gecerliMi.
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            out.append(c);
    return out;
}
