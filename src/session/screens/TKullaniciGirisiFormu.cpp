/*
 * A login dialog. When shown, it loads the options and connection settings, makes a silent trial
 * connection, may offer to create the first administrator, and, if auto-login is set, starts a
 * one-second timer. The timer runs automaticLogin, which checks the internet, may download the
 * update notice and ask about a newer version, and otherwise calls login. login connects through
 * LoginService and accepts on success, while a wrong password or a cancel ends the program.
 * m_closingAfterLogin marks the closes this dialog makes itself, and any other close, Escape or
 * close box goes through cancel.
 */
#include "session/screens/TKullaniciGirisiFormu.h"

#include "data/DataModule.h"
#include "session/AyarDosyalari.h"
#include "session/FileDownloader.h"
#include "session/InternetCheck.h"
#include "session/LoginService.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "session/UpdateInfo.h"
#include "session/screens/TGuncelleFormu.h"
#include "session/screens/IlkYoneticiFormu.h"
#include "ui/AppMessages.h"
#include "session/screens/TVeriBaglantiFormu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TKullaniciGirisiFormu::TKullaniciGirisiFormu(TDataModule1 &dm, Oturum &session, bool allowFixDb, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session), m_allowFixDb(allowFixDb)
{
    setObjectName(u"TKullaniciGirisiFormu"_s);
    setWindowTitle(u"Bağlantı Ayarları"_s);
    // Adds the fixed-size hint and removes the context help button, keeping the other default
    // flags.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    Edit3 = new QLineEdit;
    Edit3->setObjectName(u"Edit3"_s);
    cxMaskEdit1 = new QLineEdit;
    cxMaskEdit1->setObjectName(u"cxMaskEdit1"_s);
    cxMaskEdit1->setEchoMode(QLineEdit::Password);
    cxButton3 = new QPushButton(QIcon::fromTheme(u"dialog-ok"_s), u"&Tamam"_s);
    cxButton2 = new QPushButton(QIcon::fromTheme(u"dialog-cancel"_s), u"&İptal"_s);
    cxButton1 = new QPushButton(QIcon::fromTheme(u"configure"_s), u"&Ayarlar"_s);
    // No button is auto-default, so Enter does not press one by itself. The event filter below
    // decides what Enter does.
    cxButton3->setAutoDefault(false);
    cxButton2->setAutoDefault(false);
    cxButton1->setAutoDefault(false);
    Label10 = new QLabel(u"_"_s);
    Label10->setObjectName(u"Label10"_s);
    Shape1 = new QFrame;
    Shape1->setFixedSize(14, 14);
    // The indicator shows the offline style until internetCheck runs.
    Shape1->setStyleSheet(u"background:#c0392b;border-radius:7px"_s);
    ProgressBar = new QProgressBar;
    ProgressBar->setMaximumHeight(8);
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();
    // The timer is not started here. showEvent starts it only when auto-login is on, and
    // automaticLogin stops it on its first tick.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    auto *title = new QLabel(u"<b>Velunat Nefta 7</b> — Kullanıcı Girişi"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Kullanıcı Adı :"_s, Edit3);
    form->addRow(u"Şifre :"_s, cxMaskEdit1);
    auto *status = new QHBoxLayout;
    status->addWidget(new QLabel(u"Durum :"_s));
    status->addWidget(Label10, 1);
    status->addWidget(Shape1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cxButton1);
    buttons->addStretch();
    buttons->addWidget(cxButton3);
    buttons->addWidget(cxButton2);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(title);
    lay->addLayout(form);
    lay->addLayout(status);
    lay->addWidget(ProgressBar);
    lay->addLayout(buttons);
    setMinimumWidth(380);
    // A fixed dialog border: the dialog keeps the size its contents need.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(Edit3, cxMaskEdit1);
    setTabOrder(cxMaskEdit1, cxButton3);
    setTabOrder(cxButton3, cxButton2);
    setTabOrder(cxButton2, cxButton1);
    // Installs the Enter handling on each of the five focusable widgets.
    for (QWidget *w : {static_cast<QWidget *>(Edit3), static_cast<QWidget *>(cxMaskEdit1),
                       static_cast<QWidget *>(cxButton3), static_cast<QWidget *>(cxButton2),
                       static_cast<QWidget *>(cxButton1)})
        w->installEventFilter(this);

    connect(cxButton3, &QPushButton::clicked, this, &TKullaniciGirisiFormu::login);
    connect(cxButton2, &QPushButton::clicked, this, &TKullaniciGirisiFormu::cancel);
    // A fresh settings dialog is opened on each click. Whatever it saves is read again by login
    // through loadConnection.
    connect(cxButton1, &QPushButton::clicked, this, [this] {
        TVeriBaglantiFormu dialog(m_session.ayarKlasoru(), m_allowFixDb, this);
        dialog.exec();
    });
    connect(Timer1, &QTimer::timeout, this, &TKullaniciGirisiFormu::automaticLogin);

    // The local database server is started beside the program, without a window.
    const QString srv = QDir(m_session.ProgramKlasoru).filePath(u"srv.sh"_s);
    if (QFile::exists(srv))
        QProcess::startDetached(srv, {});
}

