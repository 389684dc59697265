#pragma once

#include "contacts/screens/ContactLists.h"

#include <QWidget>

class DataGrid;
class DbCheckBox;
class DbComboBox;
class DbLineEdit;
class QAction;
class QPushButton;
class QTabWidget;
class TDataModule1;
class TForm_AdaylarGorusmeler;

// "Aday Görüşmeleri": the candidate card, its fields above and the candidate's
// interviews below. Edits the data module's candidate and interview datasets.
class TForm_Adaylar : public QWidget
{
    Q_OBJECT
public:
    TForm_Adaylar(TDataModule1 &dm, const QString &settingsFolder, QWidget *parent = nullptr);

    // Shows the card: lists loaded, interviews of the current candidate, enabling.
    void showCard();
    // "Yeni Kayıt", "Kaydet", "Düzenle", "Sil".
    void yeniKayit();
    bool kaydet();
    void duzenle();
    void sil();
    // Interview "Yeni", "Sil" and a double click on an interview.
    void gorusmeYeni();
    void gorusmeSil();
    void gorusmeDuzenle();

    TForm_AdaylarGorusmeler *interviewCard() const { return m_interviewCard; }

    QAction *dxBarButtonYeni;
    QAction *B_Kaydet;
    QAction *B_Duzenle;
    QAction *B_Sil;
    DbLineEdit *E_IsimSoy;
    DbLineEdit *cxDBTextEditTCKimlikNo;
    DbLineEdit *cxDBTextEditEmail;
    DbLineEdit *cxDBMaskEditCepTel;
    DbCheckBox *cxDBCheckBoxKaraListe;
    DbComboBox *cxDBComboBoxIlgilendigiSeviye;
    QTabWidget *cxPageControl2;
    DataGrid *cxGridGorusmeler;
    QPushButton *cxButtonGorusmeYeni;
    QPushButton *cxButtonGorusmeSil;
    QPushButton *cxButtonGorusmeYenile;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QWidget *buildFields();
    QWidget *buildInterviews();
    void setInterviewsEnabled(bool enabled);
    void updateEnabling();

    TDataModule1 &m_dm;
    ContactLists m_lists;
    TForm_AdaylarGorusmeler *m_interviewCard = nullptr;
};
