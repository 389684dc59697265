#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>

// Progress of the running archive operation and its cancel request. The work runs on
// a worker thread and reports here; the signals reach the progress window queued.
// Reports are passed on only when the shown value changes, so a fast loop does not
// flood the user-interface thread.
class OperationProgress : public QObject
{
    Q_OBJECT

public:
    explicit OperationProgress(QObject *parent = nullptr);

    // Called when an operation starts: a cancel left over from the last one is cleared.
    void reset();
    void requestCancel();
    bool isCancelRequested() const { return m_cancel.load(std::memory_order_relaxed); }

    // The overall gauge covers [from, to] percent while the current stage runs.
    void beginStage(int from, int to);
    void reportFile(const QString &name, double fraction);
    void reportStage(double fraction);
    // A text in place of a file name, for steps without files (server stop and start).
    void reportText(const QString &text);

Q_SIGNALS:
    void fileChanged(const QString &name, int percent);
    void overallChanged(int percent);

private:
    std::atomic_bool m_cancel{false};
    QMutex m_mutex;
    QString m_name;
    int m_filePercent = -1;
    int m_overallPercent = -1;
    int m_stageFrom = 0;
    int m_stageTo = 100;
};
