/*
 * Checks that GroupSave::save pushes a group's edited values down to the group's trainees only
 * when the save is allowed, using a live test database. Each test moves the group dataset to one
 * seeded grub row through openGroup, edits fields and saves, then reads kursiyerler and grub back
 * with raw SQL. init reseeds the same rows before every test: two teachers with the same name,
 * three groups and three trainees. teacherEmployment is checked on its own, by teacher key.
 */
#include "courses/GroupSave.h"
#include "data/DataModule.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"

#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Saving a group card pushes its data down to its trainees, all or nothing.
class TestGroupSave : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Collects the messages the data module reports. init clears it, so
    // refusedGroupTouchesNoTrainee sees only the messages its own save produced.
    RecordingSink m_sink;
    SessionValues m_session;
    // Built once in initTestCase over m_db, m_sink and m_session, and shared by every test. Its
    // datasets keep their state between tests, which is why init closes them all.
    TDataModule1 *m = nullptr;

    void exec(const QString &sql) { TestDb::exec(m_db, sql); }
    QVariant scalar(const QString &sql) { return TestDb::scalar(m_db, sql); }
    // Puts the group dataset on the grub row whose GKNo is no.
    void openGroup(int no)
    {
        Dataset &g = *m->ZQuery_Grublar;
        // Closing first makes open run the query again, so it sees the rows init just inserted
        // rather than a result left from an earlier test.
        g.close();
        g.setSql(u"select * from grub"_s);
        QVERIFY(g.open());
        QVERIFY(g.locate(u"GKNo"_s, no));
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        m = TestDb::dataModule(this, m_db, &m_sink, &m_session);
    }
    // Empties the three tables and closes every dataset, so each test starts from the same seed
    // and no open result.
    void init()
    {
        m_sink.clear();
        for (const char *t : {"kursiyerler", "grub", "ogretmen"})
            exec(u"DELETE FROM %1"_s.arg(QString::fromLatin1(t)));
        for (Dataset *d : m->datasets())
            d->close();
        exec(u"INSERT INTO ogretmen (id, OAd, OCalismaDurumu) VALUES (1, 'Hasan Çelik', 'Kadrolu'), "
             u"(2, 'Hasan Çelik', 'Ücretli')"_s);
        // Group 2 has no GResmiOgretmen, which the refused save relies on. Group 3 has no
        // trainees, for groupWithoutTrainees.
        exec(u"INSERT INTO grub (GKNo, GResmiOgretmen, GDerseGirenOgretmen, Devresi, GProgrami, GKursTuru) "
             u"VALUES (1, 1, 1, 5, 6, 'Özel'), (2, NULL, 1, 5, 6, 'Özel'), (3, 1, 1, 5, 6, 'Özel')"_s);
        // Trainees 1 and 2 belong to group 1 and trainee 3 to group 2. A save of group 1 must
        // change exactly two rows.
        exec(u"INSERT INTO kursiyerler (id, GrupKayitNo, CuzdanAdi, CuzdanSoyadi) VALUES (1, 1, 'A', 'B'), "
             u"(2, 1, 'C', 'D'), (3, 2, 'E', 'F')"_s);
    }

    // Pairs the state set on the card with the SertifikaAlabilir value its trainees should get.
    // Only Başlamadı gives Hayır; the other states, and a null state, give Evet.
    void statePushedToTrainees_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("alabilir");
        QTest::newRow("not started hides") << u"Başlamadı"_s << u"Hayır"_s;
        QTest::newRow("running") << u"Devam Ediyor"_s << u"Evet"_s;
        QTest::newRow("finished") << u"Bitti"_s << u"Evet"_s;
        QTest::newRow("empty shows") << QString() << u"Evet"_s;
    }
    void statePushedToTrainees()
    {
        QFETCH(QString, state);
        QFETCH(QString, alabilir);
        openGroup(1);
        Dataset &g = *m->ZQuery_Grublar;
        g.edit();
        g.setValue(u"GKursDurumu"_s, state);
        g.setValue(u"GKursTuru"_s, u"İŞ-KUR"_s);
        g.setValue(u"Devresi"_s, 9);
        g.setValue(u"GKursBaslamaTarihi"_s, QDate(2026, 10, 1));
        QString error;
        QCOMPARE(GroupSave::save(*m, &error), GroupSave::Result::Saved);
        // Counts the group-1 trainees that carry every pushed value. COALESCE turns a null
        // KursDevamDurumu into '', so the empty-state row matches the empty %2. Term 9 was edited
        // here, while programme 6 comes from the seed.
        QCOMPARE(
            scalar(u"SELECT COUNT(*) FROM kursiyerler WHERE GrupKayitNo = 1 AND SertifikaAlabilir = '%1' "
                   u"AND COALESCE(KursDevamDurumu, '') = '%2' AND KKayitDurumu = 'İŞ-KUR' "
                   u"AND KursiyerGrupDevresi = 9 AND KursiyerGrupProgrami = 6 "
                   u"AND Kurs_Baslama_Tarihi = '2026-10-01'"_s.arg(alabilir, state))
                .toInt(),
            2);
        // Trainee 3 is in group 2, so saving group 1 must leave it untouched.
        QVERIFY(scalar(u"SELECT SertifikaAlabilir FROM kursiyerler WHERE id = 3"_s).isNull());
    }

    void refusedGroupTouchesNoTrainee()
    {
        openGroup(2);
        Dataset &g = *m->ZQuery_Grublar;
        g.edit();
        g.setValue(u"GKursDurumu"_s, u"Bitti"_s);
        // Group 2 has no official teacher. The test expects a refusal with a message, and no write
        // at all: not the trainee, and not the group's own state edit.
        QCOMPARE(GroupSave::save(*m), GroupSave::Result::Refused);
        QVERIFY(!m_sink.messages.isEmpty());
        QVERIFY(scalar(u"SELECT KursDevamDurumu FROM kursiyerler WHERE id = 3"_s).isNull());
        QVERIFY(scalar(u"SELECT GKursDurumu FROM grub WHERE GKNo = 2"_s).isNull());
    }

    void groupWithoutTrainees()
    {
        openGroup(3);
        m->ZQuery_Grublar->edit();
        m->ZQuery_Grublar->setValue(u"GKursDurumu"_s, u"Bitti"_s);
        QCOMPARE(GroupSave::save(*m), GroupSave::Result::Saved);
        QCOMPARE(scalar(u"SELECT GKursDurumu FROM grub WHERE GKNo = 3"_s).toString(), u"Bitti"_s);
        // With no trainees, the save still succeeds and the trainee dataset is left empty.
        QCOMPARE(m->ZQuery_Kursiyerler->recordCount(), 0);
    }

    void teacherFoundByKeyNotName()
    {
        // Two teachers share a name: each key gives its own employment kind.
        QCOMPARE(GroupSave::teacherEmployment(m_db, 1), u"Kadrolu"_s);
        QCOMPARE(GroupSave::teacherEmployment(m_db, 2), u"Ücretli"_s);
        // An unknown key and a null key both give an empty string rather than an error.
        QCOMPARE(GroupSave::teacherEmployment(m_db, 99), QString());
        QCOMPARE(GroupSave::teacherEmployment(m_db, QVariant()), QString());
    }
};

// Runs without a GUI application, since only datasets and SQL are involved.
QTEST_GUILESS_MAIN(TestGroupSave)
#include "tst_groupsave.moc"
