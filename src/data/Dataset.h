#pragma once

#include "data/PackedRow.h"

#include "data/MessageSink.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QVariant>
#include <functional>
#include <optional>

struct TableDef;

// A query with bound parameters, its rows in memory, a current row and the
// browse/insert/edit states, with record events as hooks. Screens bind editors and
// grids to it through the item model; rules hang on its hooks.
class Dataset : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };
    enum class FieldKind { Data, Computed, Lookup };
    // Raw column name for grids, templates and bindings.
    static constexpr int FieldNameRole = Qt::UserRole;

    struct Field
    {
        QString name;
        QMetaType type;
        FieldKind kind = FieldKind::Data;
        QString label;
        // Lookup columns
        QString keyField;
        QPointer<Dataset> lookupDataset;
        QString lookupKeyField;
        QString lookupResultField;
    };

    using Row = QList<QVariant>;
    using RowHook = std::function<void(Dataset &)>;
    // Returns false to stop the save; the hook reports why itself.
    using BeforePostHook = std::function<bool(Dataset &)>;
    // Fills computed columns for rows [first, last]; should query once for the range.
    using ComputeHook = std::function<void(Dataset &, int first, int last)>;

    explicit Dataset(const QString &name, QObject *parent = nullptr);
    ~Dataset() override;

    QString name() const { return objectName(); }

    // Connection by name; the default is the program's one connection.
    void setConnectionName(const QString &name) { m_connectionName = name; }
    QSqlDatabase database() const;
    void setMessageSink(MessageSink *sink) { m_sink = sink; }
    MessageSink *messageSink() const;

    // --- SQL and parameters
    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    // Named parameters (":name" in the SQL); kept across setSql until cleared.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const { return m_params.value(name); }
    void clearParams() { m_params.clear(); }
    // The table written by post/remove and its key; taken from "FROM x" unless set.
    void setBaseTable(const QString &table, const QString &keyField = QString());
    QString baseTable() const { return m_baseTable; }
    QString keyField() const { return m_keyField; }

    // --- Extra columns, declared before open
    void addComputedField(const QString &name, QMetaType type, const QString &label = QString());
    void addLookupField(const QString &name, const QString &keyField, Dataset *lookup,
                        const QString &lookupKeyField, const QString &resultField,
                        const QString &label = QString());
    // Caption of a column the query makes itself ("SUM(x) AS Giren"), which no table labels.
    void setFieldLabel(const QString &name, const QString &label) { m_fieldLabels.insert(name, label); }
    void setMaster(Dataset *master, const QString &masterKeyField, const QString &linkField);
    Dataset *master() const { return m_master; }

    // --- Hooks (record events)
    void addNewRecordHook(RowHook h) { m_newRecordHooks.append(std::move(h)); }
    void addBeforePostHook(BeforePostHook h) { m_beforePostHooks.append(std::move(h)); }
    void addAfterPostHook(RowHook h) { m_afterPostHooks.append(std::move(h)); }
    void addAfterDeleteHook(RowHook h) { m_afterDeleteHooks.append(std::move(h)); }
    void setComputeHook(ComputeHook h) { m_computeHook = std::move(h); }
    // The owner's save of a row in edit, run when a refresh() comes or a command ends
    // the edit (endEdit): it saves or drops the edit (true), or keeps it (false: the
    // refresh stops). Without one a refresh asks whether to save, endEdit posts.
    using PendingEditHandler = std::function<bool(Dataset &)>;
    void setPendingEditHandler(PendingEditHandler h) { m_pendingEditHandler = std::move(h); }
    // Runs instead of a plain post when the cursor leaves a row being edited; the same
    // contract (false keeps the cursor where it is). One owner at a time.
    void setBeforeLeaveHook(PendingEditHandler h) { m_leaveHook = std::move(h); }
    // While set, rules that rebuild a value from others on save (the trainee's full
    // name from its parts) leave it as it stands.
    void setKeepDerivedValues(bool keep) { m_keepDerivedValues = keep; }
    bool keepsDerivedValues() const { return m_keepDerivedValues; }

    // Computed columns that a query on the side connection (SideConnection) fills
    // while open() reads the rows. `sql` holds "%1" where the dataset's own query
    // goes, as a derived table, with the same parameters; it returns, for every row
    // of that query, the key field's value (a whole number) and then one value for
    // each of `fields`. A Money column may come as a whole number of ten-thousandths,
    // which is exact and cheaper to read than decimal text. When it fails or misses a
    // row, the compute hook runs for the whole result as it would without it. It must
    // cover every column the hook fills.
    //
    // `fold`, when set, rewrites the list's own statement to carry the same values as
    // its last columns, one per field, in place of the side query: for a small list
    // the second statement's round trip costs more than it hides. It returns an empty
    // text for a statement it does not take; the side query serves that one.
    struct SideCompute
    {
        QString sql;
        QStringList fields;
        std::function<QString(const QString &listSql)> fold = {};
    };
    // Asked at each open; no value means the hook alone (say, a switch is off).
    using SideComputeProvider = std::function<std::optional<SideCompute>()>;
    void setSideCompute(SideComputeProvider p) { m_sideCompute = std::move(p); }

    // --- Opening
    bool open();
    void close();
    bool refresh(); // saves a pending edit, re-runs the query and keeps the current row by key
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Insert || m_state == State::Edit; }
    // Editing, and some field differs from what the row held when editing began (a
    // new row's defaults included): only then is there anything to save or lose.
    bool isModified() const;
    QString lastError() const { return m_lastError; }

    // --- Navigation
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int currentRow() const { return m_current; }
    bool setCurrentRow(int row);
    bool first() { return setCurrentRow(0); }
    bool last() { return setCurrentRow(recordCount() - 1); }
    bool next();
    bool prior();
    bool eof() const { return m_eof; }
    bool locate(const QString &field, const QVariant &value, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // Row whose field equals value exactly, through an index; -1 when none.
    int findRow(const QString &field, const QVariant &value) const;

    // --- Fields of the current row (the edit buffer while inserting or editing)
    int fieldIndex(const QString &name) const; // case-insensitive; -1 when missing
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    const QList<Field> &fields() const { return m_fields; }
    QVariant value(const QString &field) const;
    QVariant value(int row, const QString &field) const;
    QVariant valueAt(int row, int column) const;
    QString text(const QString &field) const { return value(field).toString(); }
    bool isNull(const QString &field) const;
    // Sets a field of the current row; puts the row into edit mode when browsing.
    void setValue(const QString &field, const QVariant &value);
    // Computed columns may be set on any row without edit mode.
    void setComputedValue(int row, const QString &field, const QVariant &value);
    // By column number (fieldIndex()), for hooks that fill every row of a result.
    void setComputedValue(int row, int column, const QVariant &value);
    // Runs the computed-columns rule again for one row, say after rows it sums were
    // written elsewhere, without reading the row or touching its state.
    void recomputeRow(int row);
    // Reads the current row again from the base table (say, after a unit of work
    // changed it with its own statements), without touching the other rows.
    bool reloadCurrentRow();

    // --- Editing
    bool append();
    bool edit();
    bool post();
    void cancel();
    bool remove();
    // Ends a pending edit the way leaving the row does: the leave hook when one is
    // set, a post otherwise. For commands that write the row themselves.
    bool endEdit() { return !isEditing() || runEditHandler(m_pendingEditHandler); }

    // --- Item model
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Display text of a value as screens show it (dates dd.MM.yyyy, money 1.234,56).
    static QString displayText(const QVariant &v);
    // Number of statements this dataset has sent (for benchmarks and tests).
    int statementCount() const { return m_statements; }
    void countStatement() { ++m_statements; }

Q_SIGNALS:
    void currentRowChanged(int row);
    void stateChanged(Dataset::State state);
    void fieldChanged(const QString &field);
    void opened();
    void closed();
    void posted();
    void removed();

private:
    // A row as kept: only its values that are set, packed (see PackedRow). Most
    // columns of a wide table are NULL, so a large result needs a fraction of the
    // memory of full rows. The edit buffer stays a full Row.
    using StoredRow = PackedRow;
    // A full row into the store (packed data, computed slots) and back.
    void store(int row, const Row &values);
    Row unpack(int row) const;
    // The kept value, ignoring the edit buffer.
    QVariant stored(int row, int column) const;
    int computedSlot(int column) const { return m_computedSlot.value(column, -1); }
    void resetComputedStore();

    struct FoldedRun
    {
        QString sql;
        QStringList fields;
        QList<bool> money;
        QList<QVariant> values;
    };
    // `executed` runs when the server has answered, before the rows are unpacked.
    // With `folded`, that statement runs instead and its last `folded->fields` columns
    // go to `folded->values`, a row's values after another's.
    bool runQuery(QList<StoredRow> &rows, PackedRow::Arena &arena, QList<Field> &dataFields,
                  const std::function<void()> &executed, FoldedRun *folded = nullptr);
    // Values for the positional parameters of a query whose named ones were `names`.
    QVariantList bindValues(const QStringList &names) const;
    struct SideRun;
    std::shared_ptr<SideRun> startSideCompute(const SideCompute &side);
    bool finishSideCompute(SideRun &run);
    bool finishFolded(const FoldedRun &run);
    // Per field of a computed query: whether it is a Money column, which may come as
    // whole ten-thousandths.
    QList<bool> moneyFields(const QStringList &fields) const;
    void report(const QString &error);
    QVariant lookupValue(const Field &f, int row) const;
    QVariant cell(int row, int column) const; // the edit buffer for the current row while editing
    void setState(State s);
    bool leaveEditedRow() { return runEditHandler(m_leaveHook); }
    bool runEditHandler(const PendingEditHandler &handler);
    void computeRows(int first, int last);
    QVariant keyValue(int row) const;
    bool reloadRow(int row, const QVariant &key);
    void masterMoved();
    QString effectiveSql() const;
    static QVariant fromDatabase(const QVariant &v, QMetaType type);
    static QVariant toDatabase(const QVariant &v);

    QString m_connectionName;
    MessageSink *m_sink = nullptr;
    QString m_sql;
    QHash<QString, QVariant> m_params;
    QString m_baseTable;
    QString m_keyField;
    bool m_baseTableExplicit = false;

    QList<Field> m_fields;                 // data fields, then computed and lookup
    QList<Field> m_extraFields;            // declared computed and lookup fields
    QHash<QString, QString> m_fieldLabels; // by field name, for columns the query makes
    mutable QHash<QString, int> m_fieldIndex;
    QList<StoredRow> m_rows;
    // Computed values apart from the packed rows, computedCount() a row, so filling
    // them for a whole result costs no allocation per row.
    QList<QVariant> m_computed;
    QList<int> m_computedSlot; // per column: its place among the computed ones, or -1
    qsizetype m_computedCount = 0;
    // Holds the blocks of the rows read by the last open; released after them.
    std::unique_ptr<PackedRow::Arena> m_arena;
    Row m_buffer; // edit buffer of the current row
    Row m_pristine; // the buffer as editing began, for isModified()
    QList<bool> m_changed;
    int m_current = -1;
    bool m_eof = true;
    State m_state = State::Inactive;
    QString m_lastError;
    int m_statements = 0;

    QPointer<Dataset> m_master;
    QString m_masterKeyField;
    QString m_linkField;
    QMetaObject::Connection m_masterConnection;

    QList<RowHook> m_newRecordHooks;
    QList<BeforePostHook> m_beforePostHooks;
    QList<RowHook> m_afterPostHooks;
    QList<RowHook> m_afterDeleteHooks;
    ComputeHook m_computeHook;
    PendingEditHandler m_pendingEditHandler;
    PendingEditHandler m_leaveHook;
    bool m_keepDerivedValues = false;
    // While the compute hook fills rows: the read or refresh that runs it tells the views.
    bool m_computing = false;
    SideComputeProvider m_sideCompute;

    // Row of each key value per column, built on first use and dropped when rows change.
    mutable QHash<int, QHash<QString, int>> m_keyIndex;
};
