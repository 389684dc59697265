/*
 * Drives the backup tool's main window with simulated clicks and checks the results against a
 * private MariaDB server that the window itself stops and restarts through the server scripts.
 * initTestCase starts that server once, fills it with 20000 trainee rows and writes the settings
 * file the window reads, and init gives each test a fresh window whose messages go to a recording
 * prompter. The server and the archive folder are shared across tests, and Qt runs the slots in
 * declaration order, so overwriteQuestionFromWorkerIsAnswered relies on an archive left by the
 * earlier backup tests. The named test connection is removed before each step that lets the window
 * stop the server.
 */
#include "BackupTestSupport.h"

#include "backup/OperationProgress.h"
#include "backup/screens/TfmMain.h"
#include "backup/screens/TfrmProgress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace BackupTest;

// The tool's window driven by clicks, on a MariaDB server of the test's own that
// the window stops and starts through the real server scripts.
class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void startsWithSettingsAndHiddenParts();
    void backupAndRestoreByClicks();
    void cancelButtonStopsBackupAndNextRunStartsClean();
    void overwriteQuestionFromWorkerIsAnswered_data();
    void overwriteQuestionFromWorkerIsAnswered();
    void closingStartsServer();

private:
    // Looks a widget up by object name and aborts the whole run with qFatal when it is absent, so
    // a renamed widget shows up as a clear failure instead of a null dereference later.
    template <typename T> T *child(const QString &name) const
    {
        T *w = m_window->findChild<T *>(name);
        if (!w)
            qFatal("no child %s", qPrintable(name));
        return w;
    }
    void clickTab(int index);
    // Hands back the first queued result of the operationFinished spy, consuming it so the next
    // call waits for a new signal.
    OperationResult waitForOperation(QSignalSpy &spy);
    QStringList archives() const;
    // Every query in this file goes through this one named connection, which is why the tests
    // remove "pencere" again after use.
    QSqlDatabase db() { return m_server.connect(u"pencere"_s); }

    PrivateServer m_server{41};
    QTemporaryDir m_tool;
    ToolSetup m_setup;
    // Collects the window's information, error and question texts instead of showing boxes; init
    // empties all three lists before each test.
    RecordingPrompter m_prompter;
    // Held by unique_ptr so init can build a new window per test and cleanup can destroy it.
    std::unique_ptr<TfmMain> m_window;
};

void TestWindow::initTestCase()
{
    QString error;
    QVERIFY2(m_server.startFresh(&error), qPrintable(error));
    // fillTrainees reports failure as a non-empty error text, so an empty string means the rows
    // went in.
    const QString fill = fillTrainees(db(), 20000);
    QVERIFY2(fill.isEmpty(), qPrintable(fill));
    // The settings file as the installer leaves it beside the program.
    QVERIFY(writeFile(m_tool.filePath(u"Ayarlar/KPX-WIN32.INI"_s),
                      u"[SECURITY]\r\nDB_SERVER=127.0.0.1\r\nDB_NAME=VelunatNefta7Data\r\nDB_YOLU=%1/\r\n"_s
                          .arg(m_server.dataFolder())
                          .toUtf8()));
    // These three values reach every window built by init and by the overwrite test.
    m_setup.toolFolder = m_tool.path();
    m_setup.scriptsFolder = m_server.scriptsFolder();
    m_setup.environment = m_server.environment();
}

void TestWindow::cleanupTestCase()
{
    QSqlDatabase::removeDatabase(u"pencere"_s);
    m_server.stop();
}

