#pragma once

#include <QMap>
#include <QWidget>

class DataGrid;
class Dataset;
class DbDateEdit;
class QLabel;
class QPushButton;
class QSqlQueryModel;
class ReportComponent;
class TDataModule1;

// "Taksit / Ödeme Bilgileri" of one trainee: the instalment rows in a grid, the
// current row's payment fields below it, and the row commands. Works on the shared
// payment dataset, opened with the trainee's rows; its receipt prints through the
// given report component.
class TaksitOdemePaneli : public QWidget
{
    Q_OBJECT
public:
    // The row commands' buttons, in their order on the panel.
    enum class Dugme { Taksitle, TaksitEkle, Sil, Kaydet, Iptal, Yenile, Makbuz, KasaNo };

    TaksitOdemePaneli(TDataModule1 &dm, ReportComponent &report, int kursiyerId, QWidget *parent = nullptr);
    ~TaksitOdemePaneli() override;

    int kursiyerId() const { return m_kursiyerId; }
    DataGrid *grid() const { return m_grid; }
    QPushButton *button(Dugme dugme) const { return m_buttons.value(dugme); }
    QString bakiyeText() const;

    // The row commands, also reachable from the buttons.
    void taksitle();
    void taksitEkle();
    void sil();
    bool kaydet();
    void iptal();
    void yenile();
    void makbuz();

Q_SIGNALS:
    // The cash link of the current row was clicked: the main window shows that row.
    void kasaHareketiIstendi(int kasaId);

private:
    QWidget *faturaSayfasi();
    void durumlariGuncelle();
    void toplamlariGoster();
    void bakiyeyiGoster();
    void fiyatMiktarDegisti();
    // Stores the row being edited with its payment; the whole list is read again, or
    // only that row while the cursor is leaving it.
    bool satiriSakla(bool tumunuYenile);

    TDataModule1 &m_dm;
    ReportComponent &m_report;
    int m_kursiyerId;
    Dataset *m_odeme;
    DataGrid *m_grid;
    DataGrid *m_faturaGrid = nullptr;
    QLabel *m_bakiye;
    QSqlQueryModel *m_kursiyer;
    QMap<Dugme, QPushButton *> m_buttons;
    DbDateEdit *m_vade = nullptr;
};
