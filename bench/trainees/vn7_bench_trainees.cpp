// vn7_bench_trainees: the trainee search by part of a name and the list of one big
// group, each through the shared trainee dataset and as the bare SELECT of the same
// rows. The cases take turns, so a change in the machine's load falls on all of them;
// the report gives the median wall time and the ratio against the bare read.
#include "data/DataModule.h"
#include "generator/BenchConnection.h"
#include "mainwindow/TraineeLists.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Reads every value of every row, as a grid would.
qint64 readAll(QSqlQuery &q)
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

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"vn7_bench_trainees"_s);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Kursiyer araması ve büyük grup listesi: veri kümesi ile çıplak SELECT."_s);
    parser.addHelpOption();
    BenchConnection::addOptions(parser);
    parser.addOption({u"tekrar"_s, u"Her durumun kaç kez ölçüleceği (medyan alınır)."_s, u"N"_s, u"7"_s});
    parser.addOption({u"aranan"_s, u"Adın aranan parçası."_s, u"METIN"_s, u"ali"_s});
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
    SessionValues session;
    session.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Evet"_s;
    TDataModule1 module;
    module.useConnection(db.connectionName());
    module.setSession(&session);
    Dataset &k = *module.ZQuery_Kursiyerler;

    // The biggest group stands for "a group of 500 trainees".
    QSqlQuery g(db);
    if (!g.exec(
            u"SELECT GrupKayitNo, COUNT(*) n FROM kursiyerler GROUP BY GrupKayitNo ORDER BY n DESC LIMIT 1"_s) ||
        !g.next()) {
        std::fprintf(stderr, "HATA: grup bulunamadı: %s\n", qPrintable(g.lastError().text()));
        return 1;
    }
    const QVariant group = g.value(0);
    const QString part = parser.value(u"aranan"_s);
    const int all = 1000000; // the whole result, not the first window
    const int repeats = qMax(1, parser.value(u"tekrar"_s).toInt());

    struct Case
    {
        const char *name;
        std::function<qint64()> run;
    };
    const QList<Case> cases{
        {"arama-dataset",
         [&] {
             TraineeLists::BalanceSuspend off(session); // as "Ara" does
             if (!TraineeLists::search(k, u"Adı Soyadı"_s, part, TraineeLists::Match::Icinde, u"Adı Soyadı"_s,
                                       0, all))
                 std::fprintf(stderr, "HATA: %s\n", qPrintable(k.lastError()));
             return qint64(k.recordCount());
         }},
        {"arama-select",
         [&] {
             QSqlQuery q(db);
             q.setForwardOnly(true);
             q.prepare(
                 u"SELECT * FROM kursiyerler WHERE CuzdanAdiSoyadi LIKE ? AND COALESCE(KaydiSilindi, '') <> "
                 u"'Evet' ORDER BY CuzdanAdiSoyadi LIMIT ?, ?"_s);
             q.addBindValue(u"%"_s + part + u"%"_s);
             q.addBindValue(0);
             q.addBindValue(all);
             return q.exec() ? readAll(q) : qint64(-1);
         }},
        {"grup-dataset",
         [&] {
             // The "Kursiyer Listesi" page switch: balances computed.
             if (!TraineeLists::groupTrainees(k, group))
                 std::fprintf(stderr, "HATA: %s\n", qPrintable(k.lastError()));
             return qint64(k.recordCount());
         }},
        {"grup-dataset-bakiyesiz",
         [&] {
             // "Seçili Grubun Kursiyerleri" as the command runs it: balances suspended.
             TraineeLists::BalanceSuspend off(session);
             if (!TraineeLists::groupTrainees(k, group))
                 std::fprintf(stderr, "HATA: %s\n", qPrintable(k.lastError()));
             return qint64(k.recordCount());
         }},
        {"grup-select",
         [&] {
             QSqlQuery q(db);
             q.setForwardOnly(true);
             q.prepare(
                 u"SELECT * FROM kursiyerler WHERE GrupKayitNo = ? AND COALESCE(KaydiSilindi, '') <> 'Evet'"_s);
             q.addBindValue(group);
             return q.exec() ? readAll(q) : qint64(-1);
         }},
    };

    QHash<QString, QList<double>> times;
    QHash<QString, qint64> rows;
    for (int round = 0; round <= repeats; ++round) {
        for (const Case &c : cases) {
            QElapsedTimer t;
            t.start();
            const qint64 n = c.run();
            const double ms = t.nsecsElapsed() / 1e6;
            if (n < 0) {
                std::fprintf(stderr, "HATA: %s\n", c.name);
                return 1;
            }
            rows[QString::fromLatin1(c.name)] = n;
            if (round > 0) // the first round warms the server
                times[QString::fromLatin1(c.name)].append(ms);
        }
    }

    std::printf("| Durum | Satır | Medyan ms | Çıplak SELECT'e oran |\n|---|---:|---:|---:|\n");
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const QString bare = name.section(u'-', 0, 0) + u"-select"_s;
        std::printf("| %s | %lld | %.1f | %.2f |\n", c.name, rows.value(name), median(times.value(name)),
                    median(times.value(name)) / qMax(0.001, median(times.value(bare))));
    }
    std::printf("\nGrup: %s, aranan: \"%s\", %d tekrar.\n", qPrintable(group.toString()), qPrintable(part),
                repeats);
    return 0;
}
