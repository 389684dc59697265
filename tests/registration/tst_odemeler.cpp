/*
 * Runs the registration form, its instalment panel, the plan dialog and the document printer
 * against a freshly recreated test database. MessageBoxWatcher records message box texts and gives
 * scripted answers. initTestCase builds one data module, report component and main window shared
 * by all tests. Each test adds its own trainee with trainee(), makes it current with openList()
 * and opens the form through the main window's edit command with editForm(). Checks read stored
 * rows back with plain SQL through scalar() and money() and compare them with what the datasets
 * and editors show. init and cleanup clear box texts, drop the failure trigger and close any form
 * left open without saving.
 */
#include "data/DataModule.h"
#include "data/Money.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "mainwindow/screens/TraineeArea.h"
#include "registration/Belgeler.h"
#include "registration/Tahsilat.h"
#include "registration/TaksitPlani.h"
#include "registration/screens/KayitDigerSayfasi.h"
#include "registration/screens/KayitGenelSayfasi.h"
#include "registration/screens/KursiyerOdemeAlani.h"
#include "registration/screens/TaksitOdemePaneli.h"
#include "registration/screens/TfrmTaksitlendirme.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "report/ReportComponent.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/MessageBoxWatcher.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/DbMoneyEdit.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Payments and plans through the registration form on the real server: a typed
// payment is never left without its cash row, the plan is stored whole or not at
// all, the stored totals are never put back to older figures, a new trainee shows
// nobody else's instalments, and a new trainee can be given a plan from the form.
class TestOdemeler : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // One connection is shared by the data module and the direct SQL checks, so the checks read
    // what the form stored.
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    // Tests read its recorded texts and fill its answers list to decide how the next boxes are
    // answered.
    MessageBoxWatcher *m_boxes = nullptr;
    ReportComponent *m_report = nullptr;
    TfrmAnaForm *m_main = nullptr;

    // An invalid bind means the query has no placeholder; otherwise the single value is bound to
    // its one ?.
    QVariant scalar(const QString &sql, const QVariant &bind = {})
    {
        return TestDb::scalar(m_db, sql, bind.isValid() ? QVariantList{bind} : QVariantList{});
    }
    Money money(const QString &sql, const QVariant &bind = {})
    {
        return Money::fromVariant(scalar(sql, bind));
    }

    // A trainee with n cash instalments of `tutar` each from 10 January 2025.
    int trainee(const QString &name, int n, qint64 tutar)
    {
        QSqlQuery q(m_db);
        // Every trainee gets the same valid identity number and group 7, the group row
        // initTestCase inserts. All totals start at zero, so only the plan sets them.
        q.prepare(u"INSERT INTO kursiyerler (CuzdanAdi, CuzdanSoyadi, CuzdanAdiSoyadi, CuzdanTCKimlikNo, "
                  "GrupKayitNo, Pesinat, TaksitSayisi, ToplamKursUcreti, OdenenKursUcreti, KalanBakiye) "
                  "VALUES (?, 'TEST', ?, '10000000146', 7, 0, 0, 0, 0, 0)"_s);
        q.addBindValue(name);
        q.addBindValue(name + u" TEST"_s);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        const int id = q.lastInsertId().toInt();
        if (n > 0) {
            // The plan is stored directly, not through the dialog: n cash rows of tutar each, with
            // a total of tutar × n, so 3 × 300 gives 900.
            TaksitPlaniGirdisi g;
            g.toplamKursUcreti = Money::fromLira(tutar * n);
            g.taksitSayisi = n;
            g.ilkTaksitTarihi = QDate(2025, 1, 10);
            g.taksitTuru = u"Nakit"_s;
            QString error;
            // A failed setup aborts the run instead of leaving a half-built trainee for the test.
            if (!TaksitPlani::planiKaydet(m_db, id, g, false, u"mudur"_s, &error))
                qFatal("%s", qPrintable(error));
        }
        return id;
    }

    // The trainee list as the main window opens it, the given trainee current; its
    // computed balances are those of this moment.
    void openList(int current)
    {
        // Reopened with a fixed query, so the list holds the rows of this moment. Changes made
        // elsewhere afterwards are not seen until it is read again, which
        // openingFormKeepsTotalsOfTheRows relies on.
        Dataset *k = m_dm->ZQuery_Kursiyerler;
        k->close();
        k->setSql(u"SELECT * FROM kursiyerler ORDER BY id"_s);
        QVERIFY(k->open());
        QVERIFY(k->locate(u"id"_s, current));
    }

    Tkpx_Kayit_Formu *editForm()
    {
        // The form is reached the way a user reaches it. It can be null, which every caller checks
        // with QVERIFY.
        m_main->command(Cmd::KayitDuzenle)->trigger();
        Tkpx_Kayit_Formu *f = m_main->findChild<TraineeArea *>()->registrationForm();
        if (f)
            f->sayfalar()->setCurrentIndex(Tkpx_Kayit_Formu::DigerSayfa);
        return f;
    }
    void closeForm(Tkpx_Kayit_Formu *f, bool save)
    {
        // Pre-answers the box the close may raise, with save as the answer. The answers are
        // cleared afterwards so later boxes are not answered by it.
        m_boxes->answers = {save};
        f->close();
        // Runs pending deferred deletions now, so a form the close scheduled for deletion is gone
        // before registrationForm() is asked again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_boxes->answers.clear();
    }

    static void type(QLineEdit *e, const QString &text)
    {
        // Select-all makes the typed text replace the old value, and Return commits it as a user
        // would.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    // The stored totals of a trainee against the sums of its rows.
    void totalsMatchRows(int id)
    {
        // COALESCE makes a trainee without rows compare against zero rather than NULL.
        const Money due = money(u"SELECT COALESCE(SUM(OOdemeMiktari), 0) FROM odeme WHERE OHKNo = ?"_s, id);
        const Money paid =
            money(u"SELECT COALESCE(SUM(OGetirdigiMiktar), 0) FROM odeme WHERE OHKNo = ?"_s, id);
        QCOMPARE(money(u"SELECT ToplamKursUcreti FROM kursiyerler WHERE id = ?"_s, id), due);
        QCOMPARE(money(u"SELECT OdenenKursUcreti FROM kursiyerler WHERE id = ?"_s, id), paid);
        // Remaining must be due minus paid: 900 due with 300 paid must be stored as 600.
        QCOMPARE(money(u"SELECT KalanBakiye FROM kursiyerler WHERE id = ?"_s, id), due - paid);
    }

    // Fills the next plan dialog that opens and presses "Tamam" on it.
    void answerPlanDialog(const QString &toplam, const QString &sayi, const QString &pesinat = {},
                          const QDate &ilk = QDate(2025, 2, 1))
    {
        // The click that opens the dialog returns only after it closes, so the answer must be
        // armed before that click. The timer then polls every 50 ms from within the dialog's event
        // loop.
        auto *timer = new QTimer(this);
        // Values are captured by copy because the lambda runs after this function has returned.
        connect(timer, &QTimer::timeout, this, [timer, toplam, sayi, pesinat, ilk] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *d = qobject_cast<TfrmTaksitlendirme *>(w);
                if (!d || !d->isVisible())
                    continue;
                // Stopping at the first visible dialog means exactly one dialog is filled.
                // deleteLater is used because the timer is still inside its own timeout.
                timer->stop();
                timer->deleteLater();
                d->ilkTaksitTarihi()->setDate(ilk);
                QTest::keyClicks(d->toplamKursUcreti(), toplam);
                QTest::keyClicks(d->taksitSayisi(), sayi);
                QTest::keyClicks(d->pesinatMiktari(), pesinat);
                QTest::mouseClick(d->tamam(), Qt::LeftButton);
                return;
            }
        });
        timer->start(50);
    }

    // What every editor of a balance figure shows, on both tabs that have one.
    static QStringList shown(Tkpx_Kayit_Formu *f, const QString &field)
    {
        QStringList texts;
        // Editors are found by object name. Each figure has one editor per tab, so two texts are
        // expected, in findChildren order.
        for (const DbMoneyEdit *e : f->findChildren<DbMoneyEdit *>(field))
            texts << e->text();
        return texts;
    }
    // Total, paid and remaining as shown; each twice, once per tab.
    static QStringList figures(Tkpx_Kayit_Formu *f)
    {
        // The order is total, paid, remaining, matching the order twice() builds.
        return shown(f, u"calc2ToplamUcret"_s) + shown(f, u"calc2ToplamOdenen"_s) +
               shown(f, u"calc2ToplamKalan"_s);
    }
    static QStringList twice(const QString &toplam, const QString &odenen, const QString &kalan)
    {
        return {toplam, toplam, odenen, odenen, kalan, kalan};
    }
    static QPushButton *caption(QWidget *page, const QString &text)
    {
        // Only a visible button counts, so a hidden button with the same caption is skipped. Null
        // is returned when none matches.
        for (QPushButton *b : page->findChildren<QPushButton *>())
            if (b->text() == text && b->isVisible())
                return b;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Starts from a freshly recreated schema, so ids and counts never carry over between runs.
        TestDb::recreate();
        m_db = TestDb::open();
        QDir().mkpath(QDir(m_dir.path()).filePath(u"Ayarlar"_s));
        oturum().setProgramKlasoru(m_dir.path());
        // A no-op replaces whatever SingleInstance would otherwise run on termination.
        SingleInstance::setTerminationHandler([] {});
        oturum().YazmaIzni = u"Yönetici"_s;
        oturum().GirisAdi = u"mudur"_s;
        // Automatic balance is on by default. balanceFiguresFollowPlanAndPayment overrides it per
        // data row and restores it.
        oturum().OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Evet"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &oturum());
        TestDb::signInAdministrator(m_dm);
        m_report = new ReportComponent(this);
        m_report->setProgramFolder(m_dir.path());
        m_boxes = new MessageBoxWatcher(this);
        TestDb::exec(m_db, u"INSERT INTO grub (GKNo, GKursDurumu) VALUES (7, 'Devam Ediyor')"_s);
        m_main = new TfrmAnaForm(*m_dm, oturum());
        QVERIFY(m_dm->ZQuery_Grublar->open());
        QVERIFY(m_dm->ZQuery_Grublar->first());
    }
    void cleanupTestCase() { delete m_main; }

    void init()
    {
        m_boxes->clear();
        m_boxes->answers.clear();
        // A trigger left behind by an aborted planStoredWholeAfterAFailure would refuse instalment
        // rows in later tests.
        TestDb::exec(m_db, u"DROP TRIGGER IF EXISTS odeme_fail"_s);
    }
    void cleanup()
    {
        // A form still open is closed with its changes discarded, so the next test starts from the
        // list.
        if (Tkpx_Kayit_Formu *f = m_main->findChild<TraineeArea *>()->registrationForm())
            closeForm(f, false);
    }

    // A payment typed on instalment 1 and then left, by each way the cursor can
    // leave the row: it is stored as "Kaydet" stores it, or the cursor stays.
    void leavingTypedPayment_data()
    {
        QTest::addColumn<QString>("yol");
        QTest::addColumn<QString>("tarih");
        QTest::addColumn<bool>("saklanir");
        QTest::newRow("click on another row") << u"tikla"_s << u"20.01.2025"_s << true;
        QTest::newRow("Sonraki") << u"sonraki"_s << u"20.01.2025"_s << true;
        QTest::newRow("contract print") << u"sozlesme"_s << u"20.01.2025"_s << true;
        QTest::newRow("payment order print") << u"odemeEmri"_s << u"20.01.2025"_s << true;
        QTest::newRow("invoice preview of the row") << u"fatura"_s << u"20.01.2025"_s << true;
        QTest::newRow("no date: refused, the cursor stays") << u"sonraki"_s << QString() << false;
    }
    void leavingTypedPayment()
    {
        QFETCH(QString, yol);
        QFETCH(QString, tarih);
        QFETCH(bool, saklanir);
        // Three cash rows of 300 from 10 January 2025.
        const int id = trainee(u"Leyla"_s, 3, 300);
        openList(id);
        Tkpx_Kayit_Formu *f = editForm();
        QVERIFY(f);
        auto *alan = f->findChild<KursiyerOdemeAlani *>();
        QVERIFY(alan && alan->panel());
        TaksitOdemePaneli *panel = alan->panel();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        Dataset *o = m_dm->ZQuery_Odeme;
        QCOMPARE(o->recordCount(), 3);
        QVERIFY(o->locate(u"OTaksitNo"_s, 1));
        // The key is kept because the dataset cursor may have moved by the time the row is
        // checked.
        const int okNo = o->value(u"OKNo"_s).toInt();

        type(panel->findChild<DbMoneyEdit *>(u"OGetirdigiMiktar"_s), u"300"_s);
        if (!tarih.isEmpty())
            type(panel->findChild<DbDateEdit *>(u"OGetirdigiTarih"_s)->lineEdit(), tarih);
        // The typed values must leave the dataset editing; each path below then leaves that row.
        QVERIFY(o->isEditing());

        if (yol == u"tikla"_s) {
            QTreeView *view = panel->grid()->view();
            int col = 0;
            // A hidden column gives an empty rect, so the click goes to the first visible column,
            // in row 1 of the view.
            while (view->header()->isSectionHidden(col))
                ++col;
            const QRect r = view->visualRect(view->model()->index(1, col));
            QVERIFY(!r.isEmpty());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        } else if (yol == u"sonraki"_s) {
            QPushButton *sonraki = nullptr;
            for (QPushButton *b : panel->findChildren<QPushButton *>())
                if (b->text() == u"Sonraki"_s)
                    sonraki = b;
            QVERIFY(sonraki);
            QTest::mouseClick(sonraki, Qt::LeftButton);
        } else {
            // Built on the same data module, so it reads the same current payment row.
            Belgeler belgeler(*m_dm, *m_report);
            if (yol == u"fatura"_s) {
                // writes the row itself: the typed payment goes first, with its cash row
                belgeler.faturaOnizleme();
            } else {
                if (yol == u"sozlesme"_s)
                    belgeler.sozlesmeOnYuzSenetli();
                else
                    belgeler.odemeEmri();
                // the last due date was read past the row that was left
                QCOMPARE(belgeler.sonMetinler().value(yol == u"sozlesme"_s ? u"Memo3"_s : u"Memo11"_s),
                         u"10.03.2025"_s);
            }
        }
        // When the payment is to be stored, this waits until the edit ends. When it is not, the
        // condition holds at once and the refusal is checked below.
        QTRY_VERIFY(!o->isEditing() || !saklanir);

        if (saklanir) {
            QCOMPARE(scalar(u"SELECT OOdendiMi FROM odeme WHERE OKNo = ?"_s, okNo).toString(), u"Evet"_s);
            const int kasaId = scalar(u"SELECT OTaksitKasaNo FROM odeme WHERE OKNo = ?"_s, okNo).toInt();
            QVERIFY(kasaId > 0);
            // Exactly one cash row for the trainee means leaving the row wrote it exactly once.
            QCOMPARE(scalar(u"SELECT COUNT(*) FROM kasa WHERE musid = ?"_s, id).toInt(), 1);
            // The cash row points back to the instalment through satislar_id, and the instalment
            // points to it through OTaksitKasaNo.
            QCOMPARE(scalar(u"SELECT satislar_id FROM kasa WHERE id = ?"_s, kasaId).toInt(), okNo);
            QCOMPARE(money(u"SELECT giris_tutari FROM kasa WHERE id = ?"_s, kasaId), Money::fromLira(300));
            QVERIFY(m_boxes->texts.contains(u"Kasa Hareketi Eklendi! ID:"_s + QString::number(kasaId)));
            // what the grid shows of the row left is what was stored
            const int row = o->findRow(u"OKNo"_s, okNo);
            QCOMPARE(o->value(row, u"OOdendiMi"_s).toString(), u"Evet"_s);
            QCOMPARE(o->value(row, u"OTaksitKasaNo"_s).toInt(), kasaId);
        } else {
            // Without a date the payment is refused: the message is shown, the cursor stays on the
            // same row with 300 typed, and nothing is written to odeme or kasa.
            QVERIFY(m_boxes->texts.contains(u"Getirdiği Tarih girilmelidir!"_s));
            QVERIFY(o->isEditing());
            QCOMPARE(o->value(u"OKNo"_s).toInt(), okNo);
            QCOMPARE(Money::fromVariant(o->value(u"OGetirdigiMiktar"_s)), Money::fromLira(300));
            QVERIFY(scalar(u"SELECT OGetirdigiMiktar FROM odeme WHERE OKNo = ?"_s, okNo).isNull());
            QCOMPARE(scalar(u"SELECT COUNT(*) FROM kasa WHERE musid = ?"_s, id).toInt(), 0);
            // Cancelled so the form can close in cleanup without a pending edit.
            o->cancel();
        }
        totalsMatchRows(id);
    }

    // The instalments fail once (the row of instalment 3 is refused); "Tamam" pressed
    // again stores one down payment, one cash row and the whole plan.
    void planStoredWholeAfterAFailure()
    {
        const int id = trainee(u"Kemal"_s, 0, 0);
        // A server-side trigger refuses the insert of instalment 3 with its own message text,
        // which must reach the user.
        TestDb::exec(m_db, u"CREATE TRIGGER odeme_fail BEFORE INSERT ON odeme FOR EACH ROW "
                           "IF NEW.OTaksitNo = 3 THEN SIGNAL SQLSTATE '45000' "
                           "SET MESSAGE_TEXT = 'baglanti koptu'; END IF"_s);
        TfrmTaksitlendirme dlg(*m_dm, id);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.ilkTaksitTarihi()->setDate(QDate(2025, 2, 1));
        QTest::keyClicks(dlg.toplamKursUcreti(), u"3000"_s);
        QTest::keyClicks(dlg.taksitSayisi(), u"4"_s);
        // A total of 3000 in 4 instalments with a 600 down payment dated 20 January 2025.
        QTest::keyClicks(dlg.pesinatMiktari(), u"600"_s);
        dlg.pesinatTarihi()->setDate(QDate(2025, 1, 20));

        QTest::mouseClick(dlg.tamam(), Qt::LeftButton);
        QTRY_COMPARE(m_boxes->texts.size(), 2);
        QCOMPARE(m_boxes->texts.value(0), u"600 TL Peşinat, Kasaya eklensin mi?"_s);
        QVERIFY2(m_boxes->texts.value(1).contains(u"baglanti koptu"_s), qPrintable(m_boxes->texts.value(1)));
        QVERIFY(dlg.isVisible());
        // Nothing is kept from the failed attempt: no instalment rows and no cash row, not even
        // for the down payment.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme WHERE OHKNo = ?"_s, id).toInt(), 0);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kasa WHERE musid = ?"_s, id).toInt(), 0);

        TestDb::exec(m_db, u"DROP TRIGGER odeme_fail"_s);
        m_boxes->clear();
        QTest::mouseClick(dlg.tamam(), Qt::LeftButton);
        QTRY_VERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // One cash row of 600 in all, so the retry did not double the down payment.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kasa WHERE musid = ?"_s, id).toInt(), 1);
        QCOMPARE(money(u"SELECT SUM(giris_tutari) FROM kasa WHERE musid = ?"_s, id), Money::fromLira(600));
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme WHERE OHKNo = ? AND OOdendiMi = 'Evet'"_s, id).toInt(),
                 1);
        // Five rows: the four instalments plus the one paid row holding the down payment.
        QCOMPARE(scalar(u"SELECT GROUP_CONCAT(OTaksitNo ORDER BY OTaksitNo) FROM odeme WHERE OHKNo = ?"_s, id)
                     .toString(),
                 u"1,2,3,4,5"_s);
        QCOMPARE(money(u"SELECT ToplamKursUcreti FROM kursiyerler WHERE id = ?"_s, id),
                 Money::fromLira(3000));
        QCOMPARE(money(u"SELECT OdenenKursUcreti FROM kursiyerler WHERE id = ?"_s, id), Money::fromLira(600));
        QCOMPARE(money(u"SELECT Pesinat FROM kursiyerler WHERE id = ?"_s, id), Money::fromLira(600));
        // TaksitSayisi holds the 4 typed, not the 5 rows.
        QCOMPARE(scalar(u"SELECT TaksitSayisi FROM kursiyerler WHERE id = ?"_s, id).toInt(), 4);
        totalsMatchRows(id);
    }

    // Opening the form after the rows changed behind the list (another PC, or a plan
    // or payment whose form was closed with "Hayır") keeps the totals of the rows.
    void openingFormKeepsTotalsOfTheRows_data()
    {
        QTest::addColumn<bool>("baskaPc");
        QTest::newRow("payment stored by another PC") << true;
        QTest::newRow("plan, form closed with Hayır") << false;
    }
    void openingFormKeepsTotalsOfTheRows()
    {
        QFETCH(bool, baskaPc);
        // Two rows of 500, so a total of 1000 is stored before anything else happens.
        const int id = trainee(u"Nermin"_s, 2, 500);
        openList(id);
        if (baskaPc) {
            const QString name = u"pc2"_s;
            {
                // A second named connection stands for another PC. It lives in its own block so no
                // handle remains when removeDatabase runs.
                QSqlDatabase pc2 = TestDb::open(name);
                TahsilatGirdisi g;
                // The first instalment is paid in full, which leaves the total at 1000.
                g.okNo = scalar(u"SELECT MIN(OKNo) FROM odeme WHERE OHKNo = ?"_s, id).toInt();
                g.getirdigiMiktar = Money::fromLira(500);
                g.getirdigiTarih = QDate(2025, 1, 10);
                g.tahsilatTuru = u"Nakit"_s;
                QVERIFY(Tahsilat::kaydet(pc2, g, u"katip"_s).ok);
                pc2.close();
            }
            QSqlDatabase::removeDatabase(name);
        } else {
            // The plan is stored while the form is open, then the form is closed with its changes
            // discarded.
            Tkpx_Kayit_Formu *f = editForm();
            QVERIFY(f);
            TaksitPlaniGirdisi g;
            // A second plan of 400 adds to the first, so the expected total is 1000 + 400 = 1400.
            g.toplamKursUcreti = Money::fromLira(400);
            g.taksitSayisi = 2;
            g.ilkTaksitTarihi = QDate(2025, 5, 1);
            g.taksitTuru = u"Nakit"_s;
            QString error;
            QVERIFY2(TaksitPlani::planiKaydet(m_db, id, g, false, u"mudur"_s, &error), qPrintable(error));
            closeForm(f, false);
        }
        Tkpx_Kayit_Formu *f = editForm();
        QVERIFY(f);
        // Opening the form must not write the list's older figures over the totals of the rows.
        totalsMatchRows(id);
        QCOMPARE(money(u"SELECT ToplamKursUcreti FROM kursiyerler WHERE id = ?"_s, id),
                 Money::fromLira(baskaPc ? 1000 : 1400));
        // and saving the form keeps them
        QVERIFY(f->kaydet());
        totalsMatchRows(id);
        QCOMPARE(Money::fromVariant(m_dm->ZQuery_Kursiyerler->value(u"ToplamKursUcreti"_s)),
                 Money::fromLira(baskaPc ? 1000 : 1400));
    }

    // A new trainee typed after one with instalments: no rows to show, print or
    // invoice; after its save the panel is its own.
    void newTraineeHasNoInstalments()
    {
        const int onceki = trainee(u"Oya"_s, 3, 250);
        openList(onceki);
        Tkpx_Kayit_Formu *f = editForm();
        QVERIFY(f);
        // The previous trainee's three rows are loaded before ekle.
        QCOMPARE(m_dm->ZQuery_Odeme->recordCount(), 3);
        f->ekle();
        QVERIFY(m_dm->ZQuery_Kursiyerler->state() == Dataset::State::Insert);
        // The payment dataset stays open but empty, so the panel and the printouts have none of
        // the previous trainee's rows.
        QVERIFY(m_dm->ZQuery_Odeme->isOpen());
        QCOMPARE(m_dm->ZQuery_Odeme->recordCount(), 0);
        Belgeler belgeler(*m_dm, *m_report);
        belgeler.odemeEmri();
        QCOMPARE(belgeler.sonMetinler().value(u"Memo11"_s), QString());

        // Only the name fields are set, directly on the dataset.
        m_dm->ZQuery_Kursiyerler->setValue(u"CuzdanAdi"_s, u"Pınar"_s);
        m_dm->ZQuery_Kursiyerler->setValue(u"CuzdanSoyadi"_s, u"Yeni"_s);
        QVERIFY(f->kaydet());
        const int yeni = m_dm->ZQuery_Kursiyerler->value(u"id"_s).toInt();
        QVERIFY(yeni != onceki);
        auto *alan = f->findChild<KursiyerOdemeAlani *>();
        QVERIFY(alan->panel());
        // After the save the panel is bound to the new id and still shows no rows.
        QCOMPARE(alan->panel()->kursiyerId(), yeni);
        QCOMPARE(m_dm->ZQuery_Odeme->recordCount(), 0);
    }

    // "Taksitle" beside "Taksit Sayısı" and "&Taksitlendir" both give a trainee just
    // typed in its plan: the row is posted first and "Kaydet" goes off.
    void planFromTheFormForANewTrainee_data()
    {
        QTest::addColumn<bool>("dugme");
        QTest::newRow("Taksitle") << true;
        QTest::newRow("&Taksitlendir") << false;
    }
    void planFromTheFormForANewTrainee()
    {
        QFETCH(bool, dugme);
        // The edit command needs a current trainee to open the form.
        openList(trainee(u"Seda"_s, 0, 0));
        Tkpx_Kayit_Formu *f = editForm();
        QVERIFY(f);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        f->ekle();
        QVERIFY(m_dm->ZQuery_Kursiyerler->state() == Dataset::State::Insert);
        m_dm->ZQuery_Kursiyerler->setValue(u"CuzdanAdi"_s, dugme ? u"Tuba"_s : u"Ufuk"_s);
        m_dm->ZQuery_Kursiyerler->setValue(u"CuzdanSoyadi"_s, u"Yeni"_s);
        // Both plan triggers must be usable while the row is still being inserted.
        QPushButton *taksitle = f->diger()->taksitle();
        QVERIFY(taksitle->isEnabled());
        QVERIFY(f->taksitlendirAction()->isEnabled());

        // 900 in 3 instalments, armed before the click that opens the dialog.
        answerPlanDialog(u"900"_s, u"3"_s);
        if (dugme)
            QTest::mouseClick(taksitle, Qt::LeftButton);
        else
            f->taksitlendirAction()->trigger();

        Dataset *k = m_dm->ZQuery_Kursiyerler;
        // The new row was posted before the plan, so the dataset is browsing and the row has an
        // id.
        QCOMPARE(k->state(), Dataset::State::Browse);
        const int id = k->value(u"id"_s).toInt();
        QVERIFY(id > 0);
        // The stored full name joins the two typed fields with a space.
        QCOMPARE(scalar(u"SELECT CuzdanAdiSoyadi FROM kursiyerler WHERE id = ?"_s, id).toString(),
                 dugme ? u"Tuba Yeni"_s : u"Ufuk Yeni"_s);
        // Nothing is left to save once the row has been posted.
        QVERIFY(!f->kaydetAction()->isEnabled());
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme WHERE OHKNo = ?"_s, id).toInt(), 3);
        QCOMPARE(money(u"SELECT ToplamKursUcreti FROM kursiyerler WHERE id = ?"_s, id), Money::fromLira(900));
        // and the form's total fields show it without a re-read by hand
        QCOMPARE(Money::fromVariant(k->value(u"ToplamKursUcreti"_s)), Money::fromLira(900));
        // Nothing is paid yet, so the remaining balance equals the 900 total.
        QCOMPARE(Money::fromVariant(k->value(u"KalanBakiye"_s)), Money::fromLira(900));
        auto *alan = f->findChild<KursiyerOdemeAlani *>();
        QVERIFY(alan->panel());
        QCOMPARE(alan->panel()->kursiyerId(), id);
        QCOMPARE(m_dm->ZQuery_Odeme->recordCount(), 3);
    }

    // The balance figures of the form follow a plan, a payment, a deletion, a save and a reopening,
    // also on a new install whose automatic balance is off until the first plan; the
    // caption "Kalan Kurs Ücreti :" shows all four figures at once.
    void balanceFiguresFollowPlanAndPayment_data()
    {
        QTest::addColumn<QString>("otomatik");
        QTest::addColumn<bool>("kursiyerDuzenleniyor");
        QTest::newRow("new install, balance off") << QString() << false;
        QTest::newRow("balance on") << u"Evet"_s << false;
        QTest::newRow("payment while the trainee is being edited") << QString() << true;
    }
    void balanceFiguresFollowPlanAndPayment()
    {
        QFETCH(QString, otomatik);
        QFETCH(bool, kursiyerDuzenleniyor);
        // The option is set for this data row and restored when the test ends.
        const QScopedValueRollback restore(oturum().OTOMATIKBAKIYEHESAPLAMAKULLAN, otomatik);
        const int id = trainee(u"Bakiye"_s, 0, 0);
        openList(id);
        Tkpx_Kayit_Formu *f = editForm();
        QVERIFY(f);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // the caption computes the figures whatever the option: no rows yet
        QTest::mouseClick(caption(f->diger(), u"Kalan Kurs Ücreti :"_s), Qt::LeftButton);
        QCOMPARE(figures(f), twice(u"0,00"_s, u"0,00"_s, u"0,00"_s));

        // every instalment already due, the down payment paid at once into the cash register
        answerPlanDialog(u"6000"_s, u"5"_s, u"1000"_s, QDate(QDate::currentDate().year() - 1, 1, 10));
        QTest::mouseClick(f->diger()->taksitle(), Qt::LeftButton);
        // Six rows: the five instalments and the down payment.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme WHERE OHKNo = ?"_s, id).toInt(), 6);
        QCOMPARE(figures(f), twice(u"6.000,00"_s, u"1.000,00"_s, u"5.000,00"_s));
        // The first plan must switch automatic balance on, even where it was empty.
        QCOMPARE(oturum().OTOMATIKBAKIYEHESAPLAMAKULLAN, u"Evet"_s);

        // Typing here puts the trainee row itself into editing, so the payment is stored while its
        // parent row is unsaved.
        if (kursiyerDuzenleniyor)
            type(f->diger()->findChild<DbLineEdit *>(u"VeliAdiSoyadi"_s), u"Veli Bakiye"_s);
        QCOMPARE(m_dm->ZQuery_Kursiyerler->isEditing(), kursiyerDuzenleniyor);
        auto *panel = f->findChild<KursiyerOdemeAlani *>()->panel();
        QVERIFY(panel);
        Dataset *o = m_dm->ZQuery_Odeme;
        QVERIFY(o->locate(u"OTaksitNo"_s, 2));
        // Paying 1000 on row 2 raises paid to 2000 and lowers remaining to 4000.
        type(panel->findChild<DbMoneyEdit *>(u"OGetirdigiMiktar"_s), u"1000"_s);
        type(panel->findChild<DbDateEdit *>(u"OGetirdigiTarih"_s)->lineEdit(),
             QDate::currentDate().toString(u"dd.MM.yyyy"_s));
        QTest::mouseClick(caption(panel, u"Kaydet"_s), Qt::LeftButton);
        QTRY_VERIFY(!o->isEditing());
        QCOMPARE(figures(f), twice(u"6.000,00"_s, u"2.000,00"_s, u"4.000,00"_s));

        // an unpaid instalment deleted ("Sil", answered Yes)
        QVERIFY(o->locate(u"OTaksitNo"_s, 3));
        // Deleting an unpaid 1000 row lowers the total to 5000 and remaining to 3000; paid stays
        // at 2000.
        QTest::mouseClick(caption(panel, u"Sil"_s), Qt::LeftButton);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme WHERE OHKNo = ?"_s, id).toInt(), 5);
        QCOMPARE(figures(f), twice(u"5.000,00"_s, u"2.000,00"_s, u"3.000,00"_s));

        QTest::mouseClick(caption(f->diger(), u"Kalan Kurs Ücreti :"_s), Qt::LeftButton);
        QCOMPARE(figures(f), twice(u"5.000,00"_s, u"2.000,00"_s, u"3.000,00"_s));
        // Every remaining instalment fell due last year, so the amount due now equals the whole
        // 3000 remaining.
        QCOMPARE(shown(f, u"calc2AcilOdenmesiGereken"_s), QStringList({u"3.000,00"_s, u"3.000,00"_s}));

        // The figures must hold after a save, and after a close without saving followed by a
        // reopen that reads them from the stored row.
        QVERIFY(f->kaydet());
        totalsMatchRows(id);
        QCOMPARE(figures(f), twice(u"5.000,00"_s, u"2.000,00"_s, u"3.000,00"_s));
        closeForm(f, false);
        f = editForm();
        QVERIFY(f);
        QCOMPARE(figures(f), twice(u"5.000,00"_s, u"2.000,00"_s, u"3.000,00"_s));
    }
};

QTEST_MAIN(TestOdemeler)
#include "tst_odemeler.moc"
