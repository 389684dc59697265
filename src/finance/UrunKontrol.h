#pragma once

#include <QString>
#include <QStringList>

class Dataset;

// Checks a product row before it is saved; the screen shows the message.
namespace UrunKontrol {

// The units a product may have, in the order the drop-down offers them.
QStringList birimler();

// Why the current product row may not be saved, or empty: no stock code, a VAT
// or discount rate outside 0-100.
QString kayitHatasi(const Dataset &urun);

} // namespace UrunKontrol
