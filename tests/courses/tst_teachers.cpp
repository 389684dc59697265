/*
 * Drives the teacher and certificate-exam definition screens through the real main window over a
 * recreated test database, the way a clerk would. initTestCase builds the session, the data module
 * and one TfrmAnaForm for the whole run. init cancels pending edits and empties the tables, so
 * each test seeds its own rows with SQL. Screens are opened through main-window commands, filled
 * with simulated key presses and combo choices, and checked both in the datasets and with raw SQL
 * through scalar. Message boxes are recorded and answered by MessageBoxWatcher, and report
 * previews are caught by a timer and saved as PDF to be read back.
 */
#include "courses/screens/TForm_grubler.h"
#include "courses/screens/TForm_ogretmenler.h"
#include "courses/screens/TForm_sertifika_sinaviler.h"
#include "data/DataModule.h"
#include "data/Money.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/TeacherArea.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "mainwindow/screens/TraineeArea.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "report/PdfTools.h"
#include "report/ReportComponent.h"
#include "report/screens/ReportPreviewDialog.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/MessageBoxWatcher.h"
#include "support/OfficeScreen.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbMemo.h"
#include "ui/DbMoneyEdit.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The teachers' and certificate exams' definitions driven like a clerk through the
// main window: a new office adds its teachers and saves its first group with them,
// a teacher's account follows payments and lessons and prints, and the input rules.
class TestTeachers : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    // Records the text of each message box the screens show and answers confirmations from
    // answers. With no answer queued, the tests expect a confirmation to go ahead.
    MessageBoxWatcher *m_boxes = nullptr;
    TfrmAnaForm *m_main = nullptr;
    TeacherArea *m_area = nullptr;

    // Runs a prepared query with positional binds and returns the first column of the first row.
    // HighPrecision returns decimals as text, which is why money sums compare with strings such as
    // 250.0000. A failed query or an empty result gives the string <no row>, so comparisons fail
    // visibly instead of matching a null or zero.
    QVariant scalar(const QString &sql, const QVariantList &binds = {})
    {
        QSqlQuery q(m_db);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(sql);
        for (const QVariant &b : binds)
            q.addBindValue(b);
        if (!q.exec() || !q.next())
            return QVariant(u"<no row>"_s);
        return q.value(0);
    }
    void exec(const QString &sql) { TestDb::exec(m_db, sql); }

    // VN7_SHOTS=<folder> keeps pictures of the screens for a look by eye.
    static void shot(QWidget *w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("VN7_SHOTS");
        // Nothing is saved unless the variable is set and the folder exists or can be made.
        if (!dir.isEmpty() && QDir().mkpath(dir))
            w->grab().save(QDir(dir).filePath(name));
    }

    // Opens the teachers screen through its main-window command and aborts the run if it is not
    // visible, since every later step needs it. Tests call it again after writing rows with SQL
    // and expect the screen to show those rows.
    TForm_ogretmenler *teachers()
    {
        m_main->command(QString::fromLatin1(TeacherArea::CmdOgretmenler))->trigger();
        TForm_ogretmenler *s = m_area->teachersScreen();
        if (!s || !s->isVisible())
            qFatal("teacher screen not shown");
        return s;
    }
    TForm_sertifika_sinaviler *exams()
    {
        m_main->command(QString::fromLatin1(TeacherArea::CmdSertifikaSinavlari))->trigger();
        TForm_sertifika_sinaviler *s = m_area->examsScreen();
        if (!s || !s->isVisible())
            qFatal("exam screen not shown");
        return s;
    }
    // Finds a named child widget of type T or aborts the run. It uses qFatal rather than QVERIFY
    // because the helper returns a pointer and is called inside expressions.
    template <typename T> static T *child(QWidget *screen, const QString &name)
    {
        auto *w = screen->findChild<T *>(name);
        if (!w)
            qFatal("%s missing", qPrintable(name));
        return w;
    }
    // Key by key, as typed; Turkish letters go in as the key's text.
    static void type(QWidget *w, const QString &text)
    {
        // Ctrl+A then Delete empties the field, so the text replaces what was there. Each
        // character is then sent as its own key event with Key_unknown and the character as text.
        // Turkish letters therefore arrive like ASCII ones, and the field's per-key input
        // filtering applies to each of them.
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Delete);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // A date or amount is taken when the field is left with Enter.
    static void typeAndEnter(QLineEdit *w, const QString &text)
    {
        type(w, text);
        // Return is what commits a typed date or amount to the dataset.
        QTest::keyClick(w, Qt::Key_Return);
    }
    static void choose(DbComboBox *c, const QString &text)
    {
        // Selects by item text rather than by keys. A missing text fails with the text itself as
        // the message.
        const int i = c->comboBox()->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        c->comboBox()->setCurrentIndex(i);
    }
    // Walks a lookup down with the arrow key until it shows the name.
    static void pick(QComboBox *c, const QString &text)
    {
        c->setFocus();
        // Presses Down at most count()+1 times, enough to pass every item once, then checks the
        // name was reached. The bound keeps a missing name from looping forever.
        for (int i = 0; i <= c->count() && c->currentText() != text; ++i)
            QTest::keyClick(c, Qt::Key_Down);
        QCOMPARE(c->currentText(), text);
    }
    // Adds one teacher through the screen and checks the actions around it. New puts the teacher
    // dataset in Insert, enables Save and disables New; Save then returns the dataset to Browse
    // and swaps the two back.
    void addTeacher(TForm_ogretmenler *s, const QString &name, const QString &employment)
    {
        QVERIFY(s->newAction()->isEnabled());
        s->newAction()->trigger();
        QCOMPARE(m_dm->ZQuery_Ogretmen->state(), Dataset::State::Insert);
        QVERIFY(s->saveAction()->isEnabled());
        QVERIFY(!s->newAction()->isEnabled());
        type(child<DbLineEdit>(s, u"E_IsimSoy"_s), name);
        choose(child<DbComboBox>(s, u"OCalismaDurumu"_s), employment);
        s->saveAction()->trigger();
        QCOMPARE(m_dm->ZQuery_Ogretmen->state(), Dataset::State::Browse);
        QVERIFY(!s->saveAction()->isEnabled());
        QVERIFY(s->newAction()->isEnabled());
    }
    // Saves the next report preview as a PDF and closes it.
    void savePreviewAs(const QString &pdf)
    {
        // Polls the top-level windows for a visible ReportPreviewDialog because the preview
        // appears only after the print action is triggered. The caller arms the timer first, so it
        // is already running while the preview is shown.
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [timer, pdf] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *p = qobject_cast<ReportPreviewDialog *>(w);
                if (p && p->isVisible()) {
                    timer->stop();
                    timer->deleteLater();
                    p->savePdf(pdf);
                    p->reject();
                    return;
                }
            }
        });
        // Once a preview is found, the timer stops and deletes itself, so the PDF is saved only
        // once. Rejecting the preview hands control back to the test.
        timer->start(50);
    }
    // Reads the amount as the screen shows it, not as the dataset holds it.
    Money shownMoney(QWidget *screen, const QString &field)
    {
        const auto m = Money::parse(child<DbMoneyEdit>(screen, field)->text());
        // Text that does not parse becomes -999999 lira, a value no test expects. An empty or
        // garbled box therefore fails the comparison instead of passing as zero.
        return m ? *m : Money::fromLira(-999999);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // An attempt by the program to end itself aborts the run instead of quitting in the middle
        // of a test.
        SingleInstance::setTerminationHandler([] { qFatal("the program was told to end"); });
        TestDb::recreate();
        m_db = TestDb::open();
        Oturum &s = oturum();
        // The program folder is the temporary directory, with an Ayarlar folder made under it.
        s.setProgramKlasoru(m_dir.path());
        QDir(m_dir.path()).mkpath(u"Ayarlar"_s);
        // The session logs in as mudur. This matches the opduser row inserted below, which is
        // located in ZQuery_Users before the main window is built.
        s.GirisAdi = u"mudur"_s;
        s.AdiSoyadi = u"Müdür Bey"_s;
        s.YazmaIzni = u"Yönetici"_s;
        s.GirisIptal = 0;
        s.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Evet"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &s);
        m_boxes = new MessageBoxWatcher(this);
        exec(u"INSERT INTO opduser (loginname, name, yazma_izni, KursiyerIzni, MuhasebeIzni, TeklifIzni) "
             u"VALUES ('mudur', 'Müdür Bey', 'Yönetici', 'Evet', 'Evet', 'Evet')"_s);
        // This office name is expected later in the printed statement.
        exec(u"UPDATE kurum SET KKursAdi1 = 'Özel Işık Bilgisayar Kursu', KKursIli = 'Ankara'"_s);
        m_dm->ZQuery_Users->setSql(u"Select * from opduser"_s);
        QVERIFY(m_dm->ZQuery_Users->open());
        // The user dataset must already sit on mudur when TfrmAnaForm is created over it.
        QVERIFY(m_dm->ZQuery_Users->locate(u"loginname"_s, u"mudur"_s));
        m_main = new TfrmAnaForm(*m_dm, s);
        // The shipped templates.
        m_main->report().setProgramFolder(QDir(QStringLiteral(VN7_SOURCE_DIR)).filePath(u"deploy"_s));
        // A fixed 1366-wide main window at the origin is what windowsFitAndOpenCentred measures
        // the child windows against.
        m_main->setGeometry(0, 0, 1366, 740);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        m_area = m_main->findChild<TeacherArea *>();
        QVERIFY(m_area);
    }

    void cleanupTestCase()
    {
        // A registration form still open at the end is closed with its first confirmation answered
        // false, before the main window is deleted.
        if (Tkpx_Kayit_Formu *f = m_main->findChild<TraineeArea *>()->registrationForm()) {
            m_boxes->answers = {false};
            f->close();
        }
        delete m_main;
    }

    void init()
    {
        // Cancels pending edits in the three edited datasets before emptying the tables. Otherwise
        // a test that failed in the middle of an edit could post its row into the next test.
        m_boxes->clear();
        m_boxes->answers.clear();
        for (Dataset *d :
             {m_dm->ZQuery_Ogretmen, m_dm->ZQuery_ogretmen_yapilan_odemeler, m_dm->ZQuery_Sertifika_Sinavi})
            d->cancel();
        // Every table a test writes is emptied, so rows and ids from one test never reach the
        // next.
        for (const char *t :
             {"ogretmen", "ogretmen_yapilan_odemeler", "odeme", "kursiyerler", "grub", "sertifika_sinavi"})
            exec(u"DELETE FROM "_s + QString::fromLatin1(t));
    }

    // A new office: nothing but two teachers typed in, then the first group and
    // its first trainee.
    void newOfficeSavesGroupWithItsTeachers()
    {
        // The new office starts with no teachers.
        TForm_ogretmenler *s = teachers();
        QCOMPARE(m_dm->ZQuery_Ogretmen->recordCount(), 0);
        addTeacher(s, u"Ayşe Yıldırım"_s, u"Ücretli"_s);
        addTeacher(s, u"Mehmet Öztürk"_s, u"Kadrolu"_s);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM ogretmen"_s).toInt(), 2);
        // The ids are read back by name so the group's two teacher keys can be checked against
        // them.
        const int ayse = scalar(u"SELECT id FROM ogretmen WHERE OAd = ?"_s, {u"Ayşe Yıldırım"_s}).toInt();
        const int mehmet = scalar(u"SELECT id FROM ogretmen WHERE OAd = ?"_s, {u"Mehmet Öztürk"_s}).toInt();
        QVERIFY(ayse > 0 && mehmet > 0);
        s->close();

        // "&Grup Ekle": the card opens on a new group.
        m_main->command(u"grupEkle"_s)->trigger();
        auto *card = m_main->findChild<TForm_grubler *>();
        QVERIFY(card && card->isVisible());
        QCOMPARE(m_dm->ZQuery_Grublar->state(), Dataset::State::Insert);
        // The first lookup takes the official teacher and the second the one who gives the
        // lessons, as the GResmiOgretmen and GDerseGirenOgretmen checks below confirm.
        pick(child<DbLookupComboBox>(card, u"cxDBLookupComboBox5"_s), u"Ayşe Yıldırım"_s);
        pick(child<DbLookupComboBox>(card, u"cxDBLookupComboBox6"_s), u"Mehmet Öztürk"_s);
        // The official teacher's employment came with her.
        QCOMPARE(m_dm->ZQuery_Grublar->text(u"GKurs_Kadrolu_Ucretli"_s), u"Ücretli"_s);
        choose(child<DbComboBox>(card, u"cxDBImageComboBox4"_s), u"Devam Ediyor"_s);
        // This start date, committed with Enter, is later expected on the trainee registered into
        // the group.
        typeAndEnter(child<DbDateEdit>(card, u"cxDBDateEdit5"_s)->lineEdit(), u"07.09.2026"_s);
        QVERIFY(card->saveAction()->isEnabled());
        card->saveAction()->trigger();
        // No message box may appear during the save; any that did are listed in the failure.
        QVERIFY2(m_boxes->texts.isEmpty(), qPrintable(m_boxes->texts.join(u"; "_s)));
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM grub"_s).toInt(), 1);
        const int group = scalar(u"SELECT GKNo FROM grub"_s).toInt();
        QCOMPARE(scalar(u"SELECT GResmiOgretmen FROM grub"_s).toInt(), ayse);
        QCOMPARE(scalar(u"SELECT GDerseGirenOgretmen FROM grub"_s).toInt(), mehmet);
        QCOMPARE(scalar(u"SELECT GKurs_Kadrolu_Ucretli FROM grub"_s).toString(), u"Ücretli"_s);
        QCOMPARE(scalar(u"SELECT GKursBaslamaTarihi FROM grub"_s).toDate(), QDate(2026, 9, 7));
        card->close();

        // The group in the main window's list, and a trainee registered into it.
        auto *trainees = m_main->findChild<TraineeArea *>();
        QVERIFY(trainees);
        // Lists every group and moves to the new one, so the registration command adds the trainee
        // to it.
        trainees->listGroups(u"Tümü"_s);
        QVERIFY(m_dm->ZQuery_Grublar->locate(u"GKNo"_s, group));
        m_main->activateInnerPage(u"Kursiyer Listesi"_s);
        QVERIFY(m_main->command(u"kayitEkle"_s)->isEnabled());
        m_main->command(u"kayitEkle"_s)->trigger();
        Tkpx_Kayit_Formu *form = m_main->findChild<TraineeArea *>()->registrationForm();
        QVERIFY(form);
        // The registration form is waited for, since it may become visible only after the command
        // returns.
        QTRY_VERIFY(form->isVisible());
        type(child<QWidget>(form, u"text_OgrenciKayitNo"_s), u"2026001"_s);
        type(child<QWidget>(form, u"E_IsimSoy"_s), u"Özge"_s);
        type(child<QWidget>(form, u"CuzdanSoyadi"_s), u"Şahin"_s);
        type(child<QWidget>(form, u"cxDBMaskEdit_Kursiyer_TC"_s), u"10000000146"_s);
        QVERIFY(form->kaydetAction()->isEnabled());
        form->kaydetAction()->trigger();
        QCOMPARE(m_dm->ZQuery_Kursiyerler->state(), Dataset::State::Browse);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kursiyerler WHERE GrupKayitNo = ? AND CuzdanAdiSoyadi = ?"_s,
                        {group, u"Özge Şahin"_s})
                     .toInt(),
                 1);
        // init emptied kursiyerler, so this is the one new trainee, and it takes the group's start
        // date.
        QCOMPARE(scalar(u"SELECT Kurs_Baslama_Tarihi FROM kursiyerler"_s).toDate(), QDate(2026, 9, 7));
        // Closing the form answers its confirmation false.
        m_boxes->answers = {false};
        form->close();
    }

    // Payments, lessons and the statement of one teacher; a new name leaves the
    // lessons of the old one behind.
    void accountFollowsPaymentsAndLessons()
    {
        TForm_ogretmenler *s = teachers();
        addTeacher(s, u"Selin Aksoy"_s, u"Ücretli"_s);
        Dataset &t = *m_dm->ZQuery_Ogretmen;
        // Nothing paid, nothing earned: three zeros, not empty boxes.
        for (const char *f : {"calcAlacak", "calcBorc", "calcBakiyee"}) {
            // Checks both the dataset's calculated fields and the boxes on screen.
            QCOMPARE(t.value(QString::fromLatin1(f)).value<Money>(), Money());
            QCOMPARE(shownMoney(s, QString::fromLatin1(f)), Money());
        }

        s->newPaymentAction()->trigger();
        Dataset &p = *m_dm->ZQuery_ogretmen_yapilan_odemeler;
        QCOMPARE(p.state(), Dataset::State::Insert);
        // A new payment starts on today's date before the test types its own.
        QCOMPARE(p.value(u"tarih"_s).toDate(), QDate::currentDate());
        typeAndEnter(child<DbDateEdit>(s, u"tarih"_s)->lineEdit(), u"31.03.2026"_s);
        typeAndEnter(child<DbMoneyEdit>(s, u"odenen"_s), u"750"_s);
        type(child<DbMemo>(s, u"aciklama"_s), u"Mart ayı ödemesi"_s);
        s->savePaymentAction()->trigger();
        QCOMPARE(p.state(), Dataset::State::Browse);
        // The expected 750.0000 is how the database returns the stored amount as text, and the
        // teacher id ties the row to the current teacher.
        QCOMPARE(scalar(u"SELECT CONCAT(ogretmen_id, '|', tarih, '|', odenen, '|', aciklama) "
                        u"FROM ogretmen_yapilan_odemeler"_s)
                     .toString(),
                 u"%1|2026-03-31|750.0000|Mart ayı ödemesi"_s.arg(t.value(u"id"_s).toInt()));
        // The totals follow at once; the teacher is not left in edit mode.
        QCOMPARE(t.state(), Dataset::State::Browse);
        QVERIFY(!s->saveAction()->isEnabled());
        QCOMPARE(shownMoney(s, u"calcBorc"_s), Money::fromLira(750));
        // The balance is what she earned minus what she was paid: 0 − 750 = −750.
        QCOMPARE(shownMoney(s, u"calcBakiyee"_s), Money::fromLira(-750));
        // The value stored at row 0 of the teacher dataset, the only teacher here, must also hold
        // the new total.
        QCOMPARE(t.value(0, u"calcBorc"_s).value<Money>(), Money::fromLira(750));
        // The payments grid footer sums odenen over her payments.
        QCOMPARE(s->payments()->footerValue(u"odenen"_s).value<Money>(), Money::fromLira(750));

        // Lesson rows of trainees' plans that name her, and one naming someone else.
        exec(u"INSERT INTO kursiyerler (id, CuzdanAdiSoyadi) VALUES (501, 'Elif Demir'), (502, 'Kaan Er')"_s);
        // Adds two lesson rows naming Selin Aksoy, worth 500 and 1500 (750 × 2), and one naming
        // another teacher. Lesson rows point to a teacher by name in Oogretmen, not by id.
        exec(
            u"INSERT INTO odeme (OHKNo, OTaksitNo, Oogretmen, stok_adi, satis_fiyati, miktar, OOdemeMiktari, "
            u"OOdemeTarihi, OAciklama) VALUES "
            u"(501, 2, 'Selin Aksoy', 'ÖZEL DERS', 500, 1, 500, '2026-04-06', 'Nisan dersi'), "
            u"(501, 1, 'Selin Aksoy', 'ÖZEL DERS', 750, 2, 1500, '2026-03-02', 'Mart dersleri'), "
            u"(502, 1, 'Deniz Kara', 'ÖZEL DERS', 900, 1, 900, '2026-04-07', NULL)"_s);
        // Opening the screen again makes it show the lesson rows just written with SQL.
        s = teachers();
        QVERIFY(t.locate(u"OAd"_s, u"Selin Aksoy"_s));
        Dataset &lessons = *m_dm->ZQuery_ogretmen_girdigi_dersler;
        // Only her two rows count, so she earned 500 + 1500 = 2000 against 750 paid, a balance of
        // 2000 − 750 = 1250.
        QCOMPARE(lessons.recordCount(), 2);
        QCOMPARE(s->lessons()->footerValue(u"OOdemeMiktari"_s).value<Money>(), Money::fromLira(2000));
        QCOMPARE(shownMoney(s, u"calcAlacak"_s), Money::fromLira(2000));
        QCOMPARE(shownMoney(s, u"calcBorc"_s), Money::fromLira(750));
        QCOMPARE(shownMoney(s, u"calcBakiyee"_s), Money::fromLira(1250));
        // Processing events after switching to the second lower page lets it lay out before the
        // picture is taken.
        s->lowerPages()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        shot(s, u"ogretmen-dersler.png"_s);
        s->lowerPages()->setCurrentIndex(0);
        shot(s, u"ogretmen-odemeler.png"_s);

        // The statement, read back from the PDF.
        const QString pdf = m_dir.filePath(u"ekstre.pdf"_s);
        // Armed before printAction so the preview is caught when it appears. QTRY_VERIFY then
        // waits until the file exists.
        savePreviewAs(pdf);
        s->printAction()->trigger();
        QTRY_VERIFY(QFileInfo::exists(pdf));
        // The report must produce no warnings; any are listed in the failure.
        QVERIFY2(m_main->report().warnings().isEmpty(),
                 qPrintable(m_main->report().warnings().join(u"; "_s)));
        const auto text = PdfTools::text(pdf);
        QVERIFY(text);
        // simplified() joins the PDF's line breaks and runs of spaces into single spaces. A label
        // and its amount can then be matched as one phrase, such as Toplam Bakiye 1.250,00.
        const QString flat = text->simplified();
        for (const QString &e :
             {u"ÖĞRETMEN HESAP EKSTRESİ"_s, u"Özel Işık Bilgisayar Kursu"_s, u"Selin Aksoy"_s, u"Ücretli"_s,
              u"Elif Demir"_s, u"02.03.2026"_s, u"1.500,00"_s, u"500,00"_s,
              u"Dersler Toplamı (2 kayıt) 2.000,00"_s, u"31.03.2026"_s, u"Mart ayı ödemesi"_s,
              u"Ödemeler Toplamı (1 kayıt) 750,00"_s, u"Toplam Alacak 2.000,00"_s, u"Toplam Borç 750,00"_s,
              u"Toplam Bakiye 1.250,00"_s})
            QVERIFY2(flat.contains(e), qPrintable(e + u" in: "_s + flat));
        // The other teacher's trainee must not appear in her statement.
        QVERIFY(!flat.contains(u"Kaan Er"_s));
        // The lessons in date order, whatever order they were written in.
        QVERIFY(flat.indexOf(u"02.03.2026"_s) < flat.indexOf(u"06.04.2026"_s));
        // With a picture folder set, the PDF page is also rendered to a PNG at 70 dpi by an
        // external command.
        const QString shots = qEnvironmentVariable("VN7_SHOTS");
        if (!shots.isEmpty())
            PdfTools::run(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"70"_s, u"-singlefile"_s, pdf,
                                          QDir(shots).filePath(u"ekstre"_s)});

        // A new name: the lessons stay with the old one, in the table and out of her account.
        type(child<DbLineEdit>(s, u"E_IsimSoy"_s), u"Selin Aksoy Kaya"_s);
        QVERIFY(s->saveAction()->isEnabled());
        s->saveAction()->trigger();
        QCOMPARE(t.state(), Dataset::State::Browse);
        // After the rename no lesson row matches her name, so earned drops to zero. Payments are
        // tied to her by ogretmen_id and still total 750.
        QCOMPARE(lessons.recordCount(), 0);
        QCOMPARE(shownMoney(s, u"calcAlacak"_s), Money());
        QCOMPARE(shownMoney(s, u"calcBorc"_s), Money::fromLira(750));
        // The two lesson rows keep the old name in odeme.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme WHERE Oogretmen = 'Selin Aksoy'"_s).toInt(), 2);
    }

    void deleteAsksAndKeepsWhatNamesTheTeacher()
    {
        // Seeds a teacher who has a payment, a lesson row naming her, and a group whose two
        // teacher keys are both 7.
        exec(u"INSERT INTO ogretmen (id, OAd) VALUES (7, 'Hakan Tunç')"_s);
        exec(
            u"INSERT INTO ogretmen_yapilan_odemeler (ogretmen_id, tarih, odenen) VALUES (7, '2026-02-27', 400)"_s);
        exec(u"INSERT INTO odeme (OHKNo, Oogretmen, OOdemeMiktari) VALUES (1, 'Hakan Tunç', 300)"_s);
        exec(u"INSERT INTO grub (GKNo, GResmiOgretmen, GDerseGirenOgretmen) VALUES (3, 7, 7)"_s);
        TForm_ogretmenler *s = teachers();
        QVERIFY(m_dm->ZQuery_Ogretmen->locate(u"id"_s, 7));

        // The first delete is answered false: one question is asked and the teacher stays.
        m_boxes->answers = {false};
        s->deleteAction()->trigger();
        QCOMPARE(m_boxes->texts, QStringList{u"Seçili olan kayıt silinsin mi?"_s});
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM ogretmen"_s).toInt(), 1);

        // Only the recorded texts are cleared, and the second delete is expected to ask again, go
        // ahead and report success.
        m_boxes->clear();
        s->deleteAction()->trigger();
        QCOMPARE(m_boxes->texts,
                 (QStringList{u"Seçili olan kayıt silinsin mi?"_s, u"Kayıt başarıyla silindi"_s}));
        // The teacher row is gone, but her payment, the lesson row and the group's two keys are
        // kept; 7 and 7 concatenated read 77.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM ogretmen"_s).toInt(), 0);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM ogretmen_yapilan_odemeler WHERE ogretmen_id = 7"_s).toInt(),
                 1);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme WHERE Oogretmen = 'Hakan Tunç'"_s).toInt(), 1);
        QCOMPARE(scalar(u"SELECT CONCAT(GResmiOgretmen, GDerseGirenOgretmen) FROM grub"_s).toString(),
                 u"77"_s);
    }

    void paymentDeleteAsksAndSumsAgain()
    {
        exec(u"INSERT INTO ogretmen (id, OAd) VALUES (8, 'Nur Ekin')"_s);
        exec(u"INSERT INTO ogretmen_yapilan_odemeler (ogretmen_id, tarih, odenen) VALUES (8, '2026-02-27', "
             u"400), "
             u"(8, '2026-03-27', 250)"_s);
        TForm_ogretmenler *s = teachers();
        QVERIFY(m_dm->ZQuery_Ogretmen->locate(u"id"_s, 8));
        // Paid before the delete: 400 + 250 = 650.
        QCOMPARE(shownMoney(s, u"calcBorc"_s), Money::fromLira(650));
        QVERIFY(m_dm->ZQuery_ogretmen_yapilan_odemeler->locate(u"tarih"_s, QDate(2026, 2, 27)));
        // No answer is queued. The test expects the question, the delete and the success message,
        // leaving 250 in the table and on screen.
        s->deletePaymentAction()->trigger();
        QCOMPARE(m_boxes->texts,
                 (QStringList{u"Seçili olan ödeme kaydı silinsin mi?"_s, u"Kayıt başarıyla silindi"_s}));
        QCOMPARE(scalar(u"SELECT SUM(odenen) FROM ogretmen_yapilan_odemeler"_s).toString(), u"250.0000"_s);
        QCOMPARE(shownMoney(s, u"calcBorc"_s), Money::fromLira(250));
    }

    // Letters in a phone field are refused key by key; the digits stay.
    void phonesTakeDigitsOnly_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Typed text against what the field keeps. Each non-digit key is dropped as it arrives, so
        // 0 533-12ş keeps 053312.
        QTest::newRow("mobile 1") << u"OCepTelefonu1"_s << u"0532abc1234567"_s << u"05321234567"_s;
        QTest::newRow("mobile 2") << u"OCepTelefonu2"_s << u"0 533-12ş"_s << u"053312"_s;
        QTest::newRow("home") << u"OEvTelefonu"_s << u"(0312) 444 55 66"_s << u"03124445566"_s;
    }
    void phonesTakeDigitsOnly()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Every data row inserts id 9 again, which works because init empties ogretmen before each
        // row.
        exec(u"INSERT INTO ogretmen (id, OAd) VALUES (9, 'Ali Vural')"_s);
        TForm_ogretmenler *s = teachers();
        auto *e = child<DbLineEdit>(s, field);
        type(e, typed);
        // The field already holds only the digits before anything is saved.
        QCOMPARE(e->text(), stored);
        s->saveAction()->trigger();
        // The column name comes from the data row and is quoted with backticks in the SQL.
        QCOMPARE(scalar(u"SELECT `%1` FROM ogretmen WHERE id = 9"_s.arg(field)).toString(), stored);
    }

    // Every bound field enables "Kaydet", the contract's end date too.
    void anyTeacherFieldEnablesSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("stored");
        QTest::newRow("contract end") << u"OSozlesmeBitisTarihi"_s << u"31.08.2027"_s << u"2027-08-31"_s;
        QTest::newRow("contract start") << u"OSozlesmeBaslamaTarihi"_s << u"01.09.2026"_s << u"2026-09-01"_s;
        QTest::newRow("graduation") << u"OMezuniyeti"_s << u"İlköğretim Öğrencisi"_s
                                    << u"İlköğretim Öğrencisi"_s;
        QTest::newRow("sex") << u"OCinsiyeti"_s << u"Kadın"_s << u"Kadın"_s;
        QTest::newRow("marital") << u"OMedeniHali"_s << u"Bekar"_s << u"Bekar"_s;
        QTest::newRow("certificate") << u"OYeterlilikBelgesi"_s << u"Evet"_s << u"Evet"_s;
        QTest::newRow("address") << u"OEvAdresi"_s << u"Kızılay Mah. Gül Sok. 3/5"_s
                                 << u"Kızılay Mah. Gül Sok. 3/5"_s;
        QTest::newRow("notes") << u"ONotlar"_s << u"Hafta sonu derslerine girer."_s
                               << u"Hafta sonu derslerine girer."_s;
    }
    void anyTeacherFieldEnablesSave()
    {
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, stored);
        exec(u"INSERT INTO ogretmen (id, OAd) VALUES (10, 'Ece Tan')"_s);
        TForm_ogretmenler *s = teachers();
        // Save starts disabled, so an enabled Save after one edit proves that this field alone
        // starts the edit.
        QVERIFY(!s->saveAction()->isEnabled());
        QWidget *w = child<QWidget>(s, field);
        // Dates are committed with Enter, combo boxes are chosen by text, and everything else is
        // typed.
        if (auto *d = qobject_cast<DbDateEdit *>(w))
            typeAndEnter(d->lineEdit(), input);
        else if (auto *c = qobject_cast<DbComboBox *>(w))
            choose(c, input);
        else
            type(w, input);
        QVERIFY(s->saveAction()->isEnabled());
        s->saveAction()->trigger();
        QVERIFY(!s->saveAction()->isEnabled());
        // CAST AS CHAR returns dates as yyyy-MM-dd text, so date and text fields compare the same
        // way.
        QCOMPARE(scalar(u"SELECT CAST(`%1` AS CHAR) FROM ogretmen WHERE id = 10"_s.arg(field)).toString(),
                 stored);
    }

    void examWithOnlyANameSavesEmptyDates()
    {
        // A new exam with only a name must save. Both dates stay null, which COALESCE shows as
        // boş, and the grid gains exactly one row.
        TForm_sertifika_sinaviler *s = exams();
        QVERIFY(!s->saveAction()->isEnabled());
        s->newAction()->trigger();
        QVERIFY(s->saveAction()->isEnabled());
        QVERIFY(!s->newAction()->isEnabled());
        type(child<DbLineEdit>(s, u"SAdi"_s), u"2026 Ekim Sınavı"_s);
        s->saveAction()->trigger();
        QVERIFY(!s->saveAction()->isEnabled());
        QVERIFY(s->newAction()->isEnabled());
        QCOMPARE(scalar(u"SELECT CONCAT_WS('|', SAdi, COALESCE(SBaslamaTarihi, 'boş'), "
                        u"COALESCE(SBitisTarihi, 'boş')) FROM sertifika_sinavi"_s)
                     .toString(),
                 u"2026 Ekim Sınavı|boş|boş"_s);
        QCOMPARE(s->grid()->view()->model()->rowCount(), 1);
    }

    void anyExamFieldEnablesSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("stored");
        QTest::newRow("name") << u"SAdi"_s << u"Kasım Sınavı"_s << u"Kasım Sınavı"_s;
        QTest::newRow("start") << u"SBaslamaTarihi"_s << u"14.11.2026"_s << u"2026-11-14"_s;
        QTest::newRow("end") << u"SBitisTarihi"_s << u"15.11.2026"_s << u"2026-11-15"_s;
        QTest::newRow("institution") << u"SYapanKurum"_s << u"Çankaya İlçe MEM"_s << u"Çankaya İlçe MEM"_s;
        QTest::newRow("board member 5") << u"SKurulUyesi5"_s << u"Gül Işıklı"_s << u"Gül Işıklı"_s;
    }
    void anyExamFieldEnablesSave()
    {
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, stored);
        // Every data row reuses SAdiKno 4, which init removes between rows.
        exec(u"INSERT INTO sertifika_sinavi (SAdiKno, SAdi) VALUES (4, 'Ekim Sınavı')"_s);
        TForm_sertifika_sinaviler *s = exams();
        QVERIFY(!s->saveAction()->isEnabled());
        QWidget *w = child<QWidget>(s, field);
        if (auto *d = qobject_cast<DbDateEdit *>(w))
            typeAndEnter(d->lineEdit(), input);
        else
            type(w, input);
        QVERIFY(s->saveAction()->isEnabled());
        s->saveAction()->trigger();
        QCOMPARE(scalar(u"SELECT CAST(`%1` AS CHAR) FROM sertifika_sinavi WHERE SAdiKno = 4"_s.arg(field))
                     .toString(),
                 stored);
    }

    void examDeleteAsks()
    {
        // Seeds an exam that a group names in GSertifikaSinavi1.
        exec(u"INSERT INTO sertifika_sinavi (SAdiKno, SAdi) VALUES (5, 'Aralık Sınavı')"_s);
        exec(
            u"INSERT INTO grub (GKNo, GResmiOgretmen, GDerseGirenOgretmen, GSertifikaSinavi1) VALUES (4, 1, 1, 5)"_s);
        TForm_sertifika_sinaviler *s = exams();
        s->deleteAction()->trigger();
        QCOMPARE(m_boxes->texts,
                 (QStringList{u"Seçili olan kayıt silinsin mi?"_s, u"Kayıt başarıyla silindi"_s}));
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM sertifika_sinavi"_s).toInt(), 0);
        // The exam row is deleted, but the group still holds 5.
        QCOMPARE(scalar(u"SELECT GSertifikaSinavi1 FROM grub"_s).toInt(), 5);
    }

    // The three lists keep their arrangement in their own files across a close.
    void layoutsKeptInTheirFiles()
    {
        TForm_ogretmenler *s = teachers();
        // Changes one width or column position in each of the three grids, then closes the screen
        // so their layouts are written.
        s->payments()->setColumnWidth(u"aciklama"_s, 333);
        s->lessons()->moveColumn(u"OOdemeMiktari"_s, 0);
        s->teachers()->setColumnWidth(u"OAd"_s, 277);
        s->close();
        const QDir ayarlar(oturum().ayarKlasoru());
        // Each grid's layout lands in its own ini file in the settings folder.
        for (const char *f : {"cxGridOgretmeninGirdigiDersler.ini", "cxGridOgretmeneYapilanOdemeler.ini",
                              "G_Ogretmenler.ini"})
            QVERIFY2(ayarlar.exists(QString::fromLatin1(f)), f);
        // These changes come after the close and are not written. Reopening must therefore bring
        // back the saved layouts instead of them.
        s->payments()->setColumnWidth(u"aciklama"_s, 90);
        s->lessons()->moveColumn(u"OOdemeMiktari"_s, 5);
        s->teachers()->setColumnWidth(u"OAd"_s, 90);
        s = teachers();
        QCOMPARE(s->payments()->columnWidth(u"aciklama"_s), 333);
        QCOMPARE(s->lessons()->visibleFieldsInOrder().value(0), u"OOdemeMiktari"_s);
        QCOMPARE(s->teachers()->columnWidth(u"OAd"_s), 277);
        // A removed file leaves the list as it is.
        s->close();
        // With G_Ogretmenler.ini removed, the teachers grid is expected to keep width 277 when
        // reopened.
        QVERIFY(QFile::remove(ayarlar.filePath(u"G_Ogretmenler.ini"_s)));
        s = teachers();
        QCOMPARE(s->teachers()->columnWidth(u"OAd"_s), 277);
    }

    // The definition windows fit a 1366x768 screen, show their whole caption and open
    // over the middle of the main window.
    void windowsFitAndOpenCentred_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<QString>("picture");
        QTest::newRow("teachers") << QString::fromLatin1(TeacherArea::CmdOgretmenler) << u"TForm_ogretmenler"_s
                                  << u"ogretmen-tanimlari.png"_s;
        QTest::newRow("exams") << QString::fromLatin1(TeacherArea::CmdSertifikaSinavlari)
                               << u"TForm_sertifika_sinaviler"_s << u"sertifika-sinav-tanimlari.png"_s;
        QTest::newRow("terms") << QString(Cmd::Devreler) << u"TForm_grpdevre"_s << u"devreler.png"_s;
        QTest::newRow("subjects") << QString(Cmd::Konular) << u"TForm_konu"_s << u"konular.png"_s;
        QTest::newRow("programmes") << QString(Cmd::Programlar) << u"TForm_gruplar"_s << u"programlar.png"_s;
        QTest::newRow("group card") << QString(Cmd::GrupKartlari) << u"TForm_grubler"_s << u"grup-karti.png"_s;
    }
    void windowsFitAndOpenCentred()
    {
        QFETCH(QString, command);
        QFETCH(QString, screenClass);
        QFETCH(QString, picture);
        // Sample rows give the screens content for the pictures. INSERT IGNORE skips a row whose
        // key already exists.
        exec(u"INSERT IGNORE INTO ogretmen (id, OAd, OSozlesmeBaslamaTarihi, OSozlesmeBitisTarihi, OCepTelefonu1, "
             u"OCalismaDurumu, OMezuniyeti) VALUES (11, 'Gülşen Karadağ', '2025-09-01', '2027-06-30', "
             u"'05321112233', 'Kadrolu', 'Üniversite Öğrencisi')"_s);
        exec(u"INSERT IGNORE INTO sertifika_sinavi (SAdiKno, SAdi, SBaslamaTarihi, SBitisTarihi, SYapanKurum, "
             u"SKurulUyesi1) VALUES (6, '2026 Ekim Sınavı', '2026-10-17', '2026-10-18', "
             u"'Çankaya İlçe Milli Eğitim Müdürlüğü', 'Şükrü Işık')"_s);
        m_main->command(command)->trigger();
        QCoreApplication::processEvents();
        QWidget *s = nullptr;
        // The last visible top-level window of the expected class is the one measured.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && QString::fromLatin1(w->metaObject()->className()) == screenClass)
                s = w;
        QVERIFY2(s, qPrintable(screenClass));
        const QRect r = s->frameGeometry();
        // The whole frame must fit a 1366x768 screen.
        QVERIFY2(r.width() <= 1366 && r.height() <= 768,
                 qPrintable(u"%1x%2"_s.arg(r.width()).arg(r.height())));
        // The caption is measured in a bold copy of the window's font, plus a 140-pixel margin,
        // and must fit the frame's width.
        QFont titleFont = s->font();
        titleFont.setBold(true);
        QVERIFY2(QFontMetrics(titleFont).horizontalAdvance(s->windowTitle()) + 140 <= r.width(),
                 qPrintable(s->windowTitle()));
        // Over the middle of the main window, moved only as far as the screen needs.
        const QRect main = m_main->frameGeometry();
        const QRect area = s->screen()->availableGeometry();
        // The horizontal centre must match exactly. Vertically, the window is centred on the main
        // window and then clamped into the available area. A centre at y 400 and a 600-high window
        // give a top of 100; if area.bottom()+1 were 650, the upper bound 650 − 600 = 50 would
        // pull it up to 50.
        QCOMPARE(r.center().x(), main.center().x());
        const int top =
            qBound(area.top(), main.center().y() - r.height() / 2, area.bottom() + 1 - r.height());
        // One pixel of difference is allowed, since halving an odd height rounds.
        QVERIFY2(qAbs(r.top() - top) <= 1, qPrintable(u"%1 / %2"_s.arg(r.top()).arg(top)));
        shot(s, picture);
        s->close();
    }
};

VN7_OFFICE_SCREEN_MAIN(TestTeachers)
#include "tst_teachers.moc"
