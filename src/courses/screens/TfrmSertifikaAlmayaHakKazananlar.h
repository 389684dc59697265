#pragma once

#include "courses/screens/ExamListScreen.h"

// "[Sertifika Almaya Hak Kazanan] Kursiyerler Listesi": the trainees who passed an
// exam, their list, certificates and course-completion documents.
class TfrmSertifikaAlmayaHakKazananlar : public ExamListScreen
{
    Q_OBJECT
public:
    TfrmSertifikaAlmayaHakKazananlar(TDataModule1 &dm, SessionValues &session, ReportComponent &report,
                                     QWidget *parent = nullptr);
};
