// vn7_bench_trainees: the trainee search by part of a name and the list of one big
// group, each through the shared trainee dataset and as the bare SELECT of the same
// rows (for the group with balances also the same sums, in one statement). Rounds
// alternate a dataset case and its bare read, every other round in the opposite
// order; each ratio is the median of the rounds' own ratios, by wall time and by
// client plus server CPU time.
#include "data/DataModule.h"
#include "data/Money.h"
#include "generator/BenchConnection.h"
#include "generator/BenchMeasure.h"
#include "mainwindow/TraineeLists.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using BenchMeasure::Sample;

namespace {

// Reads every value of every row as the dataset does (a NULL is asked about, not
// converted); `balanceColumn` >= 0 adds that column, in ten-thousandths.
qint64 traineeReadAll(QSqlQuery &q, int balanceColumn = -1, Money *balances = nullptr)
{
    qint64 rows = 0, filled = 0;
    const int n = q.record().count();
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            if (!q.isNull(i) && q.value(i).isValid())
                ++filled;
        if (balanceColumn >= 0)
            *balances += Money::fromUnits(q.value(balanceColumn).toLongLong());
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
    QCoreApplication::setApplicationName(u"vn7_bench_trainees"_s);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Kursiyer araması ve büyük grup listesi: veri kümesi ile çıplak SELECT."_s);
    parser.addHelpOption();
    BenchConnection::addOptions(parser);
    parser.addOption({u"tekrar"_s, u"Her durumun kaç kez ölçüleceği (medyan alınır)."_s, u"N"_s, u"7"_s});
    parser.addOption({u"aranan"_s, u"Adın aranan parçası."_s, u"METIN"_s, u"ali"_s});
    BenchMeasure::addServerPidOption(parser);
    if (const int code = BenchMeasure::parseStrict(parser, app); code >= 0)
        return code;

    QSqlDatabase db;
    qint64 serverPid = 0;
    if (const int code = BenchMeasure::openDatabase(parser, &db, &serverPid); code != 0)
        return code;
    SessionValues session;
    session.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Evet"_s;
    TDataModule1 module;
    module.useConnection(db.connectionName());
    module.setSession(&session);
    Dataset &k = *module.ZQuery_Kursiyerler;

    // "A group of 500 trainees": the group with the most trainees not deleted, the
    // lowest number among equals, so every run and every data load pick the same one.
    QSqlQuery g(db);
    if (!g.exec(u"SELECT GrupKayitNo, COUNT(*) n FROM kursiyerler WHERE GrupKayitNo IS NOT NULL AND "
                u"COALESCE(KaydiSilindi, '') <> 'Evet' GROUP BY GrupKayitNo ORDER BY n DESC, GrupKayitNo LIMIT 1"_s) ||
        !g.next()) {
        std::fprintf(stderr, "HATA: grup bulunamadı: %s\n", qPrintable(g.lastError().text()));
        return 1;
    }
    const QVariant group = g.value(0);
    const QString part = parser.value(u"aranan"_s);
    const int all = 1000000; // the whole result, not the first window
    const int repeats = qMax(1, parser.value(u"tekrar"_s).toInt());
    Money datasetBalances, bareBalances;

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
                 return qint64(-1);
             return qint64(k.recordCount());
         }},
        {"arama-select",
         [&] {
             QSqlQuery q(db);
             q.setForwardOnly(true);
             q.setNumericalPrecisionPolicy(QSql::HighPrecision);
             q.prepare(
                 u"SELECT * FROM kursiyerler WHERE CuzdanAdiSoyadi LIKE ? AND COALESCE(KaydiSilindi, '') <> "
                 u"'Evet' ORDER BY CuzdanAdiSoyadi LIMIT ?, ?"_s);
             q.addBindValue(u"%"_s + part + u"%"_s);
             q.addBindValue(0);
             q.addBindValue(all);
             return q.exec() ? traineeReadAll(q) : qint64(-1);
         }},
        {"grup-dataset",
         [&] {
             // The "Kursiyer Listesi" page switch: balances computed.
             if (!TraineeLists::groupTrainees(k, group))
                 return qint64(-1);
             datasetBalances = Money();
             const int balance = k.fieldIndex(u"calc2ToplamKalan"_s);
             for (int r = 0; r < k.recordCount(); ++r)
                 datasetBalances += Money::fromVariant(k.valueAt(r, balance));
             return qint64(k.recordCount());
         }},
        {"grup-dataset-yan",
         [&] {
             // The same list with named columns, which keep the sums out of its
             // statement: they come from the side connection.
             k.close();
             k.clearParams();
             k.setSql(u"SELECT kursiyerler.* FROM kursiyerler WHERE GrupKayitNo = :grup AND "
                      u"COALESCE(KaydiSilindi, '') <> 'Evet'"_s);
             k.setParam(u"grup"_s, group);
             if (!k.open())
                 return qint64(-1);
             return qint64(k.recordCount());
         }},
        {"grup-select-bakiyeli",
         [&] {
             QSqlQuery q(db);
             q.setForwardOnly(true);
             q.setNumericalPrecisionPolicy(QSql::HighPrecision);
             q.prepare(u"SELECT k.*, CAST(COALESCE(SUM(o.OOdemeMiktari), 0) * 10000 AS SIGNED), "
                       u"CAST(COALESCE(SUM(o.OGetirdigiMiktar), 0) * 10000 AS SIGNED), "
                       u"CAST((COALESCE(SUM(o.OOdemeMiktari), 0) - COALESCE(SUM(o.OGetirdigiMiktar), 0)) * 10000 "
                       u"AS SIGNED) FROM kursiyerler k LEFT JOIN odeme o ON o.OHKNo = k.id "
                       u"WHERE k.GrupKayitNo = ? AND COALESCE(k.KaydiSilindi, '') <> 'Evet' GROUP BY k.id"_s);
             q.addBindValue(group);
             if (!q.exec())
                 return qint64(-1);
             bareBalances = Money();
             return traineeReadAll(q, q.record().count() - 1, &bareBalances);
         }},
        {"grup-dataset-bakiyesiz",
         [&] {
             // "Seçili Grubun Kursiyerleri" as the command runs it: balances suspended.
             TraineeLists::BalanceSuspend off(session);
             if (!TraineeLists::groupTrainees(k, group))
                 return qint64(-1);
             return qint64(k.recordCount());
         }},
        {"grup-select",
         [&] {
             QSqlQuery q(db);
             q.setForwardOnly(true);
             q.setNumericalPrecisionPolicy(QSql::HighPrecision);
             q.prepare(
                 u"SELECT * FROM kursiyerler WHERE GrupKayitNo = ? AND COALESCE(KaydiSilindi, '') <> 'Evet'"_s);
             q.addBindValue(group);
             return q.exec() ? traineeReadAll(q) : qint64(-1);
         }},
    };
    const QList<std::pair<QString, QString>> pairs{{u"arama-dataset"_s, u"arama-select"_s},
                                                   {u"grup-dataset"_s, u"grup-select-bakiyeli"_s},
                                                   {u"grup-dataset-yan"_s, u"grup-select-bakiyeli"_s},
                                                   {u"grup-dataset"_s, u"grup-select"_s},
                                                   {u"grup-dataset-bakiyesiz"_s, u"grup-select"_s}};

    const QString loadBefore = BenchMeasure::loadAverage();
    QHash<QString, QList<Sample>> samples;
    QHash<QString, qint64> rows;
    // The server's CPU time moves in 10 ms steps, so a quick case runs several times
    // a round (as many as fill about 300 ms in the first, uncounted round) and each
    // sample is their mean.
    QHash<QString, int> runsPerRound;
    for (int round = 0; round <= repeats; ++round) {
        QList<Case> order = cases;
        if (round % 2)
            std::reverse(order.begin(), order.end());
        for (const Case &c : std::as_const(order)) {
            const QString name = QString::fromLatin1(c.name);
            const int times = round == 0 ? 1 : runsPerRound.value(name, 1);
            const BenchMeasure::Meter m(serverPid);
            qint64 n = 0;
            for (int i = 0; i < times && n >= 0; ++i)
                n = c.run();
            Sample s = m.stop();
            if (n < 0) {
                std::fprintf(stderr, "HATA: %s: %s\n", c.name, qPrintable(k.lastError()));
                return 1;
            }
            rows[name] = n;
            if (round == 0) {
                runsPerRound[name] = int(std::clamp(300.0 / qMax(0.1, s.wallMs), 1.0, 200.0));
                continue;
            }
            s.wallMs /= times;
            s.clientCpuMs /= times;
            if (s.serverCpuMs > 0)
                s.serverCpuMs /= times;
            samples[name].append(s);
        }
    }
    if (datasetBalances != bareBalances || rows[u"grup-dataset"_s] != rows[u"grup-select-bakiyeli"_s]) {
        std::fprintf(stderr, "HATA: grubun bakiyeleri tutmuyor: veri kümesi %s, çıplak SELECT %s\n",
                     qPrintable(datasetBalances.toTurkish(2)), qPrintable(bareBalances.toTurkish(2)));
        return 1;
    }

    const bool serverKnown = serverPid > 0;
    const auto med = [&](const QString &c, auto get) {
        QList<double> v;
        for (const Sample &s : samples[c])
            v.append(get(s));
        return BenchMeasure::median(v);
    };
    const auto ratio = [&](const QString &a, const QString &b, auto get) {
        QList<double> v;
        for (qsizetype i = 0; i < samples[a].size() && i < samples[b].size(); ++i)
            v.append(get(samples[a][i]) / qMax(0.001, get(samples[b][i])));
        return BenchMeasure::median(v);
    };
    const auto wall = [](const Sample &s) { return s.wallMs; };
    const auto client = [](const Sample &s) { return s.clientCpuMs; };
    const auto server = [](const Sample &s) { return s.serverCpuMs; };
    const auto total = [](const Sample &s) { return s.totalCpuMs(); };

    std::printf("| Durum | Satır | Medyan ms | İstemci CPU ms | Sunucu CPU ms |\n|---|---:|---:|---:|---:|\n");
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        std::printf("| %s | %lld | %.1f | %.1f | %s |\n", c.name, rows.value(name), med(name, wall),
                    med(name, client), serverKnown ? qPrintable(QString::number(med(name, server), 'f', 1)) : "–");
    }
    std::printf("\n| Karşılaştırma | Oran (süre) | Oran (istemci + sunucu CPU) |\n|---|---:|---:|\n");
    for (const auto &[a, b] : pairs)
        std::printf("| %s / %s | %.2f | %s |\n", qPrintable(a), qPrintable(b), ratio(a, b, wall),
                    serverKnown ? qPrintable(QString::number(ratio(a, b, total), 'f', 2)) : "–");
    std::printf("\nGrup: %s, aranan: \"%s\", %d tur (hızlı durumlar turda birkaç kez, ortalamaları); oranlar her "
                "turun kendi oranlarının medyanı. "
                "İşlemciler: %s; yük ortalaması önce %s, sonra %s.%s\n",
                qPrintable(group.toString()), qPrintable(part), repeats, qPrintable(BenchMeasure::allowedCpus()),
                qPrintable(loadBefore), qPrintable(BenchMeasure::loadAverage()),
                serverKnown ? "" : " Sunucu CPU süresi sayılmadı (--sunucu-pid-dosyasi verilmedi).");
    return 0;
}
