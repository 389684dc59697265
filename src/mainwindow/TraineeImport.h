#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

struct SheetData;
class TDataModule1;

// "Kursiyer Listesine Excel'den Kayıt Yükle": trainees read from the first sheet of a
// workbook, one a row from row 2 down to the first row whose first cell is empty.
// Every row is checked before any is written, and all are written in one transaction,
// so a bad cell leaves the table as it was.
namespace TraineeImport {

enum class CellKind { Text, Integer, Date, Money };
struct Column
{
    QString field;
    CellKind kind;
};
// The workbook's columns 1 to 41, in order.
const QList<Column> &columns();

struct Row
{
    int sheetRow = 0;
    QVariantList values; // one a column, ready for the trainee dataset
};

// False with the message naming row, column and value at the first bad cell.
bool checkRows(const SheetData &sheet, QSqlDatabase db, QList<Row> *rows, QString *error);

using Progress = std::function<void(int done, int total)>;
// Appends the rows to ZQuery_Kursiyerler; on a failure nothing stays stored and the
// dataset is read again.
bool writeRows(TDataModule1 &dm, const QList<Row> &rows, const Progress &progress, QString *error);

} // namespace TraineeImport
