#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "mainwindow/screens/TraineeArea.h"
#include "messaging/SmsSettings.h"
#include "registration/TaksitPlani.h"
#include "registration/screens/KayitDetaySayfasi.h"
#include "registration/screens/KursiyerOdemeAlani.h"
#include "registration/screens/TaksitOdemePaneli.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/MessageBoxWatcher.h"
#include "support/Shots.h"
#include "support/StandInSmsGateway.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/MessageBoxSink.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The SMS buttons of the registration form against a loopback "toplusms" gateway: an
// instalment reminder waits for the row's save, an absence is stored at once.
class TestRecordSmsForm : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Connection shared by the data module and by the direct SQL checks on what the form stored.
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    // Receives message boxes raised through the data module. The watcher below records the
    // captions, texts and answers of the boxes the form shows.
    MessageBoxSink m_sink;
    MessageBoxWatcher *m_boxes = nullptr;
    TfrmAnaForm *m_main = nullptr;
    // The local gateway keeps every request body in `requests`, in order, so sentText can index it
    // by send number.
    StandInSmsGateway m_gw;
    // Id of the single trainee inserted in initTestCase. The edit command opens the form on this
    // trainee.
    int m_trainee = 0;

    // Clicks the button inside a cell of a row.
    static void clickRowButton(DataGrid *grid, int row, const QString &field)
    {
        // The view is scrolled to the cell first, so the button's rectangle lies inside the
        // viewport before it is measured and clicked.
        grid->view()->scrollTo(grid->viewIndexOf(row).siblingAtColumn(grid->dataset()->fieldIndex(field)));
        const QRect r = grid->cellButtonRect(row, field);
        // An empty rectangle means the grid drew no button for this field. The failure message
        // then names the field.
        QVERIFY2(!r.isEmpty(), qPrintable(field));
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Returns the message of the i-th request. It percent-decodes the body and takes the text
    // between the Mesgbody tags. The 10 skips the opening tag itself: if "<Mesgbody>" starts at
    // 50, the text starts at 60.
    QString sentText(int i) const
    {
        const QByteArray body = QByteArray::fromPercentEncoding(m_gw.requests.at(i).body);
        const qsizetype a = body.indexOf("<Mesgbody>") + 10;
        return QString::fromUtf8(body.mid(a, body.indexOf("</Mesgbody>") - a));
    }

private Q_SLOTS:
    // The Turkish default locale makes dates appear as "1.02.2026" in the texts compared below.
    // The settings folder is created before the program folder is set, so the main window finds
    // it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        TestDb::recreate();
        m_db = TestDb::open();
        QDir().mkpath(QDir(m_dir.path()).filePath(u"Ayarlar"_s));
        oturum().setProgramKlasoru(m_dir.path());
        // A no-op termination handler keeps a second-instance check from ending the test process.
        SingleInstance::setTerminationHandler([] {});
        oturum().YazmaIzni = u"Yönetici"_s;
        oturum().GirisAdi = u"mudur"_s;
        oturum().VtSifre = u"hesap-sifresi"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &oturum());
        TestDb::signInAdministrator(m_dm);
        m_boxes = new MessageBoxWatcher(this);
        QVERIFY(m_gw.listen());
        // The gateway answers requests in order. The instalment send receives "OK:111" and the
        // absence send receives "OK:222", and the test expects exactly these values to be stored.
        m_gw.setAnswers({"OK:111", "OK:222"});
        m_dm->setSysVar(u"TANIM_sms_gonderim_url"_s, m_gw.baseUrl() + u"/gonder"_s);
        m_dm->setSysVar(u"TANIM_sms_usercode"_s, u"kurs01"_s);
        m_dm->setSysVar(u"TANIM_sms_msgheader"_s, u"KURS"_s);
        // The gateway password is stored keyed by the session's database password. The first
        // request body is later checked for it.
        QVERIFY(SmsSettings::storePassword(*m_dm, oturum().VtSifre, u"gizli"_s));
        TestDb::exec(m_db,
                     u"UPDATE kurum SET SMS_Kurum_Bilgisi = 'Nefta Kurs', KKurumTelefonu1 = '2120001122'"_s);
        TestDb::exec(m_db, u"INSERT INTO grub (GKNo, GKursDurumu) VALUES (7, 'Devam Ediyor')"_s);
        TestDb::exec(
            m_db,
            u"INSERT INTO kursiyerler (CuzdanAdi, CuzdanSoyadi, CuzdanAdiSoyadi, GrupKayitNo, CepTel1, "
            u"SMS_HitapCumlesi) VALUES ('Ali', 'Çelik', 'Ali Çelik', 7, '5321112233', 'Degerli velimiz')"_s);
        // MAX(id) picks the trainee just inserted, because the test database was recreated empty
        // of trainees.
        m_trainee = TestDb::scalar(m_db, u"SELECT MAX(id) FROM kursiyerler"_s).toInt();
        TestDb::exec(m_db,
                     u"INSERT INTO odeme (OHKNo, OTaksitNo, OOdemeTarihi, OOdemeMiktari) VALUES (%1, 1, "
                     u"'2026-02-01', 250)"_s.arg(m_trainee));
        TestDb::exec(
            m_db, u"INSERT INTO kursiyerler_gelmedigi_gunler (kursiyerler_id, Gelmedigi_Tarih) VALUES (%1, "
                  u"'2026-03-04')"_s.arg(m_trainee));
        // The main window is built only after the data and settings exist, since it reads them
        // when it is constructed.
        m_main = new TfrmAnaForm(*m_dm, oturum());
        // The main window read the (empty) settings file; the gateway is chosen afterwards.
        oturum().SMS_FIRMASI = u"toplusms"_s;
        // The trainee query is reopened in id order and positioned on the test trainee, so the
        // edit command opens that record.
        Dataset *k = m_dm->ZQuery_Kursiyerler;
        k->close();
        k->setSql(u"SELECT * FROM kursiyerler ORDER BY id"_s);
        QVERIFY(k->open());
        QVERIFY(k->locate(u"id"_s, m_trainee));
    }
    void cleanupTestCase() { delete m_main; }

    void instalmentAndAbsence()
    {
        // Triggering the edit command is what creates the registration form inside the trainee
        // area.
        m_main->command(Cmd::KayitDuzenle)->trigger();
        Tkpx_Kayit_Formu *f = m_main->findChild<TraineeArea *>()->registrationForm();
        QVERIFY(f);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));

        // The overdue reminder from the instalment grid.
        f->sayfalar()->setCurrentIndex(Tkpx_Kayit_Formu::DigerSayfa);
        TaksitOdemePaneli *panel = f->findChild<KursiyerOdemeAlani *>()->panel();
        QVERIFY(panel);
        // One send and one state button on each row, captioned as before.
        DataGrid *taksitler = panel->grid();
        // The grid draws its buttons itself, so no separate push button with this object name may
        // exist.
        QVERIFY(panel->findChildren<QPushButton *>(u"sms_OSMS"_s).isEmpty());
        const QList<std::pair<QString, QString>> buttons{
            {u"OSMS"_s, u"Gönder"_s},
            {u"OSMS_ILETIM"_s, u"Durum ?"_s},
            {u"OSMS_GETIRDIGI_ID"_s, u"SMS Öde.Getirdi"_s},
            {u"OSMS_GETIRDIGI_ILETIM"_s, u"SMS Öde.Getirdi Dur."_s}};
        for (const auto &[field, caption] : buttons) {
            QCOMPARE(taksitler->cellButtonText(field), caption);
            QVERIFY(!taksitler->isColumnHidden(field));
        }
        // A fixed size makes the saved screenshots comparable between runs.
        f->resize(1366, 740);
        QVERIFY(Shots::save(f, u"kayit-taksit-sms.png"_s));
        clickRowButton(taksitler, 0, u"OSMS"_s);
        // A send shows two boxes: a preview of the message, then the question whether to send it.
        QCOMPARE(m_boxes->texts.size(), 2);
        QCOMPARE(m_boxes->captions.first(), u"Gönderilecek Mesaj İçeriği:"_s);
        QVERIFY2(m_boxes->texts.first().startsWith(u"Degerli velimiz, 1.Taksit-1.02.2026-250 TL sistemde"_s),
                 qPrintable(m_boxes->texts.first()));
        QCOMPARE(m_boxes->texts.at(1), u" Biraz önce gördüğünüz mesaj gönderilsin mi?"_s);
        QCOMPARE(m_gw.requests.size(), 1);
        // The text that went out is exactly the previewed text.
        QCOMPARE(sentText(0), m_boxes->texts.first());
        // The body is percent-encoded, so the stored password appears between encoded angle
        // brackets.
        QVERIFY(m_gw.requests.first().body.contains("PassWord%3Egizli%3C"));
        // Not stored yet: the row waits for its save.
        QCOMPARE(TestDb::scalar(m_db, u"SELECT COALESCE(OSMS, '') FROM odeme"_s).toString(), QString());
        // Saving the instalment panel is what writes the gateway's answer into the payment row.
        QVERIFY(panel->kaydet());
        QCOMPARE(TestDb::scalar(m_db, u"SELECT OSMS FROM odeme"_s).toString(), u"OK:111"_s);

        // The absence, stored as soon as the answer comes.
        m_boxes->clear();
        f->sayfalar()->setCurrentIndex(Tkpx_Kayit_Formu::GelmedigiGunlerSayfa);
        KayitDetaySayfasi *gunler = f->detay(Tkpx_Kayit_Formu::GelmedigiGunlerSayfa);
        QVERIFY(gunler);
        // The single absence inserted in initTestCase is the row whose button is clicked.
        QCOMPARE(gunler->dataset()->recordCount(), 1);
        QVERIFY(Shots::save(f, u"kayit-gelmedigi-gunler-sms.png"_s));
        clickRowButton(gunler->grid(), 0, u"OSMS"_s);
        // The absence send uses the second queued answer. It is stored without any save.
        QCOMPARE(m_gw.requests.size(), 2);
        QCOMPARE(sentText(1),
                 u"Degerli velimiz, öğrencimiz Ali Çelik, 4.03.2026 tarihinde derse katilmamamistir. "
                 u"Bilgilerinize. Nefta Kurs 2120001122"_s);
        QCOMPARE(TestDb::scalar(m_db, u"SELECT OSMS FROM kursiyerler_gelmedigi_gunler"_s).toString(),
                 u"OK:222"_s);

        // Sending again asks first; No keeps the first answer.
        m_boxes->clear();
        // With Yes, Yes, No queued, the boxes end with the resend question. Neither the request
        // count nor the stored "OK:222" changes.
        m_boxes->answers = {true, true, false};
        clickRowButton(gunler->grid(), 0, u"OSMS"_s);
        QCOMPARE(m_boxes->texts.last(), u"Daha önce SMS gönderilmiş, yine göndermek istiyor musunuz?"_s);
        QCOMPARE(m_gw.requests.size(), 2);
        QCOMPARE(TestDb::scalar(m_db, u"SELECT OSMS FROM kursiyerler_gelmedigi_gunler"_s).toString(),
                 u"OK:222"_s);
        // A single No is queued before the form closes.
        m_boxes->answers = {false};
        f->close();
    }
};

// A widget application main is used because the test shows real windows.
QTEST_MAIN(TestRecordSmsForm)
#include "tst_recordsmsform.moc"
