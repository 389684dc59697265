// vn7_bench_money: the instalment lists and the carry-over on the generator's data.
//
// The instalment list of one month and the overdue list are opened through the
// shared dataset, as the "Taksitler" group does, and compared with the bare
// prepared SELECT of the same rows; the carry-over is timed over the whole cash
// register, which is first filled up to --kasa-satiri rows by copying its own rows.
#include "data/DataModule.h"
#include "data/Money.h"
#include "finance/Kasa.h"
#include "generator/BenchConnection.h"
#include "mainwindow/InstalmentLists.h"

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
using namespace InstalmentLists;

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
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
    std::printf("| Durum | Satır | Dataset ms (medyan) | Çıplak SELECT ms (medyan) | Oran "
                "|\n|---|---:|---:|---:|---:|\n");
    for (const Case &c : lists) {
        qint64 rows = 0;
        qint64 bareRows = 0;
        Dataset *d = dm.ZQuery_Taksitler_Carili;
        const double ds = median(measure(
            repeats,
            [&] {
                if (!uygula(*d, c.sorgu))
                    qFatal("%s", qPrintable(d->lastError()));
                return qint64(d->recordCount());
            },
            &rows));
        d->close();
        const double sel = median(measure(
            repeats, [&] { return bare(db, c.sorgu); }, &bareRows));
        std::printf("| `%s` | %lld | %.0f | %.0f | %.2f |\n", c.name, static_cast<long long>(rows), ds, sel,
                    sel > 0 ? ds / sel : 0.0);
    }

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
