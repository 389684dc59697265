#pragma once

#include <QDialog>
#include <functional>

class DataGrid;
class DbCheckBox;
class DbComboBox;
class DbDateEdit;
class DbLineEdit;
class DbLookupComboBox;
class DbMoneyEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataModule1;

// "Fatura Kayıt": header and lines of one invoice on the shared invoice datasets.
// Lines are checked and computed when saved and the header totals follow them.
class TForm_Faturalar : public QDialog
{
    Q_OBJECT
public:
    TForm_Faturalar(TDataModule1 &dm, QWidget *parent = nullptr);

    // "&Fatura Yazdır" and the "..." beside the customer picker are the main
    // window's to carry out.
    void setYazdir(std::function<void()> f) { m_yazdir = std::move(f); }
    void setYeniKursiyer(std::function<void()> f) { m_yeniKursiyer = std::move(f); }

    // What the screen does when shown: the caption by kind, the customer list, the
    // lines of the invoice and the VAT-rate caption.
    void hazirla();

    // Header
    DbLineEdit *E_FaturaNo;
    DbLookupComboBox *C_Cari;
    DbLineEdit *E_CariKodu;
    DbLineEdit *E_CariAdi;
    DbDateEdit *D_FaturaTarihi;
    DbDateEdit *D_VadeTarihi;
    DbLineEdit *E_IrsaliyeNo;
    DbDateEdit *D_IrsaliyeTarihi;
    DbLookupComboBox *C_DepoAdi;
    DbLineEdit *E_Aciklama;
    DbLineEdit *E_Tel;
    DbLineEdit *E_Sehir;
    DbLineEdit *E_Adres;
    DbLineEdit *E_VergiDairesi;
    DbLineEdit *E_VergiNo;
    QLineEdit *E_Iskonto;
    QComboBox *C_Gc;
    DbComboBox *C_StokGiris;
    DbCheckBox *K_KdvDahil;
    // Totals
    DbMoneyEdit *E_GenelToplam;
    DbMoneyEdit *E_ToplamIskonto;
    DbMoneyEdit *E_AraToplam;
    DbMoneyEdit *E_BrutToplam;
    DbMoneyEdit *E_KdvToplami;
    DbMoneyEdit *E_Kdv1;
    DbMoneyEdit *E_Kdv2;
    QLabel *L_KdvOranlari;
    // Lines
    DataGrid *G_Satirlar;
    DbLineEdit *E_StokKodu;
    QComboBox *C_StokAdi;
    DbMoneyEdit *E_Kdv;
    DbMoneyEdit *E_Miktar;
    DbLineEdit *E_Birimi;
    DbMoneyEdit *E_Fiyati;
    DbMoneyEdit *E_KdvsizFiyati;
    DbMoneyEdit *E_Tutari;

    // Header navigator
    void yeniFatura();
    void faturaDuzenle();
    bool faturaKaydet();
    void iptal();
    void faturaYenile();
    // Line navigator
    bool yeniSatir();
    void satirSil();
    void satirDuzenle();
    bool satirKaydet();
    void satirIptal();
    // Line editors
    void urunAdiSecildi(const QString &ad);
    void stokKoduYazildi();
    // Leaving the customer picker
    void cariSecildi();
    void yazdir();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    QWidget *baslikAlani();
    QWidget *toplamAlani();
    QWidget *satirAlani();
    QPushButton *dugme(const QString &caption, const QString &icon, std::function<void()> f);
    void uyar(const QString &text, const QString &caption = QString());
    void satirlariYenile();
    void gcGoster();
    void stokAdiGoster();
    void urunleriDoldur();

    TDataModule1 &m_dm;
    std::function<void()> m_yazdir;
    std::function<void()> m_yeniKursiyer;
    bool m_doldurma = false;
};
