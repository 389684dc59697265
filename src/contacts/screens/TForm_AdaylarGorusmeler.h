#pragma once

#include "contacts/screens/ContactLists.h"

#include <QWidget>

class DbComboBox;
class QAction;
class TDataModule1;

// "Aday Görüşmeleri": one interview of the current candidate.
class TForm_AdaylarGorusmeler : public QWidget
{
    Q_OBJECT
public:
    TForm_AdaylarGorusmeler(TDataModule1 &dm, const QString &settingsFolder, QWidget *parent = nullptr);

    // Shown on a new interview of the current candidate, or on the current one in edit mode.
    void showNew();
    void showEdit();
    // "Yeni Kayıt", "Kaydet" (closes the card), "Düzenle", "Sil".
    void yeniKayit();
    bool kaydet();
    void duzenle();
    void sil();

    QAction *dxBarButtonYeni;
    QAction *B_Kaydet;
    QAction *B_Duzenle;
    QAction *B_Sil;
    DbComboBox *cxDBComboBoxSube;
    DbComboBox *cxDBComboBoxGorusmeSonucu;
    DbComboBox *cxDBComboBoxSatisOlmamaSebebi;
    DbComboBox *cxDBComboBoxGorusmeSekli;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void showCard();

    TDataModule1 &m_dm;
    ContactLists m_lists;
};
