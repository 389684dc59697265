/*
 * Sets up the shared exam list screen for the trainees who sit an exam, then adds two controls: a
 * single-card check box in the options row and an Excel button that starts disabled. The base
 * screen reads the check box through the singleCard() override.
 */
#include "courses/screens/TfrmSinavaGirecekKursiyerlerListesi.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

TfrmSinavaGirecekKursiyerlerListesi::TfrmSinavaGirecekKursiyerlerListesi(TDataModule1 &dm,
                                                                         SessionValues &session,
                                                                         ReportComponent &report,
                                                                         QWidget *parent)
    : ExamListScreen(dm, session, report, ExamListChoice::Kind::Candidates,
                     u"Sınava Girecek Kursiyerler Listesi"_s, u" Sınava Girecek Kursiyerler Listesi "_s,
                     {{u"CuzdanAdiSoyadi"_s, u"Adı Soyadı"_s},
                      {u"HakHesapTXT"_s, u"Hak"_s},
                      {u"GProgramiText"_s, u"Programı"_s}},
                     parent)
{
    // The base class must already have given the options row a layout, because the next line uses
    // it without a null check.
    m_single = new QCheckBox(u"Tek Kursiyer"_s, optionsRow());
    optionsRow()->layout()->addWidget(m_single);
    m_excel = addButton(u"&Excele At"_s);
    // Starts disabled, and this constructor neither enables nor connects it.
    m_excel->setEnabled(false);
}

// Answers the base screen's single-card question from the check box's state at the moment of the
// call.
bool TfrmSinavaGirecekKursiyerlerListesi::singleCard() const
{
    return m_single->isChecked();
}
