/*
 * Runs one SQL statement as an item model, keeping its rows packed in memory with a current row
 * and a browse/insert/edit state. open() reads rows through runQuery(), folding computed values
 * into the same statement or starting a side computation once the server answers, then swaps the
 * rows in, sizes the computed store and falls back to the compute hook. Reads go valueAt() →
 * cell() → stored(), where the edit buffer shadows the current row while editing and lookup
 * columns are resolved in another dataset on every read. Edits live in m_buffer after edit() or
 * append() until post() or cancel(). The field-name and key indexes are lazy caches that must be
 * cleared whenever fields or rows change.
 */
#include "data/Dataset.h"

#include "data/DatasetSql.h"
#include "data/DbSession.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "data/SideConnection.h"
#include "data/Transaction.h"

#include <QDate>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Fallback sink, so messageSink() never returns null.
SilentMessageSink g_silent;

// Hash key text for findRow() and locate(). Null or invalid values give an empty text, Money gives
// its SQL text, and anything else gives toString(), so 5 and "5" give the same key.
QString keyText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toSqlString();
    return v.toString();
}
} // namespace

Dataset::Dataset(const QString &name, QObject *parent) : QAbstractTableModel(parent)
{
    setObjectName(name);
}

Dataset::~Dataset() = default;

QSqlDatabase Dataset::database() const
{
    return m_connectionName.isEmpty() ? QSqlDatabase::database() : QSqlDatabase::database(m_connectionName);
}

MessageSink *Dataset::messageSink() const
{
    return m_sink ? m_sink : &g_silent;
}

