/*
 * Takes one trainee's fee through the screens, with each test building on what the earlier ones
 * stored. The plan dialog writes four odeme rows and a down-payment cash row. The payment panel
 * then pays instalments 2 and 3 and prints a numbered receipt. Next, the main window's instalment
 * lists are read back and printed, and the cash form adds and views movements. Finally, the
 * registration form is shown carrying the payments. init only clears the message watcher, so the
 * database persists across tests and their order matters.
 */
#include "data/DataModule.h"
#include "data/Money.h"
#include "finance/screens/TForm_kasa.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "mainwindow/screens/TraineeArea.h"
#include "registration/screens/KursiyerOdemeAlani.h"
#include "registration/screens/TaksitOdemePaneli.h"
#include "registration/screens/TfrmTaksitlendirme.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "report/PdfTools.h"
#include "report/ReportComponent.h"
#include "report/ReportWrappers.h"
#include "report/screens/ReportPreviewDialog.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/MessageBoxWatcher.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbMoneyEdit.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// A trainee's fee taken through the screens: the plan dialog, two payments on the
// payment panel, the receipt, the collection lists and the cash screen.
class TestMoneyFlow : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    MessageBoxWatcher *m_boxes = nullptr;
    // Report component for panels shown outside the main window, set up on the temporary program
    // folder.
    ReportComponent *m_report = nullptr;
    // Id of the single trainee inserted in initTestCase, used by every test.
    int m_kursiyer = 0;

    QVariant scalar(const QString &sql, const QVariant &bind = {})
    {
        return TestDb::scalar(m_db, sql, bind.isValid() ? QVariantList{bind} : QVariantList{});
    }
    Money money(const QString &sql, const QVariant &bind = {})
    {
        // Converts through Money so amounts compare as Money values rather than as text.
        return Money::fromVariant(scalar(sql, bind));
    }

    // QVERIFY fails the calling test if the screenshot cannot be saved.
    void shot(QWidget *w, const QString &name) { QVERIFY(Shots::save(w, name)); }

    // Saves the next report preview as a PDF and closes it.
    void savePreviewAs(const QString &pdf)
    {
        // Polls every 50 ms for the first visible preview, saves it as the PDF, rejects it, and
        // stops and deletes the timer. A timer that never finds one lives until the test object is
        // destroyed.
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
        timer->start(50);
    }

    static void type(QLineEdit *e, const QString &text)
    {
        // Selecting all first makes the typed text replace the old value; Return commits it.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    // Pays one instalment: it makes the row current, types the amount and date, picks "Nakit", and
    // saves. Amounts use a comma decimal, as in "150,50", and dates use dd.MM.yyyy.
    void pay(TaksitOdemePaneli &panel, int taksitNo, const QString &amount, const QString &date)
    {
        Dataset *o = m_dm->ZQuery_Odeme;
        QVERIFY(o->locate(u"OTaksitNo"_s, taksitNo));
        type(panel.findChild<DbMoneyEdit *>(u"OGetirdigiMiktar"_s), amount);
        type(panel.findChild<DbDateEdit *>(u"OGetirdigiTarih"_s)->lineEdit(), date);
        panel.findChild<DbComboBox *>(u"OTahsilatTuruDurumu"_s)->comboBox()->setCurrentText(u"Nakit"_s);
        // Typing must have put the payment dataset into edit mode, or the save would have nothing
        // to store.
        QVERIFY(o->isEditing());
        QPushButton *save = panel.button(TaksitOdemePaneli::Dugme::Kaydet);
        QVERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        // Waits until the save has ended the edit.
        QTRY_VERIFY(!o->isEditing());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        QDir().mkpath(QDir(m_dir.path()).filePath(u"Ayarlar"_s));
        QDir().mkpath(QDir(m_dir.path()).filePath(u"Raporlar"_s));
        const QDir deploy(QStringLiteral(VN7_SOURCE_DIR "/deploy/Raporlar"));
        // Every .fr3 template is copied in so receipts and lists can be printed from the temporary
        // folder.
        for (const QString &f : deploy.entryList({u"*.fr3"_s}, QDir::Files))
            QVERIFY(QFile::copy(deploy.filePath(f), QDir(m_dir.path()).filePath(u"Raporlar/"_s + f)));
        oturum().setProgramKlasoru(m_dir.path());
        // closing a main window ends the program; here it must only be counted
        SingleInstance::setTerminationHandler([] {});
        // The login name "mudur" is later expected in Ekleyen_Kullanici of new cash rows.
        oturum().YazmaIzni = u"Yönetici"_s;
        oturum().GirisAdi = u"mudur"_s;
        // The data module is connected through connectDatabase and prepareSchema with the test
        // database's parameters. Each failure's message is passed to QVERIFY2.
        m_dm = new TDataModule1(this);
        m_dm->setMessageSink(&m_sink);
        m_dm->setSession(&oturum());
        const TestDb::Params t = TestDb::params();
        ConnectionParams p;
        p.host = t.host;
        p.port = t.port;
        p.user = t.user;
        p.password = t.password;
        p.database = t.database;
        QString error;
        QVERIFY2(m_dm->connectDatabase(p, &error), qPrintable(error));
        QVERIFY2(m_dm->prepareSchema(&error), qPrintable(error));
        TestDb::signInAdministrator(m_dm);
        // the receipts of a panel on its own go through a component of the test's
        m_report = new ReportComponent(this);
        m_report->setProgramFolder(m_dir.path());
        registerReportWrappers(*m_report, *m_dm);
        m_boxes = new MessageBoxWatcher(this);

        // Receipt number 100 is why the first numbered receipt below becomes 101.
        TestDb::exec(m_db,
                     u"UPDATE kurum SET KKursAdi1 = 'ÇAĞDAŞ MESLEK EDİNDİRME KURSU', KurumKMakbuzSeri = 'A', "
                     "KurumKMakbuzNo = 100, KKdvOrani = 18"_s);
        // Group 7 must exist for the trainee's GrupKayitNo. The trainee starts with a fee of 1000,
        // no down payment and no instalments.
        TestDb::exec(m_db, u"INSERT INTO grub (GKNo) VALUES (7)"_s);
        QSqlQuery q(m_db);
        q.prepare(
            u"INSERT INTO kursiyerler (CuzdanAdiSoyadi, CuzdanTCKimlikNo, GrupKayitNo, ToplamKursUcreti, "
            "Pesinat, TaksitSayisi, OdemeTuru) VALUES (?, ?, 7, 1000, 0, 0, '')"_s);
        q.addBindValue(u"GÜLŞEN ÖZDOĞAN"_s);
        q.addBindValue(u"10000000146"_s);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        m_kursiyer = q.lastInsertId().toInt();
    }

    void init()
    {
        // Only message state is reset; tables keep what earlier tests stored.
        m_boxes->clear();
        m_boxes->answers.clear();
    }

    // The empty first-instalment date, once entered, can be typed as dd.MM.yyyy and
    // taken with Tab, and its calendar opens on today, not on the empty date's 1900.
    void firstDateTypedAndCalendarOnToday_data()
    {
        // Digits only, dotted, and single-digit parts must all parse to the same kind of date.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("digits") << u"15012027"_s << QDate(2027, 1, 15);
        QTest::newRow("with dots") << u"15.01.2027"_s << QDate(2027, 1, 15);
        QTest::newRow("short parts") << u"5.3.2027"_s << QDate(2027, 3, 5);
    }
    void firstDateTypedAndCalendarOnToday()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        TfrmTaksitlendirme dlg(*m_dm, m_kursiyer);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QDateEdit *first = dlg.ilkTaksitTarihi();
        QCOMPARE(first->text().trimmed(), QString()); // empty until the user enters a date
        // A click (on its calendar button) starts from today: the calendar opens there.
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() - 8, first->height() / 2));
        // After the click the date reads today.
        QCOMPARE(first->date(), QDate::currentDate());
        // The popup is closed so the following keys reach the edit itself.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // Back to the minimum date, the empty state, so typing starts as it would for a user.
        first->setDate(first->minimumDate());
        QTest::keyClicks(first, typed);
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(first->date(), date);
        // Rejected, so the dialog is closed without being accepted before planThroughDialog.
        dlg.reject();
    }

    void planThroughDialog()
    {
        TfrmTaksitlendirme dlg(*m_dm, m_kursiyer);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), u"Taksitlendirme Parametreleri"_s);
        QCOMPARE(dlg.taksitTuru()->currentText(), u"Nakit"_s);
        // OK stays disabled until both the total fee and the instalment count are entered.
        QVERIFY(!dlg.tamam()->isEnabled());
        // The down-payment type is enabled only once a down-payment amount is typed, as checked
        // after it.
        QVERIFY(!dlg.pesinatTuru()->isEnabled());
        QVERIFY(dlg.sureGun()->isHidden());
        dlg.ilkTaksitTarihi()->setDate(QDate(2025, 1, 15));
        QTest::keyClicks(dlg.toplamKursUcreti(), u"1000"_s);
        QVERIFY(!dlg.tamam()->isEnabled());
        QTest::keyClicks(dlg.taksitSayisi(), u"3"_s);
        QVERIFY(dlg.tamam()->isEnabled());
        QTest::keyClicks(dlg.pesinatMiktari(), u"100"_s);
        QVERIFY(dlg.pesinatTuru()->isEnabled());
        dlg.pesinatTarihi()->setDate(QDate(2025, 1, 5));
        // Unchecking monthly shows the day interval; it is checked again before accepting.
        dlg.aylik()->setChecked(false);
        QVERIFY(!dlg.sureGun()->isHidden());
        dlg.aylik()->setChecked(true);
        shot(&dlg, u"taksitlendirme.png"_s);

        // Alt+F4 does not close it
        dlg.close();
        QVERIFY(dlg.isVisible());

        QTest::mouseClick(dlg.tamam(), Qt::LeftButton);
        QTRY_VERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The down payment's row is the only cash row at this point, so no filter is needed.
        const int kasaId = scalar(u"SELECT id FROM kasa"_s).toInt();
        // The question about adding the down payment to the cash register comes first, then the
        // confirmation with the new cash row id.
        QCOMPARE(m_boxes->texts,
                 (QStringList{u"100 TL Peşinat, Kasaya eklensin mi?"_s,
                              u"Peşinat Kasaya eklendi Kasa ID: "_s + QString::number(kasaId)}));
        QCOMPARE(m_boxes->captions.value(1), u"Kasa Tahsilat Girişi"_s);

        QSqlQuery q(m_db);
        // High precision returns decimals without going through double, so Money compares exact
        // amounts.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        QVERIFY(q.exec(u"SELECT OTaksitNo, OOdemeMiktari, OOdemeTarihi, OOdendiMi, OTaksitKasaNo FROM odeme "
                       "ORDER BY OTaksitNo"_s));
        // Worked plan: a fee of 1000 minus a down payment of 100 leaves 900, split into 3 × 300.
        // The down payment becomes instalment 1, paid on its own date and linked to the cash row.
        // The others fall monthly from 15 January.
        const QList<std::tuple<int, qint64, QDate, QString, int>> beklenen{
            {1, 100, QDate(2025, 1, 5), u"Evet"_s, kasaId},
            {2, 300, QDate(2025, 1, 15), u"Hayır"_s, 0},
            {3, 300, QDate(2025, 2, 15), u"Hayır"_s, 0},
            {4, 300, QDate(2025, 3, 15), u"Hayır"_s, 0}};
        for (const auto &[no, tutar, vade, odendi, kasa] : beklenen) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), no);
            QCOMPARE(Money::fromVariant(q.value(1)), Money::fromLira(tutar));
            QCOMPARE(q.value(2).toDate(), vade);
            QCOMPARE(q.value(3).toString(), odendi);
            QCOMPARE(q.value(4).toInt(), kasa);
        }
        QVERIFY(!q.next());
        QCOMPARE(money(u"SELECT Pesinat FROM kursiyerler WHERE id = ?"_s, m_kursiyer), Money::fromLira(100));
        QCOMPARE(scalar(u"SELECT TaksitSayisi FROM kursiyerler WHERE id = ?"_s, m_kursiyer).toInt(), 3);
        // The remaining balance is 1000 - 100 = 900.
        QCOMPARE(money(u"SELECT KalanBakiye FROM kursiyerler WHERE id = ?"_s, m_kursiyer),
                 Money::fromLira(900));
    }

    void twoPaymentsAndReceipt()
    {
        // The panel is shown on its own with the test's report component.
        TaksitOdemePaneli panel(*m_dm, *m_report, m_kursiyer);
        panel.resize(1200, 520);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The four instalments written by the plan dialog.
        QCOMPARE(m_dm->ZQuery_Odeme->recordCount(), 4);

        // 300 of 300 pays instalment 2 fully, while 150,50 of 300 leaves instalment 3 as "Eksik".
        pay(panel, 2, u"300"_s, u"20.01.2025"_s);
        pay(panel, 3, u"150,50"_s, u"18.02.2025"_s);
        QSqlQuery q(m_db);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // Each payment is joined to the cash row its OTaksitKasaNo points to.
        QVERIFY(q.exec(
            u"SELECT o.OTaksitNo, o.OOdendiMi, o.OGetirdigiMiktar, k.id, k.giris_tutari, k.kalan_tutari, "
            "k.satislar_id, o.OKNo, k.musid, k.tarih, k.odeme_tipi, k.SilindiMi FROM odeme o "
            "JOIN kasa k ON k.id = o.OTaksitKasaNo WHERE o.OTaksitNo IN (2, 3) ORDER BY o.OTaksitNo"_s));
        QStringList mesajlar;
        for (const auto &[no, durum, tutar, tarih] :
             {std::tuple{2, u"Evet"_s, Money::fromLira(300), QDate(2025, 1, 20)},
              std::tuple{3, u"Eksik"_s, *Money::parse(u"150.5"_s), QDate(2025, 2, 18)}}) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), no);
            QCOMPARE(q.value(1).toString(), durum);
            QCOMPARE(Money::fromVariant(q.value(2)), tutar);
            QCOMPARE(Money::fromVariant(q.value(4)), tutar);
            QCOMPARE(Money::fromVariant(q.value(5)), tutar);
            // The cash row's satislar_id must equal the payment's OKNo.
            QCOMPARE(q.value(6).toInt(), q.value(7).toInt());
            QCOMPARE(q.value(8).toInt(), m_kursiyer);
            QCOMPARE(q.value(9).toDate(), tarih);
            QCOMPARE(q.value(10).toString(), u"Nakit"_s);
            QCOMPARE(q.value(11).toString(), u"Hayır"_s);
            // The expected confirmation is built from each cash row's id, in instalment order.
            mesajlar << u"Kasa Hareketi Eklendi! ID:"_s + q.value(3).toString();
        }
        QVERIFY(!q.next());
        QCOMPARE(m_boxes->texts, mesajlar);
        QCOMPARE(m_boxes->captions, (QStringList{u"Kasa İşlemleri"_s, u"Kasa İşlemleri"_s}));
        // Three cash rows: the down payment and the two payments.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kasa"_s).toInt(), 3);
        // Paid 100 + 300 + 150.5 = 550.5, which leaves 1000 - 550.5 = 449.5.
        QCOMPARE(money(u"SELECT OdenenKursUcreti FROM kursiyerler WHERE id = ?"_s, m_kursiyer),
                 *Money::parse(u"550.5"_s));
        QCOMPARE(money(u"SELECT KalanBakiye FROM kursiyerler WHERE id = ?"_s, m_kursiyer),
                 *Money::parse(u"449.5"_s));
        QVERIFY(panel.bakiyeText().contains(u"Kalan: 449,50 TL"_s));
        // The grid footer sums the brought amounts to the same 550,50.
        QCOMPARE(panel.grid()->footerText(u"OGetirdigiMiktar"_s), u"550,50"_s);
        shot(&panel, u"odeme_paneli.png"_s);

        // the receipt of the first payment, numbered
        m_boxes->clear();
        QVERIFY(m_dm->ZQuery_Odeme->locate(u"OTaksitNo"_s, 2));
        const QString pdf = QDir(m_dir.path()).filePath(u"makbuz.pdf"_s);
        savePreviewAs(pdf);
        QTest::mouseClick(panel.button(TaksitOdemePaneli::Dugme::Makbuz), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 10000);
        // Accepting the question raises the institution's receipt number from 100 to 101. The new
        // number is stored on the payment as well.
        QCOMPARE(m_boxes->texts, QStringList{u"Tahsilat Makbuz Numarası arttırılarak, keydedilsin mi?"_s});
        QCOMPARE(scalar(u"SELECT OTahsilatMakbuzuNo FROM odeme WHERE OTaksitNo = 2"_s).toString(), u"101"_s);
        QCOMPARE(scalar(u"SELECT KurumKMakbuzNo FROM kurum"_s).toInt(), 101);
        const auto text = PdfTools::text(pdf);
        QVERIFY(text);
        for (const QString &s :
             {u"TAHSİLAT MAKBUZU"_s, u"ÇAĞDAŞ MESLEK EDİNDİRME KURSU"_s, u"GÜLŞEN ÖZDOĞAN"_s,
              u"10000000146"_s, u"300,00"_s, u"ÜçYüzTL"_s, u"101"_s, u"20.01.2025"_s})
            QVERIFY2(text->contains(s), qPrintable(s + u" missing in: "_s + *text));
        // Saves the receipt pages as images.
        Shots::savePdfPages(pdf, u"makbuz"_s);
    }

    // The instalment lists of the main window over what the screens stored.
    void collectionLists_data()
    {
        // Columns are: the button text, the expected instalment numbers in dataset order, and the
        // header text. An empty header is not checked. After the previous tests, 1 and 2 are paid,
        // 3 is partly paid and 4 is unpaid.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QList<int>>("taksitler");
        QTest::addColumn<QString>("baslik");
        QTest::newRow("paid") << u"Ödenenler Listesi"_s << QList<int>{2, 1}
                              << u"Taksitlerini Ödeyen Kursiyerler : 2 Adet"_s;
        QTest::newRow("unpaid") << u"Ödenmeyenler Listesi"_s << QList<int>{4}
                                << u"Taksitlerini Ödemeyen Kursiyerler : 1 Adet"_s;
        QTest::newRow("partly paid") << u"Eksik Ödeyenler"_s << QList<int>{3} << QString();
        QTest::newRow("all") << u"Tümü"_s << QList<int>{4, 3, 2, 1}
                             << u"Taksitlerini Ödeyen ve Ödemeyen Kursiyerler : 4 Adet"_s;
    }
    void collectionLists()
    {
        QFETCH(QString, item);
        QFETCH(QList<int>, taksitler);
        QFETCH(QString, baslik);
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.navigationBar()->groupButton(TfrmAnaForm::Taksitler)->click();
        QPushButton *b = nullptr;
        // The last button with the row's text is clicked.
        for (QPushButton *p : main.findChildren<QPushButton *>())
            if (p->text() == item)
                b = p;
        QVERIFY(b);
        b->click();
        Dataset *t = m_dm->ZQuery_Taksitler_Carili;
        QList<int> got;
        for (int r = 0; r < t->recordCount(); ++r)
            got << t->value(r, u"OTaksitNo"_s).toInt();
        QCOMPARE(got, taksitler);
        if (!baslik.isEmpty())
            QCOMPARE(main.findChild<QLabel *>(u"cxHeader2"_s)->text(), baslik);

        const QString pdf = QDir(m_dir.path()).filePath(u"liste.pdf"_s);
        QFile::remove(pdf);
        savePreviewAs(pdf);
        // Prints the list currently loaded. The trainee's name must appear once per instalment,
        // and the total must give the same count.
        main.command(Cmd::TaksitListesi)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 10000);
        const auto text = PdfTools::text(pdf);
        QVERIFY(text);
        QVERIFY(text->contains(u"TAKSİT LİSTESİ"_s));
        QCOMPARE(text->count(u"GÜLŞEN ÖZDOĞAN"_s), taksitler.size());
        QVERIFY2(text->contains(u"Toplam (%1 taksit)"_s.arg(taksitler.size())), qPrintable(*text));
    }

    void cashScreen_data()
    {
        // Worked rows: 150 out stores a rest of -150, and 75,25 in stores 75.25. A carry-over of
        // 500 goes to devir_miktar with a rest of 0. An empty devir means devir_miktar must be
        // NULL.
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("tutar");
        QTest::addColumn<QString>("kalan");
        QTest::addColumn<QString>("devir");
        QTest::newRow("money out") << u"Kasa Çıkışı"_s << u"150"_s << u"-150.0000"_s << QString();
        QTest::newRow("carry-over stays out of the rest")
            << u"Kasa Devir"_s << u"500"_s << u"0.0000"_s << u"500.0000"_s;
        QTest::newRow("money in") << u"Kasa Girişi"_s << u"75,25"_s << u"75.2500"_s << QString();
    }
    void cashScreen()
    {
        QFETCH(QString, tip);
        QFETCH(QString, tutar);
        QFETCH(QString, kalan);
        QFETCH(QString, devir);
        // The cash dataset is reopened over all rows ordered by id, since the form in add mode
        // appends to it.
        m_dm->ZQuery_Kasa->close();
        m_dm->ZQuery_Kasa->setSql(u"SELECT * from kasa ORDER BY id"_s);
        QVERIFY(m_dm->ZQuery_Kasa->open());
        const int once = scalar(u"SELECT COUNT(*) FROM kasa"_s).toInt();
        TForm_kasa f(*m_dm, TForm_kasa::Kip::Ekle, oturum().ayarKlasoru());
        int kaydedildi = 0;
        // The kaydedildi signal must fire exactly once per save.
        connect(&f, &TForm_kasa::kaydedildi, this, [&kaydedildi] { ++kaydedildi; });
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(m_dm->ZQuery_Kasa->isEditing());
        QCOMPARE(m_dm->ZQuery_Kasa->text(u"odeme_tipi"_s), u"Nakit"_s);
        QVERIFY(f.girenMiktar()->isEnabled());
        // Before a type is chosen only the incoming amount is open.
        QVERIFY(!f.cikanMiktar()->isEnabled());
        f.islemTipi()->comboBox()->setCurrentText(tip);
        // Picks the amount field that the chosen type enables.
        DbMoneyEdit *alan = tip == u"Kasa Çıkışı"_s  ? f.cikanMiktar()
                            : tip == u"Kasa Devir"_s ? f.devirMiktar()
                                                     : f.girenMiktar();
        QVERIFY(alan->isEnabled());
        // The incoming field stays enabled only when it is the chosen one.
        QCOMPARE(f.girenMiktar()->isEnabled(), alan == f.girenMiktar());
        type(alan, tutar);
        if (tip == u"Kasa Çıkışı"_s)
            shot(&f, u"kasa_formu.png"_s);
        QTest::mouseClick(f.kaydetButonu(), Qt::LeftButton);
        QTRY_VERIFY(!f.isVisible());
        QCOMPARE(kaydedildi, 1);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kasa"_s).toInt(), once + 1);
        // The highest id is the row just saved.
        const int id = scalar(u"SELECT MAX(id) FROM kasa"_s).toInt();
        QCOMPARE(scalar(u"SELECT islem_tipi FROM kasa WHERE id = ?"_s, id).toString(), tip);
        QCOMPARE(money(u"SELECT kalan_tutari FROM kasa WHERE id = ?"_s, id).toSqlString(), kalan);
        QCOMPARE(scalar(u"SELECT devir_miktar FROM kasa WHERE id = ?"_s, id).isNull(), devir.isEmpty());
        if (!devir.isEmpty())
            QCOMPARE(money(u"SELECT devir_miktar FROM kasa WHERE id = ?"_s, id).toSqlString(), devir);
        // The adding user comes from the session's login name.
        QCOMPARE(scalar(u"SELECT Ekleyen_Kullanici FROM kasa WHERE id = ?"_s, id).toString(), u"mudur"_s);
    }

    void cashScreenClosedLeavesNothing()
    {
        const int once = scalar(u"SELECT COUNT(*) FROM kasa"_s).toInt();
        {
            TForm_kasa f(*m_dm, TForm_kasa::Kip::Ekle, oturum().ayarKlasoru());
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            type(f.girenMiktar(), u"99"_s);
            f.close();
        }
        // Closing without saving must cancel the edit and insert nothing.
        QVERIFY(!m_dm->ZQuery_Kasa->isEditing());
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kasa"_s).toInt(), once);

        // view only: nothing can be changed
        QVERIFY(m_dm->ZQuery_Kasa->refresh());
        QVERIFY(m_dm->ZQuery_Kasa->first());
        TForm_kasa v(*m_dm, TForm_kasa::Kip::Goruntule, oturum().ayarKlasoru());
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY(!v.kaydetButonu()->isEnabled());
        QVERIFY(!v.girenMiktar()->isEnabled());
        QVERIFY(!v.islemTipi()->isEnabled());
        shot(&v, u"kasa_goruntule.png"_s);
    }

    // The registration form opened on the trainee shows that trainee's instalments
    // and payments, follows the form to another trainee, and prints the documents.
    void registrationFormCarriesPaymentsAndDocuments()
    {
        // The main window is not shown; only the registration form it opens is.
        TfrmAnaForm main(*m_dm, oturum());
        Dataset *k = m_dm->ZQuery_Kursiyerler;
        // The trainee is made current before KayitDuzenle opens the form on it.
        k->setSql(u"SELECT * FROM kursiyerler ORDER BY id"_s);
        QVERIFY(k->open());
        QVERIFY(k->locate(u"id"_s, m_kursiyer));
        main.command(Cmd::KayitDuzenle)->trigger();
        Tkpx_Kayit_Formu *form = main.findChild<TraineeArea *>()->registrationForm();
        QVERIFY(form);
        auto *area = form->findChild<KursiyerOdemeAlani *>();
        QVERIFY(area);
        QVERIFY(area->panel());
        QCOMPARE(area->panel()->kursiyerId(), m_kursiyer);
        // The page is switched before showing, so the screenshot shows the payments.
        form->sayfalar()->setCurrentIndex(Tkpx_Kayit_Formu::DigerSayfa);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        shot(form, u"kayit_formu_odeme.png"_s);
        // The panel lists exactly the rows stored for the trainee.
        QCOMPARE(area->panel()->grid()->dataset()->recordCount(),
                 scalar(u"SELECT COUNT(*) FROM odeme WHERE OHKNo = ?"_s, m_kursiyer).toInt());

        QSqlQuery q(m_db);
        // A second trainee with no payments. Refreshing and locating it must move the panel to it,
        // leaving an empty list.
        QVERIFY(q.exec(u"INSERT INTO kursiyerler (CuzdanAdiSoyadi) VALUES ('Deniz Kılıç')"_s));
        const int other = q.lastInsertId().toInt();
        QVERIFY(k->refresh());
        QVERIFY(k->locate(u"id"_s, other));
        QVERIFY(area->panel());
        QCOMPARE(area->panel()->kursiyerId(), other);
        QCOMPARE(area->panel()->grid()->dataset()->recordCount(), 0);

        // Two "Yazdır" menus, one per toolbar, each in the order of its own list.
        const auto captionsOf = [form](Tkpx_Kayit_Formu::Menu m) {
            QStringList captions;
            for (QAction *a : form->yazdirMenu(m)->actions())
                captions << a->text();
            return captions;
        };
        // Captions keep their "&" accelerator markers as literal text.
        QCOMPARE(captionsOf(Tkpx_Kayit_Formu::Menu::Kayit),
                 (QStringList{u"Sözleşme (Ön Yüz - Senetli)"_s, u"Sözleşme (Ön Yüz - Senetsiz)"_s,
                              u"Sözleşme (Arka Yüz)"_s, u"Kayıt Formu"_s, u"Tekli Senet"_s, u"Hesap Ekstresi"_s,
                              u"Ödeme Emri"_s, u"Seminerlerde Başarı Belgesi"_s, u"&Kursa Katılım Belgesi"_s}));
        QCOMPARE(captionsOf(Tkpx_Kayit_Formu::Menu::Fatura),
                 (QStringList{u"Kursiyer Sözleşmesi (Ön Yüz - Senetli)"_s, u"Kursiyer Sözleşmesi (Arka Yüz)"_s,
                              u"Tekli Senet"_s, u"Tahsilat Makbuzu"_s, u"Kayıt Formu"_s, u"Ödeme Planı"_s,
                              u"Çoklu Senet (Peşinat Var)"_s, u"Çoklu Senet (Peşinat Yok)"_s, u"Ödeme Emri"_s,
                              u"&Fatura Önizleme"_s}));
        form->close();
    }
};

// QTEST_MAIN runs the slots in declaration order, which the shared database state depends on.
QTEST_MAIN(TestMoneyFlow)
#include "tst_moneyflow.moc"
