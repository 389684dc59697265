/*
 * Pins FaturaHesap's invoice arithmetic to amounts worked out by hand, with no database. The
 * functions are kdvsizFiyat for taking VAT out of a price, the two line builders for VAT inside or
 * on top, toplamlar for invoice totals with an optional discount, the two line pickers, and the
 * rate check. Results are compared as four-decimal strings, so the rounding at the fourth place is
 * part of what is tested.
 */
#include "finance/FaturaHesap.h"

#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

namespace {
// Dereferences Money::parse's result unchecked, so every literal passed must parse.
Money m(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}
} // namespace

// Invoice arithmetic against amounts worked out by hand.
class TestFaturaHesap : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void kdvsizFiyat_data()
    {
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("kdv");
        QTest::addColumn<QString>("kdvsiz");
        QTest::newRow("118 at 18 %") << u"118"_s << u"18"_s << u"100.0000"_s;
        QTest::newRow("price 1 at 18 %") << u"1"_s << u"18"_s << u"0.8475"_s; // 0.847457...
        QTest::newRow("100 at 8 %") << u"100"_s << u"8"_s << u"92.5926"_s;    // 92.592592...
        QTest::newRow("no VAT") << u"50"_s << u"0"_s << u"50.0000"_s;
        QTest::newRow("fractional rate") << u"107.5"_s << u"7.5"_s << u"100.0000"_s;
        QTest::newRow("whole VAT") << u"200"_s << u"100"_s << u"100.0000"_s;
    }
    // The expected values are price / (1 + rate / 100). For example, 107.5 / 1.075 = 100 and 200 /
    // 2 = 100.
    void kdvsizFiyat()
    {
        QFETCH(QString, fiyat);
        QFETCH(QString, kdv);
        QFETCH(QString, kdvsiz);
        QCOMPARE(FaturaHesap::kdvsizFiyat(*Money::parse(fiyat), *Money::parse(kdv)).toPlain(4), kdvsiz);
    }

    void satir_data()
    {
        QTest::addColumn<bool>("dahil");
        QTest::addColumn<QString>("miktar");
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("kdv");
        QTest::addColumn<QString>("tutari");
        QTest::addColumn<QString>("kdvTutari");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("satirToplami");
        // an instalment of 118.00 with 18 % inside: net 100, VAT 18
        QTest::newRow("instalment 118") << true << u"1"_s << u"118"_s << u"18"_s << u"118.0000"_s
                                        << u"18.0000"_s << u"100.0000"_s << u"118.0000"_s;
        // 3 x 39.90 = 119.70; 119.70 / 1.18 = 101.440677...
        QTest::newRow("three books") << true << u"3"_s << u"39.90"_s << u"18"_s << u"119.7000"_s
                                     << u"18.2593"_s << u"101.4407"_s << u"119.7000"_s;
        // 500 / 1.08 = 462.962962...
        QTest::newRow("8 % two items") << true << u"2"_s << u"250"_s << u"8"_s << u"500.0000"_s
                                       << u"37.0370"_s << u"462.9630"_s << u"500.0000"_s;
        QTest::newRow("VAT 0") << true << u"1"_s << u"75.5"_s << u"0"_s << u"75.5000"_s << u"0.0000"_s
                               << u"75.5000"_s << u"75.5000"_s;
        QTest::newRow("net price") << false << u"2"_s << u"100"_s << u"18"_s << u"200.0000"_s << u"36.0000"_s
                                   << u"200.0000"_s << u"236.0000"_s;
        QTest::newRow("half quantity") << false << u"0.5"_s << u"10"_s << u"18"_s << u"5.0000"_s
                                       << u"0.9000"_s << u"5.0000"_s << u"5.9000"_s;
    }
    // With VAT inside, the total is quantity × price and the net is total / (1 + rate / 100). The
    // VAT is the rest: 119.70 − 101.4407 = 18.2593. With VAT on top, the net is the total and the
    // VAT is net × rate: 200 × 0.18 = 36, giving 236.
    void satir()
    {
        QFETCH(bool, dahil);
        QFETCH(QString, miktar);
        QFETCH(QString, fiyat);
        QFETCH(QString, kdv);
        const auto s =
            dahil
                ? FaturaHesap::kdvDahilSatir(*Money::parse(miktar), *Money::parse(fiyat), *Money::parse(kdv))
                : FaturaHesap::kdvHaricSatir(*Money::parse(miktar), *Money::parse(fiyat), *Money::parse(kdv));
        QTEST(s.tutari.toPlain(4), "tutari");
        QTEST(s.kdvTutari.toPlain(4), "kdvTutari");
        QTEST(s.indirimliTutari.toPlain(4), "net");
        QTEST(s.satirToplami.toPlain(4), "satirToplami");
        // net and VAT always make up the line, with nothing lost to rounding
        QCOMPARE(s.indirimliTutari + s.kdvTutari, s.satirToplami);
    }

    // brutToplam sums the nets and genelToplam the line totals. All of the VAT goes to
    // kdvToplami1, and kdvToplami2 stays zero.
    void toplamlar()
    {
        const QList<FaturaHesap::Satir> satirlar{FaturaHesap::kdvDahilSatir(m("1"), m("118"), m("18")),
                                                 FaturaHesap::kdvDahilSatir(m("3"), m("39.90"), m("18")),
                                                 FaturaHesap::kdvDahilSatir(m("2"), m("250"), m("8"))};
        const auto t = FaturaHesap::toplamlar(satirlar);
        QCOMPARE(t.brutToplam.toPlain(4), u"664.4037"_s); // 100 + 101.4407 + 462.9630
        QCOMPARE(t.kdvToplami1.toPlain(4), u"73.2963"_s); // 18 + 18.2593 + 37.0370
        QCOMPARE(t.kdvToplami2.toPlain(4), u"0.0000"_s);
        QCOMPARE(t.kdvToplami.toPlain(4), u"73.2963"_s);
        QCOMPARE(t.genelToplam.toPlain(4), u"737.7000"_s); // 118 + 119.70 + 500
        // An empty list gives a default Money, not an error.
        QCOMPARE(FaturaHesap::toplamlar({}).genelToplam, Money());
    }

    // The invoice discount on the nets and on their VAT, worked out by hand.
    void iskonto_data()
    {
        QTest::addColumn<bool>("kdvDahil");
        QTest::addColumn<QString>("yuzde");
        QTest::addColumn<QString>("brut");
        QTest::addColumn<QString>("iskonto");
        QTest::addColumn<QString>("araToplam");
        QTest::addColumn<QString>("kdv");
        QTest::addColumn<QString>("genel");
        // 2 x 100 at 18 % on top, and 1 x 50 at 8 %: nets 250, VAT 36 + 4
        QTest::newRow("VAT on top, no discount") << false << u"0"_s << u"250.0000"_s << u"0.0000"_s
                                                 << u"250.0000"_s << u"40.0000"_s << u"290.0000"_s;
        QTest::newRow("VAT on top, 10 %") << false << u"10"_s << u"250.0000"_s << u"25.0000"_s
                                          << u"225.0000"_s << u"36.0000"_s << u"261.0000"_s;
        // 2 x 118 and 1 x 54 with VAT inside: nets 200 + 50, VAT 36 + 4
        QTest::newRow("VAT inside, no discount") << true << u"0"_s << u"250.0000"_s << u"0.0000"_s
                                                 << u"250.0000"_s << u"40.0000"_s << u"290.0000"_s;
        QTest::newRow("VAT inside, 25 %") << true << u"25"_s << u"250.0000"_s << u"62.5000"_s << u"187.5000"_s
                                          << u"30.0000"_s << u"217.5000"_s;
        QTest::newRow("VAT inside, 100 %") << true << u"100"_s << u"250.0000"_s << u"250.0000"_s
                                           << u"0.0000"_s << u"0.0000"_s << u"0.0000"_s;
    }
    // The discount percentage is taken off the sum of the nets, and the VAT shrinks by the same
    // share. With 10 %, 250 − 25 = 225 and 40 × 0.9 = 36, giving 261. With 25 %, 250 − 62.5 =
    // 187.5 and 40 × 0.75 = 30. With 100 %, everything is zero. tasma must stay false in every
    // row.
    void iskonto()
    {
        QFETCH(bool, kdvDahil);
        QFETCH(QString, yuzde);
        const QList<FaturaHesap::Satir> satirlar =
            kdvDahil ? QList<FaturaHesap::Satir>{FaturaHesap::kdvDahilSatir(m("2"), m("118"), m("18")),
                                                 FaturaHesap::kdvDahilSatir(m("1"), m("54"), m("8"))}
                     : QList<FaturaHesap::Satir>{FaturaHesap::kdvHaricSatir(m("2"), m("100"), m("18")),
                                                 FaturaHesap::kdvHaricSatir(m("1"), m("50"), m("8"))};
        const auto t = FaturaHesap::toplamlar(satirlar, *Money::parse(yuzde));
        QVERIFY(!t.tasma);
        QTEST(t.brutToplam.toPlain(4), "brut");
        QTEST(t.toplamIskonto.toPlain(4), "iskonto");
        QTEST(t.iskontoluAraToplam.toPlain(4), "araToplam");
        QTEST(t.kdvToplami.toPlain(4), "kdv");
        QTEST(t.genelToplam.toPlain(4), "genel");
    }

    void urunSecimi_data()
    {
        QTest::addColumn<int>("gc");
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("kdvsiz");
        QTest::newRow("sales takes the sale price") << 1 << u"118.0000"_s << u"100.0000"_s;
        QTest::newRow("purchase takes the purchase price") << -1 << u"59.0000"_s << u"50.0000"_s;
        QTest::newRow("neither kind takes the purchase price") << 0 << u"59.0000"_s << u"50.0000"_s;
    }
    // gc 1 takes the sale price, and any other gc, including 0, takes the purchase price. The net
    // is 59 / 1.18 = 50. birimi comes back as "Adet" although no unit is passed in.
    void urunSecimi()
    {
        QFETCH(int, gc);
        const auto u = FaturaHesap::urunSecimi(u"KT01"_s, m("18"), m("118"), m("59"), gc);
        QCOMPARE(u.stokKodu, u"KT01"_s);
        QCOMPARE(u.birimi, u"Adet"_s);
        QTEST(u.birimFiyati.toPlain(4), "fiyat");
        QTEST(u.kdvsizBirimFiyati.toPlain(4), "kdvsiz");
    }

    // Returns a fixed line at 18 % and unit price 1, so the net is 1 / 1.18 = 0.8475. The argument
    // ends up as kalemYuzdeIndirimi.
    void stokKoduSecimi()
    {
        const auto s = FaturaHesap::stokKoduSecimi(m("5"));
        QCOMPARE(s.stokAdi, u"Kurs Ücreti"_s);
        QCOMPARE(s.birimi, u"Adet"_s);
        QCOMPARE(s.kdv, m("18"));
        QCOMPARE(s.birimFiyati, m("1"));
        QCOMPARE(s.kdvsizBirimFiyati.toPlain(4), u"0.8475"_s);
        QCOMPARE(s.kalemYuzdeIndirimi, m("5"));
    }

    void kdvOrani_data()
    {
        QTest::addColumn<QString>("oran");
        QTest::addColumn<bool>("gecerli");
        QTest::newRow("negative") << u"-1"_s << false;
        QTest::newRow("zero") << u"0"_s << true;
        QTest::newRow("18") << u"18"_s << true;
        QTest::newRow("100") << u"100"_s << true;
        QTest::newRow("just above 100") << u"100.0001"_s << false;
    }
    // Both bounds, 0 and 100, are accepted. 100.0001 is refused, so the check works at the fourth
    // decimal and does not round it away.
    void kdvOrani()
    {
        QFETCH(QString, oran);
        QTEST(FaturaHesap::kdvOraniGecerli(*Money::parse(oran)), "gecerli");
    }
};

QTEST_GUILESS_MAIN(TestFaturaHesap)
#include "tst_faturahesap.moc"
