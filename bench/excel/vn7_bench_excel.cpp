// vn7_bench_excel: the chain-scale trainee list exported as a workbook (the import's 41
// columns and the id, as the trainee grid lists them) at 25,000, 50,000 and 100,000
// rows, against openpyxl's write-only mode writing the same typed rows; then a 5,000-row
// import workbook read by our reader against openpyxl's read-only mode, and imported
// (checked and written in one transaction, rolled back afterwards). Rounds alternate
// ours, openpyxl, ours, ... ; the report gives medians, the ratio and the peak memory the
// export or import added above what the process held before it.
#include "data/DataModule.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "data/Transaction.h"
#include "generator/BenchConnection.h"
#include "generator/BenchMeasure.h"
#include "mainwindow/GridExport.h"
#include "mainwindow/TraineeImport.h"
#include "mainwindow/TraineeLists.h"
#include "workbook/SheetCell.h"
#include "workbook/WorkbookReader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

// kB from a line of /proc/self/status ("VmHWM:", "VmRSS:").
qint64 statusKb(const char *key)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts a fresh peak: the kernel sets the high-water mark back to the present size.
void resetPeak()
{
    QFile f(u"/proc/self/clear_refs"_s);
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct MemoryProbe
{
    qint64 base = 0;
    MemoryProbe()
    {
        // Freed heap goes back first, so what the work allocates shows as new pages.
        malloc_trim(0);
        resetPeak();
        base = statusKb("VmRSS:");
    }
    double addedMb() const { return (statusKb("VmHWM:") - base) / 1024.0; }
};

QString benchPython()
{
    // The Debian interpreter, for which the set-up installs openpyxl.
    return QFileInfo(u"/usr/bin/python3"_s).isExecutable() ? u"/usr/bin/python3"_s : u"python3"_s;
}

// Runs a script that prints its own timing in ms on the last line; -1 on failure.
double pythonMs(const QString &script, const QStringList &args)
{
    QProcess p;
    p.start(benchPython(), QStringList{u"-c"_s, script} + args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "HATA: python3: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return p.readAllStandardOutput().trimmed().split('\n').last().toDouble();
}

// The rows as typed text for Python: one line a row, tab-separated "kind:value".
bool dumpRows(const QString &path, const Dataset &d, const QStringList &fields, int rows)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&f);
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (const QString &field : fields) {
            const QVariant v = d.value(r, field);
            if (v.isNull())
                cells << QString();
            else if (v.typeId() == QMetaType::QDate)
                cells << u"d:"_s + v.toDate().toString(Qt::ISODate);
            else if (v.typeId() == qMetaTypeId<Money>())
                cells << u"m:"_s + v.value<Money>().toPlain(4);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                cells << u"i:"_s + v.toString();
            else
                cells << u"s:"_s + v.toString().replace(u'\t', u' ').replace(u'\n', u' ');
        }
        out << cells.join(u'\t') << '\n';
    }
    return true;
}

// Reads the rows dumpRows() wrote back into Python values.
const char *const kDecodeRows = R"PY(
import sys, time, datetime, openpyxl
def load(path):
    rows = []
    for line in open(path, encoding='utf-8'):
        row = []
        for cell in line.rstrip('\n').split('\t'):
            if not cell: row.append(None)
            elif cell[0] == 'd': row.append(datetime.date.fromisoformat(cell[2:]))
            elif cell[0] == 'm': row.append(float(cell[2:]))
            elif cell[0] == 'i': row.append(int(cell[2:]))
            else: row.append(cell[2:])
        rows.append(row)
    return rows
)PY";

const char *const kOpenpyxlWrite = R"PY(
captions = sys.argv[2].split('\t')
rows = load(sys.argv[1])
t = time.perf_counter()
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet()
ws.append(captions)
for row in rows:
    ws.append(row)
wb.save(sys.argv[3])
print((time.perf_counter() - t) * 1000)
)PY";

const char *const kOpenpyxlRead = R"PY(
import sys, time, openpyxl
t = time.perf_counter()
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
n = 0
for row in wb.worksheets[0].iter_rows(values_only=True):
    for v in row:
        if v is not None: n += 1
wb.close()
print((time.perf_counter() - t) * 1000)
)PY";

// The import workbook: openpyxl writes the dumped rows under a heading row, the way a
// course would prepare one.
const char *const kOpenpyxlImportBook = R"PY(
wb = openpyxl.Workbook(); ws = wb.active
ws.append(['Sütun %d' % c for c in range(1, 42)])
for row in load(sys.argv[1]):
    ws.append(row)
