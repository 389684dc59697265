#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

class Money;
struct ColumnDef;

// A table or column name written for SQL, back-quoted.
QString quotedIdentifier(const QString &identifier);
// An amount as the value bound for a DECIMAL column.
QVariant moneyValue(const Money &m);

// Writes rows of one table many at a time: one prepared INSERT with a few hundred
// rows of bound values, re-used for every full batch. Column names come from the
// program's schema definition only; text is cut to the column's length, as the
// program itself stores it.
class BulkInserter
{
public:
    BulkInserter(QSqlDatabase db, const QString &table, const QStringList &columns);

    bool isValid() const { return m_error.isEmpty(); }
    QString lastError() const { return m_error; }
    QString table() const { return m_table; }
    int columnCount() const { return int(m_columns.size()); }
    int rowsPerStatement() const { return m_rowsPerStatement; }

    // A row of NULLs to fill with set().
    QVariantList blankRow() const { return QVariantList(m_columns.size()); }
    // Sets one column of a row; an unknown column is remembered as an error.
    void set(QVariantList &row, const QString &column, const QVariant &value);
    // One row, values in the order of the columns given to the constructor.
    bool add(const QVariantList &row);
    bool flush();
    qint64 written() const { return m_written; }
    qint64 pending() const { return m_pending.size() / qMax(1, columnCount()); }

private:
    QString statement(int rows) const;
    bool send(int rows);

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    QList<const ColumnDef *> m_defs;
    QHash<QString, int> m_index;
    int m_rowsPerStatement = 1;
    QVariantList m_pending;
    QSqlQuery m_full; // prepared once for a full batch
    bool m_fullPrepared = false;
    qint64 m_written = 0;
    QString m_error;
};
