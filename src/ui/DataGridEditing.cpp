/*
 * Turns what the user types or clicks in the grid into edits on the dataset. It also decides which
 * columns accept edits and handles checkbox columns, keyboard navigation, per-field cell editors,
 * a memo dialog and cell buttons. Typed text goes through commitCellText, then setCellText, then
 * gridCellValue, then Dataset::setValue, and cellEdited is emitted after each real change. The set
 * of editable columns is rebuilt by applyEditableColumns whenever the editable flag, the read-only
 * fields or the check columns change, and is handed to m_groups. Every write first makes its
 * record the dataset's current row, and it stops if the dataset refuses to move.
 */
#include "ui/DataGrid.h"

#include "data/Dataset.h"
#include "data/Money.h"
#include "ui/AppMessages.h"
#include "ui/GridGroupModel.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A cell's text as a value of the field's type; nothing when the type does not take it.
std::optional<QVariant> gridCellValue(const QString &text, QMetaType type)
{
    // Typed fields are parsed from the trimmed text, but the default case below stores the
    // original text with its spaces.
    const QString t = text.trimmed();
    // Money is a registered user type whose id is not a compile-time constant, so it is compared
    // here rather than used as a case label.
    if (type == QMetaType::fromType<Money>()) {
        // Empty text gives a null value, which clears the field, while text that does not parse
        // gives nullopt; every typed branch below follows the same rule.
        if (t.isEmpty())
            return QVariant();
        const std::optional<Money> m = Money::parse(t);
        return m ? std::optional<QVariant>(QVariant::fromValue(*m)) : std::nullopt;
    }
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        if (t.isEmpty())
            return QVariant();
        bool ok = false;
        // Every integer kind is read as 64-bit first, so text above the qlonglong range, such as
        // the largest ULongLong, fails here and is rejected.
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        QVariant v(n);
        // The parsed number is then converted to the field's own type, and a failed conversion
        // rejects the text.
        return v.convert(type) ? std::optional<QVariant>(v) : std::nullopt;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        if (t.isEmpty())
            return QVariant();
        // Money's reading takes both "1.234,5" and "1234.5".
        const std::optional<Money> m = Money::parse(t);
        // Float fields also receive a double QVariant here, because no conversion to the field
        // type is made.
        return m ? std::optional<QVariant>(QVariant(m->toDouble())) : std::nullopt;
    }
    case QMetaType::QDate: {
        if (t.isEmpty())
            return QVariant();
        // The formats are tried in order and the first valid date wins; only day-first forms and
        // the ISO form are accepted.
        for (const QString &format : {u"dd.MM.yyyy"_s, u"d.M.yyyy"_s, u"yyyy-MM-dd"_s}) {
            const QDate d = QDate::fromString(t, format);
            if (d.isValid())
                return QVariant(d);
        }
        return std::nullopt;
    }
    case QMetaType::QTime: {
        if (t.isEmpty())
            return QVariant();
        // The formats with seconds come first, so text with seconds is not cut short by a shorter
        // format.
        for (const QString &format : {u"HH:mm:ss"_s, u"H:mm:ss"_s, u"HH:mm"_s, u"H:mm"_s}) {
            const QTime tm = QTime::fromString(t, format);
            if (tm.isValid())
                return QVariant(tm);
        }
        return std::nullopt;
    }
    case QMetaType::QDateTime: {
        if (t.isEmpty())
            return QVariant();
        // A date without a time is also accepted and gives midnight.
        for (const QString &format : {u"dd.MM.yyyy HH:mm:ss"_s, u"dd.MM.yyyy HH:mm"_s, u"dd.MM.yyyy"_s}) {
            const QDateTime dt = QDateTime::fromString(t, format);
            if (dt.isValid())
                return QVariant(dt);
        }
        return std::nullopt;
    }
    default:
        // Strings and any other type keep the untrimmed text.
        return QVariant(text);
    }
}

} // namespace

