#pragma once

#include "data/Money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class Dataset;

// A payment brought on an instalment row, posted to the cash register with it.
struct TahsilatGirdisi
{
    int okNo = 0;
    Money getirdigiMiktar;
    QDate getirdigiTarih;
    QString tahsilatTuru;
    QString odemeTuru;
    QString aciklama;
};

struct TahsilatSonucu
{
    enum class Kasa {
        Yok,          // nothing to post
        Eklendi,      // a new cash row
        Duzeltildi,   // the linked cash row corrected
        Silindi,      // payment taken back: the linked cash row marked deleted
        Bulunamadi,   // the linked cash row is missing
        SilinmisYeni, // the linked row was deleted earlier: a new one was made
    };
    bool ok = false;
    QString hata;
    Kasa kasa = Kasa::Yok;
    int kasaId = 0;
    QString odendiMi;
    // The message to show the user (empty: nothing to say).
    QString mesaj() const;
};

struct MakbuzNumarasi
{
    QString seri;
    QString no;
};

class Tahsilat
{
public:
    // "Evet" when brought covers due, "Eksik" when partly, "Hayır" when nothing.
    static QString odemeDurumu(Money borc, Money getirdigi);

    // The amount due of a row after its price or quantity changed: the new amount to
    // set without asking, or nullopt when the user must be asked (the old amount
    // differs) — then *soru holds the question.
    static std::optional<Money> fiyatMiktarTutari(std::optional<Money> eski, Money fiyat, Money miktar,
                                                  QString *soru);

    // Why a payment cannot be stored as typed; empty when it can.
    static QString girdiHatasi(const TahsilatGirdisi &g);

    // Stores the payment, its cash row and the trainee's totals, all or nothing.
    static TahsilatSonucu kaydet(QSqlDatabase db, const TahsilatGirdisi &g, const QString &kullanici);
    // Saves the instalment row being edited in `odeme` (the payment panel's row) and
    // stores its payment as kaydet() does, in one transaction. Nothing when the row
    // was not written: *hata then holds what to show, empty when the dataset has
    // reported its failed save itself. When the payment fails after the row was
    // posted, everything is rolled back and an edited row is put back into the
    // editor with what was typed.
    static std::optional<TahsilatSonucu> satiriKaydet(QSqlDatabase db, Dataset &odeme,
                                                      const QString &kullanici, QString *hata);

    // Deletes an instalment row, marks its cash row deleted and recomputes the
    // trainee's totals, all or nothing.
    static bool sil(QSqlDatabase db, int okNo, QString *error);

    // Stores the brought amount in words ("TL"/"Krş") on the row.
    static bool makbuzYaziyla(QSqlDatabase db, int okNo, QString *error);
    // Draws the next receipt number and stores it with the series on the row; a row
    // that has one already keeps it.
    static std::optional<MakbuzNumarasi> makbuzNumarala(QSqlDatabase db, int okNo, QString *error);
    // The receipt template filled with the row, its trainee and the course, as a PDF.
    static bool makbuzPdf(QSqlDatabase db, int okNo, const QString &templatePath, const QString &pdfPath,
                          QString *error);

private:
    static TahsilatSonucu kaydetBirKez(QSqlDatabase db, const TahsilatGirdisi &g, const QString &kullanici);
    static bool silBirKez(QSqlDatabase db, int okNo, QString *error);
    static std::optional<MakbuzNumarasi> makbuzNumaralaBirKez(QSqlDatabase db, int okNo, QString *error);
};
