/*
 * Points datasets and models at fixed queries over trainees, their payments, the detail tables and
 * interviews. Each open function sets the SQL and named parameters, then opens the dataset and
 * returns the result of that open. The direct reads run their own QSqlQuery on the connection
 * passed in.
 */
#include "registration/KayitListeleri.h"

#include "data/DataModule.h"
#include "data/ListQueries.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

using namespace Qt::StringLiterals;

bool openGroupTrainees(TDataModule1 &dm, const QVariant &groupNo)
{
    Dataset *k = dm.ZQuery_Kursiyerler;
    // COALESCE makes a null KaydiSilindi count as not deleted, so only rows marked "Evet" are left
    // out.
    k->setSql(u"SELECT * FROM kursiyerler WHERE GrupKayitNo = :grup AND COALESCE(KaydiSilindi, '') <> 'Evet' "
              u"ORDER BY id"_s);
    k->setParam(u"grup"_s, groupNo);
    return k->open();
}

bool openTrainee(TDataModule1 &dm, const QVariant &traineeId)
{
    Dataset *k = dm.ZQuery_Kursiyerler;
    k->setSql(u"SELECT * FROM kursiyerler WHERE id = :id"_s);
    k->setParam(u"id"_s, traineeId);
    return k->open();
}

bool openTraineePayments(Dataset &payments, const QVariant &traineeId)
{
    payments.setSql(u"SELECT * FROM odeme WHERE OHKNo = :kursiyer ORDER BY OTaksitNo"_s);
    payments.setParam(u"kursiyer"_s, traineeId);
    return payments.open();
}

bool openTraineeDetails(Dataset &rows, KursiyerDetayi detail, const QVariant &traineeId)
{
    QString table;
    // The table name comes only from this switch, so no text from the caller reaches the SQL.
    switch (detail) {
    case KursiyerDetayi::Kitaplar:
        table = u"kursiyerler_verilenkitaplar"_s;
        break;
    case KursiyerDetayi::SinavSonuclari:
        table = u"kursiyerler_sinav_sonuclari"_s;
        break;
    case KursiyerDetayi::GelmedigiGunler:
        table = u"kursiyerler_gelmedigi_gunler"_s;
        break;
    }
    rows.setSql(u"select * from "_s + table + u" where kursiyerler_id = :kid order by id"_s);
    // A missing id binds -1, so the query still opens, with no rows unless a detail row carries
    // that id.
    rows.setParam(u"kid"_s, traineeId.isValid() && !traineeId.isNull() ? traineeId : QVariant(-1));
    return rows.open();
}

void setUpIdentityInterviews(Dataset &interviews)
{
    interviews.setSql(ListQueries::adaylarGorusmelerFull() + u" WHERE a.CuzdanTCKimlikNo = :tc"_s);
    // Shown only: the grid never writes.
    interviews.setBaseTable(QString());
}

bool openIdentityInterviews(Dataset &interviews, const QString &identityNo)
{
    // Needs setUpIdentityInterviews first, since that sets the query that names :tc.
    interviews.setParam(u"tc"_s, identityNo);
    return interviews.open();
}

std::optional<KursiyerToplamlari> traineeTotals(QSqlDatabase db, int traineeId)
{
    QSqlQuery q(db);
    // High precision keeps decimal columns from passing through double before Money reads them.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(u"SELECT CuzdanAdiSoyadi, ToplamKursUcreti, OdenenKursUcreti, KalanBakiye FROM kursiyerler "
              u"WHERE id = ?"_s);
    q.addBindValue(traineeId);
    // A failed query and an unknown id both give nullopt.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return KursiyerToplamlari{q.value(0).toString(), Money::fromVariant(q.value(1)),
                              Money::fromVariant(q.value(2)), Money::fromVariant(q.value(3))};
}

void loadTraineeRow(QSqlQueryModel &model, QSqlDatabase db, int traineeId)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT * FROM kursiyerler WHERE id = ?"_s);
    q.addBindValue(traineeId);
    q.exec();
    // The executed query moves into the model, which then holds its result rows.
    model.setQuery(std::move(q));
}