void DataGrid::setEditable(bool editable)
{
    m_editable = editable;
    // When editable, editing starts on double click, on the platform edit key, or on any typed
    // key; otherwise no trigger starts an editor.
    m_view->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
    // The focused cell, not only the row, must be visible while editing.
    m_view->setAllColumnsShowFocus(!editable);
    // The editable set depends on m_editable, so it is rebuilt here.
    applyEditableColumns();
}

void DataGrid::setColumnReadOnly(const QString &field, bool readOnly)
{
    // The field is stored under keyOf, the same key every lookup in this file uses.
    if (readOnly)
        m_readOnly.insert(keyOf(field));
    else
        m_readOnly.remove(keyOf(field));
    applyEditableColumns();
}

void DataGrid::setCheckBoxColumn(const QString &field, const QVariant &on, const QVariant &off)
{
    // A second call for the same field replaces its on/off pair; applyEditableColumns then drops
    // the column from the text-editable set, and the repaint draws the checkboxes.
    m_checkColumns.insert(keyOf(field), {on, off});
    applyEditableColumns();
    m_view->viewport()->update();
}

bool DataGrid::isColumnEditable(const QString &field) const
{
    const int c = columnOf(field);
    // Check columns still pass this test, which is what lets toggleCheck write to them.
    if (!m_editable || c < 0 || m_readOnly.contains(keyOf(field)))
        return false;
    const Dataset::Field &f = m_dataset->fields().at(c);
    // Only plain data fields qualify, and never the dataset's key field.
    return f.kind == Dataset::FieldKind::Data && keyOf(f.name) != keyOf(m_dataset->keyField());
}

void DataGrid::applyEditableColumns()
{
    QSet<int> columns;
    if (m_editable && m_dataset) {
        for (int c = 0; c < m_dataset->columnCount(); ++c) {
            // Check columns are left out, so the model never opens a text editor on them.
            if (!isCheckColumn(c) && isColumnEditable(fieldAt(c)))
                columns.insert(c);
        }
    }
    // When the grid is not editable or has no dataset, an empty set is handed on.
    m_groups->setEditableColumns(columns);
}

bool DataGrid::isCheckColumn(int column) const
{
    // The isEmpty test skips the field lookup when no checkbox columns exist.
    return !m_checkColumns.isEmpty() && m_checkColumns.contains(keyOf(fieldAt(column)));
}

bool DataGrid::isChecked(const QModelIndex &viewIndex) const
{
    const int row = datasetRowAt(viewIndex);
    const auto it = m_checkColumns.constFind(keyOf(fieldAt(viewIndex.column())));
    if (row < 0 || it == m_checkColumns.constEnd())
        return false;
    const QVariant v = m_dataset->valueAt(row, viewIndex.column());
    // Display texts are compared rather than raw variants, so an "on" value stored as a different
    // type but showing the same text counts as checked; null and every other value read as
    // unchecked.
    return !v.isNull() && Dataset::displayText(v) == Dataset::displayText(it->on);
}

void DataGrid::toggleCheck(const QModelIndex &viewIndex)
{
    const QString field = fieldAt(viewIndex.column());
    const int row = datasetRowAt(viewIndex);
    const auto it = m_checkColumns.constFind(keyOf(field));
    if (row < 0 || it == m_checkColumns.constEnd() || !isColumnEditable(field))
        return;
    // Moving to the row can fail when the dataset refuses to leave an unsaved row; in that case
    // nothing is written.
    if (m_dataset->currentRow() != row && !m_dataset->setCurrentRow(row))
        return;
    // setValue takes no row, so the record must be current before it is called.
    m_dataset->setValue(field, isChecked(viewIndex) ? it->off : it->on);
    m_view->viewport()->update();
    Q_EMIT cellEdited(row, field);
}

