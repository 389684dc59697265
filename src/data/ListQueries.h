#pragma once

#include <QString>
#include <QStringList>

// The SELECT parts of the joined list and report datasets. Screens narrow them by
// appending their own conditions (always with bound parameters) and keep the columns.
namespace ListQueries {

// Columns of `table` under `alias`, each renamed to name_1 when `taken` holds it
// already (compared without case, as the server compares column names).
QString columnsOf(const QString &table, const QString &alias, QStringList &taken);

// The exam and certificate lists take only trainees with a photo row; the attendance
// certificate takes every trainee, with or without one.
enum class Photo { Required, Optional };
QString sinavaGirecekFrom(Photo photo = Photo::Optional);   // grub + kursiyerler + photo: FROM and joins
QString sinavaGirecekSelect(Photo photo = Photo::Optional); // every column; `id` is the trainee's
QString sinavaGirecekWhere();                               // the exam-candidate conditions (:Ser1 .. :Ser5)
QString sertifikaAlmayaHakWhere();                          // the certificate-entitled conditions
QString kutukDefteri();
QString taksitlerCarili(); // without WHERE and ORDER BY
QString grupluTumKursiyerler();
QString tumKursiyerlereVerilenKitaplar();
QString stokMevcudu();
QString stokSorgu();
QString cariEkstre();
QString cariEkstreEskiToplam();
QString ogretmenGirdigiDersler();
QString teklifDetayFirma();
QString adaylarGorusmelerFull(); // without WHERE

// A trainee list "SELECT * FROM kursiyerler [WHERE ...] [ORDER BY id] [LIMIT ...]"
// with each trainee's fee, paid and remaining sums from its `odeme` rows (whole
// ten-thousandths) as three more columns, in the same statement, in the order of the
// key; empty for a list of any other shape or order.
QString kursiyerlerBakiyeli(const QString &listSql);

} // namespace ListQueries
