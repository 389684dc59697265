#pragma once

#include <QWidget>

class DataGrid;
class DbLineEdit;
class QAction;
class QToolButton;
class TDataModule1;

// "Firma Tanımları": the company list above, the current company's fields and balance below.
class TForm_firmalar : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_firmalar(TDataModule1 &dm, QWidget *parent = nullptr);

    void showCard();
    // "Yeni Kayıt", "Kaydet", "Düzenle", "Sil".
    void yeniKayit();
    bool kaydet();
    void duzenle();
    void sil();
    // Opens the "Web Sayfası" address, when it is an http or https one.
    void openWebPage();

    QAction *dxBarButtonYeni;
    QAction *B_Kaydet;
    QAction *B_Duzenle;
    QAction *B_Sil;
    DataGrid *cxGridFirmalar;
    DbLineEdit *E_FirmaAdi;
    DbLineEdit *E_Telefon;
    DbLineEdit *E_Fax;
    DbLineEdit *E_Cep1;
    DbLineEdit *E_Cep2;
    DbLineEdit *E_WebSayfasi;
    QToolButton *B_WebSayfasi;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void updateEnabling();

    TDataModule1 &m_dm;
};
