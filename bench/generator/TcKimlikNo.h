#pragma once

#include <QString>
#include <array>

// Turkish national identity numbers: eleven digits, the first not zero, the last two
// check digits over the first nine and ten.
namespace TcKimlikNo {

// The two check digits (d10, d11) for the first nine digits.
std::array<int, 2> checkDigits(const std::array<int, 9> &first);
// The full number for the first nine digits.
QString complete(const std::array<int, 9> &first);
bool isValid(const QString &number);

} // namespace TcKimlikNo
