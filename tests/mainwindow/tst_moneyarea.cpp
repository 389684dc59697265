/*
 * Drives the main window's cash register ("Kasa") and instalment areas against a recreated test
 * database with Qt Test. initTestCase prepares a temporary program folder holding the report
 * templates and signs in an administrator. Before every test, init empties kasa, odeme and
 * kursiyerler and inserts five cash rows plus one trainee payment linked to one of them, keeping
 * their ids by role in m_rows. The tests trigger toolbar commands or panel buttons, then check
 * three things: message texts caught by the MessageBoxWatcher, database values read through
 * scalar, and text pulled from PDFs that savePreviewAs captures from report previews.
 */
#include "data/DataModule.h"
#include "finance/FinanceLists.h"
#include "finance/Kasa.h"
#include "finance/screens/TForm_kasa.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "registration/screens/KursiyerOdemeAlani.h"
#include "registration/screens/TaksitOdemePaneli.h"
#include "report/PdfTools.h"
#include "report/ReportComponent.h"
#include "report/ReportWrappers.h"
#include "report/screens/ReportPreviewDialog.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/MessageBoxWatcher.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/DbComboBox.h"
#include "ui/DbMoneyEdit.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The main window's money area: the instalment list as it is painted, and the cash
// register corrected and printed from the "Kasa" toolbar.
class TestMoneyArea : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    // Collects the texts of shown message boxes and supplies queued answers to questions. init
    // clears both lists so one test's boxes never leak into the next.
    MessageBoxWatcher *m_boxes = nullptr;
    QHash<QString, int> m_rows; // fixture rows by role

    // A default (invalid) bind means no parameters, so queries without a placeholder run unbound;
    // a NULL cannot be bound through this helper.
    QVariant scalar(const QString &sql, const QVariant &bind = {})
    {
        return TestDb::scalar(m_db, sql, bind.isValid() ? QVariantList{bind} : QVariantList{});
    }

    // Inserts one kasa row at 10:00 on the given date and returns its id. kalan_tutari is computed
    // in SQL as giris minus cikis. For example "100","0" stores 100 and "0","30" stores -30.
    // silindiMi is a QVariant so a null one leaves the mark empty, as for the "isaretsiz" row.
    int cashRow(const QString &tip, const QString &odemeTipi, const QString &giris, const QString &cikis,
                const QVariant &silindiMi, const QString &isimsoy, const QString &aciklama = QString(),
                const QDate &tarih = QDate::currentDate())
    {
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO kasa (tarih, saat, islem_tipi, odeme_tipi, giris_tutari, cikis_tutari, "
                  "kalan_tutari, SilindiMi, isimsoy, islem_aciklamasi, islem_konusu) "
                  "VALUES (?, '10:00:00', ?, ?, ?, ?, ? - ?, ?, ?, ?, 'Ödeme')"_s);
        // Ten values in placeholder order. giris and cikis appear twice because the subtraction in
        // the VALUES list has its own two placeholders.
        for (const QVariant &v :
             {QVariant(tarih), QVariant(tip), QVariant(odemeTipi), QVariant(giris), QVariant(cikis),
              QVariant(giris), QVariant(cikis), silindiMi, QVariant(isimsoy), QVariant(aciklama)})
            q.addBindValue(v);
        // QVERIFY cannot be used in a function that returns a value, so a failed insert aborts the
        // whole run instead.
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        return q.lastInsertId().toInt();
    }

    QString devir(TfrmAnaForm &main) const
    {
        // Reads the displayed carry-over text, formatted like "360,00 TL". The window must have
        // this child.
        return main.findChild<QLineEdit *>(u"cxCurrencyEditDevirTutari"_s)->text();
    }

    // Opens the "Kasa" group and makes the row current.
    void showRow(TfrmAnaForm &main, int id)
    {
        // The group button switches the window to the cash area. ZQuery_Kasa is then closed so
        // openCashRow reopens it on the single row, which the row count of 1 confirms.
        main.navigationBar()->groupButton(TfrmAnaForm::Kasa)->click();
        m_dm->ZQuery_Kasa->close();
        QVERIFY(openCashRow(*m_dm, id));
        QCOMPARE(m_dm->ZQuery_Kasa->rowCount(), 1);
    }

    // Saves the next report preview as a PDF and closes it.
    void savePreviewAs(const QString &pdf)
    {
        // The timer is started before the print is triggered and polls every 50 ms from the event
        // loop. The first visible preview it finds is saved and rejected, and the timer stops and
        // schedules its own deletion so later previews are left alone. It is parented to the test
        // object, so a timer that never finds a preview dies with it.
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

private Q_SLOTS:
    void initTestCase()
    {
        // The temporary directory acts as the program folder. Ayarlar and Raporlar are created in
        // it, and every .fr3 template from deploy/Raporlar is copied in so reports can be found.
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        QDir().mkpath(QDir(m_dir.path()).filePath(u"Ayarlar"_s));
        QDir().mkpath(QDir(m_dir.path()).filePath(u"Raporlar"_s));
        const QDir deploy(QStringLiteral(VN7_SOURCE_DIR "/deploy/Raporlar"));
        for (const QString &f : deploy.entryList({u"*.fr3"_s}, QDir::Files))
            QVERIFY(QFile::copy(deploy.filePath(f), QDir(m_dir.path()).filePath(u"Raporlar/"_s + f)));
        oturum().setProgramKlasoru(m_dir.path());
        // A no-op handler keeps the test process alive when a main window invokes the termination
        // handler.
        SingleInstance::setTerminationHandler([] {});
        // Administrator write permission and the login name "mudur" for the whole run.
        oturum().YazmaIzni = u"Yönetici"_s;
        oturum().GirisAdi = u"mudur"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &oturum());
        TestDb::signInAdministrator(m_dm);
        m_boxes = new MessageBoxWatcher(this);
        // Institution name used by printed reports.
        TestDb::exec(m_db, u"UPDATE kurum SET KKursAdi1 = 'ÇAĞDAŞ MESLEK EDİNDİRME KURSU'"_s);
    }

    void init()
    {
        // Answers are cleared too, so an unanswered question in one test cannot consume answers
        // meant for another.
        m_boxes->clear();
        m_boxes->answers.clear();
        // Child tables are cleared first: kasa, then odeme, then kursiyerler.
        TestDb::exec(m_db, u"DELETE FROM kasa"_s);
        TestDb::exec(m_db, u"DELETE FROM odeme"_s);
        TestDb::exec(m_db, u"DELETE FROM kursiyerler"_s);
        // the carry-over counts every live cash row: 100 + 40 + 250 - 30 = 360
        m_rows.clear();
        // Five rows, one per case the delete and edit commands tell apart: hand-entered, unmarked
        // (NULL mark), tied to a trainee payment, already deleted, and money out. All are dated
        // today.
        m_rows[u"elle"_s] =
            cashRow(u"Kasa Girişi"_s, u"Nakit"_s, u"100"_s, u"0"_s, u"Hayır"_s, u"AHMET YILMAZ"_s);
        m_rows[u"isaretsiz"_s] =
            cashRow(u"Kasa Girişi"_s, u"Nakit"_s, u"40"_s, u"0"_s, QVariant(), u"ESKİ KAYIT"_s);
        m_rows[u"odeme"_s] =
            cashRow(u"Kasa Girişi"_s, u"Nakit"_s, u"250"_s, u"0"_s, u"Hayır"_s, u"GÜLŞEN ÖZDOĞAN"_s);
        m_rows[u"silinmis"_s] =
            cashRow(u"Kasa Girişi"_s, u"Nakit"_s, u"1000"_s, u"0"_s, u"Evet"_s, u"SİLİNEN"_s);
        m_rows[u"cikis"_s] =
            cashRow(u"Kasa Çıkışı"_s, u"Nakit"_s, u"0"_s, u"30"_s, u"Hayır"_s, u"KIRTASİYECİ"_s);
        // Trainee id 5 is fixed; its name matches the isimsoy of the "odeme" cash row.
        TestDb::exec(m_db, u"INSERT INTO kursiyerler (id, CuzdanAdiSoyadi) VALUES (5, 'GÜLŞEN ÖZDOĞAN')"_s);
        QSqlQuery q(m_db);
        // Instalment 1 of trainee 5, paid, with OTaksitKasaNo pointing at the "odeme" cash row.
        // This link is what makes the toolbar send that row to the payment panel.
        q.prepare(u"INSERT INTO odeme (OHKNo, OTaksitNo, OOdemeMiktari, OGetirdigiMiktar, OOdendiMi, "
                  "OTaksitKasaNo) VALUES (5, 1, 250, 250, 'Evet', ?)"_s);
        q.addBindValue(m_rows[u"odeme"_s]);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    void deleteThroughToolbar_data()
    {
        // Columns are: the fixture role to act on, the answers queued for question boxes in order,
        // the expected box texts in order, the carry-over afterwards, and the SilindiMi value
        // afterwards.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("devirAfter");
        QTest::addColumn<QString>("markAfter");
        const QString soru = u"Seçili olan kayıt geçici silinsin mi?"_s;
        const QString tamam = u"Kayıt Geçici Olarak başarıyla silindi"_s;
        // Worked carry-over: deleting the 100 row gives 360 - 100 = 260, and deleting the unmarked
        // 40 row gives 360 - 40 = 320. Refused or rejected deletions leave 360.
        QTest::newRow("hand-entered row")
            << u"elle"_s << QList<bool>{true} << QStringList{soru, tamam} << u"260,00 TL"_s << u"Evet"_s;
        QTest::newRow("row without a mark counts, so it can be deleted")
            << u"isaretsiz"_s << QList<bool>{true} << QStringList{soru, tamam} << u"320,00 TL"_s << u"Evet"_s;
        QTest::newRow("answered no") << u"elle"_s << QList<bool>{false} << QStringList{soru} << u"360,00 TL"_s
                                     << u"Hayır"_s;
        // No question is asked here, so no answers are queued; only the message from
        // Kasa::odemeyeAitMesaji appears.
        QTest::newRow("trainee's payment goes to the payment panel")
            << u"odeme"_s << QList<bool>{} << QStringList{Kasa::odemeyeAitMesaji()} << u"360,00 TL"_s
            << u"Hayır"_s;
        QTest::newRow("already deleted")
            << u"silinmis"_s << QList<bool>{} << QStringList{u"Kayıt Zaten Silinmiş!!"_s} << u"360,00 TL"_s
            << u"Evet"_s;
    }
    void deleteThroughToolbar()
    {
        QFETCH(QString, row);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, messages);
        QFETCH(QString, devirAfter);
        QFETCH(QString, markAfter);
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        showRow(main, m_rows[row]);
        // The starting carry-over must be the fixture's 360 for the "after" values to be
        // meaningful.
        QCOMPARE(devir(main), u"360,00 TL"_s);
        QAction *sil = main.command(Cmd::KasaSil);
        QVERIFY(sil && sil->isVisible());
        // Answers must be queued before the trigger, since the question is shown during it.
        m_boxes->answers = answers;
        sil->trigger();
        // Polls until the collected texts equal the expected list in order, or the timeout fails
        // the test.
        QTRY_COMPARE(m_boxes->texts, messages);
        QCOMPARE(devir(main), devirAfter);
        // the row stays for the record; the list shows its new mark
        QCOMPARE(scalar(u"SELECT SilindiMi FROM kasa WHERE id = ?"_s, m_rows[row]).toString(), markAfter);
        // The open dataset must show the same mark as the table, so the list is refreshed after
        // the change.
        QCOMPARE(m_dm->ZQuery_Kasa->text(u"SilindiMi"_s), markAfter);
        // All five fixture rows still exist whatever the outcome.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kasa"_s).toInt(), 5);
    }

    void editThroughToolbar()
    {
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // a trainee's payment row is not opened for editing here
        showRow(main, m_rows[u"odeme"_s]);
        main.command(Cmd::KasaDuzenle)->trigger();
        // Only the refusal message appears, and no cash form is created.
        QTRY_COMPARE(m_boxes->texts, QStringList{Kasa::odemeyeAitMesaji()});
        QVERIFY(!main.findChild<TForm_kasa *>());

        showRow(main, m_rows[u"elle"_s]);
        main.command(Cmd::KasaDuzenle)->trigger();
        TForm_kasa *f = nullptr;
        // f is reassigned on each poll until a visible TForm_kasa exists.
        QTRY_VERIFY((f = main.findChild<TForm_kasa *>()) && f->isVisible());
        QCOMPARE(f->kip(), TForm_kasa::Kip::Duzenle);
        // Edit mode on a hand-entered row must leave both saving and the incoming amount open.
        QVERIFY(f->kaydetButonu()->isEnabled());
        QVERIFY(f->girenMiktar()->isEnabled());
        QLineEdit *amount = f->girenMiktar();
        amount->setFocus();
        amount->selectAll();
        // Typing replaces the selected 100 with 175, and Return commits the field before saving.
        QTest::keyClicks(amount, u"175"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QTest::mouseClick(f->kaydetButonu(), Qt::LeftButton);
        QTRY_VERIFY(!main.findChild<TForm_kasa *>() || !main.findChild<TForm_kasa *>()->isVisible());
        // The stored rest has four decimals. The carry-over rises from 360 - 100 + 175 = 435.
        QCOMPARE(scalar(u"SELECT kalan_tutari FROM kasa WHERE id = ?"_s, m_rows[u"elle"_s]).toString(),
                 u"175.0000"_s);
        QCOMPARE(devir(main), u"435,00 TL"_s);
    }

    // Each instalment row is painted by its payment state; a trainee without a group
    // is listed too, with who, when and how much in the first columns.
    void instalmentRowsColoured_data()
    {
        // Instalment numbers map to the states inserted below: 1 "Evet" green with white text, 2
        // "Hayır" red, 3 "Eksik" yellow with black text, and 4 NULL painted like unpaid.
        QTest::addColumn<int>("taksitNo");
        QTest::addColumn<QColor>("zemin");
        QTest::addColumn<QColor>("yazi");
        QTest::newRow("paid") << 1 << QColor(0, 128, 0) << QColor(Qt::white);
        QTest::newRow("unpaid") << 2 << QColor(Qt::red) << QColor(Qt::white);
        QTest::newRow("partly paid") << 3 << QColor(Qt::yellow) << QColor(Qt::black);
        QTest::newRow("no state yet") << 4 << QColor(Qt::red) << QColor(Qt::white);
    }
    void instalmentRowsColoured()
    {
        QFETCH(int, taksitNo);
        QFETCH(QColor, zemin);
        QFETCH(QColor, yazi);
        // The four rows replace init's single payment. GrupKayitNo 0 gives the trainee no group.
        TestDb::exec(m_db, u"DELETE FROM odeme"_s);
        TestDb::exec(m_db, u"UPDATE kursiyerler SET GrupKayitNo = 0"_s);
        TestDb::exec(m_db,
                     u"INSERT INTO odeme (OHKNo, OTaksitNo, OOdemeTarihi, OOdemeMiktari, OOdendiMi) VALUES "
                     "(5, 1, '2026-01-10', 100, 'Evet'), (5, 2, '2026-02-10', 200, 'Hayır'), "
                     "(5, 3, '2026-03-10', 300, 'Eksik'), (5, 4, '2026-04-10', 400, NULL)"_s);
        TfrmAnaForm main(*m_dm, oturum());
        // The wide window keeps the first columns in view for the pixel check.
        main.resize(1300, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.navigationBar()->groupButton(TfrmAnaForm::Taksitler)->click();
        QPushButton *tumu = nullptr;
        // The last visible "Tümü" button is taken, so a same-named button in a hidden group is
        // never clicked.
        for (QPushButton *b : main.findChildren<QPushButton *>())
            if (b->text() == u"Tümü"_s && b->isVisible())
                tumu = b;
        QVERIFY(tumu);
        tumu->click();
        Dataset *d = m_dm->ZQuery_Taksitler_Carili;
        // All four instalments, whatever their state, are in the list.
        QCOMPARE(d->rowCount(), 4);
        DataGrid *g = main.grid(u"cxGridDBTableView3"_s);
        QVERIFY(g);
        QCOMPARE(g->visibleFieldsInOrder().mid(0, 3),
                 (QStringList{u"CuzdanAdiSoyadi"_s, u"OOdemeTarihi"_s, u"OOdemeMiktari"_s}));
        // Dataset rows are matched by instalment number, since the list's order is not assumed.
        int row = -1;
        for (int r = 0; r < d->rowCount(); ++r)
            if (d->value(r, u"OTaksitNo"_s).toInt() == taksitNo)
                row = r;
        QVERIFY(row >= 0);
        QCOMPARE(d->value(row, u"CuzdanAdiSoyadi"_s).toString(), u"GÜLŞEN ÖZDOĞAN"_s);
        // the current row wears the selection colour; look at the others unselected
        g->view()->selectionModel()->clear();
        // Schedules a repaint so the grab below sees the unselected colours.
        g->view()->viewport()->update();
        const QModelIndex first = g->viewIndexOf(row);
        QVERIFY(first.isValid());
        // the left-most shown cell of the row
        QRect rect;
        // Finds the visible cell with the smallest x, skipping hidden columns and cells scrolled
        // to a negative x.
        for (int c = 0; c < first.model()->columnCount(first.parent()); ++c) {
            if (g->view()->isColumnHidden(c))
                continue;
            const QRect r = g->view()->visualRect(first.siblingAtColumn(c));
            if (r.isValid() && r.x() >= 0 && (!rect.isValid() || r.x() < rect.x()))
                rect = r;
        }
        QVERIFY(rect.isValid());
        // Trims one pixel on each side so the cell borders are not counted.
        rect.adjust(1, 1, -1, -1);
        const QImage shot = g->view()->viewport()->grab(rect).toImage();
        // Tolerance of under 40 per channel, so anti-aliased pixels still count.
        auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 &&
                   qAbs(a.blue() - b.blue()) < 40;
        };
        int background = 0, text = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                background += near(c, zemin);
                text += near(c, yazi);
            }
        }
        const int all = shot.width() * shot.height();
        // More than half the pixels must be the background colour. For a 100 x 20 cell that is
        // over 1000 of 2000. At least one pixel must match the text colour.
        QVERIFY2(background * 2 > all,
                 qPrintable(u"%1 of %2 pixels in the row's colour"_s.arg(background).arg(all)));
        QVERIFY2(text > 0, "no pixel of the text colour");
    }

    // "Kasa No" on the registration form's payments shows the payment's cash row.
    void kasaNoShowsThePaymentsCashRow()
    {
        // The payment area needs a report component, so a local one is set up on the temporary
        // folder.
        ReportComponent report;
        report.setProgramFolder(m_dir.path());
        registerReportWrappers(report, *m_dm);
        // The trainee dataset is narrowed to trainee 5 before the area is built on it.
        m_dm->ZQuery_Kursiyerler->close();
        m_dm->ZQuery_Kursiyerler->setSql(u"SELECT * FROM kursiyerler WHERE id = 5"_s);
        QVERIFY(m_dm->ZQuery_Kursiyerler->open());
        KursiyerOdemeAlani alan(*m_dm, report);
        alan.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alan));
        TaksitOdemePaneli *panel = alan.panel();
        QVERIFY(panel);
        // Instalment 1 is the payment linked to the "odeme" cash row.
        QVERIFY(m_dm->ZQuery_Odeme->locate(u"OTaksitNo"_s, 1));
        QTest::mouseClick(panel->button(TaksitOdemePaneli::Dugme::KasaNo), Qt::LeftButton);
        TForm_kasa *f = nullptr;
        QTRY_VERIFY((f = alan.findChild<TForm_kasa *>()) && f->isVisible());
        // The form opens in view mode on exactly that cash row, with saving disabled.
        QCOMPARE(f->kip(), TForm_kasa::Kip::Goruntule);
        QCOMPARE(m_dm->ZQuery_Kasa->value(u"id"_s).toInt(), m_rows[u"odeme"_s]);
        QCOMPARE(m_dm->ZQuery_Kasa->text(u"isimsoy"_s), u"GÜLŞEN ÖZDOĞAN"_s);
        QVERIFY(!f->kaydetButonu()->isEnabled());
        f->close();
    }

    // The receipt of a movement is the paper of that movement, not of the
    // instalment that happens to be current elsewhere.
    void movementReceipt_data()
    {
        // Rows list the strings the receipt PDF must and must not contain. The name is stored as
        // "Şükrü Kaplan" but expected in capitals. 1250.5 must appear as "1.250,50" and in words.
        // "GÜLŞEN" is the trainee current elsewhere. The cash-in title contains "TAHSİLAT
        // MAKBUZU", so only the cash-out row forbids that string.
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("cash out") << u"Kasa Çıkışı"_s
                                  << QStringList{u"ÖDEME MAKBUZU"_s, u"ŞÜKRÜ KAPLAN"_s,
                                                 u"1.250,50"_s,      u"Kırtasiye alımı"_s,
                                                 u"05.03.2026"_s,    u"BİNİKİYÜZELLİ TL ELLİ Krş"_s}
                                  << QStringList{u"TAHSİLAT MAKBUZU"_s, u"GÜLŞEN"_s};
        QTest::newRow("cash in")
            << u"Kasa Girişi"_s
            << QStringList{u"KASA TAHSİLAT MAKBUZU"_s, u"ŞÜKRÜ KAPLAN"_s, u"1.250,50"_s,
                           u"Kırtasiye alımı"_s,       u"05.03.2026"_s,   u"BİNİKİYÜZELLİ TL ELLİ Krş"_s}
            << QStringList{u"ÖDEME MAKBUZU"_s, u"GÜLŞEN"_s};
    }
    void movementReceipt()
    {
        QFETCH(QString, tip);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // The direction decides which column carries the 1250.5.
        const bool cikis = tip == u"Kasa Çıkışı"_s;
        const int id = cashRow(tip, u"Nakit"_s, cikis ? u"0"_s : u"1250.5"_s, cikis ? u"1250.5"_s : u"0"_s,
                               u"Hayır"_s, u"Şükrü Kaplan"_s, u"Kırtasiye alımı"_s, QDate(2026, 3, 5));
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // a trainee and an instalment are current in their datasets meanwhile
        m_dm->ZQuery_Kursiyerler->close();
        m_dm->ZQuery_Kursiyerler->setSql(u"SELECT * FROM kursiyerler"_s);
        QVERIFY(m_dm->ZQuery_Kursiyerler->open());
        m_dm->ZQuery_Odeme->close();
        m_dm->ZQuery_Odeme->setSql(u"SELECT * FROM odeme"_s);
        QVERIFY(m_dm->ZQuery_Odeme->open());
        showRow(main, id);
        // The receipt is printed from the cash form opened on the new row.
        main.command(Cmd::KasaDuzenle)->trigger();
        TForm_kasa *f = nullptr;
        QTRY_VERIFY((f = main.findChild<TForm_kasa *>()) && f->isVisible());
        const QString pdf = QDir(m_dir.path()).filePath(u"makbuz.pdf"_s);
        // An old PDF is removed first, so the existence wait cannot be satisfied by an earlier
        // file.
        QFile::remove(pdf);
        // The preview watcher must be running before the print click.
        savePreviewAs(pdf);
        QTest::mouseClick(f->yazdirButonu(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 10000);
        const auto pdfText = PdfTools::text(pdf);
        QVERIFY(pdfText);
        // simplified collapses line breaks and runs of spaces, so multi-word strings split across
        // PDF lines still match.
        const auto text = std::optional<QString>(pdfText->simplified());
        for (const QString &s : present)
            QVERIFY2(text->contains(s), qPrintable(s + u" missing in: "_s + *text));
        for (const QString &s : absent)
            QVERIFY2(!text->contains(s), qPrintable(s + u" should not be in: "_s + *text));
        f->close();
    }

    // "Kasa Hareket Listesi" and the toolbar's print list the movements loaded.
    void movementList_data()
    {
        QTest::addColumn<QString>("command");
        // Both commands must produce the same list.
        QTest::newRow("toolbar") << QString(Cmd::KasaYazdir);
        QTest::newRow("reports menu") << QString(Cmd::KasaHareketListesi);
    }
    void movementList()
    {
        QFETCH(QString, command);
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Opening the group loads the movements into ZQuery_Kasa.
        main.navigationBar()->groupButton(TfrmAnaForm::Kasa)->click();
        // today's live movements
        QCOMPARE(m_dm->ZQuery_Kasa->rowCount(), 4);
        const QString pdf = QDir(m_dir.path()).filePath(u"liste.pdf"_s);
        QFile::remove(pdf);
        savePreviewAs(pdf);
        main.command(command)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 10000);
        const auto text = PdfTools::text(pdf);
        QVERIFY(text);
        // The expected 390,00 equals 100 + 40 + 250 from the live fixture rows.
        for (const QString &s : {u"KASA HAREKET LİSTESİ"_s, u"AHMET YILMAZ"_s, u"KIRTASİYECİ"_s,
                                 u"Toplam (4 hareket)"_s, u"390,00"_s})
            QVERIFY2(text->contains(s), qPrintable(s + u" missing in: "_s + *text));
        // The deleted row's name must not be printed.
        QVERIFY(!text->contains(u"SİLİNEN"_s));
    }
};

// QTEST_MAIN runs the private slots in declaration order, with init before each.
QTEST_MAIN(TestMoneyArea)
#include "tst_moneyarea.moc"
