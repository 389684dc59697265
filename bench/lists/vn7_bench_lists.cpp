// vn7_bench_lists: the lists of the cash page ("Tümü", a month's "Tarih" search), the
// debtor list "Borçlular Listesi [TÜMÜ]", the register book (`ZQueryKutukDefteri`) and
// "Fatura Stok Raporları", each through the data module's shared dataset as the main
// window opens it and as the bare prepared SELECT of the same rows. Rounds alternate
// dataset, bare, bare, dataset, so the machine's load falls on all alike; the report
// gives median wall, client and server CPU times, each ratio as the median of the
// rounds' own ratios, and the load before and after. Then the prints of 1,000 rows
// to PDF: the cash list, the register book with a photo on every row and a debtor list.
#include "data/DataModule.h"
#include "data/ListQueries.h"
#include "finance/FinanceLists.h"
#include "finance/KasaArama.h"
#include "generator/BenchConnection.h"
#include "generator/BenchMeasure.h"
#include "generator/PassportPhoto.h"
#include "mainwindow/OfficialLists.h"
#include "report/ReportComponent.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Turns a dataset open into a row count. A failed open prints the dataset's error and yields -1,
// which the measuring loop treats as a failed case.
qint64 opened(Dataset &d, bool ok)
{
    if (!ok) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(d.lastError()));
        return -1;
    }
    return d.recordCount();
}