void TestWindow::init()
{
    m_prompter.informations.clear();
    m_prompter.errors.clear();
    m_prompter.asked.clear();
    // Built with the recording prompter, so the tests compare the collected texts instead of
    // answering dialogs.
    m_window = std::make_unique<TfmMain>(m_setup, &m_prompter);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestWindow::cleanup()
{
    m_window.reset();
}

void TestWindow::clickTab(int index)
{
    QTabBar *bar = child<QTabWidget>(u"PageControl1"_s)->tabBar();
    // Clicks the middle of the tab's rectangle, then checks that the click really changed the
    // current page.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(child<QTabWidget>(u"PageControl1"_s)->currentIndex(), index);
}

OperationResult TestWindow::waitForOperation(QSignalSpy &spy)
{
    // A result may already be queued when the operation ended quickly; only if none is there does
    // it wait, up to 180000 ms (three minutes), and on timeout it returns a Failed result that the
    // caller prints.
    if (spy.isEmpty() && !spy.wait(180000))
        return {StepResult::Status::Failed, u"zaman aşımı"_s, {}, {}, {}, false};
    return spy.takeFirst().at(0).value<OperationResult>();
}

QStringList TestWindow::archives() const
{
    // Counts the files the backups left in the Yedekler folder, hidden files included.
    return QDir(m_tool.filePath(u"Yedekler"_s)).entryList({u"*"_s}, QDir::Files | QDir::Hidden);
}

void TestWindow::startsWithSettingsAndHiddenParts()
{
    QCOMPARE(m_window->windowTitle(), u"Velunat Yazılım - Zip Yedekleme Ünitesi v.2.0"_s);
    auto *pages = child<QTabWidget>(u"PageControl1"_s);
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(0), u"Yedek Al"_s);
    QCOMPARE(pages->tabText(1), u"Yedek Dön"_s);
    QCOMPARE(pages->tabText(2), u"Medyaya Kaydet"_s);
    // The media page must hold exactly one child widget, the label checked next.
    const QList<QWidget *> media = pages->widget(2)->findChildren<QWidget *>();
    QCOMPARE(media.size(), 1);
    QCOMPARE(qobject_cast<QLabel *>(media.first())->text(), u"Bu Bölüm henüz tasarım aşamasındadır"_s);

    QCOMPARE(QDir::fromNativeSeparators(child<QLineEdit>(u"edPath"_s)->text()), m_server.databaseFolder());
    QCOMPARE(QDir::fromNativeSeparators(child<QLineEdit>(u"Edit2"_s)->text()),
             m_tool.path() + u"/Yedekler/"_s);
    QVERIFY(child<QLineEdit>(u"Edit1"_s)->text().isEmpty());
    QVERIFY(child<QCheckBox>(u"cboverwrite"_s)->isChecked());
    for (const QString &label : {u"Label7"_s, u"Label8"_s, u"Label9"_s})
        QCOMPARE(child<QLabel>(label)->text(), u"eBilgi"_s);
    QVERIFY(child<QTreeWidget>(u"ListView"_s)->isHidden());

    auto *start = child<QPushButton>(u"Button3"_s);
    auto *stop = child<QPushButton>(u"Button4"_s);
    QVERIFY(start->isHidden() && stop->isHidden());
    // The start and stop buttons stay hidden until Label3 is double-clicked.
    QTest::mouseDClick(child<QLabel>(u"Label3"_s), Qt::LeftButton);
    QVERIFY(start->isVisible() && stop->isVisible());
    QCOMPARE(start->text(), u"MySQL &Başlat"_s);
    QCOMPARE(stop->text(), u"MySQL &Kapat"_s);
}

