#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Dataset;

// The invoice search of the "Fatura" navigation group: a column chosen from a
// fixed list, matched by a typed value or a date range. Column names come only
// from the list below, never from what was typed.
namespace FaturaArama {

enum class Kip { IcindeOlan, IleBaslayan, Aynen };

// A search's fixed list: the caption offered, the table column it searches.
using AramaTablosu = QList<QPair<QString, QString>>;
QStringList basliklar(const AramaTablosu &tablo);
// The column of a caption; empty for anything not in the list.
QString sutunu(const AramaTablosu &tablo, const QString &baslik);

// The choices of "Alan Seçin", in order.
QStringList kolonlar();
// The searched column of `kpx_fatura_hareket`; empty for "Genel Toplam" (no
// search) and for anything not in the list.
QString sutun(const QString &kolon);
bool tarihKolonu(const QString &kolon);
// Ready-made values offered for a column ("Giren [GC=1]", ...); empty for most.
QStringList hazirDegerler(const QString &kolon);
// "Giren [GC=1]" and "Çıkan [GC=-1]" stand for 1 and -1.
QString aranacakDeger(const QString &deger);
// The LIKE pattern of a match mode.
QString desen(const QString &deger, Kip kip);

// Re-queries the header list; false when the column runs no search (the list is
// then left as it was) or the query failed.
bool ara(Dataset &faturalar, const QString &kolon, const QString &deger, Kip kip, QDate bas, QDate bit);

} // namespace FaturaArama
