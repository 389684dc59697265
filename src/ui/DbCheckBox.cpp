/*
 * Keeps a check box in step with one field through a FieldBinding. When the binding raises
 * refreshNeeded, refresh sets the tick from the field; a user click writes one of two configured
 * values back. The tick is on only when the field's text equals the checked value's text, so null,
 * invalid or any other value shows it off.
 */
#include "ui/DbCheckBox.h"

#include "data/Dataset.h"
#include "ui/FieldBinding.h"

#include <QSignalBlocker>

using namespace Qt::StringLiterals;

DbCheckBox::DbCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent), m_binding(new FieldBinding(this)), m_checkedValue(u"Evet"_s),
      m_uncheckedValue(u"Hayır"_s)
{
    connect(m_binding, &FieldBinding::refreshNeeded, this, &DbCheckBox::refresh);
    connect(m_binding, &FieldBinding::written, this, &DbCheckBox::edited);
    // clicked is raised only by user action, never by the setChecked in refresh, so refreshing
    // never writes back.
    connect(this, &QCheckBox::clicked, this, &DbCheckBox::userClicked);
}

void DbCheckBox::bind(Dataset *dataset, const QString &field)
{
    m_binding->bind(dataset, field);
}

Dataset *DbCheckBox::dataset() const
{
    return m_binding->dataset();
}

QString DbCheckBox::field() const
{
    return m_binding->field();
}

void DbCheckBox::setValues(const QVariant &checkedValue, const QVariant &uncheckedValue)
{
    m_checkedValue = checkedValue;
    m_uncheckedValue = uncheckedValue;
    // The tick is worked out again against the new checked value.
    refresh();
}

void DbCheckBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void DbCheckBox::nextCheckState()
{
    // In read-only mode a click leaves the tick as it is, but clicked is still raised; userClicked
    // therefore checks the flag too.
    if (!m_readOnly)
        QCheckBox::nextCheckState();
}

void DbCheckBox::refresh()
{
    const QVariant v = m_binding->value();
    // The comparison is exact text: a field holding "evet" against "Evet" shows unticked, while an
    // int 1 against a checked value of 1 compares "1" with "1" and ticks.
    const bool on = !v.isNull() && v.isValid() && v.toString() == m_checkedValue.toString();
    const QSignalBlocker block(this);
    setChecked(on);
}

void DbCheckBox::userClicked(bool checked)
{
    if (m_readOnly)
        return;
    // If the write fails, the tick returns to the stored value.
    if (!m_binding->write(checked ? m_checkedValue : m_uncheckedValue))
        refresh();
}
