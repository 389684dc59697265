/*
 * Re-queries the data module's shared trainee dataset for the lists of the reminder screen, counts
 * the trainees due on a day, and sets the SmsGonderilsin mark for a whole list. Each list opens
 * through reminderReopen, which holds a ReminderBalanceOff for the whole close, SQL change and
 * open. The destructor of that guard puts the session value back on every return path.
 */
#include "messaging/ReminderLists.h"

#include "data/DataModule.h"
#include "data/Transaction.h"

#include <QSqlQuery>
#include <QVariantList>

using namespace Qt::StringLiterals;

namespace {

// A list command switches the automatic balance off while it re-queries, as every
// trainee list does, and puts the user's choice back after.
class ReminderBalanceOff
{
public:
    // The user's value is saved before it is overwritten, so the destructor can restore it even if
    // open() fails.
    explicit ReminderBalanceOff(TDataModule1 &dm)
        : m_session(dm.session()), m_was(m_session.OTOMATIKBAKIYEHESAPLAMAKULLAN)
    {
        m_session.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Hayır"_s;
    }
    ~ReminderBalanceOff() { m_session.OTOMATIKBAKIYEHESAPLAMAKULLAN = m_was; }
    ReminderBalanceOff(const ReminderBalanceOff &) = delete;
    ReminderBalanceOff &operator=(const ReminderBalanceOff &) = delete;

private:
    SessionValues &m_session;
    QString m_was;
};

// Parameters are cleared before the new SQL is set, so a :gun binding from the due-day list never
// carries over. The day is bound only when valid, so openAll and openMarked run without
// parameters.
bool reminderReopen(TDataModule1 &dm, const QString &sql, const QVariant &day = QVariant())
{
    const ReminderBalanceOff off(dm);
    Dataset *k = dm.ZQuery_Kursiyerler;
    k->close();
    k->clearParams();
    k->setSql(sql);
    if (day.isValid())
        k->setParam(u"gun"_s, day);
    return k->open();
}

} // namespace

namespace ReminderLists {

bool openDueOn(TDataModule1 &dm, const QDate &day)
{
    return reminderReopen(dm, u"SELECT * FROM kursiyerler WHERE Hatirlatma_Tarihi = :gun ORDER BY id"_s, day);
}

bool openAll(TDataModule1 &dm)
{
    return reminderReopen(dm, u"SELECT * FROM kursiyerler order by ID"_s);
}

bool openMarked(TDataModule1 &dm)
{
    return reminderReopen(dm, u"SELECT * FROM kursiyerler WHERE SmsGonderilsin = 'Evet' ORDER BY id"_s);
}

int countDueOn(TDataModule1 &dm, const QDate &day)
{
    // This runs a separate query on the database and leaves the shared dataset and its current row
    // untouched.
    QSqlQuery q(dm.database());
    q.prepare(u"SELECT COUNT(*) FROM kursiyerler WHERE Hatirlatma_Tarihi = ?"_s);
    q.addBindValue(day);
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool markAll(Dataset &list, const QString &value, QString *error)
{
    // Pending edits are finished first, so the ids are read from saved rows; a failure here
    // changes nothing.
    if (!list.endEdit())
        return false;
    QVariantList ids;
    for (int r = 0; r < list.recordCount(); ++r)
        ids << list.value(r, u"id"_s);
    constexpr int Batch = 500;
    {
        Transaction t(list.database());
        // The ids go out in chunks of 500. For example, 1200 rows give three UPDATEs with 500, 500
        // and 200 keys, and each UPDATE binds the value first and then its keys.
        for (qsizetype i = 0; i < ids.size(); i += Batch) {
            const QVariantList part = ids.mid(i, Batch);
            QStringList marks(part.size(), u"?"_s);
            QSqlQuery q(list.database());
            q.prepare(u"UPDATE kursiyerler SET SmsGonderilsin = ? WHERE id IN ("_s + marks.join(u',') +
                      u")"_s);
            q.addBindValue(value);
            for (const QVariant &id : part)
                q.addBindValue(id);
            // An early return leaves the block without reaching commit().
            if (!Transaction::exec(q, error))
                return false;
        }
        if (!t.commit())
            return false;
    }
    // The list is read again only after the commit, so it shows the new marks.
    return list.refresh();
}

} // namespace ReminderLists
