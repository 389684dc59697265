#pragma once

#include <QString>
#include <QVariant>

class Dataset;

// The official lists of the "Raporlar" tab that choose their own rows: the balance
// lists ("Cari Hesap Ekstreleri") and the group notification to the education
// authority. Only the queries and texts are here; printing is the caller's.
namespace OfficialLists {

// The lists of "Cari Hesap Ekstreleri", in the menu's order.
enum class Balance {
    DevamEden,
    Biten,
    Baslamayan,
    YasalTakipte,
    BorcluTumu,
    Alacakli,
    Bakiyesiz,
    TumuAZ,
    Sorgulanmis
};

QString caption(Balance list);
QString templateName(Balance list);
// Re-queries the trainee dataset with the list's rows, in the server's order; the
// queried list ("Sorgulanmış Liste") keeps the rows loaded.
bool openBalanceList(Dataset &trainees, Balance list);

// The trainees a group notifies: official, final, not deleted, by registration number.
bool openNotificationTrainees(Dataset &trainees, const QVariant &groupNo);
// The teacher's group with the highest key below this group's, read into the
// scratch group dataset: "<period's short name> ,<start> - <end>"; empty when the
// teacher has no earlier group. Null when the query failed.
QString previousGroupText(Dataset &scratchGroups, const QVariant &teacher, const QVariant &groupNo,
                          bool *failed = nullptr);
// "Yalnız 12 (Onİki) kişiden ibaret olduğu tasdik olunur."
QString notificationSentence(int count);

} // namespace OfficialLists
