#pragma once

class QSqlDatabase;
class QSqlError;
class QString;

namespace DbSession {
// The session settings every connection of the program runs with: the character set
// and Turkish collation (so text compares and sorts alike on every connection) and
// the strict SQL mode.
void prepare(QSqlDatabase &db);
// The server is gone or the link to it broke (client errors 2006, 2013, 2055); the
// connection never comes back by itself.
bool isConnectionLost(const QSqlError &e);
// Closes and opens the connection again with the same login, then prepares the session.
bool reconnect(QSqlDatabase &db, QString *error = nullptr);
} // namespace DbSession