wb.save(sys.argv[2])
print(0)
)PY";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"vn7_bench_excel"_s);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Kursiyer listesinin Excel'e yazılması ve Excel'den kayıt yükleme: "
                                     u"openpyxl ile yan yana."_s);
    parser.addHelpOption();
    BenchConnection::addOptions(parser);
    BenchMeasure::addServerPidOption(parser);
    parser.addOption({u"tekrar"_s, u"Her durumun kaç kez ölçüleceği (medyan alınır)."_s, u"N"_s, u"3"_s});
    parser.addOption({u"aktarim-satir"_s, u"Yükleme çalışma kitabının satır sayısı."_s, u"N"_s, u"5000"_s});
    if (const int code = BenchMeasure::parseStrict(parser, app); code >= 0)
        return code;

    QSqlDatabase db;
    qint64 serverPid = 0;
    if (const int code = BenchMeasure::openDatabase(parser, &db, &serverPid); code != 0)
        return code;
    QString error;
    QTemporaryDir work;
    const QString loadBefore = BenchMeasure::loadAverage();
    SessionValues session;
    session.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Hayır"_s;
    TDataModule1 module;
    module.useConnection(db.connectionName());
    module.setSession(&session);
    Dataset &k = *module.ZQuery_Kursiyerler;
    // Every trainee row of the chain, left ones included.
    if (!TraineeLists::sortAll(k, QString())) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(k.lastError()));
        return 1;
    }
    const int repeats = qMax(1, parser.value(u"tekrar"_s).toInt());

    QStringList fields{u"id"_s};
    for (const TraineeImport::Column &c : TraineeImport::columns())
        fields << c.field;
    QList<GridExport::Column> columns;
    QStringList captions;
    for (const QString &f : fields) {
        columns.append({f, Schema::label(u"kursiyerler", f)});
        captions << columns.last().caption;
    }
    const QString dump = work.filePath(u"satirlar.tsv"_s);
    if (!dumpRows(dump, k, fields, k.recordCount())) {
        std::fprintf(stderr, "HATA: %s yazılamadı\n", qPrintable(dump));
        return 1;
    }

    std::printf("# Excel: dışa aktarma ve yükleme\n\n%d kursiyer, %d sütun, %d tur; yük önce %s\n\n",
                k.recordCount(), int(fields.size()), repeats, qPrintable(loadBefore));
    std::printf("| Durum | Bizim (ms) | openpyxl (ms) | Oran | Ek bellek tepe (MB) |\n|---|---|---|---|---|\n");
    for (const int n : {25000, 50000, 100000}) {
        if (n > k.recordCount())
            continue;
        QList<int> rows(n);
        for (int i = 0; i < n; ++i)
            rows[i] = i;
        // openpyxl reads its first n rows of the same dump.
        const QString part = work.filePath(u"ilk_%1.tsv"_s.arg(n));
        if (!dumpRows(part, k, fields, n))
            return 1;
        QList<double> ours, theirs, ratios, memory;
        for (int round = 0; round < repeats; ++round) {
            const QString ourFile = work.filePath(u"bizim.xlsx"_s);
            auto runOurs = [&] {
                MemoryProbe mem;
                BenchMeasure::Meter m(serverPid);
                if (!GridExport::write(ourFile, k, columns, rows, &error))
                    std::fprintf(stderr, "HATA: %s\n", qPrintable(error));
                ours << m.stop().wallMs;
                memory << mem.addedMb();
            };
            auto runTheirs = [&] {
                theirs << pythonMs(QString::fromUtf8(kDecodeRows) + QString::fromUtf8(kOpenpyxlWrite),
                                   {part, captions.join(u'\t'), work.filePath(u"openpyxl.xlsx"_s)});
            };
            if (round % 2 == 0) {
                runOurs();
                runTheirs();
            } else {
                runTheirs();
                runOurs();
            }
            ratios << ours.last() / theirs.last();
        }
        std::printf("| %d satır yazma | %.0f | %.0f | %.2fx | %.1f |\n", n, BenchMeasure::median(ours),
                    BenchMeasure::median(theirs), BenchMeasure::median(ratios), BenchMeasure::median(memory));
    }

    // The import: a workbook of real rows whose group numbers exist.
    const int importRows = qMin(qMax(1, parser.value(u"aktarim-satir"_s).toInt()), k.recordCount());
    const QString importDump = work.filePath(u"aktarim.tsv"_s);
    const QString book = work.filePath(u"aktarim.xlsx"_s);
    if (!dumpRows(importDump, k, fields.mid(1), importRows)
        || pythonMs(QString::fromUtf8(kDecodeRows) + QString::fromUtf8(kOpenpyxlImportBook), {importDump, book}) < 0)
        return 1;
    QList<double> ours, theirs, ratios, memory, whole;
    for (int round = 0; round < repeats; ++round) {
        auto runOurs = [&] {
            MemoryProbe mem;
            BenchMeasure::Meter m(serverPid);
            SheetData sheet;
            if (!WorkbookReader::readFirstSheet(book, &sheet, &error, 41))
                std::fprintf(stderr, "HATA: %s\n", qPrintable(error));
            ours << m.stop().wallMs;
            memory << mem.addedMb();
        };
        auto runTheirs = [&] { theirs << pythonMs(QString::fromUtf8(kOpenpyxlRead), {book}); };
        if (round % 2 == 0) {
            runOurs();
            runTheirs();
        } else {
            runTheirs();
            runOurs();
        }
        ratios << ours.last() / theirs.last();

        // Read, checked and written as the command does, then rolled back.
        BenchMeasure::Meter m(serverPid);
        SheetData sheet;
        QList<TraineeImport::Row> checked;
        bool ok = WorkbookReader::readFirstSheet(book, &sheet, &error, 41)
                  && TraineeImport::checkRows(sheet, db, &checked, &error);
        {
            Transaction keepNothing(db);
            ok = ok && TraineeImport::writeRows(module, checked, {}, &error);
        }
        if (!ok)
            std::fprintf(stderr, "HATA: %s\n", qPrintable(error));
        whole << m.stop().wallMs;
        k.close();
        k.open();
    }
    std::printf("| %d satır okuma | %.0f | %.0f | %.2fx | %.1f |\n", importRows, BenchMeasure::median(ours),
                BenchMeasure::median(theirs), BenchMeasure::median(ratios), BenchMeasure::median(memory));
    std::printf("| %d satır yükleme (okuma, denetim, tek işlemde yazma) | %.0f | — | — | — |\n\n", importRows,
                BenchMeasure::median(whole));
    std::printf("yük sonra %s; işlemciler %s\n", qPrintable(BenchMeasure::loadAverage()),
                qPrintable(BenchMeasure::allowedCpus()));
    return 0;
}
