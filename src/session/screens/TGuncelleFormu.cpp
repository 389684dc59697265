/*
 * An update dialog that looks for a newer version on the update location, downloads the installer,
 * verifies it, starts it and then ends the program. A single-shot timer fires one second after
 * construction and calls ilkTik. In manual mode ilkTik only enables the check button. In automatic
 * mode, chosen through the session's GuncellemeIstendi, it runs kontrolEt and, when that finds a
 * newer version, indir. kontrolEt downloads the notice file and keeps the base URL, latest
 * version, date and notice, which indir and kur need, so indir does nothing until a check has
 * succeeded. dosyaIndir blocks on a local FileDownloader while m_busy keeps both buttons disabled.
 * Closing during a transfer aborts it and closes afterwards.
 */
#include "session/screens/TGuncelleFormu.h"

#include "data/DataModule.h"
#include "session/FileDownloader.h"
#include "session/InternetCheck.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "session/UpdateInfo.h"
#include "ui/AppMessages.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TGuncelleFormu::TGuncelleFormu(TDataModule1 &dm, Oturum &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_dm(dm), m_session(session)
{
    setWindowTitle(u"İnternetten Programı Güncelle"_s);
    setModal(true);

    auto *sayfa = new QWidget;
    auto *g = new QGridLayout(sayfa);
    // Builds a mouse-selectable value label that shows "_" until a check fills it in.
    auto value = [] {
        auto *l = new QLabel(u"_"_s);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    m_durum = value();
    m_eski = value();
    m_guncel = value();
    m_boyut = value();
    m_tarih = value();
    const QList<QPair<QString, QLabel *>> rows{{u"Durumu Göster :"_s, m_durum},
                                               {u"Eski Versiyon :"_s, m_eski},
                                               {u"Güncel Versiyon :"_s, m_guncel},
                                               {u"İndirilen Dosya Boyutu :"_s, m_boyut},
                                               {u"Güncelleme Tarihi :"_s, m_tarih}};
    // Row i puts its caption in column 0 and its value in column 1. With five rows, the notes memo
    // goes in row 5 and the lamp and button row in row 6.
    for (int i = 0; i < rows.size(); ++i) {
        g->addWidget(new QLabel(rows[i].first), i, 0, Qt::AlignRight);
        g->addWidget(rows[i].second, i, 1);
    }
    g->setColumnStretch(1, 1);
    g->addWidget(new QLabel(u"Açıklamalar :"_s), rows.size(), 0, Qt::AlignRight | Qt::AlignTop);
    m_memo = new QPlainTextEdit;
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setMinimumSize(380, 170);
    g->addWidget(m_memo, rows.size(), 1);

    m_lamba = new QLabel;
    m_lamba->setFixedSize(16, 16);
    // The lamp keeps this neutral style until the first internetKontrol call gives it the online
    // or the offline style.
    m_lamba->setStyleSheet(u"background:#9e9e9e;border-radius:8px"_s);
    m_internetYazi = new QLabel(u"Hazır"_s);
    m_kontrol = new QPushButton(u"&Kontrol Et"_s);
    m_indir = new QPushButton(u"&İndir"_s);
    auto *alt = new QHBoxLayout;
    alt->addWidget(m_lamba);
    alt->addWidget(m_internetYazi, 1);
    alt->addWidget(m_kontrol);
    alt->addWidget(m_indir);
    g->addLayout(alt, rows.size() + 1, 0, 1, 2);

    auto *tabs = new QTabWidget;
    tabs->setTabPosition(QTabWidget::East);
    tabs->addTab(sayfa, u"Velunat Yazılım - Güncelleme"_s);
    m_bar = new QProgressBar;
    m_bar->hide();
    auto *l = new QVBoxLayout(this);
    l->addWidget(tabs);
    l->addWidget(m_bar);

    // Called once before anything else, while m_kontrolAcik and m_indirAcik are still false, so
    // both buttons start disabled.
    butonlar();
    // The lambda drops kontrolEt's bool result, because the clicked signal has no use for it.
    connect(m_kontrol, &QPushButton::clicked, this, [this] { kontrolEt(); });
    connect(m_indir, &QPushButton::clicked, this, &TGuncelleFormu::indir);
    m_timer.setInterval(1000);
    // Single shot, so ilkTik runs exactly once, a second after the timer starts.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TGuncelleFormu::ilkTik);
    m_timer.start();
    adjustSize();
    centreOverParent(this);
}

TGuncelleFormu::~TGuncelleFormu() = default;

bool TGuncelleFormu::transferRunning() const
{
    return m_downloader && m_downloader->isRunning();
}

// Each button is enabled only when its own flag allows it and no transfer is running. Every change
// to m_busy, m_kontrolAcik or m_indirAcik is followed by a call here.
void TGuncelleFormu::butonlar()
{
    // During a transfer nothing else may start.
    m_kontrol->setEnabled(m_kontrolAcik && !m_busy);
    m_indir->setEnabled(m_indirAcik && !m_busy);
}

void TGuncelleFormu::ekle(const QString &line)
{
    m_memo->appendPlainText(line);
}

void TGuncelleFormu::ilkTik()
{
    // Any value other than "Evet" is manual mode. In automatic mode the check button is never
    // enabled, and kontrolEt also leaves the download button disabled, so no button is usable.
    if (m_session.GuncellemeIstendi != u"Evet"_s) {
        m_kontrolAcik = true;
        butonlar();
        return;
    }
    // Automatic mode downloads only what a check found newer.
    if (kontrolEt())
        indir();
}

bool TGuncelleFormu::internetKontrol()
{
    const bool online = InternetCheck::available();
    // Stores the result in the session, then updates the lamp and text on every call. A warning
    // box appears only when offline.
    m_session.InternetVar = online ? u"Evet"_s : u"Hayır"_s;
    m_lamba->setStyleSheet(online ? u"background:#27ae60;border-radius:8px"_s : u"background:#c0392b;border-radius:8px"_s);
    m_internetYazi->setText(online ? u"İnternet Bağlantısı Var."_s : u"İnternet Bağlantısı Yok!"_s);
    if (!online)
        AppMessages::warning(u"İnternet, bağlantısı sağlanamadı! \nBağlantı, firewall veya AntiVirüs Programınızı \n"
                             u"kontrol ediniz!"_s,
                             QString(), this);
    return online;
}

bool TGuncelleFormu::dosyaIndir(const QString &url, const QString &localPath)
{
    m_durum->setText(u"Bağlanıyor ..."_s);
    // The downloader lives on this stack frame. m_downloader is a QPointer, so it becomes null
    // when the function returns, and transferRunning then reports false.
    FileDownloader downloader;
    m_downloader = &downloader;
    m_busy = true;
    butonlar();
    // The bar takes int values, so both numbers are capped at INT_MAX. For a 3,000,000,000-byte
    // file the maximum becomes 2,147,483,647, and 1,000,000,000 bytes done shows about 47%. An
    // unknown total (0 or less) changes only the status text.
    connect(&downloader, &FileDownloader::progress, this, [this](qint64 done, qint64 total) {
        m_bar->show();
        m_durum->setText(u"Yükleniyor ..."_s);
        if (total > 0) {
            m_boyut->setText(UpdateInfo::progressText(done, total));
            m_bar->setMaximum(int(std::min<qint64>(total, INT_MAX)));
            m_bar->setValue(int(std::min<qint64>(done, INT_MAX)));
        }
    });
    downloader.start(url, localPath);
    // m_busy is cleared whatever the outcome. On failure the bar and status keep their last state.
    const bool ok = downloader.wait();
    m_busy = false;
    butonlar();
    if (ok) {
        m_durum->setText(u"Yükleme Tamamlandı"_s);
        m_bar->hide();
    }
    return ok;
}

bool TGuncelleFormu::kontrolEt()
{
    // No check runs during a transfer or while offline. When offline, internetKontrol has already
    // shown its warning.
    if (m_busy || !internetKontrol())
        return false;
    // The installed version comes from a system variable and must parse as a number. versionValue
    // gives no value otherwise, and the check stops with an error.
    const QString installedText = m_dm.sysVar(u"TANIM_VERSION_INTEGER"_s);
    const std::optional<qint64> installed = UpdateInfo::versionValue(installedText);
    if (!installed) {
        AppMessages::error(u"Kurulu versiyon (TANIM_VERSION_INTEGER) bir sayı değil: '%1'"_s.arg(installedText),
                           QString(), this);
        return false;
    }
    const QString base = m_dm.sysVar(u"TANIM_DEFAULT_UPDATE_URL"_s);
    const QString file = m_dm.sysVar(u"TANIM_GUNCELLEME_DOSYASI"_s);
    m_durum->setText(u"Beklemede"_s);
    // The local file is named from the full URL through safeLocalName, inside the download folder
    // for this executable.
    const QString local = QDir(UpdateCheck::downloadFolder(SingleInstance::executableName()))
                              .filePath(UpdateInfo::safeLocalName(base + file));
    if (!dosyaIndir(base + file, local)) {
        // m_closeAfterTransfer is set when the user closed the dialog during the transfer. The
        // failure then comes from that abort, so no error box is shown.
        if (!m_closeAfterTransfer)
            AppMessages::error(u"Bağlantı Hatası!"_s, QString(), this);
        return false;
    }
    // Every notice line is appended to the memo before the latest version text is checked to be a
    // number.
    const UpdateCheck::Notice notice = UpdateCheck::readNotice(local);
    for (const QString &line : UpdateCheck::noticeLines(notice))
        ekle(line);
    const std::optional<qint64> latest = UpdateInfo::versionValue(notice.latestText);
    if (!latest) {
        AppMessages::error(u"Güncel versiyon (Guncel Versiyon) bir sayı değil: '%1'"_s.arg(notice.latestText),
                           QString(), this);
        return false;
    }
    m_eski->setText(UpdateCheck::versionText(*installed));
    // An equal version counts as current. With 705 installed, a latest of 705 stops here, while
    // 706 goes on.
    if (*installed >= *latest) {
        ekle(QString());
        ekle(u"Yeni Versiyon Bulunamadı"_s);
        ekle(u"Şu an güncel versiyonu kullanıyorsunuz"_s);
        m_indirAcik = false;
        butonlar();
        return false;
    }
    // These are kept only when a newer version was found, and indir and kur read them later.
    m_base = base;
    m_latest = latest;
    m_date = notice.date;
    m_notice = notice;
    ekle(QString());
    ekle(u"Yeni Versiyon Bulundu"_s);
    m_guncel->setText(UpdateCheck::versionText(*latest));
    m_tarih->setText(m_date);
    // The download button is offered only in manual mode. In automatic mode ilkTik calls indir
    // itself.
    m_indirAcik = m_session.GuncellemeIstendi != u"Evet"_s;
    butonlar();
    return true;
}

void TGuncelleFormu::indir()
{
    // An empty m_latest means no check has yet found a newer version.
    if (m_busy || !m_latest || !internetKontrol())
        return;
    const QString folder = UpdateCheck::downloadFolder(SingleInstance::executableName());
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(folder)) {
        AppMessages::error(u"İndirme klasörü oluşturulamadı: "_s + QDir::toNativeSeparators(folder), QString(), this);
        return;
    }
    // The installer name is trimmed, so a name made only of spaces counts as undefined.
    const QString name = m_dm.sysVar(u"TANIM_INDIRILECEK_EXE_ADI"_s).trimmed();
    if (name.isEmpty()) {
        AppMessages::error(u"İndirilecek kurulum dosyasının adı (TANIM_INDIRILECEK_EXE_ADI) tanımlı değil!"_s,
                           QString(), this);
        return;
    }
    // The installer is fetched from the same base URL as the notice file.
    const QString installer = QDir(folder).filePath(UpdateInfo::safeLocalName(m_base + name));
    if (!dosyaIndir(m_base + name, installer)) {
        if (!m_closeAfterTransfer)
            AppMessages::error(u"Bağlantı Hatası!"_s, QString(), this);
        return;
    }
    // If the user declines, the downloaded installer stays on disk and the dialog stays open.
    if (!AppMessages::ask(u"Programı kapatarak, yeni versiyonu yüklemek istiyormusunuz ?"_s,
                          MessageSink::Icon::Question, u"Güncelleme"_s, this))
        return;
    kur(installer);
}

