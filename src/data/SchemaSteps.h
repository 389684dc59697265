#pragma once

#include <QSqlDatabase>
#include <QString>

// One-time mends of stored rows that a newer schema needs (explicit values where an
// old one left NULL, duplicates that a new unique key would refuse). Each belongs to
// the schema version that brought it and runs once, on a database below that version,
// after the table's new columns exist and before its new keys are made.
namespace SchemaSteps {

bool pending(const QString &table, int storedVersion);
// `actualTable` is the table's name as the server spells it.
bool run(QSqlDatabase db, const QString &table, const QString &actualTable, int storedVersion, QString *error);

} // namespace SchemaSteps
