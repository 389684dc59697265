// Renders the shipped debtor list over generated trainees to PDF, several times,
// and prints the time of each step and pages per second.
//   vn7_bench_report [rows] [runs] [pdf to keep]

#include "data/Money.h"
#include "generator/PersonFactory.h"
#include "generator/Rng.h"
#include "generator/TurkishWords.h"
#include "report/ReportComponent.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

void fill(QStandardItemModel &model, int rows)
{
    const QStringList fields{u"OgrenciKayitNo"_s,  u"CuzdanAdiSoyadi"_s,  u"CepTel1"_s,
                             u"KursDevamDurumu"_s, u"ToplamKursUcreti"_s, u"OdenenKursUcreti"_s,
                             u"KalanBakiye"_s};
    model.setColumnCount(int(fields.size()));
    for (int c = 0; c < fields.size(); ++c)
        model.setHeaderData(c, Qt::Horizontal, fields[c]);
    Rng rng(20240305);
    PersonFactory people(rng);
    const QStringList states{u"Başlamadı"_s, u"Devam Ediyor"_s, u"Bitti"_s};
    for (int i = 0; i < rows; ++i) {
        const Person p = people.make(QDate(2024, 9, 1), rng.pick(TurkishWords::cities()), 17, 60);
        const Money total = Money::fromLira(rng.between(8, 40) * 250);
        const Money paid = total.mulDiv(rng.between(0, 10), 10).value_or(Money());
        QList<QStandardItem *> row;
        for (const QVariant &v :
             {QVariant(10000 + i), QVariant(p.adiSoyadi()), QVariant(p.cepTel), QVariant(rng.pick(states)),
              QVariant::fromValue(total), QVariant::fromValue(paid), QVariant::fromValue(total - paid)}) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            row.append(item);
        }
        model.appendRow(row);
    }
}

double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    QStandardItemModel model;
    fill(model, rows);
    QTemporaryDir dir;
    const QString pdf = argc > 3 ? QString::fromLocal8Bit(argv[3]) : dir.filePath(u"liste.pdf"_s);
    ReportComponent report;
    report.setProgramFolder(QStringLiteral(VN7_SOURCE_DIR "/deploy"));
    report.registerDataset(u"frxDBDatasetZQuery_Kursiyerler"_s, &model);
    if (!report.loadFromFile(u"BorclularListesiTumu.fr3"_s)) {
        std::fprintf(stderr, "template not found\n");
        return 1;
    }

    QList<double> totals;
    int pages = 0;
    std::printf("%d rows, %d runs\n", rows, runs);
    std::printf("run  prepare ms  pdf ms  total ms  cpu ms  pages\n");
    for (int run = 1; run <= runs; ++run) {
        const double cpu = cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        report.prepare();
        const qint64 prepared = timer.elapsed();
        QString error;
        if (!report.exportPdf(pdf, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const qint64 total = timer.elapsed();
        pages = report.pageCount();
        totals.append(double(total));
        std::printf("%3d  %10lld  %6lld  %8lld  %6.0f  %5d\n", run, prepared, total - prepared, total,
                    (cpuSeconds() - cpu) * 1000, pages);
    }
    std::sort(totals.begin(), totals.end());
    const double median = totals[totals.size() / 2];
    std::printf("median %.0f ms, best %.0f ms, %d pages, %.1f pages/s (median)\n", median, totals.first(),
                pages, pages / (median / 1000.0));
    return 0;
}
