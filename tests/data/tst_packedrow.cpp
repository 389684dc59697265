#include "data/Money.h"
#include "data/PackedRow.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QRandomGenerator>
#include <QTime>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Rows packed into bytes must give back exactly what was put in: type, nullness
// and value, after any sequence of sets and removals.
class TestPackedRow : public QObject
{
    Q_OBJECT

    static QList<QVariant> samples()
    {
        return {
            QVariant(42),
            QVariant(qlonglong(-9'000'000'000LL)),
            QVariant(uint(4'000'000'000U)),
            QVariant(qulonglong(18'000'000'000'000'000'000ULL)),
            QVariant(true),
            QVariant(2.5),
            QVariant::fromValue(Money::fromUnits(-123'456'789)),
            QVariant(QDate(2024, 2, 29)),
            QVariant(QTime(23, 59, 58, 999)),
            QVariant(u"Şükrü Öztürk — İğdır"_s),
            QVariant(u"Gökçe Ünlü, Çorum"_s), // one byte a character
            QVariant(u"Ali Yılmaz"_s),         // one character beyond: two bytes a character
            QVariant(QStringLiteral("")),
            QVariant(QByteArray("\x00\xff\x10", 3)),
            QVariant(QDateTime(QDate(2025, 3, 1), QTime(8, 30))),
            QVariant(QMetaType::fromType<QString>()), // a typed null
            QVariant(QStringList{u"a"_s, u"b"_s}),
        };
    }

    static void compareSame(const QVariant &actual, const QVariant &expected)
    {
        QCOMPARE(actual.metaType(), expected.metaType());
        QCOMPARE(actual.isNull(), expected.isNull());
        QCOMPARE(actual, expected);
    }

private Q_SLOTS:
    void everyKindComesBack()
    {
        const QList<QVariant> values = samples();
        PackedRow::Builder b;
        for (int i = 0; i < values.size(); ++i)
            b.add(i * 3, values[i]);
        const PackedRow row = b.take();
        QCOMPARE(row.valueCount(), values.size());
        for (int i = 0; i < values.size(); ++i) {
            compareSame(row.at(i * 3), values[i]);
            QVERIFY(!row.at(i * 3 + 1).isValid());
        }
        QVERIFY(!PackedRow().at(0).isValid());
        QVERIFY(!row.at(4000).isValid());
    }

    // Sets and removals in random order, checked against a plain map after each step.
    void setsMatchAPlainMap()
    {
        const QList<QVariant> values = samples();
        QRandomGenerator rng(7);
        PackedRow::Arena arena;
        // Columns on both sides of byte and word edges of the column bitmap.
        const QList<int> columns{0, 1, 6, 7, 8, 9, 63, 64, 65, 127, 128, 200, 201, 300};
        for (int round = 0; round < 20; ++round) {
            // Start from a packed row, so both the packed bytes and the values set
            // after the last packed column are changed.
            PackedRow::Builder b;
            QMap<int, QVariant> expected;
            for (int i = 0; i < columns.size() - 4; i += 1 + int(rng.bounded(2))) {
                const QVariant v = values[rng.bounded(values.size())];
                b.add(columns[i], v);
                expected.insert(columns[i], v);
            }
            // Every other row starts in the arena, so the first change moves it out.
            PackedRow row = round % 2 ? b.take(arena) : b.take();
            for (int step = 0; step < 200; ++step) {
                const int column = columns[rng.bounded(columns.size())];
                if (rng.bounded(4) == 0) {
                    row.set(column, QVariant());
                    expected.remove(column);
                } else {
                    const QVariant v = values[rng.bounded(values.size())];
                    row.set(column, v);
                    expected.insert(column, v);
                }
                QCOMPARE(row.valueCount(), expected.size());
                for (int c = 0; c <= columns.last() + 1; ++c) {
                    if (expected.contains(c))
                        compareSame(row.at(c), expected.value(c));
                    else
                        QVERIFY(!row.at(c).isValid());
                }
            }
        }
    }

    // A result larger than one chunk, with a row larger than a chunk in the middle:
    // every row reads back, and changing one leaves its neighbours in the arena alone.
    void arenaHoldsAWholeResult()
    {
        PackedRow::Arena arena;
        PackedRow::Builder b;
        QList<PackedRow> rows;
        const QString big(5'000'000, u'Ş');
        for (int r = 0; r < 30'000; ++r) {
            b.add(0, r);
            b.add(3, r == 15'000 ? big : u"Kursiyer %1"_s.arg(r));
            b.addMoney(7, Money::fromUnits(r * 10'001LL));
            rows.append(b.take(arena));
        }
        QVERIFY(arena.reserved() > qsizetype(16) << 20);
        rows[100].set(3, u"Değişti"_s);
        rows[101].set(7, QVariant());
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(rows[r].at(0).toInt(), r);
            const QString text = r == 100 ? u"Değişti"_s : r == 15'000 ? big : u"Kursiyer %1"_s.arg(r);
            QCOMPARE(rows[r].at(3).toString(), text);
            if (r == 101)
                QVERIFY(!rows[r].at(7).isValid());
            else
                QCOMPARE(rows[r].at(7).value<Money>(), Money::fromUnits(r * 10'001LL));
        }
    }

    void longTextAndBigPicture()
    {
        const QString text(70'000, u'ğ');
        const QByteArray picture(300'000, '\x7f');
        PackedRow row;
        row.set(5, text);
        row.set(1, picture);
        row.set(9, 1);
        QCOMPARE(row.at(5).toString(), text);
        QCOMPARE(row.at(1).toByteArray(), picture);
        QCOMPARE(row.at(9).toInt(), 1);
    }
};

QTEST_APPLESS_MAIN(TestPackedRow)
#include "tst_packedrow.moc"
