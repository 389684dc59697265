/*
 * Converts text, doubles, integers and database variants into exact amounts in ten-thousandths,
 * and rounds, divides and formats them. parse works out the decimal separator from the separators
 * present, checks the grouping, and passes the bare digits to parseCanonical. parseCanonical
 * builds the units in 128-bit arithmetic and checks the range last. Every rounding, whether of
 * parsed decimals, quotients or display, goes through roundHalfEvenDiv. Arithmetic that can leave
 * the range returns an empty optional instead of a wrapped value.
 */
#include "data/Money.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

using namespace Qt::StringLiterals;

std::int64_t roundHalfEvenDiv(MoneyWide a, MoneyWide b)
{
    // Flipping both signs keeps a/b unchanged and leaves a positive divisor, so the remainder fix
    // below only has to handle a negative dividend.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    // Division truncates toward zero: a = -25, b = 10 gives q = -2, r = -5, which the next step
    // turns into the floor q = -3, r = 5.
    MoneyWide q = a / b;
    MoneyWide r = a % b;
    if (r < 0) {
        q -= 1;
        r += b;
    }
    // now a = q*b + r with 0 <= r < b
    const MoneyWide twice = 2 * r;
    // A remainder above half rounds up and exactly half rounds to the even neighbour: 25/10 stays
    // 2, 35/10 becomes 4, and -25/10 (q = -3) becomes -2.
    if (twice > b || (twice == b && (q % 2 != 0)))
        q += 1;
    return std::int64_t(q);
}

namespace {

// Parses digits with an optional single decimal separator into ten-thousandths,
// rounding extra decimals half to even.
std::optional<std::int64_t> parseCanonical(const QString &s, QChar decimalSep, bool *tooLarge = nullptr)
{
    bool negative = false;
    int i = 0;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    MoneyWide whole = 0;
    int wholeDigits = 0;
    for (; i < s.size() && s[i].isDigit(); ++i) {
        // Digits past the range still count, so "too large" is told apart from junk.
        if (whole <= Money::MaxUnits)
            whole = whole * 10 + (s[i].unicode() - u'0');
        ++wholeDigits;
    }
    MoneyWide frac = 0;
    MoneyWide fracScale = 1;
    int fracDigits = 0;
    if (i < s.size() && s[i] == decimalSep) {
        ++i;
        for (; i < s.size() && s[i].isDigit(); ++i) {
            // Digits past the eighteenth are consumed but dropped, so frac * Scale stays far
            // inside 128 bits.
            if (fracDigits < 18) {
                frac = frac * 10 + (s[i].unicode() - u'0');
                fracScale *= 10;
            }
            ++fracDigits;
        }
    }
    // Leftover characters, such as a second sign or letters, or no digit at all, make the text not
    // a number; "5," and ",5" both pass.
    if (i != s.size() || (wholeDigits == 0 && fracDigits == 0))
        return std::nullopt;
    // With separator ',' the text "1,23456" gives whole 1, frac 23456 and fracScale 100000, so
    // 234560000 / 100000 = 2345.6 rounds to 2346 and units become 12346.
    const MoneyWide units = whole * Money::Scale + roundHalfEvenDiv(frac * Money::Scale, fracScale);
    if (!Money::fits(units)) {
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    }
    return negative ? -std::int64_t(units) : std::int64_t(units);
}

} // namespace

QString Money::rangeMessage()
{
    return u"Tutar çok büyük: en fazla 99.999.999.999.999,9999 olabilir."_s;
}

