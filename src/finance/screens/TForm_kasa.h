#pragma once

#include <QDialog>
#include <QStringList>

class DbComboBox;
class DbLineEdit;
class DbLookupComboBox;
class DbMoneyEdit;
class QPushButton;
class QRadioButton;
class TDataModule1;

// "Kasa Giriş/Çıkış Formu": one cash movement of the shared cash dataset, entered,
// edited or only viewed.
class TForm_kasa : public QDialog
{
    Q_OBJECT
public:
    enum class Kip { Ekle, Duzenle, Goruntule };

    // `ayarlar` is the folder of the remembered lists ("Ayarlar").
    TForm_kasa(TDataModule1 &dm, Kip kip, const QString &ayarlar, QWidget *parent = nullptr);
    ~TForm_kasa() override;

    Kip kip() const { return m_kip; }
    DbMoneyEdit *girenMiktar() const { return m_giris; }
    DbMoneyEdit *cikanMiktar() const { return m_cikis; }
    DbMoneyEdit *devirMiktar() const { return m_devir; }
    DbComboBox *islemTipi() const { return m_islemTipi; }
    QPushButton *kaydetButonu() const { return m_kaydet; }
    QPushButton *yazdirButonu() const { return m_yazdir; }
    QStringList liste(int which) const { return m_listeler[which]; }

    // Stores the movement with its remaining amount and closes; false when the
    // database refused it (the screen stays open, the row still being edited).
    bool kaydet();

    // One movement looked up from elsewhere (the "Kasa No" of a payment): the shared
    // cash dataset is re-queried with that row and a view-only screen shows it.
    static TForm_kasa *hareketiGoster(TDataModule1 &dm, int kasaId, const QString &ayarlar, QWidget *parent);

Q_SIGNALS:
    // A movement was stored: the carry-over shown elsewhere is out of date.
    void kaydedildi();
    // The receipt template to preview over the cash dataset's current row.
    void yazdirIstendi(const QString &sablon);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;

private:
    void tipDegisti();
    void musteriSecimi();
    void firmadanCikildi();
    void listeyeEkle(int which);
    void listeleriYaz();
    void kapanirken();

    TDataModule1 &m_dm;
    Kip m_kip;
    QString m_ayarlar;
    bool m_gosterildi = false;
    bool m_kapandi = false;
    QStringList m_listeler[3];
    DbComboBox *m_islemTipi;
    DbComboBox *m_islemKonusu;
    DbComboBox *m_odemeTipi;
    DbLineEdit *m_isimsoy;
    DbLineEdit *m_cariKodu;
    DbLookupComboBox *m_firma;
    DbMoneyEdit *m_giris;
    DbMoneyEdit *m_cikis;
    DbMoneyEdit *m_devir;
    QRadioButton *m_kayitliEvet;
    QRadioButton *m_kayitliHayir;
    QPushButton *m_yazdir;
    QPushButton *m_kaydet;
    QPushButton *m_vazgec;
    QList<QWidget *> m_alanlar;
};
