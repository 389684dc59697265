/*
 * Tests the Dataset layer on scratch tables kisi and grup: reading, appending, editing,
 * cancelling, deleting, parameters, navigation, refresh with a pending edit, change tracking,
 * lookups, computed fields with their hooks and side queries, master-detail, and nested
 * Transaction objects. Each dataset comes from make(), which ties it to the test connection, the
 * RecordingSink, a SQL text and a base table keyed on id. init empties kisi and clears the sink
 * before every test, so each test inserts the rows it needs. The sink records messages and
 * questions, and it answers questions from a list the test sets. groupTwoWithComputed builds the
 * filtered dataset with a counting compute hook that the side-compute tests share.
 */
#include "data/Dataset.h"
#include "data/Money.h"
#include "data/Transaction.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"

#include <QSignalSpy>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The dataset on tables of its own, so what is tested is the layer, not the rules.
class TestDataset : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Collects every message and question the datasets raise, and answers questions from its
    // preset answers list.
    RecordingSink m_sink;

    // Group 2 of three people, with a computed column its hook fills as "kanca <id>".
    Dataset *groupTwoWithComputed(int *hookCalls)
    {
        // Rows 1 and 3 are in group 2, so with g = 2 the result has two rows, ids 1 and 3. The
        // hook writes "kanca <id>" for each row from first to last and counts its calls, so a test
        // can tell hook values from side-query values.
        TestDb::exec(m_db, u"INSERT INTO kisi (id, ad, grup) VALUES (1, 'A', 2), (2, 'B', 1), (3, 'C', 2)"_s);
        Dataset *d = make(u"SELECT * FROM kisi WHERE grup = :g ORDER BY id"_s);
        d->setParam(u"g"_s, 2);
        d->addComputedField(u"calc"_s, QMetaType::fromType<QString>());
        d->setComputeHook([hookCalls](Dataset &ds, int first, int last) {
            ++*hookCalls;
            for (int r = first; r <= last; ++r)
                ds.setComputedValue(r, u"calc"_s, u"kanca %1"_s.arg(ds.value(r, u"id"_s).toInt()));
        });
        return d;
    }
    // The dataset is a child of the test object and is freed with it. The key column is always id.
    Dataset *make(const QString &sql, const QString &table = u"kisi"_s)
    {
        auto *d = new Dataset(u"test"_s, this);
        d->setConnectionName(m_db.connectionName());
        d->setMessageSink(&m_sink);
        d->setSql(sql);
        d->setBaseTable(table, u"id"_s);
        return d;
    }