void TestWindow::backupAndRestoreByClicks()
{
    const QString original = tableState(db());
    // The connection is dropped before the click because the backup run may stop the server.
    QSqlDatabase::removeDatabase(u"pencere"_s);
    QSignalSpy finished(m_window.get(), &TfmMain::operationFinished);
    auto *bnStart = child<QPushButton>(u"bnStart"_s);
    auto *bitBtn1 = child<QPushButton>(u"BitBtn1"_s);

    QTest::mouseClick(bnStart, Qt::LeftButton);
    QVERIFY(m_window->isBusy());
    QVERIFY(m_window->progressWindow()->isVisible());
    QCOMPARE(m_window->cursor().shape(), Qt::WaitCursor);
    // A second command while one runs is not started.
    QVERIFY(!bnStart->isEnabled() && !bitBtn1->isEnabled());
    // This click, made while the buttons are disabled, must not start a second run; the check 200
    // ms later that no second result arrived proves it.
    QTest::mouseClick(bnStart, Qt::LeftButton);
    const OperationResult made = waitForOperation(finished);
    QVERIFY2(made.status == StepResult::Status::Ok, qPrintable(made.message));
    QTest::qWait(200);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(archives().size(), 1);

    QVERIFY(!m_window->progressWindow()->isVisible());
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(bnStart->isEnabled());
    // The archive's file name without its extension is the stamp that the success message quotes.
    const QString stamp = QFileInfo(made.archivePath).completeBaseName();
    QCOMPARE(m_prompter.informations,
             QStringList{u"Adım 3: Yedekleme işlem süreçleri  başarıyla tamamlandı.\n"_s + made.stampText +
                         u" tarihinde  "_s + stamp + u".zip dosyası olarak yedeklenmiştir."_s});
    auto *list = child<QTreeWidget>(u"ListView"_s);
    QVERIFY(list->isVisible());
    // The whole data folder: the server's own files and every database folder.
    QStringList entries;
    const QTreeWidgetItem *ibd = nullptr;
    // Each entry is keyed by column 5 joined with column 0, and the row for the trainee table's
    // .ibd file is kept for the checks below.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        entries << item->text(5) + item->text(0);
        if (item->text(5) + item->text(0) == u"velunatnefta7data/kursiyerler.ibd"_s)
            ibd = item;
    }
    for (const QString &name : {u"ibdata1"_s, u"ib_logfile0"_s, u"mysql/db.opt"_s,
                                u"velunatnefta7data/db.opt"_s, u"velunatnefta7data/kasa.frm"_s,
                                u"velunatnefta7data/kasa.ibd"_s, u"velunatnefta7data/kursiyerler.frm"_s})
        QVERIFY2(entries.contains(name), qPrintable(name));
    QVERIFY(ibd);
    // For the large trainee table column 2 must exceed column 4, column 3 must end in a percent
    // sign, and column 1 must show today's date.
    QVERIFY(ibd->text(2).toULongLong() > ibd->text(4).toULongLong());
    QVERIFY(ibd->text(3).endsWith(u" %"_s));
    QCOMPARE(ibd->text(1), QDate::currentDate().toString(u"dd.MM.yyyy"_s));

    {
        // Deleting every trainee above id 100 and rewriting kasa gives the restore something to
        // undo.
        QSqlQuery q(db());
        QVERIFY(q.exec(u"DELETE FROM kursiyerler WHERE id > 100"_s));
        QVERIFY(q.exec(u"UPDATE kasa SET Aciklama = 'değişti'"_s));
    }
    QVERIFY(tableState(db()) != original);
    QSqlDatabase::removeDatabase(u"pencere"_s);

    clickTab(1);
    m_window->chooseRestoreArchive(made.archivePath);
    // The first ten characters of the stamp go to Label7 and everything after index 10 to Label8,
    // so the character at index 10 appears in neither.
    QCOMPARE(child<QLabel>(u"Label7"_s)->text(), made.stampText.left(10));
    QCOMPARE(child<QLabel>(u"Label8"_s)->text(), made.stampText.mid(11));
    QCOMPARE(child<QLabel>(u"Label9"_s)->text(), u".Zip uzantılı yedek dosyası."_s);
    // Cleared so only the restore's message is compared below.
    m_prompter.informations.clear();
    QTest::mouseClick(bitBtn1, Qt::LeftButton);
    const OperationResult back = waitForOperation(finished);
    QVERIFY2(back.status == StepResult::Status::Ok, qPrintable(back.message));
    QCOMPARE(m_prompter.informations, QStringList{u"Yedekten geri dönme işlemi başarıyla tamamlandı."_s});
    QVERIFY(m_server.isRunning());
    QCOMPARE(tableState(db()), original);
    QSqlDatabase::removeDatabase(u"pencere"_s);
}

void TestWindow::cancelButtonStopsBackupAndNextRunStartsClean()
{
    const QStringList before = archives();
    QSignalSpy finished(m_window.get(), &TfmMain::operationFinished);
    auto *overall = m_window->progressWindow()->findChild<QProgressBar *>(u"gOverall"_s);
    auto *cancel = m_window->progressWindow()->findChild<QPushButton *>(u"btCancel"_s);
    QVERIFY(overall && cancel);
    QCOMPARE(cancel->text(), u"&İptal"_s);

    QTest::mouseClick(child<QPushButton>(u"bnStart"_s), Qt::LeftButton);
    // Waits up to two minutes until the overall bar reaches 10 or the run has ended, so the cancel
    // click lands mid-run; the next check fails the test if the run finished first.
    QTRY_VERIFY_WITH_TIMEOUT(overall->value() >= 10 || !finished.isEmpty(), 120000);
    QVERIFY2(finished.isEmpty(), "the backup ended before it could be cancelled");
    QTest::mouseClick(cancel, Qt::LeftButton);
    const OperationResult stopped = waitForOperation(finished);
    QCOMPARE(stopped.status, StepResult::Status::Cancelled);
    QCOMPARE(m_prompter.informations, QStringList{u"İşlem iptal edildi."_s});
    // A cancelled run must leave no archive behind and the server running.
    QCOMPARE(archives(), before);
    QVERIFY(m_server.isRunning());

    // The cancel of the last run does not stop the next one.
    QTest::qWait(1100); // a new second, so a new archive name
    QTest::mouseClick(child<QPushButton>(u"bnStart"_s), Qt::LeftButton);
    const OperationResult next = waitForOperation(finished);
    QVERIFY2(next.status == StepResult::Status::Ok, qPrintable(next.message));
    QCOMPARE(archives().size(), before.size() + 1);
}

