/*
 * Registers two main-window commands that reload teacher or exam data and bring up the matching
 * screen. Each screen is created on first use with the main window as parent and reused
 * afterwards. show, raise and activateWindow bring an existing screen to the front.
 */
#include "mainwindow/screens/TeacherArea.h"

#include "courses/ExamDefinitions.h"
#include "courses/TeacherAccounts.h"
#include "courses/screens/TForm_ogretmenler.h"
#include "courses/screens/TForm_sertifika_sinaviler.h"
#include "data/DataModule.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "session/Oturum.h"

using namespace Qt::StringLiterals;

TeacherArea::TeacherArea(TfrmAnaForm &main) : QObject(&main), m_main(main)
{
    setObjectName(u"TeacherArea"_s);
    // The command ids are the class's Latin-1 constants.
    m_main.setCommandHandler(QString::fromLatin1(CmdOgretmenler), [this] { showTeachers(); });
    m_main.setCommandHandler(QString::fromLatin1(CmdSertifikaSinavlari), [this] { showExams(); });
}

void TeacherArea::showTeachers()
{
    TDataModule1 &dm = m_main.dataModule();
    // A failed read has been reported by the dataset; the screen shows what there is.
    TeacherAccounts::openTeachers(dm);
    // Created once; later calls only refresh the data and bring the same window forward.
    if (!m_teachers)
        m_teachers = new TForm_ogretmenler(dm, m_main.report(), m_main.session().ayarKlasoru(), &m_main);
    m_teachers->show();
    m_teachers->raise();
    m_teachers->activateWindow();
}

void TeacherArea::showExams()
{
    TDataModule1 &dm = m_main.dataModule();
    // The result is not checked, as with the teachers above.
    ExamDefinitions::openExams(dm);
    if (!m_exams)
        m_exams = new TForm_sertifika_sinaviler(dm, &m_main);
    m_exams->show();
    m_exams->raise();
    m_exams->activateWindow();
}

void installTeacherArea(TfrmAnaForm &main)
{
    new TeacherArea(main);
}
