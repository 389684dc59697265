#include "data/Dataset.h"
#include "support/MemoBoxAnswer.h"
#include "support/MessageBoxWatcher.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/TypeText.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Editing in the grid on a real table: typed cells reach the database through the
// dataset (its save rule runs), Enter walks the cells, rows are appended and deleted.
class TestGridEditing : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    RecordingSink m_sink;

    // A save rule, so a test sees that edits go through the dataset's post.
    Dataset *makeDataset()
    {
        auto *d = new Dataset(u"satir"_s, this);
        d->setConnectionName(m_db.connectionName());
        d->setMessageSink(&m_sink);
        d->setSql(u"SELECT * FROM ui_satir ORDER BY id"_s);
        d->setBaseTable(u"ui_satir"_s, u"id"_s);
        d->addBeforePostHook([](Dataset &ds) {
            ds.setValue(u"Kural"_s, u"kural"_s);
            return true;
        });
        return d;
    }

    QVariant db(int id, const QString &column)
    {
        return TestDb::scalar(m_db, u"SELECT %1 FROM ui_satir WHERE id = ?"_s.arg(column), {id});
    }

    static QModelIndex cell(DataGrid &grid, int id, const QString &field)
    {
        Dataset *d = grid.dataset();
        return grid.viewIndexOf(d->findRow(u"id"_s, id)).siblingAtColumn(d->fieldIndex(field));
    }

    // The grid on screen, editable, showing Ad, Miktar, Tarih and Durum.
    void showGrid(DataGrid &grid, Dataset *d)
    {
        QVERIFY(d->open());
        grid.setDataset(d);
        grid.setVisibleFields({u"Ad"_s, u"Miktar"_s, u"Tutar"_s, u"Tarih"_s, u"Durum"_s});
        grid.setEditable(true);
        grid.resize(700, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.view()->setFocus();
    }

    // The open editor; a closed one lingers hidden until deleted.
    static QLineEdit *openEditor(DataGrid &grid)
    {
        for (QLineEdit *e : grid.view()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        TestDb::exec(m_db,
                     u"CREATE TABLE ui_satir (id INT AUTO_INCREMENT PRIMARY KEY, Ad VARCHAR(60), "
                     u"Miktar INT, Tutar DECIMAL(19,4), Tarih DATE, Durum VARCHAR(5), Kural VARCHAR(20))"_s);
    }

    void init()
    {
        TestDb::exec(m_db, u"DELETE FROM ui_satir"_s);
        TestDb::exec(m_db, u"INSERT INTO ui_satir VALUES "
                           u"(1, 'Kalem', 2, 10.00, '2024-01-05', 'Hayır', NULL),"
                           u"(2, 'Defter', 1, 5.50, '2024-02-10', 'Evet', NULL),"
                           u"(3, 'Silgi', 4, 1.25, NULL, 'Hayır', NULL)"_s);
        m_sink.clear();
    }

    void typedCellsWalkWithEnterAndSaveThroughTheDataset()
    {
        Dataset *d = makeDataset();
        DataGrid grid;
        showGrid(grid, d);
        QStringList focused;
        connect(&grid, &DataGrid::currentFieldChanged, this,
                [&focused](const QString &f) { focused.append(f); });
        grid.view()->setCurrentIndex(cell(grid, 2, u"Ad"_s));

        typeText(grid.view(), u"I"_s); // a key opens the editor on the cell, typed in it
        QVERIFY(openEditor(grid));
        typeText(openEditor(grid), u"şıklı Defter"_s);
        QTest::keyClick(openEditor(grid), Qt::Key_Return);
        QCOMPARE(grid.currentField(), u"Miktar"_s);
        QVERIFY(openEditor(grid)); // Enter opened the next cell
        openEditor(grid)->selectAll();
        typeText(openEditor(grid), u"3"_s);
        QTest::keyClick(openEditor(grid), Qt::Key_Return);
        openEditor(grid)->selectAll();
        typeText(openEditor(grid), u"1.234,5"_s);
        QTest::keyClick(openEditor(grid), Qt::Key_Return);
        openEditor(grid)->selectAll();
        typeText(openEditor(grid), u"01.03.2025"_s);
        QTest::keyClick(openEditor(grid), Qt::Key_Return);
        // Durum is a text column here, so Enter goes on to it and then to the next row.
        QCOMPARE(grid.currentField(), u"Durum"_s);
        QTest::keyClick(openEditor(grid), Qt::Key_Return);
        QCOMPARE(d->value(u"id"_s).toInt(), 3);
        QCOMPARE(grid.currentField(), u"Ad"_s);
        QCOMPARE(focused.mid(0, 5), (QStringList{u"Ad"_s, u"Miktar"_s, u"Tutar"_s, u"Tarih"_s, u"Durum"_s}));

        // Leaving the row saved it, through the dataset's save rule.
        QCOMPARE(db(2, u"Ad"_s).toString(), u"Işıklı Defter"_s);
        QCOMPARE(db(2, u"Miktar"_s).toInt(), 3);
        QCOMPARE(db(2, u"Tutar"_s).toString(), u"1234.5000"_s);
        QCOMPARE(db(2, u"Tarih"_s).toDate(), QDate(2025, 3, 1));
        QCOMPARE(db(2, u"Kural"_s).toString(), u"kural"_s);
        // The row left without a change was not written.
        QVERIFY(db(1, u"Kural"_s).isNull());
    }

    void cellTextIsReadAsTheFieldType_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("stored"); // as the server returns it; empty for NULL

        QTest::newRow("whole number") << u"Miktar"_s << u" 12 "_s << true << u"12"_s;
        QTest::newRow("letters in a number") << u"Miktar"_s << u"12a"_s << false << u"4"_s;
        QTest::newRow("fraction in a whole number") << u"Miktar"_s << u"1,5"_s << false << u"4"_s;
        QTest::newRow("turkish amount") << u"Tutar"_s << u"1.234,56"_s << true << u"1234.5600"_s;
        QTest::newRow("plain amount") << u"Tutar"_s << u"0.1"_s << true << u"0.1000"_s;
        QTest::newRow("letters in an amount") << u"Tutar"_s << u"on lira"_s << false << u"1.2500"_s;
        QTest::newRow("emptied amount") << u"Tutar"_s << u""_s << true << QString();
        QTest::newRow("date") << u"Tarih"_s << u"5.6.2024"_s << true << u"2024-06-05"_s;
        QTest::newRow("no such day") << u"Tarih"_s << u"31.02.2024"_s << false << QString();
        QTest::newRow("text as typed") << u"Ad"_s << u"Çizgili Kağıt"_s << true << u"Çizgili Kağıt"_s;
    }

    void cellTextIsReadAsTheFieldType()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(QString, stored);
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DataGrid grid;
        grid.setDataset(d);
        grid.setEditable(true);
        const int row = d->findRow(u"id"_s, 3);
        QCOMPARE(grid.setCellText(row, field, text), taken);
        // Refused text leaves the row as it was, not even in edit mode.
        QCOMPARE(d->isEditing(), taken);
        QVERIFY(d->endEdit());
        const QVariant v = db(3, field);
        if (stored.isEmpty())
            QVERIFY(v.isNull());
        else if (v.metaType().id() == QMetaType::QDate)
            QCOMPARE(v.toDate().toString(Qt::ISODate), stored);
        else
            QCOMPARE(v.toString(), stored);
    }

    void enterPastTheLastCellAppendsARowStartingInItsFirstCell()
    {
        Dataset *d = makeDataset();
        DataGrid grid;
        showGrid(grid, d);
        grid.setVisibleFields({u"Ad"_s, u"Miktar"_s});
        grid.setAppendOnEnter(true);
        grid.view()->setCurrentIndex(cell(grid, 3, u"Miktar"_s));
        QTest::keyClick(grid.view(), Qt::Key_Return);
        QCOMPARE(d->recordCount(), 4);
        QCOMPARE(d->state(), Dataset::State::Insert);
        QCOMPARE(grid.currentField(), u"Ad"_s);
        QVERIFY(openEditor(grid));
        typeText(openEditor(grid), u"Cetvel"_s);
        QTest::keyClick(openEditor(grid), Qt::Key_Return);
        typeText(openEditor(grid), u"7"_s);
        QTest::keyClick(openEditor(grid), Qt::Key_Return); // appends again: the first new row is saved
        QCOMPARE(TestDb::scalar(m_db, u"SELECT Miktar FROM ui_satir WHERE Ad = 'Cetvel'"_s).toInt(), 7);
        QCOMPARE(TestDb::scalar(m_db, u"SELECT Kural FROM ui_satir WHERE Ad = 'Cetvel'"_s).toString(),
                 u"kural"_s);
        // Escape drops the empty row just started; nothing more reaches the table.
        QTest::keyClick(openEditor(grid), Qt::Key_Escape);
        QTest::keyClick(grid.view(), Qt::Key_Escape);
        QCOMPARE(d->state(), Dataset::State::Browse);
        QCOMPARE(d->recordCount(), 4);
        QCOMPARE(TestDb::scalar(m_db, u"SELECT COUNT(*) FROM ui_satir"_s).toInt(), 4);

        // Without appending on Enter the last row is saved and stays.
        DataGrid plain;
        Dataset *d2 = makeDataset();
        showGrid(plain, d2);
        plain.view()->setCurrentIndex(cell(plain, 3, u"Durum"_s));
        QVERIFY(plain.setCellText(d2->currentRow(), u"Ad"_s, u"Son"_s));
        QTest::keyClick(plain.view(), Qt::Key_Return);
        QCOMPARE(d2->recordCount(), 4);
        QCOMPARE(d2->state(), Dataset::State::Browse);
        QCOMPARE(db(3, u"Ad"_s).toString(), u"Son"_s);
        // Insert appends a row wherever the cursor is.
        QTest::keyClick(plain.view(), Qt::Key_Insert);
        QCOMPARE(d2->state(), Dataset::State::Insert);
        QCOMPARE(plain.currentField(), u"Ad"_s);
    }

    void deleteAsksAndNoKeepsTheRow()
    {
        MessageBoxWatcher watcher;
        Dataset *d = makeDataset();
        DataGrid grid;
        showGrid(grid, d);
        grid.setDeleteQuestion(u"Seçili olan satır silinsin mi?"_s);
        QVERIFY(d->locate(u"id"_s, 2));
        watcher.answers = {false};
        QTest::keyClick(grid.view(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(watcher.texts, QStringList{u"Seçili olan satır silinsin mi?"_s});
        QCOMPARE(TestDb::scalar(m_db, u"SELECT COUNT(*) FROM ui_satir WHERE id = 2"_s).toInt(), 1);
        QCOMPARE(d->recordCount(), 3);

        watcher.answers = {true};
        QVERIFY(grid.deleteCurrentRow());
        QCOMPARE(TestDb::scalar(m_db, u"SELECT COUNT(*) FROM ui_satir WHERE id = 2"_s).toInt(), 0);
        QCOMPARE(d->recordCount(), 2);
        // A plain Delete is no delete.
        watcher.clear();
        QTest::keyClick(grid.view(), Qt::Key_Delete);
        QVERIFY(watcher.texts.isEmpty());
        QCOMPARE(d->recordCount(), 2);

        // A read-only grid neither deletes nor opens editors.
        grid.setEditable(false);
        QVERIFY(!grid.deleteCurrentRow());
        grid.view()->setCurrentIndex(cell(grid, 1, u"Ad"_s));
        typeText(grid.view(), u"X"_s);
        QVERIFY(!openEditor(grid));
        QVERIFY(!d->isEditing());
    }

    void checkBoxColumnTogglesByKeyAndClick()
    {
        Dataset *d = makeDataset();
        DataGrid grid;
        showGrid(grid, d);
        grid.setCheckBoxColumn(u"Durum"_s, u"Evet"_s, u"Hayır"_s);
        QVERIFY(!grid.isColumnEditable(u"id"_s)); // the key stays
        const QModelIndex kalem = cell(grid, 1, u"Durum"_s);
        // Drawn as a check box, without its text.
        QCOMPARE(grid.view()->model()->data(kalem).toString(), u"Hayır"_s);
        grid.view()->setCurrentIndex(kalem);
        QTest::keyClick(grid.view(), Qt::Key_Space);
        QVERIFY(!openEditor(grid)); // no text editor on a check box
        QCOMPARE(d->text(u"Durum"_s), u"Evet"_s);

        // A click on the box of another row: the first row is saved on leaving it.
        QModelIndex defter = cell(grid, 2, u"Durum"_s);
        QStyleOptionViewItem opt;
        opt.initFrom(grid.view());
        opt.rect = grid.view()->visualRect(defter);
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        opt.widget = grid.view();
        const QRect box =
            grid.view()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, grid.view());
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(db(1, u"Durum"_s).toString(), u"Evet"_s);
        QCOMPARE(d->value(u"id"_s).toInt(), 2);
        QCOMPARE(d->text(u"Durum"_s), u"Hayır"_s);
        QVERIFY(d->endEdit());
        QCOMPARE(db(2, u"Durum"_s).toString(), u"Hayır"_s);
    }

    // Per-row editors: a list-only row refuses text off its list (and says so), a
    // password cell shows only the mask and keeps its value when left empty, a memo
    // cell opens a box of its own; with rows fixed, Insert and Ctrl+Delete do nothing.
    void cellEditorsByRow()
    {
        MessageBoxWatcher watcher;
        Dataset *d = makeDataset();
        DataGrid grid;
        showGrid(grid, d);
        grid.setRowsAddable(false);
        grid.setCellEditor(u"Ad"_s, [d](int row) {
            DataGrid::CellEditor e;
            const int id = d->value(row, u"id"_s).toInt();
            if (id == 1) {
                e.kind = DataGrid::CellEditor::Kind::Choices;
                e.items = {u"Kalem"_s, u"Kurşun Kalem"_s};
                e.listOnly = true;
            } else if (id == 2) {
                e.kind = DataGrid::CellEditor::Kind::Password;
            } else {
                e.kind = DataGrid::CellEditor::Kind::Memo;
            }
            return e;
        });
        const auto open = [&](int id) {
            grid.view()->setCurrentIndex(cell(grid, id, u"Ad"_s));
            grid.view()->edit(cell(grid, id, u"Ad"_s));
            for (QWidget *w : grid.view()->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (w->isVisible() && (qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w)))
                    return w;
            return static_cast<QWidget *>(nullptr);
        };

        auto *box = qobject_cast<QComboBox *>(open(1));
        QVERIFY(box);
        QCOMPARE(box->count(), 2);
        box->lineEdit()->selectAll();
        typeText(box->lineEdit(), u"Silgi"_s);
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_COMPARE(watcher.texts.size(), 1);
        QVERIFY(watcher.texts.first().contains(u"Silgi"_s));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(d->text(u"Ad"_s), u"Kalem"_s);
        box = qobject_cast<QComboBox *>(open(1));
        QVERIFY(box);
        box->setCurrentIndex(1);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(d->value(d->findRow(u"id"_s, 1), u"Ad"_s).toString(), u"Kurşun Kalem"_s);

        const int defter = d->findRow(u"id"_s, 2);
        QCOMPARE(grid.cellDisplayText(defter, u"Ad"_s), DataGrid::maskText());
        QCOMPARE(grid.cellDisplayText(defter, u"Miktar"_s), u"1"_s);
        auto *secret = qobject_cast<QLineEdit *>(open(2));
        QVERIFY(secret);
        QCOMPARE(secret->echoMode(), QLineEdit::Password);
        QCOMPARE(secret->text(), QString()); // the stored value is never put in the box
        QTest::keyClick(secret, Qt::Key_Return);
        QCOMPARE(d->value(defter, u"Ad"_s).toString(), u"Defter"_s);
        secret = qobject_cast<QLineEdit *>(open(2));
        typeText(secret, u"gizli"_s);
        QTest::keyClick(secret, Qt::Key_Return);
        QCOMPARE(d->value(defter, u"Ad"_s).toString(), u"gizli"_s);
        QCOMPARE(grid.cellDisplayText(defter, u"Ad"_s), DataGrid::maskText());

        MemoBoxAnswer memo(u"Silgi\nbeyaz"_s);
        open(3);
        QTRY_VERIFY(memo.answered());
        QCOMPARE(memo.shown(), u"Silgi"_s);
        QTRY_COMPARE(d->value(d->findRow(u"id"_s, 3), u"Ad"_s).toString(), u"Silgi\nbeyaz"_s);

        QVERIFY(d->endEdit());
        QCOMPARE(db(3, u"Ad"_s).toString(), u"Silgi\nbeyaz"_s);
        QTest::keyClick(grid.view(), Qt::Key_Insert);
        QCOMPARE(d->recordCount(), 3);
        watcher.clear();
        QTest::keyClick(grid.view(), Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(watcher.texts.isEmpty());
        QCOMPARE(d->recordCount(), 3);
    }

    // A button in each cell of a column: its click makes the row current and names
    // it, in a read-only grid too; a click beside it is an ordinary click.
    void cellButtonNamesItsRow()
    {
        Dataset *d = makeDataset();
        DataGrid grid;
        showGrid(grid, d);
        grid.setEditable(false);
        grid.setCellButton(u"Durum"_s);
        QVERIFY(grid.hasCellButton(u"Durum"_s));
        QList<int> clicked;
        connect(&grid, &DataGrid::cellButtonClicked, this, [&](int row, const QString &field) {
            QCOMPARE(field, u"Durum"_s);
            clicked << d->value(row, u"id"_s).toInt();
        });
        const int silgi = d->findRow(u"id"_s, 3);
        const QRect button = grid.cellButtonRect(silgi, u"Durum"_s);
        QVERIFY(button.isValid());
        QVERIFY(grid.view()->visualRect(cell(grid, 3, u"Durum"_s)).contains(button));
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, button.center());
        QCOMPARE(clicked, QList<int>{3});
        QCOMPARE(d->currentRow(), silgi);
        const QRect beside = grid.view()->visualRect(cell(grid, 1, u"Durum"_s));
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, beside.topLeft() + QPoint(3, 3));
        QCOMPARE(clicked, QList<int>{3});
        QCOMPARE(d->value(u"id"_s).toInt(), 1);
    }
};

QTEST_MAIN(TestGridEditing)
#include "tst_gridediting.moc"
