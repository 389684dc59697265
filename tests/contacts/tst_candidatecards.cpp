/*
 * Drives the candidate card and its interview card through their real widgets, against a test
 * database that initTestCase recreates once. Before each test, init drops the blocking trigger and
 * empties both candidate tables, so each test sees only the rows it adds. All tests share one data
 * module, one recording sink and a session whose login name is "sekreter". The card reads its
 * combo list files from a temporary settings folder. The tests cover a create, interview, search
 * and delete round trip, a delete that a trigger refuses, and combo lists grown with their add
 * button.
 */
#include "contacts/Candidates.h"
#include "contacts/screens/TForm_Adaylar.h"
#include "contacts/screens/TForm_AdaylarGorusmeler.h"
#include "data/DataModule.h"
#include "session/ListeDosyasi.h"
#include "support/MessageBoxWatcher.h"
#include "support/RecordingSink.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/DbCheckBox.h"
#include "ui/DbComboBox.h"
#include "ui/DbLineEdit.h"
#include "ui/TypeText.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The candidate and interview cards driven as a user would, on the real database.
class TestCandidateCards : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Collects the data module's messages; init clears it so a test never sees an earlier test's
    // messages.
    RecordingSink m_sink;
    // Passed to the data module by address; the GirisAdi set in initTestCase is what a saved
    // candidate's Ekleyen_Kullanici must hold.
    SessionValues m_session;
    TDataModule1 *m_dm = nullptr;
    // Lives as long as the test object, so .ini list files written by one test are still there for
    // the tests after it.
    QTemporaryDir m_settings;

    // toInt turns a NULL or non-numeric result into 0. Besides counts,
    // failedDeleteKeepsEveryInterview also uses it to fetch a single id.
    int count(const QString &sql, const QVariantList &values = {})
    {
        return TestDb::scalar(m_db, sql, values).toInt();
    }

    // Focusing and selecting everything first makes the typed text replace what the field held
    // instead of being appended to it.
    static void type(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        typeText(e, text);
    }

    // Inserts straight into the table, without the card, giving only a name and an ISO date such
    // as "2024-01-10".
    void addCandidate(const QString &name, const QDate &registered)
    {
        TestDb::exec(m_db, u"INSERT INTO adaylar (Adi_Soyadi, Kayit_Tarihi) VALUES ('%1', '%2')"_s.arg(
                               name, registered.toString(Qt::ISODate)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The card constructors take this folder's path, so nothing can run without it.
        QVERIFY(m_settings.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        m_session.GirisAdi = u"sekreter"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &m_session);
    }

    void init()
    {
        // failedDeleteKeepsEveryInterview creates this trigger. Dropping it here means a run that
        // stopped halfway through still leaves deletes working for later tests.
        TestDb::exec(m_db, u"DROP TRIGGER IF EXISTS aday_silinmez"_s);
        // Interviews are deleted first, then candidates, leaving both tables empty.
        TestDb::exec(m_db, u"DELETE FROM adaylar_gorusmeler"_s);
        TestDb::exec(m_db, u"DELETE FROM adaylar"_s);
        m_sink.clear();
    }

    void candidateWithTwoInterviewsIsFoundAndDeletedWhole()
    {
        MessageBoxWatcher watcher;
        // The list file is written before the card is built, so the interview combo already offers
        // both entries that the loop below checks.
        ListeDosyasi::save(QDir(m_settings.path()).filePath(u"cxDBComboBoxGorusmeSekli.ini"_s),
                           {u"Telefon"_s, u"Yüz yüze"_s});
        // Candidates of another name and an older "Ay..." one, to see the search and its order.
        addCandidate(u"Ayşe Demir"_s, QDate(2024, 1, 10));
        addCandidate(u"Mehmet Ay"_s, QDate(2020, 1, 1));
        // The candidate dataset must be open before the card is made on it.
        QVERIFY(Candidates::openAll(*m_dm, u"Adı Soyadı"_s));
        TForm_Adaylar card(*m_dm, m_settings.path());
        card.showCard();
        QVERIFY(QTest::qWaitForWindowExposed(&card));

        card.dxBarButtonYeni->trigger();
        QVERIFY(card.cxPageControl2->isHidden()); // no interviews before the first save
        QVERIFY(!card.cxButtonGorusmeYeni->isEnabled());
        QVERIFY(!card.dxBarButtonYeni->isEnabled());
        QVERIFY(card.B_Kaydet->isEnabled());
        // A new record starts with today's date as its registration date.
        QCOMPARE(m_dm->ZQueryAdaylar->value(u"Kayit_Tarihi"_s).toDate(), QDate::currentDate());
        type(card.E_IsimSoy, u"Aydın Işık"_s);
        type(card.cxDBTextEditTCKimlikNo, u"10000000146"_s);
        // The click lands 8 pixels from the left edge at half height, where a user would click the
        // box.
        QTest::mouseClick(card.cxDBCheckBoxKaraListe, Qt::LeftButton, {},
                          QPoint(8, card.cxDBCheckBoxKaraListe->height() / 2));
        Shots::save(&card, u"aday_karti.png"_s);
        card.B_Kaydet->trigger();
        QVERIFY(!m_dm->ZQueryAdaylar->isEditing());
        QVERIFY(card.cxPageControl2->isVisible());
        QVERIFY(card.cxButtonGorusmeYeni->isEnabled());
        QVERIFY(!card.B_Kaydet->isEnabled());
        // The saved row's id is kept for the later queries and for finding the record again after
        // the search.
        const QVariant id = m_dm->ZQueryAdaylar->value(u"id"_s);
        QCOMPARE(TestDb::scalar(m_db, u"SELECT Kara_Liste FROM adaylar WHERE id = ?"_s, {id}).toString(),
                 u"Evet"_s);
        QCOMPARE(
            TestDb::scalar(m_db, u"SELECT Ekleyen_Kullanici FROM adaylar WHERE id = ?"_s, {id}).toString(),
            u"sekreter"_s);

        // Two interviews on the interview card.
        TForm_AdaylarGorusmeler *interview = card.interviewCard();
        // Each round opens the interview card from the button, picks an interview type and saves.
        // That gives two interviews, one "Telefon" and one "Yüz yüze".
        for (const QString &how : {u"Telefon"_s, u"Yüz yüze"_s}) {
            QTest::mouseClick(card.cxButtonGorusmeYeni, Qt::LeftButton);
            QVERIFY(interview->isVisible());
            QCOMPARE(interview->cxDBComboBoxGorusmeSekli->items(),
                     (QStringList{u"Telefon"_s, u"Yüz yüze"_s}));
            // setCurrentText does not emit activated, so the signal is emitted by hand; this lets
            // the card react as it would to a user's pick.
            interview->cxDBComboBoxGorusmeSekli->comboBox()->setCurrentText(how);
            Q_EMIT interview->cxDBComboBoxGorusmeSekli->comboBox()->activated(
                interview->cxDBComboBoxGorusmeSekli->comboBox()->currentIndex());
            if (how == u"Telefon"_s)
                Shots::save(interview, u"aday_gorusme_karti.png"_s);
            interview->B_Kaydet->trigger();
            QVERIFY(!interview->isVisible()); // "Kaydet" closes the card
        }
        // Both interviews carry the candidate's name as typed on the card, not just its id.
        QCOMPARE(
            count(
                u"SELECT COUNT(*) FROM adaylar_gorusmeler WHERE adaylar_id = ? AND AdiSoyadi = 'Aydın Işık'"_s,
                {id}),
            2);
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar_gorusmeler WHERE GorusmeSekli = 'Yüz yüze'"_s), 1);
        // The interview dataset on the card shows the two saved rows.
        QCOMPARE(m_dm->ZQueryAdaylarGorusmeler->recordCount(), 2);
        Shots::save(&card, u"aday_karti_gorusmeli.png"_s);

        // A new interview left without "Kaydet" is dropped with the card.
        QTest::mouseClick(card.cxButtonGorusmeYeni, Qt::LeftButton);
        // Closing the card without "Kaydet" must leave the table at the two saved interviews.
        interview->close();
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar_gorusmeler"_s), 2);

        // "ile başlayan" "Ay", oldest registration first.
        QVERIFY(Candidates::search(*m_dm, u"Adı Soyadı"_s, u"Ay"_s, Candidates::Match::StartsWith,
                                   u"Kayıt Tarihi"_s));
        // Reads the names in the dataset's own order, which is the order the search sorted by.
        QStringList names;
        for (int r = 0; r < m_dm->ZQueryAdaylar->recordCount(); ++r)
            names.append(m_dm->ZQueryAdaylar->value(r, u"Adi_Soyadi"_s).toString());
        // "Ayşe Demir" (2024-01-10) comes before "Aydın Işık" (registered today). "Mehmet Ay"
        // contains "Ay" but does not start with it, so it is left out.
        QCOMPARE(names, (QStringList{u"Ayşe Demir"_s, u"Aydın Işık"_s}));

        // "Hayır" keeps everything; "Evet" removes the candidate and its interviews.
        QVERIFY(m_dm->ZQueryAdaylar->locate(u"id"_s, id));
        // The watcher answers the first question box with "Hayır", so nothing may be deleted.
        watcher.answers = {false};
        card.B_Sil->trigger();
        QCOMPARE(watcher.texts.value(0), u"Seçili olan Aday ve Görüşmeleri silinsin mi?"_s);
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar_gorusmeler WHERE adaylar_id = ?"_s, {id}), 2);
        watcher.clear();
        watcher.answers = {true};
        card.B_Sil->trigger();
        QCOMPARE(watcher.texts, (QStringList{u"Seçili olan Aday ve Görüşmeleri silinsin mi?"_s,
                                             u"Kayıt başarıyla silindi"_s}));
        // The candidate row and all its interviews are gone, while the two candidates added with
        // addCandidate remain.
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar WHERE id = ?"_s, {id}), 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar_gorusmeler WHERE adaylar_id = ?"_s, {id}), 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar"_s), 2);
        card.close();
    }

    // Checks that a refused candidate delete takes no interview with it, and that a delete that
    // goes through removes only that candidate's interviews.
    void failedDeleteKeepsEveryInterview()
    {
        MessageBoxWatcher watcher;
        addCandidate(u"Kalan Aday"_s, QDate(2024, 5, 1));
        addCandidate(u"Komşu Aday"_s, QDate(2024, 5, 2));
        // count returns the single id the query selects.
        const int id = count(u"SELECT id FROM adaylar WHERE Adi_Soyadi = 'Kalan Aday'"_s);
        const int other = count(u"SELECT id FROM adaylar WHERE Adi_Soyadi = 'Komşu Aday'"_s);
        // Each of the three rounds inserts one interview for each candidate, so both end up with
        // three.
        for (int i = 0; i < 3; ++i)
            TestDb::exec(
                m_db, u"INSERT INTO adaylar_gorusmeler (adaylar_id) VALUES (%1), (%2)"_s.arg(id).arg(other));
        // The trigger makes the server refuse every row delete on adaylar with the given message.
        TestDb::exec(m_db, u"CREATE TRIGGER aday_silinmez BEFORE DELETE ON adaylar FOR EACH ROW "
                           u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'silme engellendi'"_s);
        QVERIFY(Candidates::openAll(*m_dm, u"Adı Soyadı"_s));
        QVERIFY(m_dm->ZQueryAdaylar->locate(u"id"_s, id));
        QString error;
        // removeCurrent reports failure and passes the server's message back through error.
        QVERIFY(!Candidates::removeCurrent(*m_dm, &error));
        QVERIFY2(error.contains(u"silme engellendi"_s), qPrintable(error));
        // The candidate's three interviews are all still there even though the delete was
        // attempted.
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar_gorusmeler WHERE adaylar_id = ?"_s, {id}), 3);

        // Without the trigger exactly this candidate's interviews go, the neighbour's stay.
        TestDb::exec(m_db, u"DROP TRIGGER aday_silinmez"_s);
        // The same current record is deleted again, now without the trigger in the way.
        QVERIFY2(Candidates::removeCurrent(*m_dm, &error), qPrintable(error));
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar_gorusmeler WHERE adaylar_id = ?"_s, {id}), 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar_gorusmeler WHERE adaylar_id = ?"_s, {other}), 3);
        // Only the neighbour is left in the dataset.
        QCOMPARE(m_dm->ZQueryAdaylar->recordCount(), 1);
    }

    // Checks the "+" button on combo lists: a confirmed entry joins the list. Only a list backed
    // by an .ini file keeps the entry after the card is gone, and an unsaved edit is discarded on
    // close.
    void listsGrowByPlusAndOnlyFileListsOutliveTheCard()
    {
        MessageBoxWatcher watcher;
        // The file name matches the combo's object name, and the card reads the file from the
        // settings folder given to its constructor.
        const QString file = QDir(m_settings.path()).filePath(u"cxDBComboBoxKAynak.ini"_s);
        ListeDosyasi::save(file, {u"Gazete"_s});
        addCandidate(u"Liste Aday"_s, QDate(2024, 6, 1));
        QVERIFY(Candidates::openAll(*m_dm, u"Adı Soyadı"_s));
        {
            TForm_Adaylar card(*m_dm, m_settings.path());
            card.showCard();
            auto *kaynak = card.findChild<DbComboBox *>(u"cxDBComboBoxKAynak"_s);
            QVERIFY(kaynak);
            QCOMPARE(kaynak->items(), QStringList{u"Gazete"_s});
            // Each case is the combo, the text typed into it, and the answer given to the "Listeye
            // Eklensin mi?" question.
            const struct
            {
                DbComboBox *combo;
                QString text;
                bool yes;
            } cases[] = {{kaynak, u"Radyo"_s, false},
                         {kaynak, u"İnternet"_s, true},
                         {card.cxDBComboBoxIlgilendigiSeviye, u"İleri"_s, true}};
            for (const auto &c : cases) {
                watcher.clear();
                watcher.answers = {c.yes};
                // The text is put in the edit field, then the combo's own add button is clicked.
                // Each click must ask exactly one question.
                c.combo->comboBox()->setEditText(c.text);
                QTest::mouseClick(c.combo->addButton(), Qt::LeftButton);
                QCOMPARE(watcher.texts, QStringList{u"Listeye Eklensin mi?"_s});
                // The entry joins the list only when the answer was yes; "Radyo" is refused.
                QCOMPARE(c.combo->items().contains(c.text), c.yes);
            }
            // Closing the card inside the block also destroys it before the file is read back.
            card.close();
        }
        // The file holds its first entry plus the accepted "İnternet"; the refused "Radyo" was
        // never written.
        QCOMPARE(ListeDosyasi::load(file), (QStringList{u"Gazete"_s, u"İnternet"_s}));
        // The level list has no file: a new card starts without what was added.
        TForm_Adaylar again(*m_dm, m_settings.path());
        again.showCard();
        QVERIFY(!again.cxDBComboBoxIlgilendigiSeviye->items().contains(u"İleri"_s));
        // A change not saved is dropped when the card closes.
        again.duzenle();
        type(again.E_IsimSoy, u"Kaydedilmeyen"_s);
        again.close();
        // The only row still carries its name from addCandidate.
        QCOMPARE(TestDb::scalar(m_db, u"SELECT Adi_Soyadi FROM adaylar"_s).toString(), u"Liste Aday"_s);
    }
};

QTEST_MAIN(TestCandidateCards)
#include "tst_candidatecards.moc"
