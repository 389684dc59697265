/*
 * Checks KimlikNo::gecerliMi against hand-picked numbers and against withCheckDigits on random
 * input, and checks KimlikNo::yalnizRakamlar on a mixed string. withCheckDigits completes any nine
 * digits into an eleven-digit number that gecerliMi must accept.
 */
#include "registration/KimlikNo.h"

#include <QRandomGenerator>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

namespace {

// The published rule, written independently of the program's form of it.
QString withCheckDigits(const QString &nine)
{
    int d[9];
    for (int i = 0; i < 9; ++i)
        d[i] = nine.at(i).digitValue();
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // Seven times the odd-position sum minus the even-position sum, mod 10. The +10 and the second
    // % make a negative C++ remainder positive: odd 0 and even 9 give -9, then 1.
    const int tenth = ((odd * 7 - even) % 10 + 10) % 10;
    int sum = tenth;
    for (int v : d)
        sum += v;
    // For 100000001 the odd sum is 2, the even sum 0, the tenth digit 4 and the sum 6, giving
    // 10000000146, the first row of check_data.
    return nine + QString::number(tenth) + QString::number(sum % 10);
}

} // namespace

class TestIdentity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void check_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << u"10000000146"_s << true;
        QTest::newRow("valid 2") << withCheckDigits(u"123456789"_s) << true;
        QTest::newRow("last digit changed") << u"10000000147"_s << false;
        QTest::newRow("tenth digit changed") << u"10000000156"_s << false;
        QTest::newRow("10 digits") << u"1000000014"_s << false;
        QTest::newRow("12 digits") << u"100000001460"_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("letter") << u"1000000014a"_s << false;
        QTest::newRow("blank inside") << u"10000 00146"_s << false;
        // Non-ASCII Unicode decimal digits must be refused.
        QTest::newRow("arabic-indic digits") << u"١٠٠٠٠٠٠٠١٤٦"_s << false;
        // No condition on the first digit.
        QTest::newRow("leading zero") << withCheckDigits(u"012345678"_s) << true;
    }
    void check()
    {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QCOMPARE(KimlikNo::gecerliMi(number), valid);
    }

    // The program's form of the rule agrees with the published one on every number.
    void agreesWithPublishedRule()
    {
        // A fixed seed makes every run check the same numbers, so a failure can be reproduced.
        QRandomGenerator rng(20261216);
        for (int i = 0; i < 3000; ++i) {
            const QString nine = u"%1"_s.arg(rng.bounded(1000000000), 9, 10, QLatin1Char('0'));
            const QString good = withCheckDigits(nine);
            QVERIFY2(KimlikNo::gecerliMi(good), qPrintable(good));
            QString bad = good;
            // The last digit is shifted by 1 to 9 modulo 10, so bad always differs from good in
            // that digit.
            bad[10] = QChar(u'0' + (good.at(10).digitValue() + 1 + int(rng.bounded(9))) % 10);
            QVERIFY2(!KimlikNo::gecerliMi(bad), qPrintable(bad));
        }
    }

    void digitsOnly() { QCOMPARE(KimlikNo::yalnizRakamlar(u" 100-000 00146x"_s), u"10000000146"_s); }
};

QTEST_GUILESS_MAIN(TestIdentity)
#include "tst_identity.moc"
