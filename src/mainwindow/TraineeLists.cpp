/*
 * Runs the SQL behind the main window's trainee and group lists on a caller's Dataset, and carries
 * out the soft delete, the per-group renumbering and the group delete. Each list command closes
 * the dataset, clears its parameters, sets new SQL and reopens it, so a parameter bound by one
 * command never stays for the next. Display choices become column names and ORDER BY clauses only
 * through fixed string comparisons, while typed values go in as bound parameters. softDelete posts
 * the flags, renumber rewrites SiraNo in a Transaction and refreshes, and the cursor then returns
 * to the same id.
 */
#include "mainwindow/TraineeLists.h"

#include "data/Dataset.h"
#include "data/SessionValues.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// COALESCE makes a NULL KaydiSilindi count as not deleted; without it a NULL row would be dropped,
// since NULL <> 'Evet' is not true in SQL.
const QString notDeleted = u"COALESCE(KaydiSilindi, '') <> 'Evet'"_s;

// Shared close, clear, set and open sequence for queries without parameters; clearing keeps a
// :grup or :v bound by an earlier command off the dataset. The result is whatever open() reports.
bool reopen(Dataset &d, const QString &sql)
{
    d.close();
    d.clearParams();
    d.setSql(sql);
    return d.open();
}

} // namespace

// The current switch value is kept before being replaced with "Hayır", so the destructor can
// restore exactly that value, whatever it was.
TraineeLists::BalanceSuspend::BalanceSuspend(SessionValues &session)
    : m_session(session), m_found(session.OTOMATIKBAKIYEHESAPLAMAKULLAN)
{
    m_session.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Hayır"_s;
}

// Runs on every exit from the enclosing scope, early failure returns included.
TraineeLists::BalanceSuspend::~BalanceSuspend()
{
    m_session.OTOMATIKBAKIYEHESAPLAMAKULLAN = m_found;
}

QStringList TraineeLists::searchColumns()
{
    return {u"Öğrenci Kayıt No"_s, u"TC Kimlik No"_s, u"Adı Soyadı"_s, u"Ev Adresi"_s, u"Telefon"_s};
}

QStringList TraineeLists::sortChoices()
{
    return {u"Öğrenci No"_s, u"Adı Soyadı"_s};
}

QString TraineeLists::deletedMarker()
{
    return u"SİLİNEN"_s;
}

// Example: "ali" becomes "%ali%" for Icinde and "ali%" for Baslayan, and stays "ali" for Aynen.
QString TraineeLists::pattern(const QString &value, Match mode)
{
    switch (mode) {
    case Match::Icinde:
        return u"%"_s + value + u"%"_s;
    case Match::Baslayan:
        return value + u"%"_s;
    case Match::Aynen:
        break;
    }
    // Aynen reaches this return, as would any enum value the switch does not name.
    return value;
}

// The result is spliced into SQL text, so only these four literal column names can come out.
// "Telefon" yields empty because search() handles it across six phone columns before this is
// called.
QString TraineeLists::searchColumn(const QString &choice)
{
    if (choice == u"Öğrenci Kayıt No"_s)
        return u"OgrenciKayitNo"_s;
    if (choice == u"TC Kimlik No"_s)
        return u"CuzdanTCKimlikNo"_s;
    if (choice == u"Adı Soyadı"_s)
        return u"CuzdanAdiSoyadi"_s;
    if (choice == u"Ev Adresi"_s)
        return u"EvAdresi"_s;
    return QString();
}

// The leading space lets the clause be appended straight after a WHERE condition or the table
// name. Any text not listed here, "" included, gives no ordering.
QString TraineeLists::orderClause(const QString &sortChoice)
{
    if (sortChoice == u"Öğrenci No"_s)
        return u" ORDER BY OgrenciKayitNo"_s;
    if (sortChoice == u"Adı Soyadı"_s)
        return u" ORDER BY CuzdanAdiSoyadi"_s;
    if (sortChoice == u"Müşteri No"_s)
        return u" ORDER BY id"_s;
    return QString();
}

bool TraineeLists::allTrainees(Dataset &k)
{
    return reopen(k, u"SELECT * FROM kursiyerler WHERE "_s + notDeleted);
}

// The group number is always bound as :grup; a null value compares with = and so matches no row.
// withDeleted only drops the deleted filter.
bool TraineeLists::groupTrainees(Dataset &k, const QVariant &groupNo, bool withDeleted)
{
    k.close();
    k.clearParams();
    k.setSql(u"SELECT * FROM kursiyerler WHERE GrupKayitNo = :grup"_s +
             (withDeleted ? QString() : u" AND "_s + notDeleted));
    k.setParam(u"grup"_s, groupNo);
    return k.open();
}

