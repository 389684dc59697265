/*
 * Builds and opens the SQL of the candidate screens on the datasets of TDataModule1. Two
 * caption-to-column tables turn the captions offered for search and sort into columns of
 * `adaylar`. Only such a column is spliced into the SQL text, while the searched value always goes
 * in as the `:deger` parameter. openCandidateQuery is the shared path: it closes the dataset,
 * clears its parameters, sets the SQL and opens it. removeCurrent deletes a candidate with its
 * interviews inside a transaction retried on lock conflicts, then refreshes whichever candidate
 * lists are open.
 */
#include "contacts/Candidates.h"

#include "data/DataModule.h"
#include "data/ListQueries.h"
#include "data/Transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// Pairs a caption shown to the user with the `adaylar` column it stands for.
struct CandidateChoice
{
    QString caption;
    QString column;
};

const QList<CandidateChoice> &candidateSearchTable()
{
    // Built once on first use. The order here is the order the choices are offered. The search
    // table ends with "TC Kimlik No" and the sort table with "Kayıt Tarihi" instead.
    static const QList<CandidateChoice> t = {
        {u"Adı Soyadı"_s, u"Adi_Soyadi"_s},
        {u"Açıklama"_s, u"aciklama"_s},
        {u"Telefon"_s, u"tel1"_s},
        {u"İlgilendiği Program"_s, u"ilgilendigi_program"_s},
        {u"TC Kimlik No"_s, u"CuzdanTCKimlikNo"_s},
    };
    return t;
}

const QList<CandidateChoice> &candidateSortTable()
{
    static const QList<CandidateChoice> t = {
        {u"Adı Soyadı"_s, u"Adi_Soyadi"_s},
        {u"Açıklama"_s, u"aciklama"_s},
        {u"Telefon"_s, u"tel1"_s},
        {u"İlgilendiği Program"_s, u"ilgilendigi_program"_s},
        {u"Kayıt Tarihi"_s, u"Kayit_Tarihi"_s},
    };
    return t;
}

QString candidateColumnOf(const QList<CandidateChoice> &table, const QString &caption)
{
    // A linear scan on the exact caption, where the first match wins. An empty string means the
    // caption is unknown, and callers test for exactly that.
    for (const CandidateChoice &c : table)
        if (c.caption == caption)
            return c.column;
    return QString();
}

// The id breaks ties, so equal names list in the order they were entered.
QString candidateOrder(const QString &alias, const QString &sortChoice)
{
    // With alias "a" and choice "Telefon" this gives " ORDER BY a.tel1, a.id". With no alias and
    // an unknown choice it gives " ORDER BY id".
    const QString column = Candidates::sortColumn(sortChoice);
    const QString p = alias.isEmpty() ? QString() : alias + u'.';
    if (column.isEmpty())
        return u" ORDER BY %1id"_s.arg(p);
    return u" ORDER BY %1%2, %1id"_s.arg(p, column);
}

bool openCandidateQuery(Dataset *d, const QString &sql, const QVariant &value = QVariant())
{
    // Closing and clearing first keeps any parameter of the previous query from carrying over. An
    // invalid value binds nothing, which suits SQL without `:deger`.
    d->close();
    d->clearParams();
    d->setSql(sql);
    if (value.isValid())
        d->setParam(u"deger"_s, value);
    return d->open();
}

} // namespace

