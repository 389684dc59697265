/*
 * Table-driven tests of three number-to-words routines. RakamiYTLKurusYaziyaCevir writes lira and
 * kuruş in capitals. LodraConUtil::SayiyiYaziyaCevir takes a double or a digit string.
 * LodraConUtil::TutariYaziyaCevir takes the unit, sub-unit and number of decimals from the caller.
 * Each *_data slot lists rows of input and expected text, and the matching slot fetches a row and
 * compares it with a single call. Money amounts are built from decimal text through money(), so no
 * binary double rounding reaches the input.
 */
#include "text/AmountInWords.h"
#include "text/LodraConUtil.h"

#include <QtTest/QtTest>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Plain decimal notation ("12.345" is twelve and a bit, not twelve thousand).
Money money(const QString &plain)
{
    // The text, not a double, goes into the QVariant, so Money::fromVariant sees the digits as
    // written.
    return Money::fromVariant(QVariant(plain));
}

} // namespace

class TestAmountInWords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lira_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        // Examples and edge cases of the routine.
        QTest::newRow("zero") << u"0"_s << u"SIFIR"_s;
        QTest::newRow("five") << u"5"_s << u"BEŞ"_s;
        QTest::newRow("thousand alone") << u"1000"_s << u"BİN"_s;
        QTest::newRow("thousand one") << u"1001"_s << u"BİNBİR"_s;
        QTest::newRow("two thousand") << u"2000"_s << u"İKİBİN"_s;
        QTest::newRow("million") << u"1000000"_s << u"BİRMİLYON"_s;
        QTest::newRow("lira and kurus") << u"1234.56"_s << u"BİNİKİYÜZOTUZDÖRT TL ELLİALTI Krş"_s;
        QTest::newRow("single-digit kurus") << u"12.05"_s << u"ONİKİ TL BEŞ Krş"_s;
        QTest::newRow("hundred") << u"100"_s << u"YÜZ"_s;
        QTest::newRow("hundred one") << u"101"_s << u"YÜZBİR"_s;
        QTest::newRow("two hundred fifty") << u"250"_s << u"İKİYÜZELLİ"_s;
        QTest::newRow("thousand hundred") << u"1100"_s << u"BİNYÜZ"_s;
        QTest::newRow("twenty-one thousand") << u"21000"_s << u"YİRMİBİRBİN"_s;
        QTest::newRow("million one") << u"1000001"_s << u"BİRMİLYONBİR"_s;
        // For 2001000 the thousands group is 1, written BİN alone rather than BİRBİN, while the
        // millions group 2 keeps its digit.
        QTest::newRow("one thousand in millions") << u"2001000"_s << u"İKİMİLYONBİN"_s;
        QTest::newRow("billion") << u"3000000000"_s << u"ÜÇMİLYAR"_s;
        QTest::newRow("trillion range")
            << u"12345678901234"_s
            << u"ONİKİTRİLYONÜÇYÜZKIRKBEŞMİLYARALTIYÜZYETMİŞSEKİZMİLYONDOKUZYÜZBİRBİNİKİYÜZOTUZDÖRT"_s;
        QTest::newRow("hundred thousand one") << u"100001"_s << u"YÜZBİNBİR"_s;
        QTest::newRow("nine-nine-nine") << u"999.99"_s << u"DOKUZYÜZDOKSANDOKUZ TL DOKSANDOKUZ Krş"_s;
        QTest::newRow("one-nine-nine-nine") << u"1999.99"_s << u"BİNDOKUZYÜZDOKSANDOKUZ TL DOKSANDOKUZ Krş"_s;
        QTest::newRow("no unit without kurus") << u"50"_s << u"ELLİ"_s;
        // Kuruş round half to even: 12.345 goes down to 34 because 4 is even, and 12.355 goes up
        // to 36. The same rounding takes 999.995 to 100 kuruş, which carries into the lira and
        // gives BİN.
        QTest::newRow("kurus tie to even down") << u"12.345"_s << u"ONİKİ TL OTUZDÖRT Krş"_s;
        QTest::newRow("kurus tie to even up") << u"12.355"_s << u"ONİKİ TL OTUZALTI Krş"_s;
        // Sound forms where the plain routine goes wrong: kuruş never reach 100, an
        // amount under one lira is not an empty text, and a sign is not dropped.
        QTest::newRow("kurus round up to next lira") << u"999.995"_s << u"BİN"_s;
        QTest::newRow("kurus only") << u"0.75"_s << u"YETMİŞBEŞ Krş"_s;
        QTest::newRow("below half a kurus") << u"0.004"_s << u"SIFIR"_s;
        // A negative amount is written as its magnitude with EKSİ in front.
        QTest::newRow("negative") << u"-12.05"_s << u"EKSİONİKİ TL BEŞ Krş"_s;
    }
    void lira()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        QCOMPARE(RakamiYTLKurusYaziyaCevir(money(amount)), words);
    }

    void number_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("words");
        QTest::newRow("thousand one") << 1001.0 << u"BinBir"_s;
        QTest::newRow("two thousand") << 2000.0 << u"İkiBin"_s;
        QTest::newRow("million") << 1000000.0 << u"BirMilyon"_s;
        QTest::newRow("fifteen") << 15.0 << u"OnBeş"_s;
        QTest::newRow("hundred ten") << 110.0 << u"YüzOn"_s;
        QTest::newRow("thousand alone") << 1000.0 << u"Bin"_s;
        QTest::newRow("hundred one thousand") << 101000.0 << u"YüzBirBin"_s;
        QTest::newRow("million thousand") << 1001000.0 << u"BirMilyonBin"_s;
        QTest::newRow("all hundreds")
            << 987654321.0 << u"DokuzYüzSeksenYediMilyonAltıYüzElliDörtBinÜçYüzYirmiBir"_s;
        // Zero gives an empty text here, unlike SIFIR from the lira routine.
        QTest::newRow("zero is empty") << 0.0 << QString();
        QTest::newRow("magnitude of negative") << -15.0 << u"OnBeş"_s;
        // Doubles round half away from zero on the magnitude, so 2.5 and -2.5 both give Üç, while
        // 2.49 gives İki.
        QTest::newRow("half away from zero") << 2.5 << u"Üç"_s;
        QTest::newRow("negative half away from zero") << -2.5 << u"Üç"_s;
        QTest::newRow("below half") << 2.49 << u"İki"_s;
        // These rows fix the scale words. 1.5e18 is one 10^18 (Trilyar) plus 500 of 10^15
        // (KatTrilyon), and 1e21 is one KatTrilyar.
        QTest::newRow("trilyar") << 1.5e18 << u"BirTrilyarBeşYüzKatTrilyon"_s;
        QTest::newRow("kattrilyar") << 1e21 << u"BirKatTrilyar"_s;
        // From 10^24 up, and for NaN and infinity, the result is an empty text.
        QTest::newRow("from 10^24 no words") << 1e24 << QString();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QString();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QString();
    }
    void number()
    {
        QFETCH(double, value);
        QFETCH(QString, words);
        QCOMPARE(LodraConUtil::SayiyiYaziyaCevir(value), words);
    }

    void digits_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("words");
        // Leading zeros are skipped, so 0001001000 reads as 1001000.
        QTest::newRow("leading zeros") << u"0001001000"_s << u"BirMilyonBin"_s;
        QTest::newRow("only zeros") << u"000"_s << QString();
        // Twenty-four digits is the most accepted, reaching hundreds of KatTrilyar. One digit
        // more, or any character that is not a digit, gives an empty text.
        QTest::newRow("twenty-four digits") << u"100000000000000000000001"_s << u"YüzKatTrilyarBir"_s;
        QTest::newRow("beyond 24 digits") << u"1000000000000000000000000"_s << QString();
        QTest::newRow("not digits") << u"12a"_s << QString();
    }
    void digits()
    {
        QFETCH(QString, digits);
        QFETCH(QString, words);
        QCOMPARE(LodraConUtil::SayiyiYaziyaCevir(digits), words);
    }

    void amount_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("subUnit");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        const QString tl = u"TL"_s;
        const QString krs = u"Krş"_s;
        // With 2 decimals, 1234.5 is 1234 units and 50 sub-units. Each unit follows its number
        // without a space, and one space joins the two parts.
        QTest::newRow("lira and kurus") << tl << krs << 2 << u"1234.5"_s << u"BinİkiYüzOtuzDörtTL ElliKrş"_s;
        // A zero amount still names the unit, and with empty unit strings it is just Sıfır.
        QTest::newRow("zero") << tl << krs << 2 << u"0"_s << u"SıfırTL"_s;
        QTest::newRow("kurus only") << tl << krs << 2 << u"0.75"_s << u"YetmişBeşKrş"_s;
        QTest::newRow("whole") << tl << krs << 2 << u"100"_s << u"YüzTL"_s;
        QTest::newRow("negative") << tl << krs << 2 << u"-3.25"_s << u"EksiÜçTL YirmiBeşKrş"_s;
        // With no whole part, the sign goes in front of the sub-unit part.
        QTest::newRow("negative kurus only") << tl << krs << 2 << u"-0.25"_s << u"EksiYirmiBeşKrş"_s;
        QTest::newRow("count without units") << QString() << QString() << 2 << u"15"_s << u"OnBeş"_s;
        QTest::newRow("count of zero") << QString() << QString() << 2 << u"0"_s << u"Sıfır"_s;
        // Units are used exactly as given, so a leading space in them shows up in the text.
        QTest::newRow("instalment plan units")
            << u" TL"_s << u" KR"_s << 2 << u"1500.75"_s << u"BinBeşYüz TL YetmişBeş KR"_s;
        // With 0 or fewer decimals the fraction is dropped without rounding up, so 7.9 gives Yedi.
        QTest::newRow("no decimals ignores fraction") << tl << krs << 0 << u"7.9"_s << u"YediTL"_s;
        QTest::newRow("negative decimals ignore fraction") << tl << krs << -1 << u"7.9"_s << u"YediTL"_s;
        QTest::newRow("one decimal") << tl << krs << 1 << u"2.5"_s << u"İkiTL BeşKrş"_s;
        // The sub-unit counts steps of 10^-decimals. With 4 decimals, .2345 is 2345, and with 6
        // decimals, .5 is 500000.
        QTest::newRow("four decimals") << tl << krs << 4 << u"1.2345"_s << u"BirTL İkiBinÜçYüzKırkBeşKrş"_s;
        QTest::newRow("six decimals") << tl << krs << 6 << u"1.5"_s << u"BirTL BeşYüzBinKrş"_s;
        // Rounded to the decimals first: the sub-unit never shows a whole unit.
        QTest::newRow("rounds into next unit") << tl << krs << 2 << u"1.995"_s << u"İkiTL"_s;
        // At two decimals 2.125 is a tie and rounds to even, giving 12 sub-units. 0.0049 rounds to
        // 0 and is written as zero units.
        QTest::newRow("rounds half to even") << tl << krs << 2 << u"2.125"_s << u"İkiTL OnİkiKrş"_s;
        QTest::newRow("rounds away to nothing") << tl << krs << 2 << u"0.0049"_s << u"SıfırTL"_s;
    }
    void amount()
    {
        QFETCH(QString, unit);
        QFETCH(QString, subUnit);
        QFETCH(int, decimals);
        QFETCH(QString, amount);
        QFETCH(QString, words);
        QCOMPARE(LodraConUtil::TutariYaziyaCevir(unit, subUnit, decimals, money(amount)), words);
    }
};

QTEST_GUILESS_MAIN(TestAmountInWords)
#include "tst_amountinwords.moc"
