/*
 * Sets up the list of trainees entitled to a certificate as a version of the shared exam list
 * screen. It passes the entitled kind, the window and heading titles and the grid columns, and
 * adds no behaviour of its own.
 */
#include "courses/screens/TfrmSertifikaAlmayaHakKazananlar.h"

using namespace Qt::StringLiterals;

// Each pair maps a dataset field to its column header, and the grid shows them in this order.
TfrmSertifikaAlmayaHakKazananlar::TfrmSertifikaAlmayaHakKazananlar(TDataModule1 &dm, SessionValues &session,
                                                                   ReportComponent &report, QWidget *parent)
    : ExamListScreen(dm, session, report, ExamListChoice::Kind::Entitled,
                     u"[Sertifika Almaya Hak Kazanan] Kursiyerler Listesi"_s,
                     u" Sertifika Almaya Hak Kazanan  Kursiyerler Listesi "_s,
                     {{u"CuzdanAdiSoyadi"_s, u"Adı Soyadı"_s},
                      {u"SertifikaNo"_s, u"Sertifika No"_s},
                      {u"Derece"_s, u"Derece"_s},
                      {u"GDevreKisaAdText"_s, u"Devresi"_s},
                      {u"GProgramiText"_s, u"Programı"_s}},
                     parent)
{
}
