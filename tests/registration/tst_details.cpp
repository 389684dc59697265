/*
 * Exercises the registration form's three detail tabs against a freshly recreated test database.
 * It checks the VAT arithmetic of a book line and the books tab's product lookup, save, footer
 * total and confirmed delete. It also checks that the exam-result and absence tabs add, save and
 * show only the current trainee's rows. initTestCase seeds two products, two exam names, two
 * trainees and one absence for the second trainee, then keeps both trainee ids. Each test opens
 * the form lazily; cleanup closes it answering No and puts the trainees dataset back on its first
 * row.
 */
#include "data/DataModule.h"
#include "data/Money.h"
#include "registration/BookLine.h"
#include "registration/screens/KayitDetaySayfasi.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "session/Oturum.h"
#include "support/MessageBoxWatcher.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/MessageBoxSink.h"

#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Books given, unit exam results and absences: the three detail tabs of the form.
class TestDetails : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Built in initTestCase over the test database and parented to the test object, so it lives
    // for the whole run.
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    // Gives the form's questions the queued answers and records the texts and captions of every
    // box shown.
    MessageBoxWatcher *m_boxes = nullptr;
    // Id of the trainee read from row 0 of the trainees dataset, whose name the books test expects
    // to be "Ali Veli".
    QVariant m_trainee;
    QVariant m_other;
    // A QPointer, so once a closed form is deleted it reads null and form() builds a new one.
    QPointer<Tkpx_Kayit_Formu> m_form;

    Tkpx_Kayit_Formu *form()
    {
        // The form is made on first use and again after each cleanup has deleted it.
        if (!m_form)
            m_form = new Tkpx_Kayit_Formu(*m_dm);
        return m_form;
    }
    KayitDetaySayfasi *open(Tkpx_Kayit_Formu::Sayfa page)
    {
        // Editing starts on the current trainee before the tab is chosen; detay() then returns
        // that tab's page object.
        form()->kayitDuzenle();
        form()->sayfalar()->setCurrentIndex(page);
        return form()->detay(page);
    }
    // Counts stored rows of one detail table for one trainee, independent of the form's datasets.
    int count(const QString &table, const QVariant &trainee)
    {
        QSqlQuery q(m_db);
        // The table name is one of the test's own literals.
        q.prepare(u"SELECT COUNT(*) FROM %1 WHERE kursiyerler_id = ?"_s.arg(table));
        q.addBindValue(trainee);
        // A failed query or a missing result row gives -1, so a comparison with a real count fails
        // instead of matching zero.
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        // The login name is set before the data module is built over the session.
        oturum().GirisAdi = u"mudur"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &oturum());
        m_boxes = new MessageBoxWatcher(this);
        TestDb::exec(m_db,
                     u"INSERT INTO urunler (stok_kodu, stok_adi, kdv, satis_fiyati, alis_fiyati) VALUES "
                     u"('K001', 'Bilgisayar Kitabı', 8, 50, 30), ('K002', 'Muhasebe Seti', 18, 11.80, 9)"_s);
        TestDb::exec(m_db,
                     u"INSERT INTO unite_sinav_adlari (unite_sinav_adi) VALUES ('1. Ünite'), ('2. Ünite')"_s);
        TestDb::exec(m_db, u"INSERT INTO kursiyerler (CuzdanAdi, CuzdanSoyadi, CuzdanAdiSoyadi) VALUES "
                           u"('Ali', 'Veli', 'Ali Veli'), ('Başka', 'Kişi', 'Başka Kişi')"_s);
        // The two trainee ids are read from the opened dataset rows 0 and 1, so the tests depend
        // on the dataset's row order.
        QVERIFY(m_dm->ZQuery_Kursiyerler->open());
        m_trainee = m_dm->ZQuery_Kursiyerler->value(0, u"id"_s);
        m_other = m_dm->ZQuery_Kursiyerler->value(1, u"id"_s);
        // The absence belongs to the other trainee, so switching rows in the absences case must
        // show a non-empty set that differs from the first trainee's.
        TestDb::exec(m_db,
                     u"INSERT INTO kursiyerler_gelmedigi_gunler (kursiyerler_id, Gelmedigi_Tarih) VALUES "
                     u"(%1, '2026-02-02')"_s.arg(m_other.toInt()));
    }

    void cleanup()
    {
        if (Tkpx_Kayit_Formu *f = m_form) {
            // Closing may ask whether to save; answering No drops whatever edit the test left
            // open.
            m_boxes->answers = {false};
            f->close();
            // Runs the pending deleteLater, so m_form is null before the next test calls form().
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        m_boxes->clear();
        m_boxes->answers.clear();
        // examResultsAndAbsences moves between trainees; every test starts again on the first one.
        m_dm->ZQuery_Kursiyerler->first();
    }

    // Prices include VAT. In "example", 11.80 at 18% gives a net of 11.80 / 1.18 = 10.00 and VAT
    // of 1.80. Two units give 3.60 VAT and a total of 23.60. In "rounded", 10 / 1.08 = 9.2593 to
    // four places. In "fractional quantity", 20 at 25% gives 16 + 4, and half a unit gives 2 VAT
    // and 10 in total.
    void lineCalculation_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("vatTotal");
        QTest::addColumn<QString>("total");
        QTest::newRow("example") << u"11.80"_s << u"18"_s << u"2"_s << u"10.00"_s << u"1.80"_s << u"3.60"_s
                                 << u"23.60"_s;
        QTest::newRow("no vat") << u"50"_s << u"0"_s << u"3"_s << u"50"_s << u"0"_s << u"0"_s << u"150"_s;
        QTest::newRow("rounded") << u"10"_s << u"8"_s << u"1"_s << u"9.2593"_s << u"0.7407"_s << u"0.7407"_s
                                 << u"10"_s;
        QTest::newRow("fractional quantity")
            << u"20"_s << u"25"_s << u"0.5"_s << u"16"_s << u"4"_s << u"2"_s << u"10"_s;
    }
    void lineCalculation()
    {
        // Dereferences the parse result, so every literal in the data table has to parse.
        const auto m = [](const QString &s) { return *Money::parse(s); };
        QFETCH(QString, price);
        QFETCH(QString, rate);
        QFETCH(QString, quantity);
        const BookLine l = BookLine::compute(m(price), m(rate), m(quantity));
        QFETCH(QString, net);
        QFETCH(QString, vat);
        QFETCH(QString, vatTotal);
        QFETCH(QString, total);
        // Amounts are compared as plain text at four decimals, the precision the expected values
        // are written in.
        QCOMPARE(l.kdvsizBirimFiyati.toPlain(4), m(net).toPlain(4));
        QCOMPARE(l.kdvTutari.toPlain(4), m(vat).toPlain(4));
        QCOMPARE(l.kdvTutariToplami.toPlain(4), m(vatTotal).toPlain(4));
        QCOMPARE(l.tutari.toPlain(4), m(total).toPlain(4));
    }

    void booksChosenAndStored()
    {
        KayitDetaySayfasi *p = open(Tkpx_Kayit_Formu::KitaplarSayfa);
        QVERIFY(p);
        // The first trainee has no books in the seeded data, so the tab opens empty.
        QCOMPARE(p->dataset()->recordCount(), 0);
        // A new line is filled from the current trainee: its id and its full name as the account
        // name.
        QVERIFY(p->ekle());
        Dataset *b = p->dataset();
        QCOMPARE(b->value(u"kursiyerler_id"_s), m_trainee);
        QCOMPARE(b->text(u"cari_adi"_s), u"Ali Veli"_s);
        b->setValue(u"stok_adi"_s, u"Bilgisayar Kitabı"_s);
        // urunSecildi looks the product up by the name typed into stok_adi and fills in the code,
        // the unit, the price and the line total.
        p->urunSecildi();
        QCOMPARE(b->text(u"stok_kodu"_s), u"K001"_s);
        QCOMPARE(b->text(u"birimi"_s), u"Adet"_s);
        QCOMPARE(Money::fromVariant(b->value(u"birim_fiyati"_s)), Money::fromLira(50));
        QCOMPARE(Money::fromVariant(b->value(u"tutari"_s)), Money::fromLira(50));
        QCOMPARE(b->text(u"ucreti_odendi_mi"_s), u"Hayır"_s);
        QVERIFY(!b->isEditing()); // the line calculation posts
        b->setValue(u"miktar"_s, QVariant::fromValue(Money::fromLira(3)));
        // Recalculation after changing the quantity gives 3 × 50 = 150.
        p->satirHesapla();
        QCOMPARE(Money::fromVariant(b->value(u"tutari"_s)), Money::fromLira(150));

        // A name without a product leaves the code empty and the price 0.
        QVERIFY(p->ekle());
        b->setValue(u"stok_adi"_s, u"Olmayan Ürün"_s);
        // With no matching product, the code stays empty and the price is Money().
        p->urunSecildi();
        QVERIFY(b->text(u"stok_kodu"_s).isEmpty());
        QCOMPARE(Money::fromVariant(b->value(u"birim_fiyati"_s)), Money());
        // Saving stores both lines, so the trainee has two rows.
        QVERIFY(p->kaydet());
        QCOMPARE(count(u"kursiyerler_verilenkitaplar"_s, m_trainee), 2);
        QSqlQuery q(m_db);
        // The lowest id is the first line, the K001 book with quantity 3.
        QVERIFY(q.exec(
            u"SELECT tutari, miktar, stok_kodu FROM kursiyerler_verilenkitaplar ORDER BY id LIMIT 1"_s));
        QVERIFY(q.next());
        QCOMPARE(Money::fromVariant(q.value(0)), Money::fromLira(150));
        QCOMPARE(Money::fromVariant(q.value(1)), Money::fromLira(3));
        QCOMPARE(q.value(2).toString(), u"K001"_s);
        // The footer sums tutari: 150 + 0 from the unmatched line = 150.
        QCOMPARE(p->grid()->footerValue(u"tutari"_s).value<Money>(), Money::fromLira(150));

        // Deleting asks; No keeps the row, Yes removes it.
        m_boxes->answers = {false};
        // sil returns false when the user answers No, and the row count stays at 2.
        QVERIFY(!p->sil());
        QCOMPARE(m_boxes->texts.value(0), u"Verilen kitabı silmek istiyormusunuz ?"_s);
        QCOMPARE(m_boxes->captions.value(0), u"Silme Onayı"_s);
        QCOMPARE(count(u"kursiyerler_verilenkitaplar"_s, m_trainee), 2);
        m_boxes->answers = {true};
        QVERIFY(p->sil());
        QCOMPARE(count(u"kursiyerler_verilenkitaplar"_s, m_trainee), 1);
    }

    void examResultsAndAbsences_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("exam results")
            << int(Tkpx_Kayit_Formu::SinavSonuclariSayfa) << u"kursiyerler_sinav_sonuclari"_s
            << u"AldigiNot"_s << QVariant(u"85"_s);
        QTest::newRow("absences") << int(Tkpx_Kayit_Formu::GelmedigiGunlerSayfa)
                                  << u"kursiyerler_gelmedigi_gunler"_s << u"Gelmedigi_Tarih"_s
                                  << QVariant(QDate(2026, 3, 4));
    }
    void examResultsAndAbsences()
    {
        QFETCH(int, page);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        // The page is carried as an int in the data table and cast back to the enum.
        KayitDetaySayfasi *p = open(Tkpx_Kayit_Formu::Sayfa(page));
        // Only this trainee's rows are shown.
        QCOMPARE(p->dataset()->recordCount(), count(table, m_trainee));
        const int before = count(table, m_trainee);
        QVERIFY(p->ekle());
        QCOMPARE(p->dataset()->value(u"kursiyerler_id"_s), m_trainee);
        p->dataset()->setValue(field, value);
        QVERIFY(p->kaydet());
        QCOMPARE(count(table, m_trainee), before + 1);
        // "Sil" belongs to the books tab only.
        QVERIFY(!p->sil());
        QCOMPARE(count(table, m_trainee), before + 1);
        // Moving to another trainee reloads the tab with that trainee's rows.
        QVERIFY(m_dm->ZQuery_Kursiyerler->setCurrentRow(1));
        QCOMPARE(p->dataset()->recordCount(), count(table, m_other));
        // Returns to the first trainee so later rows of this data-driven test start from it.
        QVERIFY(m_dm->ZQuery_Kursiyerler->setCurrentRow(0));
    }
};

QTEST_MAIN(TestDetails)
#include "tst_details.moc"
