// Renders the shipped debtor list over generated trainees to PDF, several times,
// and prints the time of each step and pages per second.
//   vn7_bench_report [rows] [runs] [pdf to keep]

#include "data/Money.h"
#include "generator/BenchMeasure.h"
#include "generator/PersonFactory.h"
#include "generator/Rng.h"
#include "generator/TurkishWords.h"
#include "report/ReportComponent.h"

#include <QCommandLineParser>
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
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Borçlular listesi şablonunu üretilmiş kursiyerlerle PDF'e döker."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"satir"_s, u"Kursiyer sayısı (1000)."_s, u"[satır]"_s);
    parser.addPositionalArgument(u"tekrar"_s, u"Kaç kez üretileceği (5)."_s, u"[tekrar]"_s);
    parser.addPositionalArgument(u"pdf"_s, u"Saklanacak PDF dosyası."_s, u"[pdf]"_s);
    // A database option here is a mistake (it would read as a count or a file name).
    if (const int code = BenchMeasure::parseStrict(parser, app, 3); code >= 0)
        return code;
    const QStringList args = parser.positionalArguments();
    int counts[2] = {1000, 5};
    for (int i = 0; i < 2 && i < args.size(); ++i) {
        bool ok = false;
        counts[i] = args[i].toInt(&ok);
        if (!ok || counts[i] < 1) {
            std::fprintf(stderr, "HATA: %s bir sayı olmalı: %s\n", i == 0 ? "satır" : "tekrar", qPrintable(args[i]));
            return 2;
        }
    }
    const int rows = counts[0];
    const int runs = counts[1];

    QStandardItemModel model;
    fill(model, rows);
    QTemporaryDir dir;
    const QString pdf = args.size() > 2 ? args[2] : dir.filePath(u"liste.pdf"_s);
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
