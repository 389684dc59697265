#pragma once

#include <QDate>
#include <QObject>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TfrmAnaForm;
class TForm_Adaylar;
class TForm_firmalar;
class TForm_firmalar_teklif;

// Candidates with their interviews, companies and offers in the main window: the
// candidate search panel, the follow-up calendar, the "Adaylar" and "Firmalar"
// commands and the cards they open, each made on first use and kept.
class ContactsArea : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *CandidatesPage = "Adaylar";
    static constexpr const char *InterviewsPage = "Adaylar ve Görüşmeleri";

    explicit ContactsArea(TfrmAnaForm &main);

    // --- Candidates
    void addCandidate();
    void editCandidate();
    void deleteCandidate();
    void refreshCandidates();
    // "Ara" of "Aday Arama", on the active inner page.
    void searchCandidates();
    void showAllCandidates();
    void showAllWithInterviews();
    // A double click on a row of the interview lists: the card on that row's candidate.
    void openCandidateOf(const QVariant &candidateId);
    // "Aday Görüşmesi Ekle" for the current trainee.
    void addInterviewForTrainee();
    // A day of the follow-up calendar.
    void showInterviewsDue(const QDate &day);

    // --- Companies and offers, by the group last opened ("Firma" or "Teklif")
    bool offerMode() const { return m_offerMode; }
    void addRecord();
    void editRecord();
    void deleteRecord();

    TForm_Adaylar *candidateCard();
    TForm_firmalar *companyCard();
    TForm_firmalar_teklif *offerCard();

    QComboBox *cxComboBoxAdaylarVeriAlani = nullptr;
    QComboBox *cxComboBoxAdaylarAranacakDegerAlani = nullptr;
    QRadioButton *cxRadioButtonAdaylaricindeOlan = nullptr;
    QRadioButton *cxRadioButtonAdaylarIleBaslayan = nullptr;
    QRadioButton *cxRadioButtonAdaylarAynen = nullptr;
    QPushButton *cxButtonAdayAra = nullptr;
    QComboBox *cxComboBoxAdaySiralamaOlcutu = nullptr;
    QCalendarWidget *cxDateNavigator2 = nullptr;
    QLabel *companyCount = nullptr;

private:
    QWidget *buildSearchPanel();
    void buildFollowUpPanel();
    void installCommands();
    void setUpGrids();
    void sortChosen();
    void restoreSort();
    void candidatePageActivated(int index);
    void updateCompanyCount();
    QString candidateTab() const;

    TfrmAnaForm &m_main;
    QTabWidget *m_candidateTabs = nullptr;
    QTabWidget *m_offerTabs = nullptr;
    TForm_Adaylar *m_candidateCard = nullptr;
    TForm_firmalar *m_companyCard = nullptr;
    TForm_firmalar_teklif *m_offerCard = nullptr;
    bool m_offerMode = false;
};

void installContactsArea(TfrmAnaForm &main);
