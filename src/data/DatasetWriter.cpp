// Dataset: the writer. post() and remove() write the base table by its key with
// bound values; a posted row is read back, so the grid shows what the server stored.
#include "data/Dataset.h"

#include "data/DatasetSql.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

// Invalid QVariant when no key field is set, which post() and remove() treat as a missing key.
QVariant Dataset::keyValue(int row) const
{
    return m_keyField.isEmpty() ? QVariant() : value(row, m_keyField);
}

// Outside an edit there is nothing to write, so the call succeeds without a statement.
bool Dataset::post()
{
    if (!isEditing())
        return true;
    if (m_baseTable.isEmpty()) {
        report(u"Bu liste üzerinde değişiklik kaydedilemez (%1)."_s.arg(name()));
        return false;
    }
    // Hooks run in order; the first that returns false ends the post with the edit still open.
    for (const BeforePostHook &h : m_beforePostHooks)
        if (!h(*this))
            return false;
    // A hook may have cancelled the edit.
    if (!isEditing())
        return false;

    const TableDef *table = Schema::table(m_baseTable);
    const bool inserting = m_state == State::Insert;
    QStringList columns;
    QList<QVariant> values;
    // Only data fields changed in this edit are written; when the base table is in the schema each
    // value is fitted to its column under the schema's column name, otherwise the field's own name
    // is written as it is.
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields[i];
        if (f.kind != FieldKind::Data || !m_changed.value(i))
            continue;
        const ColumnDef *col = table ? table->column(f.name) : nullptr;
        if (table && !col)
            continue; // joined or aliased column: not ours to write
        QVariant v = toDatabase(m_buffer[i]);
        if (col)
            v = Schema::fitToColumn(*col, v);
        columns.append(col ? col->name : f.name);
        values.append(v);
    }

    // A lost connection is reopened only when no transaction is open; inside one the statement
    // runs as is.
    if (!Transaction::isOpen(database()) && !Transaction::reconnectIfLost(database(), &m_lastError)) {
        report(m_lastError);
        return false;
    }
    QSqlQuery q(database());
    QString sql;
    // Read from the stored row before the buffer is stored, so an UPDATE that changes the key
    // still finds the row by its old value.
    const QVariant oldKey = inserting ? QVariant() : keyValue(m_current);
    if (inserting) {
        QStringList marks;
        QStringList quotedCols;
        for (const QString &c : std::as_const(columns)) {
            quotedCols.append(DatasetSql::quoted(c));
            marks.append(u"?"_s);
        }
        // With no changed columns an insert still adds a row, "() VALUES ()" leaving every column
        // to its default.
        sql = columns.isEmpty()
                  ? u"INSERT INTO %1 () VALUES ()"_s.arg(DatasetSql::quoted(m_baseTable))
                  : u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(DatasetSql::quoted(m_baseTable),
                                                             quotedCols.join(u", "_s), marks.join(u", "_s));
    } else {
        // An update with nothing to write leaves edit mode without a statement.
        if (columns.isEmpty()) {
            m_buffer.clear();
            setState(State::Browse);
            return true;
        }
        if (m_keyField.isEmpty() || oldKey.isNull()) {
            report(u"Kaydın anahtarı olmadığından değişiklik kaydedilemedi."_s);
            return false;
        }
        QStringList sets;
        for (const QString &c : std::as_const(columns))
            sets.append(DatasetSql::quoted(c) + u" = ?"_s);
        sql = u"UPDATE %1 SET %2 WHERE %3 = ?"_s.arg(DatasetSql::quoted(m_baseTable), sets.join(u", "_s),
                                                     DatasetSql::quoted(m_keyField));
    }
    q.prepare(sql);
    // Bind order follows the placeholders: the SET values in column order, then the old key for
    // the last "?" of the WHERE.
    for (const QVariant &v : std::as_const(values))
        q.addBindValue(v);
    if (!inserting)
        q.addBindValue(toDatabase(oldKey));
    ++m_statements;
    QString error;
    if (!Transaction::exec(q, &error)) {
        report(error);
        return false;
    }
    QVariant newKey = oldKey;
    // A key typed into the new row is kept; otherwise the id the server reports for the insert is
    // used.
    if (inserting) {
        const int keyCol = fieldIndex(m_keyField);
        if (keyCol >= 0 && !m_buffer[keyCol].isNull() && m_changed.value(keyCol))
            newKey = m_buffer[keyCol];
        else
            newKey = q.lastInsertId();
    } else {
        // An update that changed the key field reads the row back by its new value, since the old
        // one no longer matches.
        const int keyCol = fieldIndex(m_keyField);
        if (keyCol >= 0 && m_changed.value(keyCol))
            newKey = m_buffer[keyCol];
    }
    const int row = m_current;
    store(row, m_buffer);
    m_buffer.clear();
    m_changed.clear();
    setState(State::Browse);
    // Cleared because this row's key may now differ from what the index held.
    m_keyIndex.clear();
    // Read the row back, so what the grid shows is what the server stored.
    reloadRow(row, newKey);
    // Computed columns of this one row are filled again from the values just read, then the whole
    // row is signalled changed.
    computeRows(row, row);
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    for (const RowHook &h : m_afterPostHooks)
        h(*this);
    Q_EMIT posted();
    return true;
}