void Dataset::setSql(const QString &sql)
{
    m_sql = sql;
    // Applies only until setBaseTable() is called. The first "from <name>" in the text, with
    // optional backquotes, names the base table if Schema knows it, and its first primary key
    // column becomes the key. Both are cleared first, so SQL with no known table leaves no stale
    // base table.
    if (!m_baseTableExplicit) {
        static const QRegularExpression from(u"\\bfrom\\s+`?([A-Za-z_][A-Za-z0-9_]*)`?"_s,
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = from.match(sql);
        m_baseTable.clear();
        m_keyField.clear();
        if (m.hasMatch()) {
            if (const TableDef *t = Schema::table(m.captured(1))) {
                m_baseTable = t->name;
                m_keyField = t->primaryKey.value(0);
            }
        }
    }
}

void Dataset::setBaseTable(const QString &table, const QString &keyField)
{
    // Marks the table as set, so a later setSql() keeps it.
    m_baseTableExplicit = true;
    m_baseTable = table;
    m_keyField = keyField;
    // An empty key falls back to the schema's first primary key column, and stays empty when the
    // table is unknown.
    if (m_keyField.isEmpty())
        if (const TableDef *t = Schema::table(table))
            m_keyField = t->primaryKey.value(0);
}

void Dataset::addComputedField(const QString &name, QMetaType type, const QString &label)
{
    // Extra fields join m_fields only at the next open(), after the query's own columns.
    Field f;
    f.name = name;
    f.type = type;
    f.kind = FieldKind::Computed;
    f.label = label;
    m_extraFields.append(f);
}

void Dataset::addLookupField(const QString &name, const QString &keyField, Dataset *lookup,
                             const QString &lookupKeyField, const QString &resultField, const QString &label)
{
    Field f;
    f.name = name;
    f.type = QMetaType::fromType<QString>();
    f.kind = FieldKind::Lookup;
    f.label = label;
    f.keyField = keyField;
    f.lookupDataset = lookup;
    f.lookupKeyField = lookupKeyField;
    f.lookupResultField = resultField;
    m_extraFields.append(f);
    // A lookup shows whatever the target holds now.
    connect(lookup, &QAbstractItemModel::modelReset, this, [this] {
        // Lookup values are never cached, so a reset of the target marks every cell changed. An
        // empty model is skipped because index(-1, …) would be invalid.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
}

void Dataset::setMaster(Dataset *master, const QString &masterKeyField, const QString &linkField)
{
    // Only the previous currentRowChanged connection is held in m_masterConnection and dropped
    // here.
    if (m_masterConnection)
        disconnect(m_masterConnection);
    m_master = master;
    m_masterKeyField = masterKeyField;
    m_linkField = linkField;
    if (master) {
        m_masterConnection = connect(master, &Dataset::currentRowChanged, this, &Dataset::masterMoved);
        // A new master row gets its key only when saved.
        connect(master, &Dataset::posted, this, &Dataset::masterMoved);
    }
}

void Dataset::masterMoved()
{
    // A detail row being edited keeps its edit and its old rows rather than reopening under it.
    if (isOpen() && !isEditing())
        open();
}

void Dataset::report(const QString &error)
{
    // Keeps the text for lastError() and shows it as an error, silently when no sink is set.
    m_lastError = error;
    messageSink()->message(error, QString(), MessageSink::Icon::Error);
}

QVariant Dataset::fromDatabase(const QVariant &v, QMetaType type)
{
    // NULL stays an invalid-free null QVariant; Double-typed columns become Money.
    if (v.isNull())
        return QVariant();
    // Decimal columns arrive as exact text (high precision policy).
    if (type.id() == QMetaType::Double)
        return QVariant::fromValue(Money::fromVariant(v));
    return v;
}

bool Dataset::runQuery(QList<StoredRow> &rows, PackedRow::Arena &arena, QList<Field> &dataFields,
                       const std::function<void()> &executed, FoldedRun *folded)
{
    QSqlDatabase db = database();
    // Without an open transaction the connection is checked and reopened if lost; a failure leaves
    // its text in m_lastError.
    if (!Transaction::isOpen(db) && !Transaction::reconnectIfLost(db, &m_lastError))
        return false;
    QSqlQuery q(db);
    // Rows are read once in order. High precision makes decimal columns arrive as text rather than
    // double, so money stays exact.
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QStringList names;
    // Named parameters become positional ones, and `names` records their order for bindValues().
    const QString sqlText = DatasetSql::toPositional(folded ? folded->sql : effectiveSql(), names);
    // A connection found lost here is reported by the statement runner.
    if (!q.prepare(sqlText) && !DbSession::isConnectionLost(q.lastError())) {
        // Only prepare errors other than a lost connection stop here.
        m_lastError = q.lastError().text();
        return false;
    }
    for (const QVariant &v : bindValues(names))
        q.addBindValue(v);
    // Counted before exec, so a failed statement still counts.
    ++m_statements;
    if (!Transaction::exec(q, &m_lastError))
        return false;
    // open() uses this moment to start the side computation while rows are still being unpacked.
    if (executed)
        executed();
    const QSqlRecord rec = q.record();
    const int folds = folded ? int(folded->fields.size()) : 0;
    // Folded columns are the last ones. For example, 8 columns with 2 folded fields give n = 6,
    // and columns 6 and 7 go to folded->values.
    const int n = rec.count() - folds;
    if (n < 0) {
        m_lastError = u"Sorgu beklenen sütunları döndürmedi."_s;
        return false;
    }
    dataFields.clear();
    dataFields.reserve(n);
    // Joined columns take their label from the table they come from.
    QStringList labelTables = DatasetSql::tablesOf(m_sql);
    // The base table is moved to the front of the tables passed to Schema::label().
    if (!m_baseTable.isEmpty()) {
        labelTables.removeAll(m_baseTable);
        labelTables.prepend(m_baseTable);
    }
    QList<QMetaType> types;
    for (int i = 0; i < n; ++i) {
        Field f;
        f.name = rec.fieldName(i);
        f.type = rec.field(i).metaType();
        // A Double column is presented as Money, while `types` keeps the driver's own type to pick
        // the conversion below.
        if (f.type.id() == QMetaType::Double)
            f.type = QMetaType::fromType<Money>();
        // A label set with setFieldLabel() takes precedence over the schema's.
        f.label = m_fieldLabels.value(f.name, Schema::label(labelTables, f.name));
        dataFields.append(f);
        types.append(rec.field(i).metaType());
    }
    // size() is -1 when the driver cannot tell, so space is reserved only for a known count.
    if (q.size() > 0)
        rows.reserve(q.size());
    QList<bool> money(n);
    for (int i = 0; i < n; ++i)
        money[i] = types[i].id() == QMetaType::Double;
    QList<QMetaType> foldTypes;
    QList<bool> foldUnits;
    for (int i = 0; i < folds; ++i) {
        foldTypes.append(rec.field(n + i).metaType());
        const int id = foldTypes.last().id();
        // A folded value is read as whole ten-thousandths only for a Money field that the driver
        // returns as an integer. For example, 123456 becomes Money::fromUnits(123456).
        foldUnits.append(folded->money.value(i) && (id == QMetaType::LongLong || id == QMetaType::Int));
    }
    if (folded)
        folded->values.clear();
    PackedRow::Builder row;
    while (q.next()) {
        for (int i = 0; i < n; ++i) {
            // A NULL is not kept (it reads back as QVariant(), as fromDatabase() gives),
            // so it is not converted either: most columns of a wide row are NULL.
            if (q.isNull(i))
                continue;
            const QVariant v = q.value(i);
            if (money[i])
                row.addMoney(i, Money::fromVariant(v));
            else
                row.add(i, v);
        }
        // Folded values are appended flat, `folds` per row, so row r's value i sits at r * folds +
        // i.
        rows.append(row.take(arena));
        for (int i = 0; i < folds; ++i) {
            const QVariant v = q.value(n + i);
            folded->values.append(foldUnits[i] && !v.isNull() ? QVariant::fromValue(Money::fromUnits(v.toLongLong()))
                                                              : fromDatabase(v, foldTypes[i]));
        }
    }
    // An error while stepping through rows fails the whole read, and open() discards what was
    // already unpacked.
    if (q.lastError().isValid()) {
        m_lastError = q.lastError().text();
        return false;
    }
    return true;
}

bool Dataset::open()
{
    // An edit is dropped without asking; refresh() asks before it calls open().
    if (isEditing())
        cancel();
    // Started once the server has sent the rows, so it sums while this thread
    // unpacks them rather than competing with it for the rows.
    std::shared_ptr<SideRun> side;
    QList<StoredRow> rows;
    auto arena = std::make_unique<PackedRow::Arena>();
    QList<Field> dataFields;
    const std::optional<SideCompute> extra =
        m_sideCompute && !m_keyField.isEmpty() ? m_sideCompute() : std::optional<SideCompute>();
    std::optional<FoldedRun> folded;
    // An empty rewrite from fold leaves the work to the side query.
    if (extra && extra->fold && !extra->fields.isEmpty()) {
        const QString sql = extra->fold(effectiveSql());
        if (!sql.isEmpty())
            folded = FoldedRun{sql, extra->fields, moneyFields(extra->fields), {}};
    }
    const auto startSide = [&] {
        if (extra)
            side = startSideCompute(*extra);
    };
    // A folded run passes no `executed` callback because its values come in the same statement.
    bool ok = folded ? runQuery(rows, *arena, dataFields, nullptr, &*folded)
                     : runQuery(rows, *arena, dataFields, startSide);
    // A folded statement the server refuses leaves the list to the plain one.
    if (!ok && folded) {
        // A fresh arena and empty list drop the partial result before the plain statement runs,
        // which may still start the side query.
        folded.reset();
        rows.clear();
        arena = std::make_unique<PackedRow::Arena>();
        ok = runQuery(rows, *arena, dataFields, startSide);
    }
    if (!ok) {
        // On failure the model keeps its previous rows, fields and state.
        report(m_lastError);
        return false;
    }
    beginResetModel();
    m_fields = dataFields + m_extraFields;
    // Both caches are cleared because fields and rows may differ from the last open.
    m_fieldIndex.clear();
    m_keyIndex.clear();
    m_rows = std::move(rows);
    // The old rows are replaced before the old arena is released, so no row outlives the blocks it
    // points into.
    m_arena = std::move(arena);
    resetComputedStore();
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_eof = m_rows.isEmpty();
    endResetModel();
    setState(State::Browse);
    // The compute hook runs over the whole result only when neither the fold nor the side query
    // filled it. An empty result calls computeRows(0, -1), which does nothing.
    const bool filled = folded ? finishFolded(*folded) : side && finishSideCompute(*side);
    if (!filled)
        computeRows(0, recordCount() - 1);
    Q_EMIT opened();
    Q_EMIT currentRowChanged(m_current);
    return true;
}

void Dataset::close()
{
    // Closing twice sends no second set of signals. The field list is kept, so the column count
    // stays.
    if (m_state == State::Inactive)
        return;
    beginResetModel();
    m_rows.clear();
    m_arena.reset();
    m_computed.clear();
    m_buffer.clear();
    m_keyIndex.clear();
    m_current = -1;
    m_eof = true;
    endResetModel();
    setState(State::Inactive);
    Q_EMIT closed();
}

bool Dataset::refresh()
{
    if (!isOpen())
        return open();
    // A refresh never throws an unsaved edit away unasked; an edit that changed
    // nothing has nothing to ask about.
    if (isEditing() && !isModified())
        cancel();
    // Without a handler the sink asks. An answer of yes posts; no, or no sink set at all, cancels
    // the edit.
    if (isEditing()) {
        bool go = true;
        if (m_pendingEditHandler)
            go = runEditHandler(m_pendingEditHandler);
        else if (m_sink && m_sink->question(u"Kaydedilmemiş değişiklikler var. Kaydedilsin mi?"_s, QString(),
                                            MessageSink::Icon::Question))
            go = post();
        else
            cancel();
        // A refused or still pending edit stops the refresh with rows and edit untouched.
        if (!go || isEditing())
            return false;
    }
    // Key and position are taken before the reopen replaces the rows.
    const QVariant key = m_current >= 0 ? keyValue(m_current) : QVariant();
    const int oldRow = m_current;
    if (!open())
        return false;
    // A missing key falls back to the old position clamped to the new rows. For example, old row 7
    // with 5 rows left goes to row 4. A null key or no key field leaves row 0.
    if (!key.isNull() && !m_keyField.isEmpty()) {
        const int r = findRow(m_keyField, key);
        setCurrentRow(r >= 0 ? r : std::min(oldRow, recordCount() - 1));
    }
    return true;
}

void Dataset::setState(State s)
{
    // The signal fires only on a real change.
    if (m_state == s)
        return;
    m_state = s;
    Q_EMIT stateChanged(s);
}

void Dataset::computeRows(int first, int last)
{
    // Without a hook, or with an empty or negative range, nothing runs.
    if (!m_computeHook || first > last || first < 0)
        return;
    // While set, setComputedValue() emits nothing per cell; the caller reports the range. The flag
    // is restored on any exit.
    const QScopedValueRollback computing(m_computing, true);
    m_computeHook(*this, first, last);
}

bool Dataset::setCurrentRow(int row)
{
    if (!isOpen() || m_rows.isEmpty())
        return false;
    if (isEditing() && row != m_current) {
        // Leaving an edited row runs the leave hook, or post(); a refusal keeps the cursor in
        // place.
        if (!leaveEditedRow())
            return false;
        // The hook may have closed or emptied the dataset.
        if (!isOpen() || m_rows.isEmpty())
            return false;
    }
    // Out-of-range rows are clamped and reported as false. For example, with 10 rows,
    // setCurrentRow(12) lands on 9 with eof true; -3 lands on 0 with eof false.
    const int clamped = std::clamp(row, 0, recordCount() - 1);
    m_eof = row >= recordCount();
    if (clamped == m_current)
        return row == clamped;
    m_current = clamped;
    Q_EMIT currentRowChanged(m_current);
    return row == clamped;
}

bool Dataset::runEditHandler(const PendingEditHandler &handler)
{
    // With no handler, leaving an edit means posting it.
    if (!handler)
        return post();
    // A copy: the handler may replace itself, say when its owner goes away.
    const PendingEditHandler run = handler;
    // Success needs the handler's true and the edit actually ended.
    return run(*this) && !isEditing();
}

bool Dataset::reloadCurrentRow()
{
    // Refused while editing, so the edit buffer is never overwritten.
    if (m_current < 0 || isEditing())
        return false;
    if (!reloadRow(m_current, keyValue(m_current)))
        return false;
    // The row's key may have changed, so every column's index is dropped.
    m_keyIndex.clear();
    computeRows(m_current, m_current);
    Q_EMIT dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
    return true;
}

bool Dataset::next()
{
    // Past the last row only eof is set; the cursor stays.
    if (m_current + 1 >= recordCount()) {
        m_eof = true;
        return false;
    }
    return setCurrentRow(m_current + 1);
}

bool Dataset::prior()
{
    return m_current > 0 && setCurrentRow(m_current - 1);
}

bool Dataset::locate(const QString &field, const QVariant &value, Qt::CaseSensitivity cs)
{
    const int col = fieldIndex(field);
    if (col < 0 || !isOpen())
        return false;
    // Case-sensitive search uses the cached key index.
    if (cs == Qt::CaseSensitive) {
        const int r = findRow(field, value);
        return r >= 0 && setCurrentRow(r);
    }
    // Otherwise this is a linear scan over key texts, and the first matching row wins.
    const QString wanted = keyText(value);
    for (int r = 0; r < recordCount(); ++r)
        if (keyText(valueAt(r, col)).compare(wanted, cs) == 0)
            return setCurrentRow(r);
    return false;
}

int Dataset::findRow(const QString &field, const QVariant &value) const
{
    const int col = fieldIndex(field);
    if (col < 0 || value.isNull())
        return -1;
    auto it = m_keyIndex.find(col);
    if (it == m_keyIndex.end()) {
        QHash<QString, int> idx;
        idx.reserve(m_rows.size());
        // Built from the last row back, so for duplicate values the lowest row is kept. Stored
        // values are used, not the edit buffer.
        for (int r = int(m_rows.size()) - 1; r >= 0; --r)
            idx.insert(keyText(stored(r, col)), r);
        it = m_keyIndex.insert(col, idx);
    }
    return it->value(keyText(value), -1);
}

int Dataset::fieldIndex(const QString &name) const
{
    // Built on first use and cleared by open(). Walking backwards keeps the first field when two
    // share a name.
    if (m_fieldIndex.isEmpty()) {
        for (int i = int(m_fields.size()) - 1; i >= 0; --i) {
            m_fieldIndex.insert(m_fields[i].name, i);
            m_fieldIndex.insert(m_fields[i].name.toLower(), i);
        }
    }
    auto it = m_fieldIndex.constFind(name);
    if (it != m_fieldIndex.constEnd())
        return *it;
    // An exact name is tried first, then its lowercase form, so "NAME" finds "Name".
    return m_fieldIndex.value(name.toLower(), -1);
}

QVariant Dataset::cell(int row, int column) const
{
    // While editing, the current row reads from the buffer.
    if (isEditing() && row == m_current)
        return m_buffer.value(column);
    return stored(row, column);
}

QVariant Dataset::stored(int row, int column) const
{
    const int slot = computedSlot(column);
    // Computed values sit in a flat list. For example, with 3 computed columns, row 2 slot 1 is at
    // index 7.
    if (slot >= 0)
        return m_computed[row * m_computedCount + slot];
    return m_rows[row].at(column);
}

void Dataset::resetComputedStore()
{
    m_computedSlot = QList<int>(m_fields.size(), -1);
    m_computedCount = 0;
    // Slots are numbered in column order; the store starts with every value invalid.
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields[c].kind == FieldKind::Computed)
            m_computedSlot[c] = int(m_computedCount++);
    m_computed = QList<QVariant>(m_rows.size() * m_computedCount);
}

void Dataset::store(int row, const Row &values)
{
    PackedRow::Builder r;
    for (int i = 0; i < values.size(); ++i) {
        const int slot = computedSlot(i);
        // Computed values go to the flat store, and invalid data values are left out of the packed
        // row, so they read back unset.
        if (slot >= 0)
            m_computed[row * m_computedCount + slot] = values[i];
        else if (values[i].isValid())
            r.add(i, values[i]);
    }
    m_rows[row] = r.take();
}

Dataset::Row Dataset::unpack(int row) const
{
    // The full row, computed columns included, as the edit buffer needs it.
    Row values(m_fields.size());
    for (int i = 0; i < values.size(); ++i)
        values[i] = stored(row, i);
    return values;
}

QVariant Dataset::valueAt(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= m_fields.size())
        return QVariant();
    const Field &f = m_fields[column];
    // Lookup columns are resolved on each read and never stored.
    if (f.kind == FieldKind::Lookup)
        return lookupValue(f, row);
    return cell(row, column);
}

QVariant Dataset::lookupValue(const Field &f, int row) const
{
    // A target that was deleted (its QPointer null) or closed yields no value.
    if (!f.lookupDataset || !f.lookupDataset->isOpen())
        return QVariant();
    // value() reads through cell(), so while editing, the buffer's key is used.
    const QVariant key = value(row, f.keyField);
    if (key.isNull())
        return QVariant();
    const int r = f.lookupDataset->findRow(f.lookupKeyField, key);
    return r < 0 ? QVariant() : f.lookupDataset->value(r, f.lookupResultField);
}

QVariant Dataset::value(int row, const QString &field) const
{
    return valueAt(row, fieldIndex(field));
}

QVariant Dataset::value(const QString &field) const
{
    return value(m_current, field);
}

bool Dataset::isNull(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() || !v.isValid();
}

void Dataset::setValue(const QString &field, const QVariant &v)
{
    const int col = fieldIndex(field);
    if (col < 0) {
        // An unknown field only logs a warning.
        qWarning("Dataset %s: no field %s", qPrintable(name()), qPrintable(field));
        return;
    }
    // Computed columns bypass edit mode; lookup columns cannot be set.
    if (m_fields[col].kind == FieldKind::Computed) {
        setComputedValue(m_current, field, v);
        return;
    }
    if (m_fields[col].kind == FieldKind::Lookup)
        return;
    // A browse row enters edit here; if there is no row, the value is dropped.
    if (!isEditing() && !edit())
        return;
    QVariant stored = v;
    // Plain numbers or text set on a Money column are converted, so display and isModified() see
    // Money.
    if (m_fields[col].type == QMetaType::fromType<Money>() && v.isValid() && !v.isNull() &&
        v.metaType() != QMetaType::fromType<Money>())
        stored = QVariant::fromValue(Money::fromVariant(v));
    m_buffer[col] = stored;
    m_changed[col] = true;
    Q_EMIT fieldChanged(m_fields[col].name);
    if (m_current >= 0)
        Q_EMIT dataChanged(index(m_current, col), index(m_current, col));
}

void Dataset::setComputedValue(int row, const QString &field, const QVariant &v)
{
    setComputedValue(row, fieldIndex(field), v);
}

void Dataset::setComputedValue(int row, int col, const QVariant &v)
{
    // Out-of-range rows or columns are ignored.
    if (row < 0 || row >= recordCount() || col < 0 || col >= int(m_fields.size()))
        return;
    const int slot = computedSlot(col);
    if (slot >= 0)
        m_computed[row * m_computedCount + slot] = v;
    else
        m_rows[row].set(col, v);
    // The buffer is mirrored so cell() shows the new value on an edited row.
    if (isEditing() && row == m_current)
        m_buffer[col] = v;
    // A value set by a command (a refresh of figures) shows at once in the editors bound to it.
    if (!m_computing)
        Q_EMIT dataChanged(index(row, col), index(row, col));
}

void Dataset::recomputeRow(int row)
{
    if (row < 0 || row >= recordCount())
        return;
    computeRows(row, row);
    // The whole row is reported because computeRows() suppresses per-cell signals.
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

bool Dataset::append()
{
    // A closed dataset is opened first, and a row being edited is left through the leave hook.
    if (!isOpen() && !open())
        return false;
    if (isEditing() && !leaveEditedRow())
        return false;
    const int n = int(m_fields.size());
    const int row = recordCount();
    beginInsertRows(QModelIndex(), row, row);
    // An empty stored row plus its computed slots; the buffer starts with every value invalid.
    m_rows.append(StoredRow());
    m_computed.resize(m_computed.size() + m_computedCount);
    endInsertRows();
    m_keyIndex.clear();
    m_buffer = Row(n);
    m_changed = QList<bool>(n, false);
    m_current = row;
    m_eof = false;
    setState(State::Insert);
    // The link value is set before the new-record hooks, so they see it.
    if (m_master && !m_linkField.isEmpty() && m_master->currentRow() >= 0)
        setValue(m_linkField, m_master->value(m_masterKeyField));
    for (const RowHook &h : m_newRecordHooks)
        h(*this);
    // Taken after the defaults, so defaults alone do not count as a change.
    m_pristine = m_buffer;
    Q_EMIT currentRowChanged(m_current);
    return true;
}

bool Dataset::edit()
{
    if (isEditing())
        return true;
    if (!isOpen() || m_current < 0) {
        m_lastError = u"Düzenlenecek kayıt yok."_s;
        return false;
    }
    // The buffer copies every column, computed ones included; m_pristine keeps the starting
    // values.
    m_buffer = unpack(m_current);
    m_pristine = m_buffer;
    m_changed = QList<bool>(m_fields.size(), false);
    setState(State::Edit);
    return true;
}

bool Dataset::isModified() const
{
    if (!isEditing())
        return false;
    for (int col = 0; col < int(m_fields.size()) && col < int(m_buffer.size()); ++col) {
        // Only data columns count; computed and lookup ones never make a row modified.
        if (m_fields[col].kind != FieldKind::Data)
            continue;
        // Compared as shown: an empty text over NULL, or 5 over "5", is no change.
        const QVariant was = col < int(m_pristine.size()) ? m_pristine[col] : QVariant();
        if (displayText(m_buffer[col]) != displayText(was))
            return true;
    }
    return false;
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    // The state goes back to Browse before the inserted row is removed.
    const bool inserting = m_state == State::Insert;
    const int row = m_current;
    m_buffer.clear();
    m_changed.clear();
    setState(State::Browse);
    if (inserting) {
        // An inserted row was never saved, so it is removed. For example, new row 5 of 6 goes, and
        // the cursor moves to min(5, 4) = 4.
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        m_computed.remove(row * m_computedCount, m_computedCount);
        endRemoveRows();
        m_keyIndex.clear();
        m_current = std::min(row, recordCount() - 1);
        m_eof = m_rows.isEmpty();
        Q_EMIT currentRowChanged(m_current);
    } else if (row >= 0) {
        // The stored row was never touched; views are told the shown values revert.
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

int Dataset::rowCount(const QModelIndex &parent) const
{
    // A flat table: valid parents have no children.
    return parent.isValid() ? 0 : recordCount();
}

int Dataset::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QString Dataset::displayText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        // Dates and times use fixed formats; Money uses its own Turkish text.
        return v.toDate().toString(u"dd.MM.yyyy"_s);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(u"dd.MM.yyyy HH:mm"_s);
    case QMetaType::QTime:
        return v.toTime().toString(u"HH:mm:ss"_s);
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toTurkish();
    return v.toString();
}

QVariant Dataset::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QVariant v = valueAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Display shows formatted text, while edit gives the raw value.
        return displayText(v);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole: {
        const QMetaType t = m_fields[index.column()].type;
        // Alignment follows the declared column type, not the value.
        if (t == QMetaType::fromType<Money>() || t.id() == QMetaType::Int || t.id() == QMetaType::LongLong)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant Dataset::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical and out-of-range headers defer to the base model.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fields.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Field &f = m_fields[section];
    // FieldNameRole gives the raw name; display gives the label, or the name without one.
    if (role == FieldNameRole)
        return f.name;
    if (role == Qt::DisplayRole)
        return f.label.isEmpty() ? f.name : f.label;
    return QVariant();
}