bool DataGrid::setCellText(int datasetRow, const QString &field, const QString &text)
{
    const int c = columnOf(field);
    // This rejects an unknown field and any row outside 0..recordCount-1.
    if (!m_dataset || c < 0 || datasetRow < 0 || datasetRow >= m_dataset->recordCount())
        return false;
    const std::optional<QVariant> value = gridCellValue(text, m_dataset->fields().at(c).type);
    if (!value) {
        // Text that cannot be read as the field's type beeps and leaves the dataset unchanged.
        QApplication::beep();
        return false;
    }
    const QVariant old = m_dataset->valueAt(datasetRow, c);
    // Leaving a cell untouched must not put a browsed row into edit mode.
    if (old.isNull() == value->isNull() && Dataset::displayText(old) == Dataset::displayText(*value))
        return true;
    // The current row is moved only when there is a real change to write.
    if (m_dataset->currentRow() != datasetRow && !m_dataset->setCurrentRow(datasetRow))
        return false;
    m_dataset->setValue(field, *value);
    // The signal carries the dataset row, not the view row.
    Q_EMIT cellEdited(datasetRow, field);
    return true;
}

QString DataGrid::currentField() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? fieldAt(current.column()) : QString();
}

QList<int> DataGrid::editableColumnsInViewOrder() const
{
    QList<int> columns;
    if (!m_dataset)
        return columns;
    // The loop runs in visual order, so columns the user moved come in the order shown; hidden
    // columns are skipped and logical indices are returned.
    const QHeaderView *h = m_view->header();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c) && isColumnEditable(fieldAt(c)))
            columns.append(c);
    }
    return columns;
}

bool DataGrid::openEditor(const QModelIndex &viewIndex)
{
    if (!viewIndex.isValid())
        return false;
    const int row = datasetRowAt(viewIndex);
    // The index is made current first; the check below then shows whether the dataset really moved
    // to that record.
    m_view->setCurrentIndex(viewIndex);
    // The dataset may refuse to leave a row whose pending edit did not save.
    if (row < 0 || m_dataset->currentRow() != row)
        return false;
    m_view->scrollTo(viewIndex);
    // Check columns get no editor and are toggled with Space instead.
    if (!isCheckColumn(viewIndex.column()))
        m_view->edit(viewIndex);
    return true;
}

void DataGrid::moveToNextCell()
{
    const QModelIndex current = m_view->currentIndex();
    const QList<int> columns = editableColumnsInViewOrder();
    if (!current.isValid() || columns.isEmpty())
        return;
    const QHeaderView *h = m_view->header();
    // Example: with visual order A, B, C, where B and C are editable, Enter on A opens B, and
    // Enter on C goes to B of the next row.
    const int here = h->visualIndex(current.column());
    for (const int c : columns) {
        if (h->visualIndex(c) > here) {
            openEditor(current.siblingAtColumn(c));
            return;
        }
    }
    // Group header rows are passed over to reach the next record row.
    QModelIndex below = m_view->indexBelow(current);
    while (below.isValid() && m_groups->isGroupRow(below))
        below = m_view->indexBelow(below);
    if (below.isValid()) {
        openEditor(below.siblingAtColumn(columns.first()));
        return;
    }
    // Past the last record, Enter either adds a row or ends the row's edit.
    if (m_appendOnEnter) {
        appendRow();
        return;
    }
    // Past the last cell the row is finished.
    m_dataset->endEdit();
}

bool DataGrid::appendRow()
{
    // Adding rows needs the grid to be editable and rows to be addable; the new record is then
    // found through currentRow.
    if (!m_dataset || !m_editable || !m_rowsAddable || !m_dataset->append())
        return false;
    const QList<int> columns = editableColumnsInViewOrder();
    const QModelIndex idx = viewIndexOf(m_dataset->currentRow());
    if (idx.isValid() && !columns.isEmpty())
        openEditor(idx.siblingAtColumn(columns.first()));
    return true;
}

