// vn7_bench_dataset: what the Dataset costs over reading the same rows bare.
//
// Each case runs in a process of its own, so its peak memory (VmHWM) is its own, and
// opens twice there: the first open (a program's first list) and a later one are
// reported apart. Rounds alternate a dataset case and its bare read, and every other
// round runs the cases in the opposite order, so a change in the machine's load falls
// on both sides; each ratio is the median of the rounds' own ratios.
#include "data/DataModule.h"
#include "data/ListQueries.h"
#include "data/Money.h"
#include "generator/BenchConnection.h"
#include "generator/BenchMeasure.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;
using BenchMeasure::Sample;

namespace {

// Each case process opens its list twice. This sets the size of every per-open array and of the
// output line.
constexpr int kOpens = 2; // the first open of the process, then a later one

// One case process's measurements, filled by runCase in the child and rebuilt from its output line
// by spawn in the parent.
struct Result
{
    Sample open[kOpens];
    qint64 rows = 0;
    // Statements the last open sent to the server; the bare cases always count 1.
    int statements = 0;
    // Peak resident memory of the case process in kB, read after both opens.
    qint64 peakKb = 0;
    Money balances; // sum of the balance column, to check both sides got the same
};

// "VmHWM:   123456 kB" from /proc/self/status.
qint64 statusKb(const char *key)
{
    // Returns -1 if the file cannot be read or the key is absent.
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
    // Named parameters :bas and :bit. The bare case swaps them for '?'.
    return ListQueries::taksitlerCarili() + u" WHERE o.OOdemeTarihi BETWEEN :bas AND :bit"_s;
}

// The trainees and their balance sums in one statement: the same work as the
// dataset with balances, done by the server alone.
QString traineesWithSums()
{
    // Each sum is multiplied by 10000 and cast to an integer, so it comes back in the
    // ten-thousandths that Money::fromUnits reads. The balance is the last column.
    return u"SELECT k.*, CAST(COALESCE(SUM(o.OOdemeMiktari), 0) * 10000 AS SIGNED), "
           u"CAST(COALESCE(SUM(o.OGetirdigiMiktar), 0) * 10000 AS SIGNED), "
           u"CAST((COALESCE(SUM(o.OOdemeMiktari), 0) - COALESCE(SUM(o.OGetirdigiMiktar), 0)) * 10000 AS SIGNED) "
           u"FROM kursiyerler k LEFT JOIN odeme o ON o.OHKNo = k.id GROUP BY k.id ORDER BY k.id"_s;
}

// Reads every value of every row as the dataset does (a NULL is asked about, not
// converted); `balanceColumn` >= 0 adds that column, in ten-thousandths.
qint64 readAll(QSqlQuery &q, int balanceColumn, Money *balances)
{
    // `filled` counts non-NULL values, so every value is really fetched and inspected.
    qint64 rows = 0;
    qint64 filled = 0;
    const int n = q.record().count();
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            if (!q.isNull(i) && q.value(i).isValid())
                ++filled;
        // The balance is read as an integer count of ten-thousandths and summed into `balances`.
        if (balanceColumn >= 0)
            *balances += Money::fromUnits(q.value(balanceColumn).toLongLong());
        ++rows;
    }
    // Keeps the loop from being optimised away.
    if (filled < 0)
        std::fprintf(stderr, "%lld\n", filled);
    return rows;
}

bool openDataset(Dataset *d, qint64 serverPid, Sample *s)
{
    // Closing first makes each open run the full query again. The meter starts after close, so
    // closing is not measured.
    d->close();
    const BenchMeasure::Meter m(serverPid);
    if (!d->open()) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(d->lastError()));
        return false;
    }
    *s = m.stop();
    return true;
}

