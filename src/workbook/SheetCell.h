#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// One cell of a worksheet as read: a text, a number, or a number the cell's style
// shows as a date (days since 30.12.1899, the numbering spreadsheets use).
struct SheetCell
{
    enum class Kind : quint8 { Empty, Text, Number, Date, Bool };

    Kind kind = Kind::Empty;
    double number = 0;
    QString text;

    static SheetCell ofText(const QString &t) { return {Kind::Text, 0, t}; }
    static SheetCell ofNumber(double n) { return {Kind::Number, n, {}}; }
    static SheetCell ofDate(double serial) { return {Kind::Date, serial, {}}; }

    bool isEmpty() const { return kind == Kind::Empty || (kind == Kind::Text && text.isEmpty()); }
    // The value as the sheet would show it as text: whole numbers without a decimal
    // point (identity numbers typed as numbers), dates as dd.MM.yyyy.
    QString toText() const;
};

// The rows of one worksheet from row 1; a row holds its cells from column 1 up to its
// last filled one.
struct SheetData
{
    QList<QList<SheetCell>> rows;

    int rowCount() const { return int(rows.size()); }
    // 1-based row and column; an empty cell outside the filled area.
    SheetCell cell(int row, int column) const;
};

namespace SheetDates {
// Day 0 of the spreadsheet date numbering.
inline QDate epoch() { return QDate(1899, 12, 30); }
double fromDate(const QDate &d);
double fromDateTime(const QDateTime &dt);
// The calendar day of a serial number; invalid for numbers no calendar holds.
QDate toDate(double serial);
} // namespace SheetDates
