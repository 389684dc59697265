#pragma once

#include <QWidget>
#include <functional>

class DataGrid;
class DbLineEdit;
class DbDateEdit;
class QAction;
class QComboBox;
class QToolButton;
class ReportComponent;
class TDataModule1;

// "Firma Teklifleri": an offer's fields above its editable line grid, with the totals.
class TForm_firmalar_teklif : public QWidget
{
    Q_OBJECT
public:
    TForm_firmalar_teklif(TDataModule1 &dm, ReportComponent &report, QWidget *parent = nullptr);

    // The print preview; tests put a PDF export in its place.
    using Preview = std::function<void(ReportComponent &)>;
    void setPreview(Preview preview) { m_preview = std::move(preview); }

    void showCard();
    // "Yeni Kayıt", "Kaydet", "Düzenle", "Sil", "Yazdır", "Rapor Tasarımı".
    void yeniKayit();
    bool kaydet();
    void duzenle();
    void sil();
    void yazdir();
    void raporTasarimi();
    // Leaving "Firma Adı / Kodu": the company of that name lends its contact data.
    void companyChosen();

    QAction *dxBarButtonYeni;
    QAction *B_Kaydet;
    QAction *B_Duzenle;
    QAction *B_Sil;
    QAction *B_Yazdir;
    QAction *B_RaporTasarimi;
    QComboBox *cxLookupComboBoxFirma;
    DbDateEdit *cxDBDateEditGecerlilik;
    DbLineEdit *E_Telefon;
    DbLineEdit *E_Fax;
    DataGrid *cxGridSatirlar;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void fillCompanyNames();
    void updateEnabling();

    TDataModule1 &m_dm;
    ReportComponent &m_report;
    Preview m_preview;
};
