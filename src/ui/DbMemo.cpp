/*
 * Binds a QPlainTextEdit to one field. The whole text is written back on every textChanged and
 * loaded again when the binding asks.
 */
#include "ui/DbMemo.h"

#include "data/Dataset.h"
#include "ui/FieldBinding.h"

#include <QScopedValueRollback>

DbMemo::DbMemo(QWidget *parent) : QPlainTextEdit(parent), m_binding(new FieldBinding(this))
{
    connect(m_binding, &FieldBinding::refreshNeeded, this, &DbMemo::refresh);
    connect(m_binding, &FieldBinding::written, this, &DbMemo::edited);
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::userEdited);
}

DbMemo::DbMemo(Dataset *dataset, const QString &field, QWidget *parent) : DbMemo(parent)
{
    bind(dataset, field);
}

void DbMemo::bind(Dataset *dataset, const QString &field)
{
    m_binding->bind(dataset, field);
}

Dataset *DbMemo::dataset() const
{
    return m_binding->dataset();
}

QString DbMemo::field() const
{
    return m_binding->field();
}

void DbMemo::refresh()
{
    const QString shown = m_binding->value().toString();
    // Skipping an equal text leaves the cursor and the undo history alone, since setPlainText
    // resets both.
    if (shown == toPlainText())
        return;
    // setPlainText raises textChanged; the guard stops that from being written back.
    const QScopedValueRollback guard(m_refreshing, true);
    setPlainText(shown);
}

void DbMemo::userEdited()
{
    if (m_refreshing || isReadOnly())
        return;
    // If the write fails, the stored text comes back.
    if (!m_binding->write(toPlainText()))
        refresh();
}
