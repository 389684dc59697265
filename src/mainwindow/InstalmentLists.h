#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <optional>

class Dataset;

// The instalment lists of the "Taksitler" group: one row per `odeme` row with its
// trainee and group.
namespace InstalmentLists {

enum class Durum { Odenenler, Odenmeyenler, Eksik, Tumu };
enum class AramaKolonu { AdiSoyadi, TaksitOdemeTarihi, OdendigiTarih };
enum class Eslesme { IcindeOlan, IleBaslayan, Aynen };

struct Sorgu
{
    QString sql;
    QVariantMap params;
};

// The list mode text kept in `TaksitListeKipi`.
QString kip(Durum d);
Sorgu durumListesi(Durum d);
Sorgu gunListesi(QDate gun);
// Unpaid or partly paid rows whose due date has passed, oldest first.
Sorgu gecikenler(QDate bugun);
Sorgu pencereli(int baslangic, int adet);
Sorgu adAramasi(const QString &deger, Eslesme e, int baslangic, int adet);
Sorgu tarihAramasi(AramaKolonu kolon, QDate bas, QDate bit);

// Closes the dataset, sets the query with its parameters and opens it again.
bool uygula(Dataset &d, const Sorgu &s);

QString baslik(const QString &kip, QDate seciliGun, int adet);

struct Renk
{
    QColor yazi;
    QColor zemin;
};
Renk satirRengi(const QString &odendiMi);

struct PesinatSonucu
{
    int eklenen = 0;
    int atlanan = 0; // already recorded by an earlier run
};
// Records each listed group's trainees' down payments as paid rows, once only, and
// recomputes `OdenenKursUcreti` over all of each trainee's rows. Each trainee is
// written all or nothing.
std::optional<PesinatSonucu> pesinatlariIsle(QSqlDatabase db, const QList<int> &grupNolari, QDate bugun,
                                             QString *error);

} // namespace InstalmentLists
