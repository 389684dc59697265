/*
 * Builds the main window with backup, restore and placeholder media tabs, and runs each long task
 * off the user-interface thread. A backup or restore runs a BackupRunner through QtConcurrent,
 * watched by m_operation, with the shared OperationProgress driving the progress form. The hidden
 * server buttons run one script, watched by m_script. setBusy keeps to one task at a time, and the
 * finished handlers report through the prompter. Closing cancels and waits for a running task,
 * then runs the start script before the window goes.
 */
#include "backup/screens/TfmMain.h"

#include "backup/ArchiveNaming.h"
#include "backup/BackupRunner.h"
#include "backup/OperationProgress.h"
#include "backup/ProfileIni.h"
#include "backup/screens/MessageBoxPrompter.h"
#include "backup/screens/TfrmProgress.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {
const QString VendorLabel = u"Velunat Yazılım"_s;
const QString ToolTitle = u"Zip Yedekleme Ünitesi v.2.0"_s;
const QString UnknownDetail = u"eBilgi"_s;
} // namespace

TfmMain::TfmMain(const ToolSetup &setup, UserPrompter *prompter, QWidget *parent)
    : QWidget(parent), m_setup(setup), m_server(setup.scriptsFolder, setup.environment),
      m_progress(new OperationProgress(this))
{
    setObjectName(u"fmMain"_s);
    setWindowTitle(VendorLabel + u" - "_s + ToolTitle);
    // Without a prompter from the caller, the window makes its own message-box prompter as a
    // child, so it is destroyed with the window.
    if (!prompter) {
        m_ownPrompter = new MessageBoxPrompter(this);
        prompter = m_ownPrompter;
    }
    m_prompter = prompter;

    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(u"PageControl1"_s);
    m_pageControl->addTab(createBackupPage(), u"Yedek Al"_s);
    m_pageControl->addTab(createRestorePage(), u"Yedek Dön"_s);
    m_pageControl->addTab(createMediaPage(), u"Medyaya Kaydet"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pageControl);
    setFixedSize(680, 460);

    m_frmProgress = new TfrmProgress(m_progress, this);
    // Both watchers hand their results back on this thread, where widgets may be touched.
    connect(&m_operation, &QFutureWatcher<OperationResult>::finished, this, &TfmMain::operationDone);
    connect(&m_script, &QFutureWatcher<ServerControl::Outcome>::finished, this, &TfmMain::scriptDone);

    readSettings();
    // Centres the fixed-size window on the primary screen's available area, if there is a screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfmMain::~TfmMain()
{
    // A worker still running would report to a window that is gone.
    m_progress->requestCancel();
    // Waits for both futures because the workers use m_progress, made by this window, and the
    // prompter.
    m_operation.waitForFinished();
    m_script.waitForFinished();
}

QWidget *TfmMain::createBackupPage()
{
    auto *page = new QWidget;
    m_label3 = new QLabel(u"Yedekleleme yerini seçiniz"_s, page);
    m_label3->setObjectName(u"Label3"_s);
    // The filter on this label reveals the server buttons on a double-click; see eventFilter.
    m_label3->installEventFilter(this);
    m_edit2 = new QLineEdit(page);
    m_edit2->setObjectName(u"Edit2"_s);
    m_button2 = new QPushButton(u"..."_s, page);
    m_button2->setObjectName(u"Button2"_s);
    m_button2->setFixedWidth(32);
    m_bnStart = new QPushButton(u"Yedek Al"_s, page);
    m_bnStart->setObjectName(u"bnStart"_s);
    m_button3 = new QPushButton(u"MySQL &Başlat"_s, page);
    m_button3->setObjectName(u"Button3"_s);
    m_button3->hide();
    m_button4 = new QPushButton(u"MySQL &Kapat"_s, page);
    m_button4->setObjectName(u"Button4"_s);
    m_button4->hide();

    m_listView = new QTreeWidget(page);
    m_listView->setObjectName(u"ListView"_s);
    m_listView->setHeaderLabels(
        {u"Dosya Adı"_s, u"Değiştirme"_s, u"İlk Boyut"_s, u"Oran"_s, u"Son Boyut"_s, u"Yol"_s});
    m_listView->setRootIsDecorated(false);
    // The file list is sorted by name and stays hidden until a backup fills it.
    m_listView->setSortingEnabled(true);
    m_listView->sortByColumn(0, Qt::AscendingOrder);
    m_listView->hide();

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_edit2);
    folderRow->addWidget(m_button2);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_bnStart);
    buttonRow->addStretch();
    buttonRow->addWidget(m_button3);
    buttonRow->addWidget(m_button4);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_label3);
    layout->addLayout(folderRow);
    layout->addLayout(buttonRow);
    layout->addWidget(m_listView, 1);
    layout->addStretch();

    connect(m_button2, &QPushButton::clicked, this, [this] {
        // The dialog opens at the current folder. A cancelled dialog returns empty and leaves the
        // field unchanged.
        const QString dir =
            QFileDialog::getExistingDirectory(this, u"Yedeklenecek Klasörü Seçiniz ..."_s, m_edit2->text());
        if (!dir.isEmpty())
            m_edit2->setText(QDir::toNativeSeparators(dir));
    });
    connect(m_bnStart, &QPushButton::clicked, this, &TfmMain::startBackup);
    connect(m_button3, &QPushButton::clicked, this, [this] { runScript(ServerControl::Script::Start); });
    connect(m_button4, &QPushButton::clicked, this, [this] { runScript(ServerControl::Script::Stop); });
    return page;
}

