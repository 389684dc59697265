#pragma once

#include <QSqlDatabase>
#include <QString>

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
