#pragma once

#include "data/Money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

struct FaturaSatiri
{
    QString stokKodu; // empty for a free-text line; otherwise must name a product
    QString stokAdi;  // taken from the product when empty
    Money miktar = Money::fromLira(1);
    QString birimi;
    Money birimFiyati;
    Money kdv;
    Money kalemYuzdeIndirimi;
};

struct FaturaBaslik
{
    int gc = 1;            // 1 sales, -1 purchase, 0 neither
    QString faturaBelgeNo; // sales: drawn when empty; purchase: the supplier's number
    QString cariKodu;
    QString cariAdi;
    QDateTime faturaTarihi;
    QDateTime vadeTarihi;
    QString faturaAdresi;
    QString vergiDairesi;
    QString vergiNumarasi;
    QString aciklama;
    QString aciklama1;
    QString aciklama2;
    QString depoAdi = QStringLiteral("Merkez");
    bool kdvDahil = true;
    QString loginname;
};

// Writing invoices: the header, its lines and the number drawn for it go to the
// database together or not at all.
class Fatura
{
public:
    struct Sonuc
    {
        bool ok = false;
        QString belgeNo;
        // Turkish text for the user when ok is false.
        QString hata;
        // The instalment already had an invoice; belgeNo is that invoice's number.
        bool dahaOnceKesilmis = false;
    };

    // What the customer picker copies into the header: the trainee of a sales
    // invoice, the company of a purchase invoice.
    struct Cari
    {
        QString adres;
        QString vergiDairesi;
        QString vergiNo;
        QString telefon;
    };
    static std::optional<Cari> cari(QSqlDatabase db, int gc, const QString &kod);

    static QString alisBelgeNoMesaji();
    // Another invoice of the kind (a purchase: of the same supplier) has the number.
    static QString numaraKullanimdaMesaji(int gc);
    static QString kursUcretiYokMesaji();

    // Checks the lines and writes header and lines; a sales invoice without a number
    // draws the next `KFaturaNo`.
    static Sonuc kaydet(QSqlDatabase db, FaturaBaslik baslik, QList<FaturaSatiri> satirlar);

    // The sales invoice of one instalment row (`odeme`.`OKNo`): the row is marked as
    // invoiced with the drawn number, the invoice gets one "KURS ÜCRETİ" line at the
    // row's `OFaturaMiktari` (VAT included), and the trainee's `Fatura_No` is set.
    // Deletes an invoice header (by `id`) with the lines of its number, together.
    static Sonuc sil(QSqlDatabase db, qint64 faturaId);

    // `ekrandaki`, when given, brings the title, address, tax office, tax number and
    // phone as they stand on an unsaved registration form, instead of the stored ones.
    static Sonuc taksittenKes(QSqlDatabase db, qint64 okno, const QString &loginname = QString(),
                              const FaturaBaslik *ekrandaki = nullptr);
};
