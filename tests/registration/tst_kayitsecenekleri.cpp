/*
 * Checks the province and district data of KayitSecenekleri: the grouped lists as a whole, a few
 * provinces in detail, and the flat suggestion list. The flat list is expected to be the groups in
 * iller() order, with one empty string between provinces.
 */
#include "registration/KayitSecenekleri.h"

#include <QLocale>
#include <QSet>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The province and district suggestions of the registration form.
class TestKayitSecenekleri : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void districtsOfEveryProvince()
    {
        const QStringList iller = KayitSecenekleri::iller();
        const QList<KayitSecenekleri::IlIlceleri> groups = KayitSecenekleri::ilIlceleri();
        // The grouping must cover every one of the 81 entries of iller(), in the same order; the
        // order is compared after the loop.
        QCOMPARE(iller.size(), 81);
        QStringList order;
        int total = 0;
        int merkez = 0;
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        for (const auto &g : groups) {
            order << g.il;
            QVERIFY2(!g.ilceler.isEmpty(), qPrintable(g.il));
            // A set of the same size means no district appears twice within one province. A name
            // may still recur across provinces, as MERKEZ does.
            QCOMPARE(QSet<QString>(g.ilceler.cbegin(), g.ilceler.cend()).size(), g.ilceler.size());
            // Each name must be non-empty and already equal its Turkish-locale upper case, where i
            // becomes İ rather than I.
            for (const QString &d : g.ilceler)
                QVERIFY2(!d.isEmpty() && tr.toUpper(d) == d, qPrintable(g.il + u": "_s + d));
            total += g.ilceler.size();
            merkez += g.ilceler.count(u"MERKEZ"_s);
        }
        QCOMPARE(order, iller);
        QCOMPARE(total, 973);
        // The 30 metropolitan provinces have no central district of that name.
        QCOMPARE(merkez, 51);
    }

    void provinceSamples_data()
    {
        QTest::addColumn<QString>("il");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("some");
        QTest::addColumn<bool>("hasMerkez");
        QTest::newRow("Adana") << u"ADANA"_s << 15 << QStringList{u"SEYHAN"_s, u"ÇUKUROVA"_s} << false;
        QTest::newRow("Ankara") << u"ANKARA"_s << 25 << QStringList{u"ÇANKAYA"_s, u"KAHRAMANKAZAN"_s} << false;
        QTest::newRow("İstanbul") << u"İSTANBUL"_s << 39 << QStringList{u"KADIKÖY"_s, u"EYÜPSULTAN"_s} << false;
        QTest::newRow("İzmir") << u"İZMİR"_s << 30 << QStringList{u"KARŞIYAKA"_s, u"BAYRAKLI"_s} << false;
        QTest::newRow("Konya") << u"KONYA"_s << 31 << QStringList{u"SELÇUKLU"_s, u"AKŞEHİR"_s} << false;
        QTest::newRow("Bayburt") << u"BAYBURT"_s << 3 << QStringList{u"AYDINTEPE"_s, u"DEMİRÖZÜ"_s} << true;
        QTest::newRow("Hakkari") << u"HAKKARİ"_s << 5 << QStringList{u"DERECİK"_s, u"YÜKSEKOVA"_s} << true;
        QTest::newRow("Kastamonu") << u"KASTAMONU"_s << 20 << QStringList{u"İNEBOLU"_s, u"TOSYA"_s} << true;
        QTest::newRow("Zonguldak") << u"ZONGULDAK"_s << 8 << QStringList{u"KİLİMLİ"_s, u"EREĞLİ"_s} << true;
    }
    void provinceSamples()
    {
        QFETCH(QString, il);
        QFETCH(int, count);
        QFETCH(QStringList, some);
        QFETCH(bool, hasMerkez);
        // Only the first group with that name is checked. Reaching the end without a match fails
        // the row.
        for (const auto &g : KayitSecenekleri::ilIlceleri()) {
            if (g.il != il)
                continue;
            QCOMPARE(g.ilceler.size(), count);
            for (const QString &d : some)
                QVERIFY2(g.ilceler.contains(d), qPrintable(d));
            QCOMPARE(g.ilceler.contains(u"MERKEZ"_s), hasMerkez);
            return;
        }
        QFAIL("province missing");
    }

    // The list the form offers: the districts, with one blank entry between provinces.
    void suggestionListHasBlanksBetweenProvinces()
    {
        const QStringList l = KayitSecenekleri::ilceler();
        // 81 provinces need 80 separators, so the list holds 973 districts plus 80 blanks.
        QCOMPARE(l.size(), 973 + 80);
        QVERIFY(!l.first().isEmpty());
        QVERIFY(!l.last().isEmpty());
        QCOMPARE(l.count(QString()), 80);
        // The first and last entries are non-empty and no two blanks are adjacent, so each of the
        // 80 blanks can only be a single separator between provinces.
        for (int i = 1; i < l.size(); ++i)
            QVERIFY(!(l.at(i).isEmpty() && l.at(i - 1).isEmpty()));
        QCOMPARE(l.first(), u"ALADAĞ"_s);
        QCOMPARE(l.last(), u"KOZLU"_s);
        // YÜREĞİR must be the last ADANA entry: a blank follows it, then the next province's
        // MERKEZ.
        const int yuregir = l.indexOf(u"YÜREĞİR"_s);
        QVERIFY(yuregir > 0);
        QCOMPARE(l.at(yuregir + 1), QString());
        QCOMPARE(l.at(yuregir + 2), u"MERKEZ"_s); // Adıyaman begins
    }
};

QTEST_MAIN(TestKayitSecenekleri)
#include "tst_kayitsecenekleri.moc"
