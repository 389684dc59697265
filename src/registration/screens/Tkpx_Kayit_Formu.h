#pragma once

#include "registration/KursiyerBakiyesi.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class DbLineEdit;
class KayitAlanlari;
class KayitDetaySayfasi;
class KayitDigerSayfasi;
class KayitGenelSayfasi;
class KayitHatirlatmaSayfasi;
class KayitKimlikSayfasi;
class KameraKaynagi;
class KayitSinavSayfasi;
class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;
class TDataModule1;
class TWebCamFormu;

// The registration form: edits the current row of the shared trainee dataset. Its
// owner keeps at most one; it is shown modeless and destroyed when closed.
class Tkpx_Kayit_Formu : public QMainWindow
{
    Q_OBJECT
public:
    // What the owner puts into a new form; either may be left empty.
    struct Parcalar
    {
        // The panel of the instalment and payment area.
        std::function<QWidget *(Tkpx_Kayit_Formu &)> odemePaneli;
        // Adds the printed documents (addDocumentCommand, the "Yazdır" menu).
        std::function<void(Tkpx_Kayit_Formu &)> belgeler;
        // Lets the user choose a group for a trainee that has none; returns its
        // `GKNo`, or null when the user gave up.
        std::function<QVariant(Tkpx_Kayit_Formu &)> grupSec;
        // Where "Resim &Çek" takes its pictures from; the system's cameras when empty.
        std::function<std::unique_ptr<KameraKaynagi>()> kameraKaynagi;
    };

    enum Sayfa {
        GenelSayfa,
        EkKimlikSayfa,
        DigerSayfa,
        SinavSayfa,
        HatirlatmaSayfa,
        KitaplarSayfa,
        SinavSonuclariSayfa,
        GelmedigiGunlerSayfa,
        MobilyaSayfa
    };

    explicit Tkpx_Kayit_Formu(TDataModule1 &dm, const Parcalar &parcalar = {}, QWidget *parent = nullptr);

    // The program-wide adding flag ("Evet"/"Hayır").
    static QString eklemeBayragi();
    static void setEklemeBayragi(const QString &value);

    ~Tkpx_Kayit_Formu() override;

    // Main-window commands.
    void kayitEkle();
    void kayitDuzenle();
    // A printed document of the "Yazdır" menu of the "Kayıt" toolbar, or of the
    // "Fatura" toolbar's own "Yazdır" menu.
    enum class Menu { Kayit, Fatura };
    void addDocumentCommand(const QString &caption, std::function<void()> handler, Menu menu = Menu::Kayit);

    TDataModule1 &dataModule() const { return m_dm; }

    // Commands of the form.
    bool kaydet();
    void ekle();
    void onceki();
    void sonraki();
    void bakiyeleriYenile(bool toplamBakiyeDe = false);
    void acilTutariYenile();
    // The current trainee's balance with the row put into edit mode; nothing (after
    // a message) when there is no trainee or it cannot be read.
    std::optional<KursiyerBakiyesi> guncelBakiye();
    void faturaBilgileriniDoldur();
    // Photo: the look-up returns the number of photo rows of the identity number.
    int resimAra();
    bool resimEkleDosyadan(const QString &path);
    void resmiKaldir();
    // Writes the photo beside the others and returns the file (empty when refused).
    QString resmiBoyutundaYaz();
    // "Resim &Çek": the camera dialog, one at a time; null when refused.
    TWebCamFormu *resimCek();
    void lambalariAyarla();
    void haklariUygula();

    QTabWidget *sayfalar() const { return m_tabs; }
    QAction *kaydetAction() const { return m_kaydet; }
    QAction *ekleAction() const { return m_ekle; }
    QAction *taksitlendirAction() const { return m_taksitlendir; }
    QMenu *yazdirMenu(Menu menu = Menu::Kayit) const { return menu == Menu::Kayit ? m_yazdir : m_yazdirFatura; }
    KayitGenelSayfasi *genel() const { return m_genel; }
    KayitKimlikSayfasi *kimlik() const { return m_kimlik; }
    KayitDigerSayfasi *diger() const { return m_diger; }
    KayitSinavSayfasi *sinav() const { return m_sinav; }
    KayitHatirlatmaSayfasi *hatirlatma() const { return m_hatirlatma; }
    KayitDetaySayfasi *detay(Sayfa sayfa) const;
    bool kimlikGecerli() const;
    bool veliKimlikGecerli() const;

Q_SIGNALS:
    // "Aday Görüşmesi Ekle": the main window runs its own command after the form closed.
    void adayGorusmesiEkleIstendi();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildToolbars();
    void buildStatusBar();
    void gosterildi();
    void sayfaDegisti(int index);
    void kayitDegisti();
    void duzenlendi();
    void basligiAyarla();
    void resimButonlari(bool enabled);
    void odemeleriYukle();
    void resimDosyasiSec();
    // The photo box follows the trainee's picture file `ResimYolu`.
    void resimYolunuGoster();
    void yardim();
    QString gridDosyasi(const QString &name) const;

    TDataModule1 &m_dm;
    KayitAlanlari *m_alanlar;
    QTabWidget *m_tabs;
    KayitGenelSayfasi *m_genel;
    KayitKimlikSayfasi *m_kimlik;
    KayitDigerSayfasi *m_diger;
    KayitSinavSayfasi *m_sinav;
    KayitHatirlatmaSayfasi *m_hatirlatma;
    QList<KayitDetaySayfasi *> m_detaylar;
    QToolBar *m_barKayit = nullptr;
    QToolBar *m_barFatura = nullptr;
    QToolBar *m_barKitaplar = nullptr;
    QAction *m_ekle = nullptr;
    QAction *m_kaydet = nullptr;
    QAction *m_onceki = nullptr;
    QAction *m_sonraki = nullptr;
    QAction *m_kapat = nullptr;
    QAction *m_taksitlendir = nullptr;
    QMenu *m_yazdir = nullptr;
    QMenu *m_yazdirFatura = nullptr;
    std::function<QVariant(Tkpx_Kayit_Formu &)> m_grupSec;
    std::function<std::unique_ptr<KameraKaynagi>()> m_kameraKaynagi;
    QPointer<TWebCamFormu> m_webcam;
    QVariant m_sonKayit;
    QString m_sonEkleyen;
    QVariant m_sonSira;
    bool m_kapaniyor = false;
};
