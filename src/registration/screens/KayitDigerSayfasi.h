#pragma once

#include <QWidget>

class DbLineEdit;
class KayitAlanlari;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TDataModule1;

// Third tab "Diğer Bilgiler / Ödeme/Fatura": payment type, guardian, invoice data with
// the fee figures, and below them the instalment and payment area.
class KayitDigerSayfasi : public QWidget
{
    Q_OBJECT
public:
    KayitDigerSayfasi(KayitAlanlari &alanlar, TDataModule1 &dm, QWidget *parent = nullptr);

    DbLineEdit *veliKimlikNo() const { return m_veliKimlikNo; }
    QLabel *lamba() const { return m_lamba; }
    // The middle panel with the invoice and fee figures (hidden without the accounting right).
    QWidget *ucretPaneli() const { return m_ucret; }
    // Holds the instalment and payment panel; hidden while the trainee is not stored.
    QWidget *odemeAlani() const { return m_odeme; }
    void setOdemePaneli(QWidget *panel);
    QPushButton *taksitle() const { return m_taksitle; }

Q_SIGNALS:
    void faturaUnvaniTiklandi();
    void kalanTiklandi();
    void acilTiklandi();

private:
    DbLineEdit *m_veliKimlikNo = nullptr;
    QLabel *m_lamba = nullptr;
    QWidget *m_ucret = nullptr;
    QWidget *m_odeme = nullptr;
    QVBoxLayout *m_odemeLayout = nullptr;
    QWidget *m_odemeYer = nullptr;
    QPushButton *m_taksitle = nullptr;
};
