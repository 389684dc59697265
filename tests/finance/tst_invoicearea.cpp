/*
 * Drives the main window's invoice commands end to end on a freshly recreated test database:
 * adding a sales invoice through the modal invoice screen and then deleting it, the definition
 * screens, opening the shared invoice screen by double click, the list's search box, and the
 * registration form opened from the invoice screen. initTestCase signs in an administrator and
 * seeds one institution row with its invoice counter at 300 and one product. The cases run in
 * declaration order on the same database, so later cases see what earlier ones left. A command
 * that opens a modal screen blocks inside trigger(), so each such case first schedules a timer
 * that finds the visible screen, works it and closes it.
 */
#include "data/DataModule.h"
#include "data/Money.h"
#include "finance/screens/TForm_Faturalar.h"
#include "finance/screens/TForm_Urunler.h"
#include "finance/screens/TForm_odemeturu.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/MessageBoxWatcher.h"
#include "support/RecordingSink.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbMoneyEdit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The invoice commands of the main window: add through the modal screen, delete.
class TestInvoiceArea : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    // Collects the messages the data module reports; a case that expects none checks that it is
    // empty.
    RecordingSink m_sink;
    // Created in initTestCase with this object as parent, on m_db, the sink and the session.
    TDataModule1 *m_dm = nullptr;

    QVariant scalar(const QString &sql) { return TestDb::scalar(m_db, sql); }
    // Scans the visible top-level windows because the screen is created inside the command and no
    // pointer to it reaches the test; gives null while none is shown.
    static TForm_Faturalar *openScreen()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TForm_Faturalar *>(w); s && s->isVisible())
                return s;
        return nullptr;
    }
    // Clicks the first button whose caption matches exactly; when none matches it only warns, so
    // the case goes on and its data checks fail later.
    static void click(QWidget &screen, const QString &caption)
    {
        for (QPushButton *b : screen.findChildren<QPushButton *>())
            if (b->text() == caption) {
                b->click();
                return;
            }
        qWarning("no button %s", qPrintable(caption));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        // The program folder is the temporary directory, which exists for the whole run.
        oturum().setProgramKlasoru(m_dir.path());
        oturum().YazmaIzni = u"Yönetici"_s;
        // logged in; the program must not end under the test
        oturum().GirisIptal = 0;
        // A call of the termination handler records a failure for the running case instead of
        // quitting the test process.
        SingleInstance::setTerminationHandler([] { QFAIL("the program was ended"); });
        oturum().AdiSoyadi = u"Fatma Demir"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &oturum());
        TestDb::signInAdministrator(m_dm);
        // Exactly one institution row, series A, counter 300, so the first sales invoice saved
        // draws 301.
        TestDb::exec(m_db, u"DELETE FROM kurum"_s);
        TestDb::exec(m_db, u"INSERT INTO kurum (id, KSeri, KFaturaNo) VALUES (1, 'A', 300)"_s);
        // One product sold at 59 with 18 % VAT inside; two of them make the 118 checked below.
        TestDb::exec(m_db, u"INSERT INTO urunler (stok_kodu, stok_adi, birimi, kdv, satis_fiyati) VALUES "
                           u"('KT01', 'Word Kitabı', 'Adet', 18, 59)"_s);
    }

    void addAndDeleteFromTheMainWindow()
    {
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Selecting the invoice group sets the session's direction to 1, sales, which the add
        // command then uses.
        main.selectNavigationGroup(TfrmAnaForm::Fatura);
        QCOMPARE(oturum().FaturaYonu, 1);

        // "&Fatura Ekle": a new sales invoice, one line typed on the modal screen
        bool driven = false;
        // Scheduled before trigger() because the command opens the screen modally and returns only
        // once it is closed; after 200 ms the lambda runs inside the screen's own event loop. If
        // the screen is not up yet, driven stays false and the case fails below.
        QTimer::singleShot(200, this, [&] {
            TForm_Faturalar *s = openScreen();
            if (!s)
                return;
            driven = true;
            click(*s, u"Yeni Satır"_s);
            s->C_StokAdi->setEditText(u"Word Kitabı"_s);
            // The name is set and the activation signal sent, as a pick from the list would do, so
            // the screen fills the line from the product.
            Q_EMIT s->C_StokAdi->textActivated(u"Word Kitabı"_s);
            s->E_Miktar->setText(u"2"_s);
            // Marked modified and finished so the screen takes the quantity as one a user edited
            // and recalculates the line.
            s->E_Miktar->setModified(true);
            Q_EMIT s->E_Miktar->editingFinished();
            click(*s, u"Kaydet"_s);
            if (!Shots::save(s, u"fatura-ana-pencere.png"_s))
                qWarning("screenshot not written");
            s->close();
        });
        QAction *ekle = main.command(Cmd::FaturaEkle);
        QVERIFY(ekle && ekle->isEnabled());
        ekle->trigger();
        QVERIFY(driven);
        QVERIFY2(m_sink.messages.isEmpty(), qPrintable(m_sink.texts().join(u'\n')));
        // The header got the drawn number 301; 2 × 59 = 118 with VAT inside, so the grand total is
        // 118 and the line's VAT is 118 − 118 / 1.18 = 18.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket WHERE fatura_belge_no = '301'"_s).toInt(),
                 1);
        QCOMPARE(Money::fromVariant(scalar(u"SELECT genel_toplam FROM kpx_fatura_hareket "
                                           u"WHERE fatura_belge_no = '301'"_s)),
                 Money::fromLira(118));
        QCOMPARE(Money::fromVariant(scalar(u"SELECT SUM(kdv_tutari) FROM kpx_fatura_hareket_detay "
                                           u"WHERE fatura_belge_no = '301'"_s)),
                 Money::fromLira(18));

        // the list shows it; "&Fatura Sil" asks and takes the lines along
        m_dm->ZQuery_Fatura->refresh();
        Shots::save(&main, u"ana-pencere-faturalar.png"_s);
        // The list was refreshed just above so the new header is in it; locating it makes it the
        // current row that the delete command works on.
        QVERIFY(m_dm->ZQuery_Fatura->locate(u"fatura_belge_no"_s, u"301"_s));
        MessageBoxWatcher boxes;
        // The first message box, the deletion confirmation, is answered with yes.
        boxes.answers = {true};
        main.command(Cmd::FaturaSil)->trigger();
        // QTRY_VERIFY polls, since the success box can appear only once the event loop runs; the
        // confirmation must have come before it.
        QTRY_VERIFY(boxes.texts.contains(u"Fatura kaydı başarıyla silindi"_s));
        QCOMPARE(boxes.texts.first(), u"Seçili olan kayıt silinsin mi?"_s);
        // Both tables are empty afterwards, so the header's lines went with it.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket"_s).toInt(), 0);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket_detay"_s).toInt(), 0);
        // the number stays used
        QCOMPARE(scalar(u"SELECT KFaturaNo FROM kurum"_s).toInt(), 301);
    }

    void definitionScreensAndDoubleClick()
    {
        // A purchase header, direction -1, for the double click below.
        TestDb::exec(
            m_db,
            u"INSERT INTO kpx_fatura_hareket (fatura_belge_no, gc, cari_adi) VALUES ('A-9', -1, 'Kırtasiye')"_s);
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        main.command(Cmd::OdemeTurleri)->trigger();
        auto *odeme = main.findChild<TForm_odemeturu *>();
        QVERIFY(odeme && odeme->isVisible());
        QCOMPARE(odeme->windowTitle(), u"Ödeme Türleri"_s);
        // Once the screen is open, its payment type dataset holds seven rows.
        QCOMPARE(m_dm->ZQueryOdemeTurleri->recordCount(), 7);
        odeme->close();

        main.command(Cmd::FaturaIcerigi)->trigger();
        auto *urunler = main.findChild<TForm_Urunler *>();
        QVERIFY(urunler && urunler->isVisible());
        // The product screen sets its dataset to the plain query over all products.
        QCOMPARE(m_dm->ZQuery_Urunler->sql(), u"Select * from urunler"_s);
        urunler->close();

        // a double click on a purchase invoice opens the shared screen on it, as a purchase
        main.selectNavigationGroup(TfrmAnaForm::Fatura);
        // Reopened over all invoices so the purchase row is present whatever filter the group
        // selection applied.
        Dataset *f = m_dm->ZQuery_Fatura;
        f->close();
        f->setSql(u"select * from kpx_fatura_hareket"_s);
        QVERIFY(f->open());
        const int row = f->findRow(u"fatura_belge_no"_s, u"A-9"_s);
        QVERIFY(row >= 0);
        f->setCurrentRow(row);
        // The grid's activated signal is what a double click sends; the row is made current first
        // because the screen opens on the current row.
        Q_EMIT main.grid(u"cxGridDBTableView7"_s)->activated(row);
        TForm_Faturalar *s = openScreen();
        QVERIFY(s);
        // Unlike the add command, the double click opens the screen non-modally, so it is found
        // right after the emit.
        QVERIFY(!s->isModal());
        // The direction -1 came from the purchase row, the header was put into editing, the
        // customer picker lists suppliers, and closing the screen ends the editing.
        QCOMPARE(oturum().FaturaYonu, -1);
        QVERIFY(f->isEditing());
        QCOMPARE(s->C_Cari->lookup(), m_dm->ZQuery_firmalar);
        s->close();
        QVERIFY(!f->isEditing());
    }

    // The search box: "Çıkan [GC=-1]" with "aynen" lists exactly the purchases; a
    // date column searches by the two dates, both days included.
    void searchBox()
    {
        // Three headers only: S-1 (sales) and A-1 (purchase) four days apart, and A-2 (purchase)
        // in the following month.
        TestDb::exec(m_db, u"DELETE FROM kpx_fatura_hareket"_s);
        TestDb::exec(m_db, u"INSERT INTO kpx_fatura_hareket (fatura_belge_no, gc, cari_adi, fatura_tarihi) VALUES "
                           "('S-1', 1, 'Ayşe Kaya', '2025-03-01 10:00'), ('A-1', -1, 'Kırtasiye', '2025-03-05 16:30'), "
                           "('A-2', -1, 'Kitapçı', '2025-04-02 09:00')"_s);
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.selectNavigationGroup(TfrmAnaForm::Fatura);
        auto *kolon = main.findChild<QComboBox *>(u"F_Fatura_Kolon"_s);
        auto *alan = main.findChild<QComboBox *>(u"F_Fatura_Alan"_s);
        auto *ara = main.findChild<QPushButton *>(u"B_FaturaAra"_s);
        // The search button is disabled at first; choosing a date column enables it below.
        QVERIFY(kolon && alan && ara && !ara->isEnabled());
        // Collects the document numbers of the list's current rows, sorted so the comparison
        // ignores row order.
        const auto numbers = [this] {
            QStringList l;
            for (int r = 0; r < m_dm->ZQuery_Fatura->rowCount(); ++r)
                l.append(m_dm->ZQuery_Fatura->value(r, u"fatura_belge_no"_s).toString());
            l.sort();
            return l;
        };
        kolon->setCurrentText(u"Giren-Çıkan"_s);
        // The direction column offers two fixed values with sales first; index 1 picks purchases,
        // and with the exact-match radio only A-1 and A-2 remain.
        QCOMPARE(alan->count(), 2);
        QCOMPARE(alan->currentText(), u"Giren [GC=1]"_s);
        alan->setCurrentIndex(1);
        main.findChild<QRadioButton *>(u"R_Aynen_Fatura"_s)->setChecked(true);
        ara->click();
        QCOMPARE(numbers(), (QStringList{u"A-1"_s, u"A-2"_s}));

        kolon->setCurrentText(u"Fatura Tarihi"_s);
        // A date column disables the value box and searches between the two date edits.
        QVERIFY(!alan->isEnabled() && ara->isEnabled());
        // From S-1's day to A-1's day: A-1 at 16:30 on the end day is listed, so the end day
        // counts in full, and A-2 a month later is not.
        main.findChild<QDateEdit *>(u"F_FaturaBas"_s)->setDate(QDate(2025, 3, 1));
        main.findChild<QDateEdit *>(u"F_FaturaBit"_s)->setDate(QDate(2025, 3, 5));
        ara->click();
        QCOMPARE(numbers(), (QStringList{u"A-1"_s, u"S-1"_s}));

        kolon->setCurrentText(u"Cari Adı"_s);
        // A starts-with search on the customer name matches only A-2's customer; Return in the
        // value box runs the search without the button.
        alan->setEditText(u"Kit"_s);
        main.findChild<QRadioButton *>(u"R_ile_Baslayan_Fatura"_s)->setChecked(true);
        QTest::keyClick(alan->lineEdit(), Qt::Key_Return);
        QCOMPARE(numbers(), QStringList{u"A-2"_s});
    }

    // "..." beside the customer opens a new trainee on the registration form in front
    // of the invoice screen; from the modal screen the form takes the input until it
    // is closed, then the invoice screen has it back.
    void newTraineeInFrontOfTheInvoice()
    {
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.selectNavigationGroup(TfrmAnaForm::Fatura);
        bool formInFront = false;
        bool backToInvoice = false;
        // Runs inside the modal invoice screen's event loop once trigger() below has opened it.
        QTimer::singleShot(200, this, [&] {
            TForm_Faturalar *s = openScreen();
            if (!s)
                return;
            // Scheduled before the click because the click opens the registration form and may
            // return only after the form is closed; this timer checks that the form is the active
            // modal widget, then closes it.
            QTimer::singleShot(200, this, [&, s] {
                auto *form = main.findChild<Tkpx_Kayit_Formu *>();
                formInFront = form && form->isVisible() && QApplication::activeModalWidget() == form;
                if (form)
                    form->close();
                // After the form closes, the invoice screen must be the active modal widget again;
                // closing it lets trigger() return.
                QTimer::singleShot(100, this, [&, s] {
                    backToInvoice = QApplication::activeModalWidget() == s && s->isVisible();
                    s->close();
                });
            });
            click(*s, u"..."_s);
        });
        main.command(Cmd::FaturaEkle)->trigger();
        QVERIFY(formInFront);
        QVERIFY(backToInvoice);
        // A form kept for the next use is an ordinary window again.
        if (auto *form = main.findChild<Tkpx_Kayit_Formu *>())
            QCOMPARE(form->windowModality(), Qt::NonModal);
    }
};

// Generates main, which creates the application object the widgets need and runs the private slots
// as test cases.
QTEST_MAIN(TestInvoiceArea)
#include "tst_invoicearea.moc"
