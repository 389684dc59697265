/*
 * Lists the text column of a lookup Dataset and keeps the bound field holding the key column of
 * the chosen row. refresh turns the field's key into a row with findRow and selects it, or -1 when
 * there is none. picked turns the user's choice back into a key and writes it. Read-only mode is
 * kept here by refusing the popup, the wheel and most keys, as the combo stays enabled.
 */
#include "ui/DbLookupComboBox.h"

#include "data/Dataset.h"
#include "ui/FieldBinding.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

DbLookupComboBox::DbLookupComboBox(QWidget *parent) : QComboBox(parent), m_binding(new FieldBinding(this))
{
    setEditable(false);
    connect(m_binding, &FieldBinding::refreshNeeded, this, &DbLookupComboBox::refresh);
    connect(m_binding, &FieldBinding::written, this, &DbLookupComboBox::edited);
    // activated is raised only by user interaction, not by setCurrentIndex in refresh.
    connect(this, &QComboBox::activated, this, &DbLookupComboBox::picked);
}

void DbLookupComboBox::setLookup(Dataset *lookup, const QString &keyField, const QString &textField)
{
    // Resets of the previous lookup no longer reach this widget.
    if (m_lookup)
        disconnect(m_lookup, nullptr, this, nullptr);
    m_lookup = lookup;
    m_keyField = keyField;
    m_textField = textField;
    {
        const QScopedValueRollback guard(m_refreshing, true);
        // Setting the model changes the current index; the guard stops picked from acting on it.
        setModel(lookup);
    }
    if (lookup)
        connect(lookup, &QAbstractItemModel::modelReset, this, &DbLookupComboBox::lookupReset);
    // Sets the shown column and the selection now, without waiting for a reset.
    lookupReset();
}

void DbLookupComboBox::lookupReset()
{
    if (m_lookup) {
        const QScopedValueRollback guard(m_refreshing, true);
        // When the text field is not found (col -1), the shown column stays as it was.
        const int col = m_lookup->fieldIndex(m_textField);
        if (col >= 0)
            setModelColumn(col);
    }
    refresh();
}

void DbLookupComboBox::bind(Dataset *dataset, const QString &field)
{
    m_binding->bind(dataset, field);
}

Dataset *DbLookupComboBox::dataset() const
{
    return m_binding->dataset();
}

QString DbLookupComboBox::field() const
{
    return m_binding->field();
}

void DbLookupComboBox::refresh()
{
    int row = -1;
    const QVariant key = m_binding->value();
    // With no lookup, a closed lookup or a null key, row stays -1 and nothing is selected.
    if (m_lookup && m_lookup->isOpen() && !key.isNull() && key.isValid())
        row = m_lookup->findRow(m_keyField, key);
    const QScopedValueRollback guard(m_refreshing, true);
    if (currentIndex() != row)
        setCurrentIndex(row);
}

void DbLookupComboBox::picked(int index)
{
    if (m_refreshing || m_readOnly || !m_lookup)
        return;
    // Index -1 stores a null key.
    const QVariant key = index >= 0 ? m_lookup->value(index, m_keyField) : QVariant();
    const QVariant old = m_binding->value();
    // Choosing the key already stored writes nothing.
    if (key == old)
        return;
    if (!m_binding->write(key))
        refresh();
}

void DbLookupComboBox::showPopup()
{
    if (!m_readOnly)
        QComboBox::showPopup();
}

void DbLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    if (m_readOnly) {
        // Moving on with Tab still works.
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
            QComboBox::keyPressEvent(event);
        else
            event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        // NULL is written only over a value, while refresh always runs so the selection follows
        // the field, or comes back when the write fails.
        if (!m_binding->value().isNull())
            m_binding->write(QVariant());
        refresh();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DbLookupComboBox::wheelEvent(QWheelEvent *event)
{
    if (m_readOnly) {
        // Ignoring the event passes the wheel to the parent, so the form can still scroll.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
