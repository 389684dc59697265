// Dataset: computed columns filled by a query on the side connection while open()
// reads the rows.
#include "data/Dataset.h"

#include "data/DatasetSql.h"
#include "data/Money.h"
#include "data/SideConnection.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

// Shared by open() and the side thread; the side thread writes it until `done` ends.
struct Dataset::SideRun
{
    std::shared_future<void> done;
    QStringList fields;
    bool ok = false;
    QHash<qlonglong, qsizetype> rowOf; // key -> first of its fields.size() values
    QList<QVariant> values;
};

QList<bool> Dataset::moneyFields(const QStringList &fields) const
{
    QList<bool> money(fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i)
        for (const Field &f : std::as_const(m_extraFields))
            if (f.name.compare(fields[i], Qt::CaseInsensitive) == 0)
                money[i] = f.type == QMetaType::fromType<Money>();
    return money;
}

std::shared_ptr<Dataset::SideRun> Dataset::startSideCompute(const SideCompute &side)
{
    // Another connection cannot see what this one's transaction has not committed.
    if (side.sql.isEmpty() || side.fields.isEmpty() || m_keyField.isEmpty() || Transaction::isOpen(database()))
        return nullptr;
    QStringList names;
    const QString sql = DatasetSql::toPositional(side.sql.arg(effectiveSql()), names);
    const QVariantList binds = bindValues(names);
    auto run = std::make_shared<SideRun>();
    run->fields = side.fields;
    const int width = int(side.fields.size());
    const QList<bool> moneyField = moneyFields(side.fields);
    ++m_statements;
    run->done = SideConnection::run(SideConnection::paramsOf(database()), [run, sql, binds, moneyField,
                                                                           width](QSqlDatabase &db) {
        if (!db.isOpen())
            return;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.prepare(sql)) {
            db.close(); // opened again for the next query, should the server have gone
            return;
        }
        for (const QVariant &v : binds)
            q.addBindValue(v);
        if (!q.exec()) {
            db.close();
            return;
        }
        const QSqlRecord rec = q.record();
        if (rec.count() != width + 1)
            return;
        QList<QMetaType> types;
        QList<bool> units(width);
        for (int i = 0; i < width; ++i) {
            types.append(rec.field(i + 1).metaType());
            units[i] =
                moneyField[i] && (types[i].id() == QMetaType::LongLong || types[i].id() == QMetaType::Int);
        }
        while (q.next()) {
            bool isNumber = false;
            const qlonglong key = q.value(0).toLongLong(&isNumber);
            if (!isNumber)
                continue;
            run->rowOf.insert(key, run->values.size());
            for (int i = 0; i < width; ++i) {
                const QVariant v = q.value(i + 1);
                run->values.append(units[i] && !v.isNull()
                                       ? QVariant::fromValue(Money::fromUnits(v.toLongLong()))
                                       : fromDatabase(v, types[i]));
            }
        }
        run->ok = !q.lastError().isValid();
    });
    return run;
}

bool Dataset::finishSideCompute(SideRun &run)
{
    try {
        run.done.get();
    } catch (...) {
        return false; // the hook then does the work
    }
    if (!run.ok)
        return false;
    // Checked against this open's columns only now that they are known.
    QList<int> slots;
    for (const QString &f : std::as_const(run.fields)) {
        const int slot = computedSlot(fieldIndex(f));
        if (slot < 0)
            return false;
        slots.append(slot);
    }
    const int keyCol = fieldIndex(m_keyField);
    if (keyCol < 0)
        return false;
    // Every row must have come back before any is filled, so a miss leaves the rows
    // to the hook untouched.
    QList<qsizetype> at(recordCount());
    for (int r = 0; r < recordCount(); ++r) {
        bool isNumber = false;
        const qlonglong key = m_rows[r].at(keyCol).toLongLong(&isNumber);
        const auto it = isNumber ? run.rowOf.constFind(key) : run.rowOf.cend();
        if (it == run.rowOf.cend())
            return false;
        at[r] = *it;
    }
    QVariant *out = m_computed.data();
    for (int r = 0; r < recordCount(); ++r, out += m_computedCount)
        for (int i = 0; i < slots.size(); ++i)
            out[slots[i]] = run.values[at[r] + i];
    return true;
}

bool Dataset::finishFolded(const FoldedRun &run)
{
    const qsizetype width = run.fields.size();
    if (width == 0 || run.values.size() != recordCount() * width)
        return false;
    QList<int> slots;
    for (const QString &f : run.fields) {
        const int slot = computedSlot(fieldIndex(f));
        if (slot < 0)
            return false;
        slots.append(slot);
    }
    const QVariant *in = run.values.constData();
    QVariant *out = m_computed.data();
    for (int r = 0; r < recordCount(); ++r, out += m_computedCount, in += width)
        for (qsizetype i = 0; i < width; ++i)
            out[slots[i]] = in[i];
    return true;
}
