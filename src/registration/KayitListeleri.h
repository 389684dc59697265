#pragma once

#include "data/Money.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

class Dataset;
class QSqlQueryModel;
class TDataModule1;

// The trainee lists and reads the screens need, each a named query. The `open...`
// functions set the query of a dataset and open it; a caller that wants the dataset
// closed or its parameters cleared first does so itself.

// `ZQuery_Kursiyerler`: the trainees of a group not marked deleted, in the order entered.
bool openGroupTrainees(TDataModule1 &dm, const QVariant &groupNo);
// `ZQuery_Kursiyerler`: one trainee.
bool openTrainee(TDataModule1 &dm, const QVariant &traineeId);
// The instalment and payment rows of a trainee, by instalment number.
bool openTraineePayments(Dataset &payments, const QVariant &traineeId);

// The detail tabs of the registration form, each over its own table.
enum class KursiyerDetayi { Kitaplar, SinavSonuclari, GelmedigiGunler };
// The rows of a trainee in a detail table; no id shows no rows.
bool openTraineeDetails(Dataset &rows, KursiyerDetayi detail, const QVariant &traineeId);

// The candidate interviews of one identity number (the reminder tab), shown only:
// the query is set once, then opened for a number.
void setUpIdentityInterviews(Dataset &interviews);
bool openIdentityInterviews(Dataset &interviews, const QString &identityNo);

// Name and stored totals of a trainee, for the balance line of the payment panel.
struct KursiyerToplamlari
{
    QString adiSoyadi;
    Money toplam;
    Money odenen;
    Money kalan;
};
std::optional<KursiyerToplamlari> traineeTotals(QSqlDatabase db, int traineeId);

// The whole row of a trainee into a model a report reads.
void loadTraineeRow(QSqlQueryModel &model, QSqlDatabase db, int traineeId);
