#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <optional>

#include "session/UpdateCheck.h"

class FileDownloader;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TDataModule1;
struct Oturum;

// "İnternetten Programı Güncelle": finds a newer version on the update location,
// downloads its installer, checks it is ours and starts it. Manual mode waits for
// "&Kontrol Et"; automatic mode (the login found a newer version) runs by itself.
class TGuncelleFormu : public QDialog
{
    Q_OBJECT
public:
    TGuncelleFormu(TDataModule1 &dm, Oturum &session, QWidget *parent = nullptr);
    ~TGuncelleFormu() override;

    // "&Kontrol Et": true when a newer version was found.
    bool kontrolEt();
    // "&İndir".
    void indir();

    QPushButton *kontrolButonu() const { return m_kontrol; }
    QPushButton *indirButonu() const { return m_indir; }
    QPlainTextEdit *aciklamalar() const { return m_memo; }
    QLabel *durum() const { return m_durum; }
    QLabel *eskiVersiyon() const { return m_eski; }
    QLabel *guncelVersiyon() const { return m_guncel; }
    QLabel *boyut() const { return m_boyut; }
    QLabel *tarih() const { return m_tarih; }
    QLabel *internet() const { return m_internetYazi; }
    bool transferRunning() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void ilkTik();
    bool internetKontrol();
    bool dosyaIndir(const QString &url, const QString &localPath);
    void kur(const QString &installer);
    void butonlar();
    void ekle(const QString &line);

    TDataModule1 &m_dm;
    Oturum &m_session;
    QTimer m_timer;
    QLabel *m_durum;
    QLabel *m_eski;
    QLabel *m_guncel;
    QLabel *m_boyut;
    QLabel *m_tarih;
    QLabel *m_lamba;
    QLabel *m_internetYazi;
    QPlainTextEdit *m_memo;
    QPushButton *m_kontrol;
    QPushButton *m_indir;
    QProgressBar *m_bar;
    QPointer<FileDownloader> m_downloader;
    bool m_closeAfterTransfer = false;
    bool m_busy = false;
    bool m_kontrolAcik = false;
    bool m_indirAcik = false;
    // Kept from the last check that found a newer version, for the download.
    QString m_base;
    std::optional<qint64> m_latest;
    QString m_date;
    UpdateCheck::Notice m_notice;
};
