/*
 * Works out a trainee's instalment totals from the odeme rows and writes them into a dataset.
 * compute sums the due, paid and overdue amounts in one query. computeLocked first locks the
 * trainee through OdemeKayitlari, and storeFromRows recomputes the stored totals in its own
 * transaction, which is retried on lock conflicts.
 */
#include "registration/KursiyerBakiyesi.h"

#include "data/Dataset.h"
#include "data/Transaction.h"
#include "registration/OdemeKayitlari.h"
#include "registration/TaksitPlani.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

KursiyerBakiyesi KursiyerBakiyesi::compute(QSqlDatabase db, const QVariant &traineeId, const QDate &today)
{
    KursiyerBakiyesi b;
    if (traineeId.isNull() || !traineeId.isValid()) {
        b.ok = true; // a row not yet stored has no instalments
        return b;
    }
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Due sums OOdemeMiktari, paid sums OGetirdigiMiktar, and urgent sums the unpaid part of rows
    // dated up to today, with nulls counted as 0. For example, rows (100, 40, dated yesterday) and
    // (100, 0, dated next month) give due 200, paid 40 and urgent 60.
    q.prepare(u"SELECT COALESCE(SUM(COALESCE(OOdemeMiktari, 0)), 0), COALESCE(SUM(COALESCE(OGetirdigiMiktar, "
              u"0)), 0), "
              u"COALESCE(SUM(CASE WHEN OOdemeTarihi <= :gun THEN COALESCE(OOdemeMiktari, 0) - "
              u"COALESCE(OGetirdigiMiktar, 0) ELSE 0 END), 0) FROM odeme WHERE OHKNo = :id"_s);
    // The day is bound as yyyy-MM-dd text and compared against OOdemeTarihi in the database.
    q.bindValue(u":gun"_s, today.toString(u"yyyy-MM-dd"_s));
    q.bindValue(u":id"_s, traineeId);
    if (!q.exec() || !q.next()) {
        b.error = q.lastError().text();
        return b;
    }
    b.due = Money::fromVariant(q.value(0));
    b.paid = Money::fromVariant(q.value(1));
    b.urgent = Money::fromVariant(q.value(2));
    b.ok = true;
    return b;
}

KursiyerBakiyesi KursiyerBakiyesi::computeLocked(QSqlDatabase db, const QVariant &traineeId,
                                                 const QDate &today)
{
    if (!traineeId.isNull() && traineeId.isValid()) {
        KursiyerBakiyesi b;
        // A failed lock returns at once with its error, without summing.
        if (!OdemeKayitlari::kursiyeriKilitle(db, traineeId.toInt(), &b.error))
            return b;
    }
    return compute(db, traineeId, today);
}

bool KursiyerBakiyesi::storeFromRows(QSqlDatabase db, const QVariant &traineeId, QString *error)
{
    if (traineeId.isNull() || !traineeId.isValid())
        return true;
    const int id = traineeId.toInt();
    // The whole transaction, lock included, is the unit that the retry repeats.
    return Transaction::retryOnLockConflict(db, [&] {
        Transaction t(db);
        if (!t.isActive()) {
            if (error)
                *error = t.lastError();
            return false;
        }
        if (!OdemeKayitlari::kursiyeriKilitle(db, id, error) ||
            !TaksitPlani::toplamlariHesapla(db, id, error))
            return false;
        if (!t.commit()) {
            if (error)
                *error = t.lastError();
            return false;
        }
        return true;
    });
}

void KursiyerBakiyesi::toComputed(Dataset &k) const
{
    // Without a current row, nothing is written.
    const int row = k.currentRow();
    if (row < 0)
        return;
    k.setComputedValue(row, u"calc2ToplamUcret"_s, QVariant::fromValue(due));
    k.setComputedValue(row, u"calc2ToplamOdenen"_s, QVariant::fromValue(paid));
    k.setComputedValue(row, u"calc2ToplamKalan"_s, QVariant::fromValue(remaining()));
    k.setComputedValue(row, u"calc2AcilOdenmesiGereken"_s, QVariant::fromValue(urgent));
}

void KursiyerBakiyesi::toStored(Dataset &k) const
{
    // Only sets the values; the caller posts the row.
    k.setValue(u"ToplamKursUcreti"_s, QVariant::fromValue(due));
    k.setValue(u"OdenenKursUcreti"_s, QVariant::fromValue(paid));
    k.setValue(u"KalanBakiye"_s, QVariant::fromValue(remaining()));
}