private Q_SLOTS:
    // The schema is built once. tutar has four decimals, which holds a Money value exactly.
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        TestDb::exec(m_db, u"CREATE TABLE kisi (id INT AUTO_INCREMENT PRIMARY KEY, ad VARCHAR(20), "
                           u"tutar DECIMAL(19,4), tarih DATE, grup INT)"_s);
        TestDb::exec(m_db, u"CREATE TABLE grup (id INT PRIMARY KEY, adi VARCHAR(20))"_s);
        TestDb::exec(m_db, u"INSERT INTO grup VALUES (1, 'Birinci'), (2, 'İkinci')"_s);
    }
    void init()
    {
        TestDb::exec(m_db, u"DELETE FROM kisi"_s);
        m_sink.clear();
    }

    void appendPostReadsBackKeyAndExactMoney()
    {
        Dataset *d = make(u"SELECT * FROM kisi ORDER BY id"_s);
        QVERIFY(d->open());
        QCOMPARE(d->recordCount(), 0);
        // Counts every state change from here on.
        QSignalSpy states(d, &Dataset::stateChanged);
        QVERIFY(d->append());
        QCOMPARE(d->state(), Dataset::State::Insert);
        d->setValue(u"ad"_s, u"Çiğdem Öztürk"_s);
        // The amount is given as locale text with a dot for grouping and a comma for decimals. It
        // must be stored exactly as 1234.5678.
        d->setValue(u"tutar"_s, u"1.234,5678"_s);
        d->setValue(u"tarih"_s, QDate(2026, 2, 28));
        QVERIFY(d->post());
        QCOMPARE(d->state(), Dataset::State::Browse);
        QVERIFY(d->value(u"id"_s).toInt() > 0);
        QCOMPARE(d->value(u"tutar"_s).value<Money>().toSqlString(), u"1234.5678"_s);
        // The display rounds to two decimals: 1234.5678 shows as 1.234,57.
        QCOMPARE(d->data(d->index(0, d->fieldIndex(u"tutar"_s))).toString(), u"1.234,57"_s);
        QCOMPARE(d->data(d->index(0, d->fieldIndex(u"tarih"_s))).toString(), u"28.02.2026"_s);
        // Exactly two changes: Browse to Insert on append, then Insert to Browse on post.
        QCOMPARE(states.count(), 2);

        // What another reader sees is what was stored.
        Dataset *other = make(u"SELECT * FROM kisi"_s);
        QVERIFY(other->open());
        QCOMPARE(other->text(u"ad"_s), u"Çiğdem Öztürk"_s);
        // fromUnits counts ten-thousandths: 12345678 units is 1234.5678.
        QCOMPARE(other->value(u"tutar"_s).value<Money>(), Money::fromUnits(12345678));
    }

    void editWritesOnlyChangedColumns()
    {
        TestDb::exec(m_db, u"INSERT INTO kisi (id, ad, tutar) VALUES (5, 'Ali', 10)"_s);
        Dataset *d = make(u"SELECT * FROM kisi"_s);
        QVERIFY(d->open());
        d->setValue(u"ad"_s, u"Veli"_s); // browse -> edit on its own
        QCOMPARE(d->state(), Dataset::State::Edit);
        // Another PC changes the amount meanwhile; our save must not undo it.
        TestDb::exec(m_db, u"UPDATE kisi SET tutar = 99 WHERE id = 5"_s);
        QVERIFY(d->post());
        // The post reads the row back, so the dataset now shows the 99 written elsewhere.
        QCOMPARE(d->value(u"tutar"_s).value<Money>(), Money::fromLira(99));
        QCOMPARE(d->text(u"ad"_s), u"Veli"_s);
    }

    void cancelRestoresAndDropsAppendedRow()
    {
        TestDb::exec(m_db, u"INSERT INTO kisi (id, ad) VALUES (1, 'A'), (2, 'B')"_s);
        Dataset *d = make(u"SELECT * FROM kisi ORDER BY id"_s);
        QVERIFY(d->open());
        d->setValue(u"ad"_s, u"X"_s);
        // cancel puts back the value from before the edit.
        d->cancel();
        QCOMPARE(d->text(u"ad"_s), u"A"_s);
        QVERIFY(d->append());
        // The appended row counts until it is posted or cancelled; cancel removes it again.
        QCOMPARE(d->recordCount(), 3);
        d->cancel();
        QCOMPARE(d->recordCount(), 2);
        QCOMPARE(d->state(), Dataset::State::Browse);
    }

    void failedPostKeepsEditOpenAndReports()
    {
        Dataset *d = make(u"SELECT * FROM kisi"_s);
        QVERIFY(d->open());
        QVERIFY(d->append());
        // Text in an INT column; the post fails on the server, not in the dataset.
        d->setValue(u"grup"_s, u"sayı değil"_s); // strict server refuses
        QVERIFY(!d->post());
        // The row stays in Insert so the user's input is not lost, and exactly one error message
        // is raised.
        QCOMPARE(d->state(), Dataset::State::Insert);
        QCOMPARE(m_sink.messages.size(), 1);
        QCOMPARE(m_sink.messages[0].icon, MessageSink::Icon::Error);
        d->cancel();
    }

    void parametersAreBoundNotSpliced()
    {
        TestDb::exec(m_db, u"INSERT INTO kisi (id, ad) VALUES (1, 'O''Brien'), (2, 'Ayşe')"_s);
        // The same :p appears twice, and both places get the bound value.
        Dataset *d = make(u"SELECT * FROM kisi WHERE ad LIKE :p OR ad = :p ORDER BY id"_s);
        d->setParam(u"p"_s, u"O'Brien"_s);
        QVERIFY(d->open());
        QCOMPARE(d->recordCount(), 1);
        // A value that would widen the WHERE if it were spliced into the text matches no row when
        // bound.
        d->setParam(u"p"_s, u"' OR '1'='1"_s);
        QVERIFY(d->open());
        QCOMPARE(d->recordCount(), 0);
        // A colon inside a quoted literal is not a parameter.
        Dataset *t = make(u"SELECT id, ':yok' AS k FROM kisi WHERE ad = :ad"_s);
        t->setParam(u"ad"_s, u"Ayşe"_s);
        QVERIFY(t->open());
        QCOMPARE(t->text(u"k"_s), u":yok"_s);
    }

    void navigationLocateAndRefreshKeepsRow()
    {
        TestDb::exec(m_db, u"INSERT INTO kisi (id, ad) VALUES (1, 'A'), (2, 'B'), (3, 'C')"_s);
        Dataset *d = make(u"SELECT * FROM kisi ORDER BY id"_s);
        QVERIFY(d->open());
        QSignalSpy moved(d, &Dataset::currentRowChanged);
        // A case-insensitive locate finds C on zero-based row 2, the last row.
        QVERIFY(d->locate(u"ad"_s, u"c"_s, Qt::CaseInsensitive));
        QCOMPARE(d->currentRow(), 2);
        // next on the last row fails and sets eof.
        QVERIFY(!d->next());
        QVERIFY(d->eof());
        QVERIFY(d->locate(u"id"_s, 2));
        // id 0 sorts first and moves B from row 1 to row 2, so the refresh must find B again by
        // key, not by position.
        TestDb::exec(m_db, u"INSERT INTO kisi (id, ad) VALUES (0, 'Z')"_s);
        QVERIFY(d->refresh());
        QCOMPARE(d->text(u"ad"_s), u"B"_s);
        QVERIFY(moved.count() >= 2);
        QVERIFY(!d->locate(u"ad"_s, u"yok"_s));
    }

    // A refresh while a row is being edited: the edit is saved (or kept, when the
    // handler refuses), never silently dropped.
    void refreshSavesPendingEdit_data()
    {
        QTest::addColumn<int>("handler"); // 0 none (the user is asked), 1 saves, 2 refuses, 3 drops
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("refreshed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("asked, Yes") << 0 << true << true << u"Yeni"_s << u"Yeni"_s;
        QTest::newRow("asked, No") << 0 << false << true << u"Eski"_s << u"Eski"_s;
        QTest::newRow("handler saves") << 1 << false << true << u"Yeni"_s << u"Yeni"_s;
        // A handler that refuses stops the refresh: the database keeps Eski while the dataset
        // still shows Yeni in Edit.
        QTest::newRow("handler keeps the edit") << 2 << false << false << u"Eski"_s << u"Yeni"_s;
        QTest::newRow("handler drops the edit") << 3 << false << true << u"Eski"_s << u"Eski"_s;
    }
    void refreshSavesPendingEdit()
    {
        QFETCH(int, handler);
        QFETCH(bool, answer);
        QFETCH(bool, refreshed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TestDb::exec(m_db, u"INSERT INTO kisi (id, ad) VALUES (1, 'Eski'), (2, 'Öteki')"_s);
        Dataset *d = make(u"SELECT * FROM kisi ORDER BY id"_s);
        QVERIFY(d->open());
        int asked = 0;
        // Each handler counts its call. 1 posts, 2 refuses, 3 cancels the edit and lets the
        // refresh go on.
        if (handler == 1)
            d->setPendingEditHandler([&](Dataset &x) { ++asked; return x.post(); });
        else if (handler == 2)
            d->setPendingEditHandler([&](Dataset &) { ++asked; return false; });
        else if (handler == 3)
            d->setPendingEditHandler([&](Dataset &x) { ++asked; x.cancel(); return true; });
        d->setValue(u"ad"_s, u"Yeni"_s);
        QCOMPARE(d->state(), Dataset::State::Edit);
        TestDb::exec(m_db, u"UPDATE kisi SET ad = 'Öteki 2' WHERE id = 2"_s);
        // One preset answer only when no handler exists, for the one question the user is asked.
        m_sink.answers = handler == 0 ? QList<bool>{answer} : QList<bool>{};
        QCOMPARE(d->refresh(), refreshed);
        QCOMPARE(asked, handler == 0 ? 0 : 1);
        // Only without a handler is the user asked.
        QCOMPARE(m_sink.questions.size(), handler == 0 ? 1 : 0);
        QCOMPARE(TestDb::scalar(m_db, u"SELECT ad FROM kisi WHERE id = 1"_s).toString(), stored);
        QCOMPARE(d->text(u"ad"_s), shown);
        // In every case the row with id 1 stays current.
        QCOMPARE(d->value(u"id"_s).toInt(), 1);
        // Only a refresh that ran shows the other PC's change.
        if (refreshed) {
            QVERIFY(d->locate(u"id"_s, 2));
            QCOMPARE(d->text(u"ad"_s), u"Öteki 2"_s);
        } else {
            QCOMPARE(d->state(), Dataset::State::Edit);
            // The kept edit is dropped here so the dataset is left in Browse before it is deleted.
            d->cancel();
        }
        delete d;
    }

    // Only a real change counts as one: writing back what a field shows does not,
    // nor an empty text over NULL; a new row's defaults are not a change either.
    void modifiedOnlyByRealChanges_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("modified");
        QTest::newRow("same text") << u"ad"_s << QVariant(u"Eski"_s) << false;
        // An empty text over a NULL date stays NULL, so nothing changed.
        QTest::newRow("empty text over NULL date") << u"tarih"_s << QVariant(QString()) << false;
        // 12,50 is the same amount as the stored 12.5.
        QTest::newRow("same amount, other spelling") << u"tutar"_s << QVariant(u"12,50"_s) << false;
        // The text "1" equals the stored INT 1.
        QTest::newRow("same number as text") << u"grup"_s << QVariant(u"1"_s) << false;
        QTest::newRow("other text") << u"ad"_s << QVariant(u"Yeni"_s) << true;
        QTest::newRow("date on NULL") << u"tarih"_s << QVariant(QDate(2026, 3, 1)) << true;
        QTest::newRow("other amount") << u"tutar"_s << QVariant(u"12,51"_s) << true;
    }
    void modifiedOnlyByRealChanges()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, modified);
        TestDb::exec(m_db, u"INSERT INTO kisi (id, ad, tutar, grup) VALUES (1, 'Eski', 12.5, 1)"_s);
        Dataset *d = make(u"SELECT * FROM kisi ORDER BY id"_s);
        QVERIFY(d->open());
        QVERIFY(!d->isModified());
        // Entering Edit alone marks nothing as modified.
        QVERIFY(d->edit());
        QVERIFY(!d->isModified());
        d->setValue(field, value);
        QCOMPARE(d->isModified(), modified);
        d->cancel();
        QVERIFY(!d->isModified());

        // A value set by a new-record hook is a default, not a change.
        d->addNewRecordHook([](Dataset &x) { x.setValue(u"grup"_s, 2); });
        QVERIFY(d->append());
        QVERIFY(!d->isModified());
        d->setValue(u"ad"_s, u"Yazılan"_s);
        QVERIFY(d->isModified());
        d->cancel();
        delete d;
    }

    void removeDeletesByKey()
    {
        TestDb::exec(m_db, u"INSERT INTO kisi (id, ad) VALUES (1, 'A'), (2, 'B')"_s);
        Dataset *d = make(u"SELECT * FROM kisi ORDER BY id"_s);
        QVERIFY(d->open());
        // Deletes the current row, the first one, id 1.
        QVERIFY(d->remove());
        QCOMPARE(d->recordCount(), 1);
        QSqlQuery q(m_db);
        QVERIFY(q.exec(u"SELECT id FROM kisi"_s) && q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QVERIFY(!q.next());
    }

    void lookupComputedAndHooks()
    {
        // Group 7 has no row in grup, so its lookup stays empty.
        TestDb::exec(m_db, u"INSERT INTO kisi (id, ad, grup) VALUES (1, 'A', 2), (2, 'B', 7)"_s);
        Dataset *groups = make(u"SELECT * FROM grup"_s, u"grup"_s);
        QVERIFY(groups->open());
        Dataset *d = make(u"SELECT * FROM kisi ORDER BY id"_s);
        // lkp takes kisi.grup, finds the matching id in groups and shows that row's adi.
        d->addLookupField(u"lkp"_s, u"grup"_s, groups, u"id"_s, u"adi"_s);
        d->addComputedField(u"calc"_s, QMetaType::fromType<int>());
        int computeCalls = 0;
        // Fills calc with id times 10 for every row from first to last, and counts its calls.
        d->setComputeHook([&](Dataset &ds, int first, int last) {
            ++computeCalls;
            for (int r = first; r <= last; ++r)
                ds.setComputedValue(r, u"calc"_s, ds.value(r, u"id"_s).toInt() * 10);
        });
        QStringList events;
        d->addNewRecordHook([&](Dataset &ds) {
            events << u"new"_s;
            ds.setValue(u"ad"_s, u"varsayılan"_s);
        });
        d->addBeforePostHook([&](Dataset &ds) {
            events << u"before"_s;
            return ds.text(u"ad"_s) != u"red"_s;
        });
        d->addAfterPostHook([&](Dataset &) { events << u"after"_s; });
        QVERIFY(d->open());
        QCOMPARE(computeCalls, 1); // one call for the whole result
        QCOMPARE(d->text(u"lkp"_s), u"İkinci"_s);
        // Row 1 has group 7, so lkp is a null QVariant.
        QCOMPARE(d->value(1, u"lkp"_s), QVariant()); // no group 7
        // Row 1 is id 2, so calc is 2 * 10 = 20.
        QCOMPARE(d->value(1, u"calc"_s).toInt(), 20);

        QVERIFY(d->append());
        QCOMPARE(d->text(u"ad"_s), u"varsayılan"_s);
        d->setValue(u"ad"_s, u"red"_s);
        // The before-post hook returns false for the text red, so the row stays in Insert.
        QVERIFY(!d->post()); // the hook refused
        QCOMPARE(d->state(), Dataset::State::Insert);
        d->setValue(u"ad"_s, u"kabul"_s);
        d->setValue(u"grup"_s, 1);
        QVERIFY(d->post());
        // One new, a before for the refused post and another for the accepted one, then a single
        // after.
        QCOMPARE(events, (QStringList{u"new"_s, u"before"_s, u"before"_s, u"after"_s}));
        // After the post, the lookup follows the new grup value 1.
        QCOMPARE(d->text(u"lkp"_s), u"Birinci"_s);
        QCOMPARE(d->value(u"calc"_s).toInt(), d->value(u"id"_s).toInt() * 10);
    }

    // Computed values from the side connection: used when it returns every row, else
    // the hook fills the whole result as if there were no side query.
    void sideComputeOrHook_data()
    {
        QTest::addColumn<QString>("sideSql");
        QTest::addColumn<bool>("fromSide");
        // Rows: a side query covering both ids, one leaving out id 3, one naming a missing column,
        // and one returning only the key column.
        QTest::newRow("every row") << u"SELECT vn7_q.id, CONCAT('yan ', vn7_q.id) FROM (%1) AS vn7_q"_s << true;
        QTest::newRow("a row missing")
            << u"SELECT vn7_q.id, CONCAT('yan ', vn7_q.id) FROM (%1) AS vn7_q WHERE vn7_q.id <> 3"_s << false;
        QTest::newRow("failing query") << u"SELECT yok FROM (%1) AS vn7_q"_s << false;
        QTest::newRow("too few columns") << u"SELECT vn7_q.id FROM (%1) AS vn7_q"_s << false;
    }
    void sideComputeOrHook()
    {
        QFETCH(QString, sideSql);
        QFETCH(bool, fromSide);
        int hookCalls = 0;
        // The parameter must reach the side query too, or it returns rows not asked for.
        Dataset *d = groupTwoWithComputed(&hookCalls);
        // The side query comes with the list of computed fields it fills, here only calc.
        d->setSideCompute([&]() { return std::optional(Dataset::SideCompute{sideSql, {u"calc"_s}}); });
        QVERIFY(d->open());
        QCOMPARE(d->recordCount(), 2);
        // When the side query is used, the hook is never called; otherwise it runs once for the
        // whole result.
        QCOMPARE(hookCalls, fromSide ? 0 : 1);
        const QString source = fromSide ? u"yan"_s : u"kanca"_s;
        QCOMPARE(d->value(0, u"calc"_s).toString(), source + u" 1"_s);
        QCOMPARE(d->value(1, u"calc"_s).toString(), source + u" 3"_s);

        // A row read back after a save goes through the hook.
        QVERIFY(d->setCurrentRow(1));
        d->setValue(u"ad"_s, u"Cem"_s);
        QVERIFY(d->post());
        // After the save, only the saved row is recomputed, by the hook. Row 0 keeps the value
        // from its first source.
        QCOMPARE(d->value(1, u"calc"_s).toString(), u"kanca 3"_s);
        QCOMPARE(d->value(0, u"calc"_s).toString(), source + u" 1"_s);
    }

    // The list's statement with the values folded in replaces the side query; a
    // statement the server refuses, or no fold, leaves the list to the side query.
    void foldedComputeOrSide_data()
    {
        QTest::addColumn<QString>("folded");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("statements");
        // The folded statement returns kisi's columns plus the computed value in one statement, so
        // no side query runs.
        QTest::newRow("folded")
            << u"SELECT kisi.*, CONCAT('katli ', kisi.id) FROM kisi WHERE grup = :g ORDER BY id"_s << u"katli"_s << 1;
        // the refused statement is not counted: the server refuses it when prepared
        QTest::newRow("refused by the server") << u"SELECT kisi.*, yok FROM kisi WHERE grup = :g"_s << u"yan"_s << 2;
        // An empty fold result means there is no fold, and the side query is used.
        QTest::newRow("not folded") << QString() << u"yan"_s << 2;
    }
    void foldedComputeOrSide()
    {
        QFETCH(QString, folded);
        QFETCH(QString, source);
        QFETCH(int, statements);
        int hookCalls = 0;
        Dataset *d = groupTwoWithComputed(&hookCalls);
        QString foldedFrom;
        d->setSideCompute([&]() {
            return std::optional(Dataset::SideCompute{
                u"SELECT vn7_q.id, CONCAT('yan ', vn7_q.id) FROM (%1) AS vn7_q"_s, {u"calc"_s},
                [&](const QString &sql) {
                    foldedFrom = sql;
                    return folded;
                }});
        });
        // The difference after open is the number of statements open ran.
        const int before = d->statementCount();
        QVERIFY(d->open());
        QCOMPARE(foldedFrom, u"SELECT * FROM kisi WHERE grup = :g ORDER BY id"_s);
        QCOMPARE(d->statementCount() - before, statements);
        QCOMPARE(hookCalls, 0);
        QCOMPARE(d->recordCount(), 2);
        // The extra column of the fold becomes calc, right after grup, the last column of kisi,
        // and not an extra data column.
        QCOMPARE(d->fieldIndex(u"calc"_s), d->fieldIndex(u"grup"_s) + 1); // no stray data column
        QCOMPARE(d->value(0, u"calc"_s).toString(), source + u" 1"_s);
        QCOMPARE(d->value(1, u"calc"_s).toString(), source + u" 3"_s);
        QCOMPARE(d->value(1, u"ad"_s).toString(), u"C"_s);
        // No message is raised when the server refuses the fold.
        QVERIFY(m_sink.messages.isEmpty()); // a refused fold is no error of the user's
    }

    void detailFollowsMaster()
    {
        TestDb::exec(m_db, u"INSERT INTO kisi (id, ad, grup) VALUES (1, 'A', 1), (2, 'B', 1), (3, 'C', 2)"_s);
        Dataset *groups = make(u"SELECT * FROM grup ORDER BY id"_s, u"grup"_s);
        Dataset *members = make(u"SELECT * FROM kisi ORDER BY id"_s);
        // members keeps only rows whose grup equals the id of groups' current row.
        members->setMaster(groups, u"id"_s, u"grup"_s);
        QVERIFY(groups->open());
        QVERIFY(members->open());
        // Group 1 is current and has two members.
        QCOMPARE(members->recordCount(), 2);
        // Moving to group 2 filters members again, down to C alone.
        QVERIFY(groups->next());
        QCOMPARE(members->recordCount(), 1);
        QCOMPARE(members->text(u"ad"_s), u"C"_s);
        QVERIFY(members->append());
        // The appended row takes its link value from the master's current row.
        QCOMPARE(members->value(u"grup"_s).toInt(), 2); // link set from the master
        members->setValue(u"ad"_s, u"D"_s);
        QVERIFY(members->post());
        QVERIFY(groups->first());
        // Back on group 1, still its two members; D went to group 2.
        QCOMPARE(members->recordCount(), 2);
    }

    void transactionsAreAllOrNothing()
    {
        {
            Transaction t(m_db);
            QVERIFY(t.isActive());
            TestDb::exec(m_db, u"INSERT INTO kisi (id, ad) VALUES (1, 'A')"_s);
            {
                Transaction inner(m_db); // joins the outer one
                TestDb::exec(m_db, u"INSERT INTO kisi (id, ad) VALUES (2, 'B')"_s);
                // The inner commit only marks its part as done; nothing is committed yet.
                QVERIFY(inner.commit());
            }
        } // no commit: both rows go
        QSqlQuery q(m_db);
        QVERIFY(q.exec(u"SELECT COUNT(*) FROM kisi"_s) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        {
            Transaction t(m_db);
            TestDb::exec(m_db, u"INSERT INTO kisi (id, ad) VALUES (1, 'A')"_s);
            {
                Transaction inner(m_db);
                TestDb::exec(m_db, u"INSERT INTO kisi (id, ad) VALUES (2, 'B')"_s);
            } // inner part failed
            // The inner part ended without a commit, so the outer commit is refused and both
            // inserts are rolled back.
            QVERIFY(!t.commit());
        }
        QVERIFY(q.exec(u"SELECT COUNT(*) FROM kisi"_s) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        {
            Transaction t(m_db);
            TestDb::exec(m_db, u"INSERT INTO kisi (id, ad) VALUES (3, 'C')"_s);
            // A lone transaction that commits keeps its row, so the count below is 1.
            QVERIFY(t.commit());
        }
        QVERIFY(q.exec(u"SELECT COUNT(*) FROM kisi"_s) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
