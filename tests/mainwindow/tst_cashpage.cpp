/*
 * Drives the Kasa page of the real main window against a test database and a settings folder set
 * up once in initTestCase. Before each test, init empties the kasa table and the recorded message
 * boxes, so every test builds its own rows with cashRow and opens a new window on them. Checks go
 * through widgets found by object name or caption, through the rows loaded in ZQuery_Kasa as
 * listedNames reads them, and through the table, the printed PDF and the settings file. Questions
 * get replies queued on the message box watcher, and text input goes through answerInput, which
 * must be armed before the click that opens the dialog.
 */
#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "report/PdfTools.h"
#include "session/Oturum.h"
#include "support/MainWindowTest.h"
#include "support/MessageBoxWatcher.h"
#include "support/OfficeScreen.h"
#include "support/PreviewPdf.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The "Kasa" page of the main window as the office uses it: the carry-over and its
// record, the lists of the navigation panel, the search and the footer.
class TestCashPage : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    // Records the text of each message box shown and holds the queued replies to questions. init
    // clears both.
    MessageBoxWatcher *m_boxes = nullptr;

    // Inserts one kasa row and returns its id. The database computes kalan_tutari as giris minus
    // cikis, which is why both amounts are bound twice, and the subject is always 'Kurs'. A failed
    // insert aborts the run with qFatal, since QVERIFY cannot be used in a function that returns a
    // value.
    int cashRow(const QString &isimsoy, const QString &odemeTipi, const QString &giris, const QString &cikis,
                const QDate &tarih, const QVariant &silindiMi = u"Hayır"_s, const QString &saat = u"10:00:00"_s,
                const QString &tip = u"Kasa Girişi"_s)
    {
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO kasa (tarih, saat, islem_tipi, odeme_tipi, giris_tutari, cikis_tutari, "
                  "kalan_tutari, SilindiMi, isimsoy, islem_konusu) VALUES (?, ?, ?, ?, ?, ?, ? - ?, ?, ?, 'Kurs')"_s);
        for (const QVariant &v : {QVariant(tarih), QVariant(saat), QVariant(tip), QVariant(odemeTipi),
                                  QVariant(giris), QVariant(cikis), QVariant(giris), QVariant(cikis), silindiMi,
                                  QVariant(isimsoy)})
            q.addBindValue(v);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        return q.lastInsertId().toInt();
    }

    // Reads isimsoy of each loaded row in the order the query holds them, so comparisons also
    // check the sorting.
    QStringList listedNames() const
    {
        QStringList l;
        for (int r = 0; r < m_dm->ZQuery_Kasa->rowCount(); ++r)
            l.append(m_dm->ZQuery_Kasa->value(r, u"isimsoy"_s).toString());
        return l;
    }

    // Aborts the run when no child has that object name, so callers never get a null pointer.
    template <typename W> W *child(TfrmAnaForm &main, const QString &name)
    {
        W *w = main.findChild<W *>(name);
        if (!w)
            qFatal("no %s", qPrintable(name));
        return w;
    }

    // A button of the "Kasa" navigation panel by its caption.
    QPushButton *button(TfrmAnaForm &main, const QString &caption)
    {
        // Searches only the Kasa group panel of the navigation bar and matches the caption
        // exactly.
        QWidget *panel = main.navigationBar()->groupPanel(TfrmAnaForm::Kasa);
        for (QPushButton *b : panel->findChildren<QPushButton *>())
            if (b->text() == caption)
                return b;
        qFatal("no button %s", qPrintable(caption));
        return nullptr;
    }

    void openKasa(TfrmAnaForm &main)
    {
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.navigationBar()->groupButton(TfrmAnaForm::Kasa)->click();
    }

    // Types the text into the next input dialog, or cancels it when empty.
    void answerInput(const QString &text, QString *seenTitle, QString *seenDefault)
    {
        // The input dialog runs modally inside the click that opens it, so a timer polling every
        // 30 ms finds it as the active modal widget. The timer must therefore start before that
        // click. seenTitle and seenDefault are written later, so they must stay valid until the
        // dialog appears.
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [=] {
            auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            // Stops at the first dialog found, so each call answers only one dialog.
            timer->stop();
            timer->deleteLater();
            *seenTitle = d->windowTitle();
            *seenDefault = d->textValue();
            // By here the title and the offered default are already copied, before setTextValue
            // can change them.
            if (text.isEmpty()) {
                d->reject();
                return;
            }
            d->setTextValue(text);
            d->accept();
        });
        timer->start(30);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The setup helper returns the data module, fills m_db with the test connection and takes
        // m_sink. The temporary folder holds the Ayarlar files that searchChoices and
        // recordLimitStored read and check.
        m_dm = MainWindowTest::setUp(this, m_dir.path(), &m_db, &m_sink);
        m_boxes = new MessageBoxWatcher(this);
    }

    void init()
    {
        // Runs before each test and each data row: it clears the recorded texts and queued replies
        // and deletes every kasa row, so rows from one case never show in the next.
        m_boxes->clear();
        m_boxes->answers.clear();
        TestDb::exec(m_db, u"DELETE FROM kasa"_s);
    }

    // Cash 100 and card 50: the till holds 100, 150 with cards; a deleted row stops
    // counting, and deleting it again is refused without a question.
    void carryOverAndDelete()
    {
        const QDate today = QDate::currentDate();
        // Both rows are from today, and the times 09:00 and 11:00 fix the list order, latest
        // first.
        const int nakit = cashRow(u"NAKİT ÖDEYEN"_s, u"Nakit"_s, u"100"_s, u"0"_s, today, u"Hayır"_s, u"09:00:00"_s);
        cashRow(u"KARTLA ÖDEYEN"_s, u"Kredi Kartı"_s, u"50"_s, u"0"_s, today, u"Hayır"_s, u"11:00:00"_s);
        TfrmAnaForm main(*m_dm, oturum());
        openKasa(main);
        auto *devir = child<QLineEdit>(main, u"cxCurrencyEditDevirTutari"_s);
        QCheckBox *kart = nullptr;
        // The checkbox is found by its caption, and if several match, the last one wins.
        for (QCheckBox *c : main.findChildren<QCheckBox *>())
            if (c->text() == u"Kredi Kartı Dahil"_s)
                kart = c;
        QVERIFY(!kart->isChecked());
        // The carry-over counts only cash rows until the card box is ticked: 100 at first, then
        // 100 + 50 = 150.
        QCOMPARE(devir->text(), u"100,00 TL"_s);
        kart->setChecked(true);
        QCOMPARE(devir->text(), u"150,00 TL"_s);
        kart->setChecked(false);

        // the list opens on today's rows, latest first, with sums and a count below
        QCOMPARE(listedNames(), (QStringList{u"KARTLA ÖDEYEN"_s, u"NAKİT ÖDEYEN"_s}));
        DataGrid *g = main.grid(u"cxGridDBTableView6"_s);
        // QTRY retries until the footer sums match, so a footer filled after the list loads still
        // passes.
        QTRY_COMPARE(g->footerText(u"giris_tutari"_s), u"150,00 TL"_s);
        QCOMPARE(g->footerText(u"cikis_tutari"_s), u"0,00 TL"_s);
        QCOMPARE(g->footerText(u"isimsoy"_s), u"Kayıt Sayısı: 2"_s);
        // A fixed size and a short wait let the layout settle before the screenshot.
        main.resize(1366, 768);
        QTest::qWait(50);
        QVERIFY(Shots::save(&main, u"kasa.png"_s));
        QCOMPARE(g->visibleFieldsInOrder().mid(0, 4),
                 (QStringList{u"id"_s, u"saat"_s, u"tarih"_s, u"isimsoy"_s}));

        // The cash row is made current, so the delete command acts on it.
        QVERIFY(m_dm->ZQuery_Kasa->locate(u"id"_s, nakit));
        main.command(Cmd::KasaSil)->trigger();
        QTRY_COMPARE(m_boxes->texts, (QStringList{u"Seçili olan kayıt geçici silinsin mi?"_s,
                                                  u"Kayıt Geçici Olarak başarıyla silindi"_s}));
        // With its only cash row deleted, the carry-over falls to zero.
        QCOMPARE(devir->text(), u"0,00 TL"_s);
        // Deleting only marks the row Evet, and the row stays in the table.
        QCOMPARE(TestDb::scalar(m_db, u"SELECT SilindiMi FROM kasa WHERE id = ?"_s, {nakit}).toString(),
                 u"Evet"_s);

        // the deleted list shows it; a second delete only says so
        button(main, u"Silinen Kasa Hareketleri"_s)->click();
        QCOMPARE(listedNames(), QStringList{u"NAKİT ÖDEYEN"_s});
        m_boxes->clear();
        main.command(Cmd::KasaSil)->trigger();
        QTRY_COMPARE(m_boxes->texts, QStringList{u"Kayıt Zaten Silinmiş!!"_s});
        // The wait gives any late second box time to appear, so the count of one means something.
        QTest::qWait(100);
        QCOMPARE(m_boxes->texts.size(), 1);

        // the printed list is the list loaded: today's live rows with their sums
        button(main, u"Bugünkü Kasa Hareketleri"_s)->click();
        const QString pdf = QDir(m_dir.path()).filePath(u"kasa.pdf"_s);
        // An old file is removed first, so the existence check can only pass on a new print.
        QFile::remove(pdf);
        savePreviewAsPdf(this, pdf);
        main.command(Cmd::KasaYazdir)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 10000);
        Shots::savePdfPages(pdf, u"kasa-hareket"_s, true);
        const auto text = PdfTools::text(pdf);
        QVERIFY(text);
        for (const QString &s : {u"KASA HAREKET LİSTESİ"_s, u"KARTLA ÖDEYEN"_s, u"Kredi Kartı"_s,
                                 u"Toplam (1 hareket)"_s, u"50,00"_s, u"11:00"_s})
            QVERIFY2(text->contains(s), qPrintable(s + u" missing in: "_s + *text));
        // The deleted cash row stays out, and times are printed without seconds.
        QVERIFY(!text->contains(u"NAKİT ÖDEYEN"_s));
        QVERIFY2(!text->contains(u"11:00:00"_s), qPrintable(*text));
    }

    // "Devir Mutabakatı Ekle" stores the amount shown and the description given;
    // cancelling the description keeps "DEVİR BİLGİSİ"; "Hayır" stores nothing.
    void carryOverRecord_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("typed") << true << u"AY SONU SAYIMI"_s << u"AY SONU SAYIMI"_s;
        QTest::newRow("cancelled keeps the default") << true << QString() << u"DEVİR BİLGİSİ"_s;
        QTest::newRow("answered no") << false << QString() << QString();
    }
    void carryOverRecord()
    {
        QFETCH(bool, yes);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QDate today = QDate::currentDate();
        // The rows are three days and one day back, so the carry-over counts past days too: 1234.5
        // − 34.25 = 1200.25, shown as 1.200,25 TL.
        cashRow(u"GİREN"_s, u"Nakit"_s, u"1234.5"_s, u"0"_s, today.addDays(-3));
        cashRow(u"ÇIKAN"_s, u"Nakit"_s, u"0"_s, u"34.25"_s, today.addDays(-1), u"Hayır"_s, u"10:00:00"_s,
                u"Kasa Çıkışı"_s);
        TfrmAnaForm main(*m_dm, oturum());
        openKasa(main);
        QCOMPARE(child<QLineEdit>(main, u"cxCurrencyEditDevirTutari"_s)->text(), u"1.200,25 TL"_s);
        QString title, shownDefault;
        // The input answer is armed only for yes, because the no case expects no dialog.
        if (yes)
            answerInput(typed, &title, &shownDefault);
        // Queues the reply to the confirmation question that the click raises.
        m_boxes->answers = {yes};
        child<QPushButton>(main, u"DevirMutabakatiEkle"_s)->click();
        QTRY_COMPARE(m_boxes->texts, QStringList{u"Kasa Devri Kaydı eklenecektir, eminmisiniz?"_s});
        QSqlQuery q(m_db);
        QVERIFY(q.exec(u"SELECT islem_aciklamasi, giris_tutari, cikis_tutari, devir_miktar, odeme_tipi, "
                       "tarih, SilindiMi FROM kasa WHERE islem_tipi = 'Kasa Devir'"_s));
        if (!yes) {
            QVERIFY(!q.next());
            return;
        }
        QCOMPARE(title, u"Kasa Devir Açıklama"_s);
        QCOMPARE(shownDefault, u"DEVİR BİLGİSİ"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), stored);
        // The record moves no money in or out. The shown 1200.25 goes to devir_miktar, as a live
        // cash row dated today.
        QCOMPARE(q.value(1).toDouble(), 0.0);
        QCOMPARE(q.value(2).toDouble(), 0.0);
        QCOMPARE(q.value(3).toDouble(), 1200.25);
        QCOMPARE(q.value(4).toString(), u"Nakit"_s);
        QCOMPARE(q.value(5).toDate(), today);
        QCOMPARE(q.value(6).toString(), u"Hayır"_s);
        // Exactly one carry-over record is written per click.
        QVERIFY(!q.next());
        // today's list shows the new record
        QVERIFY(listedNames().size() == 1 && m_dm->ZQuery_Kasa->text(u"islem_tipi"_s) == u"Kasa Devir"_s);
    }

    // The six lists of "Kasa Gösterimi" and a calendar day.
    void displayLists_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("names");
        // Today's lists hold the four live rows of today. The deleted row stays out of every list
        // except its own.
        QTest::newRow("today") << u"Bugünkü Kasa Hareketleri"_s
                               << QStringList{u"BUGÜN NAKİT"_s, u"BUGÜN KART"_s, u"BUGÜN VERESİYE"_s,
                                              u"BUGÜN İŞARETSİZ"_s};
        // All leaves out the deleted row and sorts by date ascending, then by time descending
        // within a day. So yesterday's 18:00 comes before 08:00, and today runs from 09:50 down to
        // 09:00.
        QTest::newRow("all, by date then latest first")
            << u"Tümü"_s
            << QStringList{u"DÜN AKŞAM"_s, u"DÜN SABAH"_s, u"BUGÜN İŞARETSİZ"_s, u"BUGÜN VERESİYE"_s,
                           u"BUGÜN KART"_s, u"BUGÜN NAKİT"_s};
        // Cash takes only live Nakit rows, so the Veresiye and card rows are left out.
        QTest::newRow("cash") << u"Bugünkü Nakit Hareketleri"_s
                              << QStringList{u"BUGÜN NAKİT"_s, u"BUGÜN İŞARETSİZ"_s};
        QTest::newRow("card") << u"Bugünkü Kredi Kartı Hareketleri"_s << QStringList{u"BUGÜN KART"_s};
        QTest::newRow("on credit") << u"Bugünkü Veresiye Hareketleri"_s << QStringList{u"BUGÜN VERESİYE"_s};
        QTest::newRow("deleted") << u"Silinen Kasa Hareketleri"_s << QStringList{u"SİLİNMİŞ"_s};
        QTest::newRow("calendar day") << u"calendar"_s << QStringList{u"DÜN AKŞAM"_s, u"DÜN SABAH"_s};
    }
    void displayLists()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, names);
        const QDate today = QDate::currentDate();
        cashRow(u"DÜN SABAH"_s, u"Nakit"_s, u"10"_s, u"0"_s, today.addDays(-1), u"Hayır"_s, u"08:00:00"_s);
        cashRow(u"DÜN AKŞAM"_s, u"Nakit"_s, u"10"_s, u"0"_s, today.addDays(-1), u"Hayır"_s, u"18:00:00"_s);
        cashRow(u"BUGÜN NAKİT"_s, u"Nakit"_s, u"10"_s, u"0"_s, today, u"Hayır"_s, u"09:00:00"_s);
        cashRow(u"BUGÜN KART"_s, u"Kredi Kartı"_s, u"10"_s, u"0"_s, today, u"Hayır"_s, u"09:30:00"_s);
        cashRow(u"BUGÜN VERESİYE"_s, u"Veresiye"_s, u"10"_s, u"0"_s, today, u"Hayır"_s, u"09:40:00"_s);
        // a row never marked is a live row
        cashRow(u"BUGÜN İŞARETSİZ"_s, u"Nakit"_s, u"10"_s, u"0"_s, today, QVariant(), u"09:50:00"_s);
        cashRow(u"SİLİNMİŞ"_s, u"Nakit"_s, u"10"_s, u"0"_s, today, u"Evet"_s);
        TfrmAnaForm main(*m_dm, oturum());
        openKasa(main);
        if (item == u"calendar"_s) {
            auto *cal = child<QCalendarWidget>(main, u"kasa_Takvim"_s);
            // setSelectedDate does not emit clicked, so the test emits that signal by hand to load
            // the chosen day.
            cal->setSelectedDate(today.addDays(-1));
            Q_EMIT cal->clicked(today.addDays(-1));
            // Yesterday's two rows, latest first.
            QCOMPARE(listedNames(), names);
            button(main, u"[ Bugüne Git ]"_s)->click();
            QCOMPARE(cal->selectedDate(), today);
            // Bugüne Git returns to today and its four live rows, with the deleted row left out.
            QCOMPARE(listedNames().size(), 4);
            return;
        }
        button(main, item)->click();
        QStringList got = listedNames();
        // lists without an order come in the server's order
        if (item.startsWith(u"Bugünkü"_s)) {
            got.sort();
            names.sort();
        }
        QCOMPARE(got, names);
    }

    // The search: a column and a value or two dates, deleted rows never listed.
    void search_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("fromDay"); // day of the month, or 0 for the value search
        QTest::addColumn<int>("toDay");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("month, newest first")
            << u"Tarih"_s << QString() << QString() << 1 << 31
            << QStringList{u"AY SONU"_s, u"AY ORTASI ÖĞLEN"_s, u"AY ORTASI SABAH"_s, u"AY BAŞI"_s};
        // A start after the end finds nothing rather than swapping the dates.
        QTest::newRow("range ending before it starts") << u"Tarih"_s << QString() << QString() << 20 << 10
                                                       << QStringList{};
        // An exact amount matches only the live row with giris 250. The deleted 250 and the 250
        // paid out are not found.
        QTest::newRow("amount as typed") << u"Giriş Tutarı"_s << u"250"_s << u"R_Aynen_Kasa"_s << 0 << 0
                                         << QStringList{u"AY ORTASI SABAH"_s};
        // A decimal comma is read as a decimal point, so 99,5 finds 99.5.
        QTest::newRow("amount with kuruş") << u"Giriş Tutarı"_s << u"99,5"_s << u"R_Aynen_Kasa"_s << 0 << 0
                                           << QStringList{u"AY BAŞI"_s};
        QTest::newRow("amount not a number") << u"Giriş Tutarı"_s << u"elli"_s << u"R_Aynen_Kasa"_s << 0 << 0
                                             << QStringList{};
        // Containing 250 matches both 1250 and 250.
        QTest::newRow("amount containing") << u"Giriş Tutarı"_s << u"250"_s << u"R_Icinde_olan_Kasa"_s << 0 << 0
                                           << QStringList{u"AY SONU"_s, u"AY ORTASI SABAH"_s};
        // Both rows are on the same day, so the noon row comes before the morning one.
        QTest::newRow("name starting") << u"Adı Soyadı"_s << u"AY ORTASI"_s << u"R_ile_Baslayan_Kasa"_s << 0
                                       << 0 << QStringList{u"AY ORTASI ÖĞLEN"_s, u"AY ORTASI SABAH"_s};
        QTest::newRow("name exactly") << u"Adı Soyadı"_s << u"AY BAŞI"_s << u"R_Aynen_Kasa"_s << 0 << 0
                                      << QStringList{u"AY BAŞI"_s};
        QTest::newRow("kind") << u"İşlem Tipi"_s << u"Kasa Çıkışı"_s << u"R_Aynen_Kasa"_s << 0 << 0
                              << QStringList{u"AY ORTASI ÖĞLEN"_s};
    }
    void search()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, mode);
        QFETCH(int, fromDay);
        QFETCH(int, toDay);
        QFETCH(QStringList, names);
        // A fixed month makes day numbers 1 to 31 valid dates. Rows in the months around it and
        // one deleted row of 250 must never be found.
        const QDate month(2025, 3, 1);
        cashRow(u"AY BAŞI"_s, u"Nakit"_s, u"99.5"_s, u"0"_s, month);
        cashRow(u"AY ORTASI SABAH"_s, u"Nakit"_s, u"250"_s, u"0"_s, month.addDays(14), u"Hayır"_s, u"08:00:00"_s);
        cashRow(u"AY ORTASI ÖĞLEN"_s, u"Nakit"_s, u"0"_s, u"250"_s, month.addDays(14), u"Hayır"_s, u"12:00:00"_s,
                u"Kasa Çıkışı"_s);
        cashRow(u"AY SONU"_s, u"Nakit"_s, u"1250"_s, u"0"_s, QDate(2025, 3, 31));
        cashRow(u"ÖNCEKİ AY"_s, u"Nakit"_s, u"7"_s, u"0"_s, QDate(2025, 2, 28));
        cashRow(u"SONRAKİ AY"_s, u"Nakit"_s, u"8"_s, u"0"_s, QDate(2025, 4, 1));
        cashRow(u"AY SİLİNEN"_s, u"Nakit"_s, u"250"_s, u"0"_s, month.addDays(3), u"Evet"_s);
        TfrmAnaForm main(*m_dm, oturum());
        openKasa(main);
        auto *kolon = child<QComboBox>(main, u"K_Kasa_Kolon"_s);
        auto *alan = child<QComboBox>(main, u"K_Kasa_Alan"_s);
        auto *ara = child<QPushButton>(main, u"K_KasaAra"_s);
        auto *bas = child<QDateEdit>(main, u"K_KasaBas"_s);
        QCOMPARE(kolon->currentIndex(), -1);
        QVERIFY(!ara->isEnabled() && !alan->isEnabled() && !bas->isEnabled());
        kolon->setCurrentText(column);
        // A date column enables the date pair and disables the value box, and any other column
        // does the reverse.
        QCOMPARE(bas->isEnabled(), fromDay > 0);
        QCOMPARE(alan->isEnabled(), fromDay == 0);
        if (fromDay > 0) {
            QVERIFY(ara->isEnabled());
            bas->setDate(QDate(2025, 3, fromDay));
            child<QDateEdit>(main, u"K_KasaBit"_s)->setDate(QDate(2025, 3, toDay));
            ara->click();
        } else {
            // An empty value keeps the search button disabled, and typing a value enables it.
            alan->setEditText(QString());
            QVERIFY(!ara->isEnabled());
            child<QRadioButton>(main, mode)->setChecked(true);
            alan->setEditText(value);
            QVERIFY(ara->isEnabled());
            // Enter in the value box searches too
            QTest::keyClick(alan->lineEdit(), Qt::Key_Return);
        }
        QCOMPARE(listedNames(), names);
    }

    // The value box offers the kinds, or the lines of the list files; a missing
    // file offers nothing.
    void searchChoices()
    {
        // The list files in the test folder's Ayarlar are written before the window is built.
        const QString ayarlar = QDir(m_dir.path()).filePath(u"Ayarlar"_s);
        QFile f(QDir(ayarlar).filePath(u"IslemKonulari.ini"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Lines end with CR LF, and the offered items come without those endings.
        f.write("Kurs \xc3\x9c" "creti\r\nKitap\r\n");
        f.close();
        // Removing the payment types file makes that column offer nothing.
        QFile::remove(QDir(ayarlar).filePath(u"OdemeTipleri.ini"_s));
        TfrmAnaForm main(*m_dm, oturum());
        openKasa(main);
        auto *kolon = child<QComboBox>(main, u"K_Kasa_Kolon"_s);
        auto *alan = child<QComboBox>(main, u"K_Kasa_Alan"_s);
        const auto items = [alan] {
            QStringList l;
            for (int i = 0; i < alan->count(); ++i)
                l.append(alan->itemText(i));
            return l;
        };
        kolon->setCurrentText(u"İşlem Tipi"_s);
        // Kinds are a fixed list, and the first one becomes the current value.
        QCOMPARE(items(), (QStringList{u"Kasa Girişi"_s, u"Kasa Çıkışı"_s, u"Kasa Devir"_s}));
        QCOMPARE(alan->currentText(), u"Kasa Girişi"_s);
        kolon->setCurrentText(u"İşlem Konusu"_s);
        QCOMPARE(items(), (QStringList{u"Kurs Ücreti"_s, u"Kitap"_s}));
        QCOMPARE(alan->currentText(), u"Kurs Ücreti"_s);
        kolon->setCurrentText(u"Ödeme Tipi"_s);
        QCOMPARE(items(), QStringList{});
        // With no choices the value box is empty, so the search stays disabled.
        QVERIFY(!child<QPushButton>(main, u"K_KasaAra"_s)->isEnabled());
    }

    // "Kasa Kayıt Limiti" stores the window of payment rows the trainee search reads.
    void recordLimitStored()
    {
        TfrmAnaForm main(*m_dm, oturum());
        openKasa(main);
        auto *bas = child<QSpinBox>(main, u"cxSpinEditKasaKayitLimitBaslangic"_s);
        auto *adet = child<QSpinBox>(main, u"cxSpinEditKasaKayitLimitBitis"_s);
        QCOMPARE(bas->value(), 0);
        QCOMPARE(adet->value(), 100);
        bas->setValue(20);
        adet->setValue(300);
        // A change is stored at once, both in the session and in KPX-WIN32.INI, with no save step.
        QCOMPARE(oturum().ODEME_KAYIT_BASLANGIC, 20);
        QCOMPARE(oturum().ODEME_KAYIT_BITIS, 300);
        QFile ini(QDir(m_dir.path()).filePath(u"Ayarlar/KPX-WIN32.INI"_s));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        QVERIFY2(text.contains(u"ODEME_KAYIT_BASLANGIC=20"_s) && text.contains(u"ODEME_KAYIT_BITIS=300"_s),
                 qPrintable(text));
    }
};

VN7_OFFICE_SCREEN_MAIN(TestCashPage)
#include "tst_cashpage.moc"
