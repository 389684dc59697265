#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class Money;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// Writes a one-sheet .xlsx row by row, keeping only the current row in memory. The
// file appears under its name only when finish() has written it whole; until then it
// is built beside it under a temporary name. Text always goes into string cells, so a
// value that looks like a formula stays text.
class WorkbookWriter
{
public:
    explicit WorkbookWriter(const QString &path, const QString &sheetName = QStringLiteral("Sayfa1"));
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    // Rows and columns from 0; rows must come in order (a row may take several cells).
    void text(int row, int column, const QString &value);
    void number(int row, int column, double value);
    void date(int row, int column, const QDate &value);
    void dateTime(int row, int column, const QDateTime &value);
    void money(int row, int column, const Money &value);
    // By the value's type: dates, amounts and numbers as such, anything else as text;
    // a null value leaves the cell empty.
    void value(int row, int column, const QVariant &value);
    void setColumnWidth(int column, double width);

    // Closes the workbook and puts it in place of any earlier file of that name; false
    // with a Turkish message when anything failed (then no file is left behind).
    bool finish(QString *error);

private:
    void note(int err);

    QString m_path;
    QString m_temp;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_dateFormat = nullptr;
    lxw_format *m_dateTimeFormat = nullptr;
    lxw_format *m_moneyFormat = nullptr;
    int m_error = 0;
    bool m_finished = false;
};
