#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// What a grid's layout file holds, every column by its field name: the columns in
// visual order with width and visibility, the sort, the grouping, the filter-row
// texts and the footer summaries.
//
// The file is UTF-8 text: a signature line, then one tab-separated line per item:
//   column <field> <width> <1|0>
//   sort <field> <asc|desc>
//   group <field>
//   filter <field> <text>      (backslash escapes \\ \t \n \r)
//   summary <field> <none|sum|count|min|max|avg>
// Lines that do not parse are skipped; a file without the signature is not ours.
struct GridLayout
{
    struct Column
    {
        QString field;
        int width = -1; // -1: the grid's own choice
        bool visible = true;
    };
    struct FieldText
    {
        QString field;
        QString text;
    };

    QList<Column> columns;
    QString sortField;
    bool sortDescending = false;
    QString groupField;
    QList<FieldText> filters;
    QList<FieldText> summaries; // summary kind names

    static constexpr int MaxWidth = 5000;

    QByteArray toText() const;
    static std::optional<GridLayout> fromText(const QByteArray &text);

    // Atomic write: the old file stays whole when writing fails.
    bool write(const QString &path, QString *error = nullptr) const;
    // nullopt for a missing, empty or foreign file.
    static std::optional<GridLayout> read(const QString &path);
};
