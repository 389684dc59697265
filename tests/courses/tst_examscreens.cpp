/*
 * Qt Test cases that open the exam candidate list and the certificate-entitled list through the
 * main window's commands, against a freshly recreated test database. initTestCase connects a data
 * module to the database with a message sink and the session, then seeds one institution, two
 * exams sharing a name, two programmes, three groups and five trainees with photos. Each test
 * builds its own main window through mainWindow(). Print buttons are observed through a
 * replaceable preview callback and a MessageBoxWatcher whose collected texts each test clears
 * before clicking. The exam and programme helpers select by stored key, because the two exams show
 * identical text.
 */
#include "courses/screens/TfrmSertifikaAlmayaHakKazananlar.h"
#include "courses/screens/TfrmSinavaGirecekKursiyerlerListesi.h"
#include "data/DataModule.h"
#include "mainwindow/screens/ExamListArea.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "report/PdfTools.h"
#include "report/ReportComponent.h"
#include "report/screens/TfrmRaporTasarimi.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/MessageBoxWatcher.h"
#include "support/OfficeScreen.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include "support/FilledImage.h"
#include <QtTest/QtTest>
#include <stdexcept>

using namespace Qt::StringLiterals;
using Print = ExamListChoice::Print;

// The two list screens driven from the main window's commands: choosing an exam and
// a programme with the controls, the print buttons and the designer button.
class TestExamScreens : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Created in initTestCase with the test object as parent; every main window is built on it.
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    // Created after the seeding; tests clear its texts before a click and then wait for the
    // expected message list.
    MessageBoxWatcher *m_boxes = nullptr;

    // VN7_SHOTS=<folder> keeps pictures of the screens for a look by eye.
    static void saveShot(QWidget *w, const QString &name)
    {
        // An unset variable gives an empty string, so no pictures are saved by default.
        const QString dir = qEnvironmentVariable("VN7_SHOTS");
        if (dir.isEmpty())
            return;
        // The footer is drawn after the events of the last change.
        QTest::qWait(50);
        w->grab().save(QDir(dir).filePath(name));
    }

    // Each trainee's photo is a 24x32 PNG filled with a single colour, so the photos differ only
    // by the hue passed in.
    static QByteArray photo(QColor color) { return filledImage(color, QSize(24, 32), "PNG"); }

    // Key 0 picks index 0, the "(Yok)" entry; other keys are found by item data, which tells
    // same-named exams apart. activated is emitted by hand because setCurrentIndex alone emits
    // only currentIndexChanged, and the screen is driven as if the user had picked.
    static void chooseExam(ExamListScreen *s, int key)
    {
        QComboBox *picker = s->examPicker();
        const int index = key ? picker->findData(key) : 0;
        // findData gives -1 for an unknown key, which fails the test here.
        QVERIFY(index >= 0);
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
    }
    // Selects the row whose UserRole data equals code; with no match the selection is left as it
    // was, and with several matches the last one wins.
    static void chooseProgramme(ExamListScreen *s, int code)
    {
        QListWidget *l = s->programmeList();
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->data(Qt::UserRole).toInt() == code)
                l->setCurrentRow(i);
    }

    // The unique_ptr closes the window when the test returns, so tests do not share a screen.
    std::unique_ptr<TfrmAnaForm> mainWindow()
    {
        auto main = std::make_unique<TfrmAnaForm>(*m_dm, oturum());
        main->report().setProgramFolder(QDir(QStringLiteral(VN7_SOURCE_DIR)).filePath(u"deploy"_s));
        main->show();
        // The window fills the available area, the geometry against which commandsOpenTheScreens
        // measures the centring.
        if (QScreen *s = main->screen())
            main->setGeometry(s->availableGeometry());
        return main;
    }

