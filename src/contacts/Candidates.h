#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class TDataModule1;

// Candidates (`adaylar`) and their interviews (`adaylar_gorusmeler`): the queries of
// the candidate lists and search, and the delete that takes a candidate with its
// interviews.
namespace Candidates {

enum class Match { Contains, StartsWith, Exact };

// Captions of the search column and the sort choices, in the order offered.
QStringList searchChoices();
QStringList sortChoices();
// Column of `adaylar` behind a choice; empty for an unknown one.
QString searchColumn(const QString &choice);
QString sortColumn(const QString &choice);
// The LIKE pattern of a value for a match; the value's own % and _ stay wildcards.
QString likePattern(const QString &value, Match match);

// `ZQueryAdaylar` with every candidate, in the order of the sort choice.
bool openAll(TDataModule1 &dm, const QString &sortChoice);
// `ZQueryAdaylar` with the candidates whose chosen column matches the value.
bool search(TDataModule1 &dm, const QString &searchChoice, const QString &value, Match match,
            const QString &sortChoice);
// `ZQueryAdaylarGorusmelerFull`: every candidate joined with its interviews.
bool openWithInterviews(TDataModule1 &dm);
// The same join for the candidates that match; only "Adı Soyadı", "Açıklama" and
// "Telefon" search this list (false, running nothing, for the others), and only these
// three order it.
bool searchWithInterviews(TDataModule1 &dm, const QString &searchChoice, const QString &value, Match match,
                          const QString &sortChoice);
// `ZQueryAdaylar` with the one candidate of an id.
bool openOne(TDataModule1 &dm, const QVariant &id);
// `ZQueryAdaylarGorusmeler` as the detail of the current candidate.
bool openInterviewsOfCurrent(TDataModule1 &dm);

// Deletes the current candidate and exactly its interviews (by `adaylar_id`) in one
// transaction, then drops them from the open lists. False with *error when nothing
// was deleted.
bool removeCurrent(TDataModule1 &dm, QString *error = nullptr);

} // namespace Candidates
