/*
 * Tests the start-up guard that detects a second running copy of the program. A first guard may
 * hold a name, then a second guard on the same name runs TekKopyaDenetimi with a question that is
 * counted. A termination handler, installed once, counts program endings. Each data row builds its
 * name from its tag, so one row's hold never affects another.
 */
#include "session/SingleInstance.h"

#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The start-up guard against a second copy of the program, with the program's
// ending replaced by a recorder.
class TestSingleInstance : public QObject
{
    Q_OBJECT
    int m_endings = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // Installed once for all rows. m_endings is reset inside each row before the check, so the
        // count reflects that row alone.
        SingleInstance::setTerminationHandler([this] { ++m_endings; });
    }

    void guardAtStart_data()
    {
        QTest::addColumn<bool>("otherCopyRuns");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("endings");
        QTest::newRow("alone") << false << true << true << 0 << 0;
        QTest::newRow("another copy, No") << true << false << false << 1 << 0;
        QTest::newRow("another copy, Yes") << true << true << false << 1 << 1;
    }
    void guardAtStart()
    {
        QFETCH(bool, otherCopyRuns);
        QFETCH(bool, answer);
        QFETCH(bool, goesOn);
        QFETCH(int, asked);
        QFETCH(int, endings);
        const QString name = u"VN7 Tek Kopya Deneme %1"_s.arg(QString::fromUtf8(QTest::currentDataTag()));
        // When no other copy should run, first is built but never acquired, so the name stays free
        // for second.
        SingleInstance first(name);
        if (otherCopyRuns)
            QVERIFY(first.acquire());
        m_endings = 0;
        int questions = 0;
        SingleInstance second(name);
        // The lambda counts the questions and returns the row's answer. For example, the row
        // "another copy, Yes" expects one question, false from the check and one recorded ending.
        QCOMPARE(second.TekKopyaDenetimi([&] {
            ++questions;
            return answer;
        }),
                 goesOn);
        QCOMPARE(questions, asked);
        QCOMPARE(m_endings, endings);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
