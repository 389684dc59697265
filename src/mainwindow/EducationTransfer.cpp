/*
 * Writes the education authority's transfer workbook. It first reads the template's first sheet
 * and only then opens the writer on the target, so an unreadable template stops the export before
 * any output is started. The template's first row is copied as row 0, keeping each cell's kind.
 * Each candidate record then becomes one row from row 1 on, and two helpers decide whether a value
 * is stored as a number, as text or as a date.
 */
#include "mainwindow/EducationTransfer.h"

#include "data/Dataset.h"
#include "workbook/WorkbookReader.h"
#include "workbook/WorkbookWriter.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace EducationTransfer {

namespace {

// A column the authority reads as a number: empty stays empty, other text stays text.
void transferNumber(WorkbookWriter &w, int row, int col, const QVariant &v)
{
    // Trimming makes a field of blanks count as empty, so no cell is written for it. "12" becomes
    // the number 12, while "12A" is kept as the text "12A".
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok)
        w.number(row, col, d);
    else
        w.text(row, col, t);
}

void transferDate(WorkbookWriter &w, int row, int col, const QVariant &v)
{
    // A date-time is cut to its date; any other value goes through QVariant::toDate.
    if (v.typeId() == QMetaType::QDateTime)
        w.date(row, col, v.toDateTime().date());
    else
        w.date(row, col, v.toDate());
}

} // namespace

QString findTemplate(const QString &reportFolder)
{
    // The .xlsx name is tried first, so when both files exist the .xls one is never used.
    for (const QString &name : {u"MilliEgitimTransfer.xlsx"_s, u"MilliEgitimTransfer.xls"_s}) {
        const QString path = QDir(reportFolder).filePath(name);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

bool write(const Dataset &candidates, const QString &templatePath, const QString &target, QString *error)
{
    SheetData heading;
    QString readError;
    if (!WorkbookReader::readFirstSheet(templatePath, &heading, &readError, 64)) {
        *error = u"Şablon okunamadı: %1 Dosya yazılmadı."_s.arg(readError);
        return false;
    }
    WorkbookWriter w(target);
    // A template with an empty first sheet yields no heading, but candidate rows still start at
    // row 1.
    if (heading.rowCount() > 0) {
        const QList<SheetCell> &first = heading.rows.first();
        for (int c = 0; c < first.size(); ++c) {
            const SheetCell &cell = first.at(c);
            if (cell.kind == SheetCell::Kind::Number)
                w.number(0, c, cell.number);
            else if (cell.kind == SheetCell::Kind::Date)
                w.date(0, c, SheetDates::toDate(cell.number));
            else
                w.text(0, c, cell.toText());
        }
    }
    for (int i = 0; i < candidates.recordCount(); ++i) {
        auto v = [&](const char *field) { return candidates.value(i, QString::fromLatin1(field)); };
        const int row = i + 1;
        // Column 0 is a running number from 1: the candidate at record 0 goes to row 1 and gets 1.
        w.number(row, 0, i + 1);
        transferNumber(w, row, 1, v("KurumKoduTXT"));
        transferNumber(w, row, 2, v("OgrenciKayitNo"));
        w.text(row, 3, v("CuzdanTCKimlikNo").toString());
        w.text(row, 4, v("CuzdanAdi").toString());
        w.text(row, 5, v("CuzdanSoyadi").toString());
        w.text(row, 6, v("CuzdanBabaAdi").toString());
        w.text(row, 7, v("CuzdanAnaAdi").toString());
        const QString sex = v("CuzdanCinsiyeti").toString();
        // Only the exact words Erkek and Kadın map to E and K; any other value, including an empty
        // one, writes empty text.
        w.text(row, 8, sex == u"Erkek"_s ? u"E"_s : sex == u"Kadın"_s ? u"K"_s : QString());
        w.text(row, 9, v("CuzdanDogumYeri").toString());
        transferDate(w, row, 10, v("CuzdanDogumTarihi"));
        transferNumber(w, row, 11, v("GProgrami"));
        transferDate(w, row, 12, v("GKursBaslamaTarihi"));
        transferDate(w, row, 13, v("GKursBitisTarihi"));
        transferNumber(w, row, 14, v("HakHesapTXT"));
        // The written score of the latest attempt that has one.
        for (int n = 5; n >= 1; --n) {
            const QVariant score = candidates.value(i, u"Yazili%1"_s.arg(n));
            if (!score.isNull() && score.toDouble() > 0) {
                w.number(row, 15, score.toDouble());
                break;
            }
        }
    }
    return w.finish(error);
}

} // namespace EducationTransfer
