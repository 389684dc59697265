#pragma once

#include <QDate>
#include <QString>

class Dataset;
class TDataModule1;

// The trainee lists of the reminder screen; each re-queries the shared trainee dataset.
namespace ReminderLists {

bool openDueOn(TDataModule1 &dm, const QDate &day);
bool openAll(TDataModule1 &dm);
bool openMarked(TDataModule1 &dm);
// How many trainees have a reminder on the day; -1 when the count fails.
int countDueOn(TDataModule1 &dm, const QDate &day);

// Sets `SmsGonderilsin` of every row of the list to the value in one transaction (the
// list's rows by key, in batches), then re-reads the list keeping the current row.
// False with *error; nothing is changed then.
bool markAll(Dataset &list, const QString &value, QString *error = nullptr);

} // namespace ReminderLists
