/*
 * Makes a whole-number spin box that can also be empty by reserving the value one below the
 * allowed range as an "empty" marker. The text hooks turn that marker into blank text and blank
 * text back into it, validation refuses typing it, and stepping always leaves it. FieldBinding's
 * refreshNeeded drives refresh, which loads the field. User changes go through userChanged, which
 * writes the number or NULL back. m_refreshing stops refresh's and setValueRange's own
 * setValue/setRange calls from being written back.
 */
#include "ui/DbSpinBox.h"

#include "data/Dataset.h"
#include "ui/FieldBinding.h"

#include <QScopedValueRollback>
#include <limits>

DbSpinBox::DbSpinBox(QWidget *parent) : QSpinBox(parent), m_binding(new FieldBinding(this))
{
    // With this default the spin box's real range becomes -1..INT_MAX-1, and -1 is the empty
    // marker.
    setValueRange(0, std::numeric_limits<int>::max() - 1);
    // Starts empty until a binding supplies a value.
    setValue(minimum());
    connect(m_binding, &FieldBinding::refreshNeeded, this, &DbSpinBox::refresh);
    connect(m_binding, &FieldBinding::written, this, &DbSpinBox::edited);
    // valueChanged also fires for the spin box's own value changes; userChanged skips those
    // through m_refreshing.
    connect(this, &QSpinBox::valueChanged, this, &DbSpinBox::userChanged);
}

void DbSpinBox::bind(Dataset *dataset, const QString &field)
{
    m_binding->bind(dataset, field);
}

Dataset *DbSpinBox::dataset() const
{
    return m_binding->dataset();
}

QString DbSpinBox::field() const
{
    return m_binding->field();
}

void DbSpinBox::setValueRange(int minimum, int maximum)
{
    // Keeps minimum - 1 from overflowing; for example, INT_MIN becomes INT_MIN + 1, so the marker
    // is INT_MIN.
    minimum = std::max(minimum, std::numeric_limits<int>::min() + 1);
    // An inverted range collapses to the single number minimum.
    maximum = std::max(maximum, minimum);
    // setRange can clamp the value and emit valueChanged; the guard keeps that from being written
    // to the field, and refresh then shows the stored value in the new range.
    const QScopedValueRollback guard(m_refreshing, true);
    setRange(minimum - 1, maximum);
    refresh();
}

QValidator::State DbSpinBox::validate(QString &input, int &pos) const
{
    // Blank text is complete input, because it means empty.
    const QString t = input.trimmed();
    if (t.isEmpty())
        return QValidator::Acceptable;
    bool ok = false;
    const int n = t.toInt(&ok);
    // The stand-in for empty cannot be typed as a number.
    if (ok && n == minimum())
        return QValidator::Invalid;
    return QSpinBox::validate(input, pos);
}

int DbSpinBox::valueFromText(const QString &text) const
{
    // Blank text maps to the marker, which userChanged stores as NULL.
    if (text.trimmed().isEmpty())
        return minimum();
    return QSpinBox::valueFromText(text);
}

QString DbSpinBox::textFromValue(int value) const
{
    // The marker shows as blank text rather than as a number.
    return value == minimum() ? QString() : QSpinBox::textFromValue(value);
}

void DbSpinBox::fixup(QString &input) const
{
    // Blank is left as it is so it keeps meaning empty.
    if (input.trimmed().isEmpty())
        return;
    QSpinBox::fixup(input);
}

void DbSpinBox::stepBy(int steps)
{
    if (isEmpty()) {
        // Stepping out of empty starts at zero, or the nearest number allowed.
        setValue(std::clamp(0, minimum() + 1, maximum()));
        return;
    }
    // The 64-bit sum cannot overflow near INT_MAX, and the lower bound minimum()+1 keeps stepping
    // down from the lowest number from turning the box empty.
    const int next = std::clamp<qint64>(qint64(value()) + steps, minimum() + 1, maximum());
    setValue(int(next));
}

void DbSpinBox::refresh()
{
    const QVariant v = m_binding->value();
    bool ok = false;
    const int n = v.toInt(&ok);
    // A value that does not convert to int is shown as empty.
    const bool empty = v.isNull() || !v.isValid() || !ok;
    const QScopedValueRollback guard(m_refreshing, true);
    // A stored number outside the range is still shown as it is.
    if (!empty && n > maximum())
        setMaximum(n);
    // Moves the marker below a small stored number; for example, range 0.. with a stored -5 sets
    // the minimum to -6.
    if (!empty && n <= minimum() && n > std::numeric_limits<int>::min())
        setMinimum(n - 1);
    const int shown = empty ? minimum() : n;
    // Setting only on a difference avoids a needless valueChanged.
    if (value() != shown)
        setValue(shown);
}

void DbSpinBox::userChanged(int value)
{
    // Values set by refresh, and any change in a read-only box, are never written.
    if (m_refreshing || isReadOnly())
        return;
    // The marker is written as a null QVariant.
    const QVariant v = value == minimum() ? QVariant() : QVariant(value);
    // When the write is refused, the box goes back to the stored value so it does not show an
    // unsaved number.
    if (!m_binding->write(v))
        refresh();
}
