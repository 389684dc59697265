/*
 * These tests check the data module's record rules against the real schema: exam averages and
 * grades, retake entitlement, the defaults filled in when rows are appended, cutting overlong
 * text, instalment and document numbering, and balance sums. The sums are computed in three ways:
 * by a side query, by a hook on the same connection inside a transaction, and folded into the
 * list's own SQL by ListQueries::kursiyerlerBakiyeli. The module shares m_db with the helpers, so
 * scalar reads rows that are not yet committed. m_session is passed to the module by address, so a
 * change made in a test applies to the next dataset operation. init empties the tables and resets
 * the session before each test.
 */
#include "data/DataModule.h"
#include "data/ExamRules.h"
#include "data/ListQueries.h"
#include "data/Money.h"
#include "data/RunningNumbers.h"
#include "data/Transaction.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"

#include <QtConcurrent/QtConcurrent>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The record rules of the data module, on the real schema.
class TestRecords : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    RecordingSink m_sink;
    // The module holds this object's address, so tests change settings such as FaturaYonu in place
    // rather than passing them.
    SessionValues m_session;
    TDataModule1 *m = nullptr;

    void exec(const QString &sql) { TestDb::exec(m_db, sql); }
    QVariant scalar(const QString &sql) { return TestDb::scalar(m_db, sql); }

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
        // Reset to defaults, then only the login name is set; it comes back as Ekleyen_Kullanici
        // on appended rows.
        m_session = SessionValues();
        m_session.GirisAdi = u"ayse"_s;
        for (const char *t :
             {"kursiyerler", "grub", "odeme", "kasa", "kpx_fatura_hareket", "kpx_fatura_hareket_detay",
              "ogretmen", "ogretmen_yapilan_odemeler", "firmalar", "firmalar_teklif"})
            exec(u"DELETE FROM %1"_s.arg(QString::fromLatin1(t)));
        // Datasets keep their SQL between tests, so tests that change it set it back themselves;
        // here only the open rows are dropped.
        for (Dataset *d : m->datasets())
            d->close();
    }

    void examAverages_data()
    {
        // Each list holds five attempts, with a null variant for an attempt not taken. sonuc holds
        // the expected SinavSonucu per attempt.
        QTest::addColumn<QVariantList>("yazili");
        QTest::addColumn<QVariantList>("uygulama");
        QTest::addColumn<int>("ortalama");
        QTest::addColumn<QString>("derece");
        QTest::addColumn<QStringList>("sonuc");
        QTest::addColumn<int>(
            "belgeTarihiGun"); // day of the fee date that becomes the certificate date, 0 none
        const QVariant n;
        // For example, 70 and 71 average to 70.5, which is stored as 71 with İyi, and the
        // certificate date is taken from attempt 1's fee date.
        QTest::newRow("70.5 rounds up to İyi")
            << QVariantList{70, n, n, n, n} << QVariantList{71, n, n, n, n} << 71 << u"İyi"_s
            << QStringList{u"Geçti"_s, {}, {}, {}, {}} << 1;
        QTest::newRow("44.5 rounds up and passes")
            << QVariantList{44, n, n, n, n} << QVariantList{45, n, n, n, n} << 45 << u"Orta"_s
            << QStringList{u"Geçti"_s, {}, {}, {}, {}} << 1;
        // 30 and 40 average to 35; the test expects 0, no grade, no results and no certificate
        // date.
        QTest::newRow("35 zeroes the average") << QVariantList{30, n, n, n, n} << QVariantList{40, n, n, n, n}
                                               << 0 << QString() << QStringList{{}, {}, {}, {}, {}} << 0;
        // The second attempt's 50 and 50 decide, not the first attempt's 80s, so the average is 50
        // and the certificate date comes from day 2.
        QTest::newRow("last attempt decides")
            << QVariantList{80, 50, n, n, n} << QVariantList{80, 50, n, n, n} << 50 << u"Orta"_s
            << QStringList{u"Geçti"_s, u"Geçti"_s, {}, {}, {}} << 2;
        QTest::newRow("fifth attempt passes")
            << QVariantList{n, n, n, n, 90} << QVariantList{n, n, n, n, 86} << 88 << u"Pekiyi"_s
            << QStringList{{}, {}, {}, {}, u"Geçti"_s} << 5;
        // A written mark without a practical mark leaves Ortalama NULL, which the test expresses
        // as -1.
        QTest::newRow("one score only is skipped")
            << QVariantList{90, n, n, n, n} << QVariantList{n, n, n, n, n} << -1 << QString()
            << QStringList{{}, {}, {}, {}, {}} << 0;
    }
    // The row is posted, then Ortalama and Derece are read from the server, while the results and
    // the certificate date are read from the dataset row.
    void examAverages()
    {
        QFETCH(QVariantList, yazili);
        QFETCH(QVariantList, uygulama);
        QFETCH(int, ortalama);
        QFETCH(QString, derece);
        QFETCH(QStringList, sonuc);
        QFETCH(int, belgeTarihiGun);
        Dataset *k = m->ZQuery_Kursiyerler;
        QVERIFY(k->open());
        QVERIFY(k->append());
        for (int i = 0; i < 5; ++i) {
            k->setValue(u"Yazili%1"_s.arg(i + 1), yazili[i]);
            k->setValue(u"Uygulama%1"_s.arg(i + 1), uygulama[i]);
            // The fee date of attempt i falls on day i of March, so the expected day tells which
            // attempt the certificate date came from.
            k->setValue(u"SinavUcretOdemeTarihi%1"_s.arg(i + 1), QDate(2026, 3, i + 1));
        }
        QVERIFY(k->post());
        const QString id = k->value(u"id"_s).toString();
        const QVariant stored = scalar(u"SELECT Ortalama FROM kursiyerler WHERE id = "_s + id);
        if (ortalama < 0)
            QVERIFY(stored.isNull());
        else
            QCOMPARE(stored.toInt(), ortalama);
        QCOMPARE(scalar(u"SELECT COALESCE(Derece, '') FROM kursiyerler WHERE id = "_s + id).toString(),
                 derece);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(k->text(u"SinavSonucu%1"_s.arg(i + 1)), sonuc[i]);
        const QVariant belge = k->value(u"SertifikaBelgeTarihi"_s);
        QCOMPARE(belge.isNull() ? 0 : belge.toDate().day(), belgeTarihiGun);
    }

    void entitlement_data()
    {
        QTest::addColumn<QStringList>("sonuc");
        QTest::addColumn<QVariantList>("yazili");
        QTest::addColumn<QVariant>("hak");
        QTest::addColumn<QString>("notTxt");
        const QVariant n;
        // When no attempt has been taken, one attempt is counted and there is no mark text.
        QTest::newRow("not yet taken")
            << QStringList{{}, {}, {}, {}, {}} << QVariantList{n, n, n, n, n} << QVariant(1) << QString();
        // Two absences and a written fail give 4.
        QTest::newRow("two absences and a written fail")
            << QStringList{u"Girmedi"_s, u"Girmedi"_s, u"Yazılıdan Kaldı"_s, {}, {}}
            << QVariantList{n, n, n, n, n} << QVariant(4) << QString();
        // Two practical fails give 3, and notTxt carries the last written mark, 70 rather than 62.
        QTest::newRow("practical fails carry the last written mark")
            << QStringList{u"Uygulamadan Kaldı"_s, u"Uygulamadan Kaldı"_s, {}, {}, {}}
            << QVariantList{62, 70, n, n, n} << QVariant(3) << u"70"_s;
        // After a pass, hakHesap is null, even when a fifth attempt shows Girmedi.
        QTest::newRow("passed first time") << QStringList{u"Geçti"_s, {}, {}, {}, {}}
                                           << QVariantList{n, n, n, n, n} << QVariant() << QString();
        QTest::newRow("fifth attempt not counted") << QStringList{u"Geçti"_s, {}, {}, {}, u"Girmedi"_s}
                                                   << QVariantList{n, n, n, n, n} << QVariant() << QString();
    }
    void entitlement()
    {
        QFETCH(QStringList, sonuc);
        QFETCH(QVariantList, yazili);
        QFETCH(QVariant, hak);
        QFETCH(QString, notTxt);
        // A null variant becomes an empty optional, so an attempt not taken differs from a mark of
        // 0.
        std::array<QString, 5> s;
        std::array<std::optional<int>, 5> y;
        for (int i = 0; i < 5; ++i) {
            s[i] = sonuc[i];
            if (!yazili[i].isNull())
                y[i] = yazili[i].toInt();
        }
        const auto e = ExamRules::entitlement(s, y);
        // Null-ness is compared first so that a null result is not read as 0.
        QCOMPARE(e.hakHesap.isNull(), hak.isNull());
        if (!hak.isNull())
            QCOMPARE(e.hakHesap.toInt(), hak.toInt());
        QCOMPARE(e.notTxt, notTxt);
    }

    void newTraineeJoinsCurrentGroupAndTakesItsOwnGroupDates()
    {
        exec(
            u"INSERT INTO grub (GKNo, GProgrami, GKisaAdDevresi, GKursDurumu, GKursTuru, GKursBaslamaTarihi, "
            u"GKursBitisTarihi) VALUES (12, 3, 4, 'Devam Ediyor', 'Özel', '2026-01-05', '2026-06-30'), "
            u"(13, 5, 6, 'Başlamadı', 'İŞ-KUR', '2026-09-01', '2026-12-31')"_s);
        // Sorted by key so that group 12 is current when the trainee is appended.
        m->ZQuery_Grublar->setSql(u"select * from grub ORDER BY GKNo"_s);
        QVERIFY(m->ZQuery_Grublar->open());
        m_session.SmsHitapCumlesi = u"Sayın kursiyerimiz"_s;
        Dataset *k = m->ZQuery_Kursiyerler;
        QVERIFY(k->open());
        QVERIFY(k->append());
        // The append copies the group number, program and term from the current group and takes
        // KKayitDurumu from its GKursTuru. SiraNo is 1 because the group has no trainees yet.
        QCOMPARE(k->value(u"GrupKayitNo"_s).toInt(), 12);
        QCOMPARE(k->value(u"KursiyerGrupProgrami"_s).toInt(), 3);
        QCOMPARE(k->value(u"KursiyerGrupDevresi"_s).toInt(), 4);
        QCOMPARE(k->text(u"KKayitDurumu"_s), u"Özel"_s);
        QCOMPARE(k->value(u"SiraNo"_s).toInt(), 1);
        QCOMPARE(k->text(u"Ekleyen_Kullanici"_s), u"ayse"_s);
        QCOMPARE(k->text(u"SertifikaAlabilir"_s), u"Evet"_s);
        QCOMPARE(k->text(u"KursDurumuKesinGecici"_s), u"1"_s);
        // The greeting comes from the session value set above.
        QCOMPARE(k->text(u"SMS_HitapCumlesi"_s), u"Sayın kursiyerimiz"_s);
        k->setValue(u"CuzdanAdi"_s, u"Ümit"_s);
        k->setValue(u"CuzdanSoyadi"_s, u"Işık"_s);
        // The group list moves on before the save; the trainee's own group still decides.
        QVERIFY(m->ZQuery_Grublar->next());
        QVERIFY(k->post());
        // On post, the full name is built from the first and last name with a space, and the
        // course state and dates come from group 12, not from group 13 where the list now stands.
        QCOMPARE(k->text(u"CuzdanAdiSoyadi"_s), u"Ümit Işık"_s);
        QCOMPARE(k->text(u"KursDevamDurumu"_s), u"Devam Ediyor"_s);
        QCOMPARE(k->value(u"Kurs_Baslama_Tarihi"_s).toDate(), QDate(2026, 1, 5));
        QCOMPARE(k->value(u"Kurs_Bitis_Tarihi"_s).toDate(), QDate(2026, 6, 30));
    }

    void overlongTextIsCut()
    {
        Dataset *k = m->ZQuery_Kursiyerler;
        QVERIFY(k->open());
        QVERIFY(k->append());
        // Twelve digits are given; the stored value keeps the first eleven.
        k->setValue(u"CuzdanTCKimlikNo"_s, u"123456789012"_s);
        QVERIFY(k->post());
        QCOMPARE(
            scalar(u"SELECT CuzdanTCKimlikNo FROM kursiyerler WHERE id = "_s + k->value(u"id"_s).toString())
                .toString(),
            u"12345678901"_s);
    }

    void instalmentNumbersFollowTheHighest()
    {
        // Trainee 7 already has instalments 1 and 2, and ZQuery_Kursiyerler is positioned on it
        // below so that appended instalments belong to it.
        exec(u"INSERT INTO kursiyerler (id, CuzdanAdi) VALUES (7, 'A')"_s);
        exec(u"INSERT INTO odeme (OHKNo, OTaksitNo) VALUES (7, 1), (7, 2)"_s);
        Dataset *k = m->ZQuery_Kursiyerler;
        QVERIFY(k->open());
        QVERIFY(k->locate(u"id"_s, 7));
        Dataset *o = m->ZQuery_Odeme;
        o->setSql(u"select * from odeme where OHKNo = :id order by OTaksitNo"_s);
        o->setParam(u"id"_s, 7);
        QVERIFY(o->open());
        QList<int> numbers;
        for (int i = 0; i < 3; ++i) {
            // Each append fills the trainee key, the fee item name and cash number 0; the number
            // is given on post, one above the highest.
            QVERIFY(o->append());
            QCOMPARE(o->value(u"OHKNo"_s).toInt(), 7);
            QCOMPARE(o->text(u"stok_adi"_s), u"KURS ÜCRETİ"_s);
            QCOMPARE(o->value(u"OTaksitKasaNo"_s).toInt(), 0);
            QVERIFY(o->post());
            numbers << o->value(u"OTaksitNo"_s).toInt();
        }
        QCOMPARE(numbers, (QList<int>{3, 4, 5}));
        // After a row in the middle goes, the next number is still new.
        QVERIFY(o->locate(u"OTaksitNo"_s, 4));
        QVERIFY(o->remove());
        QVERIFY(o->append());
        QVERIFY(o->post());
        // After 4 was removed, the highest left is 5, so the new row gets 6 rather than reusing 4.
        QCOMPARE(o->value(u"OTaksitNo"_s).toInt(), 6);
        // An edited row keeps its number.
        QVERIFY(o->locate(u"OTaksitNo"_s, 3));
        o->setValue(u"OAciklama"_s, u"düzeltme"_s);
        QVERIFY(o->post());
        // An edited row posts without taking a new number.
        QCOMPARE(o->value(u"OTaksitNo"_s).toInt(), 3);
    }

    // Outside a transaction the sums come from the side connection; inside one they
    // must come from this connection, which alone sees the rows not yet committed.
    void balancesWithOneStatementForAllRows_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("side connection") << false;
        QTest::newRow("inside a transaction") << true;
    }
    void balancesWithOneStatementForAllRows()
    {
        QFETCH(bool, inTransaction);
        // Trainee 1: fees 100.5 + 200 = 300.50, paid 100.50, remaining 200.00. Trainee 2: fee
        // 50.25 with a NULL fee row, paid 10 + 5 = 15, remaining 35.25. Trainee 3 has no rows.
        exec(u"INSERT INTO kursiyerler (id, CuzdanAdi) VALUES (1, 'A'), (2, 'B'), (3, 'C')"_s);
        exec(u"INSERT INTO odeme (OHKNo, OOdemeMiktari, OGetirdigiMiktar) VALUES (1, 100.5, 100.5), (1, 200, "
             u"NULL), "
             u"(2, 50.25, 10), (2, NULL, 5)"_s);
        Dataset *k = m->ZQuery_Kursiyerler;
        // With automatic balances switched off, opening leaves the sum columns empty.
        m_session.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Hayır"_s;
        QVERIFY(k->open());
        QVERIFY(k->value(u"calc2ToplamUcret"_s).isNull()); // off: the columns stay empty
        m_session.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Evet"_s;
        // Trainee 3's 40 lira row is inserted on the same connection inside the open transaction,
        // so only a sum computed on this connection reports 40.00; the side-connection case sees
        // no row and reports 0.00.
        std::optional<Transaction> tx;
        if (inTransaction) {
            tx.emplace(m_db);
            exec(u"INSERT INTO odeme (OHKNo, OOdemeMiktari) VALUES (3, 40)"_s);
        }
        const int before = k->statementCount();
        QVERIFY(k->open());
        QCOMPARE(k->statementCount() - before, 2); // the rows and one sum for all of them
        const auto money = [&](int row, const char *f) {
            return k->value(row, QString::fromLatin1(f)).value<Money>().toPlain();
        };
        QCOMPARE(money(0, "calc2ToplamUcret"), u"300.50"_s);
        QCOMPARE(money(0, "calc2ToplamOdenen"), u"100.50"_s);
        QCOMPARE(money(0, "calc2ToplamKalan"), u"200.00"_s);
        QCOMPARE(money(1, "calc2ToplamKalan"), u"35.25"_s);
        QCOMPARE(money(2, "calc2ToplamUcret"), inTransaction ? u"40.00"_s : u"0.00"_s);
        // Only the calc2 columns are filled; calc_ToplamBakiye stays null.
        QVERIFY(k->value(0, u"calc_ToplamBakiye"_s).isNull());
    }

    // A large result with dense keys is summed over their key range in one statement;
    // rows of trainees in that range but not in the result must not leak in.
    void balancesOfALargeResultStayPerTrainee_data()
    {
        balancesWithOneStatementForAllRows_data();
    }
    void balancesOfALargeResultStayPerTrainee()
    {
        QFETCH(bool, inTransaction);
        QStringList trainees, rows;
        // Each trainee gets a fee of id.25 paid 1 and a fee of 1 unpaid. For id 1001 that gives a
        // total of 1002.25 and a remaining of 1001.25.
        for (int id = 1001; id <= 1200; ++id) {
            trainees << u"(%1, 'K%1')"_s.arg(id);
            rows << u"(%1, %1.25, 1)"_s.arg(id) << u"(%1, 1, NULL)"_s.arg(id);
        }
        exec(u"INSERT INTO kursiyerler (id, CuzdanAdi) VALUES "_s + trainees.join(u','));
        exec(u"INSERT INTO odeme (OHKNo, OOdemeMiktari, OGetirdigiMiktar) VALUES "_s + rows.join(u','));
        Dataset *k = m->ZQuery_Kursiyerler;
        m_session.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Evet"_s;
        // The list skips multiples of 3: of the 200 ids, 67 (1002 to 1200) are skipped, which
        // leaves 133. The skipped trainees lie inside the summed key range, so their rows must not
        // leak into a neighbour's sums.
        k->setSql(u"select * from kursiyerler where id between 1001 and 1200 and id % 3 <> 0 order by id"_s);
        std::optional<Transaction> tx;
        if (inTransaction)
            tx.emplace(m_db); // the hook's key-range query
        const int before = k->statementCount();
        QVERIFY(k->open());
        QCOMPARE(k->statementCount() - before, 2);
        QCOMPARE(k->recordCount(), 133);
        for (int r = 0; r < k->recordCount(); ++r) {
            const int id = k->value(r, u"id"_s).toInt();
            QCOMPARE(k->value(r, u"calc2ToplamUcret"_s).value<Money>().toPlain(), u"%1.25"_s.arg(id + 1));
            QCOMPARE(k->value(r, u"calc2ToplamKalan"_s).value<Money>().toPlain(), u"%1.25"_s.arg(id));
        }
        // The default list SQL is restored because the dataset keeps its SQL into later tests.
        k->setSql(u"SELECT * FROM kursiyerler ORDER BY id"_s);
        QVERIFY(k->open());
    }

    // The sums folded into a list's own statement equal those of the side query and
    // of the hook, row by row and in the same order, over NULL amounts, refunds, a
    // deleted trainee and one without rows; keywords in quotes and subqueries stay
    // where they are. The dataset folds them only into one group's or one trainee's
    // list, where that is quicker.
    void foldedBalancesEqualTheOtherWays_data()
    {
        // The statements column expects 2 (rows plus one sum) where nothing is folded and 1 where
        // the sums come with the rows.
        QTest::addColumn<QString>("where"); // after "SELECT * FROM kursiyerler"
        QTest::addColumn<int>("statements"); // of the dataset's open
        QTest::newRow("all") << u" ORDER BY id"_s << 2;
        QTest::newRow("not deleted, window")
            << u" WHERE COALESCE(KaydiSilindi, '') <> 'Evet' ORDER BY kursiyerler.id LIMIT 1, 3"_s << 2;
        QTest::newRow("keywords in quotes and a grouped subquery")
            << u" WHERE CuzdanAdi <> 'x ORDER BY y LIMIT 1' AND (id > 2 OR id IN (SELECT OHKNo FROM odeme "
               u"GROUP BY OHKNo HAVING SUM(OGetirdigiMiktar) < 0)) ORDER BY id"_s
            << 2;
        QTest::newRow("one group, no order") << u" WHERE GrupKayitNo = :grup"_s << 1;
        QTest::newRow("one group without the deleted, by key")
            << u" WHERE GrupKayitNo = :grup AND COALESCE(KaydiSilindi, '') <> 'Evet' ORDER BY id"_s << 1;
        QTest::newRow("one trainee") << u" WHERE id = :id"_s << 1;
    }
    void foldedBalancesEqualTheOtherWays()
    {
        QFETCH(QString, where);
        QFETCH(int, statements);
        exec(u"INSERT INTO kursiyerler (id, CuzdanAdi, GrupKayitNo, KaydiSilindi) VALUES "
             u"(1, 'Ali', 5, NULL), (2, 'Can', 5, 'Evet'), (3, 'Ece', 5, ''), (4, 'Naz', 6, NULL), "
             u"(5, 'Oya', 5, 'Hayır'), (6, 'Ufuk', NULL, NULL)"_s);
        // For the whole list: trainee 1 gives 300.5, 100.5 and 200; trainee 2 gives 80 paid and
        // -80 refunded, so 80, 0 and 80; trainee 3 gives -10.1234 in fees and 25.25 - 5 = 20.25
        // paid, so -30.3734 remains. The row of trainee 99 belongs to no listed trainee.
        exec(u"INSERT INTO odeme (OHKNo, OTaksitNo, OOdemeMiktari, OGetirdigiMiktar) VALUES "
             u"(1, 1, 100.5, 100.5), (1, 2, NULL, NULL), (1, 3, 200, NULL), "
             u"(2, 1, 80, 80), (2, 2, 0, -80), "           // deleted trainee, money refunded
             u"(3, 1, NULL, 25.25), (3, 2, -10.1234, -5), " // a refund row
             u"(5, 1, 999999.9999, 0.0001), (99, 1, 7, 7)"_s); // a row of no trainee
        const QString sql = u"SELECT * FROM kursiyerler"_s + where;
        const QHash<QString, QVariant> params{{u"grup"_s, 5}, {u"id"_s, 3}};

        // The folded statement on its own.
        QSqlQuery q(m_db);
        QVERIFY(q.prepare(ListQueries::kursiyerlerBakiyeli(sql)));
        // Only the parameters that appear in the statement are bound.
        for (const QString &p : {u"grup"_s, u"id"_s})
            if (sql.contains(u':' + p))
                q.bindValue(u':' + p, params.value(p));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QStringList folded;
        const int n = q.record().count();
        while (q.next()) {
            QStringList cells{q.value(u"id"_s).toString()};
            // The folded statement adds the three sums as its last columns, in money units,
            // printed with four decimals like the dataset's values.
            for (int c = n - 3; c < n; ++c)
                cells << Money::fromUnits(q.value(c).toLongLong()).toPlain(4);
            folded << cells.join(u' ');
        }
        QVERIFY(!folded.isEmpty());

        Dataset *k = m->ZQuery_Kursiyerler;
        m_session.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Evet"_s;
        for (auto it = params.begin(); it != params.end(); ++it)
            k->setParam(it.key(), it.value());
        k->setSql(sql);
        const auto readDataset = [&] {
            const int before = k->statementCount();
            if (!k->open())
                return QStringList{u"açılmadı: "_s + k->lastError()};
            QStringList rows;
            for (int r = 0; r < k->recordCount(); ++r) {
                QStringList cells{k->value(r, u"id"_s).toString()};
                for (const char *f : {"calc2ToplamUcret", "calc2ToplamOdenen", "calc2ToplamKalan"})
                    cells << k->value(r, QString::fromLatin1(f)).value<Money>().toPlain(4);
                rows << cells.join(u' ');
            }
            // A wrong statement count is added as an extra line, so the comparison shows it next
            // to the rows.
            if (k->statementCount() - before != statements)
                rows << u"komut sayısı %1"_s.arg(k->statementCount() - before);
            return rows;
        };
        QCOMPARE(readDataset(), folded); // folded, or the side connection
        {
            Transaction tx(m_db); // folded, or the hook on this connection
            QCOMPARE(readDataset(), folded);
        }
        if (where == u" ORDER BY id"_s)
            QCOMPARE(folded, (QStringList{u"1 300.5000 100.5000 200.0000"_s, u"2 80.0000 0.0000 80.0000"_s,
                                          u"3 -10.1234 20.2500 -30.3734"_s, u"4 0.0000 0.0000 0.0000"_s,
                                          u"5 999999.9999 0.0001 999999.9998"_s, u"6 0.0000 0.0000 0.0000"_s}));
        // Parameters and SQL are set back so that later tests open the plain list.
        k->clearParams();
        k->setSql(u"SELECT * FROM kursiyerler ORDER BY id"_s);
    }

    // Only a plain trainee list takes the sums: a join, an alias or a grouping of its
    // own would change what the added join and grouping mean.
    void balanceFoldTakesOnlyPlainLists_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("folds");
        QTest::newRow("whole table") << u"SELECT * FROM kursiyerler"_s << true;
        QTest::newRow("lower case, window") << u"select * from kursiyerler where id > :a limit :s, :n"_s << true;
        QTest::newRow("subquery with its own grouping")
            << u"SELECT * FROM kursiyerler WHERE id IN (SELECT OHKNo FROM odeme GROUP BY OHKNo)"_s << true;
        QTest::newRow("by key, ascending") << u"SELECT * FROM kursiyerler ORDER BY id ASC LIMIT 5"_s << true;
        QTest::newRow("sorted by name") << u"SELECT * FROM kursiyerler ORDER BY CuzdanAdiSoyadi"_s << false;
        QTest::newRow("by key, descending") << u"SELECT * FROM kursiyerler ORDER BY id DESC"_s << false;
        QTest::newRow("named columns") << u"SELECT kursiyerler.* FROM kursiyerler"_s << false;
        QTest::newRow("alias") << u"SELECT * FROM kursiyerler k WHERE k.id = 1"_s << false;
        QTest::newRow("another table") << u"SELECT * FROM kursiyerler_eski"_s << false;
        QTest::newRow("join") << u"SELECT * FROM kursiyerler LEFT JOIN grub ON grub.GKNo = GrupKayitNo"_s << false;
        QTest::newRow("own grouping") << u"SELECT * FROM kursiyerler WHERE id > 0 GROUP BY GrupKayitNo"_s << false;
        QTest::newRow("union") << u"SELECT * FROM kursiyerler UNION SELECT * FROM kursiyerler"_s << false;
        QTest::newRow("locking read") << u"SELECT * FROM kursiyerler WHERE id = 1 FOR UPDATE"_s << false;
        QTest::newRow("second statement") << u"SELECT * FROM kursiyerler; DELETE FROM odeme"_s << false;
        QTest::newRow("open parenthesis") << u"SELECT * FROM kursiyerler WHERE (id = 1"_s << false;
        QTest::newRow("open quote") << u"SELECT * FROM kursiyerler WHERE CuzdanAdi = 'a"_s << false;
    }
    void balanceFoldTakesOnlyPlainLists()
    {
        QFETCH(QString, sql);
        QFETCH(bool, folds);
        const QString folded = ListQueries::kursiyerlerBakiyeli(sql);
        // An empty result means the list is not folded.
        QCOMPARE(!folded.isEmpty(), folds);
        if (folds) // the list's own text is kept whole
            QVERIFY(folded.contains(sql.mid(sql.indexOf(u"kursiyerler"_s, 0, Qt::CaseInsensitive) + 11)
                                        .section(u"limit"_s, 0, 0, QString::SectionCaseInsensitiveSeps)));
    }

    void teacherAndCompanyBalances()
    {
        exec(u"INSERT INTO ogretmen (id, OAd) VALUES (1, 'Hakan Çelik'), (2, 'Sevgi Aydın')"_s);
        // Teacher 1 has paid 300 (the NULL row adds nothing) and is owed 400 + 150.75 = 550.75
        // through the odeme rows that carry the name, so the balance is 250.75. Teacher 2 has paid
        // 50 and is owed nothing, so the balance is -50.
        exec(
            u"INSERT INTO ogretmen_yapilan_odemeler (ogretmen_id, odenen) VALUES (1, 300), (1, NULL), (2, 50)"_s);
        exec(u"INSERT INTO odeme (OHKNo, Oogretmen, OOdemeMiktari) VALUES (1, 'Hakan Çelik', 400), "
             u"(1, 'Hakan Çelik', 150.75)"_s);
        Dataset *t = m->ZQuery_Ogretmen;
        QVERIFY(t->open());
        QCOMPARE(t->value(0, u"calcBorc"_s).value<Money>().toPlain(), u"300.00"_s);
        QCOMPARE(t->value(0, u"calcAlacak"_s).value<Money>().toPlain(), u"550.75"_s);
        QCOMPARE(t->value(0, u"calcBakiyee"_s).value<Money>().toPlain(), u"250.75"_s);
        QCOMPARE(t->value(1, u"calcBakiyee"_s).value<Money>().toPlain(), u"-50.00"_s);

        exec(u"INSERT INTO firmalar (id, firma_adi) VALUES (9, 'Ege Ltd')"_s);
        exec(
            u"INSERT INTO kpx_fatura_hareket_detay (cari_kodu, gc, tutari) VALUES ('9', -1, 1000), ('9', 1, 250)"_s);
        exec(u"INSERT INTO kasa (cari_kodu, islem_tipi, giris_tutari, cikis_tutari, SilindiMi) VALUES "
             u"('9', 'Kasa Girişi', 100, NULL, 'Hayır'), ('9', 'Kasa Girişi', 999, NULL, 'Evet'), "
             u"('9', 'Kasa Çıkışı', NULL, 400, NULL)"_s);
        Dataset *f = m->ZQuery_firmalar;
        QVERIFY(f->open());
        QCOMPARE(f->value(u"calcBorc"_s).value<Money>().toPlain(), u"1100.00"_s); // deleted cash row left out
        QCOMPARE(f->value(u"calcAlacak"_s).value<Money>().toPlain(), u"650.00"_s);
        QCOMPARE(f->value(u"calcBakiye"_s).value<Money>().toPlain(), u"450.00"_s);
    }

    void invoiceAndOfferNumbers()
    {
        exec(u"UPDATE kurum SET KFaturaNo = 41, KTeklifNo = 7"_s);
        m_session.FaturaYonu = 1;
        Dataset *h = m->ZQuery_Fatura;
        QVERIFY(h->open());
        QVERIFY(h->append());
        QVERIFY(h->text(u"fatura_belge_no"_s).isEmpty());
        QCOMPARE(h->text(u"depo_adi"_s), u"Merkez"_s);
        // With FaturaYonu 1 the new header has gc 1.
        QCOMPARE(h->value(u"gc"_s).value<Money>(), Money::fromLira(1));
        h->cancel(); // given up before it was stored: no number used
        // No number was drawn, so the counter still holds 41.
        QCOMPARE(scalar(u"SELECT KFaturaNo FROM kurum"_s).toInt(), 41);
        QVERIFY(h->append());
        h->setValue(u"cari_adi"_s, u"Ali Veli"_s);
        h->setValue(u"fatura_tarihi"_s, QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
        QVERIFY(h->post());
        // The number is drawn on post, one above the counter: 42.
        QCOMPARE(h->text(u"fatura_belge_no"_s), u"42"_s);
        Dataset *lines = m->ZQuery_Fatura_Hareket;
        QVERIFY(lines->open());
        QVERIFY(lines->append());
        // A new line copies the number, account name and date from the current header.
        QCOMPARE(lines->text(u"fatura_belge_no"_s), u"42"_s);
        QCOMPARE(lines->text(u"cari_adi"_s), u"Ali Veli"_s);
        QCOMPARE(lines->value(u"fatura_tarihi"_s).toDate(), QDate(2026, 5, 1));
        lines->cancel();

        // A purchase invoice needs a number: told, and not saved.
        m_session.FaturaYonu = -1;
        QVERIFY(h->append());
        QVERIFY(h->text(u"fatura_belge_no"_s).isEmpty());
        // With FaturaYonu -1 an empty number stops the post with a single message; after a number
        // is typed in, the post succeeds.
        QVERIFY(!h->post());
        QCOMPARE(m_sink.texts(), QStringList{u"Alış Faturası belge numarası girmeniz gerekiyor!"_s});
        QCOMPARE(m_sink.messages[0].caption, u"Fatura Kayıt Hatası"_s);
        h->setValue(u"fatura_belge_no"_s, u"A-77"_s);
        QVERIFY(h->post());

        Dataset *o = m->ZQuery_firmalar_teklif;
        QVERIFY(o->open());
        QVERIFY(o->append());
        // The offer number is given on append, one above KTeklifNo 7, so the cancel below leaves
        // an 8 unused.
        QCOMPARE(o->value(u"siparis_no"_s).toInt(), 8);
        QCOMPARE(o->value(u"tarih"_s).toDate(), QDate::currentDate());
        o->cancel();
    }

    void runningNumbersNeverCollideBetweenConnections()
    {
        exec(u"UPDATE kurum SET KurumKMakbuzNo = 0"_s);
        const TestDb::Params p = TestDb::params();
        // Each worker opens and removes its own named connection inside its own thread, because a
        // Qt SQL connection is only used in the thread that created it. The inner block drops the
        // handle before removeDatabase.
        const auto draw = [p](int worker) {
            const QString name = u"racer%1"_s.arg(worker);
            QList<qint64> got;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QMYSQL"_s, name);
                db.setHostName(p.host);
                db.setPort(p.port);
                db.setUserName(p.user);
                db.setPassword(p.password);
                db.setDatabaseName(p.database);
                // A failed open returns an empty list, so the size check below fails.
                if (!db.open())
                    return got;
                for (int i = 0; i < 50; ++i)
                    if (const auto n = RunningNumbers::next(db, RunningNumbers::Counter::MakbuzNo))
                        got.append(*n);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            return got;
        };
        auto a = QtConcurrent::run(draw, 1);
        auto b = QtConcurrent::run(draw, 2);
        QList<qint64> all = a.result() + b.result();
        // With the counter set to 0, 100 draws that have no duplicates and run from 1 to 100 mean
        // that no number was handed to both connections.
        QCOMPARE(all.size(), 100);
        std::sort(all.begin(), all.end());
        QVERIFY(std::adjacent_find(all.begin(), all.end()) == all.end());
        QCOMPARE(all.first(), 1);
        QCOMPARE(all.last(), 100);
    }

    void groupNeedsBothTeachers()
    {
        Dataset *g = m->ZQuery_Grublar;
        g->setSql(u"select * from grub"_s);
        QVERIFY(g->open());
        QVERIFY(g->append());
        g->setValue(u"GDerseGirenOgretmen"_s, 2);
        // The official teacher is checked first. A failed post cancels the edit, so the dataset is
        // back in Browse and nothing is stored.
        QVERIFY(!g->post());
        QCOMPARE(g->state(), Dataset::State::Browse); // the edit was cancelled
        QCOMPARE(m_sink.texts(), QStringList{u"Resmi Öğretmen seçmeden kaydedemezsiniz! İptal edilecek!"_s});
        QCOMPARE(m_sink.messages[0].caption, u"Grup Kartı Kayıt Hatası"_s);
        m_sink.clear();
        QVERIFY(g->append());
        g->setValue(u"GResmiOgretmen"_s, 1);
        // The teacher who teaches the lessons is also required; the table is still empty after
        // both refusals.
        QVERIFY(!g->post());
        QCOMPARE(m_sink.texts(),
                 QStringList{u"Derse Giren Öğretmen seçmeden kaydedemezsiniz! İptal edilecek!"_s});
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM grub"_s).toInt(), 0);
        QVERIFY(g->append());
        g->setValue(u"GResmiOgretmen"_s, 1);
        g->setValue(u"GDerseGirenOgretmen"_s, 2);
        QVERIFY(g->post());
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM grub"_s).toInt(), 1);
    }

    void cashAndDetailDefaults()
    {
        Dataset *c = m->ZQuery_Kasa;
        QVERIFY(c->open());
        QVERIFY(c->append());
        // An appended cash row defaults to a cash-in that is not deleted, added by the session
        // user on today's date.
        QCOMPARE(c->text(u"islem_tipi"_s), u"Kasa Girişi"_s);
        QCOMPARE(c->text(u"SilindiMi"_s), u"Hayır"_s);
        QCOMPARE(c->text(u"Ekleyen_Kullanici"_s), u"ayse"_s);
        QCOMPARE(c->value(u"tarih"_s).toDate(), QDate::currentDate());
        c->cancel();

        exec(u"INSERT INTO kursiyerler (id, CuzdanAdiSoyadi) VALUES (21, 'Deniz Kaya')"_s);
        QVERIFY(m->ZQuery_Kursiyerler->open());
        QVERIFY(m->ZQuery_Kursiyerler->locate(u"id"_s, 21));
        Dataset *b = m->ZQuery_Kursiyerler_VerilenKitaplar;
        QVERIFY(b->open());
        QVERIFY(b->append());
        // The book row is filled from the current trainee 21: its key, the key as text for
        // cari_kodu, its full name, and the fee marked unpaid.
        QCOMPARE(b->value(u"kursiyerler_id"_s).toInt(), 21);
        QCOMPARE(b->text(u"cari_kodu"_s), u"21"_s);
        QCOMPARE(b->text(u"cari_adi"_s), u"Deniz Kaya"_s);
        QCOMPARE(b->text(u"ucreti_odendi_mi"_s), u"Hayır"_s);
        b->cancel();
    }

    void overdueDays()
    {
        exec(u"INSERT INTO grub (GKNo) VALUES (1)"_s);
        exec(u"INSERT INTO kursiyerler (id, GrupKayitNo) VALUES (1, 1)"_s);
        const QDate today = QDate::currentDate();
        QSqlQuery q(m_db);
        q.prepare(
            u"INSERT INTO odeme (OHKNo, OTaksitNo, OOdemeTarihi) VALUES (1, 1, ?), (1, 2, ?), (1, 3, NULL)"_s);
        q.addBindValue(today.addDays(-1));
        q.addBindValue(today);
        QVERIFY(q.exec());
        Dataset *t = m->ZQuery_Taksitler_Carili;
        // ORDER BY is appended to the dataset's own SQL, which uses the alias o, so that the rows
        // come in instalment order.
        t->setSql(m->ZQuery_Taksitler_Carili->sql() + u" ORDER BY o.OTaksitNo"_s);
        QVERIFY(t->open());
        QCOMPARE(t->recordCount(), 3);
        // An instalment due yesterday is 1 day late and one due today is 0. The one without a due
        // date reports more than 40000 days.
        QCOMPARE(t->value(0, u"KacGunGecikti"_s).toInt(), 1);
        QCOMPARE(t->value(1, u"KacGunGecikti"_s).toInt(), 0);
        QVERIFY(t->value(2, u"KacGunGecikti"_s).toInt() > 40000);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
