/*
 * Checks the cash-register arithmetic of Kasa on a recreated test database: the remaining amount
 * of one entry, and the carry-over summed over table rows. initTestCase runs first, so row() and
 * carryOver can use the connection it opens and the schema it ensures. Results are compared as
 * four-decimal SQL text, so the sign and rounding of each sum are checked exactly.
 */
#include "data/Money.h"
#include "data/Schema.h"
#include "finance/Kasa.h"
#include "support/TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Cash register rules and the carry-over amount.
class TestKasa : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;

    // Inserts one kasa row. A null pointer for an amount binds a typed null string, so the column
    // is stored as SQL NULL rather than as an empty string or zero.
    void row(const char *giris, const char *cikis, const QString &tip, const QVariant &silindi)
    {
        QSqlQuery q(m_db);
        q.prepare(
            u"INSERT INTO kasa (giris_tutari, cikis_tutari, odeme_tipi, SilindiMi) VALUES (?, ?, ?, ?)"_s);
        q.addBindValue(giris ? QVariant(QString::fromLatin1(giris))
                             : QVariant(QMetaType::fromType<QString>()));
        q.addBindValue(cikis ? QVariant(QString::fromLatin1(cikis))
                             : QVariant(QMetaType::fromType<QString>()));
        q.addBindValue(tip);
        q.addBindValue(silindi);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        QString error;
        QVERIFY2(Schema::ensure(m_db, &error), qPrintable(error));
    }

    void remaining_data()
    {
        QTest::addColumn<QString>("giris");
        QTest::addColumn<QString>("cikis");
        QTest::addColumn<QString>("kalan");
        // Inputs use the Turkish format, with a dot for thousands and a comma for decimals, and
        // two empty inputs give 0.0000. For example, 1.000,0001 minus 0,0002 gives 999.9999.
        QTest::newRow("out") << QString() << u"150,00"_s << u"-150.0000"_s;
        QTest::newRow("nothing") << QString() << QString() << u"0.0000"_s;
        QTest::newRow("in and out") << u"1.000,0001"_s << u"0,0002"_s << u"999.9999"_s;
    }
    void remaining()
    {
        QFETCH(QString, giris);
        QFETCH(QString, cikis);
        QFETCH(QString, kalan);
        QCOMPARE(Kasa::kalanTutari(Money::parse(giris), Money::parse(cikis)).toSqlString(), kalan);
    }

    void carryOver()
    {
        TestDb::exec(m_db, u"DELETE FROM kasa"_s);
        // An empty table gives a default Money, not an empty optional.
        QCOMPARE(Kasa::DevirTutariniHesapla(m_db, false), std::optional<Money>(Money()));
        row("100.1001", nullptr, u"Nakit"_s, u"Hayır"_s);
        row("0.0001", "0.0002", u"Nakit"_s, QVariant(QMetaType::fromType<QString>())); // no mark: a live row
        row(nullptr, "30.05", u"Nakit"_s, u"Hayır"_s);
        row("999", nullptr, u"Nakit"_s, u"Evet"_s); // deleted
        row("50.5", nullptr, u"Kredi Kartı"_s, u"Hayır"_s);
        row("70", nullptr, u"T. Kredi Kartı"_s, u"Hayır"_s);
        row("0.1", "0.2", u"Havale"_s, u"Hayır"_s);
        // Without cards only live cash rows count: 100.1001 + 0.0001 − 0.0002 − 30.05 = 70.0500,
        // leaving out the deleted 999, the card rows and Havale. With cards, the 50.5 on Kredi
        // Kartı is added for 120.5500, while T. Kredi Kartı and Havale still stay out.
        QCOMPARE(Kasa::DevirTutariniHesapla(m_db, false)->toSqlString(), u"70.0500"_s);
        QCOMPARE(Kasa::DevirTutariniHesapla(m_db, true)->toSqlString(), u"120.5500"_s);
    }
};

QTEST_GUILESS_MAIN(TestKasa)
#include "tst_kasa.moc"
