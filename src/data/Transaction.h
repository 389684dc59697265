#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

class QSqlError;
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

    // Runs a prepared statement; on failure puts the message for the user in *error and
    // keeps the server's error number (this thread's) for retryOnLockConflict(). A lost
    // connection is marked, so the next operation on it opens it again.
    static bool exec(QSqlQuery &q, QString *error = nullptr);
    // The message for the user: a lost connection in Turkish, anything else as the
    // server gave it.
    static QString errorText(const QSqlError &e);
    // Called at the start of an operation outside a transaction: opens again a connection
    // an earlier statement found lost, with the session settings. False with *error
    // when the server cannot be reached.
    static bool reconnectIfLost(QSqlDatabase db, QString *error = nullptr);
    // Tests only: runs after each statement exec() sent, to act at a statement
    // boundary (e.g. break the connection). Empty by default.
    static void setStatementHook(std::function<void()> hook);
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
    static bool startAgainIfLost(QSqlQuery &q, QString *error);

    QSqlDatabase m_db;
    bool m_owner = false;
    bool m_active = false;
    bool m_done = false;
    QString m_error;
};
