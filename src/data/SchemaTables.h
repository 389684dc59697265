/*
 * Provides small builders that return ColumnDef, IndexDef and TableDef values, so each table list
 * can be written as one nested expression. column fills the four fields every column has, and the
 * typed helpers fix its kind, passing length 0 for every kind but text. Modifiers such as required
 * and generated take a column by value, set one field and return the copy, so they can wrap any
 * other helper's result. series expands one template column into a numbered run, and the four
 * group functions return the table lists.
 */
#pragma once

#include "data/Schema.h"

// Shorthands for writing the table definitions; only the SchemaTables*.cpp files use them.
namespace SchemaTables {

QList<TableDef> trainee();
QList<TableDef> course();
QList<TableDef> finance();
QList<TableDef> contact();

// Fields other than these four keep whatever ColumnDef sets by default.
inline ColumnDef column(const QString &name, ColumnKind kind, int length, const QString &label)
{
    ColumnDef c;
    c.name = name;
    c.kind = kind;
    c.length = length;
    c.label = label;
    return c;
}

// INT key assigned by the database on insert.
inline ColumnDef autoKey(const QString &name, const QString &label = {})
{
    // Built on column, then both flags are set, so a key column made here is never optional.
    ColumnDef c = column(name, ColumnKind::Integer, 0, label);
    c.autoIncrement = true;
    c.required = true;
    return c;
}
inline ColumnDef integer(const QString &name, const QString &label = {})
{
    return column(name, ColumnKind::Integer, 0, label);
}
inline ColumnDef decimal(const QString &name, const QString &label = {})
{
    return column(name, ColumnKind::Decimal, 0, label);
}
inline ColumnDef date(const QString &name, const QString &label = {})
{
    return column(name, ColumnKind::Date, 0, label);
}
inline ColumnDef time(const QString &name, const QString &label = {})
{
    return column(name, ColumnKind::Time, 0, label);
}
inline ColumnDef dateTime(const QString &name, const QString &label = {})
{
    return column(name, ColumnKind::DateTime, 0, label);
}
inline ColumnDef text(const QString &name, int length, const QString &label = {})
{
    return column(name, ColumnKind::Text, length, label);
}
// Text that compares exactly, case and all (login names).
inline ColumnDef exactText(const QString &name, int length, const QString &label = {})
{
    ColumnDef c = column(name, ColumnKind::Text, length, label);
    c.binary = true;
    return c;
}
inline ColumnDef longText(const QString &name, const QString &label = {})
{
    return column(name, ColumnKind::LongText, 0, label);
}
inline ColumnDef blob(const QString &name, const QString &label = {})
{
    return column(name, ColumnKind::Blob, 0, label);
}
// Taking the column by value lets this wrap any builder's result, for example
// required(exactText(...)) or required(integer(...)).
inline ColumnDef required(ColumnDef c)
{
    c.required = true;
    return c;
}

// Numbered columns name1 … nameN; the label, when there is one, gets " n" appended.
inline QList<ColumnDef> series(const ColumnDef &first, int from, int to)
{
    // For example series(text("EkTanim", 25, "Ek Tanım"), 1, 3) gives EkTanim1, EkTanim2 and
    // EkTanim3, labelled "Ek Tanım 1" to "Ek Tanım 3"; if from is above to, the list is empty.
    QList<ColumnDef> out;
    for (int n = from; n <= to; ++n) {
        ColumnDef c = first;
        c.name += QString::number(n);
        if (!c.label.isEmpty())
            c.label += QLatin1Char(' ') + QString::number(n);
        out.append(c);
    }
    return out;
}

// The expression text is stored unchanged on a copy of c.
inline ColumnDef generated(ColumnDef c, const QString &expression)
{
    c.generatedAs = expression;
    return c;
}

inline IndexDef index(const QStringList &columns)
{
    IndexDef i;
    i.columns = columns;
    return i;
}
inline IndexDef unique(const QStringList &columns)
{
    IndexDef i;
    i.columns = columns;
    i.unique = true;
    return i;
}

// indexes defaults to empty; primaryKey holds column names and is not checked against columns
// here.
inline TableDef table(const QString &name, const QStringList &primaryKey, const QList<ColumnDef> &columns,
                      const QList<IndexDef> &indexes = {})
{
    TableDef t;
    t.name = name;
    t.primaryKey = primaryKey;
    t.columns = columns;
    t.indexes = indexes;
    return t;
}

} // namespace SchemaTables
