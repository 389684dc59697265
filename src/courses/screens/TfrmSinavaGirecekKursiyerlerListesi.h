#pragma once

#include "courses/screens/ExamListScreen.h"

class QCheckBox;

// "Sınava Girecek Kursiyerler Listesi": the trainees who sit an exam, their
// entitlement and hand-over lists and their exam ID cards.
class TfrmSinavaGirecekKursiyerlerListesi : public ExamListScreen
{
    Q_OBJECT
public:
    TfrmSinavaGirecekKursiyerlerListesi(TDataModule1 &dm, SessionValues &session, ReportComponent &report,
                                        QWidget *parent = nullptr);

    QCheckBox *singleCardBox() const { return m_single; }
    // "&Excele At": the education authority's workbook; the main window connects it.
    QPushButton *excelButton() const { return m_excel; }

protected:
    bool singleCard() const override;

private:
    QCheckBox *m_single = nullptr;
    QPushButton *m_excel = nullptr;
};
