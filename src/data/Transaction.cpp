#include "data/Transaction.h"

#include "data/DbSession.h"

#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {
thread_local int t_lastErrorCode = 0;
constexpr int Attempts = 6;
constexpr const char *LostProperty = "vn7ConnectionLost";

std::function<void()> &statementHook()
{
    static std::function<void()> hook;
    return hook;
}

// Kept on the connection's driver, so the mark goes with the connection it is about.
void markLost(const QSqlDriver *driver, bool lost)
{
    if (driver)
        const_cast<QSqlDriver *>(driver)->setProperty(LostProperty, lost);
}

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
bool markedLost(const QSqlDriver *driver)
{
    return driver && driver->property(LostProperty).toBool();
}

QSqlDatabase connectionOf(const QSqlDriver *driver)
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.driver() == driver)
            return db;
    }
    return QSqlDatabase();
}
} // namespace

// A statement on a connection an earlier operation found lost has not reached the
// server; outside a transaction it may be sent on the connection opened again.
// Inside one the transaction is gone, and the statement fails as it should.
bool Transaction::startAgainIfLost(QSqlQuery &q, QString *error)
{
    if (!markedLost(q.driver()))
        return true;
    QSqlDatabase db = connectionOf(q.driver());
    if (!db.isValid() || isOpen(db))
        return true;
    if (!reconnectIfLost(db, error))
        return false;
    const QString sql = q.lastQuery();
    const QVariantList values = q.boundValues();
    if (!q.prepare(sql)) {
        if (error)
            *error = errorText(q.lastError());
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    return true;
}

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
        // Nothing of this transaction has been sent yet, so a connection found lost
        // is opened again here rather than failing the operation.
        bool begun = reconnectIfLost(m_db, &m_error) && m_db.transaction();
        if (!begun && m_error.isEmpty() && DbSession::isConnectionLost(m_db.lastError()))
            begun = DbSession::reconnect(m_db, &m_error) && m_db.transaction();
        if (!begun) {
            if (m_error.isEmpty())
                m_error = errorText(m_db.lastError());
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
        m_error = errorText(m_db.lastError());
        if (DbSession::isConnectionLost(m_db.lastError()))
            markLost(m_db.driver(), true);
        m_db.rollback();
        return false;
    }
    return true;
}

bool Transaction::exec(QSqlQuery &q, QString *error)
{
    // The server-side prepare may already have found the connection lost.
    if (DbSession::isConnectionLost(q.lastError()))
        markLost(q.driver(), true);
    if (!startAgainIfLost(q, error))
        return false;
    if (DbSession::isConnectionLost(q.lastError())) {
        if (error)
            *error = errorText(q.lastError());
        return false;
    }
    const bool ok = q.exec();
    if (statementHook())
        statementHook()();
    if (ok)
        return true;
    const QSqlError e = q.lastError();
    t_lastErrorCode = e.nativeErrorCode().toInt();
    if (DbSession::isConnectionLost(e))
        markLost(q.driver(), true);
    if (error)
        *error = errorText(e);
    return false;
}

QString Transaction::errorText(const QSqlError &e)
{
    if (DbSession::isConnectionLost(e))
        return QStringLiteral(
            "Veritabanı sunucusuyla bağlantı koptu; işlem tamamlanamadı ve bu işlemin hiçbir "
            "değişikliği kaydedilmedi. Bağlantı bir sonraki işlemde yeniden kurulacak.");
    return e.text();
}

bool Transaction::reconnectIfLost(QSqlDatabase db, QString *error)
{
    // A connection closed on purpose stays closed; only one found lost is opened again.
    if (!markedLost(db.driver()))
        return true;
    if (!DbSession::reconnect(db, error))
        return false;
    markLost(db.driver(), false);
    return true;
}

void Transaction::setStatementHook(std::function<void()> hook)
{
    statementHook() = std::move(hook);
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
