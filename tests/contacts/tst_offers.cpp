/*
 * Works companies and price offers through their screens and through the Offers and Companies
 * functions, on a test database seeded in initTestCase with three companies. Two of those
 * companies share a name. init drops the two blocking triggers and empties the offers and their
 * lines, while the companies stay for every test. Offer numbers come from the TeklifNo running
 * counter, and one test draws from it on two connections and two threads at once. Money is
 * compared as text through Money::toPlain. Printing is sent to a PDF, whose text is then searched
 * for the offer's values.
 */
#include "../report/PdfTools.h"
#include "contacts/Companies.h"
#include "contacts/Offers.h"
#include "contacts/screens/TForm_firmalar.h"
#include "contacts/screens/TForm_firmalar_teklif.h"
#include "data/DataModule.h"
#include "data/RunningNumbers.h"
#include "messaging/MessagingLists.h"
#include "report/ReportComponent.h"
#include "report/ReportWrappers.h"
#include "support/MessageBoxWatcher.h"
#include "support/RecordingSink.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/DbLineEdit.h"
#include "ui/TypeText.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Companies and price offers on their screens, on the real database.
class TestOffers : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Collects the data module's messages; init clears it before each test.
    RecordingSink m_sink;
    SessionValues m_session;
    TDataModule1 *m_dm = nullptr;

    // Runs one query with positional values bound to its "?" marks and returns the first value.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return TestDb::scalar(m_db, sql, values);
    }
    // Reads one money column of the row with the given id and writes it with two decimals, for
    // example "30.09".
    QString money(const QString &sql, const QVariant &id)
    {
        return Money::fromVariant(scalar(sql, {id})).toPlain(2);
    }

    // An open cell editor is a visible QLineEdit under the grid's view. The first visible one is
    // taken, and null means no cell is being edited.
    static QLineEdit *cellEditor(DataGrid *grid)
    {
        for (QLineEdit *e : grid->view()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Types into the open cell and presses Enter.
    static void cell(DataGrid *grid, const QString &text)
    {
        // A failed QVERIFY2 returns only from this helper; the test is still marked failed, but
        // its own code goes on.
        QLineEdit *e = cellEditor(grid);
        QVERIFY2(e, qPrintable(u"no editor on "_s + grid->currentField()));
        e->selectAll();
        typeText(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    // Emitting editingFinished stands in for the user leaving the field, which is when the card
    // fills the offer from the company with that name.
    void pickCompany(TForm_firmalar_teklif &s, const QString &name)
    {
        s.cxLookupComboBoxFirma->setEditText(name);
        Q_EMIT s.cxLookupComboBoxFirma->lineEdit()->editingFinished();
    }

private Q_SLOTS:
    // The two "Deniz Yazılım" rows differ in every contact field, so the tests can tell which of
    // the two filled an offer.
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &m_session);
        TestDb::exec(m_db,
                     u"INSERT INTO firmalar (firma_adi, yetkili_ad_soyad, telefon, fax, cep1, email_adresi, "
                     u"adres, il_ilce, crm_kodu) VALUES "
                     u"('Deniz Yazılım', 'Selin Kaya', '2125550101', '2125550102', '5321112233', "
                     u"'selin@deniz.example', 'Barbaros Bulv. 12', 'Beşiktaş/İstanbul', 'CRM7'),"
                     u"('Deniz Yazılım', 'İkinci Kayıt', '999', '', '', '', '', '', 'CRM8'),"
                     u"('Ova Gıda', 'Ali Ova', '3124440000', '', '', '', '', 'Çankaya/Ankara', '')"_s);
    }

    // Companies are not deleted here; they come from initTestCase and serve every test.
    void init()
    {
        TestDb::exec(m_db, u"DROP TRIGGER IF EXISTS teklif_silinmez"_s);
        TestDb::exec(m_db, u"DROP TRIGGER IF EXISTS teklif_degismez"_s);
        TestDb::exec(m_db, u"DELETE FROM firmalar_teklif_detay"_s);
        TestDb::exec(m_db, u"DELETE FROM firmalar_teklif"_s);
        m_sink.clear();
    }

    void offerWithLinesStoresExactTotalsAndPrints()
    {
        MessageBoxWatcher watcher;
        QVERIFY(openOffers(*m_dm));
        ReportComponent report;
        // The report templates are read from the deploy folder of the source tree.
        report.setProgramFolder(QStringLiteral(VN7_SOURCE_DIR "/deploy"));
        registerReportWrappers(report, *m_dm);
        TForm_firmalar_teklif s(*m_dm, report);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"teklif.pdf"_s);
        // The preview callback exports the report to a PDF in the temporary folder, so what
        // "Yazdır" prints can be read back as text.
        s.setPreview([&pdf](ReportComponent &r) { QVERIFY(r.exportPdf(pdf)); });
        s.showCard();
        QVERIFY(QTest::qWaitForWindowExposed(&s));

        s.dxBarButtonYeni->trigger();
        QVERIFY(s.cxGridSatirlar->isHidden());
        // A new offer takes its number on append, and that number is the counter's current value.
        const qint64 number = m_dm->ZQuery_firmalar_teklif->value(u"siparis_no"_s).toLongLong();
        QCOMPARE(RunningNumbers::current(m_db, RunningNumbers::Counter::TeklifNo).value_or(-1), number);
        // Two companies share the name: the first one lends its data.
        pickCompany(s, u"Deniz Yazılım"_s);
        // t is the offer header dataset that the screen edits.
        Dataset *t = m_dm->ZQuery_firmalar_teklif;
        QCOMPARE(t->text(u"yetkili_ad_soyad"_s), u"Selin Kaya"_s);
        QCOMPARE(t->text(u"cep1"_s), u"5321112233"_s);
        QCOMPARE(t->text(u"crm_kodu"_s), u"CRM7"_s);
        // A name no company has changes nothing.
        pickCompany(s, u"Olmayan Firma"_s);
        QCOMPARE(t->text(u"firma_adi"_s), u"Deniz Yazılım"_s);
        QCOMPARE(s.cxLookupComboBoxFirma->currentText(), u"Deniz Yazılım"_s);
        QCOMPARE(t->text(u"yetkili_ad_soyad"_s), u"Selin Kaya"_s);
        // Letters in the telephone are refused.
        s.E_Telefon->setFocus();
        s.E_Telefon->selectAll();
        typeText(s.E_Telefon, u"21a2b9"_s);
        QCOMPARE(s.E_Telefon->text(), u"2129"_s);
        QVERIFY(s.kaydet());
        const QVariant id = t->value(u"id"_s);
        QVERIFY(!id.isNull());
        // The lines grid appears only once the offer has been saved and has an id.
        QVERIFY(s.cxGridSatirlar->isVisible());
        // No lines: totals 0.
        QCOMPARE(money(u"SELECT genel_toplam FROM firmalar_teklif WHERE id = ?"_s, id), u"0.00"_s);
        QCOMPARE(scalar(u"SELECT telefon FROM firmalar_teklif WHERE id = ?"_s, {id}).toString(), u"2129"_s);

        // Lines typed in the grid: Enter walks product, quantity, price and on to a new line.
        DataGrid *grid = s.cxGridSatirlar;
        grid->view()->setFocus();
        // Insert opens a new line and puts the cursor on the product column.
        QTest::keyClick(grid->view(), Qt::Key_Insert);
        QCOMPARE(grid->currentField(), u"urun_adi"_s);
        cell(grid, u"Kalem"_s);
        cell(grid, u"2"_s);
        // The price is typed with a decimal comma, as the screen expects.
        cell(grid, u"10,00"_s);
        // The amount followed as soon as the column changed.
        QCOMPARE(grid->currentField(), u"urun_adi"_s);
        // Two records: the finished line, and the new empty one that the last Enter opened.
        QCOMPARE(m_dm->ZQuery_firmalar_teklif_detay->recordCount(), 2);
        // The first line's amount, 2 × 10.00 = 20.00, is already stored before any "Kaydet".
        QCOMPARE(money(u"SELECT tutari FROM firmalar_teklif_detay WHERE firmalar_teklif_id = ?"_s, id),
                 u"20.00"_s);
        cell(grid, u"Defter"_s);
        cell(grid, u"1"_s);
        // The last price is still being typed when "Kaydet" is pressed.
        QLineEdit *price = cellEditor(grid);
        QVERIFY(price);
        price->selectAll();
        typeText(price, u"5,50"_s);
        Shots::save(&s, u"teklif_ekrani.png"_s);
        // "Kaydet" has to take the price still open in the editor. The second line is then 1 ×
        // 5.50 = 5.50, and only the two typed lines are stored.
        s.B_Kaydet->trigger();
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM firmalar_teklif_detay WHERE firmalar_teklif_id = ?"_s, {id})
                     .toInt(),
                 2);
        // toplam is 20.00 + 5.50 = 25.50, and kdv is 25.50 × 0.18 = 4.59. genel_toplam is 25.50 +
        // 4.59 = 30.09.
        QCOMPARE(money(u"SELECT toplam FROM firmalar_teklif WHERE id = ?"_s, id), u"25.50"_s);
        QCOMPARE(money(u"SELECT kdv FROM firmalar_teklif WHERE id = ?"_s, id), u"4.59"_s);
        QCOMPARE(money(u"SELECT genel_toplam FROM firmalar_teklif WHERE id = ?"_s, id), u"30.09"_s);
        // The dataset holds the same total as a Money value; 300900 units match 30.09 written with
        // four places, as toPlain(4) does.
        QCOMPARE(Money::fromVariant(t->value(u"genel_toplam"_s)), Money::fromUnits(300900));
        QVERIFY(!s.B_Kaydet->isEnabled());

        s.B_Yazdir->trigger();
        // The PDF text is searched for the offer number, the names, the products and the amounts,
        // which the form prints with a decimal comma.
        const QString text = PdfTools::text(pdf).value_or(QString()).simplified();
        for (const QString &part : {QString::number(number), u"Deniz Yazılım"_s, u"Selin Kaya"_s, u"Kalem"_s,
                                    u"Defter"_s, u"10,00"_s, u"5,50"_s, u"25,50"_s, u"4,59"_s, u"30,09"_s})
            QVERIFY2(text.contains(part), qPrintable(u"lacks \"%1\" in: %2"_s.arg(part, text)));
        Shots::savePdfPages(pdf, u"teklif_formu"_s, true);

        // "Hayır" keeps it; "Evet" takes the offer with exactly its lines.
        TestDb::exec(
            m_db,
            u"INSERT INTO firmalar_teklif_detay (firmalar_teklif_id, urun_adi) VALUES (%1, 'Başka')"_s.arg(
                id.toLongLong() + 1000));
        // The line inserted above belongs to an offer id 1000 past this one. It must outlive this
        // offer's delete, as the last count shows.
        watcher.answers = {false};
        s.B_Sil->trigger();
        QCOMPARE(watcher.texts.value(0), u"Seçili olan Teklif silinsin mi?"_s);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM firmalar_teklif WHERE id = ?"_s, {id}).toInt(), 1);
        watcher.clear();
        watcher.answers = {true};
        s.B_Sil->trigger();
        QCOMPARE(watcher.texts,
                 (QStringList{u"Seçili olan Teklif silinsin mi?"_s, u"Teklif başarıyla silindi"_s}));
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM firmalar_teklif WHERE id = ?"_s, {id}).toInt(), 0);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM firmalar_teklif_detay WHERE firmalar_teklif_id = ?"_s, {id})
                     .toInt(),
                 0);
        // Only that foreign line remains in the whole lines table.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM firmalar_teklif_detay"_s).toInt(), 1);
        s.close();
    }

    // Each row gives line amounts as text and the expected toplam, kdv and genel toplam with four
    // decimals.
    void totalsOfLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("toplam");
        QTest::addColumn<QString>("kdv");
        QTest::addColumn<QString>("genel");
        QTest::newRow("two lines") << QStringList{u"20.00"_s, u"5.50"_s} << u"25.5000"_s << u"4.5900"_s
                                   << u"30.0900"_s;
        QTest::newRow("no lines") << QStringList{} << u"0.0000"_s << u"0.0000"_s << u"0.0000"_s;
        // 0.0001 × 1.18 is 0.000118: rounded to 0.0001, VAT nothing.
        QTest::newRow("smallest amount")
            << QStringList{u"0.0001"_s} << u"0.0001"_s << u"0.0000"_s << u"0.0001"_s;
        // A negative line lowers the total: 100 − 40 = 60, VAT 60 × 0.18 = 10.80, and the total is
        // 70.80.
        QTest::newRow("returned line")
            << QStringList{u"100.00"_s, u"-40.00"_s} << u"60.0000"_s << u"10.8000"_s << u"70.8000"_s;
    }

    // Checks Offers::totalsOf alone, with no database; every amount in the data parses, so the
    // parse result is dereferenced directly.
    void totalsOfLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, toplam);
        QFETCH(QString, kdv);
        QFETCH(QString, genel);
        QList<Money> amounts;
        for (const QString &l : lines)
            amounts.append(*Money::parse(l));
        const Offers::Totals t = Offers::totalsOf(amounts);
        QCOMPARE(t.toplam.toPlain(4), toplam);
        QCOMPARE(t.kdv.toPlain(4), kdv);
        QCOMPARE(t.genelToplam.toPlain(4), genel);
    }

    // Builds an offer with two lines through Offers::save. It then makes the header update and the
    // header delete fail with triggers and checks that the lines stay as they were.
    void failedWritesLeaveTheLinesAsTheyWere()
    {
        QVERIFY(openOffers(*m_dm));
        Dataset *t = m_dm->ZQuery_firmalar_teklif;
        Dataset *lines = m_dm->ZQuery_firmalar_teklif_detay;
        QVERIFY(lines->open());
        QVERIFY(t->append());
        t->setValue(u"firma_adi"_s, u"Ova Gıda"_s);
        // The first save stores the header alone, so the offer has an id before lines are added.
        QVERIFY(Offers::save(*m_dm));
        const QVariant id = t->value(u"id"_s);
        // Each line is saved on its own; 3 + 4 lira make the toplam of 7.00 checked below.
        for (const auto &[name, price] : {std::pair{u"Un"_s, 3}, std::pair{u"Şeker"_s, 4}}) {
            QVERIFY(lines->append());
            lines->setValue(u"urun_adi"_s, name);
            lines->setValue(u"fiyati"_s, QVariant::fromValue(Money::fromLira(price)));
            QVERIFY(Offers::save(*m_dm));
        }
        QCOMPARE(money(u"SELECT toplam FROM firmalar_teklif WHERE id = ?"_s, id), u"7.00"_s);

        // Totals that cannot be written take the pending line back with them.
        TestDb::exec(m_db, u"CREATE TRIGGER teklif_degismez BEFORE UPDATE ON firmalar_teklif FOR EACH ROW "
                           u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'toplam yazilamaz'"_s);
        // A third line of 9 lira would raise the toplam to 16.00 if it were stored.
        QVERIFY(lines->append());
        lines->setValue(u"urun_adi"_s, u"Tuz"_s);
        lines->setValue(u"fiyati"_s, QVariant::fromValue(Money::fromLira(9)));
        QString error;
        // The line insert and the totals update succeed or fail together. With the update refused,
        // there is no "Tuz" row, the toplam is still 7.00 and the dataset is back to two lines.
        QVERIFY(!Offers::save(*m_dm, &error));
        QVERIFY2(error.contains(u"toplam yazilamaz"_s), qPrintable(error));
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM firmalar_teklif_detay WHERE urun_adi = 'Tuz'"_s).toInt(), 0);
        QCOMPARE(money(u"SELECT toplam FROM firmalar_teklif WHERE id = ?"_s, id), u"7.00"_s);
        QCOMPARE(lines->recordCount(), 2);
        // The update trigger goes before the delete part, so that only the delete trigger can fail
        // that part.
        TestDb::exec(m_db, u"DROP TRIGGER teklif_degismez"_s);

        // A delete of the offer that fails keeps all of its lines.
        TestDb::exec(m_db, u"CREATE TRIGGER teklif_silinmez BEFORE DELETE ON firmalar_teklif FOR EACH ROW "
                           u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'silme engellendi'"_s);
        QVERIFY(t->locate(u"id"_s, id));
        // The refused header delete must also leave the offer's two lines in place.
        QVERIFY(!Offers::removeCurrent(*m_dm, &error));
        QVERIFY2(error.contains(u"silme engellendi"_s), qPrintable(error));
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM firmalar_teklif_detay WHERE firmalar_teklif_id = ?"_s, {id})
                     .toInt(),
                 2);
    }

    // Checks that offer numbers from two data modules, and from two threads at once, never repeat.
    // A cancelled new offer does not give its number back.
    void offerNumbersNeverRepeatAndACancelledOneLeavesAGap()
    {
        // Two PCs: a second connection with its own data module.
        QSqlDatabase other = TestDb::open(u"ikinci"_s);
        // The second data module gets its own sink and session, like a second computer would.
        RecordingSink otherSink;
        SessionValues otherSession;
        TDataModule1 *dm2 = TestDb::dataModule(this, other, &otherSink, &otherSession);
        QVERIFY(openOffers(*m_dm));
        QVERIFY(openOffers(*dm2));
        // -1 stands for no counter value, and every expected number is counted from this one.
        const qint64 before = RunningNumbers::current(m_db, RunningNumbers::Counter::TeklifNo).value_or(-1);
        QVERIFY(m_dm->ZQuery_firmalar_teklif->append());
        QVERIFY(dm2->ZQuery_firmalar_teklif->append());
        const qint64 first = m_dm->ZQuery_firmalar_teklif->value(u"siparis_no"_s).toLongLong();
        const qint64 second = dm2->ZQuery_firmalar_teklif->value(u"siparis_no"_s).toLongLong();
        // Each append draws one number; which module gets before + 1 is not fixed, so the two are
        // compared as a set.
        QCOMPARE(QSet<qint64>({first, second}), QSet<qint64>({before + 1, before + 2}));
        // Cancelling does not return the number, so the next append gets before + 3 and leaves a
        // gap.
        m_dm->ZQuery_firmalar_teklif->cancel();
        QVERIFY(m_dm->ZQuery_firmalar_teklif->append());
        QCOMPARE(m_dm->ZQuery_firmalar_teklif->value(u"siparis_no"_s).toLongLong(), before + 3);
        m_dm->ZQuery_firmalar_teklif->cancel();
        dm2->ZQuery_firmalar_teklif->cancel();

        // Drawn at the same moment from two threads, each on its own connection.
        const TestDb::Params p = TestDb::params();
        // Each thread writes only its own list; they are read only after both threads are waited
        // for.
        QList<qint64> drawn[2];
        QThread *threads[2];
        for (int i = 0; i < 2; ++i) {
            threads[i] = QThread::create([i, p, &drawn] {
                const QString name = u"yaris%1"_s.arg(i);
                {
                    QSqlDatabase db = QSqlDatabase::addDatabase(u"QMYSQL"_s, name);
                    db.setHostName(p.host);
                    db.setPort(p.port);
                    db.setUserName(p.user);
                    db.setPassword(p.password);
                    db.setDatabaseName(p.database);
                    // If the connection does not open, nothing is drawn and the count of 50 below
                    // fails.
                    if (db.open())
                        for (int n = 0; n < 25; ++n)
                            if (const auto v = RunningNumbers::next(db, RunningNumbers::Counter::TeklifNo))
                                drawn[i].append(*v);
                    // The connection is closed and its handle goes out of scope before
                    // removeDatabase. Qt warns about removing a connection that is still in use.
                    db.close();
                }
                QSqlDatabase::removeDatabase(name);
            });
            threads[i]->start();
        }
        for (QThread *th : threads) {
            // Each thread gets up to 60 seconds; a thread that never finishes fails the test
            // before it is deleted.
            QVERIFY(th->wait(60000));
            delete th;
        }
        // 2 × 25 draws, each of which must have returned a number.
        QCOMPARE(drawn[0].size() + drawn[1].size(), 50);
        const QSet<qint64> all =
            QSet<qint64>(drawn[0].begin(), drawn[0].end()) | QSet<qint64>(drawn[1].begin(), drawn[1].end());
        // The union keeps only distinct numbers, so 50 means no number was drawn twice.
        QCOMPARE(all.size(), 50);
    }

    void webAddressOpensOnlyWebPages_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened"); // empty: refused
        QTest::newRow("www gets http") << u"www.deniz.example"_s << u"http://www.deniz.example"_s;
        // The spaces around a typed address are trimmed off.
        QTest::newRow("https kept") << u" https://deniz.example/teklif "_s
                                    << u"https://deniz.example/teklif"_s;
        QTest::newRow("file refused") << u"file:///etc/passwd"_s << QString();
        QTest::newRow("program refused") << u"C:\\Windows\\calc.exe"_s << QString();
        QTest::newRow("javascript refused") << u"javascript:alert(1)"_s << QString();
        QTest::newRow("bare name refused") << u"deniz"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void webAddressOpensOnlyWebPages()
    {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        // A refused address gives an empty URL, whose text is the empty string in the data.
        QCOMPARE(Companies::webAddress(typed).toString(), opened);
    }

    // Saves a new company typed on its card, where every phone field keeps only digits, and then
    // deletes it after the confirmation question.
    void companyCardSavesDigitsAndDeletesAfterAsking()
    {
        MessageBoxWatcher watcher;
        QVERIFY(Offers::openCompanies(*m_dm));
        TForm_firmalar card(*m_dm);
        card.showCard();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        card.dxBarButtonYeni->trigger();
        QVERIFY(!card.dxBarButtonYeni->isEnabled());
        card.E_FirmaAdi->setFocus();
        typeText(card.E_FirmaAdi, u"Göl Matbaa"_s);
        // Each of the four phone fields drops the letter and the dash: "05x32-1" becomes "05321".
        for (DbLineEdit *phone : {card.E_Telefon, card.E_Fax, card.E_Cep1, card.E_Cep2}) {
            phone->setFocus();
            typeText(phone, u"05x32-1"_s);
            QCOMPARE(phone->text(), u"05321"_s);
        }
        Shots::save(&card, u"firma_karti.png"_s);
        QVERIFY(card.kaydet());
        QCOMPARE(scalar(u"SELECT cep2 FROM firmalar WHERE firma_adi = 'Göl Matbaa'"_s).toString(),
                 u"05321"_s);
        QVERIFY(!card.B_Kaydet->isEnabled());
        // The title is expected with two spaces between its words.
        QCOMPARE(card.findChild<QGroupBox *>(u"cxGroupBoxBakiye"_s)->title(), u"Bakiye  Bilgileri"_s);

        // The watcher's "Hayır" to the question leaves the company in the table.
        watcher.answers = {false};
        card.B_Sil->trigger();
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM firmalar WHERE firma_adi = 'Göl Matbaa'"_s).toInt(), 1);
        watcher.clear();
        watcher.answers = {true};
        card.B_Sil->trigger();
        QCOMPARE(watcher.texts,
                 (QStringList{u"Seçili olan firma silinsin mi?"_s, u"Firma başarıyla silindi"_s}));
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM firmalar WHERE firma_adi = 'Göl Matbaa'"_s).toInt(), 0);
        card.close();
    }
};

QTEST_MAIN(TestOffers)
#include "tst_offers.moc"
