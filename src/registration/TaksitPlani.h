#pragma once

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// A trainee's fee split into an optional down payment and equal instalments.
struct TaksitPlaniGirdisi
{
    QDate ilkTaksitTarihi;
    bool aylik = true;
    int sureGun = 0; // days between instalments when not monthly
    Money toplamKursUcreti;
    int taksitSayisi = 0;
    QString taksitTuru;
    Money pesinat;
    QString pesinatTuru;
    QDate pesinatTarihi;
};

struct TaksitSatiri
{
    QDate vade;
    Money tutar;
};

class TaksitPlani
{
public:
    static const QString TKrediKarti;

    // The one list of payment types, in the order the screens show it.
    static QStringList odemeTurleri();

    // Whole number typed in a text box; nullopt with a Turkish message otherwise.
    static std::optional<int> tamSayi(const QString &text, QString *error);

    // Empty when the plan can be made; otherwise the message to show.
    static QString dogrula(const TaksitPlaniGirdisi &g);

    // (T - D) / n rounded half to even to 0.0001; every instalment gets it.
    static Money taksitTutari(Money toplam, Money pesinat, int n);
    static QList<QDate> vadeler(QDate ilk, int n, bool aylik, int sureGun);
    static QList<TaksitSatiri> satirlar(const TaksitPlaniGirdisi &g);
    // The down-payment question: the amount as a plain number in Turkish notation.
    static QString pesinatSorusu(Money pesinat);
    // " TL" / " KR" words stored with each planned row.
    static QString yaziyla(Money amount);

    // The down payment as a paid row plus its cash row, linked both ways, all or
    // nothing. Returns the cash row's id.
    static std::optional<int> pesinatiKaydet(QSqlDatabase db, int kursiyerId, const TaksitPlaniGirdisi &g,
                                             const QString &kullanici, QString *error);
    // The whole plan in one transaction: the down payment with its cash row when
    // `pesinatKasaya` (and D > 0), the trainee's running totals, every instalment row
    // and the stored totals. Returns the down payment's cash row id, or 0 when none
    // was made; nothing on failure, and then nothing of the plan is stored.
    static std::optional<int> planiKaydet(QSqlDatabase db, int kursiyerId, const TaksitPlaniGirdisi &g,
                                          bool pesinatKasaya, const QString &kullanici, QString *error);
    // The trainee's running totals and every instalment row, all or nothing.
    static bool taksitleriKaydet(QSqlDatabase db, int kursiyerId, const TaksitPlaniGirdisi &g,
                                 QString *error);

    // Stored totals of a trainee from all its rows: due, paid and the balance.
    static bool toplamlariHesapla(QSqlDatabase db, int kursiyerId, QString *error);
    // The trainee's stored `OdemeTuru`, trimmed; empty when none or unreadable.
    static QString odemeTuru(QSqlDatabase db, int kursiyerId);

private:
    static std::optional<int> pesinatiKaydetBirKez(QSqlDatabase db, int kursiyerId,
                                                   const TaksitPlaniGirdisi &g, const QString &kullanici,
                                                   QString *error);
    static bool taksitleriKaydetBirKez(QSqlDatabase db, int kursiyerId, const TaksitPlaniGirdisi &g,
                                       QString *error);
};
