/*
 * Tests copy, cut and paste of trainees between groups through TraineeClipboard against a freshly
 * built database. Before each test, init() resets the trainee, group, payment and detail tables
 * and seeds them. openGroup() loads a group's trainee list into ZQuery_Kursiyerler and leaves
 * ZQuery_Grublar on that group, which paste takes as the target. The seed puts trainees 1–3 in
 * group 1 and trainee 4 in group 2. Trainee 2 owns two payments and one row in each detail table,
 * so a cut of it shows whether those rows follow. Results are read back with direct SQL, never
 * through the datasets.
 */
#include "data/DataModule.h"
#include "mainwindow/TraineeClipboard.h"
#include "mainwindow/TraineeLists.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"

#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Copy, cut and paste of trainees between groups on the real schema.
class TestTraineeClipboard : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    RecordingSink m_sink;
    SessionValues m_session;
    // Built once in initTestCase over m_db; its datasets are reused by every test and closed in
    // init, so each test reopens what it needs.
    TDataModule1 *m = nullptr;

    void exec(const QString &sql) { TestDb::exec(m_db, sql); }
    QVariant scalar(const QString &sql) { return TestDb::scalar(m_db, sql); }
    // An invalid or NULL result reads as 0, because QVariant::toInt gives 0 for it.
    int count(const QString &sql) { return scalar(sql).toInt(); }
    // Group A's list in SiraNo order, group row on `group`.
    void openGroup(int group)
    {
        Dataset &g = *m->ZQuery_Grublar;
        // An empty filter loads every group, so locate can find either seeded group.
        QVERIFY(TraineeLists::groups(g, QString()));
        QVERIFY(g.locate(u"GKNo"_s, group));
        Dataset &k = *m->ZQuery_Kursiyerler;
        k.close();
        k.clearParams();
        // Replaces the dataset's query: rows with KaydiSilindi 'Evet' are left out, and a NULL
        // counts as not deleted through COALESCE; id breaks SiraNo ties so the row order is
        // stable.
        k.setSql(u"SELECT * FROM kursiyerler WHERE GrupKayitNo = :g AND COALESCE(KaydiSilindi, '') <> 'Evet' "
                 u"ORDER BY SiraNo, id"_s);
        k.setParam(u"g"_s, group);
        QVERIFY(k.open());
    }
    QList<int> numbers(int group)
    {
        // Reads the database, not the dataset, so it sees paste's writes without a reopen; returns
        // the group's non-deleted SiraNo values in ascending order.
        QList<int> l;
        QSqlQuery q(m_db);
        q.exec(
            u"SELECT SiraNo FROM kursiyerler WHERE GrupKayitNo = %1 AND COALESCE(KaydiSilindi, '') <> 'Evet' "
            u"ORDER BY SiraNo"_s.arg(group));
        while (q.next())
            l << q.value(0).toInt();
        return l;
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
        // Child tables are emptied too, so no payment or detail row from an earlier test's paste
        // survives into this one.
        for (const char *t : {"kursiyerler", "grub", "odeme", "kursiyerler_verilenkitaplar",
                              "kursiyerler_sinav_sonuclari", "kursiyerler_gelmedigi_gunler"})
            exec(u"DELETE FROM %1"_s.arg(QString::fromLatin1(t)));
        // Dropping cached rows here makes every test start from the seed rather than from rows
        // loaded by the previous test.
        for (Dataset *d : m->datasets())
            d->close();
        // Group 2's Devresi, GProgrami, GKursTuru and dates all differ from group 1's, so a pasted
        // value shows whether it came from the source trainee or from the target group.
        exec(u"INSERT INTO grub (GKNo, Devresi, GProgrami, GKursTuru, GKursDurumu, GKursBaslamaTarihi, "
             u"GKursBitisTarihi) VALUES (1, 11, 21, 'Özel', 'Bitti', '2026-01-05', '2026-03-01'), "
             u"(2, 12, 22, 'İŞ-KUR', 'Devam Ediyor', '2026-09-01', '2026-12-20')"_s);
        // Only trainee 1 has a fractional fee, a down payment and a birth date, which makes it the
        // source whose carried values are easiest to check.
        exec(u"INSERT INTO kursiyerler (id, GrupKayitNo, SiraNo, CuzdanAdi, CuzdanSoyadi, CuzdanAdiSoyadi, "
             u"CuzdanTCKimlikNo, ToplamKursUcreti, Pesinat, KursDurumu, CuzdanDogumTarihi) VALUES "
             u"(1, 1, 1, 'Ayşe', 'Kaya', 'Ayşe Kaya', '10000000146', 1500.5, 300, 'Bitti', '1990-04-02'), "
             u"(2, 1, 2, 'Mehmet', 'Öz', 'Mehmet Öz', '20000000246', 1000, 0, 'Bitti', NULL), "
             u"(3, 1, 3, 'Zeynep', 'Ak', 'Zeynep Ak', '30000000346', 900, 0, 'Bitti', NULL), "
             u"(4, 2, 1, 'Can', 'Er', 'Can Er', '40000000446', 800, 0, 'Devam Ediyor', NULL)"_s);
        // Payments and, in the next loop, one detail row per table all belong to trainee 2, the
        // trainee the cut test moves.
        exec(u"INSERT INTO odeme (OHKNo, OTaksitNo) VALUES (2, 1), (2, 2)"_s);
        for (const char *t :
             {"kursiyerler_verilenkitaplar", "kursiyerler_sinav_sonuclari", "kursiyerler_gelmedigi_gunler"})
            exec(u"INSERT INTO %1 (kursiyerler_id) VALUES (2)"_s.arg(QString::fromLatin1(t)));
    }

    void columnsAreTheCarriedOnes()
    {
        const QStringList &c = TraineeClipboard::columns();
        // 138 carried columns, all distinct; id, GrupKayitNo and SiraNo are given by the target on
        // paste, as the copy test checks.
        QCOMPARE(c.size(), 138);
        QCOMPARE(QSet<QString>(c.cbegin(), c.cend()).size(), 138);
        for (const char *notCarried : {"id", "GrupKayitNo", "SiraNo", "KursDevamDurumu", "Ekleyen_Kullanici"})
            QVERIFY(!c.contains(QString::fromLatin1(notCarried)));
    }

    void copyPastesNewTraineesIntoTarget()
    {
        TraineeClipboard clip;
        openGroup(1);
        Dataset &k = *m->ZQuery_Kursiyerler;
        QVERIFY(k.locate(u"id"_s, 1));
        QVERIFY(clip.copy(k));
        // A copy does not mark the clipboard as a cut, so paste will insert rather than move.
        QVERIFY(!clip.hasCut());

        openGroup(2);
        QString error;
        QVERIFY2(clip.paste(k, *m->ZQuery_Grublar, &error), qPrintable(error));
        // Each paste of a copy inserts a new row: the original plus two pastes gives the count of
        // 3 below.
        QVERIFY2(clip.paste(k, *m->ZQuery_Grublar, &error), qPrintable(error)); // twice: two new rows
        QCOMPARE(count(u"SELECT COUNT(*) FROM kursiyerler WHERE CuzdanTCKimlikNo = '10000000146'"_s), 3);
        QSqlQuery q(m_db);
        QVERIFY(q.exec(
            u"SELECT GrupKayitNo, CuzdanAdiSoyadi, ToplamKursUcreti, Pesinat, KursiyerGrupDevresi, "
            u"KursiyerGrupProgrami, KKayitDurumu, Kurs_Baslama_Tarihi, Kurs_Bitis_Tarihi, KursDurumu, "
            u"CuzdanDogumTarihi FROM kursiyerler WHERE CuzdanTCKimlikNo = '10000000146' AND id <> 1"_s));
        int rows = 0;
        while (q.next()) {
            ++rows;
            QCOMPARE(q.value(0).toInt(), 2);
            QCOMPARE(q.value(1).toString(), u"Ayşe Kaya"_s);
            // Only six characters are compared, so a decimal column that renders trailing zeros
            // (1500.50) still reads as 1500.5.
            QCOMPARE(q.value(2).toString().left(6), u"1500.5"_s);
            QCOMPARE(q.value(3).toDouble(), 300.0);
            // Devresi 12, program 22, the KKayitDurumu text and the two course dates all come from
            // target group 2, not from source group 1.
            QCOMPARE(q.value(4).toInt(), 12);
            QCOMPARE(q.value(5).toInt(), 22);
            QCOMPARE(q.value(6).toString(), u"İŞ-KUR"_s);
            QCOMPARE(q.value(7).toDate(), QDate(2026, 9, 1));
            QCOMPARE(q.value(8).toDate(), QDate(2026, 12, 20));
            QCOMPARE(q.value(9).toString(), u"Bitti"_s); // keeps the copied value
            QCOMPARE(q.value(10).toDate(), QDate(1990, 4, 2));
        }
        QCOMPARE(rows, 2);
        // Group 2 already held SiraNo 1, so the two pastes take 2 and 3.
        QCOMPARE(numbers(2), (QList<int>{1, 2, 3}));
        // The source stays where it was.
        QCOMPARE(count(u"SELECT GrupKayitNo FROM kursiyerler WHERE id = 1"_s), 1);
    }

    void cutIsMovedWithEverythingByPaste()
    {
        TraineeClipboard clip;
        openGroup(1);
        Dataset &k = *m->ZQuery_Kursiyerler;
        QVERIFY(k.locate(u"id"_s, 2));
        // cut only records the current row; the database is unchanged until paste.
        QVERIFY(clip.cut(k));
        // A cut loses nothing until it is pasted.
        QCOMPARE(count(u"SELECT COUNT(*) FROM kursiyerler WHERE id = 2 AND GrupKayitNo = 1"_s), 1);

        openGroup(2);
        QString error;
        QVERIFY2(clip.paste(k, *m->ZQuery_Grublar, &error), qPrintable(error));
        // A single row with this identity number means the cut was moved, not duplicated.
        QCOMPARE(count(u"SELECT COUNT(*) FROM kursiyerler WHERE CuzdanTCKimlikNo = '20000000246'"_s), 1);
        QCOMPARE(count(u"SELECT GrupKayitNo FROM kursiyerler WHERE id = 2"_s), 2);
        // A moved trainee also takes the target group's type and period, as a copied one does.
        QCOMPARE(scalar(u"SELECT KKayitDurumu FROM kursiyerler WHERE id = 2"_s).toString(), u"İŞ-KUR"_s);
        QCOMPARE(count(u"SELECT KursiyerGrupDevresi FROM kursiyerler WHERE id = 2"_s), 12);
        // The trainee keeps id 2, so its payments and detail rows stay attached without being
        // rewritten.
        QCOMPARE(count(u"SELECT COUNT(*) FROM odeme WHERE OHKNo = 2"_s), 2);
        for (const char *t :
             {"kursiyerler_verilenkitaplar", "kursiyerler_sinav_sonuclari", "kursiyerler_gelmedigi_gunler"})
            QCOMPARE(count(u"SELECT COUNT(*) FROM %1 WHERE kursiyerler_id = 2"_s.arg(QString::fromLatin1(t))),
                     1);
        // Group 1 closes the gap left by the move (1,2,3 becomes 1,2), and the moved trainee
        // follows group 2's existing 1.
        QCOMPARE(numbers(1), (QList<int>{1, 2}));
        QCOMPARE(numbers(2), (QList<int>{1, 2}));
        QVERIFY(k.locate(u"id"_s, 2)); // the target list shows it

        // The clipboard stays: the next paste is a copy, not a second move.
        QVERIFY(!clip.hasCut());
        // With the cut used up, this paste inserts a copy, giving two rows with that identity
        // number.
        QVERIFY2(clip.paste(k, *m->ZQuery_Grublar, &error), qPrintable(error));
        QCOMPARE(count(u"SELECT COUNT(*) FROM kursiyerler WHERE CuzdanTCKimlikNo = '20000000246'"_s), 2);
    }

    void pasteRefusals_data()
    {
        // situation: 0 leaves the clipboard empty, 1 copies but then closes the group list, 2 cuts
        // and then deletes the cut trainee behind the clipboard's back.
        QTest::addColumn<int>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing copied") << 0 << u"Hafızada yapıştırılacak kursiyer yok."_s;
        QTest::newRow("no group chosen")
            << 1 << u"Yapıştırılacak grup seçilmedi. Önce Grup Listesi'nden hedef grubu seçiniz."_s;
        QTest::newRow("cut trainee gone meanwhile")
            << 2 << u"Kesilen kursiyer kaydı artık yok; yapıştırılamadı."_s;
    }
    void pasteRefusals()
    {
        QFETCH(int, situation);
        QFETCH(QString, message);
        TraineeClipboard clip;
        openGroup(1);
        Dataset &k = *m->ZQuery_Kursiyerler;
        if (situation > 0)
            QVERIFY(situation == 2 ? clip.cut(k) : clip.copy(k));
        if (situation == 1)
            m->ZQuery_Grublar->close();
        if (situation == 2)
            exec(u"DELETE FROM kursiyerler WHERE id = %1"_s.arg(clip.cutId().toInt()));
        const int before = count(u"SELECT COUNT(*) FROM kursiyerler"_s);
        QString error;
        QVERIFY(!clip.paste(k, *m->ZQuery_Grublar, &error));
        QCOMPARE(error, message);
        // Each refusal must leave the trainee count unchanged.
        QCOMPARE(count(u"SELECT COUNT(*) FROM kursiyerler"_s), before);
    }
};

QTEST_GUILESS_MAIN(TestTraineeClipboard)
#include "tst_traineeclipboard.moc"
