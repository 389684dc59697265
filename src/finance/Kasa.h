#pragma once

#include "data/Money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// A cash-in row of a payment ("Kasa Girişi").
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

// Rules of the cash register `kasa`, and its one writer: every statement that writes
// the table is here. The writes run inside the caller's transaction, keep the server's
// error number for Transaction::retryOnLockConflict() and report a failure in *error.
class Kasa
{
public:
    // Adds a live cash-in row stamped with the current time; its id.
    static std::optional<int> ekle(QSqlDatabase db, const YeniKasa &k, QString *error);
    // Rewrites a cash-in row with a payment's new date, amount and kinds (only
    // `tarih`, `giris`, `odemeTipi`, `odemeTuru` and `aciklama` are read).
    static bool girisiDuzelt(QSqlDatabase db, int id, const YeniKasa &k, QString *error);
    // A carry-over record ("Kasa Devir"): no money moves, the till's amount is kept
    // as `devir_miktar`. Stamped with the current date and time; its id.
    static std::optional<int> devirEkle(QSqlDatabase db, const QString &aciklama, Money devir,
                                        const QString &kullanici, QString *error);
    // Marks a row deleted; rows are never removed, they are the register's history.
    static bool silindiYap(QSqlDatabase db, int id, QString *error);
    // Locks a row for the caller's transaction. Empty when there is no such row (or
    // the read failed: *failed); otherwise whether it is marked deleted.
    static std::optional<bool> silinmisMi(QSqlDatabase db, int id, bool *failed, QString *error);

    // What the cash toolbar's delete did with a row.
    enum class GeciciSilme { Silindi, ZatenSilinmis, OdemeyeAit, Yok, Hata };
    // Marks a hand-entered row deleted, all in one transaction; the row of a
    // trainee's payment is left to the payment panel, which keeps both in step.
    static GeciciSilme geciciSil(QSqlDatabase db, int id, QString *error);
    // Whether the row was posted by a trainee's payment (an instalment points at it).
    static std::optional<bool> odemeyeAitMi(QSqlDatabase db, int id, QString *error = nullptr);
    static QString odemeyeAitMesaji();

    // In minus out; a missing amount counts 0. The carry-over amount stays out.
    static Money kalanTutari(std::optional<Money> giris, std::optional<Money> cikis);

    // Receipt template of a movement by its kind; empty for a carry-over.
    static QString makbuzSablonu(const QString &islemTipi);

    // Name of the company with the code, cut to the length of `isimsoy`; nullopt
    // when no company has it.
    static std::optional<QString> firmaIsmi(QSqlDatabase db, const QString &kod);

    // Till balance: cash in minus cash out over the rows not deleted, paid in cash
    // (and by credit card when asked). One aggregate query, exact to the kuruş.
    static std::optional<Money> DevirTutariniHesapla(QSqlDatabase db, bool krediKartiDahil,
                                                     QString *error = nullptr);
};
