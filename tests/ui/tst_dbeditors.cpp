/*
 * Checks that each data-aware editor shows the current row's field of a dataset, writes what is
 * typed or clicked into it, and refuses text that is not a value of its kind. Each test builds a
 * fresh Dataset over the ui_kisi table, binds one or more editors to it, drives them with
 * simulated keys and mouse clicks, and then compares the dataset's state, its values and what the
 * server holds after post. A RecordingSink shared by all datasets collects the warnings editors
 * raise; init clears it and restores the same two rows, so every test starts from identical data
 * and an empty message list. Row 0 of each dataset is always id 1, because the query orders by id.
 */
#include "data/Dataset.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"
#include "ui/DbCheckBox.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbImage.h"
#include "ui/DbLineEdit.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbMemo.h"
#include "ui/DbMoneyEdit.h"
#include "ui/DbSpinBox.h"
#include "ui/TypeText.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Every editor shows the current row's field, writes what the user types into the
// dataset (which post stores) and refuses what is not a value of its kind.
class TestDbEditors : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Receives the messages of every dataset made by makeDataset; tests assert on its size, text
    // and icon.
    RecordingSink m_sink;

    // Builds a dataset that is parented to the test object, so it outlives the test function that
    // opens it.
    Dataset *makeDataset()
    {
        auto *d = new Dataset(u"kisi"_s, this);
        d->setConnectionName(m_db.connectionName());
        // Without this sink the editors' warnings could not be counted by the refusal tests.
        d->setMessageSink(&m_sink);
        d->setSql(u"SELECT * FROM ui_kisi ORDER BY id"_s);
        // Naming the base table and its key column is what lets post write edited rows back to
        // ui_kisi.
        d->setBaseTable(u"ui_kisi"_s, u"id"_s);
        return d;
    }

    // What the server holds for row 1, as text (NULL as "NULL").
    QString stored(const QString &column)
    {
        // Reads the server directly rather than the dataset, so a value only counts once post has
        // really stored it.
        QSqlQuery q(m_db);
        // The column comes from this test's own table, never from input.
        if (!q.exec(u"SELECT CAST(%1 AS CHAR) FROM ui_kisi WHERE id = 1"_s.arg(column)) || !q.next())
            return u"?"_s;
        // CAST AS CHAR returns every column type in the server's own text form, e.g. DECIMAL as
        // "1234.5600" and DATE as "2024-03-05"; "?" above marks a failed query or a missing row,
        // kept distinct from "NULL".
        return q.value(0).isNull() ? u"NULL"_s : q.value(0).toString();
    }

    // Selecting all first makes the single Backspace remove the whole old text, so an empty text
    // leaves a blank field; Return then asks the editor to commit what was typed.
    static void replaceText(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

private Q_SLOTS:
    // Runs once: the tables are created here, while their rows are reset before every test in
    // init.
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        TestDb::exec(m_db, u"CREATE TABLE ui_kisi (id INT AUTO_INCREMENT PRIMARY KEY, Ad VARCHAR(20), "
                           u"Tutar DECIMAL(19,4), Tarih DATE, Aktif VARCHAR(5), Sayi INT, Notlar TEXT, "
                           u"Sehir INT, Resim LONGBLOB)"_s);
        // Lookup source for the Sehir column, with keys 6, 34 and 35.
        TestDb::exec(m_db, u"CREATE TABLE ui_sehir (kod INT PRIMARY KEY, ad VARCHAR(20))"_s);
        TestDb::exec(m_db, u"INSERT INTO ui_sehir VALUES (6, 'Ankara'), (34, 'İstanbul'), (35, 'İzmir')"_s);
    }

    void init()
    {
        // Deleting and reinserting with fixed ids keeps stored(), which reads id 1, pointing at
        // the row each dataset opens on.
        TestDb::exec(m_db, u"DELETE FROM ui_kisi"_s);
        // Row 1 has a value in every column used; row 2 leaves Tutar, Tarih, Sayi and Sehir NULL
        // so that blank display can be tested.
        TestDb::exec(m_db, u"INSERT INTO ui_kisi (id, Ad, Tutar, Tarih, Aktif, Sayi, Sehir) VALUES "
                           u"(1, 'Ali', 12.5, '2024-01-31', 'Hayır', 3, 34),"
                           u"(2, 'Şule', NULL, NULL, 'Evet', NULL, NULL)"_s);
        // Each test must start with no messages, because several assert an exact count.
        m_sink.clear();
    }

    void typedValueIsWrittenAndPosted_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected"); // as the server returns it
        // The money rows expect dot-grouped input with a decimal comma: "1.234,56" comes back from
        // the DECIMAL(19,4) column as "1234.5600", and four typed decimals are kept exactly, not
        // rounded to two.
        QTest::newRow("line edit") << u"line"_s << u"Işıl Ödün"_s << u"Ad"_s << u"Işıl Ödün"_s;
        QTest::newRow("money, Turkish") << u"money"_s << u"1.234,56"_s << u"Tutar"_s << u"1234.5600"_s;
        QTest::newRow("money, exact 4 places") << u"money"_s << u"0,1235"_s << u"Tutar"_s << u"0.1235"_s;
        QTest::newRow("money emptied") << u"money"_s << QString() << u"Tutar"_s << u"NULL"_s;
        QTest::newRow("date") << u"date"_s << u"05.03.2024"_s << u"Tarih"_s << u"2024-03-05"_s;
        QTest::newRow("date, short form") << u"date"_s << u"5.3.2024"_s << u"Tarih"_s << u"2024-03-05"_s;
        QTest::newRow("date emptied") << u"date"_s << QString() << u"Tarih"_s << u"NULL"_s;
        // A date kept as text is written as the lists show dates.
        QTest::newRow("date into a text column") << u"date"_s << u"24.1.2025"_s << u"Ad"_s << u"24.01.2025"_s;
        // Row 1 holds 'Hayır', so the box starts unticked and one click ticks it; 'Evet' is the
        // value the default box writes when ticked.
        QTest::newRow("check box ticked") << u"check"_s << QString() << u"Aktif"_s << u"Evet"_s;
        QTest::newRow("spin box") << u"spin"_s << u"42"_s << u"Sayi"_s << u"42"_s;
        QTest::newRow("spin box emptied") << u"spin"_s << QString() << u"Sayi"_s << u"NULL"_s;
        // Same DbLineEdit as the first row, but bound to the INT column Sayi, so an empty text
        // must be stored as NULL rather than as an empty string.
        QTest::newRow("integer line edit") << u"intline"_s << u"17"_s << u"Sayi"_s << u"17"_s;
        QTest::newRow("integer line edit emptied") << u"intline"_s << QString() << u"Sayi"_s << u"NULL"_s;
        QTest::newRow("memo") << u"memo"_s << u"İlk satır"_s << u"Notlar"_s << u"İlk satır"_s;
    }

    // Every case edits row 0, which is id 1, the row that stored() reads back.
    void typedValueIsWrittenAndPosted()
    {
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QWidget *w = nullptr;
        QSignalSpy *edited = nullptr;
        // Each branch both creates the editor and attaches a spy to its edited signal; the spy is
        // deleted by spyOwner below, while the widget is owned by the window through the layout.
        if (editor == u"line"_s || editor == u"intline"_s) {
            auto *e = new DbLineEdit(d, column);
            edited = new QSignalSpy(e, &DbLineEdit::edited);
            w = e;
        } else if (editor == u"money"_s) {
            auto *e = new DbMoneyEdit(d, column);
            edited = new QSignalSpy(e, &DbMoneyEdit::edited);
            w = e;
        } else if (editor == u"date"_s) {
            auto *e = new DbDateEdit(d, column);
            edited = new QSignalSpy(e, &DbDateEdit::edited);
            w = e;
        } else if (editor == u"check"_s) {
            auto *e = new DbCheckBox(u"Aktif"_s);
            e->bind(d, column);
            edited = new QSignalSpy(e, &DbCheckBox::edited);
            w = e;
        } else if (editor == u"spin"_s) {
            auto *e = new DbSpinBox;
            e->bind(d, column);
            edited = new QSignalSpy(e, &DbSpinBox::edited);
            w = e;
        } else {
            auto *e = new DbMemo(d, column);
            edited = new QSignalSpy(e, &DbMemo::edited);
            w = e;
        }
        std::unique_ptr<QSignalSpy> spyOwner(edited);
        layout->addWidget(w);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Merely showing the row must not start an edit.
        QCOMPARE(d->state(), Dataset::State::Browse);

        // DbLineEdit and DbMoneyEdit are driven as plain line edits; the date editor is reached
        // through its inner line edit.
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            replaceText(e, typed);
        } else if (auto *e = qobject_cast<DbDateEdit *>(w)) {
            replaceText(e->lineEdit(), typed);
        } else if (auto *e = qobject_cast<DbSpinBox *>(w)) {
            // The spin box gets no Return, so the test also covers an editor that writes while the
            // user types.
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            typeText(e, typed);
        } else if (auto *e = qobject_cast<DbCheckBox *>(w)) {
            // The click lands six pixels in from the left edge at mid-height of the box.
            QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(6, e->height() / 2));
        } else if (auto *e = qobject_cast<DbMemo *>(w)) {
            // Typing over the selected text replaces the memo's old contents without a Backspace.
            e->setFocus();
            e->selectAll();
            typeText(e, typed);
        }

        // Moving to Edit shows the typed value went into the dataset before post is called.
        QCOMPARE(d->state(), Dataset::State::Edit);
        QVERIFY(edited->count() > 0);
        QVERIFY(d->post());
        QCOMPARE(stored(column), expected);
        // A valid value must not raise any warning.
        QVERIFY(m_sink.messages.isEmpty());
    }

    void badMoneyIsRefusedAndOldValueKept_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << u"on iki"_s;
        QTest::newRow("two decimal commas") << u"1,2,3"_s;
        QTest::newRow("broken groups") << u"12.34.5"_s;
        QTest::newRow("sign in the middle") << u"12-5"_s;
    }

    // Each row is typed over row 1's 12.5 and must be refused.
    void badMoneyIsRefusedAndOldValueKept()
    {
        QFETCH(QString, typed);
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DbMoneyEdit edit(d, u"Tutar"_s);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // 12.5 from the server is shown with a decimal comma and two places.
        QCOMPARE(edit.text(), u"12,50"_s);

        replaceText(&edit, typed);
        // Exactly one warning per refusal; a second message would mean the editor warned again,
        // e.g. on focus loss.
        QCOMPARE(m_sink.messages.size(), 1);
        QVERIFY(m_sink.messages.first().text.startsWith(u"Geçersiz tutar"_s));
        QCOMPARE(m_sink.messages.first().icon, MessageSink::Icon::Warning);
        QCOMPARE(edit.text(), u"12,50"_s);
        // Tutar keeps 12.5, which the test expects to equal 125000 units, that is ten-thousandths,
        // matching the column's four decimal places.
        QCOMPARE(d->value(u"Tutar"_s).value<Money>(), Money::fromUnits(125000));
        // A refused value does not even start an edit.
        QCOMPARE(d->state(), Dataset::State::Browse);
    }

    void badDateIsRefusedAndOldValueKept_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no such day") << u"31.02.2024"_s;
        QTest::newRow("year typo") << u"01.01.0204"_s;
        QTest::newRow("far future") << u"01.01.2204"_s;
        QTest::newRow("words") << u"dün"_s;
        // Short day and month are accepted ("5.3.2024" above), but a two-digit year is not.
        QTest::newRow("two-digit year") << u"05.03.24"_s;
    }

    // Typed over row 1's date, 2024-01-31, which must survive every refusal.
    void badDateIsRefusedAndOldValueKept()
    {
        QFETCH(QString, typed);
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DbDateEdit edit(d, u"Tarih"_s);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QCOMPARE(edit.lineEdit()->text(), u"31.01.2024"_s);

        replaceText(edit.lineEdit(), typed);
        QCOMPARE(m_sink.messages.size(), 1);
        QVERIFY(m_sink.messages.first().text.startsWith(u"Geçersiz tarih"_s));
        QCOMPARE(edit.lineEdit()->text(), u"31.01.2024"_s);
        QCOMPARE(d->value(u"Tarih"_s).toDate(), QDate(2024, 1, 31));
        QCOMPARE(d->state(), Dataset::State::Browse);
    }

    // A date in a text column shows whether it was written as shown or in ISO form.
    void dateInTextColumnShowsBothForms()
    {
        TestDb::exec(m_db, u"UPDATE ui_kisi SET Ad = '2025-01-24' WHERE id = 1"_s);
        TestDb::exec(m_db, u"UPDATE ui_kisi SET Ad = '03.02.2025' WHERE id = 2"_s);
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DbDateEdit edit(d, u"Ad"_s);
        QCOMPARE(edit.lineEdit()->text(), u"24.01.2025"_s);
        // Row index 1 is id 2, whose text was written in the dotted form.
        QVERIFY(d->setCurrentRow(1));
        QCOMPARE(edit.lineEdit()->text(), u"03.02.2025"_s);
    }

    // Starts on row index 1, id 2, whose Tarih is NULL.
    void nullDateShowsBlankAndStaysNull()
    {
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        QVERIFY(d->setCurrentRow(1)); // Şule: no date
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *date = new DbDateEdit(d, u"Tarih"_s);
        auto *name = new DbLineEdit(d, u"Ad"_s);
        layout->addWidget(date);
        layout->addWidget(name);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(date->lineEdit()->text(), QString());

        // Passing through the empty date changes nothing.
        date->lineEdit()->setFocus();
        // Return on an unchanged empty date, followed by a focus move, must not start an edit or
        // write an empty value.
        QTest::keyClick(date->lineEdit(), Qt::Key_Return);
        name->setFocus();
        QCOMPARE(d->state(), Dataset::State::Browse);

        // Posting a change to another column must leave the NULL date untouched on the server and
        // blank in the editor.
        replaceText(name, u"Şule Işık"_s);
        QVERIFY(d->post());
        QSqlQuery q(m_db);
        QVERIFY(q.exec(u"SELECT Tarih, Ad FROM ui_kisi WHERE id = 2"_s) && q.next());
        QVERIFY(q.value(0).isNull());
        QCOMPARE(q.value(1).toString(), u"Şule Işık"_s);
        QCOMPARE(date->lineEdit()->text(), QString());

        // Moving between rows shows each row's date.
        QVERIFY(d->setCurrentRow(0));
        QCOMPARE(date->lineEdit()->text(), u"31.01.2024"_s);
        QVERIFY(d->setCurrentRow(1));
        QCOMPARE(date->lineEdit()->text(), QString());

        // The clear button stores NULL once the user moves on.
        QVERIFY(d->setCurrentRow(0));
        name->setFocus();
        // The clear button of a QLineEdit is a QToolButton child, so findChild reaches it.
        auto *clear = date->lineEdit()->findChild<QToolButton *>();
        QVERIFY(clear);
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(date->lineEdit()->text(), QString());
        // The cleared date is written only once focus leaves the editor; after that the field is
        // NULL rather than an empty string.
        name->setFocus();
        QVERIFY(d->isNull(u"Tarih"_s));
        QVERIFY(d->post());
        QCOMPARE(stored(u"Tarih"_s), u"NULL"_s);
    }

    // Three editors share one dataset; only the name editor is shown, since following the dataset
    // does not require visibility.
    void editorsFollowTheDatasetWithoutLooping()
    {
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DbLineEdit name(d, u"Ad"_s);
        DbMoneyEdit amount(d, u"Tutar"_s);
        DbCheckBox active;
        active.bind(d, u"Aktif"_s);
        name.show();
        QVERIFY(QTest::qWaitForWindowExposed(&name));
        QCOMPARE(name.text(), u"Ali"_s);
        QVERIFY(!active.isChecked());

        // Each keystroke is one write, and the echo does not disturb the typing.
        QSignalSpy changes(d, &Dataset::fieldChanged);
        name.setFocus();
        // Moves the cursor to the end without selecting, so the typing appends to "Ali".
        name.end(false);
        typeText(&name, u"ye"_s);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(d->text(u"Ad"_s), u"Aliye"_s);
        // "Aliye" has five characters, so 5 means the cursor stayed after the last typed one.
        QCOMPARE(name.cursorPosition(), 5);

        // Changes made elsewhere show; cancel brings the stored values back.
        d->setValue(u"Tutar"_s, QVariant::fromValue(Money::fromLira(1500)));
        d->setValue(u"Aktif"_s, u"Evet"_s);
        // 1500 lira is shown with a dot group separator and two decimals.
        QCOMPARE(amount.text(), u"1.500,00"_s);
        QVERIFY(active.isChecked());
        // Cancel drops the unposted edits, and every bound editor must show the stored row again.
        d->cancel();
        QCOMPARE(name.text(), u"Ali"_s);
        QCOMPARE(amount.text(), u"12,50"_s);
        QVERIFY(!active.isChecked());

        QVERIFY(d->next());
        QCOMPARE(name.text(), u"Şule"_s);
        // Row id 2 has a NULL Tutar, shown as blank, and 'Evet' in Aktif, shown ticked.
        QCOMPARE(amount.text(), QString());
        QVERIFY(active.isChecked());

        // A re-query with no rows leaves nothing to show or edit.
        d->setSql(u"SELECT * FROM ui_kisi WHERE id < 0"_s);
        QVERIFY(d->open());
        QCOMPARE(name.text(), QString());
        // With no current row, typing is discarded and no edit starts.
        typeText(&name, u"x"_s);
        QCOMPARE(name.text(), QString());
        QCOMPARE(d->state(), Dataset::State::Browse);
    }

    // The three editors are made read-only after binding; the checks below show none of them
    // writes or changes its display.
    void readOnlyEditorsDoNotWrite()
    {
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *name = new DbLineEdit(d, u"Ad"_s);
        auto *active = new DbCheckBox(u"Aktif"_s);
        active->bind(d, u"Aktif"_s);
        auto *date = new DbDateEdit(d, u"Tarih"_s);
        name->setReadOnly(true);
        active->setReadOnly(true);
        date->setReadOnly(true);
        layout->addWidget(name);
        layout->addWidget(active);
        layout->addWidget(date);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        name->setFocus();
        typeText(name, u"x"_s);
        QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(6, active->height() / 2));
        replaceText(date->lineEdit(), u"01.01.2020"_s);
        QCOMPARE(d->state(), Dataset::State::Browse);
        QVERIFY(!active->isChecked());
        QCOMPARE(name->text(), u"Ali"_s);
    }

    // The dataset is never opened, so the length must come from the Schema column definition, not
    // from a query result.
    void lineEditTakesLengthFromSchema()
    {
        Dataset d(u"kursiyer"_s);
        d.setSql(u"SELECT * FROM kursiyerler"_s);
        const ColumnDef *c = Schema::column(u"kursiyerler", u"CuzdanAdi");
        QVERIFY(c && c->length > 0);
        DbLineEdit edit(&d, u"CuzdanAdi"_s);
        QCOMPARE(edit.maxLength(), c->length);
    }

    // setValues replaces the values written for ticked and unticked; the first click ticks the box
    // because row 1 holds 'Hayır', not the new ticked value.
    void checkBoxStoresTheGivenValues()
    {
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DbCheckBox check(u"Çalışıyor"_s);
        check.setValues(u"Çalışıyor"_s, u"Çalışmıyor"_s);
        check.bind(d, u"Aktif"_s);
        check.show();
        QVERIFY(QTest::qWaitForWindowExposed(&check));
        QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(6, check.height() / 2));
        QCOMPARE(d->text(u"Aktif"_s), u"Çalışıyor"_s);
        QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(6, check.height() / 2));
        QCOMPARE(d->text(u"Aktif"_s), u"Çalışmıyor"_s);
    }

    // The combo is editable: it has a line edit that accepts text not in its list.
    void comboBoxWritesTextAndAsksToAdd()
    {
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DbComboBox combo;
        combo.setItems({u"Ali"_s, u"Veli"_s});
        combo.setAddButtonVisible(true);
        combo.bind(d, u"Ad"_s);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        QCOMPARE(combo.currentText(), u"Ali"_s);
        // The stored text 'Ali' selects the matching item, index 0.
        QCOMPARE(combo.comboBox()->currentIndex(), 0);

        combo.comboBox()->setFocus();
        // Choosing the next item writes its text, not its index.
        QTest::keyClick(combo.comboBox(), Qt::Key_Down);
        QCOMPARE(d->text(u"Ad"_s), u"Veli"_s);

        QSignalSpy add(&combo, &DbComboBox::addRequested);
        combo.comboBox()->lineEdit()->selectAll();
        // Text outside the list is written as typed.
        typeText(combo.comboBox()->lineEdit(), u"Gökçe"_s);
        QCOMPARE(d->text(u"Ad"_s), u"Gökçe"_s);
        QTest::mouseClick(combo.addButton(), Qt::LeftButton);
        QCOMPARE(add.count(), 1);
        QCOMPARE(add.first().first().toString(), u"Gökçe"_s);
        // Pressing the add button only emits addRequested with the current text; the item list is
        // left unchanged.
        QCOMPARE(combo.items(), (QStringList{u"Ali"_s, u"Veli"_s})); // the list file decides
    }

    // The city list is ordered by name: Ankara 6, İstanbul 34, İzmir 35; row 1 stores 34.
    void lookupShowsTextAndStoresKey()
    {
        Dataset *cities = new Dataset(u"sehir"_s, this);
        cities->setConnectionName(m_db.connectionName());
        cities->setSql(u"SELECT kod, ad FROM ui_sehir ORDER BY ad"_s);
        // This list dataset has no base table or sink; it is only read to fill the combo.
        QVERIFY(cities->open());
        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DbLookupComboBox lookup;
        lookup.setLookup(cities, u"kod"_s, u"ad"_s);
        lookup.bind(d, u"Sehir"_s);
        lookup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lookup));
        QCOMPARE(lookup.currentText(), u"İstanbul"_s);

        lookup.setFocus();
        // From İstanbul at index 1, Down moves to İzmir, so the key 35, not the name, is written.
        QTest::keyClick(&lookup, Qt::Key_Down); // Ankara, İstanbul, İzmir
        QCOMPARE(d->value(u"Sehir"_s).toInt(), 35);
        // Delete clears the selection and stores NULL.
        QTest::keyClick(&lookup, Qt::Key_Delete);
        QVERIFY(d->isNull(u"Sehir"_s));
        QCOMPARE(lookup.currentIndex(), -1);

        QVERIFY(d->post());
        QCOMPARE(stored(u"Sehir"_s), u"NULL"_s);
        QVERIFY(d->next());
        // Row id 2 has a NULL Sehir, shown as no text.
        QCOMPARE(lookup.currentText(), QString());
    }

    void imageShowsPictureFromBlob()
    {
        // 40 by 20 gives a 2:1 aspect, which the drawing check below relies on.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(picture.save(&buffer, "JPG"));

        Dataset *d = makeDataset();
        QVERIFY(d->open());
        DbImage image;
        image.bind(d, u"Resim"_s);
        image.resize(100, 100);
        image.show();
        QVERIFY(QTest::qWaitForWindowExposed(&image));
        QVERIFY(!image.hasImage());

        // Bytes that do not decode as an image are refused without starting an edit.
        QVERIFY(!image.setImageData("not a picture"));
        QCOMPARE(d->state(), Dataset::State::Browse);
        QVERIFY(image.setImageData(jpeg));
        QVERIFY(d->post());
        QCOMPARE(image.image().size(), QSize(40, 20));

        // Drawn at the box's width, half as high: the aspect is kept.
        const QImage shot = image.grab().toImage();
        const QRect box = image.contentsRect();
        const QColor mid = shot.pixelColor(box.center());
        // JPEG is lossy, so the centre colour is compared with a tolerance rather than exactly.
        QVERIFY(qAbs(mid.green() - QColor(Qt::darkGreen).green()) < 30);
        // Five pixels below the top lies above the picture band, so it must show the widget's
        // background colour.
        QCOMPARE(shot.pixelColor(box.center().x(), box.top() + 5), image.palette().window().color());

        // Row id 2 has no picture, and going back must show row 1's posted one again.
        QVERIFY(d->next());
        QVERIFY(!image.hasImage());
        QVERIFY(d->prior());
        QVERIFY(image.hasImage());
    }
};

QTEST_MAIN(TestDbEditors)
#include "tst_dbeditors.moc"
