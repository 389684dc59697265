#pragma once

#include "data/Money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTime>
#include <functional>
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

struct YeniKasa
{
    QDate tarih;
    int musid = 0;
    Money giris;
    QString isimsoy;
    int satislarId = 0;
    QString aciklama;
    QString odemeTipi;
    QString odemeTuru;
    QString kullanici;
};

bool run(QSqlQuery &q, QString *error);
// Server error number of the last statement run() saw fail on this thread; 0 when none.
int sonHataKodu();
// Runs a unit of work that opens its own transaction, and runs it again when the
// server broke a deadlock by rolling it back (1213) or a lock wait timed out (1205).
// Inside an outer transaction nothing is repeated: the outer work is gone too.
bool kilitCakismasindaTekrarla(QSqlDatabase db, const std::function<bool()> &is);
// Every write that touches a trainee's payment rows locks the trainee's row first,
// so two PCs queue up on it instead of locking rows in different orders.
bool kursiyeriKilitle(QSqlDatabase db, int kursiyerId, QString *error);
std::optional<Kursiyer> kursiyer(QSqlDatabase db, int id, QString *error);
int kdvOrani(QSqlDatabase db);
// Next `OTaksitNo` of the trainee: its number of rows + 1.
std::optional<int> siradakiTaksitNo(QSqlDatabase db, int kursiyerId, QString *error);
std::optional<int> odemeEkle(QSqlDatabase db, const YeniOdeme &o, int taksitNo, int kdv, QString *error);
std::optional<int> kasaEkle(QSqlDatabase db, const YeniKasa &k, QString *error);

} // namespace OdemeKayitlari
