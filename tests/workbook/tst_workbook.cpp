/*
 * Tests the workbook reader and writer against files made outside this program. Python scripts run
 * through PythonRun write workbooks with openpyxl, with xlwt, or from the hand-built parts of
 * kMakeXlsx into a temporary directory. WorkbookReader::readFirstSheet reads them back into a
 * SheetData whose rows and columns are counted from 1. Refused files must fail with a message
 * naming the cause and leave the caller's SheetData empty. In the other direction, openpyxl loads
 * WorkbookWriter output and prints the cells as JSON for the comparisons.
 */
#include "data/Money.h"
#include "workbook/WorkbookReader.h"
#include "workbook/WorkbookWriter.h"
#include "XlsxParts.h"
#include "support/PythonRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The workbook layer against files other programs make: openpyxl and xlwt workbooks
// read back cell by cell, hand-made parts for the corners those writers never produce,
// hostile archives refused with their message, and our own writer read back by openpyxl.
class TestWorkbook : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Files land in the temporary directory, which is removed together with the test object.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    static QByteArray python(const QString &script, const QStringList &args = {})
    {
        // The writer test parses what this returns as JSON, so the script's printed output is the
        // result.
        return PythonRun::run(script, args);
    }
    // The helper's Python source comes first, so the appended call can use make, NS, sys and
    // zipfile.
    static QString makeXlsx(const QString &call) { return QString::fromUtf8(kMakeXlsx) + call; }
    // A failed read only logs its message, so the tests using this helper see a failure as wrong
    // cell contents rather than as an error.
    static SheetData read(const QString &file)
    {
        SheetData d;
        QString error;
        if (!WorkbookReader::readFirstSheet(file, &d, &error))
            qWarning("%s", qPrintable(error));
        return d;
    }

