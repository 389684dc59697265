/*
 * Drives a DataGrid over a Dataset that reads the ui_kayit table of the test program's own
 * database. initTestCase recreates the database and creates the table once. init deletes and
 * inserts the same five rows before each test, so every test starts from ids 1 to 5 with known
 * names, cities, amounts, dates and states. makeDataset, viewIds and rowOfId translate between
 * grid rows, dataset rows and ids, so checks read as lists of ids. Layout files go into a
 * temporary directory that lasts as long as the test object.
 */
#include "data/Dataset.h"
#include "data/Money.h"
#include "support/RecordingSink.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/GridFilterRow.h"
#include "ui/GridLayout.h"
#include "ui/TypeText.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The grid over a real dataset on a small table: rows follow the dataset both ways,
// filter, sort, footer sums, grouping and layout files all by field name.
class TestDataGrid : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Every dataset reports to this sink, and init clears it.
    RecordingSink m_sink;
    // Holds the layout files and is removed with the test object.
    QTemporaryDir m_dir;

    // Datasets take the test object as parent, so they outlive each stack-made grid and are freed
    // only when the test object goes.
    Dataset *makeDataset(const QString &sql = u"SELECT * FROM ui_kayit ORDER BY id"_s)
    {
        auto *d = new Dataset(u"kayit"_s, this);
        d->setConnectionName(m_db.connectionName());
        d->setMessageSink(&m_sink);
        d->setSql(sql);
        d->setBaseTable(u"ui_kayit"_s, u"id"_s);
        return d;
    }

    // Dataset rows the grid lists, as ids.
    static QList<int> viewIds(const DataGrid &grid)
    {
        QList<int> ids;
        // viewRows() gives dataset row numbers in the grid's listed order, and each is turned into
        // its id. Sorted by Ad, this gives 1, 5, 2, 3, 4.
        for (const int r : grid.viewRows())
            ids.append(grid.dataset()->value(r, u"id"_s).toInt());
        return ids;
    }

    // Finds the dataset row of an id. The dataset keeps its query's ORDER BY id, whatever the grid
    // shows.
    static int rowOfId(const Dataset &d, int id) { return d.findRow(u"id"_s, id); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        // Tutar is DECIMAL(19,4), so sums can be checked exactly.
        TestDb::exec(m_db, u"CREATE TABLE ui_kayit (id INT AUTO_INCREMENT PRIMARY KEY, Ad VARCHAR(60), "
                           u"Sehir VARCHAR(40), Tutar DECIMAL(19,4), Tarih DATE, Durum VARCHAR(20))"_s);
    }

    void init()
    {
        // Emptying and refilling here undoes whatever an earlier test inserted, updated or posted.
        TestDb::exec(m_db, u"DELETE FROM ui_kayit"_s);
        // Row 4 has a NULL Tutar, used by the empty-last sort and by the sums that skip it.
        TestDb::exec(m_db, u"INSERT INTO ui_kayit VALUES "
                           u"(1, 'Ali Veli', 'İSTANBUL', 0.10, '2024-01-05', 'Bitti'),"
                           u"(2, 'Çiğdem Ay', 'Ankara', 0.20, '2024-02-10', 'Bitti'),"
                           u"(3, 'Işık Öztürk', 'ISPARTA', 1234.56, '2023-12-31', 'Devam Ediyor'),"
                           u"(4, 'Zeynep İnce', 'izmir', NULL, '2024-03-01', 'Başlamadı'),"
                           u"(5, 'Can Şahin', 'istanbul', 1000.00, '2024-01-20', 'Devam Ediyor')"_s);
        m_sink.clear();
    }

    void selectionFollowsDatasetBothWaysWhileSorted()
    {
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DataGrid grid;
        grid.setDataset(d);
        grid.resize(700, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        // Turkish order: Ç after C, I (ı) after H and before İ/i; the dataset keeps its own.
        grid.sortBy(u"Ad"_s);
        // Ali, Can, Çiğdem, Işık, Zeynep gives ids 1, 5, 2, 3, 4, while dataset rows 0 and 1 are
        // still ids 1 and 2.
        QCOMPARE(viewIds(grid), (QList<int>{1, 5, 2, 3, 4}));
        QCOMPARE(d->value(0, u"id"_s).toInt(), 1);
        QCOMPARE(d->value(1, u"id"_s).toInt(), 2);

        // A click on the fourth listed row makes "Işık" current in the dataset.
        QTreeView *view = grid.view();
        const QModelIndex fourth = view->model()->index(3, 0);
        // The click lands on the centre of the cell's visual rectangle, which needs the window
        // shown and exposed first.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(fourth).center());
        QCOMPARE(d->value(u"id"_s).toInt(), 3);

        // Moving the dataset selects the row where the grid lists it.
        QVERIFY(d->setCurrentRow(rowOfId(*d, 2)));
        // Id 2 is third in the Turkish order, so it is view row 2.
        QCOMPARE(view->currentIndex().row(), 2);
        QVERIFY(view->selectionModel()->isRowSelected(2, QModelIndex()));
        QCOMPARE(grid.datasetRowAt(view->currentIndex()), rowOfId(*d, 2));

        // Descending by amount; empty amounts last.
        grid.sortBy(u"Tutar"_s, Qt::DescendingOrder);
        // Amounts 1234.56, 1000, 0.20 and 0.10 give ids 3, 5, 2, 1, and id 4 with NULL comes last.
        QCOMPARE(viewIds(grid), (QList<int>{3, 5, 2, 1, 4}));
        QCOMPARE(view->currentIndex().row(), 2); // still id 2, now third
        // Down moves from id 2 to the next listed row, id 1, and the dataset follows.
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(d->value(u"id"_s).toInt(), 1);

        // A re-query replaces the rows; sorting and the link to the dataset survive it.
        TestDb::exec(m_db, u"INSERT INTO ui_kayit VALUES (6, 'Ece', 'Bursa', 5000, NULL, 'Bitti')"_s);
        QVERIFY(d->open());
        // Ece, with 5000, now leads the descending list.
        QCOMPARE(viewIds(grid), (QList<int>{6, 3, 5, 2, 1, 4}));
        QCOMPARE(grid.datasetRowAt(view->currentIndex()), d->currentRow());
        QVERIFY(d->setCurrentRow(rowOfId(*d, 4)));
        // Id 4, with a NULL amount, is the last of six.
        QCOMPARE(view->currentIndex().row(), 5);

        grid.clearSort();
        QCOMPARE(viewIds(grid), (QList<int>{1, 2, 3, 4, 5, 6}));
        // Without a sort the view follows dataset order, so id 4 is view row 3.
        QCOMPARE(view->currentIndex().row(), 3);
    }

    // Rows leave room above the dots of İ, Ö and Ü: text that fills its row
    // touches the row's edge, and the line above it.
    void rowsLeaveRoomAboveCapitalDots()
    {
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DataGrid grid;
        grid.setDataset(d);
        grid.resize(700, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTreeView *view = grid.view();
        const QFontMetrics fm(view->font());
        // The height of one laid-out row must be at least 6 pixels more than the font's height.
        const int row = view->visualRect(view->model()->index(0, 0)).height();
        QVERIFY2(row >= fm.height() + 6, qPrintable(u"row %1, text %2"_s.arg(row).arg(fm.height())));
    }

    void activationReportsDatasetRow()
    {
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DataGrid grid;
        grid.setDataset(d);
        grid.resize(700, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Clicks on the header sort by that column, the second one descending.
        QHeaderView *header = grid.view()->header();
        const int ad = d->fieldIndex(u"Ad"_s);
        // The middle of the Ad section in header coordinates. Sections follow field order, so the
        // field index is the section index.
        const QPoint adHeader(header->sectionViewportPosition(ad) + header->sectionSize(ad) / 2,
                              header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, adHeader);
        QCOMPARE(grid.sortField(), u"Ad"_s);
        QCOMPARE(viewIds(grid), (QList<int>{1, 5, 2, 3, 4}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, adHeader);
        QCOMPARE(grid.sortOrder(), Qt::DescendingOrder);
        // This is the ascending order reversed.
        QCOMPARE(viewIds(grid), (QList<int>{4, 3, 2, 5, 1}));
        QCOMPARE(header->sortIndicatorSection(), ad);
        QSignalSpy activated(&grid, &DataGrid::activated);
        QSignalSpy entered(&grid, &DataGrid::enterPressed);
        QSignalSpy doubled(&grid, &DataGrid::doubleClicked);

        QTreeView *view = grid.view();
        const QPoint second = view->visualRect(view->model()->index(1, 0)).center();
        // View row 1 is id 3 in the descending order. activated carries the dataset row, not the
        // view row.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(doubled.count(), 1);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toInt(), rowOfId(*d, 3));

        QVERIFY(d->setCurrentRow(rowOfId(*d, 5)));
        // Return on the current row, which was set through the dataset, gives enterPressed and a
        // second activated.
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(entered.count(), 1);
        QCOMPARE(activated.count(), 2);
        QCOMPARE(activated.at(1).at(0).toInt(), rowOfId(*d, 5));
    }

    void filterRowMatchesTurkishCase_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("ids");
        // Matching ignores case by Turkish rules: i pairs with İ and ı with I, so isparta does not
        // find ISPARTA.
        QTest::newRow("istanbul finds İSTANBUL") << u"Sehir"_s << u"istanbul"_s << QList<int>{1, 5};
        QTest::newRow("İSTANBUL finds istanbul") << u"Sehir"_s << u"İSTANBUL"_s << QList<int>{1, 5};
        QTest::newRow("ısparta finds ISPARTA") << u"Sehir"_s << u"ısparta"_s << QList<int>{3};
        QTest::newRow("isparta is not ISPARTA") << u"Sehir"_s << u"isparta"_s << QList<int>{};
        QTest::newRow("İzmir finds izmir") << u"Sehir"_s << u"İzmir"_s << QList<int>{4};
        QTest::newRow("IŞIK finds Işık") << u"Ad"_s << u"IŞIK"_s << QList<int>{3};
        QTest::newRow("çiğ finds Çiğdem") << u"Ad"_s << u"çiğ"_s << QList<int>{2};
        // Money and dates are matched on their display text, with Turkish grouping and decimal
        // marks and dd.MM.yyyy dates. So 1.234,5 finds 1.234,56, 0,2 finds only 0,20, and .01.2024
        // finds the two January dates.
        QTest::newRow("money on display text") << u"Tutar"_s << u"1.234,5"_s << QList<int>{3};
        QTest::newRow("money kuruş") << u"Tutar"_s << u"0,2"_s << QList<int>{2};
        QTest::newRow("date on display text") << u"Tarih"_s << u".01.2024"_s << QList<int>{1, 5};
        // An empty filter lists every row in dataset order.
        QTest::newRow("empty shows all") << u"Ad"_s << QString() << QList<int>{1, 2, 3, 4, 5};
    }

    void filterRowMatchesTurkishCase()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QList<int>, ids);
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DataGrid grid;
        grid.setDataset(d);

        // Typed into the filter row's edit of that column, as a user does.
        auto *filterRow = grid.findChild<GridFilterRow *>();
        // The text goes in through typeText, so Turkish letters reach the edit unchanged.
        QVERIFY(filterRow);
        QLineEdit *edit = filterRow->editFor(field);
        QVERIFY(edit);
        typeText(edit, text);
        QCOMPARE(viewIds(grid), ids);
        // The grid reports the filter text as typed, not case-folded.
        QCOMPARE(grid.filterText(field), text);
    }

    void footerSumIsExactAndFollowsFilter()
    {
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DataGrid grid;
        grid.setDataset(d);
        grid.setFooterSummary(u"Tutar"_s, DataGrid::SummaryKind::Sum);
        grid.setFooterSummary(u"id"_s, DataGrid::SummaryKind::Count);
        grid.setFooterSummary(u"Tarih"_s, DataGrid::SummaryKind::Max);

        // 0.10 + 0.20 + 1234.56 + 1000.00 = 2234.86, shown with Turkish marks, with the NULL
        // skipped. Count gives 5, and Max takes the latest date.
        QCOMPARE(grid.footerText(u"Tutar"_s), u"2.234,86"_s);
        QCOMPARE(grid.footerText(u"id"_s), u"Adet: 5"_s);
        QCOMPARE(grid.footerText(u"Tarih"_s), u"En Çok: 01.03.2024"_s);

        grid.setFilterText(u"Durum"_s, u"bitti"_s);
        // Money units are ten-thousandths here: 3000 is 0.30, the sum of ids 1 and 2, the two
        // Bitti rows.
        QCOMPARE(grid.footerValue(u"Tutar"_s).value<Money>(), Money::fromUnits(3000)); // 0,10 + 0,20
        QCOMPARE(grid.footerText(u"Tutar"_s), u"0,30"_s);
        QCOMPARE(grid.footerText(u"id"_s), u"Adet: 2"_s);
        // A screen's own wording keeps the figure and follows the filter too.
        grid.setFooterFormat(u"id"_s, u"Gösterilen Toplam Kayıt: %1 Adet"_s);
        QCOMPARE(grid.footerText(u"id"_s), u"Gösterilen Toplam Kayıt: 2 Adet"_s);
        // The narrow id column grows until its footer shows whole.
        QTRY_VERIFY(grid.columnWidth(u"id"_s) >
                    grid.fontMetrics().horizontalAdvance(grid.footerText(u"id"_s)));
        // An empty format brings back the default wording.
        grid.setFooterFormat(u"id"_s, QString());
        QCOMPARE(grid.footerText(u"id"_s), u"Adet: 2"_s);

        grid.setFilterText(u"Durum"_s, u"yok böyle"_s);
        // With no row left, the sum shows 0,00 rather than an empty text.
        QCOMPARE(grid.footerText(u"Tutar"_s), u"0,00"_s);

        // A row saved with a new amount changes the sum.
        grid.clearFilters();
        QVERIFY(d->setCurrentRow(rowOfId(*d, 4)));
        d->setValue(u"Tutar"_s, QVariant::fromValue(Money::fromUnits(1)));
        QVERIFY(d->post());
        // Id 4 was NULL, and 1 unit adds 0.0001, so 22348600 + 1 = 22348601 units.
        QCOMPARE(grid.footerValue(u"Tutar"_s).value<Money>(), Money::fromUnits(22348601));

        // The footer's menu sets a kind; a sum makes no sense on a text column.
        QMenu *menu = grid.createFooterMenu(u"Ad"_s, &grid);
        // Menu actions are found by object name. Ad holds text, so its sum action is disabled.
        QVERIFY(!menu->findChild<QAction *>(u"summary_sum"_s)->isEnabled());
        menu->findChild<QAction *>(u"summary_count"_s)->trigger();
        QCOMPARE(grid.footerSummary(u"Ad"_s), DataGrid::SummaryKind::Count);
        // Count on Ad counts all five rows once the filters are cleared.
        QCOMPARE(grid.footerText(u"Ad"_s), u"Adet: 5"_s);
    }

    void groupingShowsGroupRowsWithCounts()
    {
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DataGrid grid;
        grid.setDataset(d);
        grid.setColumnCaption(u"Durum"_s, u"Kurs Durumu"_s);
        grid.resize(760, 320);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QMenu *menu = grid.createHeaderMenu(u"Durum"_s, &grid);
        // Groups by Durum. The caption set above is used in the group texts.
        menu->findChild<QAction *>(u"groupByColumn"_s)->trigger();
        QCOMPARE(grid.groupField(), u"Durum"_s);
        QCOMPARE(grid.groupCount(), 3);
        // Groups are ordered by value in Turkish order, Başlamadı, Bitti, Devam Ediyor, and each
        // shows its row count.
        QCOMPARE(grid.groupText(0), u"Kurs Durumu: Başlamadı (1)"_s);
        QCOMPARE(grid.groupText(1), u"Kurs Durumu: Bitti (2)"_s);
        QCOMPARE(grid.groupText(2), u"Kurs Durumu: Devam Ediyor (2)"_s);
        // Inside each group the rows keep dataset order: 4; then 1, 2; then 3, 5.
        QCOMPARE(viewIds(grid), (QList<int>{4, 1, 2, 3, 5}));

        // The current row sits under its group, and a click below a group moves the dataset.
        QTreeView *view = grid.view();
        QVERIFY(d->setCurrentRow(rowOfId(*d, 5)));
        // Id 5 is in the third group, so the parent of its index is group row 2.
        QCOMPARE(view->currentIndex().parent().row(), 2);
        // A data row is a child of its group's index, and row 0 under group 1 is id 1.
        const QModelIndex firstOfBitti = view->model()->index(0, 0, view->model()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(firstOfBitti).center());
        QCOMPARE(d->value(u"id"_s).toInt(), 1);

        // Groups follow the filter; a collapsed group stays collapsed over a re-query.
        grid.setFilterText(u"Sehir"_s, u"istanbul"_s);
        QCOMPARE(grid.groupCount(), 2);
        // istanbul matches ids 1 and 5, leaving one Bitti row and one Devam Ediyor row.
        QCOMPARE(grid.groupText(0), u"Kurs Durumu: Bitti (1)"_s);
        grid.setFilterText(u"Sehir"_s, QString());
        grid.setGroupExpanded(2, false);
        // refresh() queries again, and each group's expanded state is kept over it, so group 2
        // stays collapsed.
        QVERIFY(d->refresh());
        QCOMPARE(grid.groupCount(), 3);
        QVERIFY(grid.isGroupExpanded(1));
        QVERIFY(!grid.isGroupExpanded(2));

        grid.setGroupExpanded(2, true);
        // The comma filter drops id 4, whose NULL amount has no display text, so four rows remain
        // once grouping is removed.
        grid.setFilterText(u"Tutar"_s, u","_s);
        grid.setFooterSummary(u"Tutar"_s, DataGrid::SummaryKind::Sum);
        grid.setFooterSummary(u"Ad"_s, DataGrid::SummaryKind::Count);
        // A screenshot is taken only when a shots folder is set, after a short wait for painting.
        if (!Shots::folder().isEmpty()) {
            QTest::qWait(50);
            QVERIFY(Shots::save(&grid, u"datagrid.png"_s));
        }

        menu = grid.createHeaderMenu(u"Ad"_s, &grid);
        // Any column's header menu can remove the grouping.
        menu->findChild<QAction *>(u"removeGrouping"_s)->trigger();
        QVERIFY(!grid.isGrouped());
        QCOMPARE(grid.viewRows().size(), 4);
    }

    void headerMenuHidesAndShowsColumns()
    {
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DataGrid grid;
        grid.setDataset(d);
        // Each call builds a new menu. Its columns submenu holds one checkable action per field,
        // named column_ followed by the field name.
        QMenu *menu = grid.createHeaderMenu(u"Ad"_s, &grid);
        auto *columns = menu->findChild<QMenu *>(u"columnsMenu"_s);
        QVERIFY(columns);
        QAction *sehir = columns->findChild<QAction *>(u"column_Sehir"_s);
        QVERIFY(sehir && sehir->isChecked());
        sehir->toggle();
        QVERIFY(grid.isColumnHidden(u"Sehir"_s));
        QCOMPARE(grid.visibleFieldsInOrder(),
                 (QStringList{u"id"_s, u"Ad"_s, u"Tutar"_s, u"Tarih"_s, u"Durum"_s}));

        menu = grid.createHeaderMenu(u"Ad"_s, &grid);
        menu->findChild<QMenu *>(u"columnsMenu"_s)->findChild<QAction *>(u"column_Sehir"_s)->toggle();
        QVERIFY(!grid.isColumnHidden(u"Sehir"_s));
        // A column shown again gets back a usable width.
        QVERIFY(grid.columnWidth(u"Sehir"_s) > 20);
    }

    void columnsAreKeptByFieldNameOverAnotherColumnSet()
    {
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DataGrid grid;
        grid.setDataset(d);
        // Order, hidden state, sort and filter are kept by field name, so they must survive a
        // query whose columns come in another order.
        grid.moveColumn(u"Durum"_s, 0);
        grid.setColumnHidden(u"Sehir"_s);
        grid.sortBy(u"Ad"_s);
        grid.setFilterText(u"Ad"_s, u"i"_s);

        // Same fields, another order, one more and one less.
        d->setSql(u"SELECT Sehir, Tarih, Ad, Durum, id, 1 AS Ek FROM ui_kayit"_s);
        QVERIFY(d->open());
        // Durum stays first and Sehir stays hidden. Tutar is gone, the others keep their former
        // order, and the new Ek comes last.
        QCOMPARE(grid.visibleFieldsInOrder(),
                 (QStringList{u"Durum"_s, u"id"_s, u"Ad"_s, u"Tarih"_s, u"Ek"_s}));
        // "Işık" has no i: ı is a letter of its own.
        QCOMPARE(viewIds(grid), (QList<int>{1, 5, 2, 4}));

        // Before this, filter i listed Ali, Can, Çiğdem and Zeynep (İ matches i). Now ş matches
        // Şahin and Işık, still sorted by Ad.
        grid.setFilterText(u"Ad"_s, u"ş"_s);
        QCOMPARE(viewIds(grid), (QList<int>{5, 3}));
        grid.setFilterText(u"Ad"_s, QString());
        QCOMPARE(viewIds(grid), (QList<int>{1, 5, 2, 3, 4}));
    }

    // A column sized while its list was empty widens when rows with longer text come
    // (a product name, a date); a width set on purpose stays; only the latter is stored.
    void automaticWidthsFollowTheRows()
    {
        // id = 0 matches no row, so the grid first sizes its columns over an empty list.
        Dataset *d = makeDataset(u"SELECT * FROM ui_kayit WHERE id = :id ORDER BY id"_s);
        d->setParam(u"id"_s, 0);
        QVERIFY(d->open());
        DataGrid grid;
        grid.setDataset(d);
        // A width set by the caller is fixed, while Ad's width stays automatic.
        grid.setColumnWidth(u"Sehir"_s, 40);
        const int empty = grid.columnWidth(u"Ad"_s);
        TestDb::exec(m_db, u"UPDATE ui_kayit SET Ad = 'Bilgisayar İşletmenliği Kurs Ücreti' WHERE id = 3"_s);
        d->setParam(u"id"_s, 3);
        QVERIFY(d->refresh());
        const int widened = grid.columnWidth(u"Ad"_s);
        QVERIFY2(widened > empty, qPrintable(u"%1 -> %2"_s.arg(empty).arg(widened)));
        // The widened column fits the whole name.
        QVERIFY(widened >= grid.fontMetrics().horizontalAdvance(u"Bilgisayar İşletmenliği Kurs Ücreti"_s));
        QCOMPARE(grid.columnWidth(u"Sehir"_s), 40);
        // Back to an empty list, the column keeps its room.
        d->setParam(u"id"_s, 0);
        QVERIFY(d->refresh());
        QCOMPARE(grid.columnWidth(u"Ad"_s), widened);

        const QString file = path(u"OtomatikGr.ini"_s);
        QVERIFY(grid.saveLayout(file));
        const std::optional<GridLayout> l = GridLayout::read(file);
        QVERIFY(l);
        // The automatic width is stored as -1 and the set width as 40.
        for (const GridLayout::Column &c : l->columns) {
            if (c.field == u"Ad"_s)
                QCOMPARE(c.width, -1);
            if (c.field == u"Sehir"_s)
                QCOMPARE(c.width, 40);
        }
    }

    void layoutSurvivesSaveAndLoad_data()
    {
        QTest::addColumn<bool>("loadBeforeOpen");
        QTest::newRow("loaded on open columns") << false;
        QTest::newRow("loaded before the dataset opens") << true;
    }

    void layoutSurvivesSaveAndLoad()
    {
        QFETCH(bool, loadBeforeOpen);
        const QString file = path(u"KasaGr.ini"_s);
        {
            Dataset *d = makeDataset();
            QVERIFY(d->open());
            DataGrid grid;
            grid.setDataset(d);
            grid.moveColumn(u"Sehir"_s, 0);
            grid.setColumnHidden(u"Tarih"_s);
            grid.setColumnWidth(u"Ad"_s, 222);
            // The filter text is stored as typed, capital İ included.
            grid.setFilterText(u"Durum"_s, u"BİTTİ"_s);
            grid.sortBy(u"Tutar"_s, Qt::DescendingOrder);
            grid.setGroupField(u"Sehir"_s);
            grid.setFooterSummary(u"Tutar"_s, DataGrid::SummaryKind::Sum);
            QVERIFY(grid.saveLayout(file));
        }

        Dataset *d = makeDataset();
        DataGrid grid;
        grid.setDataset(d);
        // The screen's own design, which the file overrides.
        grid.setColumnHidden(u"Ad"_s);
        // When loaded before open, the layout has to wait for the columns before it can apply.
        if (loadBeforeOpen) {
            QVERIFY(grid.loadLayout(file));
            QVERIFY(d->open());
        } else {
            QVERIFY(d->open());
            QVERIFY(grid.loadLayout(file));
        }
        QCOMPARE(grid.visibleFieldsInOrder(),
                 (QStringList{u"Sehir"_s, u"id"_s, u"Ad"_s, u"Tutar"_s, u"Durum"_s}));
        QVERIFY(grid.isColumnHidden(u"Tarih"_s));
        QCOMPARE(grid.columnWidth(u"Ad"_s), 222);
        QCOMPARE(grid.filterText(u"Durum"_s), u"BİTTİ"_s);
        QCOMPARE(grid.findChild<GridFilterRow *>()->text(u"Durum"_s), u"BİTTİ"_s);
        QCOMPARE(grid.sortField(), u"Tutar"_s);
        QCOMPARE(grid.sortOrder(), Qt::DescendingOrder);
        QCOMPARE(grid.groupField(), u"Sehir"_s);
        // The Bitti filter leaves ids 1 and 2, in İSTANBUL and Ankara, which makes two groups.
        QCOMPARE(grid.groupCount(), 2);
        // Ankara's group comes before İSTANBUL's, so id 2 is listed first.
        QCOMPARE(viewIds(grid), (QList<int>{2, 1}));
        // The sum follows the filter: 0.10 + 0.20.
        QCOMPARE(grid.footerText(u"Tutar"_s), u"0,30"_s);
        QCOMPARE(grid.view()->header()->sortIndicatorSection(), d->fieldIndex(u"Tutar"_s));
    }

    void damagedLayoutLeavesTheDesign_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QStringList>("visible");
        const QStringList designed{u"Ad"_s, u"Tutar"_s, u"Durum"_s};
        // Each failing case must keep the designed columns, and no case may filter or reorder
        // rows.
        QTest::newRow("missing") << QByteArray() << false << designed;
        QTest::newRow("empty") << QByteArray("") << false << designed;
        QTest::newRow("binary") << QByteArray::fromHex("fffe0067617262616765") << false << designed;
        QTest::newRow("no signature")
            << QByteArray("column\tSehir\t100\t1\ncolumn\tAd\t100\t1\n") << false << designed;
        QTest::newRow("signature, nothing usable")
            << QByteArray("VelunatNefta7 grid layout 1\ncolumn\tAd\tgeniş\t1\ncolumn\tAd;DROP\t10\t1\n"
                          "sort\tAd\tsideways\nfilter\tAd\tbad\\q\n")
            << false << designed;
        // Bad lines are skipped; the good ones still count.
        QTest::newRow("some lines damaged")
            << QByteArray("VelunatNefta7 grid layout 1\ncolumn\tDurum\t90\t1\ncolumn\tAd\t-5\t1\n"
                          "column\tTutar\t80\t1\ncolumn\tid\t70\n\xff\xfe\nsummary\tTutar\tbogus\n")
            << true << QStringList{u"Durum"_s, u"Tutar"_s, u"Ad"_s};
    }

    void damagedLayoutLeavesTheDesign()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        QFETCH(QStringList, visible);
        const QString file = path(u"damaged.ini"_s);
        // Removing the file first means the missing case really has no file.
        QFile::remove(file);
        if (!content.isNull()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DataGrid grid;
        grid.setDataset(d);
        grid.setVisibleFields({u"Ad"_s, u"Tutar"_s, u"Durum"_s});
        grid.setFooterSummary(u"Tutar"_s, DataGrid::SummaryKind::Sum);
        QCOMPARE(grid.loadLayout(file), loads);
        // In the damaged case the Durum and Tutar lines set the order, and Ad, kept visible by the
        // design, follows them. id, outside the design, stays hidden.
        QCOMPARE(grid.visibleFieldsInOrder(), visible);
        QCOMPARE(viewIds(grid), (QList<int>{1, 2, 3, 4, 5}));
        // A layout that does not load leaves the design's sum in place.
        if (!loads)
            QCOMPARE(grid.footerText(u"Tutar"_s), u"2.234,86"_s);
    }

    void layoutTextRoundTrip()
    {
        GridLayout l;
        // Width -1 stands for an automatic width, and the second column is hidden.
        l.columns = {{u"CuzdanAdiSoyadi"_s, 180, true}, {u"id"_s, -1, false}};
        l.sortField = u"KayitTarihi"_s;
        l.sortDescending = true;
        l.groupField = u"KursDurumu"_s;
        // The filter text holds a tab, a backslash and a newline, which the tab-separated line
        // format has to escape and restore.
        l.filters = {{u"EvAdresi"_s, u"Çarşı\tsok.\\no:5\nkat 2"_s}};
        l.summaries = {{u"Tutar"_s, u"sum"_s}};
        const QString file = path(u"roundtrip.ini"_s);
        QVERIFY(l.write(file));
        const auto back = GridLayout::read(file);
        QVERIFY(back);
        // Comparing toText() checks every field at once, and the filter text and hidden column are
        // also checked directly.
        QCOMPARE(back->toText(), l.toText());
        QCOMPARE(back->filters.value(0).text, l.filters.value(0).text);
        QCOMPARE(back->columns.value(1).visible, false);
        QCOMPARE(back->columns.value(1).width, -1);
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