void TGuncelleFormu::kur(const QString &installer)
{
    const QByteArray key =
        UpdateCheck::readKey(UpdateCheck::publicKeyPath(m_session.ProgramKlasoru), 32);
    // An empty result means the installer passed verification. Any other text is the reason it
    // failed, and nothing is started.
    const QString bad = UpdateCheck::verifyInstaller(installer, *m_latest, m_notice, key);
    if (!bad.isEmpty()) {
        AppMessages::error(bad, u"Güncelleme"_s, this);
        return;
    }
    // A download carries no run permission; the file is ours now that it is verified.
    QFile::setPermissions(installer, QFile::permissions(installer) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    // Builds the program and its arguments from the configured command and the installer path. A
    // non-empty error stops the launch.
    const UpdateCheck::Command cmd =
        UpdateCheck::installerCommand(m_dm.sysVar(u"TANIM_GUNCELLEME_EXE_DOSYASI"_s), installer);
    if (!cmd.error.isEmpty()) {
        AppMessages::error(cmd.error, u"Güncelleme"_s, this);
        return;
    }
    // No shell: the words go to the installer as they are.
    if (!QProcess::startDetached(cmd.program, cmd.arguments, QFileInfo(installer).absolutePath())) {
        AppMessages::error(u"Kurulum programı başlatılamadı: "_s + QDir::toNativeSeparators(cmd.program) +
                               u"\nYeni versiyon kaydedilmedi."_s,
                           u"Güncelleme"_s, this);
        return;
    }
    QString error;
    // The version is recorded only after a successful launch. A recording error is shown, but the
    // program still ends.
    if (!UpdateCheck::recordVersion(m_dm, UpdateCheck::versionText(*m_latest), m_date, &error))
        AppMessages::error(error, u"Güncelleme"_s, this);
    SingleInstance::ProgramiSonlandir();
}

void TGuncelleFormu::closeEvent(QCloseEvent *event)
{
    // The close event is ignored and another close is queued with a zero delay. Each queued close
    // comes back here until transferRunning is false, and only then does the normal close below
    // run.
    if (transferRunning()) {
        // The transfer stops first; the screen closes once it has let go.
        m_closeAfterTransfer = true;
        m_downloader->abort();
        event->ignore();
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // Leaving resets GuncellemeIstendi to "Hayır", so automatic mode does not carry over to a
    // later opening.
    m_session.GuncellemeIstendi = u"Hayır"_s;
    QDialog::closeEvent(event);
}

void TGuncelleFormu::reject()
{
    // Escape during a transfer is routed through close, so the abort path in closeEvent handles
    // it.
    if (transferRunning()) {
        close();
        return;
    }
    m_session.GuncellemeIstendi = u"Hayır"_s;
    QDialog::reject();
}