QWidget *TfmMain::createRestorePage()
{
    auto *page = new QWidget;
    m_label1 = new QLabel(u"Hedef Klasörü Seçiniz"_s, page);
    m_label1->setObjectName(u"Label1"_s);
    m_edPath = new QLineEdit(page);
    m_edPath->setObjectName(u"edPath"_s);
    m_bnSelectDestPath = new QPushButton(u"..."_s, page);
    m_bnSelectDestPath->setObjectName(u"bnSelectDestPath"_s);
    m_bnSelectDestPath->setFixedWidth(32);
    m_label2 = new QLabel(u"Yedekten Geriye Dönülecek Yedek Dosyasını Seçiniz"_s, page);
    m_label2->setObjectName(u"Label2"_s);
    m_edit1 = new QLineEdit(page);
    m_edit1->setObjectName(u"Edit1"_s);
    m_button1 = new QPushButton(u"..."_s, page);
    m_button1->setObjectName(u"Button1"_s);
    m_button1->setFixedWidth(32);
    m_cboverwrite = new QCheckBox(u"Varolan Dosyaların Üzerine Yaz"_s, page);
    m_cboverwrite->setObjectName(u"cboverwrite"_s);
    m_cboverwrite->setChecked(true);

    m_groupBox1 = new QGroupBox(u" Yedek Dosyası Ayrıntıları "_s, page);
    m_groupBox1->setObjectName(u"GroupBox1"_s);
    m_label7 = new QLabel(UnknownDetail, m_groupBox1);
    m_label7->setObjectName(u"Label7"_s);
    m_label8 = new QLabel(UnknownDetail, m_groupBox1);
    m_label8->setObjectName(u"Label8"_s);
    m_label9 = new QLabel(UnknownDetail, m_groupBox1);
    m_label9->setObjectName(u"Label9"_s);
    auto *details = new QFormLayout(m_groupBox1);
    details->addRow(u"Dosyanın Oluşturulma Tarihi :"_s, m_label7);
    details->addRow(u"Dosyanın Oluşturulma Saati :"_s, m_label8);
    details->addRow(u"Dosyanın Açıklaması :"_s, m_label9);

    m_bitBtn1 = new QPushButton(u"Yedek Dön"_s, page);
    m_bitBtn1->setObjectName(u"BitBtn1"_s);

    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(m_edPath);
    targetRow->addWidget(m_bnSelectDestPath);
    auto *archiveRow = new QHBoxLayout;
    archiveRow->addWidget(m_edit1);
    archiveRow->addWidget(m_button1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_bitBtn1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_label1);
    layout->addLayout(targetRow);
    layout->addWidget(m_label2);
    layout->addLayout(archiveRow);
    layout->addWidget(m_cboverwrite);
    layout->addWidget(m_groupBox1);
    layout->addStretch();
    layout->addLayout(buttonRow);

    connect(m_bnSelectDestPath, &QPushButton::clicked, this, [this] {
        const QString dir =
            QFileDialog::getExistingDirectory(this, u"Hedef Klasörü Seçiniz ..."_s, m_edPath->text());
        if (!dir.isEmpty())
            m_edPath->setText(QDir::toNativeSeparators(dir));
    });
    connect(m_button1, &QPushButton::clicked, this, [this] {
        // Opens in the folder of the archive already chosen; a choice also fills the details box.
        const QString file = QFileDialog::getOpenFileName(this, QString(), QFileInfo(m_edit1->text()).path());
        if (!file.isEmpty())
            chooseRestoreArchive(file);
    });
    connect(m_bitBtn1, &QPushButton::clicked, this, &TfmMain::startRestore);
    return page;
}

