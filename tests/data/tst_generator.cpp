/*
 * Loads a small data set with a fixed seed into a freshly recreated test database once, in
 * initTestCase, then checks it with SQL: row counts, links between tables, exact money totals and
 * realistic spreads of values. The slots run in declaration order against that one load.
 * refusesLoadedDatabase needs the data already present, and sameSeedSameRows rebuilds the database
 * twice and leaves the seed 8 data behind. Most checks read one value per query through scalar,
 * and money differences are compared as exact four-decimal text rather than as floats.
 */
#include "data/Money.h"
#include "generator/DataGenerator.h"
#include "generator/TcKimlikNo.h"
#include "support/TestDb.h"

#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The benchmark data generator: identity check digits, and a small load into the
// test database whose rows must hang together the way the program keeps them.
class TestGenerator : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;

    // The scale every load uses and rowCounts checks against. 50 trainees with one group of 15
    // leaves 35 for groups of 5 to 10, which needs at least four more groups, so rowCounts expects
    // at least 5 groups and a largest group of 15.
    static GeneratorScale tiny()
    {
        GeneratorScale s;
        s.name = u"deneme"_s;
        s.trainees = 50;
        s.bigGroups = 1;
        s.bigGroupSize = 15;
        s.minGroupSize = 5;
        s.maxGroupSize = 10;
        s.traineesPerBranch = 50;
        s.teachersPerBranch = 4;
        s.suppliersPerBranch = 2;
        // The first group starts well before the reference day the queries compare against, so
        // groups can fall before, around and after it.
        s.firstGroupStart = QDate(2025, 6, 2);
        return s;
    }
    QVariant scalar(const QString &sql) { return TestDb::scalar(m_db, sql); }
    // Runs the generator with the given seed on the current connection. It returns false with the
    // message in error when the run fails, which refusesLoadedDatabase relies on.
    bool load(quint64 seed, QString *error)
    {
        DataGenerator::Options o;
        o.seed = seed;
        DataGenerator gen(m_db, tiny(), o);
        return gen.run(error);
    }
    void reloadFresh(quint64 seed)
    {
        // The connection is closed before the database is dropped and recreated. It is then
        // reopened so m_db points at the empty database that the new load fills.
        m_db.close();
        TestDb::recreate();
        m_db = TestDb::open();
        QString error;
        QVERIFY2(load(seed, &error), qPrintable(error));
    }
    // Gathers CHECKSUM TABLE results in a fixed table order, taking the checksum from result
    // column 1. A table whose query fails is skipped, so a short list shows up in the size checks
    // of sameSeedSameRows.
    QStringList checksums()
    {
        QStringList sums;
        for (const char *t :
             {"kursiyerler", "odeme", "kasa", "grub", "kpx_fatura_hareket_detay", "adaylar"}) {
            QSqlQuery q(m_db);
            if (q.exec(u"CHECKSUM TABLE "_s + QString::fromLatin1(t)) && q.next())
                sums.append(q.value(1).toString());
        }
        return sums;
    }

