/*
 * Declares the general trainee tab. The constructor builds both halves through the private solYari
 * and sagYari, and the getters hand out the widgets that outside code wires up: the name and
 * identity editors, the indicator label, the balance box and the photo buttons. The page keeps a
 * reference to the data module for the registration-type radio buttons, which kayitTipiniGoster
 * mirrors from the dataset and kayitTipiSecildi writes back.
 */
#pragma once

#include <QWidget>

class DbImage;
class DbLineEdit;
class KayitAlanlari;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TDataModule1;

// First tab "Genel Kursiyer Bilgileri": identity, phones, group data, photo, balance
// figures and the state check boxes.
class KayitGenelSayfasi : public QWidget
{
    Q_OBJECT
public:
    KayitGenelSayfasi(KayitAlanlari &alanlar, TDataModule1 &dm, QWidget *parent = nullptr);

    DbLineEdit *adi() const { return m_adi; }
    DbLineEdit *soyadi() const { return m_soyadi; }
    DbLineEdit *kimlikNo() const { return m_kimlikNo; }
    DbLineEdit *ogrenciKayitNo() const { return m_ogrenciKayitNo; }
    QLabel *lamba() const { return m_lamba; }
    QGroupBox *bakiyeGrubu() const { return m_bakiye; }
    DbImage *resim() const { return m_resim; }
    QPushButton *resimEkle() const { return m_resimEkle; }
    QPushButton *resmiKaldir() const { return m_resmiKaldir; }
    QPushButton *resimBoyutunda() const { return m_resimBoyutunda; }
    QPushButton *resimCek() const { return m_resimCek; }
    QPushButton *resimSay() const { return m_resimSay; }

Q_SIGNALS:
    // Emitted after every click on Geçici or Kesin, whether or not a value was stored.
    void kayitTipiTiklandi();
    void kalanTiklandi();
    void acilTiklandi();

private:
    QWidget *solYari(KayitAlanlari &a);
    QWidget *sagYari(KayitAlanlari &a, TDataModule1 &dm);
    void kayitTipiniGoster();
    void kayitTipiSecildi(const QString &value);

    // Held by reference, so the data module must outlive the page.
    TDataModule1 &m_dm;
    DbLineEdit *m_adi = nullptr;
    DbLineEdit *m_soyadi = nullptr;
    DbLineEdit *m_kimlikNo = nullptr;
    DbLineEdit *m_ogrenciKayitNo = nullptr;
    QLabel *m_lamba = nullptr;
    QRadioButton *m_gecici = nullptr;
    QRadioButton *m_kesin = nullptr;
    QGroupBox *m_bakiye = nullptr;
    DbImage *m_resim = nullptr;
    QPushButton *m_resimEkle = nullptr;
    QPushButton *m_resmiKaldir = nullptr;
    QPushButton *m_resimBoyutunda = nullptr;
    QPushButton *m_resimCek = nullptr;
    QPushButton *m_resimSay = nullptr;
};
