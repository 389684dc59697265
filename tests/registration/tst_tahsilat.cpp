/*
 * Tests payment recording on instalment rows through Tahsilat against a recreated database. Each
 * case builds a trainee with an instalment plan through TaksitPlani, then records payments. It
 * then checks the payment state, the linked cash row, the trainee totals and the register balance.
 * init clears the payment, cash and trainee tables before each case. The receipt counter in kurum
 * is set in initTestCase, and cases that change it put it back to 41. The last case runs two
 * threads, each with its own connection, to show that concurrent saves and receipt numbering
 * neither lose nor duplicate anything.
 */
#include "data/Money.h"
#include "data/RunningNumbers.h"
#include "data/Schema.h"
#include "finance/Kasa.h"
#include "registration/Tahsilat.h"
#include "registration/TaksitPlani.h"
#include "support/TestDb.h"

#include <QSemaphore>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Payments on instalment rows: their state, their cash row, receipts, deletion and
// two PCs paying at the same moment.
class TestTahsilat : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;

    // A bind value is passed only when one is given, so queries without placeholders get an empty
    // bind list.
    QVariant scalar(const QString &sql, const QVariant &bind = {})
    {
        return TestDb::scalar(m_db, sql, bind.isValid() ? QVariantList{bind} : QVariantList{});
    }
    Money money(const QString &sql, const QVariant &bind = {})
    {
        return Money::fromVariant(scalar(sql, bind));
    }

    // A trainee with n cash instalments of `tutar` each; returns their OKNo in order.
    QList<int> planli(int n, qint64 tutar, int *kursiyerId = nullptr)
    {
        // The trainee starts with no down payment and no instalment count. The plan below provides
        // the instalments.
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO kursiyerler (CuzdanAdiSoyadi, CuzdanTCKimlikNo, Pesinat, TaksitSayisi) "
                  "VALUES (?, ?, 0, 0)"_s);
        q.addBindValue(u"ŞÜKRÜ IŞIKOĞLU"_s);
        q.addBindValue(u"10000000146"_s);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        const int id = q.lastInsertId().toInt();
        TaksitPlaniGirdisi g;
        // The course total is n times the amount, so each of the n instalments is `tutar`. For
        // example, 3 × 300 gives a 900 total.
        g.toplamKursUcreti = Money::fromLira(tutar * n);
        g.taksitSayisi = n;
        g.ilkTaksitTarihi = QDate(2025, 1, 10);
        g.taksitTuru = u"Nakit"_s;
        QString error;
        if (!TaksitPlani::taksitleriKaydet(m_db, id, g, &error))
            qFatal("%s", qPrintable(error));
        // The trainee id is reported only when the caller asks for it.
        if (kursiyerId)
            *kursiyerId = id;
        QList<int> out;
        // Ordering by instalment number makes out[0] the first instalment.
        q.prepare(u"SELECT OKNo FROM odeme WHERE OHKNo = ? ORDER BY OTaksitNo"_s);
        q.addBindValue(id);
        q.exec();
        while (q.next())
            out.append(q.value(0).toInt());
        return out;
    }
    // The date and description are fixed, because steps() checks both on the cash row.
    static TahsilatGirdisi odeme(int okNo, qint64 lira, const QString &tur = u"Nakit"_s)
    {
        TahsilatGirdisi g;
        g.okNo = okNo;
        g.getirdigiMiktar = Money::fromLira(lira);
        g.getirdigiTarih = QDate(2025, 1, 12);
        g.tahsilatTuru = tur;
        g.aciklama = u"1. taksit"_s;
        return g;
    }
    // The condition is pasted into the SQL as text. The default "1 = 1" counts every cash row,
    // deleted ones included.
    int kasaSayisi(const QString &where = u"1 = 1"_s)
    {
        return scalar(u"SELECT COUNT(*) FROM kasa WHERE "_s + where).toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Schema::ensure runs after the recreate, so tables and columns that the code under test
        // needs exist before any case.
        TestDb::recreate();
        m_db = TestDb::open();
        QString error;
        QVERIFY2(Schema::ensure(m_db, &error), qPrintable(error));
        // Receipts are drawn from series AB with the counter at 41, so the first receipt number is
        // 42.
        TestDb::exec(m_db, u"UPDATE kurum SET KurumKMakbuzSeri = 'AB', KurumKMakbuzNo = 41"_s);
    }
    void init()
    {
        // The failing trigger from failingCashInsertWritesNothing is dropped first. Otherwise
        // every later cash insert would fail.
        TestDb::exec(m_db, u"DROP TRIGGER IF EXISTS kasa_fail"_s);
        TestDb::exec(m_db, u"DELETE FROM odeme"_s);
        TestDb::exec(m_db, u"DELETE FROM kasa"_s);
        TestDb::exec(m_db, u"DELETE FROM kursiyerler"_s);
    }

    // Each step stores the total brought so far on the same row, as the clerk does.
    void steps_data()
    {
        // Each entry is the total brought so far on the same row, not an increment.
        QTest::addColumn<QList<qint64>>("getirdigi");
        QTest::addColumn<QString>("tur");
        // Expected OOdendiMi after each step: "Evet" when the due amount is met or passed, "Eksik"
        // when part is paid, "Hayır" when nothing is.
        QTest::addColumn<QStringList>("durumlar");
        // Expected effect on the cash row after each step. canliKasa is the number of undeleted
        // cash rows at the end.
        QTest::addColumn<QList<int>>("kasaSonuclari");
        QTest::addColumn<int>("canliKasa");
        using K = TahsilatSonucu::Kasa;
        QTest::newRow("paid in full")
            << QList<qint64>{300} << u"Nakit"_s << QStringList{u"Evet"_s} << QList<int>{int(K::Eklendi)} << 1;
        // 100 adds a cash row. Raising the total to 300 corrects that same row instead of adding a
        // second one.
        QTest::newRow("part, then the rest: one cash row corrected")
            << QList<qint64>{100, 300} << u"Nakit"_s << QStringList{u"Eksik"_s, u"Evet"_s}
            << QList<int>{int(K::Eklendi), int(K::Duzeltildi)} << 1;
        // 400 against 300 due still counts as paid. The trainee's remaining balance then goes to
        // −100.
        QTest::newRow("more than due") << QList<qint64>{400} << u"Kredi Kartı"_s << QStringList{u"Evet"_s}
                                       << QList<int>{int(K::Eklendi)} << 1;
        QTest::newRow("card company: never a cash row")
            << QList<qint64>{300} << u"T. Kredi Kartı"_s << QStringList{u"Evet"_s} << QList<int>{int(K::Yok)}
            << 0;
        QTest::newRow("nothing brought")
            << QList<qint64>{0} << u"Nakit"_s << QStringList{u"Hayır"_s} << QList<int>{int(K::Yok)} << 0;
        QTest::newRow("taken back to 0: cash row marked deleted")
            << QList<qint64>{300, 0} << u"Nakit"_s << QStringList{u"Evet"_s, u"Hayır"_s}
            << QList<int>{int(K::Eklendi), int(K::Silindi)} << 0;
        // After the row was marked deleted at 0, paying 250 creates a fresh cash row rather than
        // reviving the deleted one.
        QTest::newRow("paid again after taking back: a new cash row")
            << QList<qint64>{300, 0, 250} << u"Nakit"_s << QStringList{u"Evet"_s, u"Hayır"_s, u"Eksik"_s}
            << QList<int>{int(K::Eklendi), int(K::Silindi), int(K::SilinmisYeni)} << 1;
    }
    void steps()
    {
        QFETCH(QList<qint64>, getirdigi);
        QFETCH(QString, tur);
        QFETCH(QStringList, durumlar);
        QFETCH(QList<int>, kasaSonuclari);
        QFETCH(int, canliKasa);
        int kid = 0;
        // A single instalment of 300 per row. kid receives the trainee id for the totals checks.
        const int okNo = planli(1, 300, &kid).value(0);
        for (int i = 0; i < getirdigi.size(); ++i) {
            // Each step saves the same instalment again with the new running total.
            const TahsilatSonucu r = Tahsilat::kaydet(m_db, odeme(okNo, getirdigi[i], tur), u"ayse"_s);
            QVERIFY2(r.ok, qPrintable(r.hata));
            QCOMPARE(r.odendiMi, durumlar[i]);
            QCOMPARE(int(r.kasa), kasaSonuclari[i]);
            // The returned state must also be what the row now holds.
            QCOMPARE(scalar(u"SELECT OOdendiMi FROM odeme WHERE OKNo = ?"_s, okNo).toString(), durumlar[i]);
        }
        // The last total brought is what the cash row, the register and the trainee's paid total
        // must all show.
        const Money son = Money::fromLira(getirdigi.last());
        QCOMPARE(kasaSayisi(u"SilindiMi = 'Hayır'"_s), canliKasa);
        if (canliKasa) {
            // the live cash row points at the payment and the payment at it
            QSqlQuery q(m_db);
            // High precision returns the decimal columns without a round trip through double, so
            // Money compares exact amounts.
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            QVERIFY(q.exec(u"SELECT k.giris_tutari, k.kalan_tutari, k.cikis_tutari, k.satislar_id, k.musid, "
                           "k.odeme_tipi, k.islem_aciklamasi, k.tarih, o.OKNo FROM kasa k "
                           "JOIN odeme o ON o.OTaksitKasaNo = k.id WHERE k.SilindiMi = 'Hayır'"_s));
            QVERIFY(q.next());
            QCOMPARE(Money::fromVariant(q.value(0)), son);
            QCOMPARE(Money::fromVariant(q.value(1)), son);
            QCOMPARE(Money::fromVariant(q.value(2)), Money());
            QCOMPARE(q.value(3).toInt(), okNo);
            QCOMPARE(q.value(4).toInt(), kid);
            QCOMPARE(q.value(5).toString(), tur);
            QCOMPARE(q.value(6).toString(), u"1. taksit"_s);
            QCOMPARE(q.value(7).toDate(), QDate(2025, 1, 12));
            QCOMPARE(q.value(8).toInt(), okNo);
        }
        // the register's balance and the trainee's totals agree with the rows
        const Money nakitte = (canliKasa && tur == u"Nakit"_s) ? son : Money();
        // Only a live cash row paid in "Nakit" adds to the register balance. In the card row with
        // 400, the cash row exists but the balance stays 0.
        QCOMPARE(Kasa::DevirTutariniHesapla(m_db, false), std::optional<Money>(nakitte));
        QCOMPARE(money(u"SELECT OdenenKursUcreti FROM kursiyerler WHERE id = ?"_s, kid), son);
        // Remaining balance is 300 minus the last total. For example, 100 leaves 200, and 400
        // leaves −100.
        QCOMPARE(money(u"SELECT KalanBakiye FROM kursiyerler WHERE id = ?"_s, kid),
                 Money::fromLira(300) - son);
    }

    // Price x quantity: set without a question when nothing or the same was due,
    // otherwise the question shows both amounts.
    void priceTimesQuantity_data()
    {
        QTest::addColumn<QString>("eski");
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("miktar");
        QTest::addColumn<QString>("yeni");
        QTest::addColumn<QString>("soru");
        // toSqlString writes four decimals, so 250 × 2 is expected as "500.0000".
        QTest::newRow("nothing due yet") << QString() << u"250"_s << u"2"_s << u"500.0000"_s << QString();
        QTest::newRow("same amount") << u"500"_s << u"250"_s << u"2"_s << u"500.0000"_s << QString();
        // 0.0003 × 0.5 is 0.00015. At four decimals this is half a unit, and it rounds to the even
        // 0.0002.
        QTest::newRow("half a unit, rounded to even")
            << QString() << u"0.0003"_s << u"0.5"_s << u"0.0002"_s << QString();
        // When the old and new amounts differ, no amount is returned. The question shows both
        // amounts in Turkish format.
        QTest::newRow("different: ask")
            << u"400"_s << u"250"_s << u"2"_s << QString()
            << u"ESKİ ödeme miktarı: 400,00 TL, YENİ ödeme miktarı: 500,00 TL olan değer ile değiştirilsin mi?"_s;
    }
    void priceTimesQuantity()
    {
        QFETCH(QString, eski);
        QFETCH(QString, fiyat);
        QFETCH(QString, miktar);
        QFETCH(QString, yeni);
        QFETCH(QString, soru);
        QString sorulan;
        // An empty old value stands for nothing due yet. Price and quantity are always parseable
        // in these rows, so they are dereferenced directly.
        const auto r = Tahsilat::fiyatMiktarTutari(eski.isEmpty() ? std::nullopt : Money::parse(eski),
                                                   *Money::parse(fiyat), *Money::parse(miktar), &sorulan);
        // No returned amount is compared as an empty string.
        QCOMPARE(r ? r->toSqlString() : QString(), yeni);
        QCOMPARE(sorulan, soru);
    }

    void refused_data()
    {
        QTest::addColumn<qint64>("lira");
        QTest::addColumn<QDate>("tarih");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("negative") << qint64(-5) << QDate(2025, 1, 12)
                                  << u"Getirdiği miktar negatif olamaz!"_s;
        QTest::newRow("no date") << qint64(100) << QDate() << u"Getirdiği Tarih girilmelidir!"_s;
    }
    // Each refused input must leave the row and the cash table exactly as the plan created them.
    void refused()
    {
        QFETCH(qint64, lira);
        QFETCH(QDate, tarih);
        QFETCH(QString, mesaj);
        const int okNo = planli(1, 300).value(0);
        TahsilatGirdisi g = odeme(okNo, lira);
        g.getirdigiTarih = tarih;
        const TahsilatSonucu r = Tahsilat::kaydet(m_db, g, u"ayse"_s);
        QVERIFY(!r.ok);
        QCOMPARE(r.hata, mesaj);
        // The paid amount stays NULL, meaning nothing was written to the payment row.
        QVERIFY(scalar(u"SELECT OGetirdigiMiktar FROM odeme"_s).isNull());
        QCOMPARE(kasaSayisi(), 0);
    }

    // A cash row deleted from the cash list is never brought back to life by a
    // correction; one removed from the table is reported, not passed over.
    void cashRowGoneOrDeleted()
    {
        // Two instalments are each paid 100, giving two cash rows. The first is then marked
        // deleted and the second is removed outright.
        const QList<int> rows = planli(2, 300);
        QVERIFY(Tahsilat::kaydet(m_db, odeme(rows[0], 100), u"ayse"_s).ok);
        QVERIFY(Tahsilat::kaydet(m_db, odeme(rows[1], 100), u"ayse"_s).ok);
        const int eski0 = scalar(u"SELECT OTaksitKasaNo FROM odeme WHERE OKNo = ?"_s, rows[0]).toInt();
        const int eski1 = scalar(u"SELECT OTaksitKasaNo FROM odeme WHERE OKNo = ?"_s, rows[1]).toInt();
        TestDb::exec(m_db, u"UPDATE kasa SET SilindiMi = 'Evet' WHERE id = %1"_s.arg(eski0));
        TestDb::exec(m_db, u"DELETE FROM kasa WHERE id = %1"_s.arg(eski1));

        // Correcting the first row to 300 must not revive its deleted cash row. A new one is made,
        // and the old one keeps 100 and its deleted mark.
        const TahsilatSonucu yeni = Tahsilat::kaydet(m_db, odeme(rows[0], 300), u"ayse"_s);
        QVERIFY2(yeni.ok, qPrintable(yeni.hata));
        QCOMPARE(yeni.kasa, TahsilatSonucu::Kasa::SilinmisYeni);
        QVERIFY(yeni.kasaId != eski0);
        QCOMPARE(money(u"SELECT giris_tutari FROM kasa WHERE id = ?"_s, eski0), Money::fromLira(100));
        QCOMPARE(scalar(u"SELECT SilindiMi FROM kasa WHERE id = ?"_s, eski0).toString(), u"Evet"_s);
        QCOMPARE(scalar(u"SELECT OTaksitKasaNo FROM odeme WHERE OKNo = ?"_s, rows[0]).toInt(), yeni.kasaId);

        // The second row's cash row is gone, so the save still succeeds. It reports the missing
        // cash number, and the payment becomes "Evet" anyway.
        const TahsilatSonucu kayip = Tahsilat::kaydet(m_db, odeme(rows[1], 300), u"ayse"_s);
        QVERIFY2(kayip.ok, qPrintable(kayip.hata));
        QCOMPARE(kayip.kasa, TahsilatSonucu::Kasa::Bulunamadi);
        QCOMPARE(kayip.mesaj(), u"Bu ödemenin kasa hareketi bulunamadı! Kasa No:"_s + QString::number(eski1));
        QCOMPARE(scalar(u"SELECT OOdendiMi FROM odeme WHERE OKNo = ?"_s, rows[1]).toString(), u"Evet"_s);
        // Two rows remain in all: the first row's old deleted cash row and its new one. No cash
        // row is added for the second instalment.
        QCOMPARE(kasaSayisi(), 2);
    }

    void deleteMarksCashRow()
    {
        int kid = 0;
        // Three instalments of 300 make a 900 course total. Only the middle one is paid.
        const QList<int> rows = planli(3, 300, &kid);
        QVERIFY(Tahsilat::kaydet(m_db, odeme(rows[1], 300), u"ayse"_s).ok);
        const int kasaId = scalar(u"SELECT OTaksitKasaNo FROM odeme WHERE OKNo = ?"_s, rows[1]).toInt();
        QString error;
        // Deleting the payment removes the instalment row itself and marks its cash row deleted.
        QVERIFY2(Tahsilat::sil(m_db, rows[1], &error), qPrintable(error));
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme WHERE OKNo = ?"_s, rows[1]).toInt(), 0);
        QCOMPARE(scalar(u"SELECT SilindiMi FROM kasa WHERE id = ?"_s, kasaId).toString(), u"Evet"_s);
        // The course total drops by the deleted instalment, from 900 to 600. The paid total and
        // the register balance return to 0.
        QCOMPARE(money(u"SELECT ToplamKursUcreti FROM kursiyerler WHERE id = ?"_s, kid),
                 Money::fromLira(600));
        QCOMPARE(money(u"SELECT OdenenKursUcreti FROM kursiyerler WHERE id = ?"_s, kid), Money());
        QCOMPARE(*Kasa::DevirTutariniHesapla(m_db, false), Money());
        // A second delete of the same row fails with its own message.
        QVERIFY(!Tahsilat::sil(m_db, rows[1], &error));
        QCOMPARE(error, u"Ödeme satırı bulunamadı!"_s);
    }

    // A failing cash insert leaves the payment as it was: no payment without cash.
    void failingCashInsertWritesNothing()
    {
        int kid = 0;
        const int okNo = planli(1, 300, &kid).value(0);
        // This trigger makes every cash insert fail, so the payment update must be undone along
        // with it.
        TestDb::exec(m_db, u"CREATE TRIGGER kasa_fail BEFORE INSERT ON kasa FOR EACH ROW "
                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kasa bozuk'"_s);
        const TahsilatSonucu r = Tahsilat::kaydet(m_db, odeme(okNo, 300), u"ayse"_s);
        QVERIFY(!r.ok);
        QVERIFY2(r.hata.contains(u"kasa bozuk"_s), qPrintable(r.hata));
        QVERIFY(scalar(u"SELECT OGetirdigiMiktar FROM odeme"_s).isNull());
        // The row keeps its initial state: NULL amount, "Hayır" and no cash number.
        QCOMPARE(scalar(u"SELECT OOdendiMi FROM odeme"_s).toString(), u"Hayır"_s);
        QCOMPARE(scalar(u"SELECT OTaksitKasaNo FROM odeme"_s).toInt(), 0);
        QCOMPARE(money(u"SELECT OdenenKursUcreti FROM kursiyerler WHERE id = ?"_s, kid), Money());
        QCOMPARE(kasaSayisi(), 0);
    }

    void receipt()
    {
        const QList<int> rows = planli(2, 300);
        // 1250 is brought against a 300 instalment. The receipt words follow the amount brought.
        QVERIFY(Tahsilat::kaydet(m_db, odeme(rows[0], 1250), u"ayse"_s).ok);
        QString error;
        QVERIFY2(Tahsilat::makbuzYaziyla(m_db, rows[0], &error), qPrintable(error));
        QCOMPARE(scalar(u"SELECT OYaziyla FROM odeme WHERE OKNo = ?"_s, rows[0]).toString(),
                 u"BinİkiYüzElliTL"_s);
        // Numbering draws 42 and then 43 from the counter set to 41 in initTestCase.
        const auto a = Tahsilat::makbuzNumarala(m_db, rows[0], &error);
        const auto b = Tahsilat::makbuzNumarala(m_db, rows[1], &error);
        QVERIFY2(a && b, qPrintable(error));
        QCOMPARE(a->no, u"42"_s);
        QCOMPARE(b->no, u"43"_s);
        QCOMPARE(a->seri, u"AB"_s);
        QCOMPARE(RunningNumbers::current(m_db, RunningNumbers::Counter::MakbuzNo), std::optional<qint64>(43));
        QCOMPARE(scalar(u"SELECT OTahsilatMakbuzuNo FROM odeme WHERE OKNo = ?"_s, rows[1]).toString(),
                 u"43"_s);
        // printed again: the same number, none drawn
        const auto again = Tahsilat::makbuzNumarala(m_db, rows[0], &error);
        QVERIFY2(again, qPrintable(error));
        QCOMPARE(again->no, u"42"_s);
        QCOMPARE(again->seri, u"AB"_s);
        QCOMPARE(RunningNumbers::current(m_db, RunningNumbers::Counter::MakbuzNo), std::optional<qint64>(43));
        QCOMPARE(scalar(u"SELECT OTahsilatMakbuzuSeri FROM odeme WHERE OKNo = ?"_s, rows[1]).toString(),
                 u"AB"_s);
        // The counter goes back to 41, because init does not reset the kurum row.
        TestDb::exec(m_db, u"UPDATE kurum SET KurumKMakbuzNo = 41"_s);
    }

    // Two PCs paying rows of the same trainee at the same moment, each then numbering
    // the receipt: every save goes through, no number comes twice, and every payment
    // has exactly its cash row.
    void twoPcsPayingAtOnce()
    {
        constexpr int N = 50;
        int kid = 0;
        // 50 instalments of 100 each. The counter is set to 0 so the receipts must be exactly 1 to
        // 50.
        const QList<int> rows = planli(N, 100, &kid);
        QCOMPARE(rows.size(), N);
        TestDb::exec(m_db, u"UPDATE kurum SET KurumKMakbuzNo = 0"_s);

        // Each thread opens its connection, signals `hazir`, then waits on `basla`. Both loops
        // therefore begin only after both connections exist.
        QSemaphore hazir;
        QSemaphore basla;
        // Each thread writes only to its own slot of these arrays, so the threads share no list.
        QStringList hatalar[2];
        QStringList numaralar[2];
        auto pc = [&](int which) {
            const QString name = u"pc%1"_s.arg(which);
            {
                QSqlDatabase db = TestDb::open(name);
                hazir.release();
                basla.acquire();
                // Thread 0 takes the even indices and thread 1 the odd ones, so every instalment
                // is paid exactly once.
                for (int i = which; i < N; i += 2) {
                    const TahsilatSonucu r = Tahsilat::kaydet(db, odeme(rows[i], 100), name);
                    if (!r.ok)
                        hatalar[which] << r.hata;
                    QString error;
                    if (const auto m = Tahsilat::makbuzNumarala(db, rows[i], &error))
                        numaralar[which] << m->no;
                    else
                        hatalar[which] << error;
                }
                // The connection handle goes out of scope before removeDatabase, as Qt needs when
                // a named connection is removed.
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        };
        QThread *a = QThread::create(pc, 0);
        QThread *b = QThread::create(pc, 1);
        a->start();
        b->start();
        // The main thread waits until both connections are open, then releases both threads
        // together.
        hazir.acquire(2);
        basla.release(2);
        // Each thread gets up to two minutes to finish before the test fails.
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        delete a;
        delete b;

        QVERIFY2(hatalar[0].isEmpty() && hatalar[1].isEmpty(),
                 qPrintable((hatalar[0] + hatalar[1]).join(u"; ")));
        const QStringList hepsi = numaralar[0] + numaralar[1];
        QCOMPARE(hepsi.size(), N);
        // 50 numbers that form a set of 50 means no receipt number was given twice.
        QCOMPARE(QSet<QString>(hepsi.begin(), hepsi.end()).size(), N);
        QCOMPARE(RunningNumbers::current(m_db, RunningNumbers::Counter::MakbuzNo), std::optional<qint64>(N));
        QCOMPARE(scalar(u"SELECT COUNT(DISTINCT OTahsilatMakbuzuNo) FROM odeme"_s).toInt(), N);

        // every payment has its cash row and every cash row its payment, both ways
        QCOMPARE(kasaSayisi(), N);
        // The join demands that each payment's cash row points back to it and holds the same
        // amount.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme o JOIN kasa k ON k.id = o.OTaksitKasaNo "
                        "AND k.satislar_id = o.OKNo AND k.giris_tutari = o.OGetirdigiMiktar"_s)
                     .toInt(),
                 N);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme WHERE OOdendiMi = 'Evet'"_s).toInt(), N);
        QCOMPARE(money(u"SELECT OdenenKursUcreti FROM kursiyerler WHERE id = ?"_s, kid),
                 Money::fromLira(100 * N));
        // 50 × 100 paid against a 5000 total leaves nothing remaining.
        QCOMPARE(money(u"SELECT KalanBakiye FROM kursiyerler WHERE id = ?"_s, kid), Money());
        // The counter goes back to 41 for any case that runs afterwards.
        TestDb::exec(m_db, u"UPDATE kurum SET KurumKMakbuzNo = 41"_s);
    }
};

QTEST_GUILESS_MAIN(TestTahsilat)
#include "tst_tahsilat.moc"
