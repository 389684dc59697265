// vn7_bench_contacts: what "&Tüm Adaylar Görüşmeli" reads (every candidate, the
// current one's interviews, every candidate joined with its interviews) and a search
// of candidates by the start of the name, each through the data module's shared
// datasets and as the bare prepared SELECT of the same rows. Rounds alternate
// dataset, bare, dataset, bare; the report gives median wall and client CPU times and
// the load average before and after.
#include "contacts/Candidates.h"
#include "data/DataModule.h"
#include "data/ListQueries.h"
#include "generator/BenchConnection.h"
#include "generator/BenchMeasure.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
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

// Every value of every row read, as a grid would.
qint64 readEveryValue(QSqlQuery &q)
{
    qint64 rows = 0, filled = 0;
    const int n = q.record().count();
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            if (!q.value(i).isNull())
                ++filled;
        ++rows;
    }
    if (filled < 0) // keeps the loop
        std::fprintf(stderr, "%lld\n", filled);
    return rows;
}

qint64 bareSelect(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(q.lastError().text()));
        return -1;
    }
    return readEveryValue(q);
}

double medianOf(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"vn7_bench_contacts"_s);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Tüm adaylar görüşmeli ve aday adı araması: veri kümesi ile çıplak SELECT."_s);
    parser.addHelpOption();
    BenchConnection::addOptions(parser);
    parser.addOption({u"tekrar"_s, u"Her durumun kaç kez ölçüleceği (medyan alınır)."_s, u"N"_s, u"7"_s});
    parser.addOption({u"ad"_s, u"Aranacak adın başı."_s, u"METİN"_s, u"Ay"_s});
    parser.process(app);

    BenchConnection conn;
    QString error;
    if (!conn.read(parser, &error)) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(error));
        return 2;
    }
    QSqlDatabase db = conn.open(u"ZConnection1"_s, true, &error);
    if (!db.isOpen()) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(error));
        return 1;
    }
    const QString loadBefore = BenchMeasure::loadAverage();
    TDataModule1 module;
    module.useConnection(db.connectionName());
    Dataset &candidates = *module.ZQueryAdaylar;
    Dataset &interviews = *module.ZQueryAdaylarGorusmeler;
    Dataset &full = *module.ZQueryAdaylarGorusmelerFull;
    const QString name = parser.value(u"ad"_s);
    const QString sort = u"Adı Soyadı"_s;
    const int repeats = qMax(1, parser.value(u"tekrar"_s).toInt());

    struct Case
    {
        const char *name;
        std::function<qint64()> run;
    };
    const QList<Case> cases{
        {"gorusmeli-dataset",
         [&] {
             // As the command runs it: the candidates, the first one's interviews, the join.
             if (!Candidates::openAll(module, sort) || !Candidates::openInterviewsOfCurrent(module) ||
                 !Candidates::openWithInterviews(module)) {
                 std::fprintf(stderr, "HATA: %s %s\n", qPrintable(candidates.lastError()),
                              qPrintable(full.lastError()));
                 return qint64(-1);
             }
             return qint64(candidates.recordCount() + interviews.recordCount() + full.recordCount());
         }},
        {"gorusmeli-select",
         [&] {
             const qint64 a = bareSelect(db, u"SELECT * FROM adaylar ORDER BY Adi_Soyadi, id"_s);
             QSqlQuery first(db);
             first.exec(u"SELECT id FROM adaylar ORDER BY Adi_Soyadi, id LIMIT 1"_s);
             const QVariant id = first.next() ? first.value(0) : QVariant();
             const qint64 g =
                 bareSelect(db, u"SELECT * FROM adaylar_gorusmeler WHERE adaylar_id = ?"_s, {id});
             const qint64 f = bareSelect(db, ListQueries::adaylarGorusmelerFull() +
                                                 u" ORDER BY a.Adi_Soyadi, a.id, gr.id"_s);
             return a < 0 || g < 0 || f < 0 ? qint64(-1) : a + g + f;
         }},
        {"arama-dataset",
         [&] {
             if (!Candidates::search(module, u"Adı Soyadı"_s, name, Candidates::Match::StartsWith, sort)) {
                 std::fprintf(stderr, "HATA: %s\n", qPrintable(candidates.lastError()));
                 return qint64(-1);
             }
             return qint64(candidates.recordCount());
         }},
        {"arama-select",
         [&] {
             return bareSelect(db, u"SELECT * FROM adaylar WHERE Adi_Soyadi LIKE ? ORDER BY Adi_Soyadi, id"_s,
                               {name + u'%'});
         }},
    };

    QHash<QString, QList<double>> wall, cpu;
    QHash<QString, qint64> rows;
    for (int round = 0; round <= repeats; ++round) {
        for (const Case &c : cases) {
            QElapsedTimer t;
            const std::clock_t c0 = std::clock();
            t.start();
            const qint64 n = c.run();
            const double ms = t.nsecsElapsed() / 1e6;
            const double cpuMs = double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC;
            if (n < 0) {
                std::fprintf(stderr, "HATA: %s\n", c.name);
                return 1;
            }
            rows[QString::fromLatin1(c.name)] = n;
            if (round > 0) { // the first round warms the server
                wall[QString::fromLatin1(c.name)].append(ms);
                cpu[QString::fromLatin1(c.name)].append(cpuMs);
            }
        }
    }
    if (rows.value(u"gorusmeli-dataset"_s) != rows.value(u"gorusmeli-select"_s) ||
        rows.value(u"arama-dataset"_s) != rows.value(u"arama-select"_s)) {
        std::fprintf(stderr, "HATA: veri kümesi ile çıplak SELECT aynı sayıda satır vermedi\n");
        return 1;
    }

    std::printf(
        "| Durum | Satır | Medyan ms | İstemci CPU ms | Çıplak SELECT'e oran |\n|---|---:|---:|---:|---:|\n");
    for (const Case &c : cases) {
        const QString caseName = QString::fromLatin1(c.name);
        const QString bare = caseName.section(u'-', 0, 0) + u"-select"_s;
        std::printf("| %s | %lld | %.1f | %.1f | %.2f |\n", c.name, rows.value(caseName),
                    medianOf(wall.value(caseName)), medianOf(cpu.value(caseName)),
                    medianOf(wall.value(caseName)) / qMax(0.001, medianOf(wall.value(bare))));
    }
    std::printf("\nAranan: \"%s\" ile başlayan adlar; %d tekrar.\n", qPrintable(name), repeats);
    std::printf("Yük ortalaması (1/5/15 dk): önce %s, sonra %s; %u çekirdek.\n", qPrintable(loadBefore),
                qPrintable(BenchMeasure::loadAverage()), std::thread::hardware_concurrency());
    return 0;
}