private Q_SLOTS:
    // Seed 7 is loaded once; every later slot reads this data until sameSeedSameRows replaces it.
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        QString error;
        QVERIFY2(load(7, &error), qPrintable(error));
    }

    void checkDigits_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("well-known test number") << u"10000000146"_s << true;
        QTest::newRow("all ones") << u"11111111110"_s << true;
        QTest::newRow("ascending") << u"12345678950"_s << true;
        // (1·7 − 36) is negative: the tenth digit is its mathematical remainder, 1.
        QTest::newRow("negative difference") << u"19090909018"_s << true;
        // These two rows change one check digit of the first valid number, so each digit is tested
        // on its own.
        QTest::newRow("wrong tenth digit") << u"10000000156"_s << false;
        QTest::newRow("wrong eleventh digit") << u"10000000147"_s << false;
        // What a check that took the absolute value of the difference would accept.
        QTest::newRow("absolute difference") << u"19090909096"_s << false;
        // Wrong length, a non-digit, a leading zero and an empty string must all be refused.
        QTest::newRow("first digit zero") << u"01234567890"_s << false;
        QTest::newRow("ten digits") << u"1000000014"_s << false;
        QTest::newRow("twelve digits") << u"100000001460"_s << false;
        QTest::newRow("letter") << u"1000000014a"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void checkDigits()
    {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QCOMPARE(TcKimlikNo::isValid(number), valid);
        // Only valid numbers are rebuilt. complete must turn the first nine digits back into the
        // same eleven, so isValid and complete agree on both check digits.
        if (valid) {
            std::array<int, 9> first{};
            for (int i = 0; i < 9; ++i)
                first[i] = number[i].digitValue();
            QCOMPARE(TcKimlikNo::complete(first), number);
        }
    }

    void rowCounts()
    {
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kursiyerler"_s).toInt(), 50);
        // The expected payment count comes from the scale itself, so a change to tiny() keeps this
        // check consistent.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme"_s).toLongLong(), tiny().expectedPayments());
        QVERIFY(scalar(u"SELECT COUNT(*) FROM grub"_s).toInt() >= 5);
        QCOMPARE(scalar(u"SELECT MAX(GKMiktari) FROM grub"_s).toInt(), 15);
        // Each of these tables only has to be non-empty. The table name is the failure message.
        for (const char *t :
             {"kasa", "kpx_fatura_hareket", "kpx_fatura_hareket_detay", "adaylar", "adaylar_gorusmeler",
              "ogretmen", "grpdevre", "grpprog", "konu", "sertifika_sinavi"})
            QVERIFY2(scalar(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(t)).toInt() > 0, t);
        // Groups before, around and after the reference day.
        QCOMPARE(scalar(u"SELECT COUNT(DISTINCT GKursDurumu) FROM grub"_s).toInt(), 3);
    }

    // Each query counts the rows that break a link; none may.
    void linksHold_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("every instalment belongs to a trainee")
            << u"SELECT COUNT(*) FROM odeme o LEFT JOIN kursiyerler k ON k.id = o.OHKNo WHERE k.id IS NULL"_s;
        QTest::newRow("every trainee has instalments")
            << u"SELECT COUNT(*) FROM kursiyerler k WHERE NOT EXISTS (SELECT 1 FROM odeme o WHERE o.OHKNo = k.id)"_s;
        QTest::newRow("every trainee is in a group")
            << u"SELECT COUNT(*) FROM kursiyerler k LEFT JOIN grub g ON g.GKNo = k.GrupKayitNo WHERE g.GKNo IS NULL"_s;
        // Only payments that have a cash row (OTaksitKasaNo not 0) are checked. That row must name
        // the same payment and trainee, with the same amount and date.
        QTest::newRow("a payment's cash row points back with its amount")
            << u"SELECT COUNT(*) FROM odeme o LEFT JOIN kasa c ON c.id = o.OTaksitKasaNo WHERE "
               u"o.OTaksitKasaNo <> 0 "
               u"AND (c.id IS NULL OR c.satislar_id <> o.OKNo OR c.musid <> o.OHKNo "
               u"OR c.giris_tutari <> o.OGetirdigiMiktar OR c.tarih <> o.OGetirdigiTarih)"_s;
        // This is the reverse direction: a cash row with a trainee (musid not NULL) must be
        // reached from the payment it names.
        QTest::newRow("a trainee's cash row is named by its payment")
            << u"SELECT COUNT(*) FROM kasa c LEFT JOIN odeme o ON o.OKNo = c.satislar_id WHERE c.musid IS "
               u"NOT NULL "
               u"AND (o.OKNo IS NULL OR o.OTaksitKasaNo <> c.id)"_s;
        QTest::newRow("money brought in cash has a cash row")
            << u"SELECT COUNT(*) FROM odeme WHERE OGetirdigiMiktar > 0 AND OTahsilatTuruDurumu <> 'T. Kredi "
               u"Kartı' "
               u"AND OTaksitKasaNo = 0"_s;
        // This is the counterpart of the previous row: card instalments never get a cash row.
        QTest::newRow("card instalments never reach the cash register")
            << u"SELECT COUNT(*) FROM odeme WHERE OTahsilatTuruDurumu = 'T. Kredi Kartı' AND OTaksitKasaNo <> 0"_s;
        // Each payment state must match its amounts. 'Evet' has at least the amount due, 'Eksik'
        // something above zero but below it, and 'Hayır' a NULL brought amount. Any other
        // combination is counted.
        QTest::newRow("state follows the amounts")
            << u"SELECT COUNT(*) FROM odeme WHERE NOT ((OOdendiMi = 'Evet' AND OGetirdigiMiktar >= "
               u"OOdemeMiktari) "
               u"OR (OOdendiMi = 'Eksik' AND OGetirdigiMiktar > 0 AND OGetirdigiMiktar < OOdemeMiktari) "
               u"OR (OOdendiMi = 'Hayır' AND OGetirdigiMiktar IS NULL))"_s;
        // For each trainee, the lowest number must be 1, the highest must equal the row count, and
        // no number may repeat; for 4 rows that means exactly 1, 2, 3, 4.
        QTest::newRow("instalments numbered 1..n per trainee")
            << u"SELECT COUNT(*) FROM (SELECT COUNT(*) c, MIN(OTaksitNo) lo, MAX(OTaksitNo) hi, "
               u"COUNT(DISTINCT OTaksitNo) d FROM odeme GROUP BY OHKNo) x WHERE lo <> 1 OR hi <> c OR d <> c"_s;
        // Card rows are left out of this check.
        QTest::newRow("nothing paid after the reference day")
            << u"SELECT COUNT(*) FROM odeme WHERE OGetirdigiTarih > '2026-12-01' "
               u"AND OTahsilatTuruDurumu <> 'T. Kredi Kartı'"_s;
        QTest::newRow("every interview belongs to a candidate")
            << u"SELECT COUNT(*) FROM adaylar_gorusmeler g LEFT JOIN adaylar a ON a.id = g.adaylar_id "
               u"WHERE a.id IS NULL"_s;
        QTest::newRow("every invoice line has its header")
            << u"SELECT COUNT(*) FROM kpx_fatura_hareket_detay d LEFT JOIN kpx_fatura_hareket h "
               u"ON h.fatura_belge_no = d.fatura_belge_no WHERE h.id IS NULL"_s;
        // The count of all numbers minus the count of distinct ones, so any duplicate makes the
        // result positive.
        QTest::newRow("invoice numbers are unique")
            << u"SELECT COUNT(*) - COUNT(DISTINCT fatura_belge_no) FROM kpx_fatura_hareket"_s;
        // <=> is MySQL's null-safe equality, so a private group whose teacher lookup finds no name
        // still matches a payment with a NULL teacher. AND binds tighter than OR here.
        QTest::newRow("a private group's rows name its lesson teacher, no other row names one")
            << u"SELECT COUNT(*) FROM odeme o JOIN kursiyerler k ON k.id = o.OHKNo "
               u"JOIN grub g ON g.GKNo = k.GrupKayitNo LEFT JOIN ogretmen t ON t.id = g.GDerseGirenOgretmen "
               u"WHERE NOT (g.GKursTuru = 'Özel' AND o.Oogretmen <=> t.OAd "
               u"OR g.GKursTuru <> 'Özel' AND o.Oogretmen IS NULL)"_s;
        // This is a difference of counts, so it is zero only when the salary cash rows and the
        // teacher payments are equal in number.
        QTest::newRow("a teacher's salary is also a payment to the teacher")
            << u"SELECT (SELECT COUNT(*) FROM kasa WHERE islem_konusu = 'Personel Maaş Ödemesi') - "
               u"(SELECT COUNT(*) FROM ogretmen_yapilan_odemeler)"_s;
    }
    void linksHold()
    {
        QFETCH(QString, sql);
        const QVariant v = scalar(sql);
        // An invalid result would read as 0 through toLongLong and pass, so validity is checked
        // first.
        QVERIFY(v.isValid());
        QCOMPARE(v.toLongLong(), 0);
    }

    // Each query gives a difference of money amounts; all must be exactly zero.
    void moneyAddsUp_data()
    {
        QTest::addColumn<QString>("sql");
        // These are the payments whose cash row carries the down-payment description. The first
        // query below leaves them out and the second sums only them.
        const QString downRows =
            u"(SELECT o.OHKNo, o.OOdemeMiktari FROM odeme o JOIN kasa c ON c.id = o.OTaksitKasaNo "
            u"WHERE c.islem_aciklamasi LIKE 'Peşinat Tahsilatı TC:%')"_s;
        // Payments without a cash row have a NULL description and count as instalments. COALESCE
        // turns an empty join, where SUM gives NULL, into -1, so the check fails instead of
        // passing when there are no rows.
        QTest::newRow("instalments = fee - down payment")
            << u"SELECT COALESCE(SUM(ABS(x.s - (k.ToplamKursUcreti - k.Pesinat))), -1) FROM kursiyerler k "
               u"JOIN "
               u"(SELECT o.OHKNo, SUM(o.OOdemeMiktari) s FROM odeme o LEFT JOIN kasa c ON c.id = "
               u"o.OTaksitKasaNo "
               u"WHERE c.islem_aciklamasi IS NULL OR c.islem_aciklamasi NOT LIKE 'Peşinat Tahsilatı TC:%' "
               u"GROUP BY o.OHKNo) x ON x.OHKNo = k.id"_s;
        // The LEFT JOIN with COALESCE(d.s, 0) also catches trainees with a down payment but no
        // down-payment row.
        QTest::newRow("the down-payment row holds the down payment")
            << u"SELECT SUM(ABS(COALESCE(d.s, 0) - k.Pesinat)) FROM kursiyerler k LEFT JOIN "
               u"(SELECT OHKNo, SUM(OOdemeMiktari) s FROM "_s +
                   downRows + u" dr GROUP BY OHKNo) d ON d.OHKNo = k.id"_s;
        // Three absolute differences are taken per trainee: the due total, the paid total with
        // NULL brought amounts as 0, and the stored balance against fee minus paid.
        QTest::newRow("stored totals match the rows")
            << u"SELECT SUM(ABS(x.due - k.ToplamKursUcreti) + ABS(x.paid - k.OdenenKursUcreti) "
               u"+ ABS(k.KalanBakiye - (k.ToplamKursUcreti - k.OdenenKursUcreti))) FROM kursiyerler k JOIN "
               u"(SELECT OHKNo, SUM(OOdemeMiktari) due, SUM(COALESCE(OGetirdigiMiktar, 0)) paid FROM odeme "
               u"GROUP BY OHKNo) x ON x.OHKNo = k.id"_s;
        // Only payments with a cash row are summed, so card instalments stay out on both sides.
        QTest::newRow("cash taken from trainees = money brought in cash")
            << u"SELECT (SELECT SUM(giris_tutari) FROM kasa WHERE musid IS NOT NULL) - "
               u"(SELECT SUM(OGetirdigiMiktar) FROM odeme WHERE OTaksitKasaNo <> 0)"_s;
        // Besides lines against header, the header's gross plus tax must equal its grand total.
        QTest::newRow("invoice totals = their lines")
            << u"SELECT SUM(ABS(d.t - h.genel_toplam) + ABS(d.v - h.kdv_toplami) "
               u"+ ABS(h.brut_toplam + h.kdv_toplami - h.genel_toplam)) FROM kpx_fatura_hareket h JOIN "
               u"(SELECT fatura_belge_no, SUM(tutari) t, SUM(kdv_tutari_toplami) v FROM "
               u"kpx_fatura_hareket_detay "
               u"GROUP BY fatura_belge_no) d ON d.fatura_belge_no = h.fatura_belge_no"_s;
    }
    void moneyAddsUp()
    {
        QFETCH(QString, sql);
        const QVariant v = scalar(sql);
        // SUM over no rows gives NULL, which is refused here rather than read as zero.
        QVERIFY2(v.isValid() && !v.isNull(), "no rows to compare");
        // The comparison is exact four-decimal text through Money, so a difference that is merely
        // close to zero fails.
        QCOMPARE(Money::fromVariant(v).toSqlString(), u"0.0000"_s);
    }

    void dataLooksReal()
    {
        // Paid, partly paid and open instalments, down payments, and card plans.
        QCOMPARE(scalar(u"SELECT COUNT(DISTINCT OOdendiMi) FROM odeme"_s).toInt(), 3);
        QVERIFY(scalar(u"SELECT COUNT(*) FROM kursiyerler WHERE Pesinat > 0"_s).toInt() > 0);
        // Open instalments due after the reference day show that payment plans reach into the
        // future.
        QVERIFY(
            scalar(u"SELECT COUNT(*) FROM odeme WHERE OOdendiMi = 'Hayır' AND OOdemeTarihi > '2026-12-01'"_s)
                .toInt() > 0);
        // Due dates spread over many months.
        QVERIFY(scalar(u"SELECT COUNT(DISTINCT DATE_FORMAT(OOdemeTarihi, '%Y-%m')) FROM odeme"_s).toInt() >=
                24);
        // The sex field must hold exactly two distinct values.
        QCOMPARE(scalar(u"SELECT COUNT(DISTINCT CuzdanCinsiyeti) FROM kursiyerler"_s).toInt(), 2);
        QVERIFY(scalar(u"SELECT COUNT(*) FROM kursiyerler WHERE CuzdanAdiSoyadi REGEXP '[çğıöşüÇĞİÖŞÜ]'"_s)
                    .toInt() > 0);
        // Every mobile number must be 05 followed by nine digits, eleven characters in all.
        QCOMPARE(
            scalar(u"SELECT COUNT(*) FROM kursiyerler WHERE CepTel1 NOT REGEXP '^05[0-9]{9}$'"_s).toInt(), 0);

        // Every stored identity number must pass the same check used in checkDigits. n confirms
        // that all 50 trainees were read.
        QSqlQuery q(m_db);
        QVERIFY(q.exec(u"SELECT CuzdanTCKimlikNo FROM kursiyerler"_s));
        int n = 0;
        while (q.next()) {
            QVERIFY2(TcKimlikNo::isValid(q.value(0).toString()), qPrintable(q.value(0).toString()));
            ++n;
        }
        QCOMPARE(n, 50);
    }

    void refusesLoadedDatabase()
    {
        // A second run on the loaded database must fail with "zaten" in its message and leave the
        // payment count unchanged.
        const qint64 before = scalar(u"SELECT COUNT(*) FROM odeme"_s).toLongLong();
        QString error;
        QVERIFY(!load(7, &error));
        QVERIFY2(error.contains(u"zaten"_s), qPrintable(error));
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme"_s).toLongLong(), before);
    }

    // Runs must compare: the same seed gives the same rows, another seed other rows.
    void sameSeedSameRows()
    {
        const QStringList first = checksums();
        // All six tables must give a checksum before the lists are compared.
        QCOMPARE(first.size(), 6);
        // Each reload drops the database, so the second load of seed 7 starts from the same empty
        // state as the first.
        reloadFresh(7);
        QCOMPARE(checksums(), first);
        reloadFresh(8);
        const QStringList other = checksums();
        QCOMPARE(other.size(), 6);
        // Seed 8 must differ at least in the trainee and payment tables, the first two entries of
        // the list.
        QVERIFY(other[0] != first[0] && other[1] != first[1]);
    }
};

// Runs with a core application only; no widgets are involved.
QTEST_GUILESS_MAIN(TestGenerator)
#include "tst_generator.moc"