QString TKullaniciGirisiFormu::downloadFolder()
{
    // Uses the cache location, or the temp folder when no writable cache location is known.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

bool TKullaniciGirisiFormu::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves on like Tab and goes no further.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // On a button, Enter clicks it. In an edit, Enter moves focus to the next widget.
            // Returning true consumes the key, so the dialog itself never sees Enter.
            if (watched == cxButton3 || watched == cxButton2 || watched == cxButton1)
                static_cast<QPushButton *>(watched)->click();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TKullaniciGirisiFormu::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A failure to load the options is reported, but showing the dialog continues.
    const QString optionsError = loadOptions(m_session);
    if (!optionsError.isEmpty())
        AppMessages::error(optionsError, QString(), this);
    // Any error text from loading the connection is shown as a warning only after the fields are
    // filled.
    const QString passwordError = loadConnection(m_session);
    const ConnectionSettings c = AyarDosyalari::readForLogin(m_session.ayarKlasoru());
    Edit3->setText(c.autoLoginUser);
    cxMaskEdit1->setFocus();
    // The saved password is filled in only when auto-login is "Y". The saved user name is always
    // filled in.
    if (c.autoLogin == u"Y"_s)
        cxMaskEdit1->setText(c.autoLoginPassword);
    if (!passwordError.isEmpty())
        AppMessages::warning(passwordError, QString(), this);

    // Trial connection: silent; it also brings the tables up to date.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The error from this trial connection is discarded. Its only effect here is whether the
    // first-administrator offer runs.
    LoginService service(m_dm, m_session);
    QString error;
    const bool connected = service.connect(&error);
    QApplication::restoreOverrideCursor();
    if (connected)
        offerFirstAdministrator();
    // Started last. The first-administrator dialog above is modal, so automatic login cannot begin
    // before that question is answered.
    if (c.autoLogin == u"Y"_s)
        Timer1->start();
}

void TKullaniciGirisiFormu::offerFirstAdministrator()
{
    LoginService service(m_dm, m_session);
    QString error;
    if (!service.needsFirstAdministrator(&error))
        return;
    // A window of its own in the middle of the screen: the login is not shown yet,
    // and the splash steps aside until the question is answered.
    QList<QPointer<QWidget>> splashes;
    // Hides every visible splash screen. QPointer lets the restore loop skip any that were deleted
    // in the meantime.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() == Qt::SplashScreen) {
            splashes << w;
            w->hide();
        }
    }
    IlkYoneticiFormu dialog(nullptr);
    const int answer = dialog.exec();
    for (const QPointer<QWidget> &w : std::as_const(splashes)) {
        if (w)
            w->show();
    }
    // A cancelled dialog creates no administrator, and the login form is left unchanged.
    if (answer != QDialog::Accepted)
        return;
    if (!service.createFirstAdministrator(dialog.loginName(), dialog.fullName(), dialog.password(), &error)) {
        AppMessages::error(error, QString(), this);
        return;
    }
    // Fills in the new login name and clears the password, so the user types the password just
    // chosen.
    Edit3->setText(dialog.loginName());
    cxMaskEdit1->clear();
    cxMaskEdit1->setFocus();
}

void TKullaniciGirisiFormu::internetCheck()
{
    const bool online = InternetCheck::available();
    m_session.InternetVar = online ? u"Evet"_s : u"Hayır"_s;
    Shape1->setStyleSheet(online ? u"background:#27ae60;border-radius:7px"_s : u"background:#c0392b;border-radius:7px"_s);
}

void TKullaniciGirisiFormu::login()
{
    m_session.GirisAdi = Edit3->text();
    // The settings are read again on each attempt, so changes saved through Ayarlar take effect
    // without a restart.
    const QString passwordError = loadConnection(m_session);
    if (!passwordError.isEmpty())
        AppMessages::warning(passwordError, QString(), this);
    internetCheck();
    LoginService service(m_dm, m_session);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString message;
    QString connectError;
    const bool connected = service.connect(&connectError);
    // Starts as DatabaseError, so a failed connection takes that branch and shows the connection
    // error text.
    LoginService::Result r = LoginService::Result::DatabaseError;
    if (connected)
        r = service.login(Edit3->text(), cxMaskEdit1->text(), &message);
    else
        message = connectError;
    QApplication::restoreOverrideCursor();
    switch (r) {
    case LoginService::Result::Ok:
        // Set before accept, so reject and closeEvent do not treat this close as a cancel.
        m_closingAfterLogin = true;
        accept();
        return;
    case LoginService::Result::NoUser:
        AppMessages::warning(message, QString(), this);
        return;
    // A single wrong password ends the program right after the message. There is no second
    // attempt.
    case LoginService::Result::WrongPassword:
        AppMessages::error(message, QString(), this);
        m_session.GirisIptal = 1;
        SingleInstance::ProgramiSonlandir();
        // A test's terminator returns; the dialog is then done without a login.
        m_closingAfterLogin = true;
        QDialog::reject();
        return;
    case LoginService::Result::DatabaseError:
        // An empty message means the failure is silent.
        if (!message.isEmpty())
            AppMessages::error(message, QString(), this);
        return;
    }
}

