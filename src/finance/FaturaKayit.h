#pragma once

#include "data/Money.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

class Dataset;

// What the invoice screen does to the shared header and line datasets: filling a
// line from a product, checking and computing a line before it is saved, and
// summing the lines into the header. No widgets here, so it is tested headless.
namespace FaturaKayit {

// A product chosen by name: code, unit "Adet", VAT, the sale price on a sales
// line and the purchase price otherwise, the price without VAT. False when no
// product has that name; the line then gets empty code and zero prices.
bool urunAdiSecildi(Dataset &satir, QSqlDatabase db, const QString &ad);

// A typed stock code makes a course-fee line ("Kurs Ücreti", 18 %, price 1) with
// the product's discount, for the user to type the real price. An unknown code
// changes nothing and answers false with a message in *hata.
bool stokKoduYazildi(Dataset &satir, QSqlDatabase db, const QString &kod, QString *hata = nullptr);

// Why the current line may not be saved, or empty: quantity not above zero, VAT
// outside 0-100, a stock code that names no product.
QString satirHatasi(const Dataset &satir, QSqlDatabase db);

// "Evet" in `kdv_dahil_mi`; a header that says nothing counts as VAT included,
// as the course sells at prices with VAT.
bool kdvDahilMi(const Dataset &baslik);

// Amount, VAT, net and line total of the current line from quantity, price and
// rate; the line must be in edit or insert mode.
void satirHesapla(Dataset &satir, bool kdvDahil);

// Header totals from every line in `satirlar` and the grand total in words; puts
// the header into edit mode when needed and leaves posting to the caller.
void toplamlariYaz(Dataset &baslik, const Dataset &satirlar);

// Stores the header. A new sales invoice draws its number here, in the same
// transaction, so one given up or refused leaves no gap. False with the reason in
// *hata (empty when a record rule has already told the user).
bool baslikKaydet(Dataset &baslik, QSqlDatabase db, QString *hata);

// Checks, computes and posts the current line and the header with the new totals,
// all or nothing; a new sales invoice is stored first to get its number. False with
// a message in *hata: a refused line stays in edit mode; when the header write fails
// nothing of the line stays and both datasets are read again.
bool satirKaydet(Dataset &baslik, Dataset &satirlar, QSqlDatabase db, QString *hata);

// Deletes the current line and stores the header's new totals, all or nothing.
bool satirSil(Dataset &baslik, Dataset &satirlar, QSqlDatabase db, QString *hata);

// Opens the lines of one invoice number (bound); an empty number shows none.
bool satirlariAc(Dataset &satirlar, const QString &belgeNo);

// "% 18 - % 8 Top 1.ve 2.KDV :"
QString kdvBasligi(const QString &oran1, const QString &oran2);

QString sifirMiktarMesaji();
QString kdvAraligiMesaji();
QString bilinmeyenStokKoduMesaji(const QString &kod);
QString numarasizFaturaMesaji();

} // namespace FaturaKayit
