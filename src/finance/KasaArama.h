#pragma once

#include "finance/FaturaArama.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Dataset;

// The cash search of the "Kasa" navigation group: a column chosen from a fixed list,
// matched by a typed value or a date range, deleted rows always left out. Column
// names come only from the list below, never from what was typed.
namespace KasaArama {

// The same match modes as the invoice search (and the panel's order).
using Kip = FaturaArama::Kip;

// The choices of the column box, in order.
QStringList kolonlar();
// The searched column of `kasa`; empty for anything not in the list.
QString sutun(const QString &kolon);
bool tarihKolonu(const QString &kolon);
bool tutarKolonu(const QString &kolon);
// Ready-made values of a column that has a fixed set ("İşlem Tipi"); empty for most.
QStringList hazirDegerler(const QString &kolon);
// List file under "Ayarlar" whose lines are offered for a column; empty for most.
QString listeDosyasi(const QString &kolon);

// Re-queries the cash list, newest date first; false when the column is unknown
// (the list is then left as it was) or the query failed.
bool ara(Dataset &kasa, const QString &kolon, const QString &deger, Kip kip, QDate bas, QDate bit);

} // namespace KasaArama
