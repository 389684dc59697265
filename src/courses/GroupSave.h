#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class TDataModule1;

// Saving a group card: the group row through its record rules, then its trainees
// take the group's state, period, programme, course type and dates, all in one
// transaction. A group the rules refuse touches no trainee.
class GroupSave
{
public:
    enum class Result { Saved, Refused, Failed };

    static Result save(TDataModule1 &dm, QString *error = nullptr);
    // "Evet" unless the state is exactly "Başlamadı".
    static QString sertifikaAlabilir(const QString &groupState);
    // Employment kind of a teacher by its key; empty when there is none.
    static QString teacherEmployment(QSqlDatabase db, const QVariant &teacherId);
};
