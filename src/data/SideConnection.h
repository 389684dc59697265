#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <future>

// A second connection to the same database, on a thread of its own, for queries that
// can run while the main thread is busy: the server sums a list's balances on one
// core while this program unpacks the list's rows on the other. Opened on first use
// with the settings of the connection it stands beside, kept open, closed when the
// program ends.
class SideConnection
{
public:
    struct Params
    {
        QString driver;
        QString host;
        int port = -1;
        QString database;
        QString user;
        QString password;
        QString options;
        bool operator==(const Params &) const = default;
    };
    // Taken on the thread that owns `db`.
    static Params paramsOf(const QSqlDatabase &db);

    // Runs `job` on the side thread with a connection opened for `params`; the job
    // gets a closed database when the connection could not be opened.
    static std::shared_future<void> run(const Params &params, std::function<void(QSqlDatabase &)> job);
};