// Pre-registered trainees are those with KursDurumuKesinGecici stored as '0'; deleted ones stay
// out.
bool TraineeLists::preRegistered(Dataset &k)
{
    return reopen(k, u"SELECT * FROM kursiyerler WHERE KursDurumuKesinGecici = '0' AND "_s + notDeleted);
}

// This command has no deleted filter, so soft-deleted trainees appear in the sorted full list.
bool TraineeLists::sortAll(Dataset &k, const QString &sortChoice)
{
    return reopen(k, u"SELECT * FROM kursiyerler"_s + orderClause(sortChoice));
}

// Three paths: the phone search, the deleted-marker list, and the windowed column search.
bool TraineeLists::search(Dataset &k, const QString &columnChoice, const QString &value, Match mode,
                          const QString &sortChoice, int start, int count)
{
    k.close();
    k.clearParams();
    // The value is bound once as :v and reused in all six OR terms, without pattern(), so mode,
    // sortChoice, start and count have no effect here.
    if (columnChoice == u"Telefon"_s) {
        // Phones match as typed, deleted trainees included.
        QStringList parts;
        for (const char *c : {"EvTel1", "EvTel2", "CepTel1", "CepTel2", "IsTel1", "IsTel2"})
            parts << QString::fromLatin1(c) + u" LIKE :v"_s;
        const QString sql = u"SELECT * FROM kursiyerler WHERE "_s + parts.join(u" OR "_s);
        k.setParam(u"v"_s, value);
        k.setSql(sql);
        return k.open();
    }
    // An unknown choice returns false and leaves the dataset closed.
    const QString column = searchColumn(columnChoice);
    if (column.isEmpty())
        return false;
    // Typing the marker as a name lists only deleted trainees, whatever the match mode, sort or
    // window.
    if (column == u"CuzdanAdiSoyadi"_s && value == deletedMarker()) {
        k.setSql(u"SELECT * FROM kursiyerler WHERE KaydiSilindi = 'Evet'"_s);
        return k.open();
    }
    // %1 is the column from searchColumn, %2 the deleted filter and %3 the ORDER BY clause or
    // nothing, so ordering precedes LIMIT as SQL requires. LIMIT takes offset first, then row
    // count.
    k.setSql(u"SELECT * FROM kursiyerler WHERE %1 LIKE :v AND %2%3 LIMIT :start, :count"_s.arg(
        column, notDeleted, orderClause(sortChoice)));
    k.setParam(u"v"_s, pattern(value, mode));
    // Negative window values are clamped to 0: start -5 with count 50 binds LIMIT 0, 50, and a
    // count of 0 returns no rows.
    k.setParam(u"start"_s, qMax(0, start));
    k.setParam(u"count"_s, qMax(0, count));
    return k.open();
}

bool TraineeLists::groups(Dataset &g, const QString &state)
{
    g.close();
    g.clearParams();
    // An empty state lists every group; any other value is bound and matched against GKursDurumu
    // exactly.
    if (state.isEmpty()) {
        g.setSql(u"select * from grub"_s);
    } else {
        g.setSql(u"select * from grub where GKursDurumu = :durum"_s);
        g.setParam(u"durum"_s, state);
    }
    return g.open();
}

// Six group fields, then the count and state, joined with ", ". A field the dataset lacks, or no
// current row, leaves an empty slot so the positions stay fixed; 12 trainees in state S end the
// header with "Kursiyer : 12 Adet (S)".
QString TraineeLists::traineeHeader(const Dataset &group, int traineeCount)
{
    QStringList parts;
    for (const char *f :
         {"lkp_Grup_Adi", "lkp_Devresi", "GKursTuru", "GKurs_Gunleri", "GKurs_Saatleri", "GKurs_DerslikNo"})
        parts << (group.hasField(QString::fromLatin1(f)) && group.currentRow() >= 0
                      ? group.text(QString::fromLatin1(f))
                      : QString());
    const QString state = group.currentRow() >= 0 ? group.text(u"GKursDurumu"_s) : QString();
    parts << u"Kursiyer : %1 Adet (%2)"_s.arg(traineeCount).arg(state);
    return parts.join(u", "_s);
}

QString TraineeLists::listHeader(const QString &title, int traineeCount)
{
    return u"%1, Kursiyer : %2 Adet"_s.arg(title).arg(traineeCount);
}

QString TraineeLists::groupHeader(int groupCount)
{
    return u"Görüntülenen Grup Sayısı : %1 Adet"_s.arg(groupCount);
}