// Runs one case in this process, then prints a "SONUC" line: rows, statements, peak kB, balance
// units, and then wall, client CPU and server CPU ms for each open.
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
    // Only the "bakiyesiz" case turns automatic balance calculation off. The other dataset cases
    // load with balances.
    session.OTOMATIKBAKIYEHESAPLAMAKULLAN = name == u"kursiyer-dataset-bakiyesiz"_s ? u"Hayır"_s : u"Evet"_s;
    TDataModule1 module;
    module.useConnection(db.connectionName());
    module.setSession(&session);

    Result r;
    if (name.contains(u"-dataset"_s)) {
        const bool trainees = name.startsWith(u"kursiyer"_s);
        // The trainee cases use the trainee dataset. The instalment case uses the instalment
        // dataset, limited to the month by its own SQL and parameters.
        Dataset *d = trainees ? module.ZQuery_Kursiyerler : module.ZQuery_Taksitler_Carili;
        if (!trainees) {
            d->setSql(instalmentSql());
            d->setParam(u"bas"_s, from);
            d->setParam(u"bit"_s, to);
        }
        for (Sample &s : r.open) {
            const int before = d->statementCount();
            if (!openDataset(d, serverPid, &s))
                return 1;
            // Overwritten on each open, so the statement count reported is that of the last open.
            r.statements = d->statementCount() - before;
        }
        r.rows = d->recordCount();
        // fieldIndex is checked for >= 0 before use. The sum is then taken from the balance
        // column, row by row.
        const int balance = d->fieldIndex(u"calc2ToplamKalan"_s);
        if (trainees && balance >= 0)
            for (int row = 0; row < d->recordCount(); ++row)
                r.balances += Money::fromVariant(d->valueAt(row, balance));
    } else {
        const bool trainees = name.startsWith(u"kursiyer"_s);
        const bool withSums = name == u"kursiyer-select-bakiyeli"_s;
        // Named parameters are turned into '?' because the binds below are positional.
        const QString sql =
            !trainees ? QString(instalmentSql()).replace(u":bas"_s, u"?"_s).replace(u":bit"_s, u"?"_s)
            : withSums ? traineesWithSums()
                       : u"SELECT * FROM kursiyerler ORDER BY id"_s;
        for (Sample &s : r.open) {
            QSqlQuery q(db);
            // The query only moves forward, and numeric values are kept at full precision, as the
            // dataset is expected to receive them.
            q.setForwardOnly(true);
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            // The meter covers prepare, exec and reading every row.
            const BenchMeasure::Meter m(serverPid);
            bool ok = q.prepare(sql);
            if (!trainees) {
                q.addBindValue(from);
                q.addBindValue(to);
            }
            if (!ok || !q.exec()) {
                std::fprintf(stderr, "HATA: %s\n", qPrintable(q.lastError().text()));
                return 1;
            }
            // Reset on each open, so only the last open's sum is kept.
            r.balances = Money();
            // Only the "bakiyeli" select has the balance column, its last one. The other bare
            // reads sum nothing.
            r.rows = readAll(q, withSums ? q.record().count() - 1 : -1, &r.balances);
            s = m.stop();
        }
        r.statements = 1;
    }
    // VmHWM is the process's peak over both opens, which is why each case runs in a process of its
    // own.
    r.peakKb = statusKb("VmHWM:");
    std::printf("SONUC %lld %d %lld %lld", r.rows, r.statements, r.peakKb, static_cast<long long>(r.balances.units()));
    for (const Sample &s : r.open)
        std::printf(" %.3f %.3f %.3f", s.wallMs, s.clientCpuMs, s.serverCpuMs);
    std::printf("\n");
    return 0;
}

