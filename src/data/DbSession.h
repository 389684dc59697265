#pragma once

class QSqlDatabase;

namespace DbSession {
// The session settings every connection of the program runs with: the character set
// and Turkish collation (so text compares and sorts alike on every connection) and
// the strict SQL mode.
void prepare(QSqlDatabase &db);
} // namespace DbSession
