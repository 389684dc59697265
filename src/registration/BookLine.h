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
    bool tasma = false;     // a figure left the amount range

    static BookLine compute(Money birimFiyati, Money kdvOrani, Money miktar);
    // Runs the line calculation on the current book row and posts it; a line beyond
    // the amount range is not posted and *error says why.
    static bool apply(Dataset &books, QString *error = nullptr);
    // Copies the product named by the row's stok_adi into it; false (code empty,
    // price 0) when `urunler` has no such product.
    static bool applyProduct(Dataset &books, QSqlDatabase db);
};
