/*
 * Accumulates the footer figure of one grid column. add takes each cell value, result turns the
 * running state into the figure, and valueText and text format it in Turkish. Integers and amounts
 * are kept in separate sums and joined only in result, so the sum of an integer column stays an
 * integer.
 */
#include "ui/ColumnSummary.h"

#include "data/Dataset.h"
#include "ui/ValueOrder.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

bool isNumeric(QMetaType t)
{
    return t == QMetaType::fromType<Money>() || ValueOrder::isIntegerType(t) || t.id() == QMetaType::Double ||
           t.id() == QMetaType::Float;
}

QString integerText(qint64 n)
{
    // Uses Turkish grouping, so 1234567 shows as 1.234.567.
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(n);
}

} // namespace

// m_anyMoney is preset for Money, double and float columns. An empty Sum then gives Money zero,
// shown as 0,00, while an integer column gives qint64 0.
ColumnSummary::ColumnSummary(Kind kind, QMetaType columnType)
    : m_kind(kind), m_anyMoney(columnType.isValid() && isNumeric(columnType) && !ValueOrder::isIntegerType(columnType))
{
}

void ColumnSummary::add(const QVariant &value)
{
    // Empty values are not counted at all, and for None nothing is kept.
    if (m_kind == Kind::None || ValueOrder::isEmpty(value))
        return;
    ++m_count;
    switch (m_kind) {
    case Kind::Sum:
    case Kind::Average: {
        const QMetaType t = value.metaType();
        if (ValueOrder::isIntegerType(t)) {
            m_intSum += value.toLongLong();
            ++m_numbers;
        } else if (isNumeric(t)) {
            m_anyMoney = true;
            bool ok = true;
            const std::optional<Money> s = m_moneySum.checkedAdd(Money::fromVariant(value, &ok));
            m_overflow = m_overflow || !s || !ok;
            m_moneySum = s.value_or(m_moneySum);
            ++m_numbers;
        }
        break;
    }
    case Kind::Min:
        // The first value is kept and replaced only by a strictly smaller one, so ties keep the
        // earliest value.
        if (!m_extreme.isValid() || ValueOrder::compare(value, m_extreme) < 0)
            m_extreme = value;
        break;
    case Kind::Max:
        if (!m_extreme.isValid() || ValueOrder::compare(value, m_extreme) > 0)
            m_extreme = value;
        break;
    default:
        break;
    }
}

QVariant ColumnSummary::result() const
{
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::Count:
        return QVariant::fromValue(m_count);
    case Kind::Sum:
    case Kind::Average: {
        // A sum that never met a non-integer value stays qint64.
        if (!m_anyMoney && m_kind == Kind::Sum)
            return QVariant::fromValue(m_intSum);
        if (m_kind == Kind::Average && m_numbers == 0)
            return {};
        // a figure that cannot be right is not shown at all
        const std::optional<Money> total =
            m_overflow || !Money::fits(MoneyWide(m_intSum) * Money::Scale)
                ? std::nullopt
                : m_moneySum.checkedAdd(Money::fromLira(m_intSum));
        // The integer sum joins the Money sum as whole lira. If either part overflowed, the figure
        // is invalid.
        if (!total)
            return {};
        if (m_kind == Kind::Sum)
            return QVariant::fromValue(*total);
        // Average divides by the numeric values only, so a total of 10.00 over 4 gives 2.50.
        const std::optional<Money> avg = total->mulDiv(1, m_numbers);
        return avg ? QVariant::fromValue(*avg) : QVariant();
    }
    case Kind::Min:
    case Kind::Max:
        return m_extreme;
    }
    return {};
}

QString ColumnSummary::valueText() const
{
    const QVariant v = result();
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toTurkish(2);
    // Counts and integer sums come back as qint64 and get grouping. Other values, such as the min
    // or max of a text column, take the dataset's display form.
    if (v.metaType().id() == QMetaType::LongLong || ValueOrder::isIntegerType(v.metaType()))
        return integerText(v.toLongLong());
    return Dataset::displayText(v);
}

QString ColumnSummary::text() const
{
    const QString value = valueText();
    switch (m_kind) {
    case Kind::None:
        return QString();
    case Kind::Sum:
        return value;
    case Kind::Count:
        return u"Adet: "_s + value;
    case Kind::Min:
        return u"En Az: "_s + value;
    case Kind::Max:
        return u"En Çok: "_s + value;
    case Kind::Average:
        return u"Ort.: "_s + value;
    }
    return QString();
}

bool ColumnSummary::appliesTo(Kind kind, QMetaType type)
{
    // Sum and Average apply only to numeric columns; Count, Min, Max and None apply to any column.
    if (kind == Kind::Sum || kind == Kind::Average)
        return isNumeric(type);
    return true;
}

QString ColumnSummary::name(Kind kind)
{
    switch (kind) {
    case Kind::None:
        return u"none"_s;
    case Kind::Sum:
        return u"sum"_s;
    case Kind::Count:
        return u"count"_s;
    case Kind::Min:
        return u"min"_s;
    case Kind::Max:
        return u"max"_s;
    case Kind::Average:
        return u"avg"_s;
    }
    return QString();
}

std::optional<ColumnSummary::Kind> ColumnSummary::fromName(const QString &name)
{
    // The search runs over kinds(), so any name that name() does not produce gives nullopt.
    for (const Kind k : kinds())
        if (ColumnSummary::name(k) == name)
            return k;
    return std::nullopt;
}

QString ColumnSummary::caption(Kind kind)
{
    switch (kind) {
    case Kind::None:
        return u"Yok"_s;
    case Kind::Sum:
        return u"Toplam"_s;
    case Kind::Count:
        return u"Adet"_s;
    case Kind::Min:
        return u"En Az"_s;
    case Kind::Max:
        return u"En Çok"_s;
    case Kind::Average:
        return u"Ortalama"_s;
    }
    return QString();
}

QList<ColumnSummary::Kind> ColumnSummary::kinds()
{
    return {Kind::None, Kind::Sum, Kind::Count, Kind::Min, Kind::Max, Kind::Average};
}
