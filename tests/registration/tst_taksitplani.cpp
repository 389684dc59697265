/*
 * Tests the instalment plan: how the instalment amount is rounded, how due dates are laid out,
 * which inputs are refused and with what message, and how a plan, its down payment and its cash
 * row are written. A MySQL test database holds the tables, and every test starts with empty
 * payment, cash and trainee tables. Small helpers add a trainee, build a plan input and read back
 * a trainee's instalment numbers. Later tests cover numbering after a row is deleted, mending
 * numbers that came twice, two connections writing at once and rollback when a trigger fails an
 * insert.
 */
#include "data/DataModule.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "registration/KayitListeleri.h"
#include "registration/Tahsilat.h"
#include "registration/TaksitPlani.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"

#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The instalment plan: its arithmetic, its checks and how it is written.
class TestTaksitPlani : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;

    QVariant scalar(const QString &sql) { return TestDb::scalar(m_db, sql); }
    int kursiyerEkle()
    {
        // Pesinat and TaksitSayisi start at zero so tests can check that a refused or rolled-back
        // plan left them as they were.
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO kursiyerler (CuzdanAdiSoyadi, CuzdanTCKimlikNo, Pesinat, TaksitSayisi) "
                  "VALUES (?, ?, 0, 0)"_s);
        q.addBindValue(u"AYŞEGÜL ÇAĞLAYAN KARAKOÇOĞLU ÖZTÜRK"_s);
        q.addBindValue(u"12345678901"_s);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        // The generated key of the new row is the trainee id that every later query filters on.
        return q.lastInsertId().toInt();
    }
    QString numaralar(int id)
    {
        // GROUP_CONCAT ordered by number gives a plain string such as "1,3,4", so one comparison
        // checks both the set of numbers and any gaps.
        return TestDb::scalar(
                   m_db, u"SELECT GROUP_CONCAT(OTaksitNo ORDER BY OTaksitNo) FROM odeme WHERE OHKNo = ?"_s,
                   {id})
            .toString();
    }
    // A row added by hand on the payment dataset and stored as "Kaydet" stores it.
    static bool elleEkle(TDataModule1 &dm, int id, QString *hata)
    {
        // The shared payment dataset is closed first so that opening it for this trainee starts
        // from a fresh query.
        Dataset *o = dm.ZQuery_Odeme;
        o->close();
        if (!openTraineePayments(*o, id) || !o->append())
            return false;
        o->setValue(u"OHKNo"_s, id);
        o->setValue(u"OOdemeTarihi"_s, QDate(2025, 6, 1));
        o->setValue(u"OOdemeMiktari"_s, QVariant::fromValue(Money::fromLira(50)));
        // satiriKaydet returns an optional result. An empty result means the call failed and may
        // already have filled hata. A result whose ok flag is false carries its own message, which
        // is copied out below.
        const auto r = Tahsilat::satiriKaydet(dm.database(), *o, u"ayse"_s, hata);
        if (r && !r->ok && hata)
            *hata = r->hata;
        return r && r->ok;
    }
    static TaksitPlaniGirdisi plan(const char *toplam, const char *pesinat, int n,
                                   QDate ilk = QDate(2024, 11, 15))
    {
        TaksitPlaniGirdisi g;
        // The optional from parse is dereferenced without a check, so every literal passed here
        // must parse. Both "1500,50" and "0.0001" appear in the data.
        g.toplamKursUcreti = *Money::parse(QString::fromLatin1(toplam));
        g.pesinat = *Money::parse(QString::fromLatin1(pesinat));
        g.taksitSayisi = n;
        g.ilkTaksitTarihi = ilk;
        g.taksitTuru = u"Nakit"_s;
        g.pesinatTuru = u"Nakit"_s;
        // The down payment date is fixed and lies before the default first due date.
        g.pesinatTarihi = QDate(2024, 11, 1);
        return g;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        QString error;
        QVERIFY2(Schema::ensure(m_db, &error), qPrintable(error));
        // Payment rows take this VAT rate. planWritten expects 18 in OKdvOrani.
        TestDb::exec(m_db, u"UPDATE kurum SET KKdvOrani = 18"_s);
    }
    void init()
    {
        // Payment and cash rows are removed before trainees, and the triggers that allOrNothing
        // creates are dropped, so no failure carries over into the next test.
        TestDb::exec(m_db, u"DELETE FROM odeme"_s);
        TestDb::exec(m_db, u"DELETE FROM kasa"_s);
        TestDb::exec(m_db, u"DELETE FROM kursiyerler"_s);
        TestDb::exec(m_db, u"DROP TRIGGER IF EXISTS odeme_fail"_s);
        TestDb::exec(m_db, u"DROP TRIGGER IF EXISTS kasa_fail"_s);
    }

    void amount_data()
    {
        QTest::addColumn<QString>("toplam");
        QTest::addColumn<QString>("pesinat");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("taksit");
        // Worked example: (1000 - 100) / 3 = 300, shown with four decimal places as SQL text.
        QTest::newRow("even split") << u"1000"_s << u"100"_s << 3 << u"300.0000"_s;
        // 1000 / 3 = 333.333… is cut to four places.
        QTest::newRow("thirds") << u"1000"_s << u"0"_s << 3 << u"333.3333"_s;
        QTest::newRow("one instalment") << u"1500,50"_s << u"500"_s << 1 << u"1000.5000"_s;
        // 0.0001 / 2 = 0.00005 lies exactly halfway and rounds to the even 0.0000. The next row,
        // 0.0003 / 2 = 0.00015, rounds up to the even 0.0002.
        QTest::newRow("half to even, down") << u"0.0001"_s << u"0"_s << 2 << u"0.0000"_s;
        QTest::newRow("half to even, up") << u"0.0003"_s << u"0"_s << 2 << u"0.0002"_s;
        // 100 / 7 = 14.285714… becomes 14.2857.
        QTest::newRow("sevenths") << u"100"_s << u"0"_s << 7 << u"14.2857"_s;
    }
    void amount()
    {
        QFETCH(QString, toplam);
        QFETCH(QString, pesinat);
        QFETCH(int, n);
        QFETCH(QString, taksit);
        QCOMPARE(TaksitPlani::taksitTutari(*Money::parse(toplam), *Money::parse(pesinat), n).toSqlString(),
                 taksit);
    }

    void dueDates_data()
    {
        QTest::addColumn<QDate>("ilk");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("aylik");
        QTest::addColumn<int>("gun");
        QTest::addColumn<QList<QDate>>("vadeler");
        QTest::newRow("over the year end")
            << QDate(2024, 11, 15) << 4 << true << 0
            << QList<QDate>{QDate(2024, 11, 15), QDate(2024, 12, 15), QDate(2025, 1, 15), QDate(2025, 2, 15)};
        QTest::newRow("30th through February")
            << QDate(2025, 1, 30) << 4 << true << 0
            << QList<QDate>{QDate(2025, 1, 30), QDate(2025, 2, 28), QDate(2025, 3, 30), QDate(2025, 4, 30)};
        QTest::newRow("29 February starts on 28")
            << QDate(2024, 2, 29) << 2 << true << 0 << QList<QDate>{QDate(2024, 2, 28), QDate(2024, 3, 29)};
        QTest::newRow("every 7 days")
            << QDate(2024, 3, 1) << 2 << false << 7 << QList<QDate>{QDate(2024, 3, 8), QDate(2024, 3, 15)};
    }
    void dueDates()
    {
        QFETCH(QDate, ilk);
        QFETCH(int, n);
        QFETCH(bool, aylik);
        QFETCH(int, gun);
        QFETCH(QList<QDate>, vadeler);
        QCOMPARE(TaksitPlani::vadeler(ilk, n, aylik, gun), vadeler);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("toplam");
        QTest::addColumn<QString>("pesinat");
        QTest::addColumn<int>("n");
        QTest::addColumn<QDate>("ilk");
        QTest::addColumn<int>("gun");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("31st") << u"1000"_s << u"0"_s << 3 << QDate(2025, 3, 31) << 0
                              << u"Taksit günü ayın 31 i seçilemez!"_s;
        QTest::newRow("negative count")
            << u"1000"_s << u"0"_s << -2 << QDate(2025, 3, 1) << 0 << u"Taksit Sayısı negatif olamaz!"_s;
        QTest::newRow("negative period") << u"1000"_s << u"0"_s << 2 << QDate(2025, 3, 1) << -7
                                         << u"Taksit Süresi (Gün) sıfırdan büyük olmalıdır!"_s;
        QTest::newRow("no fee") << u"0"_s << u"0"_s << 2 << QDate(2025, 3, 1) << 0
                                << u"Toplam Kurs Ücreti girilmeden taksitlendirme yapılamaz!"_s;
        QTest::newRow("down payment above fee") << u"100"_s << u"200"_s << 2 << QDate(2025, 3, 1) << 0
                                                << u"Peşinat Miktarı Toplam Kurs Ücretinden büyük olamaz!"_s;
        QTest::newRow("negative down payment")
            << u"100"_s << u"-5"_s << 2 << QDate(2025, 3, 1) << 0 << u"Peşinat Miktarı negatif olamaz!"_s;
        QTest::newRow("instalments worth nothing")
            << u"0.0002"_s << u"0"_s << 5 << QDate(2025, 3, 1) << 0
            << u"Taksit sayısı kalan tutardan fazla: taksit tutarı sıfır olur!"_s;
    }
    void refused()
    {
        QFETCH(QString, toplam);
        QFETCH(QString, pesinat);
        QFETCH(int, n);
        QFETCH(QDate, ilk);
        QFETCH(int, gun);
        QFETCH(QString, mesaj);
        // The plan starts with zero amounts, and the row's amounts replace them. A period of 0
        // marks a monthly plan, and any other value is used as the day count.
        TaksitPlaniGirdisi g = plan("0", "0", n, ilk);
        g.toplamKursUcreti = *Money::parse(toplam);
        g.pesinat = *Money::parse(pesinat);
        g.aylik = gun == 0;
        g.sureGun = gun;
        QCOMPARE(TaksitPlani::dogrula(g), mesaj);
        const int id = kursiyerEkle();
        QString error;
        // The writing call must give the same message as dogrula and must leave no payment row and
        // no changed instalment count behind.
        QVERIFY(!TaksitPlani::taksitleriKaydet(m_db, id, g, &error));
        QCOMPARE(error, mesaj);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme"_s).toInt(), 0);
        QCOMPARE(scalar(u"SELECT TaksitSayisi FROM kursiyerler"_s).toInt(), 0);
    }

    void downPaymentQuestion_data()
    {
        QTest::addColumn<QString>("pesinat");
        QTest::addColumn<QString>("soru");
        QTest::newRow("whole") << u"250"_s << u"250 TL Peşinat, Kasaya eklensin mi?"_s;
        // The question shows a decimal comma, keeps up to four decimal places and uses no
        // thousands separator.
        QTest::newRow("no thousands separator") << u"1250,5"_s << u"1250,5 TL Peşinat, Kasaya eklensin mi?"_s;
        QTest::newRow("four places") << u"10.0001"_s << u"10,0001 TL Peşinat, Kasaya eklensin mi?"_s;
    }
    void downPaymentQuestion()
    {
        QFETCH(QString, pesinat);
        QFETCH(QString, soru);
        QCOMPARE(TaksitPlani::pesinatSorusu(*Money::parse(pesinat)), soru);
    }

    void wholeNumbers()
    {
        QString error;
        // Spaces around the number are allowed. A decimal such as "3,5" is refused, and the
        // message quotes the input.
        QCOMPARE(TaksitPlani::tamSayi(u" 12 "_s, &error), std::optional<int>(12));
        QVERIFY(!TaksitPlani::tamSayi(u"3,5"_s, &error));
        QVERIFY(error.contains(u"3,5"_s));
    }

    void planWritten_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<QString>("odendi");
        QTest::newRow("cash") << u"Nakit"_s << u"Hayır"_s;
        QTest::newRow("card company") << u"T. Kredi Kartı"_s << u"Evet"_s;
    }
    void planWritten()
    {
        QFETCH(QString, tur);
        QFETCH(QString, odendi);
        const int id = kursiyerEkle();
        TaksitPlaniGirdisi g = plan("1000", "100", 3);
        g.taksitTuru = tur;
        QString error;
        QVERIFY2(TaksitPlani::taksitleriKaydet(m_db, id, g, &error), qPrintable(error));
        QSqlQuery q(m_db);
        // HighPrecision reads the decimal amount columns as text, so no double rounding affects
        // the Money comparison.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        QVERIFY(
            q.exec(u"SELECT OTaksitNo, OOdemeTarihi, OOdemeMiktari, OOdendiMi, OGetirdigiMiktar, OKdvOrani, "
                   "OYaziyla, stok_adi, OTaksitKasaNo FROM odeme ORDER BY OTaksitNo"_s));
        int i = 0;
        while (q.next()) {
            ++i;
            QCOMPARE(q.value(0).toInt(), i);
            // Instalment i falls i - 1 months after the first date.
            QCOMPARE(q.value(1).toDate(), QDate(2024, 11, 15).addMonths(i - 1));
            QCOMPARE(Money::fromVariant(q.value(2)), Money::fromLira(300));
            // A cash plan leaves instalments unpaid with OGetirdigiMiktar NULL. A card company
            // plan marks them paid and fills that column.
            QCOMPARE(q.value(3).toString(), odendi);
            QCOMPARE(q.value(4).isNull(), tur == u"Nakit"_s);
            QCOMPARE(q.value(5).toInt(), 18);
            QCOMPARE(q.value(6).toString(), TaksitPlani::yaziyla(Money::fromLira(300)));
            QCOMPARE(q.value(7).toString(), u"KURS ÜCRETİ"_s);
            // Instalments written by this call have no cash row, so OTaksitKasaNo stays 0 and the
            // cash table stays empty.
            QCOMPARE(q.value(8).toInt(), 0);
        }
        QCOMPARE(i, 3);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kasa"_s).toInt(), 0);
        QCOMPARE(Money::fromVariant(scalar(u"SELECT Pesinat FROM kursiyerler"_s)), Money::fromLira(100));
        QCOMPARE(scalar(u"SELECT TaksitSayisi FROM kursiyerler"_s).toInt(), 3);
        QCOMPARE(scalar(u"SELECT OdemeTuru FROM kursiyerler"_s).toString(), tur);

        // a second plan adds to the first and numbers on
        QVERIFY2(TaksitPlani::taksitleriKaydet(m_db, id, plan("200", "0", 2), &error), qPrintable(error));
        // The trainee's count becomes 3 + 2 = 5, and the new rows take numbers 4 and 5.
        QCOMPARE(scalar(u"SELECT TaksitSayisi FROM kursiyerler"_s).toInt(), 5);
        QCOMPARE(scalar(u"SELECT MAX(OTaksitNo) FROM odeme"_s).toInt(), 5);
    }

    void downPaymentLinkedBothWays()
    {
        const int id = kursiyerEkle();
        TaksitPlaniGirdisi g = plan("1000", "250", 3);
        QString error;
        // pesinatiKaydet returns the id of the new cash row, or an empty optional on failure.
        const auto kasaId = TaksitPlani::pesinatiKaydet(m_db, id, g, u"ayse"_s, &error);
        QVERIFY2(kasaId, qPrintable(error));
        QSqlQuery q(m_db);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        QVERIFY(
            q.exec(u"SELECT o.OKNo, o.OTaksitKasaNo, o.OOdendiMi, o.OGetirdigiMiktar, k.id, k.satislar_id, "
                   "k.islem_aciklamasi, k.giris_tutari, k.kalan_tutari, k.isimsoy, k.SilindiMi, k.musid, "
                   "k.Ekleyen_Kullanici FROM odeme o JOIN kasa k ON k.id = o.OTaksitKasaNo"_s));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toInt(), *kasaId);
        QCOMPARE(q.value(2).toString(), u"Evet"_s);
        QCOMPARE(Money::fromVariant(q.value(3)), Money::fromLira(250));
        // The link runs both ways: the payment row points at the cash row through OTaksitKasaNo,
        // and the cash row points back through satislar_id.
        QCOMPARE(q.value(5).toInt(), q.value(0).toInt());
        QCOMPARE(q.value(6).toString(), u"Peşinat Tahsilatı TC: 12345678901"_s);
        QCOMPARE(Money::fromVariant(q.value(7)), Money::fromLira(250));
        QCOMPARE(Money::fromVariant(q.value(8)), Money::fromLira(250));
        // The name in the cash row is expected to be cut to its first 25 characters.
        QCOMPARE(q.value(9).toString(), u"AYŞEGÜL ÇAĞLAYAN KARAKOÇO"_s);
        QCOMPARE(q.value(10).toString(), u"Hayır"_s);
        QCOMPARE(q.value(11).toInt(), id);
        QCOMPARE(q.value(12).toString(), u"ayse"_s);
        QVERIFY(!q.next());
    }

    // A number once given is never given again, whichever way the next row comes.
    void numbersAfterDeletion_data()
    {
        QTest::addColumn<QString>("yol");
        QTest::addColumn<QString>("beklenen");
        // Plan of 3 gives 1,2,3. Deleting number 2 leaves 1,3. A new plan of 2 then takes 4 and 5
        // and does not reuse 2. A down payment alone or a row added by hand takes 4.
        QTest::newRow("plan") << u"plan"_s << u"1,3,4,5"_s;
        QTest::newRow("down payment") << u"pesinat"_s << u"1,3,4"_s;
        QTest::newRow("row by hand") << u"elle"_s << u"1,3,4"_s;
    }
    void numbersAfterDeletion()
    {
        QFETCH(QString, yol);
        QFETCH(QString, beklenen);
        const int id = kursiyerEkle();
        QString error;
        QVERIFY2(TaksitPlani::planiKaydet(m_db, id, plan("900", "0", 3), false, u"ayse"_s, &error),
                 qPrintable(error));
        // The row id of instalment 2 is looked up because Tahsilat::sil works on the row, not on
        // the number.
        const int ikinci = TestDb::scalar(m_db, u"SELECT OKNo FROM odeme WHERE OTaksitNo = 2"_s).toInt();
        QVERIFY2(Tahsilat::sil(m_db, ikinci, &error), qPrintable(error));
        if (yol == u"plan"_s) {
            QVERIFY2(TaksitPlani::planiKaydet(m_db, id, plan("200", "0", 2), false, u"ayse"_s, &error),
                     qPrintable(error));
        } else if (yol == u"pesinat"_s) {
            // A plan with zero instalments and down payment true writes only the down payment row.
            QVERIFY2(TaksitPlani::planiKaydet(m_db, id, plan("200", "200", 0), true, u"ayse"_s, &error),
                     qPrintable(error));
        } else {
            RecordingSink sink;
            TDataModule1 *dm = TestDb::dataModule(this, m_db, &sink);
            const bool ok = elleEkle(*dm, id, &error);
            // The data module is deleted before the check, so its connection use ends even when
            // the check fails.
            delete dm;
            QVERIFY2(ok, qPrintable(error + sink.texts().join(u"; ")));
        }
        QCOMPARE(numaralar(id), beklenen);
    }

    // Numbers that came twice before the unique key are mended once: the first row
    // of a number keeps it, each later one gets its trainee's next number.
    void duplicateNumbersMended()
    {
        IndexDef key;
        key.columns = {u"OHKNo"_s, u"OTaksitNo"_s};
        key.unique = true;
        const QString ad = Schema::indexName(key);
        // Dropping the unique key lets the repeated numbers below be inserted.
        TestDb::exec(m_db, u"ALTER TABLE odeme DROP INDEX `%1`"_s.arg(ad));
        const int a = kursiyerEkle();
        const int b = kursiyerEkle();
        // Trainee a gets 2, 3, 3 and trainee b gets 1, 1, 1.
        for (const auto &[kid, no] : {std::pair{a, 2}, {a, 3}, {b, 1}, {a, 3}, {b, 1}, {b, 1}})
            TestDb::exec(
                m_db,
                u"INSERT INTO odeme (OHKNo, OTaksitNo, OOdemeMiktari) VALUES (%1, %2, 100)"_s.arg(kid).arg(
                    no));
        // The oldest row that has a's number 3 is noted here so the test can later check that this
        // row kept its number.
        const QString ilkUc =
            TestDb::scalar(m_db, u"SELECT MIN(OKNo) FROM odeme WHERE OHKNo = ? AND OTaksitNo = 3"_s, {a})
                .toString();
        // Setting the stored schema version back makes Schema::ensure run its later steps again,
        // which includes the mending.
        TestDb::exec(m_db, u"UPDATE schema_version SET version = 2"_s);
        QString error;
        QVERIFY2(Schema::ensure(m_db, &error), qPrintable(error));
        // a's second 3 becomes 4, that trainee's next number. b's repeated 1s become 2 and 3 in
        // row order.
        QCOMPARE(numaralar(a), u"2,3,4"_s);
        QCOMPARE(numaralar(b), u"1,2,3"_s);
        QCOMPARE(TestDb::scalar(m_db, u"SELECT OTaksitNo FROM odeme WHERE OKNo = ?"_s, {ilkUc}).toInt(), 3);
        QCOMPARE(scalar(u"SELECT version FROM schema_version"_s).toInt(), Schema::version());
        // INFORMATION_SCHEMA.STATISTICS confirms that the unique key is back on the column pair,
        // in the same order.
        QCOMPARE(
            TestDb::scalar(
                m_db,
                u"SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM INFORMATION_SCHEMA.STATISTICS "
                u"WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'odeme' AND INDEX_NAME = ? "
                u"AND NON_UNIQUE = 0"_s,
                {ad})
                .toString(),
            u"OHKNo,OTaksitNo"_s);
        // the key now refuses a repeated number
        QSqlQuery q(m_db);
        // a already owns 4 after the mending, so this insert must fail.
        QVERIFY(!q.exec(u"INSERT INTO odeme (OHKNo, OTaksitNo) VALUES (%1, 4)"_s.arg(a)));
    }

    // Two PCs adding rows to one trainee at the same moment, one by hand and one by
    // plans: every row goes in and no number comes twice.
    void twoPcsAddingAtOnce()
    {
        // Each side adds 15 rows, so 30 rows are expected with numbers 1 to 30 and no gaps.
        constexpr int N = 15;
        const int id = kursiyerEkle();
        QSemaphore hazir;
        QSemaphore basla;
        QStringList hatalar[2];
        // Each thread opens its own named connection and its own data module, because a connection
        // may only be used from the thread that made it.
        auto pc = [&](int which) {
            const QString name = u"taksit_pc%1"_s.arg(which);
            {
                QSqlDatabase db = TestDb::open(name);
                RecordingSink sink;
                auto *dm = new TDataModule1;
                dm->useConnection(name);
                dm->setMessageSink(&sink);
                // Each thread reports it is ready, then waits. The main thread releases both at
                // once, so the two loops truly overlap.
                hazir.release();
                basla.acquire();
                for (int i = 0; i < N; ++i) {
                    QString error;
                    const bool ok = which == 0 ? elleEkle(*dm, id, &error)
                                               : TaksitPlani::planiKaydet(db, id, plan("100", "0", 1), false,
                                                                          name, &error)
                                                     .has_value();
                    if (!ok)
                        hatalar[which] << error + sink.texts().join(u"; ");
                }
                delete dm;
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        };
        QThread *a = QThread::create(pc, 0);
        QThread *b = QThread::create(pc, 1);
        a->start();
        b->start();
        // The main thread waits until both threads are ready, then starts them together.
        hazir.acquire(2);
        basla.release(2);
        // Each thread gets up to two minutes.
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        delete a;
        delete b;
        QVERIFY2(hatalar[0].isEmpty() && hatalar[1].isEmpty(),
                 qPrintable((hatalar[0] + hatalar[1]).join(u"; ")));
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme"_s).toInt(), 2 * N);
        QCOMPARE(scalar(u"SELECT COUNT(DISTINCT OTaksitNo) FROM odeme"_s).toInt(), 2 * N);
        // Both the distinct count and the maximum equal 30, so no number came twice and none was
        // skipped.
        QCOMPARE(scalar(u"SELECT MAX(OTaksitNo) FROM odeme"_s).toInt(), 2 * N);
    }

    // A failing step leaves nothing behind: no half plan, no payment without cash.
    void allOrNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("pesinat");
        QTest::newRow("third instalment fails")
            << u"CREATE TRIGGER odeme_fail BEFORE INSERT ON odeme FOR EACH ROW "
               "IF NEW.OTaksitNo = 3 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'bozuk'; END IF"_s
            << 0;
        QTest::newRow("cash row of the down payment fails")
            << u"CREATE TRIGGER kasa_fail BEFORE INSERT ON kasa FOR EACH ROW "
               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'bozuk'"_s
            << 1;
        // the whole plan: an instalment failing takes the down payment and its cash
        // row back with it
        QTest::newRow("whole plan, an instalment fails")
            << u"CREATE TRIGGER odeme_fail BEFORE INSERT ON odeme FOR EACH ROW "
               "IF NEW.OTaksitNo = 4 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'bozuk'; END IF"_s
            << 2;
    }
    void allOrNothing()
    {
        QFETCH(QString, trigger);
        QFETCH(int, pesinat);
        const int id = kursiyerEkle();
        TestDb::exec(m_db, trigger);
        const TaksitPlaniGirdisi g = plan("1000", "100", 4);
        QString error;
        // The pesinat column picks the call: 2 writes the whole plan, 1 the down payment alone,
        // and 0 the instalments alone.
        if (pesinat == 2)
            QVERIFY(!TaksitPlani::planiKaydet(m_db, id, g, true, u"ayse"_s, &error));
        else if (pesinat == 1)
            QVERIFY(!TaksitPlani::pesinatiKaydet(m_db, id, g, u"ayse"_s, &error));
        else
            QVERIFY(!TaksitPlani::taksitleriKaydet(m_db, id, g, &error));
        QVERIFY(error.contains(u"bozuk"_s));
        // After the failure no payment row, no cash row, no instalment count and no down payment
        // may remain. An empty Money compares as zero.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme"_s).toInt(), 0);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kasa"_s).toInt(), 0);
        QCOMPARE(scalar(u"SELECT TaksitSayisi FROM kursiyerler"_s).toInt(), 0);
        QCOMPARE(Money::fromVariant(scalar(u"SELECT Pesinat FROM kursiyerler"_s)), Money());
    }
};

QTEST_GUILESS_MAIN(TestTaksitPlani)
#include "tst_taksitplani.moc"
