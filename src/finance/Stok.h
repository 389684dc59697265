#pragma once

#include "data/Money.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Stock on hand per product name: purchase-invoice lines bring it in, items
// handed to trainees take it out. The product row keeps no stock of its own.
namespace Stok {

struct Mevcut
{
    QString stokAdi;
    Money giren;
    Money cikan;
    Money kalan;
};

// Every name that was bought or handed out, by name; a name only handed out shows
// a negative balance rather than being left out.
std::optional<QList<Mevcut>> mevcutlar(QSqlDatabase db, QString *error = nullptr);
// One product name; zero in and out when it never moved.
std::optional<Mevcut> mevcut(QSqlDatabase db, const QString &stokAdi, QString *error = nullptr);

} // namespace Stok
