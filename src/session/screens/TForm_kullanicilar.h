/*
 * Declares the user card dialog. Its widgets and action slots are public. It holds only a
 * reference to the data module, so that module must outlive the dialog.
 */
#pragma once

#include <QDialog>

class DataGrid;
class DbLineEdit;
class DbComboBox;
class DbCheckBox;
class QLineEdit;
class QAction;
class TDataModule1;

// The user card: works directly on the users dataset.
class TForm_kullanicilar : public QDialog
{
    Q_OBJECT
public:
    TForm_kullanicilar(TDataModule1 &dm, QWidget *parent = nullptr);

    DataGrid *G_kullanicilar;
    DbLineEdit *cxDBTextEdit1;
    QLineEdit *E_UrunAdi;
    DbLineEdit *cxDBTextEdit2;
    DbComboBox *cxDBImageComboBox1;
    DbCheckBox *cxDBCheckBox1;
    DbCheckBox *cxDBCheckBox2;
    DbCheckBox *cxDBCheckBox3;
    QAction *dxBarButtonYeni;
    QAction *B_Kaydet;
    QAction *B_Duzenle;
    QAction *B_Sil;

    void yeniKayit();
    void kaydet();
    void duzenle();
    void sil();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    TDataModule1 &m_dm;
};
