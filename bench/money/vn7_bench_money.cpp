// vn7_bench_money: the instalment lists and the carry-over on the generator's data.
//
// The instalment list of one month and the overdue list are opened through the
// shared dataset, as the "Taksitler" group does (rows of trainees without a group
// included, each row's colour worked out as the grid paints it), and compared with
// the bare prepared SELECT of the same SQL reading every value. The two sides run in
// alternating order round by round; the medians of wall time and of CPU time (this
// process, plus the server's when its pid file is given) are compared, and the
// machine's load is printed before and after. The carry-over is timed over the whole
// cash register, which is first filled up to --kasa-satiri rows by copying its own rows.
#include "data/DataModule.h"
#include "data/Money.h"
#include "finance/Kasa.h"
#include "generator/BenchConnection.h"
#include "generator/BenchMeasure.h"
#include "mainwindow/InstalmentLists.h"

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
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace InstalmentLists;

namespace {

using BenchMeasure::median;
using BenchMeasure::Sample;

Sample paraOlc(const std::function<qint64()> &run, qint64 serverPid, qint64 *rows)
{
    const BenchMeasure::Meter m(serverPid);
    *rows = run();
    return m.stop();
}

// Each run's times; the first, unmeasured run warms the server.
QList<Sample> measure(int repeats, const std::function<qint64()> &run, qint64 serverPid)
{
    run();
    QList<Sample> out;
    qint64 rows = 0;
    for (int i = 0; i < repeats; ++i)
        out << paraOlc(run, serverPid, &rows);
    return out;
}

qint64 bare(QSqlDatabase db, const Sorgu &s)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(s.sql);
    for (auto it = s.params.begin(); it != s.params.end(); ++it)
        q.bindValue(u":"_s + it.key(), it.value());
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    qint64 rows = 0;
    const int cols = q.record().count();
    while (q.next()) {
        for (int c = 0; c < cols; ++c) // a NULL asked about, not converted, as the dataset reads
            if (!q.isNull(c))
                (void)q.value(c);
        ++rows;
    }
    return rows;
}

