// vn7_bench_dataset: what the Dataset costs over reading the same rows bare.
//
// Each case runs in a process of its own, so its peak memory (VmHWM) is its own;
// the cases take turns, so a busy machine slows them alike. The report gives the
// median wall time, the peak memory, the ratio against the bare SELECT of the same
// rows and the number of statements the dataset sent.
#include "data/DataModule.h"
#include "data/ListQueries.h"
#include "generator/BenchConnection.h"
#include "generator/BenchMeasure.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Result
{
    double ms = 0;
    double cpuMs = 0;     // this process only
    double serverMs = -1; // the database server's CPU time, when its pid is known
    qint64 rows = 0;
    int statements = 0;
    qint64 peakKb = 0;
    qint64 baseKb = 0;
};

// "VmHWM:   123456 kB" from /proc/self/status.
qint64 statusKb(const char *key)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray k(key);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(k))
            return line.mid(k.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

QString instalmentSql()
{
    return ListQueries::taksitlerCarili() + u" WHERE o.OOdemeTarihi BETWEEN :bas AND :bit"_s;
}

// Reads every value of every row, as a grid would, without keeping them.
qint64 readAll(QSqlQuery &q)
{
    qint64 rows = 0;
    qint64 filled = 0;
    const int n = q.record().count();
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            if (!q.value(i).isNull())
                ++filled;
        ++rows;
    }
    // Keeps the loop from being optimised away.
    if (filled < 0)
        std::fprintf(stderr, "%lld\n", filled);
    return rows;
}

int runCase(const QString &name, const BenchConnection &conn, const QDate &from, const QDate &to,
            qint64 serverPid)
{
    QString error;
    QSqlDatabase db = conn.open(u"ZConnection1"_s, true, &error);
    if (!db.isOpen()) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(error));
        return 1;
    }
    SessionValues session;
    session.OTOMATIKBAKIYEHESAPLAMAKULLAN = name == u"kursiyer-dataset-bakiyesiz"_s ? u"Hayır"_s : u"Evet"_s;
    TDataModule1 module;
    module.useConnection(db.connectionName());
    module.setSession(&session);

    Result r;
    r.baseKb = statusKb("VmRSS:");
    QElapsedTimer clock;
    std::clock_t cpu = 0;
    if (name.startsWith(u"kursiyer-dataset"_s)) {
        Dataset *d = module.ZQuery_Kursiyerler;
        const double server = BenchMeasure::processCpuMs(serverPid);
        clock.start();
        cpu = std::clock();
        if (!d->open()) {
            std::fprintf(stderr, "HATA: %s\n", qPrintable(d->lastError()));
            return 1;
        }
        r.ms = clock.nsecsElapsed() / 1e6;
        r.cpuMs = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
        if (server >= 0)
            r.serverMs = BenchMeasure::processCpuMs(serverPid) - server;
        r.rows = d->recordCount();
        r.statements = d->statementCount();
    } else if (name == u"taksit-dataset"_s) {
        Dataset *d = module.ZQuery_Taksitler_Carili;
        d->setSql(instalmentSql());
        d->setParam(u"bas"_s, from);
        d->setParam(u"bit"_s, to);
        const double server = BenchMeasure::processCpuMs(serverPid);
        clock.start();
        cpu = std::clock();
        if (!d->open()) {
            std::fprintf(stderr, "HATA: %s\n", qPrintable(d->lastError()));
            return 1;
        }
        r.ms = clock.nsecsElapsed() / 1e6;
        r.cpuMs = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
        if (server >= 0)
            r.serverMs = BenchMeasure::processCpuMs(serverPid) - server;
        r.rows = d->recordCount();
        r.statements = d->statementCount();
    } else {
        const bool trainees = name.startsWith(u"kursiyer"_s);
        const bool prepared = name.endsWith(u"-hazir"_s);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        const QString sql =
            trainees ? u"SELECT * FROM kursiyerler ORDER BY id"_s
                     : QString(instalmentSql()).replace(u":bas"_s, u"?"_s).replace(u":bit"_s, u"?"_s);
        const double server = BenchMeasure::processCpuMs(serverPid);
        clock.start();
        cpu = std::clock();
        bool ok = false;
        if (prepared || !trainees) {
            ok = q.prepare(sql);
            if (!trainees) {
                q.addBindValue(from);
                q.addBindValue(to);
            }
            ok = ok && q.exec();
        } else {
            ok = q.exec(sql);
        }
        if (!ok) {
            std::fprintf(stderr, "HATA: %s\n", qPrintable(q.lastError().text()));
            return 1;
        }
        r.rows = readAll(q);
        r.ms = clock.nsecsElapsed() / 1e6;
        r.cpuMs = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
        if (server >= 0)
            r.serverMs = BenchMeasure::processCpuMs(serverPid) - server;
        r.statements = 1;
    }
    r.peakKb = statusKb("VmHWM:");
    std::printf("SONUC %.3f %.3f %.3f %lld %d %lld %lld\n", r.ms, r.cpuMs, r.serverMs, r.rows, r.statements,
                r.peakKb, r.baseKb);
    return 0;
}

std::optional<Result> spawn(const QString &name, const QStringList &connArgs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), QStringList{u"--vaka"_s, name} + connArgs);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return std::nullopt;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("SONUC "))
            continue;
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 8)
            break;
        return Result{f[1].toDouble(), f[2].toDouble(),   f[3].toDouble(),  f[4].toLongLong(),
                      f[5].toInt(),    f[6].toLongLong(), f[7].toLongLong()};
    }
    return std::nullopt;
}

