#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <functional>

// "Check table" over every table, "repair table" for those that report an error.
namespace DatabaseRepair {

struct Outcome
{
    bool ok = false;
    QString error;
    QStringList repaired; // in the server's order
};

// progress(position, count) is called before each table (1-based).
Outcome checkAndRepair(QSqlDatabase db, const std::function<void(int, int)> &progress = {});
// " - a - b" as the dialog writes the repaired tables into its box.
QString repairedText(const QStringList &tables);

} // namespace DatabaseRepair
