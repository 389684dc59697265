#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

class MessageSink;
class QObject;
class SessionValues;
class TDataModule1;

// The throwaway test server started by the CTest fixture. Each test program gets
// a database of its own (VN7_TEST_DB_NAME), created empty on first use.
namespace TestDb {

struct Params
{
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;
};

Params params();
// Drops and creates the test program's database. Fails the process when the
// server cannot be reached: nothing else in such a test means anything.
void recreate();
// Opens a named connection to the test program's database.
QSqlDatabase open(const QString &connectionName = QStringLiteral("vn7test"));
// Runs SQL and aborts the test program with the error on failure.
void exec(QSqlDatabase db, const QString &sql);
// The first value of the first row (decimals as exact text), the values bound to the
// statement's "?" in order; QVariant() with a warning when the query fails or returns
// no row.
QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &values = {});
// A data module on the given connection with its tables made; aborts the test
// program when the tables cannot be made.
TDataModule1 *dataModule(QObject *parent, const QSqlDatabase &db, MessageSink *sink = nullptr,
                         SessionValues *session = nullptr);

// As the login leaves it: an administrator row with every area right, current in
// the users dataset.
void signInAdministrator(TDataModule1 *dm, const QString &login = QStringLiteral("mudur"));

} // namespace TestDb