std::optional<Money> Money::parse(const QString &text, bool *tooLarge)
{
    // Reset first, so a caller sees true only when the range check in parseCanonical fails.
    if (tooLarge)
        *tooLarge = false;
    QString s = text.trimmed();
    s.remove(u' ');
    s.remove(QChar(0x00A0));
    // Spaces, no-break spaces, "TL" and the lira sign are removed anywhere in the text, so "1
    // 234,50 TL" reads as "1234,50".
    s.remove(u"TL"_s, Qt::CaseInsensitive);
    s.remove(u'₺');
    if (s.isEmpty())
        return std::nullopt;

    // "1.234.567" has several dots, so dots group and a comma would be decimal; "1,234,567" is the
    // reverse; "1,5" is one and a half; "1.234,56" and "1,234.56" both take the separator that
    // comes last.
    const int commas = int(s.count(u','));
    const int dots = int(s.count(u'.'));
    QChar decimal = u'.';
    QChar group = u',';
    if (commas > 0 && dots > 0) {
        // Whichever comes last separates the decimals.
        if (s.lastIndexOf(u',') > s.lastIndexOf(u'.')) {
            decimal = u',';
            group = u'.';
        }
    } else if (commas == 1) {
        decimal = u',';
        group = u'.';
    } else if (commas > 1) {
        decimal = u'.';
        group = u',';
    } else if (dots > 1) {
        decimal = u',';
        group = u'.';
    } else if (dots == 1) {
        // "1.234" is Turkish for a thousand and more; "12.5" or "1234.56" is plain.
        static const QRegularExpression turkishThousands(u"^[+-]?\\d{1,3}\\.\\d{3}$"_s);
        if (turkishThousands.match(s).hasMatch()) {
            decimal = u',';
            group = u'.';
        }
    }
    // "1.2,3.4" ends with a dot, so the dot is decimal, and two of them make the text invalid.
    if (s.count(decimal) > 1)
        return std::nullopt;
    // Group separators must sit between digits in groups of three.
    const int dec = int(s.indexOf(decimal));
    // "12.34.5" takes ',' as decimal, so all of it is the whole part; it fails the three-digit
    // grouping and is rejected.
    const QString wholePart = dec >= 0 ? s.left(dec) : s;
    if (wholePart.contains(group)) {
        static const QRegularExpression grouped(u"^[+-]?\\d{1,3}(\\.\\d{3})+$"_s);
        static const QRegularExpression groupedComma(u"^[+-]?\\d{1,3}(,\\d{3})+$"_s);
        if (!(group == u'.' ? grouped : groupedComma).match(wholePart).hasMatch())
            return std::nullopt;
        s.remove(group);
    }
    const auto units = parseCanonical(s, decimal, tooLarge);
    if (!units)
        return std::nullopt;
    return fromUnits(*units);
}

// The double is printed with eight decimals and then parsed, so the rounding to four places works
// on decimal text: 0.30000000000000004 becomes "0.30000000" and reads as 0.3. Infinity, NaN and
// values beyond the range give zero.
Money Money::fromDouble(double d)
{
    if (!std::isfinite(d))
        return {};
    // Through text, so 0.1 + 0.2 style binary noise does not decide a half.
    return parse(QString::number(d, 'f', 8)).value_or(Money());
}

static std::optional<Money> readVariant(const QVariant &v)
{
    // A null or invalid variant is an amount of zero, not a failure, so empty database fields read
    // as 0.
    if (v.isNull() || !v.isValid())
        return Money();
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // A double of 1e14 lira would need fifteen whole digits, one more than the range holds.
        if (!std::isfinite(d) || std::fabs(d) >= 1e14)
            return std::nullopt;
        return Money::fromDouble(d);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qlonglong l = v.toLongLong();
        // MaxUnits / Scale + 1 is 10^14, so every integer accepted here still fits the range after
        // it is multiplied by Scale.
        if (l >= Money::MaxUnits / Money::Scale + 1 || l <= -(Money::MaxUnits / Money::Scale + 1))
            return std::nullopt;
        return Money::fromLira(l);
    }
    default:
        // DECIMAL text such as "1234.5600" is tried with a plain dot first, so "1.234" here means
        // 1.234; only if that fails does parse run, where the same text would mean 1234.
        if (const auto u = parseCanonical(v.toString().trimmed(), u'.'))
            return Money::fromUnits(*u);
        return Money::parse(v.toString());
    }
}

Money Money::fromVariant(const QVariant &v, bool *ok)
{
    const std::optional<Money> m = readVariant(v);
    if (ok)
        *ok = m.has_value();
    if (!m)
        qWarning("Tutar okunamadı: %s", qPrintable(v.toString()));
    return m.value_or(Money());
}

int Money::kurus() const
{
    // Rounding comes first, so 12.345 gives 34 (half to even) rather than a cut; llabs makes the
    // kuruş of a negative amount positive, since % keeps the dividend's sign.
    const std::int64_t r = rounded(2).m_units;
    return int(std::llabs(r % Scale) / 100);
}

