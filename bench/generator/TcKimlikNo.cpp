/*
 * Computes and checks the two check digits of an eleven-digit identity number. The tenth digit
 * comes from a weighted difference of the odd-position and even-position digit sums, and the
 * eleventh from the sum of the first ten.
 */
#include "generator/TcKimlikNo.h"

namespace TcKimlikNo {

std::array<int, 2> checkDigits(const std::array<int, 9> &d)
{
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // The difference is often negative; the rule wants the mathematical remainder.
    const int d10 = ((odd * 7 - even) % 10 + 10) % 10;
    int sum = d10;
    for (int x : d)
        sum += x;
    return {d10, sum % 10};
}

QString complete(const std::array<int, 9> &first)
{
    QString s;
    s.reserve(11);
    for (int x : first)
        s.append(QChar(u'0' + x));
    const auto check = checkDigits(first);
    s.append(QChar(u'0' + check[0]));
    s.append(QChar(u'0' + check[1]));
    return s;
}

bool isValid(const QString &number)
{
    if (number.size() != 11)
        return false;
    std::array<int, 9> first{};
    for (int i = 0; i < 11; ++i) {
        const QChar c = number[i];
        if (c < u'0' || c > u'9')
            return false;
        if (i < 9)
            first[i] = c.unicode() - u'0';
    }
    // A leading zero fails the check even when both check digits match.
    if (first[0] == 0)
        return false;
    const auto check = checkDigits(first);
    return number[9].unicode() - u'0' == check[0] && number[10].unicode() - u'0' == check[1];
}

} // namespace TcKimlikNo
