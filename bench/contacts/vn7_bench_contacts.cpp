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
#include <QSqlQuery>
#include <cstdio>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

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
    BenchMeasure::addServerPidOption(parser);
    // A non-negative code means parsing has already decided the exit (help, or bad options), and
    // the program ends with that code.
    if (const int code = BenchMeasure::parseStrict(parser, app); code >= 0)
        return code;

    QSqlDatabase db;
    qint64 serverPid = 0;
    // Also reads the server process id when one was given. 0 means no server CPU is measured.
    if (const int code = BenchMeasure::openDatabase(parser, &db, &serverPid); code != 0)
        return code;
    const QString loadBefore = BenchMeasure::loadAverage();
    TDataModule1 module;
    // The data module uses the same connection as the bare queries, so both sides talk to one
    // server session setup.
    module.useConnection(db.connectionName());
    Dataset &candidates = *module.ZQueryAdaylar;
    Dataset &interviews = *module.ZQueryAdaylarGorusmeler;
    Dataset &full = *module.ZQueryAdaylarGorusmelerFull;
    const QString name = parser.value(u"ad"_s);
    // The sort key is given as the dataset's column title, while the bare SELECTs sort on
    // Adi_Soyadi, id.
    const QString sort = u"Adı Soyadı"_s;
    const int repeats = qMax(1, parser.value(u"tekrar"_s).toInt());

    struct Case
    {
        const char *name;
        std::function<qint64()> run;
    };
    // The cases come in dataset/bare pairs whose names share the part before '-'. Each case
    // returns its total row count, or -1 on failure.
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
             // The three counts are added. The bare case must add the same three reads to match.
             return qint64(candidates.recordCount() + interviews.recordCount() + full.recordCount());
         }},
        {"gorusmeli-select",
         [&] {
             const qint64 a = BenchMeasure::bareSelect(db, u"SELECT * FROM adaylar ORDER BY Adi_Soyadi, id"_s);
             QSqlQuery first(db);
             // Picks the first candidate in the same order as the dataset, so both sides read that
             // one's interviews. With no candidates, `id` is a null QVariant.
             first.exec(u"SELECT id FROM adaylar ORDER BY Adi_Soyadi, id LIMIT 1"_s);
             const QVariant id = first.next() ? first.value(0) : QVariant();
             const qint64 g =
                 BenchMeasure::bareSelect(db, u"SELECT * FROM adaylar_gorusmeler WHERE adaylar_id = ?"_s, {id});
             const qint64 f = BenchMeasure::bareSelect(db, ListQueries::adaylarGorusmelerFull() +
                                                 u" ORDER BY a.Adi_Soyadi, a.id, gr.id"_s);
             // Any failed read makes the whole case fail.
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
             // The prefix search: "Ay" becomes the pattern "Ay%".
             return BenchMeasure::bareSelect(db, u"SELECT * FROM adaylar WHERE Adi_Soyadi LIKE ? ORDER BY Adi_Soyadi, id"_s,
                               {name + u'%'});
         }},
    };

    QHash<QString, QList<BenchMeasure::Sample>> samples;
    QHash<QString, qint64> rows;
    // repeats + 1 rounds are run. With the default of 7, that is 8 rounds and 7 kept samples.
    for (int round = 0; round <= repeats; ++round) {
        for (const Case &c : cases) {
            // The meter starts right before the case and stops right after, so only the case's own
            // work is measured.
            const BenchMeasure::Meter m(serverPid);
            const qint64 n = c.run();
            const BenchMeasure::Sample s = m.stop();
            if (n < 0) {
                std::fprintf(stderr, "HATA: %s\n", c.name);
                return 1;
            }
            // Overwritten each round, so the check below uses the last round's counts.
            rows[QString::fromLatin1(c.name)] = n;
            if (round > 0) // the first round warms the server
                samples[QString::fromLatin1(c.name)].append(s);
        }
    }
    // If the row counts of a dataset case and its bare SELECT differ, the timings are not
    // compared.
    if (rows.value(u"gorusmeli-dataset"_s) != rows.value(u"gorusmeli-select"_s) ||
        rows.value(u"arama-dataset"_s) != rows.value(u"arama-select"_s)) {
        std::fprintf(stderr, "HATA: veri kümesi ile çıplak SELECT aynı sayıda satır vermedi\n");
        return 1;
    }

    std::printf("| Durum | Satır | Medyan ms | İstemci CPU ms | Sunucu CPU ms | Oran (süre) | Oran (istemci + "
                "sunucu CPU) |\n|---|---:|---:|---:|---:|---:|---:|\n");
    for (const Case &c : cases) {
        const QString caseName = QString::fromLatin1(c.name);
        // "gorusmeli-dataset" maps to "gorusmeli-select". A select case maps to itself, so its
        // ratio columns compare it with itself.
        const QString bare = caseName.section(u'-', 0, 0) + u"-select"_s;
        const QList<BenchMeasure::Sample> &own = samples[caseName];
        // Without a server pid, the server CPU and combined-CPU columns show a dash.
        std::printf("| %s | %lld | %.1f | %.1f | %s | %.2f | %s |\n", c.name, rows.value(caseName),
                    BenchMeasure::median(own, &BenchMeasure::Sample::wallMs),
                    BenchMeasure::median(own, &BenchMeasure::Sample::clientCpuMs),
                    serverPid > 0
                        ? qPrintable(QString::number(BenchMeasure::median(own, &BenchMeasure::Sample::serverCpuMs), 'f', 1))
                        : "–",
                    BenchMeasure::medianRatio(own, samples[bare], false),
                    serverPid > 0 ? qPrintable(QString::number(BenchMeasure::medianRatio(own, samples[bare], true), 'f', 2))
                                  : "–");
    }
    std::printf("\nAranan: \"%s\" ile başlayan adlar; %d tekrar.\n", qPrintable(name), repeats);
    std::printf("Yük ortalaması (1/5/15 dk): önce %s, sonra %s; %u çekirdek.\n", qPrintable(loadBefore),
                qPrintable(BenchMeasure::loadAverage()), std::thread::hardware_concurrency());
    return 0;
}