bool TKullaniciGirisiFormu::downloadUpdateInfo(const QString &url, QString *localPath)
{
    Label10->setText(u"Bağlanıyor ..."_s);
    *localPath = QDir(downloadFolder()).filePath(UpdateInfo::safeLocalName(url));
    FileDownloader downloader;
    connect(&downloader, &FileDownloader::progress, this, [this](qint64 done, qint64 total) {
        ProgressBar->show();
        // With an unknown total (0 or less), only the waiting text is shown.
        if (total > 0) {
            ProgressBar->setMaximum(int(std::min<qint64>(total, INT_MAX)));
            ProgressBar->setValue(int(std::min<qint64>(done, INT_MAX)));
            Label10->setText(UpdateInfo::progressText(done, total));
        } else {
            Label10->setText(u"Yükleniyor ..."_s);
        }
    });
    Label10->setText(u"Yükleniyor ..."_s);
    downloader.start(url, *localPath);
    const bool ok = downloader.wait();
    if (ok) {
        Label10->setText(u"Yükleme Tamamlandı"_s);
        ProgressBar->hide();
    }
    return ok;
}

void TKullaniciGirisiFormu::automaticLogin()
{
    internetCheck();
    const QString base = m_dm.sysVar(u"TANIM_DEFAULT_UPDATE_URL"_s);
    const QString file = m_dm.sysVar(u"TANIM_GUNCELLEME_DOSYASI"_s);
    const QString automatic = m_dm.sysVar(u"TANIM_GUNCELLEME_OTOMATIK_YAPILSIN_MI"_s);
    Timer1->stop();
    // Logs in directly when automatic updating is not "Evet" or the internet check failed.
    if (automatic != u"Evet"_s || m_session.InternetVar != u"Evet"_s) {
        login();
        return;
    }
    Label10->setText(u"Beklemede"_s);
    QString localPath;
    // On a failed download the error is shown and no login follows. The dialog stays open for a
    // manual login.
    if (!downloadUpdateInfo(base + file, &localPath)) {
        AppMessages::error(u"Bağlantı Hatası!"_s, QString(), this);
        return;
    }
    const auto latest = UpdateInfo::latestVersion(localPath);
    const QString installed = m_dm.sysVar(u"TANIM_VERSION_INTEGER"_s);
    // If the file gives no latest version, or that version is not newer than the installed one,
    // the login goes ahead.
    if (!latest || !UpdateInfo::isNewer(*latest, installed)) {
        Label10->setText(u"Yeni Versiyon Bulunamadı"_s);
        login();
        return;
    }
    Label10->setText(u"Yeni Versiyon Bulundu"_s);
    if (AppMessages::ask(u"Yeni program bulundu yüklemek istermisiniz?"_s, MessageSink::Icon::Question, QString(), this)) {
        // Sets the session flag that makes the update dialog run its check and download by itself.
        m_session.GuncellemeIstendi = u"Evet"_s;
        TGuncelleFormu update(m_dm, m_session, this);
        update.exec();
        // Closed without an installer started: the user logs in by hand.
        return;
    }
    // Declining the update goes straight on to the login.
    login();
}

void TKullaniciGirisiFormu::cancel()
{
    // Sets the flag before the base reject, so the overridden reject and closeEvent do not call
    // cancel a second time.
    m_session.GirisIptal = 1;
    SingleInstance::ProgramiSonlandir();
    m_closingAfterLogin = true;
    QDialog::reject();
}

// Once m_closingAfterLogin is set, reject does nothing, so a later Escape or close does not cancel
// again.
void TKullaniciGirisiFormu::reject()
{
    // Escape and the close box end the program like "&İptal".
    if (!m_closingAfterLogin)
        cancel();
}

void TKullaniciGirisiFormu::closeEvent(QCloseEvent *e)
{
    // The close box is ignored here and handled as a cancel, which then closes through
    // QDialog::reject.
    if (!m_closingAfterLogin) {
        e->ignore();
        cancel();
        return;
    }
    QDialog::closeEvent(e);
}
