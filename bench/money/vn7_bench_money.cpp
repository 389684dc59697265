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

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

struct ParaOlcumu
{
    double ms = 0;
    double cpuMs = 0; // this process, plus the server when its pid is known
    qint64 rows = 0;
};

ParaOlcumu paraOlc(const std::function<qint64()> &run, qint64 serverPid)
{
    const double server0 = BenchMeasure::processCpuMs(serverPid);
    const std::clock_t cpu0 = std::clock();
    QElapsedTimer t;
    t.start();
    ParaOlcumu o;
    o.rows = run();
    o.ms = double(t.nsecsElapsed()) / 1e6;
    o.cpuMs = double(std::clock() - cpu0) * 1000.0 / CLOCKS_PER_SEC;
    if (server0 >= 0)
        o.cpuMs += std::max(0.0, BenchMeasure::processCpuMs(serverPid) - server0);
    return o;
}

// Wall milliseconds of each run; the first, unmeasured run warms the server.
QList<double> measure(int repeats, const std::function<qint64()> &run, qint64 *rows)
{
    run();
    QList<double> out;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        *rows = run();
        out << double(t.nsecsElapsed()) / 1e6;
    }
    return out;
}

qint64 bare(QSqlDatabase db, const Sorgu &s)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(s.sql);
    for (auto it = s.params.begin(); it != s.params.end(); ++it)
        q.bindValue(u":"_s + it.key(), it.value());
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    qint64 rows = 0;
    const int cols = q.record().count();
    while (q.next()) {
        for (int c = 0; c < cols; ++c)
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
    parser.addOption({u"sunucu-pid-dosyasi"_s,
                      u"Aynı makinedeki sunucunun pid dosyası; verilirse sunucunun CPU süresi de sayılır."_s,
                      u"DOSYA"_s});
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
    qint64 serverPid = -1;
    if (parser.isSet(u"sunucu-pid-dosyasi"_s)) {
        QFile f(parser.value(u"sunucu-pid-dosyasi"_s));
        if (f.open(QIODevice::ReadOnly))
            serverPid = f.readAll().trimmed().toLongLong();
    }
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
    std::printf("Makine yükü (önce): %s\n", qPrintable(BenchMeasure::loadAverage()));
    std::printf("Sunucu CPU süresi %s.\n\n", serverPid > 0 ? "sayıldı" : "sayılmadı (pid dosyası verilmedi)");
    std::printf("| Durum | Satır | Grupsuz | Dataset ms | Çıplak ms | Oran (süre) | Dataset CPU ms | "
                "Çıplak CPU ms | Oran (CPU) |\n|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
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
        QList<double> dsMs, dsCpu, selMs, selCpu;
        qint64 rows = 0, bareRows = 0;
        for (int i = 0; i < repeats; ++i) {
            // alternate which side goes first, so neither always meets a warmer server
            for (int side = 0; side < 2; ++side) {
                const bool ds = (side == 0) == (i % 2 == 0);
                const ParaOlcumu o = paraOlc(ds ? std::function<qint64()>(datasetSide) : bareSide, serverPid);
                (ds ? dsMs : selMs) << o.ms;
                (ds ? dsCpu : selCpu) << o.cpuMs;
                (ds ? rows : bareRows) = o.rows;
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
        const double ds = median(dsMs), sel = median(selMs), dc = median(dsCpu), sc = median(selCpu);
        std::printf("| `%s` | %lld | %lld | %.0f | %.0f | %.2f | %.0f | %.0f | %.2f |\n", c.name,
                    static_cast<long long>(rows), static_cast<long long>(grupsuzSatir), ds, sel,
                    sel > 0 ? ds / sel : 0.0, dc, sc, sc > 0 ? dc / sc : 0.0);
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
    qint64 unused = 0;
    Money devir;
    std::printf("| Durum | Kasa | ms (medyan) | Devir |\n|---|---:|---:|---:|\n");
    for (bool kredi : {false, true}) {
        const double ms = median(measure(
            repeats,
            [&] {
                const auto m = Kasa::DevirTutariniHesapla(db, kredi, &error);
                if (!m)
                    qFatal("%s", qPrintable(error));
                devir = *m;
                return qint64(1);
            },
            &unused));
        std::printf("| `devir%s` | %lld kasa satırı | %.0f ms | devir %s TL |\n", kredi ? "-kredi-karti" : "",
                    static_cast<long long>(n.value(0).toLongLong()), ms, qPrintable(devir.toTurkish(2)));
    }
    return 0;
}
