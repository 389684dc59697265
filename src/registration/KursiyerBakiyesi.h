#pragma once

#include "data/Money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVariant>

class Dataset;

// The fee figures of one trainee, summed from its `odeme` rows; a missing amount
// counts 0.
struct KursiyerBakiyesi
{
    Money due;    // sum of OOdemeMiktari
    Money paid;   // sum of OGetirdigiMiktar
    Money urgent; // due minus paid over the rows due on or before the given day
    bool ok = false;
    QString error;

    Money remaining() const { return due - paid; }

    // One statement; the trainee's id and the day are bound parameters.
    static KursiyerBakiyesi compute(QSqlDatabase db, const QVariant &traineeId, const QDate &today);
    // As compute(), with the trainee's row locked first (SELECT ... FOR UPDATE), so no
    // payment can change the sums until the caller's transaction ends. Call it inside
    // that transaction.
    static KursiyerBakiyesi computeLocked(QSqlDatabase db, const QVariant &traineeId, const QDate &today);
    // Recomputes the stored totals from the trainee's rows as the database holds
    // them, in one transaction of its own; nothing to do for a row not yet stored.
    static bool storeFromRows(QSqlDatabase db, const QVariant &traineeId, QString *error);
    // Writes the four computed columns of the current trainee row (no post).
    void toComputed(Dataset &trainees) const;
    // Writes the stored totals ToplamKursUcreti, OdenenKursUcreti, KalanBakiye.
    void toStored(Dataset &trainees) const;
};
