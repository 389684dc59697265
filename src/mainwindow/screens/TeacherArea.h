#pragma once

#include <QObject>

class TfrmAnaForm;
class TForm_ogretmenler;
class TForm_sertifika_sinaviler;

// The definitions of teachers and certificate exams: the two commands of the
// main window and the screens they open, each made on first use and kept.
class TeacherArea : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *CmdOgretmenler = "ogretmenler";
    static constexpr const char *CmdSertifikaSinavlari = "sertifikaSinavlari";

    explicit TeacherArea(TfrmAnaForm &main);

    // "Öğretmen Tanımları": every teacher with totals, then the screen.
    void showTeachers();
    // "Sertifika Sınavları": every exam, then the screen.
    void showExams();

    TForm_ogretmenler *teachersScreen() const { return m_teachers; }
    TForm_sertifika_sinaviler *examsScreen() const { return m_exams; }

private:
    TfrmAnaForm &m_main;
    TForm_ogretmenler *m_teachers = nullptr;
    TForm_sertifika_sinaviler *m_exams = nullptr;
};

void installTeacherArea(TfrmAnaForm &main);
