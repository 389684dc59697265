/*
 * Rows are cleared first. The file is opened only to check that it is readable and within
 * MaxFileBytes. Its first eight bytes then pick the .xlsx or the .xls reader. Rows are cleared
 * again on any failure, so `out` never keeps a partial sheet.
 */
#include "workbook/WorkbookReader.h"

#include "workbook/WorkbookFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace WorkbookReader {

bool readFirstSheet(const QString &path, SheetData *out, QString *error, int maxColumns)
{
    out->rows.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = u"Dosya açılamadı: %1 (%2)"_s.arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    if (f.size() > MaxFileBytes) {
        *error = u"Dosya 20 MB'tan büyük; okunmadı: %1"_s.arg(QDir::toNativeSeparators(path));
        return false;
    }
    const QByteArray head = f.read(8);
    // The file is closed before dispatch because each format reader opens the path again by
    // itself.
    f.close();
    bool ok = false;
    if (head.startsWith("PK\x03\x04"))
        ok = readXlsxFirstSheet(path, out, error, maxColumns);
    else if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        ok = readXlsFirstSheet(path, out, error, maxColumns);
    else
        *error = u"Dosya bir Excel çalışma kitabı değil: %1"_s.arg(QDir::toNativeSeparators(path));
    if (!ok)
        out->rows.clear();
    return ok;
}

} // namespace WorkbookReader
