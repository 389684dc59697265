/*
 * Tests the instalment list queries, list headers, row colours and down-payment processing against
 * a test database that is recreated on start. initTestCase creates one group with two trainees,
 * plus a trainee with no group, each with instalment rows of mixed status and dates. The
 * data-driven tests pass each built Sorgu to liste, which runs it and returns the OTaksitNo
 * column. QtTest runs slots in declaration order, so downPaymentsOnce adds its trainees only after
 * every list and name check has already run against the fixed data set.
 */
#include "data/Money.h"
#include "data/Schema.h"
#include "mainwindow/InstalmentLists.h"
#include "support/TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;
using namespace InstalmentLists;

// The instalment lists, their headers and colours, and the down-payment run.
class TestInstalmentLists : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Group id from initTestCase; kursiyer files every new trainee under it, and downPaymentsOnce
    // processes only this group.
    int m_grup = 0;

    // OKNo values the query lists, in its order.
    QList<int> liste(const Sorgu &s)
    {
        QSqlQuery q(m_db);
        q.prepare(s.sql);
        // Each params key is bound with a leading colon, so the SQL must use :key placeholders.
        // Any exec failure aborts the whole run through qFatal.
        for (auto it = s.params.begin(); it != s.params.end(); ++it)
            q.bindValue(u":"_s + it.key(), it.value());
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        QList<int> out;
        // The column is found once by name, so the query only has to select OTaksitNo under that
        // name.
        const int c = q.record().indexOf(u"OTaksitNo"_s);
        while (q.next())
            out.append(q.value(c).toInt());
        return out;
    }
    // Adds a trainee to m_grup and returns its new id. Pesinat is bound as text, so values such as
    // "250.5" reach the database unrounded.
    int kursiyer(const QString &ad, const char *pesinat = "0")
    {
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO kursiyerler (CuzdanAdiSoyadi, GrupKayitNo, Pesinat) VALUES (?, ?, ?)"_s);
        q.addBindValue(ad);
        q.addBindValue(m_grup);
        q.addBindValue(QString::fromLatin1(pesinat));
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        return q.lastInsertId().toInt();
    }
    // The instalment number doubles as the row's name in the checks.
    void odeme(int kursiyerId, int no, QDate vade, const QVariant &odendi, const char *getirdigi = nullptr,
               QDate getirdigiTarih = {})
    {
        QSqlQuery q(m_db);
        q.prepare(
            u"INSERT INTO odeme (OHKNo, OTaksitNo, OOdemeTarihi, OOdemeMiktari, OOdendiMi, OGetirdigiMiktar, "
            "OGetirdigiTarih) VALUES (?, ?, ?, 100, ?, ?, ?)"_s);
        q.addBindValue(kursiyerId);
        q.addBindValue(no);
        q.addBindValue(vade);
        q.addBindValue(odendi);
        // A missing amount or date is bound as a typed null, so the column stays NULL instead of
        // receiving an empty string or an invalid date.
        q.addBindValue(getirdigi ? QVariant(QString::fromLatin1(getirdigi))
                                 : QVariant(QMetaType::fromType<QString>()));
        q.addBindValue(getirdigiTarih.isValid() ? QVariant(getirdigiTarih)
                                                : QVariant(QMetaType::fromType<QDate>()));
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        QString error;
        QVERIFY2(Schema::ensure(m_db, &error), qPrintable(error));
        QSqlQuery q(m_db);
        QVERIFY(q.exec(u"INSERT INTO grub (GKonusu) VALUES (1)"_s));
        m_grup = q.lastInsertId().toInt();
        // Both names contain ALİ, but only the first starts with it. nameSearch relies on this: 3
        // rows start with ALİ and 5 rows contain it.
        const int ali = kursiyer(u"ALİ YILMAZ"_s);
        const int ayse = kursiyer(u"AYŞE ALİOĞLU"_s);
        const QVariant none(QMetaType::fromType<QString>());
        odeme(ali, 1, QDate(2010, 2, 28), u"Evet"_s, "100", QDate(2010, 3, 1));
        odeme(ali, 2, QDate(2010, 3, 1), u"Hayır"_s);
        odeme(ali, 3, QDate(2010, 3, 31), u"Eksik"_s, "50", QDate(2010, 4, 2));
        // A NULL status must count as both unpaid and partly paid in the state lists.
        odeme(ayse, 4, QDate(2010, 4, 1), none);
        // Due in 2030, so it is unpaid but never overdue on 2011-01-01.
        odeme(ayse, 5, QDate(2030, 1, 1), u"Hayır"_s);
        // a trainee without a group still owes its instalment: it is listed like any other
        QVERIFY(q.exec(u"INSERT INTO kursiyerler (CuzdanAdiSoyadi, GrupKayitNo) VALUES ('GRUPSUZ', 0)"_s));
        odeme(q.lastInsertId().toInt(), 9, QDate(2010, 3, 15), u"Hayır"_s);
    }

    void lists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("Ödenenler") << 0 << QList<int>{1};
        // Sorted by due date: 2 (Mar 1), 9 (Mar 15), 4 (Apr 1), 5 (2030); row 4 has a NULL status.
        QTest::newRow("Ödenmeyenler: empty state too, oldest first") << 1 << QList<int>{2, 9, 4, 5};
        QTest::newRow("Eksik: empty state too") << 2 << QList<int>{3, 4};
        QTest::newRow("Tümü, newest first") << 3 << QList<int>{5, 4, 3, 9, 2, 1};
        // Rows due on Mar 1 and Mar 31 are included, while rows 1 (Feb 28) and 4 (Apr 1) fall
        // outside the range.
        QTest::newRow("due in March, both ends") << 4 << QList<int>{2, 3, 9};
        QTest::newRow("paid in March/April") << 5 << QList<int>{1, 3};
        QTest::newRow("calendar day") << 6 << QList<int>{3};
        QTest::newRow("calendar day without rows") << 7 << QList<int>{};
        // Unpaid or partly paid rows due before the date, oldest first: 2, 9, 3 (Eksik), then 4
        // (NULL). Row 1 is paid and row 5 is not yet due.
        QTest::newRow("overdue on 2011-01-01") << 8 << QList<int>{2, 9, 3, 4};
    }
    void lists()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, rows);
        Sorgu s;
        switch (kind) {
        case 0:
        case 1:
        case 2:
        case 3:
            // Relies on Durum's first four values matching kinds 0 to 3 in order.
            s = durumListesi(Durum(kind));
            break;
        case 4:
            s = tarihAramasi(AramaKolonu::TaksitOdemeTarihi, QDate(2010, 3, 1), QDate(2010, 3, 31));
            break;
        case 5:
            s = tarihAramasi(AramaKolonu::OdendigiTarih, QDate(2010, 3, 1), QDate(2010, 4, 2));
            break;
        case 6:
            s = gunListesi(QDate(2010, 3, 31));
            break;
        case 7:
            s = gunListesi(QDate(2010, 3, 30));
            break;
        default:
            s = gecikenler(QDate(2011, 1, 1));
        }
        QList<int> got = liste(s);
        // Row order is only checked for the state lists and the overdue list, so the search
        // results are sorted before comparing.
        if (kind >= 4 && kind <= 7)
            std::sort(got.begin(), got.end());
        QCOMPARE(got, rows);
    }

    void nameSearch_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("count");
        QTest::newRow("içinde olan") << int(Eslesme::IcindeOlan) << u"ALİ"_s << 5;
        QTest::newRow("ile başlayan") << int(Eslesme::IleBaslayan) << u"ALİ"_s << 3;
        QTest::newRow("aynen") << int(Eslesme::Aynen) << u"AYŞE ALİOĞLU"_s << 2;
        // Quotes and % in the input must match literally and find nothing, which shows the name is
        // bound as a value and not pasted into the SQL.
        QTest::newRow("wildcard typed is a value") << int(Eslesme::Aynen) << u"%' OR '1'='1"_s << 0;
    }
    void nameSearch()
    {
        QFETCH(int, mode);
        QFETCH(QString, value);
        QFETCH(int, count);
        QCOMPARE(liste(adAramasi(value, Eslesme(mode), 0, 100)).size(), count);
        // Replacing 100 with 1 in the last argument must return at most one row.
        QCOMPARE(liste(adAramasi(value, Eslesme(mode), 0, 1)).size(), qMin(count, 1));
    }

    void header_data()
    {
        QTest::addColumn<QString>("kip");
        QTest::addColumn<QString>("text");
        QTest::newRow("paid") << u"Ödenenler"_s << u"Taksitlerini Ödeyen Kursiyerler : 7 Adet"_s;
        QTest::newRow("unpaid") << u"Ödenmeyenler"_s << u"Taksitlerini Ödemeyen Kursiyerler : 7 Adet"_s;
        QTest::newRow("all") << u"Tümü"_s << u"Taksitlerini Ödeyen ve Ödemeyen Kursiyerler : 7 Adet"_s;
        // Only the day and partly-paid headers include the date, formatted dd.MM.yyyy. Every
        // header ends with the count followed by Adet.
        QTest::newRow("day") << u"Tarihli"_s << u"Taksit günü : 05.03.2010 olan Kursiyerler : 7 Adet"_s;
        QTest::newRow("partly") << u"Eksik"_s
                                << u"Eksik Ödeyen Kursiyerler: 05.03.2010 olan Kursiyerler : 7 Adet"_s;
    }
    void header()
    {
        QFETCH(QString, kip);
        QFETCH(QString, text);
        QCOMPARE(baslik(kip, QDate(2010, 3, 5), 7), text);
    }

    void colours()
    {
        // An empty status, Hayır and unknown text all fall back to a red background.
        QCOMPARE(satirRengi(QString()).zemin, QColor(Qt::red));
        QCOMPARE(satirRengi(u"Hayır"_s).zemin, QColor(Qt::red));
        QCOMPARE(satirRengi(u"başka"_s).zemin, QColor(Qt::red));
        QCOMPARE(satirRengi(u"Eksik"_s).zemin, QColor(Qt::yellow));
        QCOMPARE(satirRengi(u"Eksik"_s).yazi, QColor(Qt::black));
        QCOMPARE(satirRengi(u"Evet"_s).yazi, QColor(Qt::white));
        // The exact green shade is not checked, only that it has no red in it.
        QVERIFY(satirRengi(u"Evet"_s).zemin.green() > 0 && satirRengi(u"Evet"_s).zemin.red() == 0);
    }

    // Run twice: the down payment is recorded once; the paid total covers every row.
    void downPaymentsOnce()
    {
        // Down payment 250.5 plus 30 fully paid rows numbered 10 to 39; each row owes 100, of
        // which 10 was brought.
        const int veli = kursiyer(u"VELİ DEMİR"_s, "250.5");
        for (int i = 0; i < 30; ++i)
            odeme(veli, 10 + i, QDate(2011, 1, 1), u"Evet"_s, "10", QDate(2011, 1, 2));
        const int silinmis = kursiyer(u"SİLİNMİŞ"_s, "99");
        // A deleted trainee with a down payment must be skipped completely.
        TestDb::exec(m_db, u"UPDATE kursiyerler SET KaydiSilindi = 'Evet' WHERE id = %1"_s.arg(silinmis));
        QString error;
        auto r = pesinatlariIsle(m_db, {m_grup}, QDate(2024, 5, 6), &error);
        QVERIFY2(r, qPrintable(error));
        // Only VELİ counts as added. The other trainees in the group have a down payment of 0 or
        // are deleted.
        QCOMPARE(r->eklenen, 1);
        r = pesinatlariIsle(m_db, {m_grup}, QDate(2024, 5, 7), &error);
        QVERIFY2(r, qPrintable(error));
        QCOMPARE(r->eklenen, 0);
        // On the second run the down-payment row already exists, so it is counted as skipped
        // instead of being added again.
        QCOMPARE(r->atlanan, 1);
        QSqlQuery q(m_db);
        // High precision keeps the numeric values exact, so the amounts can be compared as Money.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        QVERIFY(q.exec(u"SELECT COUNT(*), MAX(OTaksitNo), MAX(OOdemeTarihi) FROM odeme WHERE OHKNo = %1 "
                       "AND OOdemeMiktari = 250.5"_s.arg(veli)));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        // after the trainee's highest number (rows 10 to 39), never its count + 1
        QCOMPARE(q.value(1).toInt(), 40);
        // The date stays the one from the first run, which confirms the second run wrote nothing.
        QCOMPARE(q.value(2).toDate(), QDate(2024, 5, 6));
        QVERIFY(
            q.exec(u"SELECT OdenenKursUcreti, ToplamKursUcreti, KalanBakiye FROM kursiyerler WHERE id = %1"_s
                       .arg(veli)) &&
            q.next());
        // Paid total: 30 × 10 brought + 250.5 down payment = 550.5.
        QCOMPARE(Money::fromVariant(q.value(0)), *Money::parse(u"550.5"_s));
        // Total fee: 30 × 100 + 250.5 = 3250.5.
        QCOMPARE(Money::fromVariant(q.value(1)), Money::fromLira(30 * 100) + *Money::parse(u"250.5"_s));
        // Remaining balance: 3250.5 − 550.5 = 2700, the same as 3000 − 300, because the down
        // payment appears on both sides.
        QCOMPARE(Money::fromVariant(q.value(2)), Money::fromLira(30 * 100) - Money::fromLira(300));
        QVERIFY(q.exec(u"SELECT COUNT(*) FROM odeme WHERE OHKNo = %1"_s.arg(silinmis)) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestInstalmentLists)
#include "tst_instalmentlists.moc"
