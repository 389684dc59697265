/*
 * Routes the exam and certificate commands of the main window to two modeless screens. Five
 * command ids open the exam-candidate list and four open the certificate-entitled list, whichever
 * of them fired. Each screen is built on its first call with the main window's data module,
 * session and report and is parented to the main window. Later calls refresh its exams instead of
 * rebuilding it, and every call brings it to the front.
 */
#include "mainwindow/screens/ExamListArea.h"

#include "courses/screens/TfrmSertifikaAlmayaHakKazananlar.h"
#include "courses/screens/TfrmSinavaGirecekKursiyerlerListesi.h"
#include "mainwindow/screens/ExcelArea.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "session/Oturum.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Show, raise and activate, so a screen already open behind other windows comes forward and takes
// focus.
void bringUp(QWidget *screen)
{
    screen->show();
    screen->raise();
    screen->activateWindow();
}

} // namespace

ExamListArea::ExamListArea(TfrmAnaForm &main) : QObject(&main), m_main(main)
{
    setObjectName(u"ExamListArea"_s);
    for (const char *id :
         {SinavHakListesi, SinavKimlikOnYuz, SinavKimlikArkaYuz, SinavKimlikTeslim, YazdirHakListesi})
        main.setCommandHandler(QString::fromLatin1(id), [this] { showCandidates(); });
    for (const char *id :
         {SertifikaHakKazananlar, SertifikaKursBitirme, SertifikaBelgesi, YazdirSertifikaListesi})
        main.setCommandHandler(QString::fromLatin1(id), [this] { showEntitled(); });
}

TfrmSinavaGirecekKursiyerlerListesi *ExamListArea::showCandidates()
{
    // The QPointer turns null when the screen is destroyed, so a deleted screen is built again
    // here.
    if (!m_candidates) {
        m_candidates = new TfrmSinavaGirecekKursiyerlerListesi(m_main.dataModule(), m_main.session(),
                                                               m_main.report(), &m_main);
        // The Excel button is enabled and wired only when an ExcelArea child exists at the moment
        // the screen is first built. The connection is tied to that ExcelArea and goes away with
        // it.
        if (auto *excel = m_main.findChild<ExcelArea *>()) {
            m_candidates->excelButton()->setEnabled(true);
            connect(m_candidates->excelButton(), &QPushButton::clicked, excel,
                    [excel, screen = m_candidates] { excel->exportEducationTransfer(screen); });
        }
    } else
        m_candidates->refreshExams();
    bringUp(m_candidates);
    return m_candidates;
}

TfrmSertifikaAlmayaHakKazananlar *ExamListArea::showEntitled()
{
    if (!m_entitled)
        m_entitled = new TfrmSertifikaAlmayaHakKazananlar(m_main.dataModule(), m_main.session(),
                                                          m_main.report(), &m_main);
    else
        m_entitled->refreshExams();
    bringUp(m_entitled);
    return m_entitled;
}

void installExamListArea(TfrmAnaForm &main)
{
    new ExamListArea(main);
}
