/*
 * Reads the first worksheet of an .xls file through FreeXL. Each cell becomes a SheetCell placed
 * at its row and column in `out->rows`. FreexlHandle closes the FreeXL handle on every return
 * path. Cells with no value are left as gaps, so a row ends at its last filled cell and trailing
 * empty rows are never added.
 */
#include "workbook/WorkbookFormats.h"
#include "workbook/WorkbookReader.h"

#include <QDir>
#include <QFile>

#include <freexl.h>

using namespace Qt::StringLiterals;

namespace {

struct FreexlHandle
{
    const void *h = nullptr;
    ~FreexlHandle()
    {
        if (h)
            freexl_close(h);
    }
};

SheetCell xlsCellOf(const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return SheetCell::ofNumber(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return SheetCell::ofNumber(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return SheetCell::ofText(QString::fromUtf8(v.value.text_value));
    case FREEXL_CELL_DATE: {
        // FreeXL hands dates over as text of the form yyyy-MM-dd. Text that does not parse is kept
        // as a text cell rather than lost.
        const QDate d = QDate::fromString(QString::fromLatin1(v.value.text_value), u"yyyy-MM-dd"_s);
        return d.isValid() ? SheetCell::ofDate(SheetDates::fromDate(d))
                           : SheetCell::ofText(QString::fromLatin1(v.value.text_value));
    }
    case FREEXL_CELL_DATETIME: {
        const QDateTime dt = QDateTime::fromString(QString::fromLatin1(v.value.text_value), u"yyyy-MM-dd HH:mm:ss"_s);
        return dt.isValid() ? SheetCell::ofDate(SheetDates::fromDateTime(dt))
                            : SheetCell::ofText(QString::fromLatin1(v.value.text_value));
    }
    case FREEXL_CELL_TIME: {
        const QTime t = QTime::fromString(QString::fromLatin1(v.value.text_value), u"HH:mm:ss"_s);
        // A time is stored as a fraction of a day. For example, 12:00:00 is 43200000 ms, and
        // 43200000 / 86400000 gives 0.5.
        return t.isValid() ? SheetCell::ofNumber(t.msecsSinceStartOfDay() / 86400000.0)
                           : SheetCell::ofText(QString::fromLatin1(v.value.text_value));
    }
    default:
        // Any other type, such as a null cell, gives an empty cell that the caller skips.
        return {};
    }
}

} // namespace

bool readXlsFirstSheet(const QString &path, SheetData *out, QString *error, int maxColumns)
{
    FreexlHandle xls;
    if (freexl_open(QFile::encodeName(path).constData(), &xls.h) != FREEXL_OK || !xls.h) {
        *error = u"Eski biçim Excel dosyası okunamadı: %1"_s.arg(QDir::toNativeSeparators(path));
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Index 0 selects the first worksheet; the dimensions are only valid once a sheet is selected.
    if (freexl_select_active_worksheet(xls.h, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(xls.h, &rows, &columns) != FREEXL_OK) {
        *error = u"Eski biçim Excel dosyasında çalışma sayfası yok: %1"_s.arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (rows > unsigned(WorkbookReader::MaxRows)) {
        *error = u"Çalışma sayfasında 100.000'den fazla satır var; dosya okunmadı."_s;
        return false;
    }
    // Columns beyond `maxColumns` are never asked for, which bounds both the work and the memory
    // per row.
    const int cols = qMin(int(columns), maxColumns);
    for (unsigned int r = 0; r < rows; ++r) {
        QList<SheetCell> line;
        for (int c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            // A cell that FreeXL cannot return is skipped rather than failing the whole sheet.
            if (freexl_get_cell_value(xls.h, r, (unsigned short)c, &v) != FREEXL_OK)
                continue;
            SheetCell cell = xlsCellOf(v);
            if (cell.kind == SheetCell::Kind::Empty)
                continue;
            line.resize(c + 1);
            line[c] = std::move(cell);
        }
        if (!line.isEmpty()) {
            // Resizing to r + 1 leaves empty lists for the rows skipped before this one, so row
            // indices match the sheet.
            out->rows.resize(r + 1);
            out->rows[r] = std::move(line);
        }
    }
    return true;
}
