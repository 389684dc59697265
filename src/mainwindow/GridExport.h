#pragma once

#include <QList>
#include <QString>

class Dataset;

// The grid exports of the "İşlemler" tab and the "Firmalar" toolbar: a list as its
// grid shows it (rows after filter, sort and grouping; visible columns under their
// captions) saved as a workbook in the program folder.
namespace GridExport {

struct Column
{
    QString field;
    QString caption;
};

// Which grid a command exports and under which file name.
struct Target
{
    QString view;
    QString file;
};
enum class Command { Kursiyerler, Taksitler, Gorusmeler, Firmalar };
// `innerPage` is the active inner page of the command's area; `offerMode` is the
// "Firmalar" toolbar's mode (companies or offers).
Target targetFor(Command command, const QString &innerPage, bool offerMode = false);

// Row 1 the captions, then one row per listed dataset row, cells typed by value.
bool write(const QString &path, const Dataset &rows, const QList<Column> &columns, const QList<int> &datasetRows,
           QString *error);

} // namespace GridExport
