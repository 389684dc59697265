/*
 * Collects the figures the benchmarks report: CPU time from /proc, wall and CPU clocks, medians
 * and ratios of repeated rounds, plus command-line and connection setup. A Meter snapshots the
 * clocks when it is built, and stop() returns the differences as a Sample. Runs gather Samples or
 * plain doubles into lists, which median() and medianRatio() reduce. openDatabase() chains
 * BenchConnection::read(), serverPid() and BenchConnection::open() so a bad option fails before
 * any connection is tried.
 */
#include "generator/BenchMeasure.h"

#include "generator/BenchConnection.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <time.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

double BenchMeasure::processCpuMs(qint64 pid)
{
    if (pid <= 0)
        return -1;
    QFile f(u"/proc/%1/stat"_s.arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = double(fields[11].toLongLong() + fields[12].toLongLong());
    // Ticks become milliseconds by the clock-tick rate: 250 ticks at 100 per second give 2500 ms.
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

QString BenchMeasure::loadAverage()
{
    QFile f(u"/proc/loadavg"_s);
    if (!f.open(QIODevice::ReadOnly))
        return u"?"_s;
    // Only the first three blank-separated fields, the three averages, are kept.
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

QString BenchMeasure::allowedCpus()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return u"?"_s;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("Cpus_allowed_list:"))
            return QString::fromLatin1(line.mid(18).trimmed());
    return u"?"_s;
}

void BenchMeasure::addServerPidOption(QCommandLineParser &parser)
{
    parser.addOption({u"sunucu-pid-dosyasi"_s,
                      u"Aynı makinedeki sunucunun pid dosyası; verilirse sunucunun CPU süresi de ölçülür."_s,
                      u"DOSYA"_s});
}

bool BenchMeasure::serverPid(const QCommandLineParser &parser, qint64 *pid, QString *error)
{
    *pid = 0;
    // The pid is zeroed first, so a missing option leaves 0, which Meter treats as no server to
    // measure.
    if (!parser.isSet(u"sunucu-pid-dosyasi"_s))
        return true;
    const QString file = parser.value(u"sunucu-pid-dosyasi"_s);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = u"Sunucunun pid dosyası okunamadı: %1"_s.arg(file);
        return false;
    }
    bool ok = false;
    const qint64 p = f.readAll().trimmed().toLongLong(&ok);
    // A stale file would silently count nobody's CPU time.
    if (!ok || p <= 0 || processCpuMs(p) < 0) {
        *error = u"Pid dosyasındaki süreç çalışmıyor: %1"_s.arg(file);
        return false;
    }
    *pid = p;
    return true;
}

int BenchMeasure::parseStrict(QCommandLineParser &parser, const QCoreApplication &app, int positionalArguments)
{
    const auto fail = [](const QString &text) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(text));
        return 2;
    };
    // Unknown options make parse() fail, so they are reported by name here rather than ignored.
    if (!parser.parse(app.arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return fail(u"bilinmeyen seçenek: %1 (seçenekler için --help)"_s.arg(unknown.join(u", "_s)));
        // The parser's own text names the option that lacks its value.
        return fail(u"seçenekler okunamadı: %1"_s.arg(parser.errorText()));
    }
    if (parser.isSet(u"help"_s))
        parser.showHelp(0); // exits
    // Only arguments beyond the allowed count are shown, joined by blanks.
    if (parser.positionalArguments().size() > positionalArguments)
        return fail(u"beklenmeyen argüman: %1 (seçenekler için --help)"_s.arg(
            parser.positionalArguments().mid(positionalArguments).join(u' ')));
    return -1;
}

namespace {
double benchClientCpuMs()
{
    timespec ts{};
    // Counts the CPU time of every thread of this process, not only the calling one.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

qint64 benchWallNs()
{
    timespec ts{};
    // The monotonic clock is used so a change of the system time cannot distort a wall time.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
} // namespace

// With a zero pid, processCpuMs() returns -1 and stop() leaves the server's time at -1.
BenchMeasure::Meter::Meter(qint64 serverPid)
    : m_serverPid(serverPid)
    , m_server0(processCpuMs(serverPid))
    , m_client0(benchClientCpuMs())
    , m_wall0(benchWallNs())
{
}

// stop() does not reset the start, so repeated calls each measure from construction.
BenchMeasure::Sample BenchMeasure::Meter::stop() const
{
    Sample s;
    s.wallMs = double(benchWallNs() - m_wall0) / 1e6;
    s.clientCpuMs = benchClientCpuMs() - m_client0;
    if (m_server0 >= 0) {
        const double now = processCpuMs(m_serverPid);
        // A server that stopped between start and stop gives -1 rather than a negative difference.
        s.serverCpuMs = now >= 0 ? now - m_server0 : -1;
    }
    return s;
}

double BenchMeasure::median(QList<double> v)
{
    // v is a copy, so sorting leaves the caller's list untouched. {3,1,2} gives 2; {4,1,3,2} gives
    // (2+3)/2 = 2.5; an empty list gives 0.
    std::sort(v.begin(), v.end());
    if (v.isEmpty())
        return 0;
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double BenchMeasure::median(const QList<Sample> &samples, double Sample::*field)
{
    QList<double> v;
    for (const Sample &s : samples)
        v << s.*field;
    return median(v);
}

double BenchMeasure::medianRatio(const QList<Sample> &a, const QList<Sample> &b, bool cpu)
{
    QList<double> v;
    // Rounds are paired by index up to the shorter list; the divisor is raised to at least 0.001
    // ms so a zero time cannot divide by zero.
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        v << (cpu ? a[i].totalCpuMs() / qMax(0.001, b[i].totalCpuMs()) : a[i].wallMs / qMax(0.001, b[i].wallMs));
    return median(v);
}

qint64 BenchMeasure::bareSelect(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // High precision returns decimal values as strings, as the grid receives them, instead of
    // rounding them to doubles.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(q.lastError().text()));
        return -1;
    }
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

int BenchMeasure::openDatabase(const QCommandLineParser &parser, QSqlDatabase *db, qint64 *serverPid)
{
    BenchConnection conn;
    QString error;
    // Both the options and the pid file are checked before any connection is tried, so a bad
    // option costs no connection timeout.
    if (!conn.read(parser, &error) || !BenchMeasure::serverPid(parser, serverPid, &error)) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(error));
        return 2;
    }
    *db = conn.open(u"ZConnection1"_s, true, &error);
    if (!db->isOpen()) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