QWidget *TfmMain::createMediaPage()
{
    auto *page = new QWidget;
    auto *text = new QLabel(u"Bu Bölüm henüz tasarım aşamasındadır"_s, page);
    text->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(text);
    return page;
}

void TfmMain::readSettings()
{
    m_edPath->setText(u"C:\\Program Files\\MySQL\\MySQL Server 5.0\\data\\"_s);
    const ProfileIni ini(m_setup.settingsFile());
    // DB_YOLU and DB_NAME from the SECURITY section of the settings file give the restore target;
    // the backup folder is derived from the tool folder.
    const QString dbName = ini.value(u"SECURITY"_s, u"DB_NAME"_s);
    const QString dbYolu = ini.value(u"SECURITY"_s, u"DB_YOLU"_s);
    m_edPath->setText(ArchiveNaming::locateDatabaseFolder(dbYolu, dbName));
    m_edit2->setText(ArchiveNaming::defaultBackupFolder(m_setup.toolFolder));
}

bool TfmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The server buttons are for whoever knows where to look.
    if (watched == m_label3 && event->type() == QEvent::MouseButtonDblClick) {
        m_button3->show();
        m_button4->show();
        // Returning true consumes the double-click.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfmMain::chooseRestoreArchive(const QString &path)
{
    m_edit1->setText(QDir::toNativeSeparators(path));
    // The details are read from the archive's file name, not its contents.
    const ArchiveNaming::Details details = ArchiveNaming::detailsFromName(m_edit1->text());
    m_label7->setText(details.date);
    m_label8->setText(details.time);
    m_label9->setText(details.description);
}

void TfmMain::setBusy(bool busy)
{
    // m_busy also guards runOperation, runScript and closeEvent, not only the buttons.
    m_busy = busy;
    for (QPushButton *b : {m_bnStart, m_bitBtn1, m_button3, m_button4})
        b->setEnabled(!busy);
}

void TfmMain::startBackup()
{
    BackupRunner::BackupRequest request;
    request.databaseFolder = QDir::fromNativeSeparators(m_edPath->text());
    request.backupFolder = QDir::fromNativeSeparators(m_edit2->text());
    // Widget values are read here on the user-interface thread. The worker gets copies of the
    // request and the ServerControl plus the progress pointer, so it never touches a widget.
    const ServerControl server = m_server;
    OperationProgress *progress = m_progress;
    runOperation(Kind::Backup,
                 [server, progress, request] { return BackupRunner(server, progress).backup(request); });
}

void TfmMain::startRestore()
{
    BackupRunner::RestoreRequest request;
    request.archivePath = QDir::fromNativeSeparators(m_edit1->text());
    request.databaseFolder = QDir::fromNativeSeparators(m_edPath->text());
    request.overwrite = m_cboverwrite->isChecked();
    const ServerControl server = m_server;
    OperationProgress *progress = m_progress;
    // The worker asks its overwrite and replace questions through this prompter, which returns
    // only after the user answers.
    UserPrompter *prompter = m_prompter;
    runOperation(Kind::Restore, [server, progress, prompter, request] {
        return BackupRunner(server, progress).restore(request, prompter);
    });
}

void TfmMain::runOperation(Kind kind, std::function<OperationResult()> work)
{
    // A second request while a task runs is dropped without a message.
    if (m_busy)
        return;
    // m_kind tells operationDone whether to fill the file list.
    m_kind = kind;
    // Progress is reset before the form begins, so the form does not show the last task's state.
    m_progress->reset();
    setBusy(true);
    setCursor(Qt::WaitCursor);
    m_frmProgress->begin();
    m_operation.setFuture(QtConcurrent::run(std::move(work)));
}

void TfmMain::operationDone()
{
    const OperationResult result = m_operation.result();
    m_frmProgress->end();
    unsetCursor();
    setBusy(false);
    // Only a backup that produced an archive fills the list and keeps its stamp text.
    if (m_kind == Kind::Backup && !result.archivePath.isEmpty()) {
        m_maskEdit1 = result.stampText;
        fillList(result.entries);
    }
    // While closing, no box is shown, so the nested loop in closeEvent is not held up by a dialog.
    if (!m_closing) {
        if (result.status == StepResult::Status::Failed)
            m_prompter->error(result.message);
        else
            m_prompter->information(result.message);
    }
    // Emitted last, after the busy state is cleared, so closeEvent's loop quits only when the
    // window is idle.
    Q_EMIT operationFinished(result);
}

void TfmMain::fillList(const ArchiveEntries &entries)
{
    m_listView->show();
    m_listView->clear();
    const QLocale locale = this->locale();
    for (const ArchiveEntry &e : entries) {
        auto *item = new QTreeWidgetItem(m_listView);
        item->setText(0, e.fileName());
        item->setText(1, ArchiveNaming::formatDate(e.modified));
        item->setText(2, QString::number(e.size));
        item->setText(3, ArchiveNaming::formatRate(e.compressionRate(), locale));
        item->setText(4, QString::number(e.compressedSize));
        item->setText(5, e.storedPath());
        // Size, rate and compressed size columns are right aligned.
        for (int column : {2, 3, 4})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int column = 0; column < m_listView->columnCount(); ++column)
        m_listView->resizeColumnToContents(column);
}

void TfmMain::runScript(ServerControl::Script script)
{
    if (m_busy)
        return;
    setBusy(true);
    setCursor(Qt::WaitCursor);
    const ServerControl server = m_server;
    // A script run has no progress form and no cancel; its printed text is shown in scriptDone.
    m_script.setFuture(QtConcurrent::run([server, script] { return server.run(script); }));
}

void TfmMain::scriptDone()
{
    const ServerControl::Outcome outcome = m_script.result();
    unsetCursor();
    setBusy(false);
    // The scripts' own window on the old platform: what they printed is shown.
    if (!m_closing) {
        // The output is shown either way: as an information box on success and as an error box on
        // failure.
        if (outcome.ok)
            m_prompter->information(outcome.output);
        else
            m_prompter->error(outcome.output);
    }
    Q_EMIT scriptFinished(outcome.ok);
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    m_closing = true;
    if (m_busy) {
        // Cancel reaches only a backup or restore; a script run is waited out. The nested loop
        // quits on whichever finished signal comes.
        m_progress->requestCancel();
        QEventLoop loop;
        connect(this, &TfmMain::operationFinished, &loop, &QEventLoop::quit);
        connect(this, &TfmMain::scriptFinished, &loop, &QEventLoop::quit);
        if (m_busy)
            loop.exec();
    }
    // Whatever happened in this run, the server is running when the tool is gone.
    setCursor(Qt::WaitCursor);
    QFutureWatcher<ServerControl::Outcome> start;
    QEventLoop loop;
    connect(&start, &QFutureWatcher<ServerControl::Outcome>::finished, &loop, &QEventLoop::quit);
    const ServerControl server = m_server;
    // The start script runs on a worker while a local loop keeps the window responsive; its
    // outcome is not shown.
    start.setFuture(QtConcurrent::run([server] { return server.run(ServerControl::Script::Start); }));
    // isFinished skips the loop when the script has already ended.
    if (!start.isFinished())
        loop.exec();
    unsetCursor();
    m_closing = false;
    // The close is accepted even if the start script failed.
    event->accept();
}
