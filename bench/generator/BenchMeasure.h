#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QCommandLineParser;
class QCoreApplication;

// What the benchmarks report beside their wall-clock times.
namespace BenchMeasure {
// CPU time (user + system) of a local process, from /proc/<pid>/stat; -1 when unknown.
double processCpuMs(qint64 pid);
// The machine's load averages over 1, 5 and 15 minutes; "?" when unknown.
QString loadAverage();
// The CPUs this process may run on ("0", "0-1"), as taskset left them.
QString allowedCpus();

// --sunucu-pid-dosyasi: the database server's pid file, so its CPU time is counted.
void addServerPidOption(QCommandLineParser &parser);
// The pid named by that option; 0 when the option is not given. False with a Turkish
// message when the file cannot be read or holds no running process's id.
bool serverPid(const QCommandLineParser &parser, qint64 *pid, QString *error);

// Parses the command line and refuses options and arguments the program does not
// know, with a Turkish message, instead of reading them as something else. Returns
// -1 to go on, otherwise the exit code (help shown, or the error).
int parseStrict(QCommandLineParser &parser, const QCoreApplication &app, int positionalArguments = 0);

// One timed run: wall time, this process's CPU time, and the server's when its pid
// is known (-1 otherwise).
struct Sample
{
    double wallMs = 0;
    double clientCpuMs = 0;
    double serverCpuMs = -1;
    double totalCpuMs() const { return clientCpuMs + (serverCpuMs > 0 ? serverCpuMs : 0); }
};

class Meter
{
public:
    explicit Meter(qint64 serverPid);
    Sample stop() const;

private:
    qint64 m_serverPid;
    double m_server0;
    double m_client0;
    qint64 m_wall0;
};

double median(QList<double> v);
// The median of one field of the samples, and of the rounds' own ratios of two cases
// (each round ran both next to each other), by wall time or by client + server CPU.
double median(const QList<Sample> &samples, double Sample::*field);
double medianRatio(const QList<Sample> &a, const QList<Sample> &b, bool cpu);

// The bare side of a comparison: the prepared SELECT run forward-only, every value of
// every row read as a grid would. The number of rows, -1 (message printed) on an error.
qint64 bareSelect(QSqlDatabase db, const QString &sql, const QVariantList &values = {});

// Reads the connection and server options and opens "ZConnection1" on the database.
// On failure prints the Turkish message and returns the exit code (2 for a bad option,
// 1 for no connection); 0 when `db` is open.
int openDatabase(const QCommandLineParser &parser, QSqlDatabase *db, qint64 *serverPid);
} // namespace BenchMeasure