bool DataGrid::deleteCurrentRow()
{
    // Deleting has the same guards as adding, and it also needs a current record in a dataset that
    // is not empty.
    if (!m_dataset || !m_editable || !m_rowsAddable || m_dataset->currentRow() < 0 || m_dataset->isEmpty())
        return false;
    // A custom question set on the grid replaces the built-in one.
    const QString question =
        m_deleteQuestion.isEmpty() ? u"Seçili olan kayıt silinsin mi?"_s : m_deleteQuestion;
    // If the user declines, the method returns false and nothing is removed.
    if (!AppMessages::ask(question, MessageSink::Icon::Question, QString(), this))
        return false;
    return m_dataset->remove();
}

bool DataGrid::editKeyPressed(const QKeyEvent *key)
{
    const QModelIndex current = m_view->currentIndex();
    // Returning true means the key was handled here; false passes it on to the view's normal
    // handling.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!current.isValid() || m_groups->isGroupRow(current))
            return false;
        moveToNextCell();
        return true;
    case Qt::Key_Insert:
        // Insert is always consumed, even when appendRow refuses.
        appendRow();
        return true;
    case Qt::Key_Delete:
        // Plain Delete is not taken; only Ctrl+Delete deletes a row.
        if (!(key->modifiers() & Qt::ControlModifier))
            return false;
        deleteCurrentRow();
        return true;
    case Qt::Key_Escape:
        // Escape is consumed only when there is a pending edit to cancel.
        if (!m_dataset || !m_dataset->isEditing())
            return false;
        m_dataset->cancel();
        return true;
    case Qt::Key_Space:
        // Space toggles only in checkbox columns; elsewhere it is passed on, which can start an
        // editor.
        if (!current.isValid() || !isCheckColumn(current.column()))
            return false;
        toggleCheck(current);
        return true;
    default:
        return false;
    }
}

void DataGrid::setCellEditor(const QString &field, CellEditorProvider provider)
{
    // An empty provider removes the field's editor; the repaint matters because masking depends on
    // the editor kind.
    if (provider)
        m_cellEditors.insert(keyOf(field), std::move(provider));
    else
        m_cellEditors.remove(keyOf(field));
    m_view->viewport()->update();
}

DataGrid::CellEditor DataGrid::cellEditor(int datasetRow, const QString &field) const
{
    const auto it = m_cellEditors.constFind(keyOf(field));
    if (it == m_cellEditors.constEnd() || datasetRow < 0)
        return {};
    // The provider is called for each row, so one field can use different editors on different
    // records; a field without a provider gets a default CellEditor.
    return (*it)(datasetRow);
}

QString DataGrid::maskText()
{
    // The mask has a fixed length, so it does not reveal the length of the password either.
    return u"********"_s;
}

QString DataGrid::cellDisplayText(int datasetRow, const QString &field) const
{
    const int c = columnOf(field);
    if (c < 0 || datasetRow < 0 || datasetRow >= m_dataset->recordCount())
        return QString();
    const QString text = m_dataset->data(m_dataset->index(datasetRow, c), Qt::DisplayRole).toString();
    // An empty password shows blank rather than the mask.
    if (!text.isEmpty() && cellEditor(datasetRow, field).kind == CellEditor::Kind::Password)
        return maskText();
    return text;
}

QString DataGrid::notOnListText()
{
    // The %1 placeholder is filled by commitCellText with the trimmed text.
    return u"\"%1\" listede yok. Bu alana yalnızca listedeki değerlerden biri girilebilir."_s;
}

