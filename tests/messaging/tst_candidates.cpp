/*
 * Checks, on a freshly recreated test database, that the server treats table names as
 * case-sensitive. It also checks that candidates and their interviews make a round trip through
 * the data module's datasets. initTestCase builds the database, sets the session's login name and
 * creates the data module. The round-trip test then posts a candidate, makes it current, appends
 * an interview that inherits its link and name, and reads it back through the due-interview list.
 */
#include "data/DataModule.h"
#include "messaging/MessagingLists.h"
#include "session/Oturum.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"

#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The candidate and interview lists on a server whose table names are case-sensitive,
// as a stock shared server is: a table spelt otherwise than the schema makes it fails.
class TestCandidates : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    RecordingSink m_sink;
    TDataModule1 *m_dm = nullptr;

private Q_SLOTS:
    // The login name is set before the data module is built from the session, because the round
    // trip expects it in the posted row's Ekleyen_Kullanici column.
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        Oturum &s = oturum();
        s.GirisAdi = u"sekreter"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &s);
    }

    void serverIsCaseSensitive()
    {
        // A value of 0 means the server keeps table names as typed, which is why the next two
        // queries can differ.
        QCOMPARE(TestDb::scalar(m_db, u"SELECT @@lower_case_table_names"_s).toInt(), 0);
        // The schema's own spelling, and nothing else, names the table.
        QSqlQuery q(m_db);
        QVERIFY(q.exec(u"SELECT COUNT(*) FROM adaylar"_s));
        QVERIFY(!q.exec(u"SELECT COUNT(*) FROM Adaylar"_s));
    }

    void candidateAndInterviewRoundTrip()
    {
        QVERIFY2(openCandidates(*m_dm), qPrintable(m_dm->ZQueryAdaylar->lastError()));
        Dataset *a = m_dm->ZQueryAdaylar;
        QVERIFY(a->append());
        a->setValue(u"Adi_Soyadi"_s, u"Gülşen Aday"_s);
        a->setValue(u"CuzdanTCKimlikNo"_s, u"10000000146"_s);
        QVERIFY2(a->post(), qPrintable(a->lastError()));
        const QVariant id = a->value(u"id"_s);
        QVERIFY(!id.isNull());
        QCOMPARE(TestDb::scalar(m_db, u"SELECT Ekleyen_Kullanici FROM adaylar WHERE id = ?"_s, {id}).toString(),
                 u"sekreter"_s);

        // Reopening and locating makes the posted candidate current. The appended interview takes
        // its adaylar_id and name from that record, as checked below.
        QVERIFY2(openCandidates(*m_dm), qPrintable(a->lastError()));
        QVERIFY(a->locate(u"id"_s, id));
        QVERIFY2(openCandidateInterviews(*m_dm), qPrintable(m_dm->ZQueryAdaylarGorusmeler->lastError()));
        Dataset *g = m_dm->ZQueryAdaylarGorusmeler;
        QVERIFY(g->append());
        QCOMPARE(g->value(u"adaylar_id"_s).toInt(), id.toInt());
        QCOMPARE(g->text(u"AdiSoyadi"_s), u"Gülşen Aday"_s);
        const QDate next(2026, 12, 21);
        g->setValue(u"SonrakiGorusmeTarihi"_s, next);
        g->setValue(u"Aciklama"_s, u"Hafta sonu grubu soruldu"_s);
        QVERIFY2(g->post(), qPrintable(g->lastError()));

        QVERIFY2(openInterviewsDue(*m_dm, next),
                 qPrintable(m_dm->ZQueryAdaylarGorusmelerFull_Hatirlatma->lastError()));
        Dataset *due = m_dm->ZQueryAdaylarGorusmelerFull_Hatirlatma;
        QCOMPARE(due->recordCount(), 1);
        QCOMPARE(due->text(u"Adi_Soyadi"_s), u"Gülşen Aday"_s);
        QCOMPARE(due->value(u"SonrakiGorusmeTarihi"_s).toDate(), next);
        // Asking for the following day gives an empty list, so an interview due before the asked
        // day is not listed.
        QVERIFY(openInterviewsDue(*m_dm, next.addDays(1)));
        QCOMPARE(due->recordCount(), 0);
    }
};

QTEST_MAIN(TestCandidates)
#include "tst_candidates.moc"
