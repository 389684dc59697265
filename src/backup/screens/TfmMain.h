#pragma once

#include "backup/OperationResult.h"
#include "backup/ServerControl.h"
#include "backup/ToolSetup.h"

#include <QFutureWatcher>
#include <QWidget>
#include <functional>

class MessageBoxPrompter;
class OperationProgress;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TfrmProgress;
class UserPrompter;

// The backup tool's window: "Yedek Al" makes an archive of the database folder,
// "Yedek Dön" restores one over it, "Medyaya Kaydet" is a placeholder. The work
// runs on a worker thread; the window stays usable, but only one operation runs
// at a time.
class TfmMain : public QWidget
{
    Q_OBJECT

public:
    // Without a prompter the window answers with message boxes of its own.
    explicit TfmMain(const ToolSetup &setup, UserPrompter *prompter = nullptr, QWidget *parent = nullptr);
    ~TfmMain() override;

    bool isBusy() const { return m_busy; }
    TfrmProgress *progressWindow() const { return m_frmProgress; }
    OperationProgress *progress() const { return m_progress; }
    // What choosing a file with "..." beside the archive box does after the dialog.
    void chooseRestoreArchive(const QString &path);

Q_SIGNALS:
    void operationFinished(const OperationResult &result);
    void scriptFinished(bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Kind { Backup, Restore };

    QWidget *createBackupPage();
    QWidget *createRestorePage();
    QWidget *createMediaPage();
    void readSettings();
    void setBusy(bool busy);

    void startBackup();
    void startRestore();
    void runOperation(Kind kind, std::function<OperationResult()> work);
    void operationDone();
    void runScript(ServerControl::Script script);
    void scriptDone();
    void fillList(const ArchiveEntries &entries);

    ToolSetup m_setup;
    ServerControl m_server;
    OperationProgress *m_progress;
    TfrmProgress *m_frmProgress;
    MessageBoxPrompter *m_ownPrompter = nullptr;
    UserPrompter *m_prompter;
    QFutureWatcher<OperationResult> m_operation;
    QFutureWatcher<ServerControl::Outcome> m_script;
    Kind m_kind = Kind::Backup;
    bool m_busy = false;
    bool m_closing = false;
    QString m_maskEdit1; // date and time text of the last backup

    QTabWidget *m_pageControl;
    // "Yedek Al"
    QLabel *m_label3;
    QLineEdit *m_edit2;
    QPushButton *m_button2;
    QPushButton *m_bnStart;
    QPushButton *m_button3;
    QPushButton *m_button4;
    QTreeWidget *m_listView;
    // "Yedek Dön"
    QLabel *m_label1;
    QLineEdit *m_edPath;
    QPushButton *m_bnSelectDestPath;
    QLabel *m_label2;
    QLineEdit *m_edit1;
    QPushButton *m_button1;
    QCheckBox *m_cboverwrite;
    QGroupBox *m_groupBox1;
    QLabel *m_label7;
    QLabel *m_label8;
    QLabel *m_label9;
    QPushButton *m_bitBtn1;
};
