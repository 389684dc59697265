/*
 * Links an editor to one field of a dataset. bind subscribes to the dataset signals that can
 * change the value shown, and each of them ends in changed, which emits refreshNeeded unless a
 * write by this binding is in progress. write sets the value with m_writing raised so the
 * dataset's echo is ignored, then reports success only if the dataset is still editing. refuse
 * sends the warning either through the dataset's sink or to a message box on the editor.
 */
#include "ui/FieldBinding.h"

#include "data/Dataset.h"
#include "ui/AppMessages.h"

#include <QScopedValueRollback>
#include <QWidget>

// The editor is the parent, so the binding is deleted along with it.
FieldBinding::FieldBinding(QWidget *editor) : QObject(editor), m_editor(editor) {}

void FieldBinding::bind(Dataset *dataset, const QString &field)
{
    // Old connections are dropped first so a previous dataset can no longer trigger refreshes.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    m_field = field;
    if (dataset) {
        // Row moves, state changes, resets, removed rows and the dataset's destruction can all
        // change what should be shown.
        auto refresh = [this] { changed(); };
        m_connections = {
            connect(dataset, &Dataset::currentRowChanged, this, refresh),
            connect(dataset, &Dataset::stateChanged, this, refresh),
            connect(dataset, &Dataset::fieldChanged, this, &FieldBinding::fieldChanged),
            connect(dataset, &QAbstractItemModel::modelReset, this, refresh),
            connect(dataset, &QAbstractItemModel::dataChanged, this, &FieldBinding::dataChanged),
            connect(dataset, &QAbstractItemModel::rowsRemoved, this, refresh),
            connect(dataset, &QObject::destroyed, this, refresh),
        };
    }
    // Shows the new field at once; this also covers a null dataset, which shows blank.
    changed();
}

void FieldBinding::changed()
{
    // Swallows the echo of this binding's own write.
    if (!m_writing)
        Q_EMIT refreshNeeded();
}

void FieldBinding::fieldChanged(const QString &field)
{
    // Field names match regardless of case, so "Amount" matches "amount".
    if (field.compare(m_field, Qt::CaseInsensitive) == 0)
        changed();
}

void FieldBinding::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!m_dataset)
        return;
    const int row = m_dataset->currentRow();
    // Example: cells changed in rows 2..5 and columns 0..3, with current row 4 and the field in
    // column 1, cause a refresh.
    const int col = m_dataset->fieldIndex(m_field);
    // A post reads the row back: show what the server stored.
    if (row >= topLeft.row() && row <= bottomRight.row() && col >= topLeft.column() &&
        col <= bottomRight.column())
        changed();
}

bool FieldBinding::hasRow() const
{
    // A closed dataset, a missing current row or an unknown field all count as no row.
    return m_dataset && m_dataset->isOpen() && m_dataset->currentRow() >= 0 && m_dataset->hasField(m_field);
}

QVariant FieldBinding::value() const
{
    // Without a row the value is invalid, which editors show as empty.
    return hasRow() ? m_dataset->value(m_field) : QVariant();
}

QMetaType FieldBinding::fieldType() const
{
    if (!m_dataset)
        return {};
    const int col = m_dataset->fieldIndex(m_field);
    // An unknown field gives an invalid QMetaType.
    return col >= 0 ? m_dataset->fields().at(col).type : QMetaType();
}

bool FieldBinding::write(const QVariant &value)
{
    if (!hasRow())
        return false;
    {
        // The guard lowers m_writing again when the block ends, whatever setValue does.
        const QScopedValueRollback guard(m_writing, true);
        m_dataset->setValue(m_field, value);
    }
    // The dataset pointer is checked again after setValue, and a dataset that is not editing
    // afterwards counts as a refused write.
    if (!m_dataset || !m_dataset->isEditing())
        return false;
    Q_EMIT written();
    return true;
}

void FieldBinding::refuse(const QString &text) const
{
    MessageSink *sink = m_dataset ? m_dataset->messageSink() : nullptr;
    // A silent sink would hide the message, so a message box is used instead.
    if (!sink || dynamic_cast<SilentMessageSink *>(sink))
        AppMessages::warning(text, QString(), m_editor);
    else
        sink->message(text, QString(), MessageSink::Icon::Warning);
}
