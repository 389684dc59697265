/*
 * Drives the main window's ContactsArea against a freshly rebuilt test database, one TfrmAnaForm
 * per test over a single shared TDataModule1. initTestCase builds that data module once with an
 * administrator session, and init wipes adaylar_gorusmeler, adaylar and kursiyerler before every
 * test and reseeds four adaylar rows (ids 1 to 4) and three interview rows. The datasets such as
 * ZQueryAdaylar outlive each window, so the tests read them directly to see what a screen loaded,
 * filtered or left in edit. Confirmation boxes are answered from the MessageBoxWatcher's queued
 * answers, and the texts it records are checked afterwards.
 */
#include "contacts/screens/TForm_Adaylar.h"
#include "contacts/screens/TForm_AdaylarGorusmeler.h"
#include "contacts/screens/TForm_firmalar.h"
#include "contacts/screens/TForm_firmalar_teklif.h"
#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/ContactsArea.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "session/AyarDosyalari.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/MessageBoxWatcher.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/DbLineEdit.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The candidate, company and offer lists of the main window and what they open.
class TestContactsArea : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The one connection opened in initTestCase; count() and init run their SQL on it.
    QSqlDatabase m_db;
    // Built once in initTestCase from the connection, the sink and the session; every window in
    // the tests is given this same data module, so dataset state carries from one window to the
    // next.
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    // Cleared in init; answers queues the replies to confirmation boxes in order, and texts
    // records each box shown.
    MessageBoxWatcher *m_boxes = nullptr;

    // Returns the single value of a query such as SELECT COUNT(*) as an int; values, when given,
    // go to TestDb::scalar with the SQL.
    int count(const QString &sql, const QVariantList &values = {})
    {
        return TestDb::scalar(m_db, sql, values).toInt();
    }
    // findChild returns null when the window has no ContactsArea, which the first test checks with
    // QVERIFY.
    static ContactsArea *area(TfrmAnaForm &main) { return main.findChild<ContactsArea *>(); }
    // Collects one field over every loaded record in record order, so one QCOMPARE checks both
    // which rows a search kept and the order the sort gave them.
    static QStringList names(Dataset *d, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < d->recordCount(); ++r)
            out.append(d->value(r, field).toString());
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The schema is dropped and rebuilt before the connection is opened, so the run never sees
        // rows from an earlier run.
        TestDb::recreate();
        m_db = TestDb::open();
        // The Ayarlar folder is made under the temporary program folder before the session points
        // there, so the settings the window writes stay inside the temporary directory.
        QDir().mkpath(QDir(m_dir.path()).filePath(u"Ayarlar"_s));
        oturum().setProgramKlasoru(m_dir.path());
        // An empty handler, so a termination request from SingleInstance does not end the test
        // process.
        SingleInstance::setTerminationHandler([] {});
        // Write permission and login name are set on the session before the data module is built
        // from it.
        oturum().YazmaIzni = u"Yönetici"_s;
        oturum().GirisAdi = u"mudur"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &oturum());
        TestDb::signInAdministrator(m_dm);
        m_boxes = new MessageBoxWatcher(this);
    }

    void init()
    {
        // Both the recorded texts and any unused queued answers are dropped, so a test's box
        // indexes start at 0.
        m_boxes->clear();
        m_boxes->answers.clear();
        // adaylar_gorusmeler is emptied before the adaylar rows its adaylar_id points to.
        for (const char *t : {"adaylar_gorusmeler", "adaylar", "kursiyerler"})
            TestDb::exec(m_db, u"DELETE FROM %1"_s.arg(QLatin1StringView(t)));
        // Distinct Kayit_Tarihi values make the name order and the date order differ, and names
        // starting with Ç and Ü test the Turkish collation.
        TestDb::exec(m_db, u"INSERT INTO adaylar (id, Adi_Soyadi, Kayit_Tarihi, tel1) VALUES "
                           u"(1, 'Ayten Kara', '2024-03-01', '555'), (2, 'Ayşe Çelik', '2023-01-15', '444'), "
                           u"(3, 'Ümit Ay', '2022-06-01', '333'), (4, 'Çağla Ayvaz', '2024-01-01', '222')"_s);
        // Id 1 gets two interviews, one without a next date; id 3 gets one; ids 2 and 4 none. Both
        // dated rows fall on 2026-01-05, which the calendar test counts.
        TestDb::exec(
            m_db, u"INSERT INTO adaylar_gorusmeler (adaylar_id, GorusmeSekli, SonrakiGorusmeTarihi) VALUES "
                  u"(1, 'Telefon', '2026-01-05'), (1, 'Ziyaret', NULL), (3, 'Telefon', '2026-01-05')"_s);
    }

    void searchSortAndListsByTheTurkishAlphabet()
    {
        TfrmAnaForm main(*m_dm, oturum());
        main.resize(1366, 768);
        main.show();
        ContactsArea *c = area(main);
        QVERIFY(c);
        // Clicking the AdayGorusmeleri group is what loads ZQueryAdaylar; the list comes in name
        // order at this point.
        main.navigationBar()->groupButton(TfrmAnaForm::AdayGorusmeleri)->click();
        Dataset *a = m_dm->ZQueryAdaylar;
        // Turkish order: Ç after C, Ü after U.
        QCOMPARE(names(a, u"Adi_Soyadi"_s),
                 (QStringList{u"Ayşe Çelik"_s, u"Ayten Kara"_s, u"Çağla Ayvaz"_s, u"Ümit Ay"_s}));
        // The footer of the id column counts the loaded rows.
        QCOMPARE(main.grid(u"cxGrid_GorusmelerDBTableViewAdaylar"_s)->footerText(u"id"_s), u"Adet: 4"_s);

        // The search button stays disabled while the search text is empty and enables once text is
        // typed.
        QVERIFY(!c->cxButtonAdayAra->isEnabled());
        // Changing the sort combo writes it to the display settings file at once; it is read back
        // from disk here without closing the window.
        c->cxComboBoxAdaySiralamaOlcutu->setCurrentText(u"Kayıt Tarihi"_s);
        QCOMPARE(AyarDosyalari::readDisplay(oturum().ayarKlasoru()).adaySiralamaOlcutu, u"Kayıt Tarihi"_s);
        c->cxRadioButtonAdaylarIleBaslayan->setChecked(true);
        c->cxComboBoxAdaylarAranacakDegerAlani->setEditText(u"Ay"_s);
        QVERIFY(c->cxButtonAdayAra->isEnabled());
        QTest::mouseClick(c->cxButtonAdayAra, Qt::LeftButton);
        // Starts-with keeps only the two names beginning with Ay; the name with Ay later on and
        // the one with Çağ are dropped.
        QCOMPARE(names(a, u"Adi_Soyadi"_s), (QStringList{u"Ayşe Çelik"_s, u"Ayten Kara"_s}));
        // "içinde olan" finds the name anywhere.
        c->cxRadioButtonAdaylaricindeOlan->setChecked(true);
        // Return in the combo's line edit runs the same search as the button.
        QTest::keyClick(c->cxComboBoxAdaylarAranacakDegerAlani->lineEdit(), Qt::Key_Return);
        // The four rows now come in Kayit_Tarihi order (2022-06-01, 2023-01-15, 2024-01-01,
        // 2024-03-01), so the sort chosen on the combo applies to the search results.
        QCOMPARE(names(a, u"Adi_Soyadi"_s),
                 (QStringList{u"Ümit Ay"_s, u"Ayşe Çelik"_s, u"Çağla Ayvaz"_s, u"Ayten Kara"_s}));

        // The joined list: its own search, candidates with their interviews only.
        c->showAllWithInterviews();
        // The joined dataset has one row per interview: the three seeded rows, two for id 1 and
        // one for id 3.
        Dataset *full = m_dm->ZQueryAdaylarGorusmelerFull;
        QCOMPARE(full->recordCount(), 3);
        // The contains mode chosen above still holds, so only the id 3 interview row matches.
        c->cxComboBoxAdaylarAranacakDegerAlani->setEditText(u"Ümit"_s);
        c->searchCandidates();
        QCOMPARE(names(full, u"Adi_Soyadi"_s), QStringList{u"Ümit Ay"_s});
        Shots::save(&main, u"ana_pencere_adaylar.png"_s);

        // A double click on the joined list opens that row's candidate for editing.
        DataGrid *g = main.grid(u"cxGridDBTableViewAdaylarGorusmelerFull"_s);
        // After the search, row 0 of the view is that single remaining row.
        const QRect r = g->view()->visualRect(g->viewIndexOf(0));
        QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {}, r.center());
        TForm_Adaylar *card = c->candidateCard();
        QVERIFY(card->isVisible());
        // The card reloads ZQueryAdaylar with just that candidate and puts it in Edit.
        QCOMPARE(a->recordCount(), 1);
        QCOMPARE(a->text(u"Adi_Soyadi"_s), u"Ümit Ay"_s);
        QCOMPARE(a->state(), Dataset::State::Edit);
        card->close();
        // Closing the card without saving takes the dataset out of editing.
        QVERIFY(!a->isEditing());

        main.close();

        // The stored sort comes back with the next window, and the list follows it.
        oturum().ADAY_SIRALAMA_OLCUTU = AyarDosyalari::readDisplay(oturum().ayarKlasoru()).adaySiralamaOlcutu;
        TfrmAnaForm again(*m_dm, oturum());
        again.show();
        again.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        // QTRY_COMPARE, since the combo may be set only after the window has become active.
        QTRY_COMPARE(area(again)->cxComboBoxAdaySiralamaOlcutu->currentText(), u"Kayıt Tarihi"_s);
        again.navigationBar()->groupButton(TfrmAnaForm::AdayGorusmeleri)->click();
        // Same date order as the contains search, now with no search text.
        QCOMPARE(names(a, u"Adi_Soyadi"_s),
                 (QStringList{u"Ümit Ay"_s, u"Ayşe Çelik"_s, u"Çağla Ayvaz"_s, u"Ayten Kara"_s}));
        // Puts the session back on the name sort for the windows built later.
        oturum().ADAY_SIRALAMA_OLCUTU = u"Adı Soyadı"_s;
        again.close();
    }

    void followUpCalendarListsTheDay()
    {
        TfrmAnaForm main(*m_dm, oturum());
        main.resize(1366, 768);
        main.show();
        ContactsArea *c = area(main);
        QVERIFY(c->cxDateNavigator2);
        // The GorusmeHatirlatma command toggles the follow-up panel; it is triggered only when
        // unchecked so the panel ends up shown.
        QAction *toggle = main.command(Cmd::GorusmeHatirlatma);
        if (!toggle->isChecked())
            toggle->trigger();
        // 2026-01-05 matches the two interview rows with that SonrakiGorusmeTarihi (candidates 1
        // and 3); 2026-01-06 matches none, and the row with a NULL date never matches.
        const QList<std::pair<QDate, int>> days = {{QDate(2026, 1, 5), 2}, {QDate(2026, 1, 6), 0}};
        for (const auto &[day, rows] : days) {
            c->cxDateNavigator2->setSelectedDate(day);
            // setSelectedDate does not emit clicked, so the signal is emitted by hand to run the
            // day's query.
            Q_EMIT c->cxDateNavigator2->clicked(day);
            QCOMPARE(m_dm->ZQueryAdaylarGorusmelerFull_Hatirlatma->recordCount(), rows);
        }
        // The day with rows is chosen again and 50 ms allowed for the panel to refill before the
        // screenshot.
        Q_EMIT c->cxDateNavigator2->clicked(QDate(2026, 1, 5));
        QTest::qWait(50);
        Shots::save(&main, u"ana_pencere_takip_paneli.png"_s);
        auto *panel = main.findChild<QWidget *>(u"PanelGorusulmesiGerekenler"_s);
        QVERIFY(panel->isVisible());
        // The panel's close button must be visible with a real height, or the click below could
        // not reach it.
        auto *x = main.findChild<QToolButton *>(u"PanelEtiketiX"_s);
        QVERIFY(x->isVisible() && x->height() > 0);
        QTest::mouseClick(x, Qt::LeftButton);
        // Closing the panel also unchecks the command and stores Hayır for the panel in the
        // display settings.
        QVERIFY(!panel->isVisible());
        QVERIFY(!toggle->isChecked());
        QCOMPARE(AyarDosyalari::readDisplay(oturum().ayarKlasoru()).gorusulmesiGerekenlerPaneli, u"Hayır"_s);
        main.close();
    }

    void interviewForATrainee()
    {
        // Id 10 matches no candidate, id 11's number is given to candidate 3 just below, and id 12
        // has an empty number.
        TestDb::exec(m_db,
                     u"INSERT INTO kursiyerler (id, CuzdanTCKimlikNo, CuzdanAdiSoyadi, EmailAdresi, CepTel1) "
                     u"VALUES (10, '22222222222', 'Yeni Kursiyer', 'yeni@ornek.example', '5301234567'), "
                     u"(11, '33333333333', 'Eski Aday', '', ''), (12, '', 'Numarasız', '', '')"_s);
        TestDb::exec(m_db, u"UPDATE adaylar SET CuzdanTCKimlikNo = '33333333333' WHERE id = 3"_s);
        TfrmAnaForm main(*m_dm, oturum());
        main.resize(1366, 768);
        main.show();
        ContactsArea *c = area(main);
        Dataset *k = m_dm->ZQuery_Kursiyerler;
        // ZQuery_Kursiyerler is reopened over every kursiyerler row so that locate can find the
        // three inserted ones.
        k->close();
        k->setSql(u"SELECT * FROM kursiyerler ORDER BY id"_s);
        QVERIFY(k->open());
        Dataset *a = m_dm->ZQueryAdaylar;

        // Not a candidate yet: a new candidate card, filled from the trainee.
        QVERIFY(k->locate(u"id"_s, 10));
        // The menu action is found by object name, not through the command map.
        auto *menuAction = main.findChild<QAction *>(u"AdayGorusmesiEkle"_s);
        QVERIFY(menuAction);
        menuAction->trigger();
        TForm_Adaylar *card = c->candidateCard();
        QVERIFY(card->isVisible());
        QCOMPARE(a->state(), Dataset::State::Insert);
        QCOMPARE(a->text(u"CuzdanTCKimlikNo"_s), u"22222222222"_s);
        QCOMPARE(card->E_IsimSoy->text(), u"Yeni Kursiyer"_s);
        QCOMPARE(card->cxDBTextEditEmail->text(), u"yeni@ornek.example"_s);
        QCOMPARE(card->cxDBMaskEditCepTel->text(), u"5301234567"_s);
        // cxPageControl2 stays hidden while the card is inserting a new candidate.
        QVERIFY(card->cxPageControl2->isHidden());
        card->close();
        // Closing without saving adds no adaylar row.
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar WHERE CuzdanTCKimlikNo = '22222222222'"_s), 0);

        // Already a candidate: a new interview for it.
        QVERIFY(k->locate(u"id"_s, 11));
        menuAction->trigger();
        // The identity number match selects candidate 3 rather than opening a new card.
        QCOMPARE(a->value(u"id"_s).toInt(), 3);
        QVERIFY(c->candidateCard()->interviewCard()->isVisible());
        // The interview card opens in Insert, already linked to candidate 3.
        QCOMPARE(m_dm->ZQueryAdaylarGorusmeler->state(), Dataset::State::Insert);
        QCOMPARE(m_dm->ZQueryAdaylarGorusmeler->value(u"adaylar_id"_s).toInt(), 3);
        c->candidateCard()->interviewCard()->B_Kaydet->trigger();
        // The seeded interview of id 3 plus this saved one make two.
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar_gorusmeler WHERE adaylar_id = 3"_s), 2);
        card->close();

        // Without a number no other candidate is taken for the trainee.
        QVERIFY(k->locate(u"id"_s, 12));
        menuAction->trigger();
        QCOMPARE(a->state(), Dataset::State::Insert);
        // The inserted candidate is filled from this trainee's name.
        QCOMPARE(a->text(u"Adi_Soyadi"_s), u"Numarasız"_s);
        card->close();
        main.close();
    }

    void deleteFromTheListTakesTheInterviews()
    {
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        main.navigationBar()->groupButton(TfrmAnaForm::AdayGorusmeleri)->click();
        // Id 1 is the candidate with two interviews.
        QVERIFY(m_dm->ZQueryAdaylar->locate(u"id"_s, 1));
        // The first confirmation is answered No: nothing is deleted and both interviews remain.
        m_boxes->answers = {false};
        main.command(Cmd::AdaySil)->trigger();
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar_gorusmeler WHERE adaylar_id = 1"_s), 2);
        m_boxes->answers = {true};
        main.command(Cmd::AdaySil)->trigger();
        // texts index 1 is the box of the second attempt, the one answered Yes.
        QCOMPARE(m_boxes->texts.value(1), u"Seçili olan Aday ve Görüşmeleri silinsin mi?"_s);
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar WHERE id = 1"_s), 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar_gorusmeler WHERE adaylar_id = 1"_s), 0);
        // Only candidate 3's interview is left, so the delete touched no other candidate's rows.
        QCOMPARE(count(u"SELECT COUNT(*) FROM adaylar_gorusmeler"_s), 1);
        main.close();
    }

    void companyListCountsAndFollowsTheGroup()
    {
        TestDb::exec(m_db, u"DELETE FROM firmalar"_s);
        QString values;
        // 1205 value tuples, a comma before each one after the first, joined into one multi-row
        // INSERT.
        for (int i = 1; i <= 1205; ++i)
            values += u"%1('Firma %2')"_s.arg(i > 1 ? u","_s : QString()).arg(i);
        TestDb::exec(m_db, u"INSERT INTO firmalar (firma_adi) VALUES "_s + values);
        TfrmAnaForm main(*m_dm, oturum());
        main.resize(1366, 768);
        main.show();
        ContactsArea *c = area(main);
        main.navigationBar()->groupButton(TfrmAnaForm::Firmalar)->click();
        // The Firmalar group leaves the area out of offer mode, so FirmaEkle opens the company
        // card.
        QVERIFY(!c->offerMode());
        // The label groups thousands with a dot: 1205 shows as 1.205.
        QCOMPARE(c->companyCount->text(), u"1.205 Adet Listelendi"_s);
        QVERIFY(main.command(Cmd::FirmaExcel)->isEnabled());
        main.command(Cmd::FirmaEkle)->trigger();
        QVERIFY(c->companyCard()->isVisible());
        QCOMPARE(m_dm->ZQuery_firmalar->state(), Dataset::State::Insert);
        c->companyCard()->close();
        // Closing the card without saving brings ZQuery_firmalar back to Browse.
        QCOMPARE(m_dm->ZQuery_firmalar->state(), Dataset::State::Browse);
        main.navigationBar()->groupButton(TfrmAnaForm::Teklifler)->click();
        // After the Teklifler group the same FirmaEkle command works on offers instead: offerCard
        // and ZQuery_firmalar_teklif.
        QVERIFY(c->offerMode());
        main.command(Cmd::FirmaEkle)->trigger();
        QVERIFY(c->offerCard()->isVisible());
        QCOMPARE(m_dm->ZQuery_firmalar_teklif->state(), Dataset::State::Insert);
        c->offerCard()->close();
        QCOMPARE(m_dm->ZQuery_firmalar_teklif->state(), Dataset::State::Browse);
        main.close();
    }
};

// Creates the application and runs the private slots in declaration order, with initTestCase first
// and init before each test.
QTEST_MAIN(TestContactsArea)
#include "tst_contactsarea.moc"
