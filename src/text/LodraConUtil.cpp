/*
 * Turns whole numbers and money amounts into capitalised Turkish words with no spaces. The
 * digit-string SayiyiYaziyaCevir spells over a fixed 24-digit frame. The double overload and
 * TutariYaziyaCevir only reduce their input to such digit strings, and TutariYaziyaCevir adds the
 * unit, the sub-unit and Eksi around the words.
 */
#include "text/LodraConUtil.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace LodraConUtil {

namespace {

// Twenty-four digits make eight groups of three, one for each name in groups().
constexpr int MaxDigits = 24;
// Money keeps four decimals; more decimals only append zeros to the sub-unit.
constexpr int MaxDecimals = 18;

const std::array<QString, 10> &hundreds()
{
    static const std::array<QString, 10> words{u""_s,         u"Yüz"_s,     u"İkiYüz"_s,  u"ÜçYüz"_s,
                                               u"DörtYüz"_s,  u"BeşYüz"_s,  u"AltıYüz"_s, u"YediYüz"_s,
                                               u"SekizYüz"_s, u"DokuzYüz"_s};
    return words;
}

const std::array<QString, 10> &tens()
{
    static const std::array<QString, 10> words{u""_s,     u"On"_s,     u"Yirmi"_s,  u"Otuz"_s,   u"Kırk"_s,
                                               u"Elli"_s, u"Altmış"_s, u"Yetmiş"_s, u"Seksen"_s, u"Doksan"_s};
    return words;
}

const std::array<QString, 10> &ones()
{
    static const std::array<QString, 10> words{u""_s,    u"Bir"_s,  u"İki"_s,  u"Üç"_s,    u"Dört"_s,
                                               u"Beş"_s, u"Altı"_s, u"Yedi"_s, u"Sekiz"_s, u"Dokuz"_s};
    return words;
}

// The eight three-digit groups of a 24-digit number, most significant first.
const std::array<QString, 8> &groups()
{
    static const std::array<QString, 8> words{u"KatTrilyar"_s, u"Trilyar"_s, u"KatTrilyon"_s, u"Trilyon"_s,
                                              u"Milyar"_s,     u"Milyon"_s,  u"Bin"_s,        u""_s};
    return words;
}

QString digitsOf(std::int64_t n)
{
    // llabs(INT64_MIN) is undefined; go through the unsigned value.
    const std::uint64_t u = n < 0 ? std::uint64_t(0) - std::uint64_t(n) : std::uint64_t(n);
    return QString::number(qulonglong(u));
}

} // namespace

QString SayiyiYaziyaCevir(const QString &digits)
{
    QString d = digits;
    // Any sign, space or other non-digit gives empty text.
    for (const QChar c : d) {
        if (c < u'0' || c > u'9')
            return {};
    }
    while (d.startsWith(u'0'))
        d.remove(0, 1);
    // Empty input or all zeros leave nothing after stripping, so the result is empty text.
    if (d.isEmpty() || d.size() > MaxDigits)
        return {};
    // Padding puts group g at characters g*3 to g*3+2. 1234 becomes twenty zeros followed by 1234,
    // so group 6 is "001" and group 7 is "234".
    d = d.rightJustified(MaxDigits, u'0');

    QString result;
    for (int g = 0; g < 8; ++g) {
        const auto digit = [&](int i) { return d.at(g * 3 + i).unicode() - u'0'; };
        QString words = hundreds()[digit(0)] + tens()[digit(1)] + ones()[digit(2)];
        if (!words.isEmpty())
            words += groups()[g];
        // Only a thousands group of exactly 001 is shortened: 1234 gives BinİkiYüzOtuzDört, while
        // 101000 keeps YüzBirBin.
        if (words == u"BirBin"_s)
            words = u"Bin"_s;
        result += words;
    }
    return result;
}

QString SayiyiYaziyaCevir(double value)
{
    if (!std::isfinite(value))
        return {};
    const double r = std::round(std::fabs(value));
    if (r >= 1e24)
        return {};
    if (r < 1e18)
        return SayiyiYaziyaCevir(QString::number(qulonglong(r)));
    // Beyond 18 significant digits only zeros are written.
    const QString sci = QString::number(r, 'e', 17); // d.ddddddddddddddddde+NN
    const qsizetype e = sci.indexOf(u'e');
    const int exponent = sci.mid(e + 1).toInt();
    QString mantissa = sci.left(e);
    mantissa.remove(u'.');
    // The mantissa holds eighteen significant digits, and exponent minus 17 zeros follow it.
    // 1.5e20 gives 15 and sixteen zeros, plus three more zeros: 21 digits in all.
    return SayiyiYaziyaCevir(mantissa + QString(exponent - 17, u'0'));
}

QString TutariYaziyaCevir(const QString &unit, const QString &subUnit, int decimals, Money amount)
{
    std::int64_t units = amount.units();
    QString fracDigits; // the sub-unit count as digits, without sign
    int fracSign = 0;
    if (decimals > 0) {
        decimals = std::min(decimals, MaxDecimals);
        // Rounding is needed only when fewer decimals are shown than the four Money keeps. frac
        // then takes the sign of units, as the C++ remainder does.
        if (decimals < 4)
            units = amount.rounded(decimals).units();
        const std::int64_t frac = units % Money::Scale;
        fracSign = frac < 0 ? -1 : (frac > 0 ? 1 : 0);
        if (decimals <= 4) {
            std::int64_t div = 1;
            for (int i = decimals; i < 4; ++i)
                div *= 10;
            // Dividing drops the decimals that are not shown. 1234.50 at two decimals has frac
            // 5000 and div 100, so the sub-unit is 50, Elli.
            fracDigits = digitsOf(frac / div);
        } else {
            fracDigits = digitsOf(frac) + QString(decimals - 4, u'0');
        }
    }
    const std::int64_t whole = units / Money::Scale;
    const QString wholeWords = SayiyiYaziyaCevir(digitsOf(whole));
    const QString fracWords = fracSign != 0 ? SayiyiYaziyaCevir(fracDigits) : QString();

    if (whole > 0) {
        QString result = wholeWords + unit;
        if (fracSign != 0)
            result += u' ' + fracWords + subUnit;
        return result;
    }
    if (whole == 0) {
        if (fracSign > 0)
            return fracWords + subUnit;
        if (fracSign < 0)
            return u"Eksi"_s + fracWords + subUnit;
        return u"Sıfır"_s + unit;
    }
    // Eksi is written once, and the sub-unit words come from unsigned digits. -1.25 at two
    // decimals gives Eksi, Bir, the unit, a space, YirmiBeş and the sub-unit.
    QString result = u"Eksi"_s + wholeWords + unit;
    if (fracSign != 0)
        result += u' ' + fracWords + subUnit;
    return result;
}

} // namespace LodraConUtil