private Q_SLOTS:
    // Runs once before all tests; every later test depends on the connection, the signed-in
    // administrator and the seeded rows.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        const TestDb::Params t = TestDb::params();
        ConnectionParams p;
        p.host = t.host;
        p.port = t.port;
        p.user = t.user;
        p.password = t.password;
        p.database = t.database;
        // The session's program folder is the temporary directory, which lives as long as the test
        // object.
        oturum().setProgramKlasoru(m_dir.path());
        oturum().YazmaIzni = u"Yönetici"_s;
        oturum().GirisIptal = 0;
        // closing the main window must not end the test program
        SingleInstance::setTerminationHandler([] { QFAIL("the program was ended"); });
        m_dm = new TDataModule1(this);
        m_dm->setMessageSink(&m_sink);
        m_dm->setSession(&oturum());
        QString error;
        // On failure the data module's error text becomes the test message.
        QVERIFY2(m_dm->connectDatabase(p, &error), qPrintable(error));
        QVERIFY2(m_dm->prepareSchema(&error), qPrintable(error));
        TestDb::signInAdministrator(m_dm);
        QSqlDatabase db = TestDb::open();
        // Only the institution with id 1 remains after this delete.
        TestDb::exec(db, u"DELETE FROM kurum"_s);
        TestDb::exec(db, u"INSERT INTO kurum (id, KKursAdi1, KKursMuduru, KKursKodu) VALUES "
                         u"(1, 'Özel Işık Bilgisayar Kursu', 'Gülşen Çağlar', '965432')"_s);
        // Both exams carry the same SAdi and differ only by key 1 and 2, so the picker shows two
        // equal texts.
        TestDb::exec(db, u"INSERT INTO sertifika_sinavi (SAdiKno, SAdi, SBaslamaTarihi) VALUES "
                         u"(1, 'Haziran Sınavı', '2026-06-05'), (2, 'Haziran Sınavı', '2026-06-20')"_s);
        TestDb::exec(db, u"INSERT INTO grpprog (GrupProgramiKNo, GrupProgrami) VALUES "
                         u"(1, 'Bilgisayar İşletmenliği'), (2, 'Muhasebe')"_s);
        // Exam 1 holds groups 1 (programme 1) and 2 (programme 2); exam 2 holds only group 3, so
        // exam 1 lists four candidates and three of them under programme 1.
        TestDb::exec(db,
                     u"INSERT INTO grub (GKNo, GProgrami, GSertifikaSinavi1) VALUES (1, 1, 1), (2, 2, 1), "
                     u"(3, 1, 2)"_s);
        // Group 1: three candidates, one of them also entitled; group 2: one
        // candidate; group 3 sits the other exam of the same name.
        const QList<std::tuple<int, QString, QString, QString>> trainees{
            {1, u"Ahmet Yılmaz"_s, u"-"_s, u"-"_s},
            {1, u"Ayşe Kaya"_s, u"Girmedi"_s, u"Geçti"_s},
            {1, u"Cem Aydın"_s, u"-"_s, u"-"_s},
            {2, u"Deniz Kılıç"_s, u"Yazılıdan Kaldı"_s, u"-"_s},
            {3, u"Başka Sınav"_s, u"-"_s, u"-"_s}};
        QSqlQuery q(db);
        int n = 0;
        for (const auto &[group, name, first, second] : trainees) {
            // n is pre-incremented, so the ID numbers are 20000000011, 20000000022 and so on, one
            // distinct 11-digit string per trainee, also used to link each photo.
            const QString tc = QString::number(20000000000LL + ++n * 11);
            QVERIFY(q.prepare(
                u"INSERT INTO kursiyerler (GrupKayitNo, CuzdanAdiSoyadi, CuzdanTCKimlikNo, KursDurumu, "
                u"SertifikaDuzenlendiMi, SinavUcreti1, SinavUcreti2, SinavSonucu1, SinavSonucu2) "
                u"VALUES (?, ?, ?, 'Resmi', 'Hayır', 100, 100, ?, ?)"_s));
            q.addBindValue(group);
            q.addBindValue(name);
            q.addBindValue(tc);
            // "-" marks a missing exam result and is bound as a null value.
            q.addBindValue(first == u"-" ? QVariant() : QVariant(first));
            q.addBindValue(second == u"-" ? QVariant() : QVariant(second));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QVERIFY(q.prepare(u"INSERT INTO kursiyerler_resimler (sbTCKimlikNo, Resim1) VALUES (?, ?)"_s));
            q.addBindValue(tc);
            // Hues run 60, 120, 180, 240, 300 for n from 1 to 5.
            q.addBindValue(photo(QColor::fromHsv(n * 60, 200, 200)));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        m_boxes = new MessageBoxWatcher(this);
    }

    // Every command opens its screen, once, modeless, centred over the main window
    // and inside a 1366x768 screen.
    void commandsOpenTheScreens_data()
    {
        // Each row is named after its command; candidates says whether the command opens the
        // candidate list (true) or the entitled list (false).
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("candidates");
        for (const char *c :
             {ExamListArea::SinavHakListesi, ExamListArea::SinavKimlikOnYuz, ExamListArea::SinavKimlikArkaYuz,
              ExamListArea::SinavKimlikTeslim, ExamListArea::YazdirHakListesi})
            QTest::newRow(c) << QString::fromLatin1(c) << true;
        for (const char *c : {ExamListArea::SertifikaHakKazananlar, ExamListArea::SertifikaKursBitirme,
                              ExamListArea::SertifikaBelgesi, ExamListArea::YazdirSertifikaListesi})
            QTest::newRow(c) << QString::fromLatin1(c) << false;
    }
    void commandsOpenTheScreens()
    {
        QFETCH(QString, command);
        QFETCH(bool, candidates);
        auto main = mainWindow();
        QAction *a = main->command(command);
        QVERIFY(a && a->isEnabled());
        // Triggering twice checks that a second trigger does not open a second screen: the child
        // count below must stay 1.
        a->trigger();
        a->trigger();
        QWidget *screen = nullptr;
        if (candidates) {
            QCOMPARE(main->findChildren<TfrmSinavaGirecekKursiyerlerListesi *>().size(), 1);
            screen = main->findChild<TfrmSinavaGirecekKursiyerlerListesi *>();
            QCOMPARE(screen->windowTitle(), u"Sınava Girecek Kursiyerler Listesi"_s);
        } else {
            QCOMPARE(main->findChildren<TfrmSertifikaAlmayaHakKazananlar *>().size(), 1);
            screen = main->findChild<TfrmSertifikaAlmayaHakKazananlar *>();
            QCOMPARE(screen->windowTitle(), u"[Sertifika Almaya Hak Kazanan] Kursiyerler Listesi"_s);
        }
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QVERIFY(!screen->isModal());
        QVERIFY(screen->isWindow());
        // The screen's minimum size must fit 1366x768; the failure message shows the actual size.
        const QSize need = screen->minimumSizeHint();
        QVERIFY2(need.width() <= 1366 && need.height() <= 768,
                 qPrintable(u"%1x%2"_s.arg(need.width()).arg(need.height())));
        QVERIFY(screen->frameGeometry().width() <= 1366 && screen->frameGeometry().height() <= 768);
        QVERIFY(screen->screen()->availableGeometry().contains(screen->frameGeometry()));
        // Centred over the main window, as far as the screen allows: a main window
        // taller than the screen leaves the list at the screen's edge.
        const QRect frame = screen->frameGeometry();
        const QRect available = screen->screen()->availableGeometry();
        // off is the list's frame centre minus the main window's frame centre; a tolerance of 2
        // pixels absorbs rounding.
        const QPoint off = frame.center() - main->frameGeometry().center();
        QVERIFY2(qAbs(off.x()) <= 2, qPrintable(QString::number(off.x())));
        // A list above the main window's centre must have been stopped by the screen's bottom
        // edge, one below it by the top edge.
        const bool atEdge =
            off.y() < 0 ? frame.bottom() == available.bottom() : frame.top() == available.top();
        QVERIFY2(qAbs(off.y()) <= 2 || atEdge, qPrintable(QString::number(off.y())));
    }

    void candidateScreen()
    {
        auto main = mainWindow();
        main->command(QString::fromLatin1(ExamListArea::SinavHakListesi))->trigger();
        auto *s = main->findChild<TfrmSinavaGirecekKursiyerlerListesi *>();
        QVERIFY(s);
        // Two exams share a name: both offered, told apart by key.
        QCOMPARE(s->examPicker()->itemText(0), u"(Yok)"_s);
        // "(Yok)" plus the two exams gives three entries.
        QCOMPARE(s->examPicker()->count(), 3);
        QCOMPARE(s->examPicker()->itemText(1), s->examPicker()->itemText(2));
        QVERIFY(s->excelButton()->isEnabled());
        QCOMPARE(s->excelButton()->text(), u"&Excele At"_s);

        // Exam 1 covers groups 1 and 2: 3 + 1 = 4 rows, the footer count and both programmes.
        chooseExam(s, 1);
        // Three columns shown, the rest of the list's columns hidden.
        QCOMPARE(s->grid()->visibleFieldsInOrder(),
                 (QStringList{u"CuzdanAdiSoyadi"_s, u"HakHesapTXT"_s, u"GProgramiText"_s}));
        // The TC number stays among the grid's fields while hidden.
        QVERIFY(s->grid()->fields().contains(u"CuzdanTCKimlikNo"_s));
        QCOMPARE(s->grid()->columnCaption(u"HakHesapTXT"_s), u"Hak"_s);
        QCOMPARE(s->grid()->viewRows().size(), 4);
        QCOMPARE(s->grid()->footerText(u"CuzdanAdiSoyadi"_s), u"Adet: 4"_s);
        QCOMPARE(s->programmeList()->count(), 2);
        QVERIFY(s->allGroupsBox()->isChecked() && s->allGroupsBox()->isVisible());
        saveShot(s, u"sinava-girecek-kursiyerler.png"_s);

        // A print that needs a programme: the message, no preview, the caption back.
        int previews = 0;
        QString captionWhilePreparing;
        QPushButton *teslim = s->printButton(Print::KimlikTeslimListesi);
        // The callback counts previews and records the button caption at that moment, which the
        // later checks expect to be "..." during preparation.
        s->setPreview([&](ReportComponent &) {
            ++previews;
            captionWhilePreparing = teslim->text();
        });
        m_boxes->clear();
        teslim->click();
        // QTRY_COMPARE polls until the message text arrives.
        QTRY_COMPARE(m_boxes->texts, QStringList{u"Listeden Sınav Tarihi ve Kurs Programı Seçiniz!"_s});
        QCOMPARE(previews, 0);
        QCOMPARE(teslim->text(), u"&Kimlik Kartı Teslim Listesi"_s);

        // "Tüm Gruplar" taken off without a programme: the entitlement list asks too.
        s->allGroupsBox()->click();
        QVERIFY(!s->choice().allGroups());
        m_boxes->clear();
        s->printButton(Print::HakListesi)->click();
        QTRY_COMPARE(m_boxes->texts, QStringList{u"Listeden Sınav Tarihi ve Kurs Programı Seçiniz!"_s});
        QCOMPARE(previews, 0);

        // Programme 1 of exam 1 is group 1 alone, so three rows; the choice is copied into the
        // session as "1" and the all-groups box is hidden.
        chooseProgramme(s, 1);
        QCOMPARE(s->grid()->viewRows().size(), 3);
        QCOMPARE(oturum().SecilenProgramNo, u"1"_s);
        QVERIFY(!s->allGroupsBox()->isChecked() && !s->allGroupsBox()->isVisible());
        teslim->click();
        QCOMPARE(previews, 1);
        QCOMPARE(captionWhilePreparing, u"..."_s);
        QCOMPARE(teslim->text(), u"&Kimlik Kartı Teslim Listesi"_s);
        QVERIFY(main->report().fileName().endsWith(u"KimlikKartiTeslimListesi.fr3"_s));

        // The ID-card fronts, one card per candidate, each with its photo.
        s->printButton(Print::KimlikOnYuz)->click();
        const QString pdf = m_dir.filePath(u"kimlik.pdf"_s);
        QVERIFY(main->report().exportPdf(pdf));
        QCOMPARE(PdfTools::images(pdf), 3);
        if (const QString shots = qEnvironmentVariable("VN7_SHOTS"); !shots.isEmpty())
            PdfTools::run(u"pdftoppm"_s,
                          {u"-png"_s, u"-r"_s, u"60"_s, pdf, QDir(shots).filePath(u"kimlik-on-yuz"_s)});
        // With the single-card box checked, the back side uses the single-card template.
        s->singleCardBox()->setChecked(true);
        s->printButton(Print::KimlikArkaYuz)->click();
        QVERIFY(main->report().fileName().endsWith(u"KimlikArkaYuzTekli.fr3"_s));

        // A failing preview still gives the caption back.
        s->setPreview([](ReportComponent &) { throw std::runtime_error("yazıcı yok"); });
        QPushButton *hak = s->printButton(Print::HakListesi);
        // print is called directly so the thrown exception reaches the test instead of the
        // button's click handler.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, s->print(Print::HakListesi));
        // The caption is compared exactly, including its double space.
        QCOMPARE(hak->text(), u"&Sınava Girecek Kursiyerlerin  Hak Listesi"_s);

        // "(Yok)": the lists empty, the programme list off.
        chooseExam(s, 0);
        QCOMPARE(s->grid()->viewRows().size(), 0);
        QCOMPARE(s->programmeList()->count(), 0);
        QVERIFY(!s->programmeList()->isEnabled());
        // The other exam of that name lists its own candidate only.
        chooseExam(s, 2);
        QCOMPARE(s->grid()->viewRows().size(), 1);
        QCOMPARE(m_dm->RPTQuerySinavaGirecekKursiyerler->value(0, u"CuzdanAdiSoyadi"_s).toString(),
                 u"Başka Sınav"_s);
    }

    void entitledScreen()
    {
        auto main = mainWindow();
        main->command(QString::fromLatin1(ExamListArea::SertifikaHakKazananlar))->trigger();
        auto *s = main->findChild<TfrmSertifikaAlmayaHakKazananlar *>();
        QVERIFY(s);
        // Only the one trainee seeded as entitled in group 1 is listed under exam 1.
        chooseExam(s, 1);
        QCOMPARE(s->grid()->visibleFieldsInOrder(),
                 (QStringList{u"CuzdanAdiSoyadi"_s, u"SertifikaNo"_s, u"Derece"_s, u"GDevreKisaAdText"_s,
                              u"GProgramiText"_s}));
        QCOMPARE(s->grid()->columnCaption(u"GDevreKisaAdText"_s), u"Devresi"_s);
        QCOMPARE(s->grid()->viewRows().size(), 1);
        QCOMPARE(s->grid()->footerText(u"CuzdanAdiSoyadi"_s), u"Adet: 1"_s);
        saveShot(s, u"sertifika-almaya-hak-kazananlar.png"_s);

        int previews = 0;
        s->setPreview([&](ReportComponent &) { ++previews; });
        m_boxes->clear();
        // The certificate print, like the candidate prints, asks for a programme first.
        s->printButton(Print::Sertifika)->click();
        QTRY_COMPARE(m_boxes->texts, QStringList{u"Listeden Sınav Tarihi ve Kurs Programı Seçiniz!"_s});
        QCOMPARE(previews, 0);
        chooseProgramme(s, 1);
        // Choosing programme 1 turns into the filter text "GProgrami=1".
        QCOMPARE(s->choice().filter(), u"GProgrami=1"_s);
        s->printButton(Print::Sertifika)->click();
        QCOMPARE(previews, 1);
        // One entitled trainee gives one report page.
        QCOMPARE(main->report().pageCount(), 1);

        // "(Yok)" closes the list; the programme list stays usable; the filter goes.
        chooseExam(s, 0);
        QCOMPARE(s->grid()->viewRows().size(), 0);
        QVERIFY(s->programmeList()->isEnabled());
        QCOMPARE(s->choice().filter(), QString());
    }

    // "&Rapor Tasarımı" tells there is nothing yet, then opens the template printed last.
    void designButton()
    {
        auto main = mainWindow();
        main->command(QString::fromLatin1(ExamListArea::SinavHakListesi))->trigger();
        auto *s = main->findChild<TfrmSinavaGirecekKursiyerlerListesi *>();
        m_boxes->clear();
        // Before any print the design button only gives the message starting "Tasarlanacak bir
        // rapor yok.".
        s->designButton()->click();
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QVERIFY(m_boxes->texts.first().startsWith(u"Tasarlanacak bir rapor yok."_s));

        // An empty preview lets the print load its template without showing anything.
        s->setPreview([](ReportComponent &) {});
        chooseExam(s, 1);
        s->printButton(Print::HakListesi)->click();
        QString source;
        // The zero-delay timer is queued before the click so that it runs while the designer is
        // open; it copies the template source and rejects the designer so the click returns, and
        // the checks after it read the copy.
        QTimer::singleShot(0, this, [&] {
            if (auto *designer = s->findChild<TfrmRaporTasarimi *>()) {
                source = designer->sourceEdit()->toPlainText();
                designer->reject();
            }
        });
        s->designButton()->click();
        // The source must be the template of the entitlement list printed just before, bound to
        // the candidate query.
        QVERIFY(source.contains(u"{{Memo23}}"_s));
        QVERIFY(source.contains(u"[BANT frxDBDatasetZQuery_RPTQuerySinavaGirecekKursiyerler]"_s));
    }
};

VN7_OFFICE_SCREEN_MAIN(TestExamScreens)
#include "tst_examscreens.moc"
