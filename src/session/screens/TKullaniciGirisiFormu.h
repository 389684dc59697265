#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QLabel;
class QProgressBar;
class QTimer;
class QFrame;
class TDataModule1;
struct Oturum;

// The login dialog: reads the settings, connects, checks the user, may log in by
// itself after an update check.
class TKullaniciGirisiFormu : public QDialog
{
    Q_OBJECT
public:
    TKullaniciGirisiFormu(TDataModule1 &dm, Oturum &session, bool allowFixDb, QWidget *parent = nullptr);

    QLineEdit *Edit3;       // login name
    QLineEdit *cxMaskEdit1; // password
    QPushButton *cxButton3; // &Tamam
    QPushButton *cxButton2; // &İptal
    QPushButton *cxButton1; // &Ayarlar
    QLabel *Label10;        // status
    QFrame *Shape1;         // internet indicator
    QProgressBar *ProgressBar;
    QTimer *Timer1;

    // Folder the update information file is downloaded into.
    static QString downloadFolder();

    // The login action of "&Tamam" and of the automatic login.
    void login();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void internetCheck();
    void automaticLogin();
    bool downloadUpdateInfo(const QString &url, QString *localPath);
    void cancel();
    void offerFirstAdministrator();

    TDataModule1 &m_dm;
    Oturum &m_session;
    bool m_allowFixDb;
    bool m_closingAfterLogin = false;
};
