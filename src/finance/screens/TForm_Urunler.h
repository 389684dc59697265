#pragma once

#include <QDialog>

class DataGrid;
class DbComboBox;
class DbLineEdit;
class DbMoneyEdit;
class QAction;
class QLineEdit;
class TDataModule1;

// "Fatura İçeriği (Stoklar)": the product list the invoices and trainee items
// choose from, edited in place on the shared product dataset.
class TForm_Urunler : public QDialog
{
    Q_OBJECT
public:
    TForm_Urunler(TDataModule1 &dm, QWidget *parent = nullptr);

    DataGrid *G_Urunler;
    DbLineEdit *E_StokKodu;
    DbLineEdit *E_UrunAdi;
    DbMoneyEdit *E_AlisFiyati;
    DbMoneyEdit *E_SatisFiyati;
    QLineEdit *E_Kdv;
    DbComboBox *C_Birim;
    QLineEdit *E_MinStok;
    QLineEdit *E_Iskonto;
    QAction *B_YeniKayit;
    QAction *B_Kaydet;
    QAction *B_Duzenle;
    QAction *B_Sil;

    void yeniKayit();
    // False when the row was refused (it then stays in edit mode).
    bool kaydet();
    void duzenle();
    void sil();

private:
    TDataModule1 &m_dm;
};
