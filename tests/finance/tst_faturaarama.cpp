/*
 * Checks FaturaArama::ara against three invoice headers inserted once in initTestCase, using the
 * data module's ZQuery_Fatura dataset on the real schema. ara fills that dataset, and numaralar
 * reads back the sorted invoice numbers it now holds. The tests cover the match kinds, columns
 * with fixed values, the date range, and refused columns.
 */
#include "data/DataModule.h"
#include "finance/FaturaArama.h"
#include "support/TestDb.h"

#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The invoice search over a few headers on the real schema.
class TestFaturaArama : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;

    // Sorted, so the expected lists do not depend on the order the query returns.
    QStringList numaralar() const
    {
        QStringList l;
        Dataset *f = m_dm->ZQuery_Fatura;
        for (int r = 0; r < f->recordCount(); ++r)
            l.append(f->value(r, u"fatura_belge_no"_s).toString());
        l.sort();
        return l;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        m_dm = TestDb::dataModule(this, m_db);
        // 102 falls late on the last day of the searched range and A-7 at the very start of the
        // following day. So the range must take in whole days, and A-7 falls outside it.
        TestDb::exec(
            m_db, u"INSERT INTO kpx_fatura_hareket (fatura_belge_no, cari_adi, gc, fatura_tarihi, depo_adi) "
                  u"VALUES ('101', 'Ayşe Yılmaz', 1, '2026-03-01 10:30:00', 'Merkez'), "
                  u"('102', 'Mehmet Ayşeoğlu', 1, '2026-03-31 23:59:00', 'Şube'), "
                  u"('A-7', 'Kırtasiye A.Ş.', -1, '2026-04-01 00:00:00', 'Merkez')"_s);
    }

    void ara_data()
    {
        QTest::addColumn<QString>("kolon");
        QTest::addColumn<QString>("deger");
        QTest::addColumn<int>("kip");
        QTest::addColumn<QStringList>("beklenen");
        const int icinde = int(FaturaArama::Kip::IcindeOlan);
        const int baslayan = int(FaturaArama::Kip::IleBaslayan);
        const int aynen = int(FaturaArama::Kip::Aynen);
        QTest::newRow("inside") << u"Cari Adı"_s << u"Ayşe"_s << icinde << QStringList{u"101"_s, u"102"_s};
        QTest::newRow("starting with") << u"Cari Adı"_s << u"Ayşe"_s << baslayan << QStringList{u"101"_s};
        // Both numbers start with "10", but neither equals it, so an exact search finds nothing.
        QTest::newRow("exact") << u"Fatura Belge No"_s << u"10"_s << aynen << QStringList{};
        QTest::newRow("purchases") << u"Giren-Çıkan"_s << u"Çıkan [GC=-1]"_s << aynen
                                   << QStringList{u"A-7"_s};
        QTest::newRow("store") << u"Depo Adı"_s << u"Şube"_s << aynen << QStringList{u"102"_s};
        // the last day counts whatever the hour
        QTest::newRow("date range") << u"Fatura Tarihi"_s << QString() << icinde
                                    << QStringList{u"101"_s, u"102"_s};
    }
    // Every row passes the same range, yet the purchases row still returns A-7. So the dates
    // filter only when the column is Fatura Tarihi.
    void ara()
    {
        QFETCH(QString, kolon);
        QFETCH(QString, deger);
        QFETCH(int, kip);
        QVERIFY(FaturaArama::ara(*m_dm->ZQuery_Fatura, kolon, deger, FaturaArama::Kip(kip), QDate(2026, 3, 1),
                                 QDate(2026, 3, 31)));
        QTEST(numaralar(), "beklenen");
    }

    // A refused column, Genel Toplam or a name carrying SQL, makes ara return false. The dataset
    // then keeps the previous search's result, A-7. kolonlar lists 17 searchable columns.
    void genelToplamRunsNoSearch()
    {
        QVERIFY(FaturaArama::ara(*m_dm->ZQuery_Fatura, u"Cari Adı"_s, u"Kırtasiye"_s,
                                 FaturaArama::Kip::IcindeOlan, {}, {}));
        QVERIFY(!FaturaArama::ara(*m_dm->ZQuery_Fatura, u"Genel Toplam"_s, u"5"_s, FaturaArama::Kip::Aynen,
                                  {}, {}));
        QVERIFY(!FaturaArama::ara(*m_dm->ZQuery_Fatura, u"fatura_belge_no; drop"_s, u"5"_s,
                                  FaturaArama::Kip::Aynen, {}, {}));
        QCOMPARE(numaralar(), QStringList{u"A-7"_s});
        QCOMPARE(FaturaArama::kolonlar().size(), 17);
    }
};

QTEST_GUILESS_MAIN(TestFaturaArama)
#include "tst_faturaarama.moc"