template <typename T> T median(QList<T> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? T() : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"vn7_bench_dataset"_s);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Dataset ile çıplak SELECT'in süre ve bellek karşılaştırması."_s);
    parser.addHelpOption();
    BenchConnection::addOptions(parser);
    parser.addOption({u"tekrar"_s, u"Her durumun kaç kez ölçüleceği (medyan alınır)."_s, u"N"_s, u"5"_s});
    parser.addOption({u"ay"_s, u"Taksit listesinin ayı (YYYY-AA)."_s, u"AY"_s, u"2025-03"_s});
    parser.addOption({u"sunucu-pid-dosyasi"_s,
                      u"Aynı makinedeki sunucunun pid dosyası; verilirse sunucunun CPU süresi de ölçülür."_s,
                      u"DOSYA"_s});
    parser.addOption({u"vaka"_s, u"Tek bir durumu bu süreçte çalıştırır (iç kullanım)."_s, u"AD"_s});
    parser.process(app);

    BenchConnection conn;
    QString error;
    if (!conn.read(parser, &error)) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(error));
        return 2;
    }
    const QDate from = QDate::fromString(parser.value(u"ay"_s) + u"-01"_s, Qt::ISODate);
    if (!from.isValid()) {
        std::fprintf(stderr, "HATA: geçersiz ay: %s\n", qPrintable(parser.value(u"ay"_s)));
        return 2;
    }
    const QDate to = from.addMonths(1).addDays(-1);
    qint64 serverPid = 0;
    if (parser.isSet(u"sunucu-pid-dosyasi"_s)) {
        QFile f(parser.value(u"sunucu-pid-dosyasi"_s));
        if (f.open(QIODevice::ReadOnly))
            serverPid = f.readAll().trimmed().toLongLong();
    }
    if (parser.isSet(u"vaka"_s))
        return runCase(parser.value(u"vaka"_s), conn, from, to, serverPid);

    QStringList connArgs;
    for (const char *o : {"sunucu", "veritabani", "kullanici", "sifre-dosyasi", "ay", "sunucu-pid-dosyasi"})
        if (parser.isSet(QString::fromLatin1(o)) || std::string_view(o) != "sunucu-pid-dosyasi")
            connArgs << u"--"_s + QString::fromLatin1(o) << parser.value(QString::fromLatin1(o));
    const int repeats = qMax(1, parser.value(u"tekrar"_s).toInt());
    const QStringList cases{u"kursiyer-dataset"_s, u"kursiyer-dataset-bakiyesiz"_s,
                            u"kursiyer-select"_s,  u"kursiyer-select-hazir"_s,
                            u"taksit-dataset"_s,   u"taksit-select"_s};

    QHash<QString, QList<Result>> results;
    // One round unmeasured, so every case meets a warm server; then the cases take
    // turns, so a change in the machine's load falls on all of them.
    for (int round = 0; round <= repeats; ++round) {
        for (const QString &c : cases) {
            const std::optional<Result> r = spawn(c, connArgs);
            if (!r) {
                std::fprintf(stderr, "HATA: %s ölçülemedi.\n", qPrintable(c));
                return 1;
            }
            if (round > 0)
                results[c].append(*r);
        }
        std::fprintf(stderr, "tur %d/%d\n", round, repeats);
    }

    const auto med = [&](const QString &c, double Result::*field) {
        QList<double> v;
        for (const Result &r : results[c])
            v.append(r.*field);
        return median(v);
    };
    // The same rows read bare: the quicker of the two ways the driver offers.
    const auto bareOf = [](const QString &c) {
        return c.startsWith(u"kursiyer"_s) ? QStringList{u"kursiyer-select"_s, u"kursiyer-select-hazir"_s}
                                           : QStringList{u"taksit-select"_s};
    };
    const auto bare = [&](const QString &c, double Result::*field) {
        double best = -1;
        for (const QString &b : bareOf(c))
            if (best < 0 || med(b, field) < best)
                best = med(b, field);
        return best;
    };
    const bool serverKnown = med(cases.first(), &Result::serverMs) >= 0;
    const auto total = [&](const QString &c) {
        QList<double> v;
        for (const Result &r : results[c])
            v.append(r.cpuMs + qMax(0.0, r.serverMs));
        return median(v);
    };
    const auto bareTotal = [&](const QString &c) {
        double best = -1;
        for (const QString &b : bareOf(c))
            if (best < 0 || total(b) < best)
                best = total(b);
        return best;
    };

    std::printf("Veritabanı %s, %d ölçüm (medyan), taksit ayı %s\n\n", qPrintable(conn.database()), repeats,
                qPrintable(parser.value(u"ay"_s)));
    std::printf("| Durum | Satır | Süre ms (medyan) | en az – en çok | İstemci CPU ms | Sunucu CPU ms | "
                "Tepe bellek MB | Oran (süre) | Oran (CPU) | Komut |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const QString &c : cases) {
        const QList<Result> &rs = results[c];
        QList<double> ms;
        QList<qint64> peak;
        for (const Result &r : rs) {
            ms.append(r.ms);
            peak.append(r.peakKb);
        }
        const auto [lo, hi] = std::minmax_element(ms.cbegin(), ms.cend());
        const QString server = serverKnown ? QString::number(med(c, &Result::serverMs), 'f', 0) : u"–"_s;
        std::printf("| %s | %lld | %.0f | %.0f – %.0f | %.0f | %s | %.0f | %.2f | %.2f | %d |\n",
                    qPrintable(c), rs.first().rows, median(ms), *lo, *hi, med(c, &Result::cpuMs),
                    qPrintable(server), median(peak) / 1024.0, median(ms) / bare(c, &Result::ms),
                    total(c) / bareTotal(c), rs.first().statements);
    }
    std::printf(
        "\nOran: aynı satırların çıplak SELECT'ine göre (iki okuma yolundan hızlısı); CPU oranı istemci "
        "ve sunucu CPU sürelerinin toplamıyla.\n");
    return 0;
}