Money Money::rounded(int decimals) const
{
    // step is 10^(4 - decimals), which is 100 for two places: 1.2350 (12350) becomes 124 * 100 =
    // 12400 and 1.2250 becomes 12200.
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    return fromUnits(roundHalfEvenDiv(m_units, step) * step);
}

// Rounds a/b half to even, or nothing when the quotient leaves the amount range.
static std::optional<Money> quotient(MoneyWide a, MoneyWide b)
{
    if (b == 0)
        return std::nullopt;
    // The quotient is checked before it is narrowed to 64 bits.
    const MoneyWide q = a / b;
    if (q > Money::MaxUnits + 1 || q < -Money::MaxUnits - 1)
        return std::nullopt;
    const std::int64_t r = roundHalfEvenDiv(a, b);
    if (!Money::fits(r))
        return std::nullopt;
    return Money::fromUnits(r);
}

std::optional<Money> Money::mulDiv(std::int64_t num, std::int64_t den) const
{
    return quotient(MoneyWide(m_units) * num, den);
}

std::optional<Money> Money::times(Money factor) const
{
    // Both factors carry four decimals, so the product is divided by Scale once: 12.5 (125000)
    // times 1.1 (11000) is 1375000000 / 10000 = 137500, that is 13.75.
    return quotient(MoneyWide(m_units) * factor.m_units, Scale);
}

std::optional<Money> Money::checkedAdd(Money o) const
{
    const MoneyWide s = MoneyWide(m_units) + o.m_units;
    if (!fits(s))
        return std::nullopt;
    return fromUnits(std::int64_t(s));
}

QList<Money> Money::split(int n, int decimals) const
{
    QList<Money> parts;
    if (n <= 0)
        return parts;
    // A part is never larger than the whole, so the division stays in range.
    const Money each = mulDiv(1, n).value_or(Money()).rounded(decimals);
    // Each of the first n - 1 parts is the rounded share, and the last part takes what is left:
    // 100.00 in three parts gives 33.33, 33.33 and 33.34.
    Money rest = *this;
    for (int i = 0; i < n - 1; ++i) {
        parts.append(each);
        rest -= each;
    }
    parts.append(rest);
    return parts;
}

QString Money::toSqlString() const
{
    // The text is built from the magnitude, so the fraction is always four zero-padded digits:
    // -1234.56 gives "-1234.5600".
    const std::int64_t a = std::llabs(m_units);
    return QStringLiteral("%1%2.%3")
        .arg(m_units < 0 ? u"-"_s : QString())
        .arg(a / Scale)
        .arg(a % Scale, 4, 10, QChar(u'0'));
}

static QString formatAmount(std::int64_t units, int decimals, QChar decimalSep, QChar groupSep)
{
    decimals = std::clamp(decimals, 0, 4);
    const Money r = Money::fromUnits(units).rounded(decimals);
    const std::int64_t a = std::llabs(r.units());
    QString whole = QString::number(a / Money::Scale);
    // Separators go in from the right, moving left, so an earlier insert never shifts a later
    // position: "1234567" gets one at 4, then one at 1, giving "1.234.567".
    if (!groupSep.isNull()) {
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, groupSep);
    }
    // The sign follows the rounded amount, so -0.001 shown with two decimals prints "0.00" without
    // a minus.
    QString out = (r.units() < 0 ? u"-"_s : QString()) + whole;
    if (decimals > 0) {
        const QString frac = QStringLiteral("%1").arg(a % Money::Scale, 4, 10, QChar(u'0'));
        // Cutting the padded fraction is exact, because the amount was already rounded to that
        // many places.
        out += decimalSep + frac.left(decimals);
    }
    return out;
}

QString Money::toTurkish(int decimals, bool thousands) const
{
    // Without thousands the group separator is the null QChar, which formatAmount reads as no
    // grouping.
    return formatAmount(m_units, decimals, u',', thousands ? QChar(u'.') : QChar());
}

QString Money::toPlain(int decimals) const
{
    return formatAmount(m_units, decimals, u'.', QChar());
}