// The dataset's rows copied, with a photo in `Resim1` on every row.
void copyWithPhotos(const Dataset &d, QStandardItemModel &model)
{
    const int cols = d.columnCount();
    // clear() also removes the old headers and columns, so a second copy into the same model
    // starts empty.
    model.clear();
    model.setColumnCount(cols);
    for (int c = 0; c < cols; ++c)
        model.setHeaderData(c, Qt::Horizontal, d.fields().at(c).name);
    // Only the column whose index equals `photo` gets the image. If the dataset has no Resim1
    // column, the returned index matches no column and the rows are copied unchanged.
    const int photo = d.fieldIndex(u"Resim1"_s);
    for (int r = 0; r < d.recordCount(); ++r) {
        QList<QStandardItem *> row;
        for (int c = 0; c < cols; ++c) {
            auto *item = new QStandardItem;
            // The photo depends on the row number r, so each of the rows gets passportPhotoPng(r)
            // in place of its stored value. After appendRow, the model owns the items created
            // here.
            item->setData(c == photo ? QVariant(passportPhotoPng(r)) : d.valueAt(r, c), Qt::EditRole);
            row.append(item);
        }
        model.appendRow(row);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Defaults to the offscreen platform so the PDF prints run without a display; a
    // QT_QPA_PLATFORM already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"vn7_bench_lists"_s);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Kasa, kütük, borçlular ve fatura stok listeleri: veri kümesi ile çıplak "
                                     u"SELECT; 1.000 satırın PDF baskısı."_s);
    parser.addHelpOption();
    BenchConnection::addOptions(parser);
    parser.addOption({u"tekrar"_s, u"Her durumun kaç kez ölçüleceği (medyan alınır)."_s, u"N"_s, u"5"_s});
    BenchMeasure::addServerPidOption(parser);
    // A non-negative code means the parse already decided the exit (help, or a bad option), and
    // main returns it.
    if (const int code = BenchMeasure::parseStrict(parser, app); code >= 0)
        return code;

    QSqlDatabase db;
    qint64 serverPid = 0;
    if (const int code = BenchMeasure::openDatabase(parser, &db, &serverPid); code != 0)
        return code;
    QString error;
    const QString loadBefore = BenchMeasure::loadAverage();
    TDataModule1 module;
    module.useConnection(db.connectionName());
    // A missing, zero or non-numeric --tekrar still gives one measured round.
    const int repeats = qMax(1, parser.value(u"tekrar"_s).toInt());

    // The month with the most cash rows stands for "a month's search".
    QSqlQuery top(db);
    // MIN(tarih) of the busiest group is just a date inside that month. For example, 2025-03-04
    // gives monthStart 2025-03-01, and addMonths(1).addDays(-1) gives monthEnd 2025-03-31. An
    // empty kasa returns no row and stops here with exit code 1.
    if (!top.exec(u"SELECT MIN(tarih) FROM kasa GROUP BY YEAR(tarih), MONTH(tarih) ORDER BY COUNT(*) DESC LIMIT 1"_s) ||
        !top.next()) {
        std::fprintf(stderr, "HATA: kasa boş %s\n", qPrintable(top.lastError().text()));
        return 1;
    }
    const QDate d0 = top.value(0).toDate();
    const QDate monthStart(d0.year(), d0.month(), 1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    // COALESCE makes a NULL SilindiMi count as not deleted, just like '' does.
    const QString live = u"COALESCE(SilindiMi, '') <> 'Evet'"_s;

    struct Case
    {
        const char *name;
        std::function<qint64()> run;
    };
    Dataset &kasa = *module.ZQuery_Kasa;
    Dataset &trainees = *module.ZQuery_Kursiyerler;
    Dataset &kutuk = *module.ZQueryKutukDefteri;
    // The cases come in pairs, the dataset side at the even index and its bare SELECT right after
    // it. The pairing loop, the row-count check and the bareName built from the "-select" suffix
    // all depend on this order and naming.
    const QList<Case> cases{
        {"kasa-tumu-dataset",
         [&] {
             // Closing and clearing the parameters before each open makes every round a full
             // reopen, with no parameters left over from the month search that shares this
             // dataset.
             kasa.close();
             kasa.clearParams();
             return opened(kasa, openCashView(module, CashView::Tumu, QDate::currentDate()));
         }},
        {"kasa-tumu-select",
         [&] { return BenchMeasure::bareSelect(db, u"SELECT * from kasa WHERE "_s + live + u" ORDER BY tarih, saat DESC"_s); }},
        {"kasa-ay-dataset",
         [&] {
             return opened(kasa, KasaArama::ara(kasa, u"Tarih"_s, QString(), KasaArama::Kip::Aynen, monthStart,
                                                 monthEnd));
         }},
        {"kasa-ay-select",
         [&] {
             return BenchMeasure::bareSelect(db,
                         u"SELECT * FROM kasa WHERE tarih BETWEEN ? AND ? AND "_s + live +
                             u" ORDER BY tarih DESC, saat DESC"_s,
                         {monthStart.toString(u"yyyy-MM-dd"_s), monthEnd.toString(u"yyyy-MM-dd"_s)});
         }},
        {"borclular-dataset",
         [&] { return opened(trainees, OfficialLists::openBalanceList(trainees, OfficialLists::Balance::BorcluTumu)); }},
        {"borclular-select",
         [&] { return BenchMeasure::bareSelect(db, u"SELECT * FROM kursiyerler WHERE (ToplamKursUcreti - OdenenKursUcreti) > 0"_s); }},
        {"kutuk-dataset",
         [&] {
             kutuk.close();
             return opened(kutuk, kutuk.open());
         }},
        {"kutuk-select", [&] { return BenchMeasure::bareSelect(db, ListQueries::kutukDefteri()); }},
        {"faturastok-dataset",
         [&] {
             Dataset &h = *module.ZQuery_Fatura_Hareket;
             h.close();
             h.clearParams();
             return opened(h, openInvoiceLineReport(module));
         }},
        {"faturastok-select",
         [&] { return BenchMeasure::bareSelect(db, u"select * from kpx_fatura_hareket_detay order by fatura_belge_no"_s); }},
    };

    QHash<QString, QList<BenchMeasure::Sample>> samples;
    QHash<QString, qint64> rows;
    // Runs repeats + 1 rounds, and round 0 is not recorded: with the default 5 there are 6 rounds
    // and 5 samples per case.
    for (int round = 0; round <= repeats; ++round) {
        // each pair next to each other, every other round the bare one first
        for (int i = 0; i < cases.size(); i += 2) {
            const QList<Case> pair =
                round % 2 ? QList<Case>{cases[i + 1], cases[i]} : QList<Case>{cases[i], cases[i + 1]};
            for (const Case &c : pair) {
                const BenchMeasure::Meter m(serverPid);
                const qint64 n = c.run();
                const BenchMeasure::Sample s = m.stop();
                if (n < 0) {
                    std::fprintf(stderr, "HATA: %s\n", c.name);
                    return 1;
                }
                // Each round overwrites the count, so the one compared below comes from the last
                // round.
                rows[QString::fromLatin1(c.name)] = n;
                if (round > 0) // the first round warms the server
                    samples[QString::fromLatin1(c.name)].append(s);
            }
        }
    }
    // The ratios only make sense when both sides read the same rows, so a count that differs
    // within any pair stops the program with exit code 1.
    for (int i = 0; i < cases.size(); i += 2)
        if (rows.value(QString::fromLatin1(cases[i].name)) != rows.value(QString::fromLatin1(cases[i + 1].name))) {
            std::fprintf(stderr, "HATA: %s ile %s aynı satırları vermedi\n", cases[i].name, cases[i + 1].name);
            return 1;
        }

    const auto med = [&](const QString &c, double BenchMeasure::Sample::*f) {
        return BenchMeasure::median(samples.value(c), f);
    };
    const auto ratio = [&](const QString &a, const QString &b, bool cpu) {
        return BenchMeasure::medianRatio(samples.value(a), samples.value(b), cpu);
    };
    std::printf("| Durum | Satır | Medyan ms | İstemci CPU ms | Sunucu CPU ms | Oran (süre) | Oran (istemci + "
                "sunucu CPU) |\n|---|---:|---:|---:|---:|---:|---:|\n");
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // Builds the bare partner's name by dropping the last dash-separated part:
        // "kasa-ay-dataset" becomes "kasa-ay-select". For a select row this gives its own name, so
        // its ratio is against itself.
        const QString bareName = name.section(u'-', 0, -2) + u"-select"_s;
        // The server CPU columns print "–" when no server pid was given, because those samples
        // were not counted.
        std::printf("| %s | %lld | %.1f | %.1f | %s | %.2f | %s |\n", c.name, rows.value(name),
                    med(name, &BenchMeasure::Sample::wallMs), med(name, &BenchMeasure::Sample::clientCpuMs),
                    serverPid > 0 ? qPrintable(QString::number(med(name, &BenchMeasure::Sample::serverCpuMs), 'f', 1))
                                  : "–",
                    ratio(name, bareName, false),
                    serverPid > 0 ? qPrintable(QString::number(ratio(name, bareName, true), 'f', 2)) : "–");
    }
    std::printf("\nAy: %s – %s; %d tekrar.\n", qPrintable(monthStart.toString(u"dd.MM.yyyy"_s)),
                qPrintable(monthEnd.toString(u"dd.MM.yyyy"_s)), repeats);

    // The prints: 1,000 rows each, prepared and written to PDF as a preview's "save".
    ReportComponent report;
    report.setProgramFolder(QStringLiteral(VN7_SOURCE_DIR "/deploy"));
    module.ZQuery_Kurum->open();
    report.registerDataset(u"frxDBDatasetZQuery_Kurum"_s, module.ZQuery_Kurum);
    kasa.close();
    kasa.clearParams();
    // Each print gets at most 1,000 rows. The debtor rows use the same balance condition as
    // "borclular-select".
    kasa.setSql(u"SELECT * FROM kasa ORDER BY id LIMIT 1000"_s);
    trainees.close();
    trainees.clearParams();
    trainees.setSql(u"SELECT * FROM kursiyerler WHERE (ToplamKursUcreti - OdenenKursUcreti) > 0 LIMIT 1000"_s);
    kutuk.close();
    kutuk.setSql(ListQueries::kutukDefteri() + u" LIMIT 1000"_s);
    // Any dataset that fails to open stops the run before a template is loaded.
    if (!kasa.open() || !trainees.open() || !kutuk.open()) {
        std::fprintf(stderr, "HATA: baskı satırları okunamadı\n");
        return 1;
    }
    QStandardItemModel kutukWithPhotos;
    // Copies the register book only after it is open, so the model gets its 1,000-row result with
    // a photo on each row.
    copyWithPhotos(kutuk, kutukWithPhotos);
    report.registerDataset(u"frxDBDatasetZQuery_Kasa"_s, &kasa);
    report.registerDataset(u"frxDBDatasetZQuery_Kursiyerler"_s, &trainees);
    report.registerDataset(u"frxDBDatasetZQuery_RPTKutukDefteri"_s, &kutukWithPhotos);
    QTemporaryDir dir;
    std::printf("\n| Baskı | Satır | Sayfa | Medyan ms | En kötü ms | İstemci CPU ms |\n|---|---:|---:|---:|---:|---:|\n");
    // The row counts are taken here, before any template is prepared.
    for (const auto &[file, count] : {std::pair{u"KasaHareketListesi.fr3"_s, kasa.recordCount()},
                                      std::pair{u"KutukDefteri.fr3"_s, kutukWithPhotos.rowCount()},
                                      std::pair{u"BorclularListesiTumu.fr3"_s, trainees.recordCount()}}) {
        if (!report.loadFromFile(file)) {
            std::fprintf(stderr, "HATA: şablon yok: %s\n", qPrintable(file));
            return 1;
        }
        QList<double> wall, cpu;
        // As with the lists, the first prepare-and-export is discarded. Meter(0) measures no
        // server time, since printing only runs in this process.
        for (int run = 0; run <= repeats; ++run) {
            const BenchMeasure::Meter m(0);
            report.prepare();
            // Every run writes the same file in the temporary directory, overwriting the previous
            // one; the directory is removed when dir goes out of scope.
            if (!report.exportPdf(dir.filePath(u"baski.pdf"_s), &error)) {
                std::fprintf(stderr, "HATA: %s\n", qPrintable(error));
                return 1;
            }
            const BenchMeasure::Sample s = m.stop();
            if (run > 0) {
                wall << s.wallMs;
                cpu << s.clientCpuMs;
            }
        }
        // max_element is never given an empty list, because repeats is at least 1 and so wall
        // holds at least one time.
        std::printf("| %s | %d | %d | %.0f | %.0f | %.0f |\n", qPrintable(file), count, report.pageCount(),
                    BenchMeasure::median(wall), *std::max_element(wall.begin(), wall.end()),
                    BenchMeasure::median(cpu));
    }
    // The load average from before the lists and after the prints is shown next to the core count
    // and the allowed CPUs, so any outside load during the run can be seen.
    std::printf("\nYük ortalaması (1/5/15 dk): önce %s, sonra %s; %u çekirdek, işlemciler: %s.%s\n",
                qPrintable(loadBefore), qPrintable(BenchMeasure::loadAverage()), std::thread::hardware_concurrency(),
                qPrintable(BenchMeasure::allowedCpus()),
                serverPid > 0 ? "" : " Sunucu CPU süresi sayılmadı (--sunucu-pid-dosyasi verilmedi).");
    return 0;
}
