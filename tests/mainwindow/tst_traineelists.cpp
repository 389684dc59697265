/*
 * Tests the TraineeLists commands against a freshly built database. Before each test, init() seeds
 * three groups, one in each course state, and five trainees through addTrainee. Trainee 5 in group
 * 2 is soft-deleted, and trainee 3 alone has KursDurumuKesinGecici '0'. Search cases are
 * table-driven from search_data. The other tests call the list, soft delete, renumber and group
 * delete functions and check the dataset's loaded rows or direct counts. BalanceSuspend is tested
 * as a guard that restores the session value it changed.
 */
#include "data/DataModule.h"
#include "mainwindow/TraineeLists.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"

#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Trainee and group list commands on the real schema: search in every mode, sort,
// soft delete with renumbering, the group delete and the balance switch.
class TestTraineeLists : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    RecordingSink m_sink;
    SessionValues m_session;
    TDataModule1 *m = nullptr;

    void exec(const QString &sql) { TestDb::exec(m_db, sql); }
    // Returns -1 when the query fails or yields no row, so a failed check cannot pass as a zero
    // count.
    int count(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    QStringList names(Dataset &d)
    {
        QStringList l;
        // Reads the rows already loaded in the dataset, in the dataset's order.
        for (int r = 0; r < d.recordCount(); ++r)
            l << d.value(r, u"CuzdanAdiSoyadi"_s).toString();
        return l;
    }
    void addTrainee(int id, int group, const QString &name, const QString &tc, const QString &ogrNo,
                    const QString &phone, bool deleted, int siraNo = 0)
    {
        QSqlQuery q(m_db);
        // Values are bound by position, so the list below must follow this column order.
        q.prepare(
            u"INSERT INTO kursiyerler (id, GrupKayitNo, CuzdanAdiSoyadi, CuzdanTCKimlikNo, OgrenciKayitNo, "
            u"CepTel1, KaydiSilindi, SiraNo, EvAdresi, KursDurumuKesinGecici) VALUES (?,?,?,?,?,?,?,?,?,?)"_s);
        // The address embeds the id, so "Cad. 4" matches only trainee 4; KursDurumuKesinGecici is
        // '0' only for trainee 3, the one preRegistered must return.
        for (const QVariant &v :
             QVariantList{id, group, name, tc, ogrNo, phone, deleted ? u"Evet"_s : u"Hayır"_s, siraNo,
                          u"Kızılay Cad. %1"_s.arg(id), id == 3 ? u"0"_s : u"1"_s})
            q.addBindValue(v);
        // A failure returns only from this helper, but QTest has already marked the test as
        // failed.
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        m = TestDb::dataModule(this, m_db, &m_sink, &m_session);
    }
    void init()
    {
        m_sink.clear();
        m_session = SessionValues();
        for (const char *t : {"kursiyerler", "grub", "odeme", "kasa", "kursiyerler_verilenkitaplar",
                              "kursiyerler_sinav_sonuclari", "kursiyerler_gelmedigi_gunler"})
            exec(u"DELETE FROM %1"_s.arg(QString::fromLatin1(t)));
        for (Dataset *d : m->datasets())
            d->close();
        // One group per state lets a state filter on groups return exactly one row.
        exec(
            u"INSERT INTO grub (GKNo, GKursDurumu) VALUES (1, 'Devam Ediyor'), (2, 'Başlamadı'), (3, 'Bitti')"_s);
        // "ali" in any case occurs in three live names (trainee 4's included) and in deleted
        // trainee 5. OgrenciKayitNo '099' sorts trainee 4 first by student number.
        addTrainee(1, 1, u"Ali Yılmaz"_s, u"10000000146"_s, u"100"_s, u"05321112233"_s, false, 1);
        addTrainee(2, 1, u"Veli Kalender"_s, u"20000000246"_s, u"101"_s, u"05324445566"_s, false, 2);
        addTrainee(3, 1, u"Aliye Demir"_s, u"30000000346"_s, u"102"_s, u"05327778899"_s, false, 3);
        addTrainee(4, 2, u"Kalina Ak"_s, u"40000000446"_s, u"099"_s, u"02165550011"_s, false, 1);
        addTrainee(5, 2, u"Ali Silik"_s, u"50000000546"_s, u"103"_s, u"05320001122"_s, true, 2);
    }

    void search_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");
        // Modes travel as int because the test data columns are declared as int.
        const int ic = int(TraineeLists::Match::Icinde), bas = int(TraineeLists::Match::Baslayan),
                  ay = int(TraineeLists::Match::Aynen);
        const QString ad = u"Adı Soyadı"_s, no = u"Öğrenci No"_s;
        QTest::newRow("name contains, deleted left out")
            << ad << u"ali"_s << ic << ad << 0 << 100
            << QStringList{u"Ali Yılmaz"_s, u"Aliye Demir"_s, u"Kalina Ak"_s};
        // Window start 1, count 1 over the sorted contains result (Ali Yılmaz, Aliye Demir, Kalina
        // Ak) leaves only the second name.
        QTest::newRow("name contains, window")
            << ad << u"ali"_s << ic << ad << 1 << 1 << QStringList{u"Aliye Demir"_s};
        QTest::newRow("name starts") << ad << u"Ali"_s << bas << ad << 0 << 100
                                     << QStringList{u"Ali Yılmaz"_s, u"Aliye Demir"_s};
        QTest::newRow("name exact") << ad << u"Ali Yılmaz"_s << ay << ad << 0 << 100
                                    << QStringList{u"Ali Yılmaz"_s};
        // In exact mode the value is still used as a pattern: _ matches one character and %
        // matches the rest, so "V_li%" finds Veli Kalender.
        QTest::newRow("exact lets typed wildcards act")
            << ad << u"V_li%"_s << ay << ad << 0 << 100 << QStringList{u"Veli Kalender"_s};
        // Sorted by OgrenciKayitNo: 099, 100, 102.
        QTest::newRow("order by student number")
            << ad << u"ali"_s << ic << no << 0 << 100
            << QStringList{u"Kalina Ak"_s, u"Ali Yılmaz"_s, u"Aliye Demir"_s};
        // Only 30000000346 contains "00003"; the other numbers have no 3.
        QTest::newRow("identity number contains")
            << u"TC Kimlik No"_s << u"00003"_s << ic << ad << 0 << 100 << QStringList{u"Aliye Demir"_s};
        QTest::newRow("identity number starts")
            << u"TC Kimlik No"_s << u"2000"_s << bas << ad << 0 << 100 << QStringList{u"Veli Kalender"_s};
        QTest::newRow("identity number exact")
            << u"TC Kimlik No"_s << u"10000000146"_s << ay << ad << 0 << 100 << QStringList{u"Ali Yılmaz"_s};
        QTest::newRow("student number exact")
            << u"Öğrenci Kayıt No"_s << u"101"_s << ay << ad << 0 << 100 << QStringList{u"Veli Kalender"_s};
        QTest::newRow("home address")
            << u"Ev Adresi"_s << u"Cad. 4"_s << ic << ad << 0 << 100 << QStringList{u"Kalina Ak"_s};
        // The deleted marker lists only soft-deleted trainees, whatever the mode.
        QTest::newRow("SİLİNEN lists the deleted in any mode")
            << ad << u"SİLİNEN"_s << bas << ad << 0 << 100 << QStringList{u"Ali Silik"_s};
        // A phone search reaches soft-deleted trainees and needs the whole number: the contains
        // mode has no effect, as the next row shows.
        QTest::newRow("phone finds deleted, ignores mode")
            << u"Telefon"_s << u"05320001122"_s << ic << ad << 0 << 100 << QStringList{u"Ali Silik"_s};
        QTest::newRow("phone part matches nothing without wildcard")
            << u"Telefon"_s << u"0001122"_s << ic << ad << 0 << 100 << QStringList{};
        // The quote is taken as text inside the value, so the condition never turns true and
        // nothing is found.
        QTest::newRow("quote is only a value")
            << ad << u"x' OR '1'='1"_s << ic << ad << 0 << 100 << QStringList{};
    }
    void search()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(int, mode);
        QFETCH(QString, sort);
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        Dataset &k = *m->ZQuery_Kursiyerler;
        // On failure the dataset's lastError is shown.
        QVERIFY2(TraineeLists::search(k, column, value, TraineeLists::Match(mode), sort, start, count),
                 qPrintable(k.lastError()));
        QStringList got = names(k);
        // Phone and deleted-marker results are sorted before comparing, since search gives them no
        // defined order.
        if (column == u"Telefon"_s || value == TraineeLists::deletedMarker())
            got.sort(); // no order is promised there
        QCOMPARE(got, expected);
    }

    void unknownColumnRefused()
    {
        // A column that is not one of the search's known columns is refused before any SQL runs;
        // the grub count below proves nothing was executed.
        QVERIFY(!TraineeLists::search(*m->ZQuery_Kursiyerler, u"id; DROP TABLE grub"_s, u"x"_s,
                                      TraineeLists::Match::Icinde, u"Adı Soyadı"_s, 0, 100));
        QCOMPARE(count(u"SELECT COUNT(*) FROM grub"_s), 3);
    }

    void listCommands()
    {
        Dataset &k = *m->ZQuery_Kursiyerler;
        // allTrainees leaves out the soft-deleted trainee: 4 of 5.
        QVERIFY(TraineeLists::allTrainees(k));
        QCOMPARE(k.recordCount(), 4);
        QVERIFY(TraineeLists::groupTrainees(k, 2));
        QCOMPARE(names(k), QStringList{u"Kalina Ak"_s});
        // With the third argument true, group 2's deleted trainee is listed too: 2 rows.
        QVERIFY(TraineeLists::groupTrainees(k, 2, true));
        QCOMPARE(k.recordCount(), 2);
        QVERIFY(TraineeLists::preRegistered(k));
        QCOMPARE(names(k), QStringList{u"Aliye Demir"_s});
        // The sort choice lists everyone, the deleted too.
        QVERIFY(TraineeLists::sortAll(k, u"Öğrenci No"_s));
        QCOMPARE(names(k), (QStringList{u"Kalina Ak"_s, u"Ali Yılmaz"_s, u"Veli Kalender"_s, u"Aliye Demir"_s,
                                        u"Ali Silik"_s}));

        Dataset &g = *m->ZQuery_Grublar;
        QVERIFY(TraineeLists::groups(g, u"Başlamadı"_s));
        QCOMPARE(g.recordCount(), 1);
        QCOMPARE(g.value(u"GKNo"_s).toInt(), 2);
        QVERIFY(TraineeLists::groups(g, QString()));
        QCOMPARE(g.recordCount(), 3);
        // The header counts whatever number it is given.
        QCOMPARE(TraineeLists::groupHeader(g.recordCount()), u"Görüntülenen Grup Sayısı : 3 Adet"_s);
        g.locate(u"GKNo"_s, 1);
        // For group 1 the header ends with the count passed in and the group's GKursDurumu.
        QVERIFY(TraineeLists::traineeHeader(g, 3).endsWith(u"Kursiyer : 3 Adet (Devam Ediyor)"_s));
    }

    void softDeleteRenumbers()
    {
        Dataset &k = *m->ZQuery_Kursiyerler;
        // Two more trainees make group 1 five live rows with SiraNo 1 to 5.
        exec(u"INSERT INTO kursiyerler (id, GrupKayitNo, CuzdanAdiSoyadi, SiraNo) VALUES (6, 1, 'Dört', 4), "
             u"(7, 1, 'Beş', 5)"_s);
        k.close();
        k.clearParams();
        k.setSql(u"SELECT * FROM kursiyerler WHERE GrupKayitNo = :g AND COALESCE(KaydiSilindi, '') <> 'Evet' "
                 u"ORDER BY SiraNo"_s);
        k.setParam(u"g"_s, 1);
        QVERIFY(k.open());
        QCOMPARE(k.recordCount(), 5);
        // Row 1 is trainee 2, SiraNo 2.
        k.setCurrentRow(1);
        QVERIFY(TraineeLists::softDelete(k));
        // A soft delete keeps the row but sets KaydiSilindi to 'Evet' and KursDurumu to 'Özel'.
        QCOMPARE(count(u"SELECT COUNT(*) FROM kursiyerler WHERE id = 2 AND KaydiSilindi = 'Evet' "
                       u"AND KursDurumu = 'Özel'"_s),
                 1);
        // The dataset drops the row at once, leaving a gap in the numbering until renumber runs.
        QCOMPARE(k.recordCount(), 4);
        QList<int> numbers;
        for (int r = 0; r < k.recordCount(); ++r)
            numbers << k.value(r, u"SiraNo"_s).toInt();
        QCOMPARE(numbers, (QList<int>{1, 3, 4, 5}));
        // renumber writes 1..n in the dataset's order; refresh is needed to read the new values
        // back.
        QVERIFY(TraineeLists::renumber(k));
        QVERIFY(k.refresh());
        numbers.clear();
        for (int r = 0; r < k.recordCount(); ++r)
            numbers << k.value(r, u"SiraNo"_s).toInt();
        QCOMPARE(numbers, (QList<int>{1, 2, 3, 4}));
        // The database agrees: the highest live number equals the row count.
        QCOMPARE(count(u"SELECT MAX(SiraNo) FROM kursiyerler WHERE GrupKayitNo = 1 AND "
                       u"COALESCE(KaydiSilindi, '') <> "
                       u"'Evet'"_s),
                 4);
    }

    void groupDeleteLeavesNoOrphans()
    {
        // Payments far beyond any payment-record window, and every detail table.
        for (int i = 0; i < 150; ++i)
            exec(u"INSERT INTO odeme (OHKNo, OTaksitNo) VALUES (%1, %2)"_s.arg(1 + i % 3).arg(i));
        // Trainee 4 is in group 2, so its payment must survive the delete.
        exec(u"INSERT INTO odeme (OHKNo, OTaksitNo) VALUES (4, 1)"_s);
        // Rows for trainees 1 and 3 must go; the row for trainee 4 must stay.
        for (const char *t :
             {"kursiyerler_verilenkitaplar", "kursiyerler_sinav_sonuclari", "kursiyerler_gelmedigi_gunler"})
            exec(u"INSERT INTO %1 (kursiyerler_id) VALUES (1), (3), (4)"_s.arg(QString::fromLatin1(t)));
        // A soft-deleted trainee of group 1 with its own payment, so the delete must also reach
        // rows that the lists hide.
        exec(u"INSERT INTO kursiyerler (id, GrupKayitNo, KaydiSilindi) VALUES (8, 1, 'Evet')"_s);
        exec(u"INSERT INTO odeme (OHKNo, OTaksitNo) VALUES (8, 1)"_s);

        QString error;
        QVERIFY2(TraineeLists::deleteGroup(m_db, 1, &error), qPrintable(error));
        QCOMPARE(count(u"SELECT COUNT(*) FROM grub WHERE GKNo = 1"_s), 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM kursiyerler WHERE GrupKayitNo = 1"_s), 0);
        // No payment may be left whose trainee no longer exists.
        QCOMPARE(
            count(
                u"SELECT COUNT(*) FROM odeme o LEFT JOIN kursiyerler k ON k.id = o.OHKNo WHERE k.id IS NULL"_s),
            0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM odeme WHERE OHKNo = 4"_s), 1);
        for (const char *t :
             {"kursiyerler_verilenkitaplar", "kursiyerler_sinav_sonuclari", "kursiyerler_gelmedigi_gunler"}) {
            QCOMPARE(count(u"SELECT COUNT(*) FROM %1"_s.arg(QString::fromLatin1(t))), 1);
            // The one remaining row in each detail table belongs to trainee 4.
            QCOMPARE(count(u"SELECT kursiyerler_id FROM %1"_s.arg(QString::fromLatin1(t))), 4);
        }
        // Only trainees 4 and 5, both in group 2, remain.
        QCOMPARE(count(u"SELECT COUNT(*) FROM kursiyerler"_s), 2);
    }

    void groupDeleteIsAllOrNothing()
    {
        exec(u"INSERT INTO odeme (OHKNo, OTaksitNo) VALUES (1, 1)"_s);
        // A table the delete needs is gone half-way: nothing may be lost.
        exec(u"RENAME TABLE kursiyerler_gelmedigi_gunler TO gelmedigi_yedek"_s);
        QString error;
        const bool ok = TraineeLists::deleteGroup(m_db, 1, &error);
        // The table is restored before any check, because a failing QVERIFY returns early and
        // would leave the schema broken for later tests.
        exec(u"RENAME TABLE gelmedigi_yedek TO kursiyerler_gelmedigi_gunler"_s);
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        // Payments, trainees and the group are all still there, so the steps that ran before the
        // failure were undone.
        QCOMPARE(count(u"SELECT COUNT(*) FROM odeme WHERE OHKNo = 1"_s), 1);
        QCOMPARE(count(u"SELECT COUNT(*) FROM kursiyerler WHERE GrupKayitNo = 1"_s), 3);
        QCOMPARE(count(u"SELECT COUNT(*) FROM grub WHERE GKNo = 1"_s), 1);
    }

    void balanceSuspendRestoresWhatItFound_data()
    {
        QTest::addColumn<QString>("found");
        QTest::addColumn<bool>("throws");
        QTest::newRow("on") << u"Evet"_s << false;
        QTest::newRow("off stays off") << u"Hayır"_s << false;
        QTest::newRow("on, command fails half-way") << u"Evet"_s << true;
    }
    void balanceSuspendRestoresWhatItFound()
    {
        QFETCH(QString, found);
        QFETCH(bool, throws);
        m_session.OTOMATIKBAKIYEHESAPLAMAKULLAN = found;
        try {
            // The guard switches the value to 'Hayır' while it lives. Its destructor puts back
            // whatever was there, 'Evet' or 'Hayır', also when an exception unwinds the scope.
            TraineeLists::BalanceSuspend off(m_session);
            QCOMPARE(m_session.OTOMATIKBAKIYEHESAPLAMAKULLAN, u"Hayır"_s);
            if (throws)
                throw std::runtime_error("query failed");
        } catch (const std::runtime_error &) {
        }
        QCOMPARE(m_session.OTOMATIKBAKIYEHESAPLAMAKULLAN, found);
    }
};

QTEST_GUILESS_MAIN(TestTraineeLists)
#include "tst_traineelists.moc"