private Q_SLOTS:
    // Every test writes into this directory, so none can run without it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void readsOpenpyxlWorkbook()
    {
        const QString file = path(u"openpyxl.xlsx"_s);
        python(uR"PY(
import sys, datetime, openpyxl
wb = openpyxl.Workbook(); ws = wb.active
ws.append(['Grup', 'Ad Soyad', 'TC', 'Ücret', 'Doğum'])
ws.append([3, 'Ayşe Yılmaz', 12345678901, 1234.5, datetime.date(1990, 2, 15)])
ws.cell(row=2, column=8, value='sekizinci')
ws.cell(row=4, column=2, value='Ayşe Yılmaz')
wb.save(sys.argv[1])
)PY"_s,
               {file});
        // Row 3 is empty but row 4 holds a value, so the count is 4: it follows the last filled
        // row, not the number of filled rows.
        const SheetData d = read(file);
        QCOMPARE(d.rowCount(), 4);
        QCOMPARE(d.cell(1, 2).toText(), u"Ad Soyad"_s);
        QCOMPARE(d.cell(1, 4).toText(), u"Ücret"_s);
        QCOMPARE(d.cell(2, 1).kind, SheetCell::Kind::Number);
        QCOMPARE(d.cell(2, 1).number, 3.0);
        QCOMPARE(d.cell(2, 2).toText(), u"Ayşe Yılmaz"_s);
        // An identity number typed as a number reads back as its digits.
        QCOMPARE(d.cell(2, 3).toText(), u"12345678901"_s);
        QCOMPARE(d.cell(2, 4).number, 1234.5);
        // The kind Date comes from the cell's date format, and toText renders it as
        // day.month.year.
        QCOMPARE(d.cell(2, 5).kind, SheetCell::Kind::Date);
        QCOMPARE(SheetDates::toDate(d.cell(2, 5).number), QDate(1990, 2, 15));
        QCOMPARE(d.cell(2, 5).toText(), u"15.02.1990"_s);
        // Column 6 lies between the five header columns and the value in column 8, so gaps inside
        // a row read as empty cells.
        QVERIFY(d.cell(2, 6).isEmpty());
        QCOMPARE(d.cell(2, 8).toText(), u"sekizinci"_s);
        QVERIFY(d.cell(3, 1).isEmpty());
        // The same text twice is one shared string.
        QCOMPARE(d.cell(4, 2).toText(), u"Ayşe Yılmaz"_s);
    }

    void readsPartsWritersSeldomMake()
    {
        // Inline and formula texts, a rich shared string with a phonetic hint, a custom
        // date format next to a number format, cells without addresses, a boolean.
        const QString file = path(u"elde.xlsx"_s);
        // The workbook reaches worksheets/veri.xml only through relationship rId7, so the reader
        // has to follow the relationship to find the sheet.
        python(makeXlsx(uR"PY(
make(sys.argv[1],
 '<?xml version="1.0"?><worksheet ' + NS + '><sheetData>'
 '<row r="1"><c r="A1" t="inlineStr"><is><t>Satır bir</t></is></c><c r="B1" t="s"><v>0</v></c><c r="C1" t="str"><f>A1</f><v>Satır bir</v></c></row>'
 '<row r="2"><c s="1"><v>32874</v></c><c s="2"><v>0.5</v></c><c t="b"><v>1</v></c></row>'
 '</sheetData></worksheet>',
 sst='<?xml version="1.0"?><sst ' + NS + ' count="1"><si><r><t>Çok </t></r><r><t>parçalı</t></r><rPh><t>OKUNUŞ</t></rPh></si></sst>',
 styles='<?xml version="1.0"?><styleSheet ' + NS + '><numFmts count="2"><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/><numFmt numFmtId="165" formatCode="&quot;Tarih değil&quot; 0.00"/></numFmts>'
        '<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs></styleSheet>')
)PY"_s),
               {file});
        const SheetData d = read(file);
        QCOMPARE(d.cell(1, 1).toText(), u"Satır bir"_s);
        // The runs of the rich string are joined, and its phonetic rPh text is left out.
        QCOMPARE(d.cell(1, 2).toText(), u"Çok parçalı"_s);
        // For a formula cell the cached value is read, not the formula A1.
        QCOMPARE(d.cell(1, 3).toText(), u"Satır bir"_s);
        // Style 1 uses custom format 164 (dd/mm/yyyy), so serial 32874 reads as a date.
        QCOMPARE(d.cell(2, 1).kind, SheetCell::Kind::Date);
        QCOMPARE(SheetDates::toDate(d.cell(2, 1).number), QDate(1990, 1, 1));
        // Format 165 has letters only inside quotes, followed by 0.00, so the cell stays a number:
        // quoted text must not make a format look like a date.
        QCOMPARE(d.cell(2, 2).kind, SheetCell::Kind::Number);
        // The attribute t="b" makes the cell a boolean.
        QCOMPARE(d.cell(2, 3).kind, SheetCell::Kind::Bool);
    }

    void readsXlwtWorkbook()
    {
        // An old binary .xls goes through the same readFirstSheet call as an .xlsx file.
        const QString file = path(u"eski.xls"_s);
        python(uR"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8'); ws = wb.add_sheet('Sayfa1')
ws.write(0, 0, 'Grup'); ws.write(0, 1, 'Ad Soyad')
ws.write(1, 0, 7); ws.write(1, 1, 'Gülşen Çağlar'); ws.write(1, 2, 2500.75)
ws.write(1, 3, datetime.date(1985, 11, 3), xlwt.easyxf(num_format_str='DD.MM.YYYY'))
ws.write(2, 1, 'yalnız ikinci')
wb.save(sys.argv[1])
)PY"_s,
               {file});
        const SheetData d = read(file);
        // xlwt writes rows and columns from 0, so ws.write(2, 1, ...) reads back as row 3, column
        // 2.
        QCOMPARE(d.rowCount(), 3);
        QCOMPARE(d.cell(1, 2).toText(), u"Ad Soyad"_s);
        QCOMPARE(d.cell(2, 1).toText(), u"7"_s);
        QCOMPARE(d.cell(2, 2).toText(), u"Gülşen Çağlar"_s);
        QCOMPARE(d.cell(2, 3).number, 2500.75);
        QCOMPARE(d.cell(2, 4).kind, SheetCell::Kind::Date);
        QCOMPARE(SheetDates::toDate(d.cell(2, 4).number), QDate(1985, 11, 3));
        QVERIFY(d.cell(3, 1).isEmpty());
        QCOMPARE(d.cell(3, 2).toText(), u"yalnız ikinci"_s);
    }

    void refusesHostileFiles_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        const QString plainSheet = u"'<worksheet ' + NS + '><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>'"_s;
        // Random bytes do not compress, and ZIP_STORED keeps them unpacked, so the archive itself
        // passes 20 MB: 11 MiB of random bytes become 22 MiB of hex.
        QTest::newRow("file over 20 MB")
            << makeXlsx(u"import os\nmake(sys.argv[1], %1, sst='<sst ' + NS + '><si><t>' + os.urandom(11 * 1024 * 1024).hex() + '</t></si></sst>', method=zipfile.ZIP_STORED)"_s.arg(plainSheet))
            << u"20 MB'tan büyük"_s;
        // Spaces compress to almost nothing, so a small archive unpacks past the 100 MB limit for
        // one part.
        QTest::newRow("part over 100 MB unpacked")
            << makeXlsx(u"make(sys.argv[1], '<worksheet ' + NS + '><sheetData>' + ' ' * (101 * 1024 * 1024) + '</sheetData></worksheet>')"_s)
            << u"100 MB'ı aşıyor"_s;
        // Only two rows exist, but the second is numbered 100001, so the limit goes by row number,
        // not by rows present.
        QTest::newRow("over 100,000 rows")
            << makeXlsx(u"make(sys.argv[1], '<worksheet ' + NS + '><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"100001\"><c r=\"A100001\"><v>2</v></c></row></sheetData></worksheet>')"_s)
            << u"100.000'den fazla satır"_s;
        // Rows without an r attribute are counted one by one, and 100,001 of them cross the same
        // limit.
        QTest::newRow("rows without numbers past the limit")
            << makeXlsx(u"make(sys.argv[1], '<worksheet ' + NS + '><sheetData>' + '<row><c><v>1</v></c></row>' * 100001 + '</sheetData></worksheet>')"_s)
            << u"100.000'den fazla satır"_s;
        // Any DOCTYPE is refused, here one whose nested entities would expand into the cell text.
        QTest::newRow("DOCTYPE")
            << makeXlsx(u"make(sys.argv[1], '<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><worksheet ' + NS + '><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&b;</t></is></c></row></sheetData></worksheet>')"_s)
            << u"DOCTYPE"_s;
        // The c element is never closed, so the XML is not well formed.
        QTest::newRow("bad XML")
            << makeXlsx(u"make(sys.argv[1], '<worksheet ' + NS + '><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row></sheetData></worksheet>')"_s)
            << u"Çalışma kitabı bozuk"_s;
        // Index 5 is asked of a table with one shared string, and the message names both the cell
        // and the index.
        QTest::newRow("shared string out of range")
            << makeXlsx(u"make(sys.argv[1], '<worksheet ' + NS + '><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row></sheetData></worksheet>', sst='<sst ' + NS + '><si><t>tek</t></si></sst>')"_s)
            << u"A1 hücresi olmayan bir metne (5)"_s;
        QTest::newRow("negative shared string")
            << makeXlsx(u"make(sys.argv[1], '<worksheet ' + NS + '><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>-1</v></c></row></sheetData></worksheet>', sst='<sst ' + NS + '><si><t>tek</t></si></sst>')"_s)
            << u"olmayan bir metne"_s;
        // A semicolon-separated text file is not a zip archive at all.
        QTest::newRow("not a workbook")
            << u"open(__import__('sys').argv[1], 'w').write('Ad;Soyad\\n')"_s
            << u"Excel çalışma kitabı değil"_s;
        // A valid zip without any workbook parts gets the same damaged-workbook message as bad
        // XML.
        QTest::newRow("zip without a workbook")
            << u"import sys, zipfile\nzipfile.ZipFile(sys.argv[1], 'w').writestr('a.txt', 'x')"_s
            << u"Çalışma kitabı bozuk"_s;
    }
    void refusesHostileFiles()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        // The data tag becomes the file name, with spaces replaced, so each row writes a file of
        // its own.
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u".xlsx"_s);
        python(script, {file});
        SheetData d;
        d.rows.resize(3); // whatever a caller held is not kept on refusal
        QString error;
        QVERIFY(!WorkbookReader::readFirstSheet(file, &d, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(d.rowCount(), 0);
        // Some of these files are over 20 MB, so each is removed as soon as its row is checked.
        QFile::remove(file);
    }

    void writerIsReadBackByOpenpyxl()
    {
        const QString file = path(u"yazilan.xlsx"_s);
        // A file already at the target path must be replaced by the writer's output.
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("eski içerik");
        old.close();
        {
            // The writer counts positions from 0, unlike the reader, so (0, 0) is the first cell
            // openpyxl returns.
            WorkbookWriter w(file);
            w.text(0, 0, u"Adı Soyadı"_s);
            w.text(0, 1, u"Formül gibi"_s);
            w.text(0, 2, u"Tutar"_s);
            w.text(0, 3, u"Tarih"_s);
            w.text(0, 4, u"Sayı"_s);
            w.text(1, 0, u"Şule Ğüneş"_s);
            w.text(1, 1, u"=1+1"_s);
            // 12345678 units are expected back as 1234.5678, in a plain number cell of type n.
            w.money(1, 2, Money::fromUnits(12345678));
            w.date(1, 3, QDate(2026, 2, 28));
            w.number(1, 4, 42);
            w.dateTime(2, 3, QDateTime(QDate(2026, 3, 1), QTime(14, 30)));
            // The block ends the writer's life before openpyxl opens the file.
            QString error;
            QVERIFY2(w.finish(&error), qPrintable(error));
        }
        // Each cell is printed as [value as text or null, openpyxl data type, is_date], and
        // max_col=5 limits every row to the five written columns.
        const QByteArray out = python(uR"PY(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
rows = []
for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=5):
    rows.append([[str(c.value) if c.value is not None else None, c.data_type, c.is_date] for c in row])
print(json.dumps(rows))
)PY"_s,
                                      {file});
        const QJsonArray rows = QJsonDocument::fromJson(out).array();
        QCOMPARE(rows.size(), 3);
        auto cell = [&](int r, int c) { return rows.at(r).toArray().at(c).toArray(); };
        QCOMPARE(cell(0, 0).at(0).toString(), u"Adı Soyadı"_s);
        QCOMPARE(cell(1, 0).at(0).toString(), u"Şule Ğüneş"_s);
        // Text that looks like a formula stays a string cell.
        QCOMPARE(cell(1, 1).at(0).toString(), u"=1+1"_s);
        QCOMPARE(cell(1, 1).at(1).toString(), u"s"_s);
        QCOMPARE(cell(1, 2).at(0).toString(), u"1234.5678"_s);
        QCOMPARE(cell(1, 2).at(1).toString(), u"n"_s);
        // A date with no time is stored as a date cell, which openpyxl returns at midnight.
        QCOMPARE(cell(1, 3).at(0).toString(), u"2026-02-28 00:00:00"_s);
        QVERIFY(cell(1, 3).at(2).toBool());
        QCOMPARE(cell(1, 4).at(0).toString(), u"42"_s);
        QCOMPARE(cell(2, 3).at(0).toString(), u"2026-03-01 14:30:00"_s);
        // No temporary file is left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList({u".yazilan*"_s}, QDir::Files | QDir::Hidden).size(), 0);
    }

    void writerFailureLeavesNoFile()
    {
        // The folders in this path do not exist, so finish has to fail.
        const QString file = path(u"yok/klasor/dosya.xlsx"_s);
        WorkbookWriter w(file);
        w.text(0, 0, u"a"_s);
        QString error;
        QVERIFY(!w.finish(&error));
        QVERIFY2(error.startsWith(u"Excel dosyası yazılamadı: "_s), qPrintable(error));
        // A failed finish leaves nothing at the target path.
        QVERIFY(!QFile::exists(file));
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