namespace Candidates {

QStringList searchChoices()
{
    QStringList l;
    for (const CandidateChoice &c : candidateSearchTable())
        l.append(c.caption);
    return l;
}

QStringList sortChoices()
{
    QStringList l;
    for (const CandidateChoice &c : candidateSortTable())
        l.append(c.caption);
    return l;
}

QString searchColumn(const QString &choice)
{
    return candidateColumnOf(candidateSearchTable(), choice);
}

QString sortColumn(const QString &choice)
{
    return candidateColumnOf(candidateSortTable(), choice);
}

QString likePattern(const QString &value, Match match)
{
    // For "ali", Contains gives "%ali%", StartsWith gives "ali%" and Exact leaves "ali".
    switch (match) {
    case Match::Contains:
        return u'%' + value + u'%';
    case Match::StartsWith:
        return value + u'%';
    case Match::Exact:
        break;
    }
    return value;
}

bool openAll(TDataModule1 &dm, const QString &sortChoice)
{
    return openCandidateQuery(dm.ZQueryAdaylar,
                              u"SELECT * FROM adaylar"_s + candidateOrder(QString(), sortChoice));
}

bool search(TDataModule1 &dm, const QString &searchChoice, const QString &value, Match match,
            const QString &sortChoice)
{
    const QString column = searchColumn(searchChoice);
    // An unknown caption returns false before the dataset is touched, so the list already open
    // stays as it was.
    if (column.isEmpty())
        return false;
    return openCandidateQuery(dm.ZQueryAdaylar,
                              u"SELECT * FROM adaylar WHERE %1 LIKE :deger"_s.arg(column) +
                                  candidateOrder(QString(), sortChoice),
                              likePattern(value, match));
}

bool openWithInterviews(TDataModule1 &dm)
{
    return openCandidateQuery(dm.ZQueryAdaylarGorusmelerFull, ListQueries::adaylarGorusmelerFull() +
                                                                  u" ORDER BY a.Adi_Soyadi, a.id, gr.id"_s);
}

bool searchWithInterviews(TDataModule1 &dm, const QString &searchChoice, const QString &value, Match match,
                          const QString &sortChoice)
{
    // The joined query names the candidate table `a`, and searching it is allowed for these three
    // captions only.
    static const QStringList onThisList = {u"Adı Soyadı"_s, u"Açıklama"_s, u"Telefon"_s};
    if (!onThisList.contains(searchChoice))
        return false;
    // A sort choice outside the three falls back to candidate id. In both cases `gr.id` comes
    // last, keeping each candidate's interviews in entry order.
    const QString order = onThisList.contains(sortChoice) ? candidateOrder(u"a"_s, sortChoice) + u", gr.id"_s
                                                          : u" ORDER BY a.id, gr.id"_s;
    return openCandidateQuery(dm.ZQueryAdaylarGorusmelerFull,
                              ListQueries::adaylarGorusmelerFull() +
                                  u" WHERE a.%1 LIKE :deger"_s.arg(searchColumn(searchChoice)) + order,
                              likePattern(value, match));
}

bool openOne(TDataModule1 &dm, const QVariant &id)
{
    return openCandidateQuery(dm.ZQueryAdaylar, u"SELECT * FROM adaylar WHERE id = :deger"_s, id);
}

bool openInterviewsOfCurrent(TDataModule1 &dm)
{
    Dataset *g = dm.ZQueryAdaylarGorusmeler;
    g->close();
    g->setSql(u"Select * from adaylar_gorusmeler"_s);
    return g->open();
}

bool removeCurrent(TDataModule1 &dm, QString *error)
{
    Dataset *a = dm.ZQueryAdaylar;
    // There must be an open list with a current row; otherwise nothing is deleted and *error says
    // no candidate was chosen.
    if (!a->isOpen() || a->currentRow() < 0) {
        if (error)
            *error = u"Silinecek aday seçilmedi."_s;
        return false;
    }
    // A row still being inserted is not stored yet, so cancelling it counts as removing it and no
    // SQL runs.
    if (a->state() == Dataset::State::Insert) {
        a->cancel();
        return true;
    }
    // Cancelling any pending edit first means the id read next is the one of the stored row.
    a->cancel();
    const QVariant id = a->value(u"id"_s);
    QSqlDatabase db = dm.database();
    // The lambda may run more than once, each time with a fresh Transaction and query. The
    // interviews go first, then the candidate they point to by `adaylar_id`. Any failed step
    // returns false before the commit.
    const bool done = Transaction::retryOnLockConflict(db, [&] {
        Transaction t(db);
        QSqlQuery q(db);
        q.prepare(u"DELETE FROM adaylar_gorusmeler WHERE adaylar_id = ?"_s);
        q.addBindValue(id);
        if (!Transaction::exec(q, error))
            return false;
        q.prepare(u"DELETE FROM adaylar WHERE id = ?"_s);
        q.addBindValue(id);
        if (!Transaction::exec(q, error))
            return false;
        if (!t.commit()) {
            if (error)
                *error = t.lastError();
            return false;
        }
        return true;
    });
    // On failure *error holds the message of the step that failed, and the lists are left
    // unrefreshed.
    if (!done)
        return false;
    // The current list is reloaded, and the two interview lists are reloaded only when open.
    a->refresh();
    if (dm.ZQueryAdaylarGorusmeler->isOpen())
        dm.ZQueryAdaylarGorusmeler->refresh();
    if (dm.ZQueryAdaylarGorusmelerFull->isOpen())
        dm.ZQueryAdaylarGorusmelerFull->refresh();
    return true;
}

} // namespace Candidates
