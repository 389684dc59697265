#pragma once

#include "data/Money.h"

#include <QString>
#include <QVariant>
#include <optional>

// The footer figure of one grid column, accumulated value by value. Amounts add up
// exactly as Money; whole numbers as integers.
class ColumnSummary
{
public:
    enum class Kind { None, Sum, Count, Min, Max, Average };

    // The column's type decides how an empty sum shows ("0,00" for amounts).
    explicit ColumnSummary(Kind kind = Kind::None, QMetaType columnType = QMetaType());

    Kind kind() const { return m_kind; }
    void add(const QVariant &value);
    // The figure: Money for amounts and averages, qint64 for counts and integer
    // sums, the column's own value for min and max; invalid when nothing counted.
    QVariant result() const;
    // As the footer shows it: "1.234,56", "Adet: 12", "En Az: 01.02.2024".
    QString text() const;
    // The figure alone, as text() writes it ("1.234,56", "12").
    QString valueText() const;

    // Whether the kind makes sense for a column holding values of this type.
    static bool appliesTo(Kind kind, QMetaType type);
    // Stable names for layout files ("sum", "count", ...).
    static QString name(Kind kind);
    static std::optional<Kind> fromName(const QString &name);
    // Turkish caption for menus ("Toplam", "Adet", ...).
    static QString caption(Kind kind);
    static QList<Kind> kinds();

private:
    Kind m_kind;
    qint64 m_count = 0;   // non-empty values seen
    qint64 m_numbers = 0; // of those, numeric ones (amounts or integers)
    bool m_anyMoney = false;
    Money m_moneySum;
    bool m_overflow = false;
    qint64 m_intSum = 0;
    QVariant m_extreme;
};
