#pragma once

#include "data/Money.h"

#include <QSqlDatabase>
#include <QString>

class Dataset;

// A book row's amounts: prices carry the VAT.
struct BookLine
{
    Money kdvsizBirimFiyati;
    Money tutari;
    Money kdvTutari;        // VAT of one unit
    Money kdvTutariToplami; // VAT of the line

    static BookLine compute(Money birimFiyati, Money kdvOrani, Money miktar);
    // Runs the line calculation on the current book row and posts it.
    static bool apply(Dataset &books);
    // Copies the product named by the row's stok_adi into it; false (code empty,
    // price 0) when `urunler` has no such product.
    static bool applyProduct(Dataset &books, QSqlDatabase db);
};
