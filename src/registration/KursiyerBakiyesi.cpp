#include "registration/KursiyerBakiyesi.h"

#include "data/Dataset.h"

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
    q.prepare(u"SELECT COALESCE(SUM(COALESCE(OOdemeMiktari, 0)), 0), COALESCE(SUM(COALESCE(OGetirdigiMiktar, "
              u"0)), 0), "
              u"COALESCE(SUM(CASE WHEN OOdemeTarihi <= :gun THEN COALESCE(OOdemeMiktari, 0) - "
              u"COALESCE(OGetirdigiMiktar, 0) ELSE 0 END), 0) FROM odeme WHERE OHKNo = :id"_s);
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

void KursiyerBakiyesi::toComputed(Dataset &k) const
{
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
    k.setValue(u"ToplamKursUcreti"_s, QVariant::fromValue(due));
    k.setValue(u"OdenenKursUcreti"_s, QVariant::fromValue(paid));
    k.setValue(u"KalanBakiye"_s, QVariant::fromValue(remaining()));
}
