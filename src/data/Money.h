#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// Wide enough for products of two amounts.
__extension__ typedef __int128 MoneyWide;

// Turkish lira with four decimal places, kept exactly as ten-thousandths.
class Money
{
public:
    static constexpr std::int64_t Scale = 10000;
    // Fourteen whole digits: what both a DECIMAL(19,4) column and the ten-thousandths
    // in an int64 hold, with room for the sign.
    static constexpr std::int64_t MaxUnits = 999'999'999'999'999'999;
    static constexpr bool fits(MoneyWide units) { return units <= MaxUnits && units >= -MaxUnits; }
    // The message for an amount beyond that range.
    static QString rangeMessage();

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths)
    {
        Money m;
        m.m_units = tenThousandths;
        return m;
    }
    static constexpr Money fromLira(std::int64_t lira) { return fromUnits(lira * Scale); }

    // Accepts Turkish ("1.234,56") and plain ("1234.56") notation; more than four
    // decimals are rounded half to even. Empty text and amounts beyond the range are
    // not numbers (*tooLarge tells the second apart).
    static std::optional<Money> parse(const QString &text, bool *tooLarge = nullptr);
    // Database values arrive as decimal text (DECIMAL columns); doubles are rounded.
    // A value that is not an amount in range gives 0, *ok false and a warning.
    static Money fromVariant(const QVariant &v, bool *ok = nullptr);
    static Money fromDouble(double d);

    constexpr std::int64_t units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }
    std::int64_t wholeLira() const { return m_units / Scale; }
    // Kuruş part (0..99) of the amount rounded to whole kuruş.
    int kurus() const;

    // Rounded half to even to `decimals` places (0..4).
    Money rounded(int decimals) const;

    // "1234.5600" style text for SQL parameters.
    QString toSqlString() const;
    // Turkish display: "1.234,56" with the given number of decimals (default 2).
    QString toTurkish(int decimals = 2, bool thousands = true) const;
    // Plain "1234.56".
    QString toPlain(int decimals = 2) const;
    QVariant toVariant() const { return QVariant(toSqlString()); }
    double toDouble() const { return double(m_units) / Scale; }

    constexpr Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    constexpr Money operator-() const { return fromUnits(-m_units); }
    Money &operator+=(Money o)
    {
        m_units += o.m_units;
        return *this;
    }
    Money &operator-=(Money o)
    {
        m_units -= o.m_units;
        return *this;
    }
    // Multiplication by a whole count is exact.
    constexpr Money operator*(std::int64_t n) const { return fromUnits(m_units * n); }
    // Multiplies by a rational factor num/den, rounding half to even to 0.0001;
    // nothing when den is 0 or the result is beyond the range.
    std::optional<Money> mulDiv(std::int64_t num, std::int64_t den) const;
    // Multiplies by another decimal quantity (also four places), rounded half to even;
    // nothing when the result is beyond the range.
    std::optional<Money> times(Money factor) const;
    // Addition for sums of many rows: nothing when the sum leaves the range.
    std::optional<Money> checkedAdd(Money o) const;
    // Splits into n parts rounded to `decimals`; the last part absorbs the remainder so
    // the parts add up exactly.
    QList<Money> split(int n, int decimals = 2) const;

    constexpr auto operator<=>(const Money &) const = default;

private:
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Money)

// Rounds a/b to the nearest integer, halves to even.
std::int64_t roundHalfEvenDiv(MoneyWide a, MoneyWide b);