// Overwrites only data fields whose names match a column of the base table; other columns keep
// their values. Returns false, leaving the stored values, when there is no key, the query fails or
// no row matches.
bool Dataset::reloadRow(int row, const QVariant &key)
{
    if (m_keyField.isEmpty() || key.isNull())
        return false;
    QSqlQuery q(database());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(u"SELECT * FROM %1 WHERE %2 = ?"_s.arg(DatasetSql::quoted(m_baseTable),
                                                     DatasetSql::quoted(m_keyField)));
    q.addBindValue(toDatabase(key));
    ++m_statements;
    if (!q.exec() || !q.next())
        return false;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const int col = fieldIndex(rec.fieldName(i));
        if (col >= 0 && m_fields[col].kind == FieldKind::Data)
            m_rows[row].set(col, fromDatabase(q.value(i), rec.field(i).metaType()));
    }
    return true;
}

bool Dataset::remove()
{
    if (!isOpen() || m_current < 0)
        return false;
    // A row being inserted exists only locally, so cancelling the insert is the whole removal.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    // A pending edit is dropped first so the key comes from the stored row, not from the buffer.
    if (isEditing())
        cancel();
    const QVariant key = keyValue(m_current);
    if (m_baseTable.isEmpty() || key.isNull()) {
        report(u"Bu kayıt silinemez."_s);
        return false;
    }
    QString error;
    if (!Transaction::isOpen(database()) && !Transaction::reconnectIfLost(database(), &error)) {
        report(error);
        return false;
    }
    QSqlQuery q(database());
    q.prepare(u"DELETE FROM %1 WHERE %2 = ?"_s.arg(DatasetSql::quoted(m_baseTable),
                                                   DatasetSql::quoted(m_keyField)));
    q.addBindValue(toDatabase(key));
    ++m_statements;
    if (!Transaction::exec(q, &error)) {
        report(error);
        return false;
    }
    const int row = m_current;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    // m_computed is flat with m_computedCount values per row: with 3 per row, removing row 2 drops
    // entries 6 to 8.
    m_computed.remove(row * m_computedCount, m_computedCount);
    endRemoveRows();
    m_keyIndex.clear();
    // The row that moved into the gap becomes current, or else the new last row: removing row 4 of
    // 5 leaves current 3, and an emptied list gives -1.
    m_current = std::min(row, recordCount() - 1);
    m_eof = m_rows.isEmpty();
    for (const RowHook &h : m_afterDeleteHooks)
        h(*this);
    Q_EMIT removed();
    Q_EMIT currentRowChanged(m_current);
    return true;
}
