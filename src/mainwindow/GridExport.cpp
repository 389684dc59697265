/*
 * Maps each grid-export command, together with the active inner page and the toolbar mode, to the
 * grid view and file name to use. write() puts the column captions in row 0, each column sized to
 * its caption plus 2 and bounded to 8–40: a two-letter caption gives 4 and is raised to 8. The
 * chosen dataset rows follow in the order given.
 */
#include "mainwindow/GridExport.h"

#include "data/Dataset.h"
#include "workbook/WorkbookWriter.h"

using namespace Qt::StringLiterals;

namespace GridExport {

Target targetFor(Command command, const QString &innerPage, bool offerMode)
{
    switch (command) {
    case Command::Kursiyerler:
        if (innerPage == u"Gruplu Kursiyer Listesi"_s)
            return {u"cxGridDBTableViewGrupluKursiyerler"_s, u"GrupluKursiyerler.xlsx"_s};
        return {u"cxGridDBTableView2"_s, u"KursiyerKayitlar.xlsx"_s};
    case Command::Taksitler:
        return {u"cxGridDBTableView3"_s, u"TaksitListesi.xlsx"_s};
    case Command::Gorusmeler:
        if (innerPage == u"Adaylar ve Görüşmeleri"_s)
            return {u"cxGridDBTableViewAdaylarGorusmelerFull"_s, u"GorusmelerListesi.xlsx"_s};
        return {u"cxGrid_GorusmelerDBTableViewAdaylar"_s, u"GorusmelerListesi.xlsx"_s};
    case Command::Firmalar:
        if (!offerMode)
            return {u"cxGridDBTableViewFirmalar"_s, u"FirmaKayitlar.xlsx"_s};
        if (innerPage == u"Teklifler Listesi"_s)
            return {u"cxGridDBTableViewTekliflerDetay"_s, u"FirmaTekliflerFirmali.xlsx"_s};
        return {u"cxGridDBTableViewTeklifler"_s, u"FirmaTeklifler.xlsx"_s};
    }
    // Reached only for a value outside the four enumerators, and gives an empty view and file.
    return {};
}

bool write(const QString &path, const Dataset &rows, const QList<Column> &columns, const QList<int> &datasetRows,
           QString *error)
{
    WorkbookWriter w(path);
    for (int c = 0; c < columns.size(); ++c) {
        w.text(0, c, columns.at(c).caption);
        w.setColumnWidth(c, qBound(8, int(columns.at(c).caption.size()) + 2, 40));
    }
    int out = 1;
    // Output rows are counted separately from dataset indexes, so filtered-out or reordered rows
    // leave no gaps in the sheet.
    for (const int r : datasetRows) {
        for (int c = 0; c < columns.size(); ++c)
            w.value(out, c, rows.value(r, columns.at(c).field));
        ++out;
    }
    return w.finish(error);
}

} // namespace GridExport
