/*
 * Tests the fixed-point Money type, whose units are ten-thousandths of a lira, so 12345600 units
 * is 1234.56. Parsing accepts Turkish and plain notation with thousands grouping and rounds extra
 * decimals half to even. Formatting gives Turkish and plain text to the kuruş, and SQL text with
 * four decimals. The arithmetic and range checks require overflow to be reported as an empty
 * result, never wrapped.
 */
#include "data/Money.h"

#include <QtTest/QtTest>

class TestMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("units");
        QTest::newRow("turkish thousands and decimals") << "1.234,56" << true << qint64(12345600);
        QTest::newRow("plain decimals") << "1234.56" << true << qint64(12345600);
        QTest::newRow("turkish no group") << "1234,5" << true << qint64(12345000);
        // A single dot followed by exactly three digits is read as a thousands group, so "1.234"
        // is 1234 lira, while in "12.5" the dot is a decimal point.
        QTest::newRow("turkish thousand only") << "1.234" << true << qint64(12340000);
        QTest::newRow("plain small decimal") << "12.5" << true << qint64(125000);
        QTest::newRow("millions turkish") << "1.234.567,89" << true << qint64(12345678900);
        QTest::newRow("plain grouped with commas") << "1,234,567.89" << true << qint64(12345678900);
        QTest::newRow("negative") << "-45,10" << true << qint64(-451000);
        QTest::newRow("currency suffix") << "150,00 TL" << true << qint64(1500000);
        // Half a unit rounds to the even neighbour: 0.5 units gives 0, 1.5 gives 2, and -2.5 gives
        // -2. Anything above half rounds up.
        QTest::newRow("half to even down") << "0,00005" << true << qint64(0);
        QTest::newRow("half to even up") << "0,00015" << true << qint64(2);
        QTest::newRow("above half rounds up") << "0,000051" << true << qint64(1);
        QTest::newRow("negative half to even") << "-0,00025" << true << qint64(-2);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        // Two decimal commas, or a group of other than three digits, make the text invalid.
        QTest::newRow("two decimal marks") << "1,2,3" << false << qint64(0);
        QTest::newRow("bad grouping") << "12.34.5" << false << qint64(0);
        QTest::newRow("lone sign") << "-" << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, units);
        const auto m = Money::parse(text);
        QCOMPARE(m.has_value(), ok);
        if (ok)
            QCOMPARE(m->units(), units);
    }

    void format_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("turkish");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("sql");
        QTest::newRow("thousands") << qint64(12345600) << "1.234,56" << "1234.56" << "1234.5600";
        QTest::newRow("zero") << qint64(0) << "0,00" << "0.00" << "0.0000";
        // -5 units rounds to zero kuruş and is shown without a sign, while the SQL text keeps all
        // four decimals.
        QTest::newRow("negative") << qint64(-5) << "0,00" << "0.00" << "-0.0005";
        // 12350 units is 123.5 kuruş, which rounds half to even up to 124.
        QTest::newRow("rounds half even to kurus") << qint64(12350) << "1,24" << "1.24" << "1.2350";
        QTest::newRow("millions") << qint64(12345678900) << "1.234.567,89" << "1234567.89" << "1234567.8900";
        QTest::newRow("negative lira") << qint64(-1000000) << "-100,00" << "-100.00" << "-100.0000";
    }
    void format()
    {
        QFETCH(qint64, units);
        QFETCH(QString, turkish);
        QFETCH(QString, plain);
        QFETCH(QString, sql);
        const Money m = Money::fromUnits(units);
        QCOMPARE(m.toTurkish(), turkish);
        QCOMPARE(m.toPlain(), plain);
        QCOMPARE(m.toSqlString(), sql);
        // SQL text read back through fromVariant must give the same amount, so the SQL form loses
        // nothing.
        QCOMPARE(Money::fromVariant(QVariant(sql)), m);
    }

    void arithmetic()
    {
        // 1000 split in 3 keeps every kuruş: 333.33 + 333.33 + 333.34.
        const auto parts = Money::fromLira(1000).split(3);
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts[0].toPlain(), QStringLiteral("333.33"));
        QCOMPARE(parts[2].toPlain(), QStringLiteral("333.34"));
        Money sum;
        for (const Money &p : parts)
            sum += p;
        QCOMPARE(sum, Money::fromLira(1000));
        // A double from a driver does not carry binary noise into the amount.
        QCOMPARE(Money::fromVariant(QVariant(0.1 + 0.2)).toSqlString(), QStringLiteral("0.3000"));
        // 100 × 18 / 118 = 15.254237…, kept to four decimals.
        QCOMPARE(Money::fromLira(100).mulDiv(18, 118)->toSqlString(), QStringLiteral("15.2542"));
        // 2.5 × 3.3333 = 8.33325, which rounds half to even at four decimals to 8.3332.
        QCOMPARE(Money::parse(QStringLiteral("2,5"))->times(*Money::parse(QStringLiteral("3,3333")))->toSqlString(),
                 QStringLiteral("8.3332"));
        // 12345 units is 1.2345 lira; kurus gives the 23 kuruş within the lira.
        QCOMPARE(Money::fromUnits(12345).kurus(), 23);
    }

    // Fourteen whole digits is the edge; beyond it nothing is accepted, multiplied,
    // added or read as a quiet 0.
    void range_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("largest") << "99.999.999.999.999,9999" << true << false;
        QTest::newRow("largest negative") << "-99999999999999.9999" << true << false;
        // Rounding the fifth decimal half to even carries into a fifteenth whole digit, so this is
        // too large.
        QTest::newRow("rounds past the edge") << "99999999999999,99995" << false << true;
        QTest::newRow("fifteen digits") << "100000000000000" << false << true;
        QTest::newRow("twenty digits") << "12345678901234567890" << false << true;
        QTest::newRow("junk is not too large") << "12x" << false << false;
    }
    void range()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(bool, tooLarge);
        // The flag starts opposite to the expected result, so parse must set it on every call, not
        // only when the amount is too large.
        bool large = !tooLarge;
        const auto m = Money::parse(text, &large);
        QCOMPARE(m.has_value(), ok);
        QCOMPARE(large, tooLarge);
        if (ok) {
            bool read = false;
            // The round trip through SQL text must also work at the edge and report through read
            // that a value was read.
            QCOMPARE(Money::fromVariant(QVariant(m->toSqlString()), &read), *m);
            QVERIFY(read);
        }
    }
    void rangeArithmetic()
    {
        const Money big = *Money::parse(QStringLiteral("99999999999999"));
        // At the edge, any result that grows is refused, while subtraction still works; dividing
        // by zero is refused too.
        QVERIFY(!big.times(Money::fromLira(2)).has_value());
        QVERIFY(!big.mulDiv(3, 2).has_value());
        QVERIFY(!big.checkedAdd(Money::fromLira(1)).has_value());
        QCOMPARE(*big.checkedAdd(-Money::fromLira(1)), *Money::parse(QStringLiteral("99999999999998")));
        QVERIFY(!Money::fromLira(1).mulDiv(1, 0).has_value());
        // a product far outside 64 bits is refused, not wrapped
        QVERIFY(!big.times(big).has_value());
        bool ok = true;
        // Out-of-range values from text, from an integer or from a double all give an empty Money
        // with ok cleared, not a wrapped or partial amount.
        QCOMPARE(Money::fromVariant(QVariant(QStringLiteral("1000000000000000.0000")), &ok), Money());
        QVERIFY(!ok);
        QCOMPARE(Money::fromVariant(QVariant(qlonglong(1) << 62), &ok), Money());
        QVERIFY(!ok);
        QCOMPARE(Money::fromVariant(QVariant(1e20), &ok), Money());
        QVERIFY(!ok);
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
