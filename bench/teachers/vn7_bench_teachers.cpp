// vn7_bench_teachers: the teacher list with its account totals and one teacher's
// lessons, each through the data module's shared datasets as "Öğretmen Tanımları"
// opens them and as the bare prepared SELECT of the same rows (and, for the list,
// the same sums). Rounds alternate dataset, bare, dataset, bare, so the machine's
// load falls on all alike; the report gives median wall, client and server CPU times,
// each ratio as the median of the rounds' own ratios, and the load before and after.
#include "courses/TeacherAccounts.h"
#include "data/DataModule.h"
#include "data/Money.h"
#include "generator/BenchConnection.h"
#include "generator/BenchMeasure.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Every value of every row read, as a grid would; `sums` adds the given columns.
qint64 readAll(QSqlQuery &q, QList<int> sumColumns = {}, Money *sums = nullptr)
{
    qint64 rows = 0, filled = 0;
    const int n = q.record().count();
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            if (!q.isNull(i) && q.value(i).isValid()) // a NULL asked about, as the dataset reads
                ++filled;
        if (sums)
            for (int i = 0; i < sumColumns.size(); ++i)
                sums[i] += Money::fromVariant(q.value(sumColumns[i]));
        ++rows;
    }
    if (filled < 0) // keeps the loop
        std::fprintf(stderr, "%lld\n", filled);
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"vn7_bench_teachers"_s);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Öğretmen listesi (toplamlarla) ve bir öğretmenin dersleri: veri kümesi ile çıplak SELECT."_s);
    parser.addHelpOption();
    BenchConnection::addOptions(parser);
    parser.addOption({u"tekrar"_s, u"Her durumun kaç kez ölçüleceği (medyan alınır)."_s, u"N"_s, u"7"_s});
    BenchMeasure::addServerPidOption(parser);
    if (const int code = BenchMeasure::parseStrict(parser, app); code >= 0)
        return code;

    QSqlDatabase db;
    qint64 serverPid = 0;
    if (const int code = BenchMeasure::openDatabase(parser, &db, &serverPid); code != 0)
        return code;
    const QString loadBefore = BenchMeasure::loadAverage();
    TDataModule1 module;
    module.useConnection(db.connectionName());
    Dataset &teachers = *module.ZQuery_Ogretmen;
    Dataset &lessons = *module.ZQuery_ogretmen_girdigi_dersler;

    // The teacher with the most lesson rows stands for "one teacher's lessons".
    QSqlQuery top(db);
    if (!top.exec(u"SELECT Oogretmen, COUNT(*) n FROM odeme WHERE Oogretmen IS NOT NULL "
                  u"GROUP BY Oogretmen ORDER BY n DESC LIMIT 1"_s) ||
        !top.next()) {
        std::fprintf(stderr, "HATA: ders satırı olan öğretmen yok (üretici Oogretmen yazmadı mı?) %s\n",
                     qPrintable(top.lastError().text()));
        return 1;
    }
    const QString teacher = top.value(0).toString();
    const int repeats = qMax(1, parser.value(u"tekrar"_s).toInt());

    Money datasetSums[2], bareSums[2];
    struct Case
    {
        const char *name;
        std::function<qint64()> run;
        std::function<bool()> before = [] { return true; }; // not timed
    };
    const QList<Case> cases{
        {"liste-dataset",
         [&] {
             if (!TeacherAccounts::openTeachers(module)) {
                 std::fprintf(stderr, "HATA: %s\n", qPrintable(teachers.lastError()));
                 return qint64(-1);
             }
             datasetSums[0] = datasetSums[1] = Money();
             const int alacak = teachers.fieldIndex(u"calcAlacak"_s),
                       borc = teachers.fieldIndex(u"calcBorc"_s);
             for (int r = 0; r < teachers.recordCount(); ++r) {
                 datasetSums[0] += Money::fromVariant(teachers.valueAt(r, alacak));
                 datasetSums[1] += Money::fromVariant(teachers.valueAt(r, borc));
             }
             return qint64(teachers.recordCount());
         },
         // Lessons left open would follow the list's first teacher and be timed here.
         [&] {
             lessons.close();
             return true;
         }},
        {"liste-select",
         [&] {
             QSqlQuery q(db);
             q.setForwardOnly(true);
             q.setNumericalPrecisionPolicy(QSql::HighPrecision);
             q.prepare(
                 u"SELECT t.*, COALESCE(e.s, 0) AS alacak, COALESCE(p.s, 0) AS borc FROM ogretmen t "
                 u"LEFT JOIN (SELECT Oogretmen, SUM(OOdemeMiktari) s FROM odeme WHERE Oogretmen IS NOT NULL "
                 u"GROUP BY Oogretmen) e ON e.Oogretmen = t.OAd "
                 u"LEFT JOIN (SELECT ogretmen_id, SUM(odenen) s FROM ogretmen_yapilan_odemeler "
                 u"GROUP BY ogretmen_id) p ON p.ogretmen_id = t.id"_s);
             if (!q.exec())
                 return qint64(-1);
             bareSums[0] = bareSums[1] = Money();
             const int n = q.record().count();
             return readAll(q, {n - 2, n - 1}, bareSums);
         }},
        {"dersler-dataset",
         [&] {
             // What moving to the teacher in the list costs beyond the move: the
             // lessons read for that teacher.
             if (!lessons.open()) {
                 std::fprintf(stderr, "HATA: %s\n", qPrintable(lessons.lastError()));
                 return qint64(-1);
             }
             return qint64(lessons.recordCount());
         },
         [&] {
             lessons.close();
             return (teachers.isOpen() || TeacherAccounts::openTeachers(module)) &&
                    (teachers.text(u"OAd"_s) == teacher || teachers.locate(u"OAd"_s, teacher));
         }},
        {"dersler-select",
         [&] {
             QSqlQuery q(db);
             q.setForwardOnly(true);
             q.prepare(u"SELECT k.CuzdanAdiSoyadi, o.stok_adi, o.satis_fiyati, o.miktar, o.OOdemeTarihi, "
                       u"o.Oogretmen, o.OAciklama, o.OOdemeMiktari FROM odeme o JOIN kursiyerler k ON k.id = "
                       u"o.OHKNo "
                       u"WHERE o.Oogretmen = ?"_s);
             q.addBindValue(teacher);
             return q.exec() ? readAll(q) : qint64(-1);
         }},
    };

    QHash<QString, QList<BenchMeasure::Sample>> samples;
    QHash<QString, qint64> rows;
    for (int round = 0; round <= repeats; ++round) {
        // odd rounds backwards, so neither side of a pair always goes first
        QList<Case> order = cases;
        if (round % 2)
            std::reverse(order.begin(), order.end());
        for (const Case &c : std::as_const(order)) {
            if (!c.before()) {
                std::fprintf(stderr, "HATA: %s hazırlanamadı\n", c.name);
                return 1;
            }
            const BenchMeasure::Meter m(serverPid);
            const qint64 n = c.run();
            const BenchMeasure::Sample s = m.stop();
            if (n < 0) {
                std::fprintf(stderr, "HATA: %s\n", c.name);
                return 1;
            }
            rows[QString::fromLatin1(c.name)] = n;
            if (round > 0) // the first round warms the server
                samples[QString::fromLatin1(c.name)].append(s);
        }
    }
    if (datasetSums[0] != bareSums[0] || datasetSums[1] != bareSums[1] ||
        rows.value(u"liste-dataset"_s) != rows.value(u"liste-select"_s) ||
        rows.value(u"dersler-dataset"_s) != rows.value(u"dersler-select"_s)) {
        std::fprintf(
            stderr,
            "HATA: veri kümesi ile çıplak SELECT aynı sonucu vermedi (alacak %s / %s, borç %s / %s)\n",
            qPrintable(datasetSums[0].toTurkish(2)), qPrintable(bareSums[0].toTurkish(2)),
            qPrintable(datasetSums[1].toTurkish(2)), qPrintable(bareSums[1].toTurkish(2)));
        return 1;
    }

    const auto med = [&](const QString &c, double BenchMeasure::Sample::*f) {
        return BenchMeasure::median(samples.value(c), f);
    };
    // Each round's own ratio: the dataset and its bare read ran next to each other.
    const auto ratio = [&](const QString &a, const QString &b, bool cpu) {
        return BenchMeasure::medianRatio(samples.value(a), samples.value(b), cpu);
    };
    std::printf("| Durum | Satır | Medyan ms | İstemci CPU ms | Sunucu CPU ms | Oran (süre) | Oran (istemci + "
                "sunucu CPU) |\n|---|---:|---:|---:|---:|---:|---:|\n");
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const QString bare = name.section(u'-', 0, 0) + u"-select"_s;
        std::printf("| %s | %lld | %.1f | %.1f | %s | %.2f | %s |\n", c.name, rows.value(name),
                    med(name, &BenchMeasure::Sample::wallMs), med(name, &BenchMeasure::Sample::clientCpuMs),
                    serverPid > 0 ? qPrintable(QString::number(med(name, &BenchMeasure::Sample::serverCpuMs), 'f', 1))
                                  : "–",
                    ratio(name, bare, false),
                    serverPid > 0 ? qPrintable(QString::number(ratio(name, bare, true), 'f', 2)) : "–");
    }
    std::printf("\nÖğretmen: %s; toplam alacak %s, toplam borç %s (iki yolda aynı); %d tekrar.\n",
                qPrintable(teacher), qPrintable(datasetSums[0].toTurkish(2)),
                qPrintable(datasetSums[1].toTurkish(2)), repeats);
    std::printf("Yük ortalaması (1/5/15 dk): önce %s, sonra %s; %u çekirdek, işlemciler: %s.%s\n",
                qPrintable(loadBefore), qPrintable(BenchMeasure::loadAverage()), std::thread::hardware_concurrency(),
                qPrintable(BenchMeasure::allowedCpus()),
                serverPid > 0 ? "" : " Sunucu CPU süresi sayılmadı (--sunucu-pid-dosyasi verilmedi).");
    return 0;
}
