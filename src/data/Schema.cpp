/*
 * Builds the program's table definitions once and answers lookups over them: tables by name
 * regardless of case, columns exact then case-insensitive, and display labels for columns of one
 * table or of a joined query. It also turns the definitions into MariaDB DDL text (column clauses,
 * index names, CREATE TABLE) and cuts text values to a column's length in characters. The lists
 * and hashes are function-local statics built on first use and never changed afterwards, so the
 * pointers handed out stay valid for the life of the program.
 */
#include "data/Schema.h"

#include "data/SchemaTables.h"

#include <QCryptographicHash>
#include <QHash>

using namespace Qt::StringLiterals;

// The exact pass runs first, so a name that matches one column exactly is never taken by another
// column spelled with different case.
const ColumnDef *TableDef::column(QStringView name) const
{
    for (const ColumnDef &c : columns) {
        if (c.name == name)
            return &c;
    }
    // MariaDB treats column names without regard to case, and so do queries written by hand.
    for (const ColumnDef &c : columns) {
        if (name.compare(c.name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

namespace Schema {

namespace {

// 2: index on odeme (Oogretmen, OOdemeTarihi, OOdemeMiktari) for the teachers' accounts;
//    explicit user rights and unique exact login names.
constexpr int CurrentVersion = 3;

// Definition of `schema_version`: one required integer column `version`, which recordVersion
// writes.
TableDef versionTable()
{
    ColumnDef v = SchemaTables::required(SchemaTables::integer(u"version"_s, u"Sürüm"_s));
    return SchemaTables::table(u"schema_version"_s, {}, {v});
}

// The order here is the order in which ensure creates or upgrades tables. It is also the order
// schemaColumnsByName keeps, which decides whose label wins when a label is asked without tables.
QList<TableDef> buildTables()
{
    QList<TableDef> all;
    all += SchemaTables::trainee();
    all += SchemaTables::course();
    all += SchemaTables::finance();
    all += SchemaTables::contact();
    all += versionTable();
    return all;
}

const QHash<QString, qsizetype> &tableIndex()
{
    // Keys are lower-cased table names mapped to positions in tables(), so table() finds "Adaylar"
    // under `adaylar`.
    static const QHash<QString, qsizetype> byName = [] {
        QHash<QString, qsizetype> h;
        const QList<TableDef> &all = tables();
        for (qsizetype i = 0; i < all.size(); ++i)
            h.insert(all[i].name.toLower(), i);
        return h;
    }();
    return byName;
}

QString sqlType(const ColumnDef &c)
{
    switch (c.kind) {
    case ColumnKind::Integer:
        return u"INT"_s;
    case ColumnKind::Decimal:
        return u"DECIMAL(19,4)"_s;
    case ColumnKind::Date:
        return u"DATE"_s;
    case ColumnKind::Time:
        return u"TIME"_s;
    case ColumnKind::DateTime:
        return u"DATETIME"_s;
    case ColumnKind::Text:
        return u"VARCHAR(%1)"_s.arg(c.length);
    case ColumnKind::LongText:
        return u"LONGTEXT"_s;
    case ColumnKind::Blob:
        return u"LONGBLOB"_s;
    }
    return {};
}

// Quotes each name and joins them, e.g. {"a", "b"} gives "`a`, `b`".
QString columnList(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << quote(c);
    return quoted.join(u", "_s);
}

// Cuts s after `count` Unicode characters, never between the halves of a surrogate pair.
QString leftCharacters(const QString &s, int count)
{
    // pos counts UTF-16 units: a high surrogate followed by a low one moves it by 2, anything else
    // by 1. For "a😀b" with count 2, pos goes 0, 1, 3 and the result is "a😀". A lone surrogate
    // counts as one character.
    qsizetype pos = 0;
    for (int n = 0; n < count && pos < s.size(); ++n)
        pos += (s.at(pos).isHighSurrogate() && pos + 1 < s.size() && s.at(pos + 1).isLowSurrogate()) ? 2 : 1;
    return s.left(pos);
}

qsizetype characterCount(const QString &s)
{
    // Uses the same rule as leftCharacters, so "😀x" counts 2 and a lone surrogate counts 1.
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i, ++n) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
    }
    return n;
}

// Every column by its name in lower case, with the lower-case name of its table, in
// table order: the labels of joined queries are looked up here for each field read.
using SchemaColumnsByName = QHash<QString, QList<QPair<QString, const ColumnDef *>>>;

const SchemaColumnsByName &schemaColumnsByName()
{
    // The stored pointers refer to elements of the static tables() list and stay valid because
    // that list never changes.
    static const SchemaColumnsByName byName = [] {
        SchemaColumnsByName h;
        for (const TableDef &t : tables())
            for (const ColumnDef &c : t.columns)
                h[c.name.toLower()].append({t.name.toLower(), &c});
        return h;
    }();
    return byName;
}

// Label of `column` in the first of `tables` that has it with one; empty when none.
// Without tables, any table that has it.
QString labelAmongTables(const QStringList &tables, const QString &column, int skip = 0)
{
    const auto it = schemaColumnsByName().constFind(column.toLower());
    if (it == schemaColumnsByName().cend())
        return {};
    // With no tables, the first non-empty label in table order is returned.
    if (tables.isEmpty()) {
        for (const auto &[table, def] : *it)
            if (!def->label.isEmpty())
                return def->label;
        return {};
    }
    // Tables are tried in the caller's order. skip passes over that many listed tables that have
    // the column: with skip 1 and tables {"adaylar", "kurum"} both holding `id`, the first match
    // breaks out of its table and the label comes from `kurum`.
    for (const QString &t : tables) {
        const QString lower = t.toLower();
        for (const auto &[table, def] : *it) {
            if (table != lower)
                continue;
            if (skip-- > 0)
                break;
            if (!def->label.isEmpty())
                return def->label;
        }
    }
    return {};
}

} // namespace

int version()
{
    return CurrentVersion;
}

const QList<TableDef> &tables()
{
    static const QList<TableDef> all = buildTables();
    return all;
}

const TableDef *table(QStringView name)
{
    const auto it = tableIndex().constFind(name.toString().toLower());
    // nullptr for an unknown name; otherwise the pointer refers to the static list.
    return it == tableIndex().cend() ? nullptr : &tables().at(*it);
}

const ColumnDef *column(QStringView tableName, QStringView columnName)
{
    const TableDef *t = table(tableName);
    return t ? t->column(columnName) : nullptr;
}

QString label(QStringView tableName, QStringView columnName)
{
    const ColumnDef *c = column(tableName, columnName);
    if (c && !c->label.isEmpty())
        return c->label;
    // Falls back to the name as the definition spells it, or to the asked name when the column is
    // unknown.
    return c ? c->name : columnName.toString();
}

QString label(const QStringList &tables, QStringView column)
{
    const QString name = column.toString();
    QString found = labelAmongTables(tables, name);
    if (found.isEmpty())
        found = labelAmongTables({}, name);
    // The size check leaves at least one character once "_1" is chopped. A label found for the
    // chopped name with skip 1 belongs to the second listed table that has the column, the one the
    // query renamed.
    if (found.isEmpty() && name.endsWith(u"_1"_s) && name.size() > 2)
        found = labelAmongTables(tables, name.chopped(2), 1);
    return found.isEmpty() ? name : found;
}

QVariant fitToColumn(const ColumnDef &column, const QVariant &value)
{
    // Only Text columns with a positive length are cut; byte arrays pass through as they are.
    if (column.kind != ColumnKind::Text || column.length <= 0 || value.isNull())
        return value;
    if (value.typeId() == QMetaType::QByteArray)
        return value;
    const QString s = value.toString();
    // UTF-16 length is an upper bound of the character count, so short text leaves at once.
    if (s.size() <= column.length || characterCount(s) <= column.length)
        return value;
    // Reached only when the text has more characters than the column allows.
    return leftCharacters(s, column.length);
}

QString quote(QStringView identifier)
{
    QString escaped = identifier.toString();
    // A backtick inside a name is doubled, so "a`b" becomes "`a``b`".
    escaped.replace(u"`"_s, u"``"_s);
    return u'`' + escaped + u'`';
}

QString indexName(const IndexDef &index)
{
    // For example, a unique index on {"id"} gives "ux_id".
    QString name = (index.unique ? u"ux_"_s : u"ix_"_s) + index.columns.join(u'_');
    // MariaDB allows 64 characters; a long list keeps a stable hash of the full name.
    if (name.size() > 64) {
        const QByteArray hash =
            QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex().left(8);
        // 55 characters, '_' and 8 hex digits make exactly 64. The hash depends only on the full
        // name, so every run derives the same index name.
        name = name.left(55) + u'_' + QString::fromLatin1(hash);
    }
    return name;
}

QString columnSql(const ColumnDef &column, bool notNull)
{
    QString sql = quote(column.name) + u' ' + sqlType(column);
    if (column.binary)
        sql += u" CHARACTER SET utf8mb4 COLLATE utf8mb4_bin"_s;
    // A generated column returns without NULL, NOT NULL or AUTO_INCREMENT.
    if (!column.generatedAs.isEmpty())
        return sql + u" AS (%1) PERSISTENT"_s.arg(column.generatedAs);
    // createTableSql passes notNull for primary-key columns.
    sql += (notNull || column.required || column.autoIncrement) ? u" NOT NULL"_s : u" NULL"_s;
    if (column.autoIncrement)
        sql += u" AUTO_INCREMENT"_s;
    return sql;
}

QString createTableSql(const TableDef &table)
{
    QStringList parts;
    for (const ColumnDef &c : table.columns)
        parts << columnSql(c, table.primaryKey.contains(c.name));
    if (!table.primaryKey.isEmpty())
        parts << u"PRIMARY KEY (%1)"_s.arg(columnList(table.primaryKey));
    for (const IndexDef &i : table.indexes)
        parts << u"%1 %2 (%3)"_s.arg(i.unique ? u"UNIQUE KEY"_s : u"KEY"_s, quote(indexName(i)),
                                     columnList(i.columns));
    // Every index is named by indexName, which is how upgrade later recognises it by name.
    return u"CREATE TABLE IF NOT EXISTS %1 (\n  %2\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci"_s
        .arg(quote(table.name), parts.join(u",\n  "_s));
}

} // namespace Schema