bool fillCash(QSqlDatabase db, qint64 target)
{
    QSqlQuery q(db);
    for (;;) {
        if (!q.exec(u"SELECT COUNT(*) FROM kasa"_s) || !q.next())
            return false;
        const qint64 have = q.value(0).toLongLong();
        if (have >= target || have == 0)
            return true;
        const qint64 add = std::min<qint64>(target - have, have);
        if (!q.exec(
                u"INSERT INTO kasa (tarih, saat, musid, giris_tutari, cikis_tutari, kalan_tutari, isimsoy, "
                "satislar_id, islem_aciklamasi, odeme_tipi, islem_tipi, SilindiMi, Ekleyen_Kullanici) "
                "SELECT tarih, saat, musid, giris_tutari, cikis_tutari, kalan_tutari, isimsoy, satislar_id, "
                "islem_aciklamasi, odeme_tipi, islem_tipi, SilindiMi, Ekleyen_Kullanici FROM kasa "
                "ORDER BY id LIMIT %1"_s.arg(add))) {
            std::fprintf(stderr, "HATA: %s\n", qPrintable(q.lastError().text()));
            return false;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Taksit listeleri ve kasa devri ölçümü."_s);
    parser.addHelpOption();
    BenchConnection::addOptions(parser);
    parser.addOption({u"tekrar"_s, u"Her durumun kaç kez ölçüleceği (medyan alınır)."_s, u"N"_s, u"5"_s});
    parser.addOption({u"ay"_s, u"Taksit listesinin ayı (YYYY-AA)."_s, u"AY"_s, u"2025-03"_s});
    parser.addOption({u"bugun"_s, u"Gecikenler listesinin günü (YYYY-AA-GG)."_s, u"GUN"_s, u"2025-06-30"_s});
    parser.addOption({u"kasa-satiri"_s, u"Kasa devri için kasadaki satır sayısı."_s, u"N"_s, u"1000000"_s});
    parser.addOption({u"grupsuz"_s,
                      u"Her N. kursiyer ölçüm süresince grupsuz sayılır (grup numarası eksiye çevrilir, "
                      u"sonunda geri alınır); 0: dokunulmaz."_s,
                      u"N"_s, u"100"_s});
    BenchMeasure::addServerPidOption(parser);
    if (const int code = BenchMeasure::parseStrict(parser, app); code >= 0)
        return code;

    QSqlDatabase db;
    qint64 serverPid = 0;
    if (const int code = BenchMeasure::openDatabase(parser, &db, &serverPid); code != 0)
        return code;
    QString error;
    TDataModule1 dm;
    dm.useConnection(u"ZConnection1"_s);
    const int repeats = qMax(1, parser.value(u"tekrar"_s).toInt());
    const QDate ay = QDate::fromString(parser.value(u"ay"_s) + u"-01"_s, Qt::ISODate);
    const QDate bugun = QDate::fromString(parser.value(u"bugun"_s), Qt::ISODate);
    if (!ay.isValid() || !bugun.isValid()) {
        std::fprintf(stderr, "HATA: geçersiz tarih\n");
        return 2;
    }

    struct Case
    {
        const char *name;
        Sorgu sorgu;
    };
    const QList<Case> lists{
        {"taksit-ayi", tarihAramasi(AramaKolonu::TaksitOdemeTarihi, ay, ay.addMonths(1).addDays(-1))},
        {"gecikenler", gecikenler(bugun)}};
    // The generator puts every trainee in a group; the list must carry group-less
    // ones too, so some are made so for the measurement and put back afterwards.
    const int grupsuzAdim = parser.value(u"grupsuz"_s).toInt();
    const auto grupNumarasiCevir = [&db](const QString &kosul) {
        QSqlQuery q(db);
        if (!q.exec(u"UPDATE kursiyerler SET GrupKayitNo = -GrupKayitNo WHERE "_s + kosul))
            qFatal("%s", qPrintable(q.lastError().text()));
        return q.numRowsAffected();
    };
    if (grupsuzAdim > 0)
        grupNumarasiCevir(u"GrupKayitNo > 0 AND MOD(id, %1) = 0"_s.arg(grupsuzAdim));
    std::printf("Makine yükü (önce): %s; işlemciler: %s\n", qPrintable(BenchMeasure::loadAverage()),
                qPrintable(BenchMeasure::allowedCpus()));
    std::printf("Sunucu CPU süresi %s.\n\n", serverPid > 0 ? "sayıldı" : "sayılmadı (pid dosyası verilmedi)");
    std::printf("| Durum | Satır | Grupsuz | Dataset ms | Çıplak ms | Oran (süre) | Dataset CPU ms (istemci + "
                "sunucu) | Çıplak CPU ms (istemci + sunucu) | Oran (CPU) |\n|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const Case &c : lists) {
        Dataset *d = dm.ZQuery_Taksitler_Carili;
        qint64 boyali = 0;
        const auto datasetSide = [&] {
            if (!uygula(*d, c.sorgu))
                qFatal("%s", qPrintable(d->lastError()));
            // the grid paints each row by its payment state
            for (int r = 0; r < d->recordCount(); ++r)
                boyali += satirRengi(d->value(r, u"OOdendiMi"_s).toString()).zemin.red();
            return qint64(d->recordCount());
        };
        const auto bareSide = [&] { return bare(db, c.sorgu); };
        datasetSide(); // warms the server and the caches for both sides
        bareSide();
        QList<Sample> dsS, selS;
        qint64 rows = 0, bareRows = 0;
        for (int i = 0; i < repeats; ++i) {
            // alternate which side goes first, so neither always meets a warmer server
            for (int side = 0; side < 2; ++side) {
                const bool ds = (side == 0) == (i % 2 == 0);
                const Sample o = paraOlc(ds ? std::function<qint64()>(datasetSide) : bareSide, serverPid,
                                         ds ? &rows : &bareRows);
                (ds ? dsS : selS) << o;
            }
        }
        d->close();
        if (rows != bareRows)
            qFatal("satır sayıları tutmuyor: %lld / %lld", static_cast<long long>(rows),
                   static_cast<long long>(bareRows));
        Sorgu grupsuz = c.sorgu;
        grupsuz.sql = u"SELECT COUNT(*) FROM ("_s + c.sorgu.sql + u") x WHERE x.GKNo IS NULL"_s;
        QSqlQuery gq(db);
        gq.prepare(grupsuz.sql);
        for (auto it = grupsuz.params.begin(); it != grupsuz.params.end(); ++it)
            gq.bindValue(u":"_s + it.key(), it.value());
        const qint64 grupsuzSatir = gq.exec() && gq.next() ? gq.value(0).toLongLong() : -1;
        const auto med = [](const QList<Sample> &v, double Sample::*f) {
            QList<double> x;
            for (const Sample &s : v)
                x << s.*f;
            return median(x);
        };
        // each round's own ratio, the two sides having run next to each other
        QList<double> wallRatio, cpuRatio;
        for (qsizetype i = 0; i < dsS.size(); ++i) {
            wallRatio << dsS[i].wallMs / qMax(0.001, selS[i].wallMs);
            cpuRatio << dsS[i].totalCpuMs() / qMax(0.001, selS[i].totalCpuMs());
        }
        const auto cpuText = [&](const QList<Sample> &v) {
            return serverPid > 0 ? u"%1 + %2"_s.arg(med(v, &Sample::clientCpuMs), 0, 'f', 0)
                                       .arg(med(v, &Sample::serverCpuMs), 0, 'f', 0)
                                 : QString::number(med(v, &Sample::clientCpuMs), 'f', 0);
        };
        std::printf("| `%s` | %lld | %lld | %.0f | %.0f | %.2f | %s | %s | %.2f |\n", c.name,
                    static_cast<long long>(rows), static_cast<long long>(grupsuzSatir), med(dsS, &Sample::wallMs),
                    med(selS, &Sample::wallMs), median(wallRatio), qPrintable(cpuText(dsS)),
                    qPrintable(cpuText(selS)), median(cpuRatio));
        (void)boyali;
    }
    std::printf("\nMakine yükü (sonra): %s\n\n", qPrintable(BenchMeasure::loadAverage()));
    grupNumarasiCevir(u"GrupKayitNo < 0"_s);

    const qint64 hedef = parser.value(u"kasa-satiri"_s).toLongLong();
    if (!fillCash(db, hedef)) {
        std::fprintf(stderr, "HATA: kasa doldurulamadı\n");
        return 1;
    }
    QSqlQuery n(db);
    n.exec(u"SELECT COUNT(*) FROM kasa"_s);
    n.next();
    Money devir;
    std::printf("| Durum | Kasa | ms (medyan) | İstemci CPU ms | Sunucu CPU ms | Devir |\n|---|---:|---:|---:|---:|---:|\n");
    for (bool kredi : {false, true}) {
        const QList<Sample> runs = measure(
            repeats,
            [&] {
                const auto m = Kasa::DevirTutariniHesapla(db, kredi, &error);
                if (!m)
                    qFatal("%s", qPrintable(error));
                devir = *m;
                return qint64(1);
            },
            serverPid);
        QList<double> ms, client, server;
        for (const Sample &r : runs) {
            ms << r.wallMs;
            client << r.clientCpuMs;
            server << r.serverCpuMs;
        }
        std::printf("| `devir%s` | %lld kasa satırı | %.0f ms | %.0f | %s | devir %s TL |\n", kredi ? "-kredi-karti" : "",
                    static_cast<long long>(n.value(0).toLongLong()), median(ms), median(client),
                    serverPid > 0 ? qPrintable(QString::number(median(server), 'f', 0)) : "–",
                    qPrintable(devir.toTurkish(2)));
    }
    return 0;
}