void TestWindow::overwriteQuestionFromWorkerIsAnswered_data()
{
    // Each row pairs an archive kind with the button to press on the worker's question, a fragment
    // of that question and the final message expected.
    QTest::addColumn<QString>("archiveKind");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("whole data folder")
        << u"whole"_s << u"&Hayır"_s << u"bütün dosyalar yedekteki dosyalarla değiştirilecek"_s
        << u"İşlem iptal edildi."_s;
    QTest::newRow("database folder") << u"database"_s << u"Tümüne H&ayır"_s << u"zaten var"_s
                                     << u"Yedekten geri dönme işlemi başarıyla tamamlandı."_s;
}

void TestWindow::overwriteQuestionFromWorkerIsAnswered()
{
    // The window's own message boxes: the restore's question comes from the worker
    // thread and must be shown and answered on the user-interface thread.
    QFETCH(QString, archiveKind);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QString, outcome);
    // Takes the first archive left by the earlier backup tests.
    QString archive = QDir(m_tool.filePath(u"Yedekler"_s)).filePath(archives().constFirst());
    if (archiveKind == u"database"_s) {
        // As older versions made it: the database folder alone.
        QSqlDatabase::removeDatabase(u"pencere"_s);
        // The server is stopped while its database folder is zipped and started again afterwards.
        m_server.stop();
        archive = m_tool.filePath(u"01012025090000.zip"_s);
        // The script puts each entry directly under the given folder into the archive under its
        // bare name, with no folder prefix.
        const ProcessResult zipped = python(uR"(
import sys, os, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name in sorted(os.listdir(sys.argv[2])):
        z.write(os.path.join(sys.argv[2], name), name)
)"_s,
                                            {archive, m_server.databaseFolder()});
        QCOMPARE(m_server.control(u"start"_s).exitCode, 0);
        QVERIFY2(zipped.exitCode == 0, qPrintable(zipped.output));
    }
    // No prompter here, so the window shows real message boxes that the timer below has to answer.
    m_window = std::make_unique<TfmMain>(m_setup);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QStringList seen;
    QTimer answerer;
    // Every 50 ms it looks for an active modal message box, records its text, saves a screenshot
    // when VN7_SHOTS names a folder, and clicks the button matching the row's answer or the only
    // button if there is just one.
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen << box->text();
        if (const QString shots = qEnvironmentVariable("VN7_SHOTS"); !shots.isEmpty())
            box->grab().save(
                QDir(shots).filePath(u"yedek_soru_%1_%2.png"_s.arg(archiveKind).arg(seen.size())));
        for (QAbstractButton *b : box->buttons())
            if (b->text() == answer || box->buttons().size() == 1) {
                b->click();
                return;
            }
    });
    answerer.start(50);

    const QString state = tableState(db());
    QSqlDatabase::removeDatabase(u"pencere"_s);
    // Kept to prove that, for the whole-folder archive, the server process was never restarted.
    const QString pid = m_server.pid();
    QSignalSpy finished(m_window.get(), &TfmMain::operationFinished);
    clickTab(1);
    m_window->chooseRestoreArchive(archive);
    auto *overwrite = child<QCheckBox>(u"cboverwrite"_s);
    // Clicks near the left edge, where the check indicator is, to uncheck overwrite so the restore
    // has to ask.
    QTest::mouseClick(overwrite, Qt::LeftButton, {}, QPoint(8, overwrite->height() / 2));
    QVERIFY(!child<QCheckBox>(u"cboverwrite"_s)->isChecked());
    QTest::mouseClick(child<QPushButton>(u"BitBtn1"_s), Qt::LeftButton);
    const OperationResult r = waitForOperation(finished);
    // Two boxes are expected: the overwrite question first and the outcome message last.
    QTRY_COMPARE(seen.size(), 2);
    QVERIFY2(r.status != StepResult::Status::Failed, qPrintable(r.message));
    QVERIFY2(seen.first().contains(question), qPrintable(seen.first()));
    QCOMPARE(seen.last(), outcome);
    // "No" left every table file as it was; the whole-folder "no" did not even stop the server.
    QCOMPARE(tableState(db()), state);
    if (archiveKind == u"whole"_s)
        QCOMPARE(m_server.pid(), pid);
    QSqlDatabase::removeDatabase(u"pencere"_s);
}

void TestWindow::closingStartsServer()
{
    // The window is closed with the server already stopped, and closing it must start the server
    // again.
    m_server.stop();
    QVERIFY(!m_server.isRunning());
    QVERIFY(m_window->close());
    QVERIFY(m_server.isRunning());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
