#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The one definition of every table: DDL, text truncation and grid captions all
// come from here.

enum class ColumnKind {
    Integer,  // INT
    Decimal,  // DECIMAL(19,4): money and quantities
    Date,     // DATE
    Time,     // TIME
    DateTime, // DATETIME
    Text,     // VARCHAR(length)
    LongText, // LONGTEXT
    Blob,     // LONGBLOB
};

struct ColumnDef
{
    QString name;
    ColumnKind kind = ColumnKind::Text;
    int length = 0; // characters, for Text
    QString label;  // caption shown by screens and grids; empty = the name
    bool autoIncrement = false;
    bool required = false; // NOT NULL
    bool binary = false;   // Text compared exactly (utf8mb4_bin), case and all
    int since = 1;         // schema version that added the column
    // SQL expression of a column the server computes and stores from the row's other
    // columns; the program never writes it.
    QString generatedAs;
};

struct IndexDef
{
    QStringList columns;
    bool unique = false;
};

struct TableDef
{
    QString name;
    QStringList primaryKey;
    QList<ColumnDef> columns;
    QList<IndexDef> indexes;
    int since = 1; // schema version that added the table

    const ColumnDef *column(QStringView name) const; // exact, then case-insensitive
};

namespace Schema {

// The version this program's definition describes.
int version();
const QList<TableDef> &tables();
// Looks a table up by name, ignoring case ("Adaylar" is `adaylar`).
const TableDef *table(QStringView name);
const ColumnDef *column(QStringView table, QStringView column);
// Display label of a column; the column's own name when it has none.
QString label(QStringView table, QStringView column);
// Label of a column of a query over `tables` (the table it writes first, then those it
// reads): the first of them that has the column, else any table that has it; a name
// the query read as "name_1" because an earlier table took "name" gets the label of
// the later table. The column's own name when none has it.
QString label(const QStringList &tables, QStringView column);
// Cuts text to the column's length in characters (as MariaDB counts them, never
// splitting a surrogate pair); null and non-text values pass unchanged.
QVariant fitToColumn(const ColumnDef &column, const QVariant &value);

// The program definitions (`sys_var`) made at set-up when missing, with their starting
// values; a row already there keeps its value.
QList<std::pair<QString, QString>> definitionRows();

// Backtick-quoted identifier; only names from this definition are ever quoted.
QString quote(QStringView identifier);
// Name of an index, derived from its columns ("ix_GrupKayitNo", "ux_id").
QString indexName(const IndexDef &index);
// "`name` TYPE NULL|NOT NULL [AUTO_INCREMENT]" as CREATE and ALTER TABLE write it.
QString columnSql(const ColumnDef &column, bool notNull = false);
QString createTableSql(const TableDef &table);

// Creates missing tables, adds missing columns and indexes, records the version in
// `schema_version`. Running it again changes nothing. Returns false with a Turkish
// message in *error when the database refuses.
// What the run could not do without harming stored rows (a unique key that rows
// already break) is described in *notices and left for a later run.
bool ensure(QSqlDatabase db, QString *error = nullptr, QStringList *notices = nullptr);

} // namespace Schema
