#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class Dataset;
struct SessionValues;

// The trainee and group list commands of the main window: their queries, the soft
// delete, the renumbering and the group delete. Every typed value is bound; column
// names come only from the fixed choices below.
class TraineeLists
{
public:
    enum class Match { Icinde, Baslayan, Aynen };

    // Switches the automatic balance computation off for a list command and puts back
    // the value it found when it goes out of scope, also when the command fails.
    class BalanceSuspend
    {
    public:
        explicit BalanceSuspend(SessionValues &session);
        ~BalanceSuspend();
        BalanceSuspend(const BalanceSuspend &) = delete;
        BalanceSuspend &operator=(const BalanceSuspend &) = delete;

    private:
        SessionValues &m_session;
        QString m_found;
    };

    // Choices of the search panel, as shown.
    static QStringList searchColumns();
    static QStringList sortChoices();
    static QString deletedMarker(); // "SİLİNEN"

    // LIKE pattern of a typed value for a match mode.
    static QString pattern(const QString &value, Match mode);
    // Column of a search choice; empty for "Telefon" and anything unknown.
    static QString searchColumn(const QString &choice);
    // ORDER BY clause of a sort choice ("" for none).
    static QString orderClause(const QString &sortChoice);

    // Trainee list commands on the shared trainee dataset.
    static bool allTrainees(Dataset &k);
    static bool groupTrainees(Dataset &k, const QVariant &groupNo, bool withDeleted = false);
    static bool preRegistered(Dataset &k);
    static bool sortAll(Dataset &k, const QString &sortChoice);
    // "Ara": window = (start, count) of the instalment window.
    static bool search(Dataset &k, const QString &columnChoice, const QString &value, Match mode,
                       const QString &sortChoice, int start, int count);

    // Group list: state "" lists all groups.
    static bool groups(Dataset &g, const QString &state);

    // Header of the trainee list for the current group row and a trainee count.
    static QString traineeHeader(const Dataset &group, int traineeCount);
    static QString groupHeader(int groupCount);
    // A list that is not one group's (a search, all trainees): its title and count.
    static QString listHeader(const QString &title, int traineeCount);

    // Soft delete of the current trainee row, then renumbering of the list.
    static bool softDelete(Dataset &k, QString *error = nullptr);
    // SiraNo := 1, 2, 3, ... in the list's current order, for the listed trainees of
    // the current trainee's group only; writes nothing but `SiraNo`.
    static bool renumber(Dataset &k, QString *error = nullptr);
    // Deletes the group, its trainees and every row that points to them, all or
    // nothing. Cash rows stay: they are the register's history.
    static bool deleteGroup(QSqlDatabase db, const QVariant &groupNo, QString *error = nullptr);
};
