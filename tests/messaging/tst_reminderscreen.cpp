#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "messaging/GsmModem.h"
#include "messaging/SmsHttp.h"
#include "messaging/SmsSettings.h"
#include "messaging/screens/THatirlatmaFormu.h"
#include "report/PdfTools.h"
#include "report/ReportComponent.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/MemoBoxAnswer.h"
#include "support/MessageBoxWatcher.h"
#include "support/Shots.h"
#include "support/StandInModem.h"
#include "support/StandInSmsGateway.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The reminder screen opened from "SMS Hatırlatma" on the real database, sending
// through each channel's stand-in: rows, `sys_var` and the log are checked.
class TestReminderScreen : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Direct connection to the recreated test database, used to check rows and `sys_var` beside
    // what the data module shows.
    QSqlDatabase m_db;
    // Data module over m_db; its ZQuery_Kursiyerler is the trainee list that the main window and
    // the screen share, so a count read here shows how the screen filtered it.
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    // Records every message box text and hands out the queued answers; init empties both lists
    // before each test.
    MessageBoxWatcher *m_boxes = nullptr;
    TfrmAnaForm *m_main = nullptr;
    StandInSmsGateway m_gw;

    // Runs `work` on the screen while "SMS Hatırlatma" shows it modally, then closes it.
    void onScreen(const std::function<void(THatirlatmaFormu *)> &work)
    {
        // ran stays false when no reminder screen is the active modal widget or the screen never
        // gets exposed, so the check after trigger fails instead of passing silently.
        bool ran = false;
        // With zero delay the timer fires only after trigger has entered the screen's modal loop,
        // which is when activeModalWidget returns the screen.
        QTimer::singleShot(0, this, [&] {
            auto *s = qobject_cast<THatirlatmaFormu *>(QApplication::activeModalWidget());
            if (!s)
                return;
            QVERIFY(QTest::qWaitForWindowExposed(s));
            work(s);
            ran = true;
            // Clicking kapat ends the modal loop so that trigger returns; without it the test
            // would block on the open screen.
            s->findChild<QPushButton *>(u"kapat"_s)->click();
        });
        m_main->command(Cmd::SmsHatirlatma)->trigger();
        QVERIFY(ran);
    }

    // Replaces the table with four rows: the first has a number, is marked and is due today; the
    // second is marked and due today but has no number; the third has a number but is unmarked;
    // the fourth has a number, is marked and is due on an old date.
    void loadTrainees()
    {
        TestDb::exec(m_db, u"DELETE FROM kursiyerler"_s);
        TestDb::exec(m_db,
                     u"INSERT INTO kursiyerler (CuzdanAdiSoyadi, CepTel1, SmsGonderilsin, Hatirlatma_Tarihi, "
                     u"ToplamKursUcreti) VALUES "
                     u"('Ali Çelik', '5321112233', 'Evet', CURDATE(), 1000), "
                     u"('Ayşe Kaya', '', 'Evet', CURDATE(), 1000), "
                     u"('Can Er', '5334445566', 'Hayır', '2020-01-01', 1000), "
                     u"('Deniz Su', '5357778899', 'Evet', '2020-01-01', 1000)"_s);
        // The shared query is reopened on all rows in id order, so each test starts from the full
        // list of four, whatever filter the previous screen left.
        Dataset *k = m_dm->ZQuery_Kursiyerler;
        k->close();
        k->setSql(u"SELECT * FROM kursiyerler ORDER BY id"_s);
        QVERIFY(k->open());
    }

    // Sets the session's three channel options (GPRS modem, web SMS, web firm); tests pass "Evet"
    // or "Hayır" as the options store them.
    void channels(const QString &modem, const QString &web, const QString &firm)
    {
        oturum().CEPTELEFONUGPRSMODEMKULLAN = modem;
        oturum().WEBDENSMSSIFREMIKULLAN = web;
        oturum().SMS_FIRMASI = firm;
    }

    QString sysVar(const QString &name)
    {
        // COALESCE around the subquery yields an empty string when the name has no row, so a
        // missing value compares as empty rather than as null.
        return TestDb::scalar(
                   m_db, u"SELECT COALESCE((SELECT sys_value FROM sys_var WHERE sys_name = ?), '')"_s, {name})
            .toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        // Creates the Ayarlar folder inside the temporary program folder before any screen can
        // write its settings there.
        QDir().mkpath(QDir(m_dir.path()).filePath(u"Ayarlar"_s));
        oturum().setProgramKlasoru(m_dir.path());
        SingleInstance::setTerminationHandler([] {});
        oturum().YazmaIzni = u"Yönetici"_s;
        oturum().GirisAdi = u"mudur"_s;
        // VtSifre is also the key that storePassword below protects the SMS password with.
        oturum().VtSifre = u"hesap-sifresi"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &oturum());
        TestDb::signInAdministrator(m_dm);
        m_boxes = new MessageBoxWatcher(this);
        // The gateway has to listen before its base URL can be stored as the send address.
        QVERIFY(m_gw.listen());
        m_dm->setSysVar(u"TANIM_sms_usercode"_s, u"kurs01"_s);
        m_dm->setSysVar(u"TANIM_sms_company"_s, u"Kurs"_s);
        m_dm->setSysVar(u"TANIM_sms_msgheader"_s, u"KURS"_s);
        m_dm->setSysVar(u"TANIM_sms_msg"_s, u"Yarın ders var"_s);
        m_dm->setSysVar(u"TANIM_sms_gonderim_url"_s, m_gw.baseUrl() + u"/gonder"_s);
        // The password is stored protected under VtSifre, so the screen can read it only while the
        // session holds that same account password.
        QVERIFY(SmsSettings::storePassword(*m_dm, oturum().VtSifre, u"gizli"_s));
        m_main = new TfrmAnaForm(*m_dm, oturum());
        // Rights are applied when the window first shows, as at a real start.
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
    }
    void cleanupTestCase() { delete m_main; }

    void init()
    {
        m_boxes->clear();
        m_boxes->answers.clear();
        m_gw.requests.clear();
        m_gw.setMode(StandInSmsGateway::Mode::Answer);
        // Every test starts from a stored total of 7, so a send of two messages has to leave 9.
        m_dm->setSysVar(u"TANIM_sms_adet"_s, u"7"_s);
        loadTrainees();
    }

    void opensOnTheCurrentList()
    {
        channels(u"Hayır"_s, u"Hayır"_s, QString());
        // The command has to be enabled for the administrator, or triggering it would open
        // nothing.
        QVERIFY(m_main->command(Cmd::SmsHatirlatma)->isEnabled());
        onScreen([this](THatirlatmaFormu *s) {
            QCOMPARE(s->windowTitle(), u"SMS / Bilgi Hatırlatma Ekranı"_s);
            // The main window's list, unchanged until a radio button is clicked.
            QCOMPARE(m_dm->ZQuery_Kursiyerler->recordCount(), 4);
            QCOMPARE(s->messageBox()->toPlainText(), u"Yarın ders var"_s);
            // The total label shows the 7 that init stored.
            QCOMPARE(s->findChild<QLabel *>(u"toplam"_s)->text(), u"Top. Gönd. SMS : 7"_s);
            QCOMPARE(s->findChild<QLabel *>(u"kalan"_s)->text(), u"146"_s);
            QCOMPARE(s->findChild<QLabel *>(u"kredi"_s)->text(), u"0 TL"_s);
            QVERIFY(!s->grid()->isColumnHidden(u"ToplamKursUcreti"_s));
            QCOMPARE(s->grid()->footerText(u"CuzdanAdiSoyadi"_s), u"Gösterilen Toplam Kayıt: 4 Adet"_s);
            // The gateway answer box stays hidden until a web send shows it.
            QVERIFY(!s->findChild<QPlainTextEdit *>(u"cevap"_s)->isVisible());
            // Two groups of radio buttons carry "Tümü"; the one inside smsKutusu, directly or one
            // level down, is skipped, so only the list filter is clicked.
            const auto radios = s->findChildren<QRadioButton *>();
            for (QRadioButton *r : radios)
                if (r->text() == u"Tümü"_s && r->parentWidget()->objectName() != u"smsKutusu"_s &&
                    r->parentWidget()->parentWidget()->objectName() != u"smsKutusu"_s)
                    r->click();
            // "Tümü" keeps all four rows; today's reminders leave the first and second rows, two
            // in all.
            QCOMPARE(m_dm->ZQuery_Kursiyerler->recordCount(), 4);
            for (QRadioButton *r : radios)
                if (r->text() == u"Hatırlatması bugün olanlar"_s)
                    r->click();
            QCOMPARE(m_dm->ZQuery_Kursiyerler->recordCount(), 2);
            // A fixed size keeps the saved screenshot the same from run to run.
            s->resize(1366, 700);
            QVERIFY(Shots::save(s, u"hatirlatma.png"_s));
        });
        // Closing leaves the shared list on today's reminders, whatever was shown.
        QCOMPARE(m_dm->ZQuery_Kursiyerler->recordCount(), 2);
        // Closing the screen writes the grid layout into the settings folder.
        QVERIFY(QFile::exists(QDir(oturum().ayarKlasoru()).filePath(THatirlatmaFormu::layoutFileName())));
    }

    void modemChannel()
    {
        // The pseudo-terminal modem has to be open before its device name is written to the INI.
        StandInModem modem;
        QVERIFY(modem.isOpen());
        {
            QSettings ini(QDir(oturum().ayarKlasoru()).filePath(u"CallerIdAyar.INI"_s), QSettings::IniFormat);
            ini.setValue(u"SECENEKLER/GPRSMODEMAYGITI"_s, modem.device());
        }
        channels(u"Evet"_s, u"Hayır"_s, QString());
        onScreen([&](THatirlatmaFormu *s) {
            // Timeouts and a log path under the temporary folder are set on the screen's own modem
            // before the send.
            s->modem().setTimeouts(1000, 1000);
            s->modem().setLogPath(m_dir.filePath(u"GSM.LOG"_s));
            QTest::mouseClick(s->findChild<QPushButton *>(u"smsGonder"_s), Qt::LeftButton);
            // Marked rows with a number, newest line on top; the message box keeps the ASCII text.
            QCOMPARE(s->log()->toPlainText(), u"\nOK : Deniz Su 5357778899\nKonfigrasyon Tamamlandı\n"
                                              u"\nOK : Ali Çelik 5321112233\nKonfigrasyon Tamamlandı"_s);
            // The message text is transliterated in place, so the box shows "Yarin"; the modem
            // received that same text twice, once per marked row with a number.
            QCOMPARE(s->messageBox()->toPlainText(), u"Yarin ders var"_s);
            QCOMPARE(s->findChild<QLabel *>(u"son"_s)->text(), u"Son Gönd. SMS : 2"_s);
            // 7 from init plus the 2 messages sent gives 9, both on the label and in `sys_var`.
            QCOMPARE(s->findChild<QLabel *>(u"toplam"_s)->text(), u"Top. Gönd. SMS : 9"_s);
        });
        QCOMPARE(modem.messages(), (QList<QByteArray>{"Yarin ders var", "Yarin ders var"}));
        // The main window's status item follows the modem.
        bool status = false;
        for (QLabel *l : m_main->findChildren<QLabel *>())
            status = status || l->text() == u"SMS Bilgi : Listedeki tüm mesajlar bitti."_s;
        QVERIFY(status);
        QCOMPARE(sysVar(u"TANIM_sms_adet"_s), u"9"_s);
        // The INI is removed, so later tests open the screen without a modem device.
        QFile::remove(QDir(oturum().ayarKlasoru()).filePath(u"CallerIdAyar.INI"_s));
    }

    void kaynaksmsChannel()
    {
        // One request carries every marked row with a number; the gateway's ID answer shows in the
        // cevap box and counts as two messages.
        channels(u"Hayır"_s, u"Evet"_s, u"kaynaksms"_s);
        m_gw.setAnswer("ID:5566");
        onScreen([&](THatirlatmaFormu *s) {
            QTest::mouseClick(s->findChild<QPushButton *>(u"smsGonder"_s), Qt::LeftButton);
            QCOMPARE(m_boxes->texts, QStringList{u"Mesajınız Başarıyla gönderildi."_s});
            auto *cevap = s->findChild<QPlainTextEdit *>(u"cevap"_s);
            QVERIFY(cevap->isVisible());
            QCOMPARE(cevap->toPlainText(), u"ID:5566"_s);
            QCOMPARE(s->findChild<QLabel *>(u"son"_s)->text(), u"Son Gönd. SMS : 2"_s);
        });
        QCOMPARE(m_gw.requests.size(), 1);
        QVERIFY(m_gw.requests.first().body.contains("<no>5321112233</no>"));
        QVERIFY(m_gw.requests.first().body.contains("<no>5357778899</no>"));
        // The third row is unmarked, so its number must not appear in the body.
        QVERIFY(!m_gw.requests.first().body.contains("5334445566"));
        // The stored total moves from 7 to 9 for the two numbers in the single request.
        QCOMPARE(sysVar(u"TANIM_sms_adet"_s), u"9"_s);
    }

    // "toplusms" sends to each marked row; "İptal" stops after the message under way.
    void toplusmsBulkCancelled()
    {
        channels(u"Hayır"_s, u"Evet"_s, u"toplusms"_s);
        m_gw.setAnswers({"OK:1", "OK:2", "OK:3"});
        // Polls every 5 ms and clicks İptal once the first request has reached the gateway, while
        // the screen still shows the button.
        QTimer cancelWhenFirstArrives;
        onScreen([&](THatirlatmaFormu *s) {
            QPushButton *iptal = s->findChild<QPushButton *>(u"iptal"_s);
            connect(&cancelWhenFirstArrives, &QTimer::timeout, this, [&, iptal] {
                if (!m_gw.requests.isEmpty() && iptal->isVisible())
                    iptal->click();
            });
            cancelWhenFirstArrives.start(5);
            // Fires while the bulk confirmation box is modal, before any request, and saves that
            // box as a screenshot.
            QTimer::singleShot(0, this, [] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    Shots::save(box, u"hatirlatma-toplu-soru.png"_s);
            });
            s->tumuneSmsGonder();
        });
        cancelWhenFirstArrives.stop();
        QVERIFY2(m_boxes->texts.first().startsWith(THatirlatmaFormu::bulkQuestion()),
                 qPrintable(m_boxes->texts.first()));
        // The question counts the two marked rows with a number, one SMS each.
        QVERIFY(m_boxes->texts.first().contains(u"Alıcı: 2\n"_s));
        QVERIFY(m_boxes->texts.first().contains(u"Toplam SMS: 2"_s));
        // After the cancel only the first message went out: one request, the first row holds the
        // first answer OK:1, and the fourth row's SMS_ID stays empty.
        QCOMPARE(m_boxes->texts.last(), u"1 adet SMS Gönderildi."_s);
        QCOMPARE(m_gw.requests.size(), 1);
        QCOMPARE(
            TestDb::scalar(m_db, u"SELECT SMS_ID FROM kursiyerler WHERE CepTel1 = '5321112233'"_s).toString(),
            u"OK:1"_s);
        QCOMPARE(TestDb::scalar(
                     m_db, u"SELECT COALESCE(SMS_ID, '') FROM kursiyerler WHERE CepTel1 = '5357778899'"_s)
                     .toString(),
                 QString());
    }

    // The ellipsis in `SMS_ILETIM` asks the delivery report of its own row; the
    // reminder note is edited in a box of its own.
    void deliveryStateFromTheList()
    {
        channels(u"Hayır"_s, u"Evet"_s, u"toplusms"_s);
        m_dm->setSysVar(u"TANIM_sms_toplusms_sorgu_adresi"_s, m_gw.baseUrl());
        // The query sends this id without its "ID:" prefix, as MsgId=4455.
        TestDb::exec(m_db, u"UPDATE kursiyerler SET SMS_ID = 'ID:4455' WHERE CepTel1 = '5357778899'"_s);
        // Refreshing lets the shared query see the id written straight to the table.
        QVERIFY(m_dm->ZQuery_Kursiyerler->refresh());
        // 71 filler characters followed by D; the state stored for the row has to be D.
        m_gw.setAnswer(QByteArray(71, 'a') + "D");
        onScreen([this](THatirlatmaFormu *s) {
            Dataset *k = m_dm->ZQuery_Kursiyerler;
            // Moving to the first row makes the target row differ from the current one, so the
            // button click has to move the cursor itself.
            QVERIFY(k->first());
            const int row = k->findRow(u"CepTel1"_s, u"5357778899"_s);
            QVERIFY(row >= 0 && row != k->currentRow());
            QTreeView *view = s->grid()->view();
            QVERIFY(s->grid()->hasCellButton(u"SMS_ILETIM"_s));
            const QRect button = s->grid()->cellButtonRect(row, u"SMS_ILETIM"_s);
            QVERIFY(!button.isEmpty());
            // A click beside the button asks nothing.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.topLeft() - QPoint(6, -2));
            QCOMPARE(m_gw.requests.size(), 0);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
            // The click on the button moves the cursor to its row and sends exactly one query.
            QCOMPARE(k->currentRow(), row);

            const int note = k->findRow(u"CepTel1"_s, u"5321112233"_s);
            // MemoBoxAnswer fills the note's edit box with two lines and accepts it once it
            // appears, which QTRY_VERIFY waits for.
            MemoBoxAnswer memo(u"Annesini ara\nsalı öğleden sonra"_s);
            const QModelIndex cell =
                s->grid()->viewIndexOf(note).siblingAtColumn(k->fieldIndex(u"Hatirlatma_Notu"_s));
            view->setCurrentIndex(cell);
            view->edit(cell);
            QTRY_VERIFY(memo.answered());
            // endEdit posts the edited row, so the two-line note reaches the table.
            QVERIFY(k->endEdit());
        });
        QCOMPARE(m_gw.requests.size(), 1);
        // The password "gizli" has no character to escape, so it reaches the gateway as stored.
        QCOMPARE(m_gw.requests.first().query, QByteArray("UserName=kurs01&PassWord=gizli&MsgId=4455"));
        QCOMPARE(TestDb::scalar(m_db, u"SELECT SMS_ILETIM FROM kursiyerler WHERE CepTel1 = '5357778899'"_s)
                     .toString(),
                 u"D"_s);
        QCOMPARE(
            TestDb::scalar(m_db, u"SELECT Hatirlatma_Notu FROM kursiyerler WHERE CepTel1 = '5321112233'"_s)
                .toString(),
            u"Annesini ara\nsalı öğleden sonra"_s);
    }

    // "&Yazdır" previews the default template over the listed trainees.
    void printsTheList()
    {
        // A separate program folder holds only the template copied from the deploy tree, so the
        // default template is the one printed.
        QTemporaryDir program;
        QVERIFY(program.isValid());
        QDir(program.path()).mkpath(u"Raporlar"_s);
        QVERIFY(QFile::copy(QStringLiteral(VN7_SOURCE_DIR "/deploy/Raporlar/HatirlatmaListesi.fr3"),
                            QDir(program.path()).filePath(u"Raporlar/HatirlatmaListesi.fr3"_s)));
        ReportComponent report;
        report.setProgramFolder(program.path());
        THatirlatmaFormu::Options o;
        QString pdf;
        // The preview hook exports a PDF instead of showing a window, so the printed text can be
        // read back.
        o.preview = [&](ReportComponent &r) {
            pdf = program.filePath(u"liste.pdf"_s);
            QVERIFY(r.exportPdf(pdf));
        };
        // The screen is built directly rather than through the main window, with the report
        // component aimed at that folder.
        THatirlatmaFormu screen(*m_dm, report, oturum(), o);
        screen.findChild<QPushButton *>(u"yazdir"_s)->click();
        QVERIFY(!pdf.isEmpty());
        const std::optional<QString> text = PdfTools::text(pdf);
        QVERIFY(text);
        QVERIFY2(text->contains(u"HATIRLATMA LİSTESİ"_s), qPrintable(*text));
        for (const QString &name : {u"Ali Çelik"_s, u"Ayşe Kaya"_s, u"Can Er"_s, u"Deniz Su"_s})
            QVERIFY2(text->contains(name), qPrintable(name));
        // All four trainees are listed, since loadTrainees left the query unfiltered.
        QVERIFY(text->contains(u"Listede 4 kursiyer vardır."_s));
    }

    void bulkNoSendsNothing()
    {
        channels(u"Hayır"_s, u"Evet"_s, u"toplusms"_s);
        // The watcher answers the bulk question with no, so the question is the only box and
        // nothing is sent.
        m_boxes->answers = {false};
        onScreen([](THatirlatmaFormu *s) { s->tumuneSmsGonder(); });
        QCOMPARE(m_boxes->texts.size(), 1);
        QVERIFY(m_gw.requests.isEmpty());
    }

    void markAndUnmarkAll()
    {
        channels(u"Hayır"_s, u"Hayır"_s, QString());
        onScreen([this](THatirlatmaFormu *s) {
            // Marking all writes Evet to every row in the table and in the open query, including
            // the third row, which started as Hayır.
            s->tumunuIsaretle(true);
            QCOMPARE(TestDb::scalar(m_db, u"SELECT COUNT(*) FROM kursiyerler WHERE SmsGonderilsin = 'Evet'"_s)
                         .toInt(),
                     4);
            QCOMPARE(m_dm->ZQuery_Kursiyerler->value(2, u"SmsGonderilsin"_s).toString(), u"Evet"_s);
            s->tumunuIsaretle(false);
            QCOMPARE(
                TestDb::scalar(m_db, u"SELECT COUNT(*) FROM kursiyerler WHERE SmsGonderilsin = 'Hayır'"_s)
                    .toInt(),
                4);
        });
    }

    void moneyHiddenWithoutAccountingRight()
    {
        // Accounting rights are removed and the users query is refreshed before a new main window
        // applies the rights on show.
        TestDb::exec(m_db, u"UPDATE opduser SET MuhasebeIzni = 'Hayır'"_s);
        QVERIFY(m_dm->ZQuery_Users->refresh());
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // onScreen triggers the command on m_main, so m_main points at the restricted window for
        // the call and is restored after it.
        TfrmAnaForm *saved = m_main;
        m_main = &main;
        onScreen([](THatirlatmaFormu *s) {
            for (const QString &f : {u"ToplamKursUcreti"_s, u"KalanBakiye"_s, u"calc2ToplamKalan"_s})
                QVERIFY2(s->grid()->isColumnHidden(f), qPrintable(f));
            QVERIFY(!s->grid()->isColumnHidden(u"CepTel1"_s));
        });
        m_main = saved;
        // The accounting right is given back, so later tests see the money columns again.
        TestDb::exec(m_db, u"UPDATE opduser SET MuhasebeIzni = 'Evet'"_s);
        QVERIFY(m_dm->ZQuery_Users->refresh());
    }

    void startupReminder()
    {
        channels(u"Hayır"_s, u"Hayır"_s, QString());
        // With this option the main window opens the reminder screen when it is first activated.
        oturum().ACILISTAHATIRLATMAGOSTER = u"Evet"_s;
        int rows = -1;
        // Reads the row count while the screen is modal and closes it with reject, since
        // firstActivated opens it and onScreen is not involved.
        QTimer::singleShot(0, this, [&] {
            if (auto *s = qobject_cast<THatirlatmaFormu *>(QApplication::activeModalWidget())) {
                rows = m_dm->ZQuery_Kursiyerler->recordCount();
                s->reject();
            }
        });
        Q_EMIT m_main->firstActivated();
        // The startup screen shows today's two reminders.
        QCOMPARE(rows, 2);
        oturum().ACILISTAHATIRLATMAGOSTER = u"Hayır"_s;
    }
};

QTEST_MAIN(TestReminderScreen)
#include "tst_reminderscreen.moc"
