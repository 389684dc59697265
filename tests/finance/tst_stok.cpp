/*
 * Checks stock quantities from Stok on a recreated database that initTestCase fills once: lines
 * marked gc = -1 add to stock, and items handed to trainees take from it. Every test reads the
 * same rows, so the per-name result of mevcut and the full list of mevcutlar are checked against
 * one data set, each giving in, out and remaining amounts.
 */
#include "data/DataModule.h"
#include "finance/Stok.h"
#include "support/TestDb.h"

#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Stock on hand from purchase lines and items handed to trainees.
class TestStok : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;

    void exec(const QString &sql) { TestDb::exec(m_db, sql); }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        // The data module prepares the schema on the test connection, so the purchase and hand-out
        // tables exist before the inserts below.
        TDataModule1 dm;
        dm.useConnection(m_db.connectionName());
        QString error;
        QVERIFY2(dm.prepareSchema(&error), qPrintable(error));
        // bought: 10 + 5 books, 3 dictionaries; a sales line never counts as stock
        exec(u"INSERT INTO kpx_fatura_hareket_detay (fatura_belge_no, stok_adi, miktar, gc) VALUES "
             u"('A1', 'Word Kitabı', 10, -1), ('A2', 'Word Kitabı', 5, -1), ('A2', 'Sözlük', 3, -1), "
             u"('101', 'Word Kitabı', 4, 1), ('A3', 'Eski Ad', 2, -1)"_s);
        // handed out: 6 books, 1 flash drive never bought
        exec(u"INSERT INTO kursiyerler_verilenkitaplar (kursiyerler_id, stok_adi, miktar) VALUES "
             u"(1, 'Word Kitabı', 2), (2, 'Word Kitabı', 4), (2, 'Flash Bellek', 1)"_s);
    }

    void mevcut_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("giren");
        QTest::addColumn<QString>("cikan");
        QTest::addColumn<QString>("kalan");
        // Only gc = -1 lines count as bought, so 10 + 5 = 15 come in and the 4 books on the gc = 1
        // line are ignored. Then 2 + 4 = 6 go out, which leaves 9.
        QTest::newRow("bought twice, handed out twice")
            << u"Word Kitabı"_s << u"15.00"_s << u"6.00"_s << u"9.00"_s;
        QTest::newRow("bought only") << u"Sözlük"_s << u"3.00"_s << u"0.00"_s << u"3.00"_s;
        // Out without in goes negative rather than being clipped to zero.
        QTest::newRow("handed out, never bought")
            << u"Flash Bellek"_s << u"0.00"_s << u"1.00"_s << u"-1.00"_s;
        // a renamed product: the new name has not moved yet
        QTest::newRow("never moved") << u"Yeni Ad"_s << u"0.00"_s << u"0.00"_s << u"0.00"_s;
    }
    void mevcut()
    {
        QFETCH(QString, ad);
        QString error;
        const auto s = Stok::mevcut(m_db, ad, &error);
        // An empty result fails the test with the reported error, while a name with no movement
        // still yields all three amounts as zero.
        QVERIFY2(s, qPrintable(error));
        QTEST(s->giren.toPlain(2), "giren");
        QTEST(s->cikan.toPlain(2), "cikan");
        QTEST(s->kalan.toPlain(2), "kalan");
    }

    void mevcutlar()
    {
        QString error;
        const auto list = Stok::mevcutlar(m_db, &error);
        QVERIFY2(list, qPrintable(error));
        QStringList names;
        for (const Stok::Mevcut &s : *list)
            names.append(s.stokAdi + u'=' + s.kalan.toPlain(0));
        // Names come from both tables in name order. Flash Bellek appears though it was never
        // bought, and Eski Ad keeps its 2 though none was handed out.
        QCOMPARE(names,
                 (QStringList{u"Eski Ad=2"_s, u"Flash Bellek=-1"_s, u"Sözlük=3"_s, u"Word Kitabı=9"_s}));
    }
};

QTEST_GUILESS_MAIN(TestStok)
#include "tst_stok.moc"
