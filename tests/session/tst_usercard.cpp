/*
 * Drives the user card against a freshly recreated test database and checks three things. A clerk
 * saved from the card's default boxes is stored with no rights and with a password that verifies
 * against a hash. AccessRights opens only on the exact administrator and yes words. Login names
 * are unique only when their letters match exactly. initTestCase must run first: it opens the
 * database, builds the data module with a message sink and starts a watcher that answers modal
 * message boxes, so a box raised while the card is driven cannot block the test.
 */
#include "data/DataModule.h"
#include "mainwindow/AccessRights.h"
#include "session/PasswordHash.h"
#include "session/screens/TForm_kullanicilar.h"
#include "support/MessageBoxWatcher.h"
#include "support/TestDb.h"
#include "ui/DbCheckBox.h"
#include "ui/DbComboBox.h"
#include "ui/DbLineEdit.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QSqlQuery>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// A clerk added on the user card as its boxes stand gets no rights: what the boxes
// show is what is stored, and the program reads it as restricted everywhere.
class TestUserCard : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;

    // Each character goes out as its own key click carrying the character as text and no key code,
    // so letters such as ı are typed as they are.
    static void type(QWidget *w, const QString &text)
    {
        w->setFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        m_dm = TestDb::dataModule(this, m_db, &m_sink);
        new MessageBoxWatcher(this);
    }

    void newClerkHasNoRights()
    {
        // The user query is reset to every row and opened before the card is built, so the card
        // starts on an open query.
        m_dm->ZQuery_Users->setSql(u"Select * from opduser"_s);
        QVERIFY(m_dm->ZQuery_Users->open());
        TForm_kullanicilar card(*m_dm);
        card.show();
        // The new-record action adds a row; the checks that follow read its defaults before
        // anything is typed.
        card.dxBarButtonYeni->trigger();
        // the boxes as a new row shows them
        QCOMPARE(card.cxDBImageComboBox1->currentText(), u"Kısıtlı"_s);
        for (DbCheckBox *b : {card.cxDBCheckBox1, card.cxDBCheckBox2, card.cxDBCheckBox3})
            QVERIFY(!b->isChecked());
        // The first box takes the login name and E_UrunAdi the password, as the query and the hash
        // check below show.
        type(card.cxDBTextEdit1, u"katip"_s);
        type(card.E_UrunAdi, u"Katip-1"_s);
        card.B_Kaydet->trigger();

        QSqlQuery q(m_db);
        // The row is read straight from the database, not through the card, so the checks see what
        // was stored.
        QVERIFY(q.exec(u"SELECT yazma_izni, KursiyerIzni, MuhasebeIzni, TeklifIzni, password FROM opduser "
                       u"WHERE loginname = 'katip'"_s));
        QVERIFY(q.next());
        const AccessRights r{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString()};
        QCOMPARE(r.yazmaIzni, u"Kısıtlı"_s);
        QCOMPARE(QStringList({r.kursiyerIzni, r.muhasebeIzni, r.teklifIzni}),
                 QStringList({u"Hayır"_s, u"Hayır"_s, u"Hayır"_s}));
        QVERIFY(r.restricted());
        QVERIFY(r.traineeHidden() && r.accountingHidden() && r.offersHidden());
        QVERIFY(PasswordHash::check(q.value(4).toString(), u"Katip-1"_s).match);
    }

    // Unknown values count as the most restricted; only the exact words open.
    void rightsFailClosed_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("administrator") << u"Yönetici"_s << u"Evet"_s << false << false;
        QTest::newRow("restricted") << u"Kısıtlı"_s << u"Hayır"_s << true << true;
        // Null strings must also fall to the restricted side.
        QTest::newRow("empty") << QString() << QString() << true << true;
        // A different letter case is not accepted: the words must match exactly.
        QTest::newRow("other case") << u"yönetici"_s << u"evet"_s << true << true;
        QTest::newRow("unknown") << u"Misafir"_s << u"E"_s << true << true;
    }
    void rightsFailClosed()
    {
        QFETCH(QString, level);
        QFETCH(QString, area);
        QFETCH(bool, restricted);
        QFETCH(bool, hidden);
        // The one area value goes to all three areas, so a row's hidden flag covers trainee,
        // accounting and offers together.
        const AccessRights r{level, area, area, area};
        QCOMPARE(r.restricted(), restricted);
        QCOMPARE(r.traineeHidden(), hidden);
        QCOMPARE(r.accountingHidden(), hidden);
        QCOMPARE(r.offersHidden(), hidden);
    }

    // Two rows can no longer share a login name, whatever the case of the letters.
    void loginNamesAreUniqueAndExact()
    {
        TestDb::exec(m_db, u"INSERT INTO opduser (loginname, yazma_izni) VALUES ('Ayse', 'Kısıtlı')"_s);
        QSqlQuery q(m_db);
        // A bare query is used so a refused duplicate shows as a false return.
        QVERIFY(!q.exec(u"INSERT INTO opduser (loginname, yazma_izni) VALUES ('Ayse', 'Yönetici')"_s));
        // A name that differs only in letter case is accepted, so uniqueness here is case
        // sensitive.
        QVERIFY(q.exec(u"INSERT INTO opduser (loginname, yazma_izni) VALUES ('ayse', 'Kısıtlı')"_s));
    }
};

QTEST_MAIN(TestUserCard)
#include "tst_usercard.moc"