bool DataGrid::commitCellText(const QModelIndex &viewIndex, const QString &text)
{
    const int row = datasetRowAt(viewIndex);
    const QString field = fieldAt(viewIndex.column());
    const CellEditor how = cellEditor(row, field);
    // Empty input in a password cell keeps the stored value and counts as success.
    if (how.kind == CellEditor::Kind::Password && text.isEmpty())
        return true;
    // For list-only choices, empty text is allowed, which clears the cell; any other trimmed text
    // must be one of the items.
    if (how.kind == CellEditor::Kind::Choices && how.listOnly && !text.trimmed().isEmpty() &&
        !how.items.contains(text.trimmed())) {
        QApplication::beep();
        // Told after the editor has closed: a box shown while it closes would take its focus.
        QTimer::singleShot(0, this, [this, text] {
            AppMessages::warning(notOnListText().arg(text.trimmed()), QString(), this);
        });
        return false;
    }
    // Choices are written trimmed; every other kind is passed on as typed.
    return setCellText(row, field, how.kind == CellEditor::Kind::Choices ? text.trimmed() : text);
}

void DataGrid::editMemo(const QModelIndex &viewIndex)
{
    const int row = datasetRowAt(viewIndex);
    const QString field = fieldAt(viewIndex.column());
    if (row < 0 || !isColumnEditable(field))
        return;
    // The dialog lives on the stack; the widgets made below are its children and are deleted with
    // it.
    QDialog box(this);
    box.setObjectName(u"memoEditor"_s);
    box.setWindowTitle(columnCaption(field));
    auto *text = new QPlainTextEdit(&box);
    text->setObjectName(u"memo"_s);
    text->setPlainText(m_dataset->valueAt(row, viewIndex.column()).toString());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->button(QDialogButtonBox::Ok)->setText(u"Tamam"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"İptal"_s);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    auto *v = new QVBoxLayout(&box);
    v->addWidget(text, 1);
    v->addWidget(buttons);
    box.resize(420, 260);
    text->setFocus();
    // Accepting writes through setCellText, so parsing, the no-change check and cellEdited all
    // apply; Cancel changes nothing.
    if (box.exec() == QDialog::Accepted)
        setCellText(row, field, text->toPlainText());
}

void DataGrid::setCellButton(const QString &field, const QString &text)
{
    // Empty text removes the field's button.
    if (text.isEmpty())
        m_cellButtons.remove(keyOf(field));
    else
        m_cellButtons.insert(keyOf(field), text);
    m_view->viewport()->update();
}

bool DataGrid::hasCellButton(const QString &field) const
{
    return m_cellButtons.contains(keyOf(field));
}

QString DataGrid::cellButtonText(const QString &field) const
{
    return m_cellButtons.value(keyOf(field));
}

QRect DataGrid::cellButtonRectOf(const QRect &cell, const QString &text) const
{
    // Example: in a 100×20 cell with a caption 30 px wide, the width is max(24, 44) = 44, capped
    // by the cell's width of 100, so it stays 44.
    const int width = std::min(
        cell.width(), std::max(cell.height() + 4, m_view->fontMetrics().horizontalAdvance(text) + 14));
    // The button is right-aligned, inset by 1 px at the top, and never less than 1 px high.
    return QRect(cell.right() - width + 1, cell.top() + 1, width, std::max(cell.height() - 2, 1));
}

QRect DataGrid::cellButtonRect(int datasetRow, const QString &field) const
{
    const auto it = m_cellButtons.constFind(keyOf(field));
    const int c = columnOf(field);
    const QModelIndex idx = viewIndexOf(datasetRow);
    // An empty rect is returned when the field has no button, is not a column, or its row has no
    // view index.
    if (it == m_cellButtons.constEnd() || c < 0 || !idx.isValid())
        return {};
    return cellButtonRectOf(m_view->visualRect(idx.siblingAtColumn(c)), *it);
}

bool DataGrid::cellButtonHit(const QModelIndex &viewIndex, const QPoint &pos) const
{
    const auto it = m_cellButtons.constFind(keyOf(fieldAt(viewIndex.column())));
    // Rows with no dataset record, such as group rows, never hit a button.
    if (it == m_cellButtons.constEnd() || datasetRowAt(viewIndex) < 0)
        return false;
    return cellButtonRectOf(m_view->visualRect(viewIndex), *it).contains(pos);
}
