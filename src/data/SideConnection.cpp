#include "data/SideConnection.h"

#include "data/DbSession.h"

#include <QCoreApplication>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace {

constexpr auto ConnectionName = "vn7_side";

// Touched only by tasks of the one side thread.
struct SideState
{
    SideConnection::Params params;
    bool added = false;
};
SideState g_state;

QThreadPool *g_pool = nullptr;

void closeSide()
{
    if (!g_state.added)
        return;
    QSqlDatabase::database(QString::fromLatin1(ConnectionName), false).close();
    QSqlDatabase::removeDatabase(QString::fromLatin1(ConnectionName));
    g_state.added = false;
}

// The connection belongs to the side thread, so it is also removed there.
void shutDown()
{
    if (!g_pool)
        return;
    g_pool->start(closeSide);
    g_pool->waitForDone();
    delete g_pool;
    g_pool = nullptr;
}

QThreadPool *pool()
{
    if (!g_pool) {
        g_pool = new QThreadPool;
        g_pool->setMaxThreadCount(1);
        g_pool->setExpiryTimeout(-1); // one thread for the program's life, as the connection is
        qAddPostRoutine(shutDown);
    }
    return g_pool;
}

QSqlDatabase sideDatabase(const SideConnection::Params &p)
{
    const QString name = QString::fromLatin1(ConnectionName);
    if (g_state.added && !(g_state.params == p))
        closeSide();
    if (!g_state.added) {
        QSqlDatabase db = QSqlDatabase::addDatabase(p.driver, name);
        db.setHostName(p.host);
        db.setPort(p.port);
        db.setDatabaseName(p.database);
        db.setUserName(p.user);
        db.setPassword(p.password);
        db.setConnectOptions(p.options);
        g_state.params = p;
        g_state.added = true;
    }
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isOpen() && db.open())
        DbSession::prepare(db);
    return db;
}

} // namespace

SideConnection::Params SideConnection::paramsOf(const QSqlDatabase &db)
{
    Params p;
    p.driver = db.driverName();
    p.host = db.hostName();
    p.port = db.port();
    p.database = db.databaseName();
    p.user = db.userName();
    p.password = db.password();
    p.options = db.connectOptions();
    return p;
}

// Not QtConcurrent: a QFuture waited for before its task has started runs the task
// on the waiting thread, where this connection does not belong.
std::shared_future<void> SideConnection::run(const Params &params, std::function<void(QSqlDatabase &)> job)
{
    auto done = std::make_shared<std::promise<void>>();
    std::shared_future<void> finished = done->get_future().share();
    pool()->start([params, job = std::move(job), done] {
        try {
            QSqlDatabase db = sideDatabase(params);
            job(db);
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    });
    return finished;
}
