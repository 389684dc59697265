#pragma once

#include <QDialog>

class DataGrid;
class DbLineEdit;
class QAction;
class TDataModule1;

// "Ödeme Türleri": the banks and payment channels the cash register and the
// trainee payments name, edited in place on the shared dataset.
class TForm_odemeturu : public QDialog
{
    Q_OBJECT
public:
    TForm_odemeturu(TDataModule1 &dm, QWidget *parent = nullptr);

    DataGrid *G_odemeturular;
    DbLineEdit *E_SiraNo;
    DbLineEdit *E_OdemeTuruDetay;
    QAction *B_Yeni;
    QAction *B_Kaydet;
    QAction *B_Duzenle;
    QAction *B_Sil;

    void yeni();
    // False when the row was refused (it then stays in edit mode).
    bool kaydet();
    void duzenle();
    void sil();

private:
    TDataModule1 &m_dm;
};
