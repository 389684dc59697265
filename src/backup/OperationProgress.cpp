/*
 * Takes progress reports from the worker thread and emits a signal only when the shown name or
 * percent changes; a mutex guards those values and an atomic flag carries the cancel request.
 */
#include "backup/OperationProgress.h"

#include <QMutexLocker>
#include <algorithm>
#include <cmath>

OperationProgress::OperationProgress(QObject *parent) : QObject(parent) {}

static int percentOf(double fraction)
{
    // Clamps and rounds: 0.334 gives 33 and 1.7 gives 100.
    return int(std::lround(std::clamp(fraction, 0.0, 1.0) * 100.0));
}

void OperationProgress::reset()
{
    m_cancel.store(false);
    QMutexLocker lock(&m_mutex);
    m_name.clear();
    m_filePercent = -1;
    m_overallPercent = -1;
    m_stageFrom = 0;
    m_stageTo = 100;
}

void OperationProgress::requestCancel()
{
    m_cancel.store(true);
}

void OperationProgress::beginStage(int from, int to)
{
    {
        QMutexLocker lock(&m_mutex);
        m_stageFrom = from;
        m_stageTo = to;
    }
    reportStage(0.0);
}

void OperationProgress::reportFile(const QString &name, double fraction)
{
    const int percent = percentOf(fraction);
    QMutexLocker lock(&m_mutex);
    if (name == m_name && percent == m_filePercent)
        return;
    m_name = name;
    m_filePercent = percent;
    // The mutex is released before emitting, so a directly connected slot that reports again does
    // not deadlock.
    lock.unlock();
    Q_EMIT fileChanged(name, percent);
}

void OperationProgress::reportText(const QString &text)
{
    reportFile(text, 0.0);
}

void OperationProgress::reportStage(double fraction)
{
    QMutexLocker lock(&m_mutex);
    // The fraction is mapped into the current stage: with the stage 90–100, 0.5 gives 90 + 5 = 95.
    const int percent =
        m_stageFrom + int(std::lround(std::clamp(fraction, 0.0, 1.0) * (m_stageTo - m_stageFrom)));
    if (percent == m_overallPercent)
        return;
    m_overallPercent = percent;
    lock.unlock();
    Q_EMIT overallChanged(percent);
}
