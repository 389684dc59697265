/*
 * Inserts rows into one table in batches, as multi-row INSERT statements with bound values. The
 * constructor looks up each requested column in the schema and works out how many rows fit in one
 * statement. add() queues a row's values and sends a full batch when enough are waiting; flush()
 * sends whatever remains, so it must be called last. The full-size statement is prepared once and
 * reused, while a shorter final batch gets its own statement. m_error keeps the message of the
 * first failure.
 */
#include "generator/BulkInserter.h"

#include "data/Money.h"
#include "data/Schema.h"

#include <QSqlError>

using namespace Qt::StringLiterals;

namespace {
// The server's limit on placeholders in one prepared statement is 65,535.
constexpr int MaxPlaceholders = 60000;
// Batches are capped at 1000 rows even when far more would fit under the placeholder limit.
constexpr int MaxRowsPerStatement = 1000;

// Backticks inside a name are doubled: a`b becomes `a``b`.
QString quoted(const QString &identifier)
{
    return u'`' + QString(identifier).replace(u'`', u"``"_s) + u'`';
}
} // namespace

BulkInserter::BulkInserter(QSqlDatabase db, const QString &table, const QStringList &columns)
    : m_db(db), m_table(table), m_columns(columns), m_full(db)
{
    const TableDef *t = Schema::table(table);
    if (!t) {
        m_error = u"Tablo tanımı yok: %1"_s.arg(table);
        return;
    }
    // The table name in the SQL is the schema's spelling, while m_index keeps the names the caller
    // passed.
    m_table = t->name;
    for (const QString &c : columns) {
        const ColumnDef *def = t->column(c);
        if (!def) {
            m_error = u"%1 tablosunda %2 sütunu yok"_s.arg(table, c);
            return;
        }
        m_index.insert(c, int(m_defs.size()));
        m_defs.append(def);
    }
    // Rows per batch = 60000 / columns, kept between 1 and 1000: 41 columns give 1463, capped to
    // 1000; 100 columns give 600. With no columns the divisor is raised to 1.
    m_rowsPerStatement = qBound(1, MaxPlaceholders / qMax(1, int(columns.size())), MaxRowsPerStatement);
    m_pending.reserve(m_rowsPerStatement * columns.size());
}

QString BulkInserter::statement(int rows) const
{
    QStringList cols;
    for (const ColumnDef *d : m_defs)
        cols.append(quoted(d->name));
    QString one = u"("_s;
    for (int i = 0; i < m_columns.size(); ++i)
        one += i == 0 ? u"?"_s : u",?"_s;
    one += u')';
    QString sql = u"INSERT INTO %1 (%2) VALUES "_s.arg(quoted(m_table), cols.join(u','));
    sql.reserve(sql.size() + rows * (one.size() + 1));
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            sql += u',';
        sql += one;
    }
    return sql;
}

void BulkInserter::set(QVariantList &row, const QString &column, const QVariant &value)
{
    const int i = m_index.value(column, -1);
    if (i < 0) {
        // Only the first error is kept, so a later unknown column does not hide the earlier one.
        if (m_error.isEmpty())
            m_error = u"%1: %2 sütunu eklenecekler arasında yok"_s.arg(m_table, column);
        return;
    }
    row[i] = value;
}

bool BulkInserter::add(const QVariantList &row)
{
    if (!isValid())
        return false;
    if (row.size() != m_columns.size()) {
        m_error = u"%1: %2 değer verildi, %3 sütun var"_s.arg(m_table).arg(row.size()).arg(m_columns.size());
        return false;
    }
    for (int i = 0; i < row.size(); ++i) {
        const QVariant &v = row[i];
        // Money values are bound as their SQL text; every other value is first fitted to its
        // column's definition.
        if (v.metaType() == QMetaType::fromType<Money>())
            m_pending.append(v.value<Money>().toSqlString());
        else
            m_pending.append(Schema::fitToColumn(*m_defs[i], v));
    }
    if (pending() >= m_rowsPerStatement)
        return send(m_rowsPerStatement);
    return true;
}

bool BulkInserter::flush()
{
    if (!isValid())
        return false;
    const int rows = int(pending());
    // With nothing waiting, no statement is sent and the call succeeds.
    return rows == 0 || send(rows);
}

bool BulkInserter::send(int rows)
{
    QSqlQuery partial(m_db);
    QSqlQuery *q = &m_full;
    // Only a full batch reuses m_full; any other size is prepared anew for this one call.
    if (rows == m_rowsPerStatement) {
        if (!m_fullPrepared) {
            if (!m_full.prepare(statement(rows))) {
                m_error = m_table + u": "_s + m_full.lastError().text();
                return false;
            }
            m_fullPrepared = true;
        }
    } else {
        q = &partial;
        if (!partial.prepare(statement(rows))) {
            m_error = m_table + u": "_s + partial.lastError().text();
            return false;
        }
    }
    const int n = int(m_pending.size());
    for (int i = 0; i < n; ++i)
        q->bindValue(i, m_pending[i]);
    if (!q->exec()) {
        m_error = m_table + u": "_s + q->lastError().text();
        return false;
    }
    // On failure the queued values and the written count stay as they were, since these lines are
    // not reached.
    m_written += rows;
    m_pending.clear();
    return true;
}
