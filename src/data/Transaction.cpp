#include "data/Transaction.h"

#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {
thread_local int t_lastErrorCode = 0;
constexpr int Attempts = 6;

// Connections with an open transaction; everything runs on the GUI thread, but the
// set is guarded anyway because benchmarks and tests open connections elsewhere.
QHash<QString, int> &openTransactions()
{
    static QHash<QString, int> h;
    return h;
}
QMutex &guard()
{
    static QMutex m;
    return m;
}
} // namespace

bool Transaction::isOpen(const QSqlDatabase &db)
{
    QMutexLocker lock(&guard());
    return openTransactions().value(db.connectionName()) > 0;
}

Transaction::Transaction(QSqlDatabase db) : m_db(db)
{
    QMutexLocker lock(&guard());
    int &depth = openTransactions()[m_db.connectionName()];
    if (depth == 0) {
        m_owner = true;
        if (!m_db.transaction()) {
            m_error = m_db.lastError().text();
            openTransactions().remove(m_db.connectionName());
            return;
        }
    }
    ++depth;
    m_active = true;
}

Transaction::~Transaction()
{
    if (!m_active || m_done)
        return;
    QMutexLocker lock(&guard());
    int &depth = openTransactions()[m_db.connectionName()];
    --depth;
    if (m_owner) {
        m_db.rollback();
        openTransactions().remove(m_db.connectionName());
        openTransactions().remove(m_db.connectionName() + QStringLiteral("#failed"));
    } else {
        // An inner part failed: the whole outer transaction must not commit.
        openTransactions()[m_db.connectionName() + QStringLiteral("#failed")] = 1;
    }
}

bool Transaction::commit()
{
    if (!m_active || m_done)
        return false;
    QMutexLocker lock(&guard());
    m_done = true;
    const QString name = m_db.connectionName();
    int &depth = openTransactions()[name];
    --depth;
    if (!m_owner)
        return true;
    openTransactions().remove(name);
    if (openTransactions().remove(name + QStringLiteral("#failed")) > 0) {
        m_db.rollback();
        m_error = QStringLiteral("İşlemin bir bölümü tamamlanamadı; hiçbir değişiklik kaydedilmedi.");
        return false;
    }
    if (!m_db.commit()) {
        m_error = m_db.lastError().text();
        m_db.rollback();
        return false;
    }
    return true;
}

bool Transaction::exec(QSqlQuery &q, QString *error)
{
    if (q.exec())
        return true;
    t_lastErrorCode = q.lastError().nativeErrorCode().toInt();
    if (error)
        *error = q.lastError().text();
    return false;
}

int Transaction::lastErrorCode()
{
    return t_lastErrorCode;
}

bool Transaction::retryOnLockConflict(QSqlDatabase db, const std::function<bool()> &work)
{
    const bool nested = isOpen(db);
    for (int attempt = 1;; ++attempt) {
        t_lastErrorCode = 0;
        if (work())
            return true;
        const bool conflict = t_lastErrorCode == 1213 || t_lastErrorCode == 1205;
        if (!conflict || nested || attempt == Attempts)
            return false;
        // a short, growing, uneven pause so the two sides do not meet again at once
        QThread::msleep(5 * attempt + QRandomGenerator::global()->bounded(10));
    }
}