// Runs this program again with --vaka and parses the "SONUC" line from its output. Its stderr goes
// straight to ours. A failed exit or a missing or short line gives nullopt.
std::optional<Result> spawn(const QString &name, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), QStringList{u"--vaka"_s, name} + args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return std::nullopt;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("SONUC "))
            continue;
        const QList<QByteArray> f = line.split(' ');
        // With two opens, the line needs 5 + 3 × 2 = 11 fields: the keyword, four totals, and
        // three numbers per open.
        if (f.size() < 5 + 3 * kOpens)
            break;
        Result r;
        r.rows = f[1].toLongLong();
        r.statements = f[2].toInt();
        r.peakKb = f[3].toLongLong();
        r.balances = Money::fromUnits(f[4].toLongLong());
        for (int i = 0; i < kOpens; ++i)
            r.open[i] = Sample{f[5 + 3 * i].toDouble(), f[6 + 3 * i].toDouble(), f[7 + 3 * i].toDouble()};
        return r;
    }
    return std::nullopt;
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
    BenchMeasure::addServerPidOption(parser);
    parser.addOption({u"vaka"_s, u"Tek bir durumu bu süreçte çalıştırır (iç kullanım)."_s, u"AD"_s});
    if (const int code = BenchMeasure::parseStrict(parser, app); code >= 0)
        return code;

    BenchConnection conn;
    QString error;
    qint64 serverPid = 0;
    // Exit code 2 marks bad options.
    if (!conn.read(parser, &error) || !BenchMeasure::serverPid(parser, &serverPid, &error)) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(error));
        return 2;
    }
    // "2025-03" becomes 2025-03-01, and `to` becomes 2025-03-31.
    const QDate from = QDate::fromString(parser.value(u"ay"_s) + u"-01"_s, Qt::ISODate);
    if (!from.isValid()) {
        std::fprintf(stderr, "HATA: geçersiz ay: %s\n", qPrintable(parser.value(u"ay"_s)));
        return 2;
    }
    const QDate to = from.addMonths(1).addDays(-1);
    // In child mode, only the one case runs and prints its result line.
    if (parser.isSet(u"vaka"_s))
        return runCase(parser.value(u"vaka"_s), conn, from, to, serverPid);

    QStringList args;
    // Every connection option is passed on with its value or default. The pid file option is
    // passed only when it was given.
    for (const QString &o : {u"sunucu"_s, u"veritabani"_s, u"kullanici"_s, u"sifre-dosyasi"_s, u"ay"_s,
                             u"sunucu-pid-dosyasi"_s})
        if (parser.isSet(o) || o != u"sunucu-pid-dosyasi"_s)
            args << u"--"_s + o << parser.value(o);
    const int repeats = qMax(1, parser.value(u"tekrar"_s).toInt());
    // A dataset case, then its bare read.
    const QStringList cases{u"kursiyer-dataset"_s,          u"kursiyer-select-bakiyeli"_s,
                            u"kursiyer-dataset-bakiyesiz"_s, u"kursiyer-select-hazir"_s,
                            u"taksit-dataset"_s,             u"taksit-select"_s};
    // What each dataset case is compared with: the same rows, and for the balances
    // also the same rows with the same sums from one statement.
    const QList<std::pair<QString, QString>> pairs{
        {u"kursiyer-dataset"_s, u"kursiyer-select-bakiyeli"_s},
        {u"kursiyer-dataset"_s, u"kursiyer-select-hazir"_s},
        {u"kursiyer-dataset-bakiyesiz"_s, u"kursiyer-select-hazir"_s},
        {u"taksit-dataset"_s, u"taksit-select"_s}};

    const QString loadBefore = BenchMeasure::loadAverage();
    QHash<QString, QList<Result>> results;
    // One round unmeasured, so every case meets a warm server; odd rounds run the
    // cases backwards, so neither side of a pair always goes first.
    for (int round = 0; round <= repeats; ++round) {
        QStringList order = cases;
        if (round % 2)
            std::reverse(order.begin(), order.end());
        for (const QString &c : std::as_const(order)) {
            const std::optional<Result> r = spawn(c, args);
            if (!r) {
                std::fprintf(stderr, "HATA: %s ölçülemedi.\n", qPrintable(c));
                return 1;
            }
            if (round > 0)
                results[c].append(*r);
        }
        std::fprintf(stderr, "tur %d/%d\n", round, repeats);
    }
    // Only the first kept round is compared, for both the balance total and the row count.
    if (results[u"kursiyer-dataset"_s].first().balances != results[u"kursiyer-select-bakiyeli"_s].first().balances ||
        results[u"kursiyer-dataset"_s].first().rows != results[u"kursiyer-select-bakiyeli"_s].first().rows) {
        std::fprintf(stderr, "HATA: bakiyeler tutmuyor: veri kümesi %s, çıplak SELECT %s\n",
                     qPrintable(results[u"kursiyer-dataset"_s].first().balances.toTurkish(2)),
                     qPrintable(results[u"kursiyer-select-bakiyeli"_s].first().balances.toTurkish(2)));
        return 1;
    }

    const bool serverKnown = serverPid > 0;
    const auto med = [&](const QString &c, int open, auto get) {
        QList<double> v;
        for (const Result &r : results[c])
            v.append(get(r.open[open]));
        return BenchMeasure::median(v);
    };
    // The median of the rounds' own ratios: each pair ran next to each other.
    const auto ratio = [&](const QString &a, const QString &b, int open, auto get) {
        QList<double> v;
        for (qsizetype i = 0; i < results[a].size() && i < results[b].size(); ++i)
            v.append(get(results[a][i].open[open]) / qMax(0.001, get(results[b][i].open[open])));
        return BenchMeasure::median(v);
    };
    const auto wall = [](const Sample &s) { return s.wallMs; };
    const auto client = [](const Sample &s) { return s.clientCpuMs; };
    const auto server = [](const Sample &s) { return s.serverCpuMs; };
    const auto total = [](const Sample &s) { return s.totalCpuMs(); };

    std::printf("Veritabanı %s, %d tur (medyan), taksit ayı %s; işlemciler: %s; yük ortalaması önce %s\n",
                qPrintable(conn.database()), repeats, qPrintable(parser.value(u"ay"_s)),
                qPrintable(BenchMeasure::allowedCpus()), qPrintable(loadBefore));
    const char *openName[kOpens] = {"ilk açılış", "sonraki açılış"};
    for (int open = 0; open < kOpens; ++open) {
        std::printf("\n%s\n\n| Durum | Satır | Süre ms (medyan) | en az – en çok | İstemci CPU ms | Sunucu CPU ms "
                    "| Tepe bellek MB | Komut |\n|---|---:|---:|---:|---:|---:|---:|---:|\n",
                    openName[open]);
        for (const QString &c : cases) {
            const QList<Result> &rs = results[c];
            QList<double> ms;
            QList<double> peak;
            for (const Result &r : rs) {
                ms.append(r.open[open].wallMs);
                peak.append(double(r.peakKb));
            }
            // The fastest and slowest kept runs of this case for this open.
            const auto [lo, hi] = std::minmax_element(ms.cbegin(), ms.cend());
            // Rows and statement count come from the first kept round. The median peak is
            // converted from kB to MB.
            std::printf("| %s | %lld | %.0f | %.0f – %.0f | %.0f | %s | %.0f | %d |\n", qPrintable(c),
                        rs.first().rows, BenchMeasure::median(ms), *lo, *hi, med(c, open, client),
                        serverKnown ? qPrintable(QString::number(med(c, open, server), 'f', 0)) : "–",
                        BenchMeasure::median(peak) / 1024.0, rs.first().statements);
        }
        std::printf("\n| Karşılaştırma | Oran (süre) | Oran (istemci + sunucu CPU) |\n|---|---:|---:|\n");
        for (const auto &[a, b] : pairs)
            std::printf("| %s / %s | %.2f | %s |\n", qPrintable(a), qPrintable(b), ratio(a, b, open, wall),
                        serverKnown ? qPrintable(QString::number(ratio(a, b, open, total), 'f', 2)) : "–");
    }
    std::printf("\nOranlar: her turun kendi oranlarının medyanı. Bakiyeler iki yolda aynı (%s). "
                "Yük ortalaması sonra %s.%s\n",
                qPrintable(results[u"kursiyer-dataset"_s].first().balances.toTurkish(2)),
                qPrintable(BenchMeasure::loadAverage()),
                serverKnown ? "" : " Sunucu CPU süresi sayılmadı (--sunucu-pid-dosyasi verilmedi).");
    return 0;
}
