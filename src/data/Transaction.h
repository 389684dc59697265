#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

class QSqlQuery;

// Rows that belong together are written all or nothing: the transaction rolls back
// unless commit() is reached. An inner Transaction on a connection that already has
// one joins it, so a routine that needs a transaction can be called from one that
// holds one.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Whether a Transaction is open on the connection (this object's included).
    static bool isOpen(const QSqlDatabase &db);

    // Runs a prepared statement; on failure puts the server's text in *error and keeps
    // its error number (this thread's) for retryOnLockConflict().
    static bool exec(QSqlQuery &q, QString *error);
    // Server error number of the last statement exec() saw fail on this thread; 0 when none.
    static int lastErrorCode();
    // Runs a unit of work that opens its own transaction, and runs it again when the
    // server broke a deadlock by rolling it back (1213) or a lock wait timed out (1205).
    // Inside an outer transaction nothing is repeated: the outer work is gone too.
    static bool retryOnLockConflict(QSqlDatabase db, const std::function<bool()> &work);

    bool isActive() const { return m_active; }
    bool commit();
    QString lastError() const { return m_error; }

private:
    QSqlDatabase m_db;
    bool m_owner = false;
    bool m_active = false;
    bool m_done = false;
    QString m_error;
};
