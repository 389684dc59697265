#pragma once

#include <QString>

// What the benchmarks report beside their wall-clock times.
namespace BenchMeasure {
// CPU time (user + system) of a local process, from /proc/<pid>/stat; -1 when unknown.
double processCpuMs(qint64 pid);
// The machine's load averages over 1, 5 and 15 minutes; "?" when unknown.
QString loadAverage();
} // namespace BenchMeasure
