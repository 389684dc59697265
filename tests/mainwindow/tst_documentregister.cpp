/*
 * Tests the Evrak Defteri group of the main window against a shared test database.
 * MainWindowTest::setUp builds the data module once, and init empties evrak_defteri and sets the
 * session's EvrakYonu to Giden before each test. Rows get in either straight through row() or by
 * keyboard into the editable cxGridDBTableView4 through typeRow and typeCell. The results are read
 * both from the loaded ZQuery_Evrak_Defteri (subjects) and from the table itself (storedSubjects).
 * Direction buttons of the navigation panel are found by caption with item(), and the print test
 * catches the preview as a PDF and searches its text.
 */
#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "report/PdfTools.h"
#include "session/Oturum.h"
#include "support/MainWindowTest.h"
#include "support/MessageBoxWatcher.h"
#include "support/OfficeScreen.h"
#include "support/PreviewPdf.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/TypeText.h"
#include "ui/DataGrid.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// "Evrak Defteri": the register typed in place in its list, by direction, day and
// search, and printed as loaded.
class TestDocumentRegister : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    // Built once by MainWindowTest::setUp and shared by every window the tests open.
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    // Cleared before each test; answers holds queued replies, texts the boxes shown in order.
    MessageBoxWatcher *m_boxes = nullptr;

    // Writes one row straight to the table with bound values and yapilan_islem fixed, so the list
    // shows it only when it is next loaded.
    void row(const QString &yon, int sayi, const QDate &tarih, const QString &konu, const QString &yer)
    {
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO evrak_defteri (gelen_giden, sayi, tarih, konu, nereden_nereye, yapilan_islem) "
                  "VALUES (?, ?, ?, ?, ?, 'Dosyalandı')"_s);
        for (const QVariant &v : {QVariant(yon), QVariant(sayi), QVariant(tarih), QVariant(konu), QVariant(yer)})
            q.addBindValue(v);
        QVERIFY(q.exec());
    }

    // konu of every row loaded in ZQuery_Evrak_Defteri, in dataset order: what the list holds
    // after its direction, day and search filters.
    QStringList subjects() const
    {
        QStringList l;
        for (int r = 0; r < m_dm->ZQuery_Evrak_Defteri->rowCount(); ++r)
            l.append(m_dm->ZQuery_Evrak_Defteri->value(r, u"konu"_s).toString());
        return l;
    }

    // Reads the table rather than the dataset, so only posted rows count; the rows come ordered by
    // auto_sira_no.
    QStringList storedSubjects(const QString &yon)
    {
        QSqlQuery q(m_db);
        q.prepare(u"SELECT konu FROM evrak_defteri WHERE gelen_giden = ? ORDER BY auto_sira_no"_s);
        q.addBindValue(yon);
        q.exec();
        QStringList l;
        while (q.next())
            l.append(q.value(0).toString());
        return l;
    }

    // Finds an EvrakDefteri panel button by exact caption; an unknown caption aborts the whole run
    // through qFatal.
    QPushButton *item(TfrmAnaForm &main, const QString &caption)
    {
        for (QPushButton *b :
             main.navigationBar()->groupPanel(TfrmAnaForm::EvrakDefteri)->findChildren<QPushButton *>())
            if (b->text() == caption)
                return b;
        qFatal("no item %s", qPrintable(caption));
        return nullptr;
    }

    // The grid's in-place editor is a visible QLineEdit under the view; null when no cell is being
    // edited.
    static QLineEdit *openEditor(DataGrid *grid)
    {
        for (QLineEdit *e : grid->view()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }

    // Types one cell: the key opens the editor, Enter keeps the text and goes on.
    void typeCell(DataGrid *grid, const QString &text)
    {
        // F2 opens the editor on the current cell.
        QTest::keyClick(grid->view(), Qt::Key_F2);
        QLineEdit *e = openEditor(grid);
        QVERIFY(e);
        // The whole old content is selected so the typed text replaces it.
        e->selectAll();
        typeText(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    // Appends a row in the grid and types its cells from "Sayı" on (and the
    // direction first when asked).
    void typeRow(TfrmAnaForm &main, const QStringList &cells, const QString &direction = QString())
    {
        // cxGridDBTableView4 is the register's grid.
        DataGrid *grid = main.grid(u"cxGridDBTableView4"_s);
        grid->view()->setFocus();
        // Insert appends a row and puts ZQuery_Evrak_Defteri into editing, which is checked next.
        QTest::keyClick(grid->view(), Qt::Key_Insert);
        Dataset *e = m_dm->ZQuery_Evrak_Defteri;
        QVERIFY(e->isEditing());
        if (!direction.isEmpty()) {
            // Insert leaves an editor open on some cell; Escape closes it, the row stays in
            // insert, and the current index moves to gelen_giden so the direction is typed first.
            QTest::keyClick(openEditor(grid), Qt::Key_Escape);
            grid->view()->setCurrentIndex(
                grid->viewIndexOf(e->currentRow()).siblingAtColumn(e->fieldIndex(u"gelen_giden"_s)));
            typeCell(grid, direction);
        } else {
            // Same as above, but typing starts at sayi, and the direction comes from the list
            // being shown.
            QTest::keyClick(openEditor(grid), Qt::Key_Escape);
            grid->view()->setCurrentIndex(
                grid->viewIndexOf(e->currentRow()).siblingAtColumn(e->fieldIndex(u"sayi"_s)));
        }
        // Cells must follow the visible column order from the starting column: sayi, tarih, konu,
        // nereden_nereye, yapilan_islem.
        for (const QString &c : cells)
            typeCell(grid, c);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_dm = MainWindowTest::setUp(this, m_dir.path(), &m_db, &m_sink);
        m_boxes = new MessageBoxWatcher(this);
    }

    void init()
    {
        m_boxes->clear();
        m_boxes->answers.clear();
        TestDb::exec(m_db, u"DELETE FROM evrak_defteri"_s);
        // Giden is the direction the list opens on in each test.
        oturum().EvrakYonu = u"Giden"_s;
    }

    // Rows typed in place under "Gelen", "Giden" and "Tümü" land in their book; under
    // "Tümü" the direction is asked for and a row without one is not saved.
    void typedInPlace()
    {
        TfrmAnaForm main(*m_dm, oturum());
        main.resize(1366, 768);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.navigationBar()->groupButton(TfrmAnaForm::EvrakDefteri)->click();
        DataGrid *grid = main.grid(u"cxGridDBTableView4"_s);
        // The grid must be editable, or typeRow could not type in place.
        QVERIFY(grid->isEditable());
        QCOMPARE(grid->visibleFieldsInOrder(),
                 (QStringList{u"auto_sira_no"_s, u"gelen_giden"_s, u"sayi"_s, u"tarih"_s, u"konu"_s,
                              u"nereden_nereye"_s, u"yapilan_islem"_s}));

        item(main, u"Gelen Evraklar"_s)->click();
        // The panel button changes the session direction as well as the list.
        QCOMPARE(oturum().EvrakYonu, u"Gelen"_s);
        typeRow(main, {u"112"_s, u"03.03.2025"_s, u"Kurs açma onayı"_s, u"İl Milli Eğitim Müdürlüğü"_s,
                       u"Dosyalandı"_s});
        item(main, u"Giden Evraklar"_s)->click();
        // Switching to Giden posted the pending Gelen row; the Giden list starts empty because
        // init emptied the table.
        QCOMPARE(storedSubjects(u"Gelen"_s), QStringList{u"Kurs açma onayı"_s});
        QCOMPARE(subjects(), QStringList{});
        typeRow(main, {u"7"_s, u"04.03.2025"_s, u"Grup bildirimi"_s, u"İlçe Milli Eğitim"_s, u"Gönderildi"_s});

        item(main, u"Tümü"_s)->click();
        // Opening Tümü posted the Giden row, and the list now shows both directions.
        QCOMPARE(storedSubjects(u"Giden"_s), QStringList{u"Grup bildirimi"_s});
        QCOMPARE(subjects().size(), 2);
        // a row typed without its direction stays unsaved, with a word to the user
        typeRow(main, {u"8"_s, u"05.03.2025"_s, u"Yönsüz evrak"_s, u"Valilik"_s, u"Bekliyor"_s});
        // Under Tümü a row with no direction is refused with a box whose text names Gelen as a
        // choice.
        QTRY_VERIFY(!m_boxes->texts.isEmpty());
        QVERIFY2(m_boxes->texts.last().contains(u"Gelen"_s), qPrintable(m_boxes->texts.join(u'|')));
        // Still two stored rows, and the refused insert stays open until it is cancelled by hand.
        QCOMPARE(TestDb::scalar(m_db, u"SELECT COUNT(*) FROM evrak_defteri"_s).toInt(), 2);
        QVERIFY(m_dm->ZQuery_Evrak_Defteri->isEditing());
        m_dm->ZQuery_Evrak_Defteri->cancel();
        m_boxes->clear();
        // The direction is typed in lower case this time.
        typeRow(main, {u"9"_s, u"06.03.2025"_s, u"Müfettiş yazısı"_s, u"Valilik"_s, u"Cevaplandı"_s}, u"gelen"_s);
        item(main, u"Tümü"_s)->click();
        // No box this time: the row with its direction posts when Tümü is clicked.
        QCOMPARE(m_boxes->texts, QStringList{});
        QCOMPARE(storedSubjects(u"Gelen"_s), (QStringList{u"Kurs açma onayı"_s, u"Müfettiş yazısı"_s}));
        // Tümü is only a list filter and never lands in gelen_giden.
        QCOMPARE(TestDb::scalar(m_db, u"SELECT COUNT(*) FROM evrak_defteri WHERE gelen_giden = 'Tümü'"_s).toInt(),
                 0);
        // The typed 06.03.2025 is read day first and stored as 6 March.
        QCOMPARE(TestDb::scalar(m_db, u"SELECT tarih FROM evrak_defteri WHERE sayi = 9"_s).toDate(),
                 QDate(2025, 3, 6));

        // a double click edits the cell, it opens no other screen
        Dataset *e = m_dm->ZQuery_Evrak_Defteri;
        const QModelIndex konu = grid->viewIndexOf(0).siblingAtColumn(e->fieldIndex(u"konu"_s));
        grid->view()->scrollTo(konu);
        const QPoint at = grid->view()->visualRect(konu).center();
        // A single click selects the cell before the double click, so the double click lands on
        // the current cell.
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(openEditor(grid));
        QTest::keyClick(openEditor(grid), Qt::Key_Escape);
        // Any other visible top-level window would be a screen opened by the double click; menus
        // and combo popups are allowed.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible() || w == &main || w->inherits("QMenu") || w->inherits("QComboBoxPrivateContainer"),
                     qPrintable(w->objectName()));
    }

    // Direction, day and search narrow the list; "Gelen Evrak Defteri" prints the
    // list as loaded.
    void listsAndPrint()
    {
        // Two Gelen rows on 3 and 4 March and one Giden row on 3 March.
        row(u"Gelen"_s, 101, QDate(2025, 3, 3), u"Onay yazısı"_s, u"İl Milli Eğitim"_s);
        row(u"Gelen"_s, 102, QDate(2025, 3, 4), u"Denetim raporu"_s, u"Valilik"_s);
        row(u"Giden"_s, 201, QDate(2025, 3, 3), u"Grup bildirimi"_s, u"İlçe Milli Eğitim"_s);
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.navigationBar()->groupButton(TfrmAnaForm::EvrakDefteri)->click();
        // The list opens on Giden, set by init.
        QCOMPARE(subjects(), QStringList{u"Grup bildirimi"_s});
        item(main, u"Gelen Evraklar"_s)->click();
        QCOMPARE(subjects(), (QStringList{u"Onay yazısı"_s, u"Denetim raporu"_s}));

        auto *cal = main.findChild<QCalendarWidget *>(u"cxDateNavigator1"_s);
        // clicked is emitted directly so the day filter runs; under Gelen only the 3 March row
        // stays.
        Q_EMIT cal->clicked(QDate(2025, 3, 3));
        QCOMPARE(subjects(), QStringList{u"Onay yazısı"_s});
        item(main, u"Tümü"_s)->click();
        // Under Tümü the same day brings the 3 March rows of both directions.
        Q_EMIT cal->clicked(QDate(2025, 3, 3));
        QCOMPARE(subjects(), (QStringList{u"Onay yazısı"_s, u"Grup bildirimi"_s}));

        auto *kolon = main.findChild<QComboBox *>(u"E_Evrak_Kolon"_s);
        auto *alan = main.findChild<QComboBox *>(u"E_Evrak_Alan"_s);
        // A search in Geldiği - Gittiği Yer for Milli matches both Milli Eğitim places and drops
        // the Valilik row.
        kolon->setCurrentText(u"Geldiği - Gittiği Yer"_s);
        alan->setEditText(u"Milli"_s);
        QTest::keyClick(alan->lineEdit(), Qt::Key_Return);
        QCOMPARE(subjects(), (QStringList{u"Grup bildirimi"_s, u"Onay yazısı"_s}));

        item(main, u"Gelen Evraklar"_s)->click();
        // The window is resized after the list changes so the screenshot has a fixed size.
        main.resize(1366, 768);
        QVERIFY(Shots::save(&main, u"evrak-defteri.png"_s));
        const QString pdf = QDir(m_dir.path()).filePath(u"gelen.pdf"_s);
        // Set up before the command, so the preview it opens is written to pdf; the test then
        // waits up to ten seconds for the file.
        savePreviewAsPdf(this, pdf);
        main.command(Cmd::GelenEvrak)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 10000);
        Shots::savePdfPages(pdf, u"gelen-evrak"_s, true);
        const auto text = PdfTools::text(pdf);
        QVERIFY(text);
        // Only the Gelen rows loaded on screen are printed, with their dates and numbers.
        for (const QString &s : {u"GELEN EVRAK DEFTERİ"_s, u"Onay yazısı"_s, u"Denetim raporu"_s, u"Valilik"_s,
                                 u"03.03.2025"_s, u"102"_s})
            QVERIFY2(text->contains(s), qPrintable(s + u" missing in: "_s + *text));
        // The Giden row never reaches the Gelen book.
        QVERIFY(!text->contains(u"Grup bildirimi"_s));
    }
};

VN7_OFFICE_SCREEN_MAIN(TestDocumentRegister)
#include "tst_documentregister.moc"
