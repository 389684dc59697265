/*
 * Exercises the trainee area of the main window against a freshly recreated database, with one
 * main window and its TraineeArea kept for the whole run. initTestCase seeds two programmes, two
 * periods, two groups and the user's row, sets the session as a login would, and opens the window;
 * ending the program is made fatal. Helpers type into the registration form's named editors as a
 * user would and read the outcome straight from the tables through m_db. The tests depend on their
 * order: registerFromKayitEkle stores the id in m_registered that later searches, edits and pastes
 * use, and cleanup closes any open form and clears the boxes after each test.
 */
#include "contacts/screens/TForm_Adaylar.h"
#include "courses/screens/TForm_grubler.h"
#include "courses/screens/TForm_grupsec.h"
#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "mainwindow/screens/TraineeArea.h"
#include "registration/screens/KayitGenelSayfasi.h"
#include "registration/screens/KayitHatirlatmaSayfasi.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "report/screens/ReportPreviewDialog.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/MessageBoxWatcher.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/DbLineEdit.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The trainee area of the main window driven like a clerk: a trainee registered from
// "Kayıt &Ekle" through the form, found again by the search panel, and the refusals
// for bad input, a paste without a group and the delete of a group with trainees.
class TestTraineeArea : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The test's own handle on the database, used to seed rows and read results without going
    // through the data module's datasets.
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    MessageBoxWatcher *m_boxes = nullptr;
    // Created in initTestCase and deleted in cleanupTestCase; every test works in this one window.
    TfrmAnaForm *m_main = nullptr;
    // Found as a child of m_main; owned by the window, not by the test.
    TraineeArea *m_area = nullptr;
    // Id of the trainee stored by registerFromKayitEkle; stays null if that test failed, which
    // findAgainBySearch checks first.
    QVariant m_registered;

    // Runs a one-parameter query and returns the first column of the first row as int; -1 when the
    // query fails or gives no row, so an expected count of 0 cannot pass by accident.
    int count(const QString &sql, const QVariant &bound)
    {
        QSqlQuery q(m_db);
        q.prepare(sql);
        q.addBindValue(bound);
        if (!q.exec() || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    // Reads one column of the kursiyerler row with the given id; a missing row yields the string
    // "<no row>", which fails any compare against a real value.
    QVariant dbValue(const QString &column, const QVariant &id)
    {
        QSqlQuery q(m_db);
        // Column names come from the test's own literals only.
        q.prepare(u"SELECT `%1` FROM kursiyerler WHERE id = ?"_s.arg(column));
        q.addBindValue(id);
        if (!q.exec() || !q.next())
            return QVariant(u"<no row>"_s);
        return q.value(0);
    }
    // The area's current registration form, or null when none is open; used as the test's sign
    // that a form exists.
    Tkpx_Kayit_Formu *form() { return m_area ? m_area->registrationForm() : nullptr; }
    // qFatal ends the whole run, not just the current test, when the form or the named editor is
    // missing.
    DbLineEdit *editor(const QString &name)
    {
        auto *e = form() ? form()->findChild<DbLineEdit *>(name) : nullptr;
        if (!e)
            qFatal("editor %s missing", qPrintable(name));
        return e;
    }
    // Ctrl+A and Delete clear the old value first; then each character goes in as its own key
    // event with that text, so the editor's own input handling applies as for a user, such as
    // dropping letters from the identity number or stopping at its length.
    void type(const QString &name, const QString &text)
    {
        auto *e = form() ? form()->findChild<QWidget *>(name) : nullptr;
        if (!e)
            qFatal("editor %s missing", qPrintable(name));
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        // keyClicks takes ASCII only; Turkish letters go in as typed text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // A question box raised by the close gets the queued false answer; delivering deferred deletes
    // at once destroys the form, so form() is null before the next test.
    void closeForm()
    {
        if (Tkpx_Kayit_Formu *f = form()) {
            m_boxes->answers = {false};
            f->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Leftover answers would otherwise answer a box in a later test.
        m_boxes->answers.clear();
    }
    // Captions are compared exactly, including any '&'; QFAIL here only returns from the helper.
    void clickPanel(const QString &caption)
    {
        for (QPushButton *b : m_area->panel()->findChildren<QPushButton *>())
            if (b->text() == caption) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        QFAIL(qPrintable(u"no panel item "_s + caption));
    }
    // Picks a group in the group list, then shows its trainees unless asked not to.
    void selectGroup(int gkNo, bool traineePage = true)
    {
        // Lists all groups first, so the locate below finds the group whatever state list was
        // shown before.
        clickPanel(u"Tümü"_s);
        QVERIFY(m_dm->ZQuery_Grublar->locate(u"GKNo"_s, gkNo));
        if (traineePage) {
            m_main->activateInnerPage(u"Kursiyer Listesi"_s);
            // An enabled KayitEkle shows the trainee page has a current group.
            QVERIFY(m_main->command(Cmd::KayitEkle)->isEnabled());
        }
    }
    // Reads the names from the trainee dataset itself, not from the grid.
    QStringList listedNames()
    {
        QStringList l;
        Dataset &k = *m_dm->ZQuery_Kursiyerler;
        for (int r = 0; r < k.recordCount(); ++r)
            l << k.value(r, u"CuzdanAdiSoyadi"_s).toString();
        return l;
    }
    // Inserts a trainee straight into the table, bypassing the form's rules; returns the new id
    // and ends the run on failure.
    QVariant insertTrainee(int group, const QString &name, int siraNo)
    {
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO kursiyerler (GrupKayitNo, CuzdanAdiSoyadi, SiraNo, KaydiSilindi) "
                  u"VALUES (?, ?, ?, 'Hayır')"_s);
        q.addBindValue(group);
        q.addBindValue(name);
        q.addBindValue(siraNo);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        return q.lastInsertId();
    }

private Q_SLOTS:
    // Runs once before all tests and leaves the window showing on the trainee area.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Nothing here may end the program.
        SingleInstance::setTerminationHandler([] { qFatal("the program was told to end"); });
        TestDb::recreate();
        m_db = TestDb::open();
        Oturum &s = oturum();
        s.setProgramKlasoru(m_dir.path());
        // Settings files written by the window, such as the sort choice, go to this folder.
        QDir(m_dir.path()).mkpath(u"Ayarlar"_s);
        // The session as a successful login of mudur leaves it, with balance computation on.
        s.GirisAdi = u"mudur"_s;
        s.AdiSoyadi = u"Müdür Bey"_s;
        s.YazmaIzni = u"Yönetici"_s;
        s.GirisIptal = 0;
        s.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Evet"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &s);
        m_boxes = new MessageBoxWatcher(this);
        // mudur with the administrator right and all three areas, so no part of the trainee area
        // is hidden.
        TestDb::exec(m_db,
                     u"INSERT INTO opduser (loginname, name, yazma_izni, KursiyerIzni, MuhasebeIzni, "
                     u"TeklifIzni) VALUES ('mudur', 'Müdür Bey', 'Yönetici', 'Evet', 'Evet', 'Evet')"_s);
        TestDb::exec(m_db, u"INSERT INTO grpprog (GrupProgramiKNo, GrupProgrami) VALUES "
                           u"(1, 'Bilgisayar İşletmenliği'), (2, 'Muhasebe')"_s);
        TestDb::exec(m_db, u"INSERT INTO grpdevre (GrupDevresiKno, GrupDevresi, GrupKisaAdDevresi) VALUES "
                           u"(1, '2026 Ocak Devresi', 'OCA26'), (2, '2026 Şubat Devresi', 'SUB26')"_s);
        // Group 1 is a running "Özel" course starting 2026-01-05 and group 2 a not yet started
        // "İŞ-KUR" course; tests below expect these values copied into trainees.
        TestDb::exec(m_db, u"INSERT INTO grub (GKNo, GProgrami, Devresi, GKursDurumu, GKursTuru, "
                           u"GKursBaslamaTarihi, GKursBitisTarihi) VALUES "
                           u"(1, 1, 1, 'Devam Ediyor', 'Özel', '2026-01-05', '2026-03-30'), "
                           u"(2, 2, 2, 'Başlamadı', 'İŞ-KUR', '2026-02-02', '2026-05-29')"_s);
        // As the login leaves it: the user's row is current.
        m_dm->ZQuery_Users->setSql(u"Select * from opduser"_s);
        QVERIFY(m_dm->ZQuery_Users->open());
        QVERIFY(m_dm->ZQuery_Users->locate(u"loginname"_s, u"mudur"_s));
        m_main = new TfrmAnaForm(*m_dm, s);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        m_area = m_main->findChild<TraineeArea *>();
        QVERIFY(m_area);
    }

    // Any open form is closed before the window that owns the area is deleted.
    void cleanupTestCase()
    {
        closeForm();
        delete m_main;
    }

    // Runs after each test, even a failed one, so the next test starts with no form open and no
    // recorded boxes.
    void cleanup()
    {
        closeForm();
        m_boxes->clear();
    }

    // Registers a trainee into group 1 through "Kayıt Ekle" and the form, then checks the stored
    // row.
    void registerFromKayitEkle()
    {
        selectGroup(1);
        m_main->command(Cmd::KayitEkle)->trigger();
        QVERIFY(form());
        QTRY_VERIFY(form()->isVisible());
        // The new record is pending on the trainee dataset while the form is open on its general
        // page.
        QCOMPARE(m_dm->ZQuery_Kursiyerler->state(), Dataset::State::Insert);
        QCOMPARE(form()->sayfalar()->currentIndex(), int(Tkpx_Kayit_Formu::GenelSayfa));
        QCOMPARE(form()->windowTitle(), u"Yeni Kayıt Girişi Yapılıyor"_s);
        type(u"text_OgrenciKayitNo"_s, u"2026017"_s);
        type(u"E_IsimSoy"_s, u"Zeynep Şükran"_s);
        type(u"CuzdanSoyadi"_s, u"Ilgaz"_s);
        // A number that passes the form's identity check.
        type(u"cxDBMaskEdit_Kursiyer_TC"_s, u"10000000146"_s);
        QVERIFY(form()->kimlikGecerli());
        type(u"CepTel1"_s, u"05321234567"_s);
        type(u"EvAdresi"_s, u"Gazi Mah. Çınar Sok. No 4"_s);
        QVERIFY(form()->kaydetAction()->isEnabled());
        // After saving, the dataset is back in Browse and the save action is disabled until the
        // next change.
        form()->kaydetAction()->trigger();
        QCOMPARE(m_dm->ZQuery_Kursiyerler->state(), Dataset::State::Browse);
        QVERIFY(!form()->kaydetAction()->isEnabled());
        m_registered = m_dm->ZQuery_Kursiyerler->value(u"id"_s);
        QVERIFY(!m_registered.isNull());

        // The stored row: typed values, the rules' full name and the group's data.
        QCOMPARE(dbValue(u"CuzdanAdiSoyadi"_s, m_registered).toString(), u"Zeynep Şükran Ilgaz"_s);
        QCOMPARE(dbValue(u"CuzdanTCKimlikNo"_s, m_registered).toString(), u"10000000146"_s);
        QCOMPARE(dbValue(u"CepTel1"_s, m_registered).toString(), u"05321234567"_s);
        QCOMPARE(dbValue(u"OgrenciKayitNo"_s, m_registered).toString(), u"2026017"_s);
        // Group 1's number, programme, period, course type and start date are copied into the new
        // row.
        QCOMPARE(dbValue(u"GrupKayitNo"_s, m_registered).toInt(), 1);
        QCOMPARE(dbValue(u"KursiyerGrupProgrami"_s, m_registered).toInt(), 1);
        QCOMPARE(dbValue(u"KursiyerGrupDevresi"_s, m_registered).toInt(), 1);
        QCOMPARE(dbValue(u"KKayitDurumu"_s, m_registered).toString(), u"Özel"_s);
        QCOMPARE(dbValue(u"Kurs_Baslama_Tarihi"_s, m_registered).toDate(), QDate(2026, 1, 5));
        QCOMPARE(dbValue(u"SertifikaAlabilir"_s, m_registered).toString(), u"Evet"_s);
        QCOMPARE(dbValue(u"Ekleyen_Kullanici"_s, m_registered).toString(), u"mudur"_s);
        // Empty invoice fields were filled from the trainee on saving.
        QCOMPARE(dbValue(u"FaturaUnvani"_s, m_registered).toString(), u"Zeynep Şükran Ilgaz"_s);
        QCOMPARE(dbValue(u"FaturaVergiNo"_s, m_registered).toString(), u"10000000146"_s);
    }

    // column is the search column's caption; mode is the object name of a radio button: R_Icinde
    // for contains, R_Baslayan for starts with and R_Aynen for exact, as the row names show; found
    // tells whether the registered trainee is listed.
    void findAgainBySearch_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("found");
        // Lower-case "şükran" finds "Zeynep Şükran Ilgaz", so the match ignores case for Turkish
        // letters too.
        QTest::newRow("name contains") << u"Adı Soyadı"_s << u"şükran"_s << u"R_Icinde"_s << true;
        QTest::newRow("name starts") << u"Adı Soyadı"_s << u"Zeynep"_s << u"R_Baslayan"_s << true;
        // "Ilgaz" is in the name but not at its start.
        QTest::newRow("name does not start") << u"Adı Soyadı"_s << u"Ilgaz"_s << u"R_Baslayan"_s << false;
        QTest::newRow("name exact") << u"Adı Soyadı"_s << u"Zeynep Şükran Ilgaz"_s << u"R_Aynen"_s << true;
        QTest::newRow("name exact part") << u"Adı Soyadı"_s << u"Zeynep"_s << u"R_Aynen"_s << false;
        QTest::newRow("identity exact") << u"TC Kimlik No"_s << u"10000000146"_s << u"R_Aynen"_s << true;
        QTest::newRow("identity starts") << u"TC Kimlik No"_s << u"1000"_s << u"R_Baslayan"_s << true;
        QTest::newRow("identity contains other") << u"TC Kimlik No"_s << u"999"_s << u"R_Icinde"_s << false;
        // "017" is inside the student number "2026017".
        QTest::newRow("student number") << u"Öğrenci Kayıt No"_s << u"017"_s << u"R_Icinde"_s << true;
        QTest::newRow("home address") << u"Ev Adresi"_s << u"Çınar"_s << u"R_Icinde"_s << true;
        // A phone is matched as typed whatever the mode.
        QTest::newRow("phone") << u"Telefon"_s << u"05321234567"_s << u"R_Icinde"_s << true;
        QTest::newRow("phone part") << u"Telefon"_s << u"1234567"_s << u"R_Icinde"_s << false;
    }
    void findAgainBySearch()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, mode);
        QFETCH(bool, found);
        QVERIFY(!m_registered.isNull());
        // Start from another list so the search itself must bring the trainee.
        m_area->listGroups(u"Tümü"_s);
        QVERIFY(m_dm->ZQuery_Grublar->locate(u"GKNo"_s, 2));
        m_main->activateInnerPage(u"Kursiyer Listesi"_s);
        QVERIFY(!listedNames().contains(u"Zeynep Şükran Ilgaz"_s));

        // Set before the search so the last compare shows the search leaves the value as it found
        // it.
        oturum().OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Evet"_s;
        m_area->columnChoice()->setCurrentText(column);
        m_area->panel()->findChild<QRadioButton *>(mode)->click();
        // The value box is an editable combo box; its edit text is what the search uses.
        m_area->valueEdit()->setEditText(value);
        QVERIFY(m_area->searchButton()->isEnabled());
        QTest::mouseClick(m_area->searchButton(), Qt::LeftButton);
        QCOMPARE(m_main->activeInnerPage(), u"Kursiyer Listesi"_s);
        QCOMPARE(listedNames().contains(u"Zeynep Şükran Ilgaz"_s), found);
        // The header counts the rows found, not those of the group shown before.
        QCOMPARE(m_main->traineeHeader(),
                 u"Arama Sonucu, Kursiyer : %1 Adet"_s.arg(m_dm->ZQuery_Kursiyerler->recordCount()));
        if (found) {
            // The grid on the page shows the found row.
            const int row = m_dm->ZQuery_Kursiyerler->findRow(u"CuzdanAdiSoyadi"_s, u"Zeynep Şükran Ilgaz"_s);
            QVERIFY(m_main->grid(u"cxGridDBTableView2"_s)->viewIndexOf(row).isValid());
        }
        // The balance computation is back to what it was.
        QCOMPARE(oturum().OTOMATIKBAKIYEHESAPLAMAKULLAN, u"Evet"_s);
    }

    // The header lists group 1's programme, period and course type, then empty fields, then the
    // trainee count and the course state; the count is 1 because only the trainee from
    // registerFromKayitEkle is in group 1 at this point.
    void traineeListPage()
    {
        selectGroup(1);
        QCOMPARE(
            m_main->traineeHeader(),
            u"Bilgisayar İşletmenliği, 2026 Ocak Devresi, Özel, , , , Kursiyer : 1 Adet (Devam Ediyor)"_s);
        // A fixed window size keeps the saved screenshot comparable between runs.
        m_main->resize(1280, 800);
        QCoreApplication::processEvents();
        QVERIFY(Shots::save(m_main, u"kursiyer-listesi.png"_s));
    }

    void searchButtonNeedsAValue()
    {
        m_area->valueEdit()->setEditText(QString());
        QVERIFY(!m_area->searchButton()->isEnabled());
        m_area->valueEdit()->setEditText(u"a"_s);
        QVERIFY(m_area->searchButton()->isEnabled());
        // Choosing "Telefon" selects "aynen".
        m_area->columnChoice()->setCurrentText(u"Ev Adresi"_s);
        m_area->panel()->findChild<QRadioButton *>(u"R_Icinde"_s)->click();
        m_area->columnChoice()->setCurrentText(u"Telefon"_s);
        QVERIFY(m_area->panel()->findChild<QRadioButton *>(u"R_Aynen"_s)->isChecked());
        // Leaves the name column chosen for the tests that follow.
        m_area->columnChoice()->setCurrentText(u"Adı Soyadı"_s);
    }

    void editFoundTrainee()
    {
        m_area->columnChoice()->setCurrentText(u"TC Kimlik No"_s);
        m_area->valueEdit()->setEditText(u"10000000146"_s);
        // runSearch() is called directly rather than by clicking the search button.
        m_area->runSearch();
        QVERIFY(m_dm->ZQuery_Kursiyerler->locate(u"id"_s, m_registered));
        // With a trainee current, KayitDuzenle opens the form in Edit state with save already
        // enabled.
        m_main->command(Cmd::KayitDuzenle)->trigger();
        QVERIFY(form());
        QCOMPARE(m_dm->ZQuery_Kursiyerler->state(), Dataset::State::Edit);
        QVERIFY(form()->kaydetAction()->isEnabled());
        type(u"CepTel2"_s, u"05339876543"_s);
        form()->kaydetAction()->trigger();
        QCOMPARE(dbValue(u"CepTel2"_s, m_registered).toString(), u"05339876543"_s);
        // The form is closed before searching again.
        closeForm();
        // The second phone finds the trainee too.
        m_area->columnChoice()->setCurrentText(u"Telefon"_s);
        m_area->valueEdit()->setEditText(u"05339876543"_s);
        m_area->runSearch();
        QCOMPARE(listedNames(), QStringList{u"Zeynep Şükran Ilgaz"_s});
    }

    // A search with no result leaves no current trainee; editing then gives one box and opens no
    // form.
    void editWithoutTraineeWarns()
    {
        m_area->columnChoice()->setCurrentText(u"Adı Soyadı"_s);
        m_area->valueEdit()->setEditText(u"kimsebulunmaz"_s);
        m_area->runSearch();
        QCOMPARE(m_dm->ZQuery_Kursiyerler->recordCount(), 0);
        m_boxes->clear();
        m_main->command(Cmd::KayitDuzenle)->trigger();
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QVERIFY(!form());
    }

    // typed goes into the identity editor key by key; stored is what the editor and then the table
    // hold; green is the form's identity check. Letters and signs are dropped, input stops at
    // eleven digits, and a number with the wrong last digit is kept but not valid.
    void badIdentityNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("green");
        QTest::newRow("letters dropped") << u"10a0000b00146"_s << u"10000000146"_s << true;
        QTest::newRow("ten digits") << u"1000000014"_s << u"1000000014"_s << false;
        QTest::newRow("twelve digits stop at eleven") << u"100000001469"_s << u"10000000146"_s << true;
        QTest::newRow("wrong check digit") << u"10000000147"_s << u"10000000147"_s << false;
        QTest::newRow("signs") << u"-+.,/ "_s << QString() << false;
    }
    void badIdentityNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, green);
        selectGroup(1);
        m_main->command(Cmd::KayitEkle)->trigger();
        QVERIFY(form());
        type(u"E_IsimSoy"_s, u"Kimlik"_s);
        type(u"CuzdanSoyadi"_s, u"Deneme"_s);
        type(u"cxDBMaskEdit_Kursiyer_TC"_s, typed);
        QCOMPARE(editor(u"cxDBMaskEdit_Kursiyer_TC"_s)->text(), stored);
        QCOMPARE(form()->kimlikGecerli(), green);
        // The lamp only informs: the row is stored either way.
        QVERIFY(form()->kaydet());
        const QVariant id = m_dm->ZQuery_Kursiyerler->value(u"id"_s);
        QCOMPARE(dbValue(u"CuzdanTCKimlikNo"_s, id).toString(), stored);
        // Removed by the full name the form builds from the first name and surname, "Kimlik
        // Deneme".
        TestDb::exec(m_db, u"DELETE FROM kursiyerler WHERE CuzdanAdiSoyadi = 'Kimlik Deneme'"_s);
    }

    // Text longer than a column allows is cut on the form: 80 "Ğ" in the first name are stored as
    // 50, and 19 phone digits as the first 15.
    void overLongTextIsCut()
    {
        selectGroup(1);
        m_main->command(Cmd::KayitEkle)->trigger();
        QVERIFY(form());
        type(u"E_IsimSoy"_s, QString(80, u'Ğ'));
        type(u"CuzdanSoyadi"_s, u"Uzun"_s);
        type(u"CepTel1"_s, u"0532123456789012345"_s);
        QVERIFY(form()->kaydet());
        const QVariant id = m_dm->ZQuery_Kursiyerler->value(u"id"_s);
        QCOMPARE(dbValue(u"CuzdanAdi"_s, id).toString(), QString(50, u'Ğ'));
        QCOMPARE(dbValue(u"CepTel1"_s, id).toString(), u"053212345678901"_s);
        TestDb::exec(m_db, u"DELETE FROM kursiyerler WHERE CuzdanSoyadi = 'Uzun'"_s);
    }

    // The registered trainee is copied in group 1; pasting is refused while no group is current,
    // then allowed once group 2 is current.
    void pasteWithoutGroupIsRefused()
    {
        selectGroup(1);
        QVERIFY(m_dm->ZQuery_Kursiyerler->locate(u"id"_s, m_registered));
        m_main->command(Cmd::Kopyala)->trigger();
        QVERIFY(m_main->command(Cmd::Yapistir)->isEnabled());
        // All rows, as the id bound is 0.
        const int before = count(u"SELECT COUNT(*) FROM kursiyerler WHERE id > ?"_s, 0);
        // No group is current: the state list "Bitti" is empty.
        m_area->listGroups(u"Bitti"_s);
        // Group 3 with state "Bitti" is only created later, by deleteGroupWithTrainees, and
        // removed there again.
        QCOMPARE(m_dm->ZQuery_Grublar->recordCount(), 0);
        m_boxes->clear();
        m_main->command(Cmd::Yapistir)->trigger();
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QVERIFY(m_boxes->texts.first().contains(u"grup seçilmedi"_s));
        QCOMPARE(count(u"SELECT COUNT(*) FROM kursiyerler WHERE id > ?"_s, 0), before);
        // A refused paste leaves no pending insert behind.
        QCOMPARE(m_dm->ZQuery_Kursiyerler->state(), Dataset::State::Browse);

        // With group 2 chosen the same clipboard pastes a new trainee there.
        selectGroup(2);
        m_boxes->clear();
        m_main->command(Cmd::Yapistir)->trigger();
        QTRY_COMPARE(m_boxes->texts, QStringList{u"Başarıyla eklendi."_s});
        // Exactly one row in group 2, the pasted one; group 2 has no trainees before this test.
        QCOMPARE(count(u"SELECT COUNT(*) FROM kursiyerler WHERE GrupKayitNo = ?"_s, 2), 1);
        // The copy is a new row; the original stays in group 1.
        QCOMPARE(dbValue(u"GrupKayitNo"_s, m_registered).toInt(), 1);
    }

    // The group list's count follows rows a group card adds and removes.
    void groupCountFollowsTheList()
    {
        // With all groups listed the header shows the number of groups.
        m_area->listGroups(u"Tümü"_s);
        Dataset *g = m_dm->ZQuery_Grublar;
        const int before = g->recordCount();
        QCOMPARE(m_main->traineeHeader(), u"Görüntülenen Grup Sayısı : %1 Adet"_s.arg(before));
        // A new group row with a state and teacher 1 for both teacher fields; post() writes it,
        // and lastError explains a refusal.
        QVERIFY(g->append());
        g->setValue(u"GKursDurumu"_s, u"Başlamadı"_s);
        g->setValue(u"GResmiOgretmen"_s, 1);
        g->setValue(u"GDerseGirenOgretmen"_s, 1);
        QVERIFY2(g->post(), qPrintable(g->lastError()));
        QCOMPARE(m_main->traineeHeader(), u"Görüntülenen Grup Sayısı : %1 Adet"_s.arg(before + 1));
        // remove() deletes the row just posted, and the header count drops back.
        QVERIFY2(g->remove(), qPrintable(g->lastError()));
        QCOMPARE(m_main->traineeHeader(), u"Görüntülenen Grup Sayısı : %1 Adet"_s.arg(before));
    }

    // Group 3 has two trainees, each with two payments, one book and one absence; deleting the
    // group takes all of them when confirmed and nothing else.
    void deleteGroupWithTrainees()
    {
        TestDb::exec(m_db,
                     u"INSERT INTO grub (GKNo, GProgrami, Devresi, GKursDurumu) VALUES (3, 1, 1, 'Bitti')"_s);
        const QVariant a = insertTrainee(3, u"Silinecek Bir"_s, 1);
        const QVariant b = insertTrainee(3, u"Silinecek İki"_s, 2);
        for (const QVariant &id : {a, b}) {
            QSqlQuery q(m_db);
            q.prepare(
                u"INSERT INTO odeme (OHKNo, OTaksitNo, OOdemeMiktari) VALUES (?, 1, 100), (?, 2, 100)"_s);
            q.addBindValue(id);
            q.addBindValue(id);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            q.prepare(
                u"INSERT INTO kursiyerler_verilenkitaplar (kursiyerler_id, stok_adi) VALUES (?, 'Kitap')"_s);
            q.addBindValue(id);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            q.prepare(u"INSERT INTO kursiyerler_gelmedigi_gunler (kursiyerler_id, Gelmedigi_Tarih) "
                      u"VALUES (?, '2026-01-12')"_s);
            q.addBindValue(id);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        const QString trainees = u"SELECT COUNT(*) FROM kursiyerler WHERE GrupKayitNo = ?"_s;
        const QString payments = u"SELECT COUNT(*) FROM odeme WHERE OHKNo IN (SELECT id FROM kursiyerler "
                                 u"WHERE GrupKayitNo = ?)"_s;
        // Payments of everyone but a; after the delete it drops by 2, b's two payments, since a's
        // were never in it.
        const int paymentsElsewhere = count(u"SELECT COUNT(*) FROM odeme WHERE OHKNo <> ?"_s, a);

        // "No" keeps everything.
        selectGroup(3, false);
        m_boxes->clear();
        // No to the delete question.
        m_boxes->answers = {false};
        m_main->command(Cmd::GrubuSil)->trigger();
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QCOMPARE(m_boxes->texts.first(),
                 u"Seçili olan Grup Kartı,Grup İçindeki Tüm Öğrenciler ve Ödemeleri Silinsin mi?"_s);
        QCOMPARE(count(trainees, 3), 2);
        // 2 trainees times 2 payments.
        QCOMPARE(count(payments, 3), 4);

        // "Yes" removes the group, its trainees and every row of theirs; nothing else.
        selectGroup(3, false);
        m_boxes->clear();
        // Yes to the same question.
        m_boxes->answers = {true};
        m_main->command(Cmd::GrubuSil)->trigger();
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QCOMPARE(count(u"SELECT COUNT(*) FROM grub WHERE GKNo = ?"_s, 3), 0);
        QCOMPARE(count(trainees, 3), 0);
        for (const QVariant &id : {a, b}) {
            QCOMPARE(count(u"SELECT COUNT(*) FROM odeme WHERE OHKNo = ?"_s, id), 0);
            QCOMPARE(
                count(u"SELECT COUNT(*) FROM kursiyerler_verilenkitaplar WHERE kursiyerler_id = ?"_s, id), 0);
            QCOMPARE(
                count(u"SELECT COUNT(*) FROM kursiyerler_gelmedigi_gunler WHERE kursiyerler_id = ?"_s, id),
                0);
        }
        QCOMPARE(count(u"SELECT COUNT(*) FROM odeme WHERE OHKNo <> ?"_s, a), paymentsElsewhere - 2);
        // Group 1's trainees are untouched.
        QCOMPARE(count(trainees, 1) > 0, true);
        // The group dataset no longer holds group 3.
        QVERIFY(!m_dm->ZQuery_Grublar->locate(u"GKNo"_s, 3));
    }

    // GrupDegistir opens a group picker; choosing group 2 moves the current trainee and copies
    // that group's programme and course type.
    void groupPickerMovesTrainee()
    {
        // SiraNo 9 keeps this trainee apart from the other rows of group 1.
        const QVariant moved = insertTrainee(1, u"Taşınan Kursiyer"_s, 9);
        selectGroup(1);
        const int before = m_dm->ZQuery_Kursiyerler->recordCount();
        QVERIFY(m_dm->ZQuery_Kursiyerler->locate(u"id"_s, moved));
        m_main->command(Cmd::GrupDegistir)->trigger();
        auto *picker = m_main->findChild<TForm_grupsec *>();
        QVERIFY(picker);
        QTRY_VERIFY(picker->isVisible());
        // The group to choose is set as current in the picker's own dataset before choosing.
        QVERIFY(m_dm->ZQuery_GrupSec->locate(u"GKNo"_s, 2));
        picker->chooseAction()->trigger();
        QTRY_VERIFY(!picker->isVisible());
        QCOMPARE(dbValue(u"GrupKayitNo"_s, moved).toInt(), 2);
        QCOMPARE(dbValue(u"KursiyerGrupProgrami"_s, moved).toInt(), 2);
        QCOMPARE(dbValue(u"KKayitDurumu"_s, moved).toString(), u"İŞ-KUR"_s);
        // The group 1 list shrinks by the moved trainee, and the header's count follows.
        QCOMPARE(m_dm->ZQuery_Kursiyerler->recordCount(), before - 1);
        QVERIFY(m_main->traineeHeader().endsWith(u"Kursiyer : %1 Adet (Devam Ediyor)"_s.arg(before - 1)));
    }

    // Opening a group from the list and registering while its card is still open: the
    // group row must not be left in edit mode, or the new trainee would get no group.
    void newTraineeJoinsGroupOpenedFromList_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("first");
        QTest::newRow("double click") << true << u"Çift"_s;
        QTest::newRow("Enter") << false << u"Giriş"_s;
    }
    void newTraineeJoinsGroupOpenedFromList()
    {
        QFETCH(bool, doubleClick);
        QFETCH(QString, first);
        // Stays on the group list page with group 2 current.
        selectGroup(2, false);
        QCOMPARE(m_main->activeInnerPage(), u"Grup Listesi"_s);
        DataGrid *groups = m_main->grid(u"cxGridDBTableView1"_s);
        QTreeView *view = groups->view();
        // View index of the current group row; invalid if the grid does not show it.
        const QModelIndex at = groups->viewIndexOf(m_dm->ZQuery_Grublar->currentRow());
        QVERIFY(at.isValid());
        if (doubleClick) {
            // Double-clicks the centre of that row's cell, as a user would.
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
        } else {
            view->setCurrentIndex(at);
            QTest::keyClick(view, Qt::Key_Return);
        }
        auto *card = m_main->findChild<TForm_grubler *>();
        QVERIFY(card);
        QTRY_VERIFY(card->isVisible());
        QCOMPARE(m_dm->ZQuery_Grublar->value(u"GKNo"_s).toInt(), 2);
        // Opening the card leaves the group dataset in Browse, while the card still offers to
        // save.
        QCOMPARE(m_dm->ZQuery_Grublar->state(), Dataset::State::Browse);
        QVERIFY(card->saveAction()->isEnabled());

        m_main->activateInnerPage(u"Kursiyer Listesi"_s);
        m_main->command(Cmd::KayitEkle)->trigger();
        QVERIFY(form());
        type(u"E_IsimSoy"_s, first);
        type(u"CuzdanSoyadi"_s, u"Gruplu"_s);
        m_boxes->clear();
        form()->kaydetAction()->trigger();
        // No box at all, so the form did not ask for a group.
        QCOMPARE(m_boxes->texts, QStringList());
        const QVariant id = m_dm->ZQuery_Kursiyerler->value(u"id"_s);
        QCOMPARE(dbValue(u"GrupKayitNo"_s, id).toInt(), 2);
        QCOMPARE(dbValue(u"KKayitDurumu"_s, id).toString(), u"İŞ-KUR"_s);
        closeForm();
        card->close();
        QCOMPARE(m_dm->ZQuery_Grublar->state(), Dataset::State::Browse);

        // The list of the current group's trainees includes the new one under its full name.
        clickPanel(u"Seçili Grubun Kursiyerleri"_s);
        QVERIFY2(listedNames().contains(first + u" Gruplu"_s), qPrintable(listedNames().join(u", ")));
    }

    // A trainee about to be stored without a group: the user is made to choose one.
    void saveWithoutGroupAsksForOne_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("group chosen") << true;
        QTest::newRow("user gives up") << false;
    }
    // The group number is cleared by hand after the form filled it, so saving finds the trainee
    // without a group.
    void saveWithoutGroupAsksForOne()
    {
        QFETCH(bool, choose);
        selectGroup(2);
        m_main->command(Cmd::KayitEkle)->trigger();
        QVERIFY(form());
        type(u"E_IsimSoy"_s, u"Grupsuz"_s);
        type(u"CuzdanSoyadi"_s, u"Aday"_s);
        // What a group row held in edit mode used to leave behind.
        m_dm->ZQuery_Kursiyerler->setValue(u"GrupKayitNo"_s, QVariant());
        const int before = count(u"SELECT COUNT(*) FROM kursiyerler WHERE CuzdanSoyadi = ?"_s, u"Aday"_s);

        bool pickerShown = false;
        QTimer answer;
        answer.setInterval(20);
        // kaydet() blocks in the picker's modal loop, so a 20 ms timer answers it: choosing group
        // 1 or cancelling.
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *picker = m_main->findChild<TForm_grupsec *>();
            if (!picker || !picker->isVisible())
                return;
            answer.stop();
            pickerShown = true;
            if (choose) {
                if (m_dm->ZQuery_GrupSec->locate(u"GKNo"_s, 1))
                    picker->chooseAction()->trigger();
            } else {
                picker->cancelAction()->trigger();
            }
        });
        answer.start();
        m_boxes->clear();
        // Runs the whole save, the question box and the picker included, before returning.
        const bool saved = form()->kaydet();
        answer.stop();
        QVERIFY(pickerShown);
        QCOMPARE(saved, choose);
        // The first box is always the request to choose a group.
        QCOMPARE(m_boxes->texts.first(), u"Kursiyerin grubu seçilmemiş. Lütfen kursiyerin grubunu seçiniz."_s);
        if (choose) {
            const QVariant id = m_dm->ZQuery_Kursiyerler->value(u"id"_s);
            // Group 1's data replaces the cleared group: number, programme, course type "Özel" and
            // start date 2026-01-05.
            QCOMPARE(dbValue(u"GrupKayitNo"_s, id).toInt(), 1);
            QCOMPARE(dbValue(u"KursiyerGrupProgrami"_s, id).toInt(), 1);
            QCOMPARE(dbValue(u"KKayitDurumu"_s, id).toString(), u"Özel"_s);
            QCOMPARE(dbValue(u"Kurs_Baslama_Tarihi"_s, id).toDate(), QDate(2026, 1, 5));
            QCOMPARE(count(u"SELECT COUNT(*) FROM kursiyerler WHERE GrupKayitNo IS NULL AND id = ?"_s, id), 0);
            TestDb::exec(m_db, u"DELETE FROM kursiyerler WHERE CuzdanSoyadi = 'Aday'"_s);
        } else {
            // Giving up leaves the new record pending in Insert state with nothing written;
            // cleanup closes the form.
            QCOMPARE(m_boxes->texts.last(), u"Grup seçilmedi, kayıt yapılmadı."_s);
            QCOMPARE(m_dm->ZQuery_Kursiyerler->state(), Dataset::State::Insert);
            QCOMPARE(count(u"SELECT COUNT(*) FROM kursiyerler WHERE CuzdanSoyadi = ?"_s, u"Aday"_s), before);
        }
    }

    // A trainee with no group still appears when all trainees are listed.
    void traineeWithoutGroupStaysInAllTrainees()
    {
        QSqlQuery q(m_db);
        QVERIFY(q.exec(u"INSERT INTO kursiyerler (GrupKayitNo, CuzdanAdiSoyadi, KaydiSilindi) "
                       u"VALUES (NULL, 'Eski Grupsuz', 'Hayır')"_s));
        clickPanel(u"&Tüm Kursiyerler"_s);
        QVERIFY(listedNames().contains(u"Eski Grupsuz"_s));
        TestDb::exec(m_db, u"DELETE FROM kursiyerler WHERE CuzdanAdiSoyadi = 'Eski Grupsuz'"_s);
    }

    // Renumbering a list that mixes groups numbers the current trainee's group within
    // itself and writes nothing else: other groups keep their numbers, nobody's exam
    // result is recomputed.
    void renumberMixedListTouchesOneGroup_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("list");
        QTest::newRow("Kopyala, all trainees") << QString(Cmd::Kopyala) << u"&Tüm Kursiyerler"_s;
        QTest::newRow("Kopyala, sort choice") << QString(Cmd::Kopyala) << u"Öğrenci No"_s;
        QTest::newRow("Kursiyer Sırala, all trainees") << QString(Cmd::KursiyerSirala) << u"&Tüm Kursiyerler"_s;
        QTest::newRow("Kayıt Sil, sort choice") << QString(Cmd::KayitSil) << u"Öğrenci No"_s;
    }
    void renumberMixedListTouchesOneGroup()
    {
        QFETCH(QString, command);
        QFETCH(QString, list);
        // A row that failed before leaves its groups behind.
        TestDb::exec(m_db, u"DELETE FROM kursiyerler WHERE GrupKayitNo IN (5, 6)"_s);
        TestDb::exec(m_db, u"DELETE FROM grub WHERE GKNo IN (5, 6)"_s);
        TestDb::exec(m_db, u"INSERT INTO grub (GKNo, GProgrami, Devresi, GKursDurumu) VALUES "
                           u"(5, 1, 1, 'Devam Ediyor'), (6, 2, 2, 'Devam Ediyor')"_s);
        // Both have scores the exam rule would turn into "Geçti" on a save.
        const QVariant a = insertTrainee(5, u"Sıra A"_s, 7);
        const QVariant c = insertTrainee(6, u"Sıra C"_s, 4);
        const QVariant b = insertTrainee(5, u"Sıra B"_s, 3);
        const QVariant d = insertTrainee(6, u"Sıra D"_s, 8);
        TestDb::exec(m_db, u"UPDATE kursiyerler SET Yazili1 = 80, Uygulama1 = 80, "
                           u"SinavSonucu1 = 'Yazılıdan Kaldı' WHERE CuzdanAdiSoyadi IN ('Sıra A', 'Sıra C')"_s);
        // Student numbers 901 to 904 for A to D.
        TestDb::exec(m_db, u"UPDATE kursiyerler SET OgrenciKayitNo = 836 + ASCII(SUBSTRING(CuzdanAdiSoyadi, 6)) "
                           u"WHERE CuzdanAdiSoyadi LIKE 'Sıra _'"_s);

        // The sort combo is first set to another text so that setting the wanted one is a real
        // change and its signal fires.
        if (list == u"&Tüm Kursiyerler"_s) {
            clickPanel(list);
        } else {
            auto *sort = m_area->panel()->findChild<QComboBox *>(u"cxComboBox1"_s);
            sort->setCurrentText(u"Adı Soyadı"_s);
            sort->setCurrentText(list);
        }
        QVERIFY(listedNames().contains(u"Sıra D"_s));
        // A is current, so group 5 is the group renumbered: A becomes 1 and B 2, while C keeps 4
        // and D keeps 8.
        QVERIFY(m_dm->ZQuery_Kursiyerler->locate(u"id"_s, a));
        m_boxes->clear();
        // Yes to any question the command asks, such as KayitSil's confirmation.
        m_boxes->answers = {true};
        m_main->command(command)->trigger();

        // Group 5 in list order (by id, or by student number: A before B either way).
        QCOMPARE(dbValue(u"SiraNo"_s, a).toInt(), 1);
        QCOMPARE(dbValue(u"SiraNo"_s, b).toInt(), 2);
        QCOMPARE(dbValue(u"SiraNo"_s, c).toInt(), 4);
        QCOMPARE(dbValue(u"SiraNo"_s, d).toInt(), 8);
        QCOMPARE(dbValue(u"SinavSonucu1"_s, c).toString(), u"Yazılıdan Kaldı"_s);
        // The deleted row itself is saved with the rules; only the renumbered ones are not.
        if (command != QString(Cmd::KayitSil))
            QCOMPARE(dbValue(u"SinavSonucu1"_s, a).toString(), u"Yazılıdan Kaldı"_s);
        // C's average stays empty, so no score was recomputed for it.
        QVERIFY(dbValue(u"Ortalama"_s, c).isNull());
        QCOMPARE(m_dm->ZQuery_Kursiyerler->state(), Dataset::State::Browse);
        // Removes this test's groups and trainees so the next data row starts clean.
        TestDb::exec(m_db, u"DELETE FROM kursiyerler WHERE GrupKayitNo IN (5, 6)"_s);
        TestDb::exec(m_db, u"DELETE FROM grub WHERE GKNo IN (5, 6)"_s);
    }

    // Enter on the trainee grid opens the form as a double click does: ready to save.
    void traineeGridOpensFormReadyToSave_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("double click") << true;
        QTest::newRow("Enter") << false;
    }
    void traineeGridOpensFormReadyToSave()
    {
        QFETCH(bool, doubleClick);
        // SiraNo 40 keeps this trainee apart from the other rows of group 1.
        const QVariant id = insertTrainee(1, u"Açılan Kursiyer"_s, 40);
        selectGroup(1);
        Dataset &k = *m_dm->ZQuery_Kursiyerler;
        QVERIFY(k.locate(u"id"_s, id));
        DataGrid *trainees = m_main->grid(u"cxGridDBTableView2"_s);
        QTreeView *view = trainees->view();
        // View index of the trainee row; invalid if the grid does not show it.
        const QModelIndex at = trainees->viewIndexOf(k.currentRow());
        QVERIFY(at.isValid());
        if (doubleClick) {
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
        } else {
            view->setCurrentIndex(at);
            QTest::keyClick(view, Qt::Key_Return);
        }
        QVERIFY(form());
        QTRY_VERIFY(form()->isVisible());
        // The form opens on the clicked trainee, in Edit state with save enabled.
        QCOMPARE(k.value(u"id"_s), id);
        QCOMPARE(k.state(), Dataset::State::Edit);
        QVERIFY(form()->kaydetAction()->isEnabled());
        type(u"CepTel1"_s, u"05441112233"_s);
        form()->kaydetAction()->trigger();
        QCOMPARE(dbValue(u"CepTel1"_s, id).toString(), u"05441112233"_s);
    }

    // "Aday Görüşmesi Ekle" closes the form, then the candidate card opens for the
    // trainee: here a new candidate filled from it.
    void candidateInterviewOpensTheCandidateCard()
    {
        selectGroup(1);
        QVERIFY(m_dm->ZQuery_Kursiyerler->locate(u"id"_s, m_registered));
        const QString name = m_dm->ZQuery_Kursiyerler->text(u"CuzdanAdiSoyadi"_s);
        m_main->command(Cmd::KayitDuzenle)->trigger();
        QVERIFY(form());
        QPointer<Tkpx_Kayit_Formu> f = form();
        m_boxes->clear();
        // No to a question the form may ask while it closes.
        m_boxes->answers = {false};
        QTest::mouseClick(f->hatirlatma()->adayGorusmesiEkle(), Qt::LeftButton);
        // Delivers the form's deferred delete at once so the QPointer clears.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!f);
        auto *card = m_main->findChild<TForm_Adaylar *>();
        QVERIFY(card);
        QTRY_VERIFY(card->isVisible());
        // The candidate card starts a new record filled with the trainee's name.
        QCOMPARE(m_dm->ZQueryAdaylar->state(), Dataset::State::Insert);
        QCOMPARE(m_dm->ZQueryAdaylar->text(u"Adi_Soyadi"_s), name);
        card->close();
        QCOMPARE(m_dm->ZQueryAdaylar->state(), Dataset::State::Browse);
        // Brings the trainee area back for the tests that follow.
        m_main->navigationBar()->groupButton(TfrmAnaForm::Kursiyer)->click();
    }

    // The sort chosen in the panel is the one the next start shows and lists by.
    void sortChoiceRestoredAtNextStart()
    {
        auto *sort = m_area->panel()->findChild<QComboBox *>(u"cxComboBox1"_s);
        // Set first to another text so that setting "Öğrenci No" is a real change and is saved.
        sort->setCurrentText(u"Adı Soyadı"_s);
        sort->setCurrentText(u"Öğrenci No"_s);

        // The next start: the session read again from the settings files, a new window.
        Oturum next = oturum();
        next.SIRALAMA_OLCUTU.clear();
        loadOptions(next);
        QCOMPARE(next.SIRALAMA_OLCUTU, u"Öğrenci No"_s);
        // Closed so the new window has to open the list itself; the isOpen check below proves it
        // did.
        m_dm->ZQuery_Kursiyerler->close();
        auto *again = new TfrmAnaForm(*m_dm, next);
        again->show();
        again->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(again));
        auto *area = again->findChild<TraineeArea *>();
        QVERIFY(area);
        auto *restored = area->panel()->findChild<QComboBox *>(u"cxComboBox1"_s);
        QTRY_COMPARE(restored->currentText(), u"Öğrenci No"_s);
        // ... and the trainee list was read in that order.
        Dataset &k = *m_dm->ZQuery_Kursiyerler;
        QVERIFY(k.isOpen());
        QStringList listed, expected;
        for (int r = 0; r < k.recordCount(); ++r) {
            const QVariant v = k.value(r, u"OgrenciKayitNo"_s);
            // Empty student numbers are compared as empty strings on both sides.
            listed << (v.isNull() ? QString() : v.toString());
        }
        QSqlQuery q(m_db);
        QVERIFY(q.exec(u"SELECT OgrenciKayitNo FROM kursiyerler ORDER BY OgrenciKayitNo"_s));
        while (q.next())
            expected << (q.value(0).isNull() ? QString() : q.value(0).toString());
        // At least two rows, so the order is actually tested.
        QVERIFY(expected.size() > 1);
        QCOMPARE(listed, expected);
        delete again;
        m_main->activateWindow();
        // Restores the name sort for the tests that follow; m_main is active again after the
        // second window is deleted.
        sort->setCurrentText(u"Adı Soyadı"_s);
    }

    // "Yenile" while the form holds an unsaved change: the form's own save runs first
    // (it fills the empty invoice fields), then the list is read again.
    void refreshSavesTheFormsEdit()
    {
        const QVariant id = insertTrainee(1, u"Yenilenen Kursiyer"_s, 31);
        // With an identity number stored and no invoice tax number, the form's own save fills the
        // latter, which shows that save ran.
        TestDb::exec(m_db, u"UPDATE kursiyerler SET CuzdanTCKimlikNo = '10000000146' "
                           u"WHERE CuzdanAdiSoyadi = 'Yenilenen Kursiyer'"_s);
        selectGroup(1);
        QVERIFY(m_dm->ZQuery_Kursiyerler->locate(u"id"_s, id));
        m_main->command(Cmd::KayitDuzenle)->trigger();
        QVERIFY(form());
        type(u"CepTel2"_s, u"05350001122"_s);
        m_boxes->clear();
        m_main->command(Cmd::Yenile)->trigger();
        QCOMPARE(m_dm->ZQuery_Kursiyerler->state(), Dataset::State::Browse);
        QCOMPARE(m_dm->ZQuery_Kursiyerler->value(u"id"_s), id);
        QCOMPARE(dbValue(u"CepTel2"_s, id).toString(), u"05350001122"_s);
        QCOMPARE(dbValue(u"FaturaVergiNo"_s, id).toString(), u"10000000146"_s);
        // Nothing is left to save after the refresh.
        QVERIFY(!form()->kaydetAction()->isEnabled());
    }

    // "&Fatura Önizleme" while the invoice title is being changed on the form: the
    // invoice takes the title on screen and the form keeps its edit.
    void invoiceFromTitleOnScreen()
    {
        TestDb::exec(m_db, u"DELETE FROM kurum"_s);
        // Series "B" with 500 as the last invoice number, so the confirmed increase gives 501.
        TestDb::exec(m_db, u"INSERT INTO kurum (id, KSeri, KFaturaNo) VALUES (1, 'B', 500)"_s);
        // A product row named "KURS ÜCRETİ".
        TestDb::exec(m_db, u"INSERT INTO urunler (stok_kodu, stok_adi, birimi, kdv, satis_fiyati) VALUES "
                           u"('KU01', 'KURS ÜCRETİ', 'Adet', 18, 0)"_s);
        const QVariant id = insertTrainee(1, u"Fatura Sahibi"_s, 30);
        // Old title and address in the table, so the invoice can only get the new ones from the
        // screen.
        TestDb::exec(m_db, u"UPDATE kursiyerler SET FaturaUnvani = 'Eski Ünvan', FaturaAdresi = 'Eski Adres' "
                           u"WHERE CuzdanAdiSoyadi = 'Fatura Sahibi'"_s);
        QSqlQuery q(m_db);
        // Instalment 1 with an invoice amount and date; the invoice is made for this current
        // instalment.
        q.prepare(u"INSERT INTO odeme (OHKNo, OTaksitNo, OOdemeTarihi, OOdemeMiktari, OFaturaMiktari, "
                  u"OFaturaTarihi) VALUES (?, 1, '2026-02-10', 236, 236, '2026-02-10')"_s);
        q.addBindValue(id);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));

        selectGroup(1);
        QVERIFY(m_dm->ZQuery_Kursiyerler->locate(u"id"_s, id));
        m_main->command(Cmd::KayitDuzenle)->trigger();
        QVERIFY(form());
        // The invoice fields, the instalments and the "Fatura" toolbar are on this tab.
        form()->sayfalar()->setCurrentIndex(Tkpx_Kayit_Formu::DigerSayfa);
        type(u"FaturaUnvani"_s, u"Yıldız Ltd. Şti."_s);
        type(u"FaturaAdresi"_s, u"Kızılay Mah. 12"_s);
        type(u"FaturaVergiNo"_s, u"4440001112"_s);
        QVERIFY(m_dm->ZQuery_Odeme->isOpen());
        QVERIFY(m_dm->ZQuery_Odeme->locate(u"OTaksitNo"_s, 1));

        // The preview action is found by its caption in the form's "Fatura" print menu.
        QAction *preview = nullptr;
        for (QAction *a : form()->yazdirMenu(Tkpx_Kayit_Formu::Menu::Fatura)->actions())
            if (a->text() == u"&Fatura Önizleme"_s)
                preview = a;
        QVERIFY(preview);
        bool previewed = false;
        QTimer closer;
        closer.setInterval(50);
        // Closes each visible preview dialog as it appears, since the preview blocks the trigger
        // below until closed.
        connect(&closer, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<ReportPreviewDialog *>(w); p && p->isVisible()) {
                    previewed = true;
                    p->reject();
                }
        });
        closer.start();
        m_boxes->clear();
        // Yes to the question whether the invoice number is to be increased and saved.
        m_boxes->answers = {true};
        preview->trigger();
        closer.stop();
        QVERIFY(previewed);
        QCOMPARE(m_boxes->texts, QStringList{u"Fatura numarası arttırılarak, keydedilsin mi?"_s});

        // Reads one column of the invoice row with document number 501.
        const auto invoice = [this](const QString &column) {
            return TestDb::scalar(m_db, u"SELECT %1 FROM kpx_fatura_hareket WHERE fatura_belge_no = '501'"_s.arg(column));
        };
        QCOMPARE(invoice(u"cari_adi"_s).toString(), u"Yıldız Ltd. Şti."_s);
        QCOMPARE(invoice(u"fatura_adresi"_s).toString(), u"Kızılay Mah. 12"_s);
        QCOMPARE(invoice(u"vergi_numarasi"_s).toString(), u"4440001112"_s);
        // The edit is still on the form, now with the invoice's number.
        Dataset &k = *m_dm->ZQuery_Kursiyerler;
        // The form's edit survives the invoice: still in Edit, with the new number 501 added to
        // it.
        QCOMPARE(k.state(), Dataset::State::Edit);
        QCOMPARE(k.value(u"id"_s), id);
        QCOMPARE(k.text(u"FaturaUnvani"_s), u"Yıldız Ltd. Şti."_s);
        QCOMPARE(editor(u"FaturaUnvani"_s)->text(), u"Yıldız Ltd. Şti."_s);
        QCOMPARE(k.text(u"Fatura_No"_s), u"501"_s);
        QVERIFY(form()->kaydetAction()->isEnabled());
        // Saving then stores the title, the address and the invoice number.
        form()->kaydetAction()->trigger();
        QCOMPARE(dbValue(u"FaturaUnvani"_s, id).toString(), u"Yıldız Ltd. Şti."_s);
        QCOMPARE(dbValue(u"FaturaAdresi"_s, id).toString(), u"Kızılay Mah. 12"_s);
        QCOMPARE(dbValue(u"Fatura_No"_s, id).toString(), u"501"_s);
    }
};

// Creates the application and runs the private slots in declaration order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTraineeArea)
#include "tst_traineearea.moc"
