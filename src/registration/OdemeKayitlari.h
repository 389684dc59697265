#pragma once

#include "data/Money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <optional>

// Row writes shared by the plan and the payments; each runs inside the caller's
// transaction and reports a failure through *error.
namespace OdemeKayitlari {

struct Kursiyer
{
    int id = 0;
    QString adiSoyadi;
    QString tcKimlikNo;
};

struct YeniOdeme
{
    int kursiyerId = 0;
    QString tahsilatTuru;
    Money odemeMiktari;
    QDate odemeTarihi;
    QString yaziyla;
    std::optional<Money> getirdigiMiktar; // set only for rows paid at once
    QDate getirdigiTarih;
    QString odendiMi;
};

// Every write that touches a trainee's payment rows locks the trainee's row first,
// so two PCs queue up on it instead of locking rows in different orders.
bool kursiyeriKilitle(QSqlDatabase db, int kursiyerId, QString *error);
std::optional<Kursiyer> kursiyer(QSqlDatabase db, int id, QString *error);
int kdvOrani(QSqlDatabase db);
// Next `OTaksitNo` of the trainee: its highest + 1, so a deleted row never makes a
// number come twice. Call it with the trainee's row locked (kursiyeriKilitle).
std::optional<int> siradakiTaksitNo(QSqlDatabase db, int kursiyerId, QString *error);
std::optional<int> odemeEkle(QSqlDatabase db, const YeniOdeme &o, int taksitNo, int kdv, QString *error);

} // namespace OdemeKayitlari
