/*
 * Declares the instalment-parameter dialog; the accessors give out its input widgets and the Tamam
 * button, so callers can fill or read the fields directly.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataModule1;

// "Taksitlendirme Parametreleri": splits the fee of one trainee into an optional
// down payment and equal instalments. Closes only through its two buttons.
class TfrmTaksitlendirme : public QDialog
{
    Q_OBJECT
public:
    TfrmTaksitlendirme(TDataModule1 &dm, int kursiyerId, QWidget *parent = nullptr);

    QDateEdit *ilkTaksitTarihi() const { return m_ilkTarih; }
    QCheckBox *aylik() const { return m_aylik; }
    QLineEdit *sureGun() const { return m_sure; }
    QLineEdit *toplamKursUcreti() const { return m_toplam; }
    QLineEdit *taksitSayisi() const { return m_sayi; }
    QComboBox *taksitTuru() const { return m_taksitTuru; }
    QLineEdit *pesinatMiktari() const { return m_pesinat; }
    QComboBox *pesinatTuru() const { return m_pesinatTuru; }
    QDateEdit *pesinatTarihi() const { return m_pesinatTarihi; }
    QPushButton *tamam() const { return m_tamam; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void guncelle();
    void planYap();

    TDataModule1 &m_dm;
    int m_kursiyerId;
    // Set by Kapat and by a successfully stored plan; while it is false, closeEvent ignores close
    // requests.
    bool m_kapanabilir = false;
    QDateEdit *m_ilkTarih;
    QCheckBox *m_aylik;
    QLabel *m_sureEtiketi;
    QLineEdit *m_sure;
    QLineEdit *m_toplam;
    QLineEdit *m_sayi;
    QComboBox *m_taksitTuru;
    QLineEdit *m_pesinat;
    QLabel *m_pesinatTuruEtiketi;
    QComboBox *m_pesinatTuru;
    QLabel *m_pesinatTarihiEtiketi;
    QDateEdit *m_pesinatTarihi;
    QPushButton *m_tamam;
    QPushButton *m_kapat;
};
