#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QTimer>

#include <memory>

class KameraKaynagi;
class QLabel;
class QMenu;
class QPushButton;
class TDataModule1;

// "Velunat WebCamm v1.0": takes the trainee's photo with a camera. Modal, freed on
// close; the camera is let go when it closes.
class TWebCamFormu : public QDialog
{
    Q_OBJECT
public:
    TWebCamFormu(TDataModule1 &dm, std::unique_ptr<KameraKaynagi> source, QWidget *parent = nullptr);
    ~TWebCamFormu() override;

    KameraKaynagi *kaynak() const { return m_source.get(); }
    QByteArray fotograf() const { return m_jpeg; }

    void kameraAc();
    void fotografCek();
    void aktar();

    QPushButton *fotografCekButonu() const { return m_cek; }
    QPushButton *aktarButonu() const { return m_aktar; }
    QMenu *formatMenusu() const { return m_formatMenu; }
    QMenu *kaynakMenusu() const { return m_kaynakMenu; }
    QLabel *bilgi() const { return m_bilgi; }

Q_SIGNALS:
    // The photo is stored: the registration form looks its photo up again.
    void resimAktarildi();
    // No identity number: the registration form clears its photo box.
    void resimKutusuTemizlensin();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void durumDegisti();
    void onizlemeyiCiz();
    void menuleriKur();
    void fotografiGoster(const QImage &image);

    TDataModule1 &m_dm;
    std::unique_ptr<KameraKaynagi> m_source;
    QLabel *m_onizleme = nullptr;
    QLabel *m_foto = nullptr;
    QLabel *m_bilgi = nullptr;
    QPushButton *m_ac = nullptr;
    QPushButton *m_format = nullptr;
    QPushButton *m_kaynak = nullptr;
    QPushButton *m_cek = nullptr;
    QPushButton *m_aktar = nullptr;
    QMenu *m_formatMenu = nullptr;
    QMenu *m_kaynakMenu = nullptr;
    QTimer m_yenile;
    bool m_yeniKare = false;
    bool m_acildi = false;
    QByteArray m_jpeg;
};