// Returns false without error text when no row is current. The id is read before posting because
// the refresh after renumbering reloads the rows; the cursor is moved back by that id, or to the
// first row when the trainee is no longer listed.
bool TraineeLists::softDelete(Dataset &k, QString *error)
{
    if (k.currentRow() < 0)
        return false;
    const QVariant id = k.value(u"id"_s);
    // Both fields are written by the single post below.
    k.setValue(u"KaydiSilindi"_s, u"Evet"_s);
    k.setValue(u"KursDurumu"_s, u"Özel"_s);
    if (!k.post()) {
        if (error)
            *error = k.lastError();
        return false;
    }
    if (!renumber(k, error))
        return false;
    if (!k.refresh()) {
        if (error)
            *error = k.lastError();
        return false;
    }
    if (!k.locate(u"id"_s, id))
        k.first();
    return true;
}

namespace {

// Null and 0 both mean no group: two such values match each other but never a real number, and
// other values compare as 64-bit integers. Examples: (null, 0) gives true, (0, 7) false, (7, "7")
// true.
bool sameTraineeGroup(const QVariant &a, const QVariant &b)
{
    const bool noneA = a.isNull() || a.toLongLong() == 0;
    const bool noneB = b.isNull() || b.toLongLong() == 0;
    return noneA || noneB ? noneA == noneB : a.toLongLong() == b.toLongLong();
}

} // namespace

bool TraineeLists::renumber(Dataset &k, QString *error)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // No current row means no group to number, which counts as success.
    if (k.currentRow() < 0)
        return true;
    // A pending edit is posted first so the group and the order read below are the stored ones.
    if (k.isEditing() && !k.post())
        return fail(k.lastError());
    // A list may mix groups: only the current trainee's group is numbered, and only
    // within itself, so no other group's numbers move.
    const QVariant group = k.value(u"GrupKayitNo"_s);
    QList<std::pair<QVariant, int>> changes;
    int n = 0;
    // Rows are walked in the dataset's current order and only group members are counted; only rows
    // whose SiraNo is null or differs are queued. Example: members numbered 1, 3, 4 give n = 1, 2,
    // 3 and queue the second and third as 2 and 3.
    for (int r = 0; r < k.recordCount(); ++r) {
        if (!sameTraineeGroup(k.value(r, u"GrupKayitNo"_s), group))
            continue;
        ++n;
        const QVariant sira = k.value(r, u"SiraNo"_s);
        if (sira.isNull() || sira.toInt() != n)
            changes.append({k.value(r, u"id"_s), n});
    }
    // Nothing to change means no transaction and no refresh.
    if (changes.isEmpty())
        return true;
    {
        // Only the number is written: no record rule runs on a renumbered row.
        Transaction t(k.database());
        // An early return through fail leaves the transaction without a commit.
        if (!t.isActive())
            return fail(t.lastError());
        // One prepared statement, rebound for each change; rows are addressed by id, so the
        // dataset's cursor and edit state play no part.
        QSqlQuery q(k.database());
        q.prepare(u"UPDATE kursiyerler SET SiraNo = ? WHERE id = ?"_s);
        for (const auto &[id, sira] : changes) {
            q.bindValue(0, sira);
            q.bindValue(1, id);
            QString text;
            if (!Transaction::exec(q, &text))
                return fail(text);
        }
        if (!t.commit())
            return fail(t.lastError());
    }
    // Refresh so the dataset shows the SiraNo values written directly to the table.
    if (!k.refresh())
        return fail(k.lastError());
    return true;
}

bool TraineeLists::deleteGroup(QSqlDatabase db, const QVariant &groupNo, QString *error)
{
    // A null group number is refused before any statement runs.
    if (groupNo.isNull()) {
        if (error)
            *error = u"Silinecek grup seçilmedi."_s;
        return false;
    }
    // Photos stay: they belong to an identity number, which other records may share.
    Transaction t(db);
    if (!t.isActive()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    // Subquery for the group's trainee ids; the dependent deletes come before the trainee delete,
    // since afterwards the subquery would find no ids.
    const QString trainees = u"(SELECT id FROM kursiyerler WHERE GrupKayitNo = ?)"_s;
    const QStringList statements{
        u"DELETE FROM odeme WHERE OHKNo IN "_s + trainees,
        u"DELETE FROM kursiyerler_verilenkitaplar WHERE kursiyerler_id IN "_s + trainees,
        u"DELETE FROM kursiyerler_sinav_sonuclari WHERE kursiyerler_id IN "_s + trainees,
        u"DELETE FROM kursiyerler_gelmedigi_gunler WHERE kursiyerler_id IN "_s + trainees,
        u"DELETE FROM kursiyerler WHERE GrupKayitNo = ?"_s,
        u"DELETE FROM grub WHERE GKNo = ?"_s,
    };
    // Each statement has exactly one placeholder, so the same groupNo is bound to each in turn;
    // the first failure returns with the message from Transaction::exec and without a commit.
    for (const QString &sql : statements) {
        QSqlQuery q(db);
        q.prepare(sql);
        q.addBindValue(groupNo);
        if (!Transaction::exec(q, error))
            return false;
    }
    if (!t.commit()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    return true;
}
