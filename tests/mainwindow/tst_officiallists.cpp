/*
 * Drives the main window's balance-list commands ("ekstre.0" to "ekstre.8"), the group
 * notification, the register book and the registration form against a test database, and checks
 * which trainee rows each one loads and prints. Each test fills kursiyerler (and grub and grpdevre
 * for groups) through the insert helpers, builds a TfrmAnaForm, triggers a command by its name and
 * waits for a preview. A repeating timer counts and closes each preview, saving it to a PDF first
 * when a path is set. The loaded rows are read back from the data module's ZQuery_Kursiyerler, and
 * the printed text comes from PdfTools. init empties the three tables and restores the "Yönetici"
 * permission, so each test starts from the same state.
 */
#include "courses/CourseLists.h"
#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "report/PdfTools.h"
#include "report/screens/ReportPreviewDialog.h"
#include "session/Oturum.h"
#include "support/MainWindowTest.h"
#include "support/MessageBoxWatcher.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The official lists that choose their own rows: the balance lists of "Cari Hesap
// Ekstreleri" and the group notification to the education authority.
class TestOfficialLists : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Connection filled in by MainWindowTest::setUp; the insert helpers and the expected-row query
    // use it.
    QSqlDatabase m_db;
    // Data module created once for all tests; its queries hold the rows the last command loaded.
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    // Collects the texts of the message boxes shown; cleared before each test and before each
    // checked command.
    MessageBoxWatcher *m_boxes = nullptr;
    // Number of previews the timer has closed; reset per test and again before a counted sequence.
    int m_previews = 0;

    // Inserts one trainee from its totals, paid amount, continuation state, legal-pursuit flag,
    // the SertifikaAlabilir flag given as listede, and the deleted flag; a null QVariant binds as
    // SQL NULL, so a column can be left empty. A failed insert aborts the whole run with qFatal
    // instead of failing one test.
    void trainee(const QString &ad, const QVariant &toplam, const QVariant &odenen, const QString &devam,
                 const QVariant &yasal, const QVariant &listede, const QVariant &silindi = QVariant())
    {
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO kursiyerler (CuzdanAdiSoyadi, ToplamKursUcreti, OdenenKursUcreti, "
                  "KursDevamDurumu, YasalTakipteMi, SertifikaAlabilir, KaydiSilindi) VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
        // Values are bound in the same order as the column list above, so both must change
        // together.
        for (const QVariant &v : {QVariant(ad), toplam, odenen, QVariant(devam), yasal, listede, silindi})
            q.addBindValue(v);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }

    // Inserts a group member with its registration number, course state, definite/provisional flag
    // ("1" or "0" here) and deleted flag.
    void groupMember(int grup, int kayitNo, const QString &ad, const QString &durum, const QString &kesin,
                     const QVariant &silindi)
    {
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO kursiyerler (GrupKayitNo, OgrenciKayitNo, CuzdanAdiSoyadi, KursDurumu, "
                  "KursDurumuKesinGecici, KaydiSilindi) VALUES (?, ?, ?, ?, ?, ?)"_s);
        for (const QVariant &v : {QVariant(grup), QVariant(kayitNo), QVariant(ad), QVariant(durum), QVariant(kesin),
                                  silindi})
            q.addBindValue(v);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }

    // Reads CuzdanAdiSoyadi from every row the trainee query now holds; sorting by default makes
    // comparisons ignore the order the list query used.
    QStringList listedNames(bool sorted = true) const
    {
        QStringList l;
        for (int r = 0; r < m_dm->ZQuery_Kursiyerler->rowCount(); ++r)
            l.append(m_dm->ZQuery_Kursiyerler->value(r, u"CuzdanAdiSoyadi"_s).toString());
        if (sorted)
            l.sort();
        return l;
    }

    // Cleared again when a preview is saved, so only one preview goes to each path.
    QString m_savePdf; // the next preview is saved here first

    // Closes every report preview, counting them.
    void watchPreviews()
    {
        // Parented to the test object and started once, it polls every 30 ms for the whole run;
        // the return handles at most one visible preview per tick.
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *p = qobject_cast<ReportPreviewDialog *>(w);
                if (p && p->isVisible()) {
                    ++m_previews;
                    if (!m_savePdf.isEmpty())
                        p->savePdf(std::exchange(m_savePdf, QString()));
                    // Saving comes before reject, so the PDF exists by the time the dialog closes.
                    p->reject();
                    return;
                }
            }
        });
        timer->start(30);
    }

private Q_SLOTS:
    // One data module, one box watcher and one preview timer serve every test.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_dm = MainWindowTest::setUp(this, m_dir.path(), &m_db, &m_sink);
        m_boxes = new MessageBoxWatcher(this);
        watchPreviews();
    }

    // The permission is restored because debtorsPrintedAndGuarded switches it to "Kısıtlı".
    void init()
    {
        m_boxes->clear();
        m_previews = 0;
        oturum().YazmaIzni = u"Yönetici"_s;
        TestDb::exec(m_db, u"DELETE FROM kursiyerler"_s);
        TestDb::exec(m_db, u"DELETE FROM grub"_s);
        TestDb::exec(m_db, u"DELETE FROM grpdevre"_s);
    }

    // Each balance list gives exactly its trainees; the balance flag is put back.
    void balanceLists_data()
    {
        // List 4, for example, triggers the command "ekstre.4".
        QTest::addColumn<int>("list"); // position in "Cari Hesap Ekstreleri"
        QTest::addColumn<QStringList>("names");
        const QString devam = u"DEVAM BORÇLU"_s, bitti = u"BİTTİ BORÇLU"_s, baslamadi = u"BAŞLAMADI BORÇLU"_s,
                      yasal = u"YASAL TAKİPTE"_s, alacakli = u"ALACAKLI"_s, bakiyesiz = u"BAKİYESİZ"_s,
                      silinmis = u"SİLİNMİŞ BORÇLU"_s;
        // The deleted trainee with a debt is still expected in the continuing list and in the
        // all-debtors list.
        QTest::newRow("continuing groups") << 0 << QStringList{devam, silinmis};
        QTest::newRow("finished groups") << 1 << QStringList{bitti};
        QTest::newRow("groups not started") << 2 << QStringList{baslamadi};
        QTest::newRow("legal pursuit") << 3 << QStringList{yasal};
        // ÖDENENİ BOŞ, whose paid amount is NULL, is expected in no list except "all A-Z".
        QTest::newRow("all debtors") << 4 << QStringList{devam, bitti, baslamadi, yasal, silinmis};
        // ALACAKLI GİZLİ pays as much as ALACAKLI but has the listed flag "Hayır", so it is left
        // out.
        QTest::newRow("creditors") << 5 << QStringList{alacakli};
        // BAKİYESİZ GİZLİ has a NULL listed flag and is left out as well.
        QTest::newRow("zero balance") << 6 << QStringList{bakiyesiz};
        QStringList all{devam,    bitti,    baslamadi,         yasal,       alacakli, u"ALACAKLI GİZLİ"_s,
                        bakiyesiz, u"BAKİYESİZ GİZLİ"_s, u"ÖDENENİ BOŞ"_s, silinmis};
        // All ten trainees, including the hidden, the NULL-paid and the deleted ones.
        QTest::newRow("all A-Z") << 7 << all;
    }
    void balanceLists()
    {
        QFETCH(int, list);
        QFETCH(QStringList, names);
        // The expected lists follow total minus paid: 1000 − 400 = 600 owed here, 1000 − 1200
        // makes a creditor, and 1000 − 1000 a zero balance.
        trainee(u"DEVAM BORÇLU"_s, 1000, 400, u"Devam Ediyor"_s, QVariant(), u"Evet"_s);
        trainee(u"BİTTİ BORÇLU"_s, 1000, 0, u"Bitti"_s, u"Hayır"_s, u"Evet"_s);
        // an empty flag is "not under legal pursuit" too
        trainee(u"BAŞLAMADI BORÇLU"_s, 500, 100, u"Başlamadı"_s, u""_s, u"Hayır"_s);
        // Continuing with a debt but under legal pursuit: expected only in the legal-pursuit and
        // all-debtors lists, not among the continuing groups.
        trainee(u"YASAL TAKİPTE"_s, 1000, 200, u"Devam Ediyor"_s, u"Evet"_s, u"Evet"_s);
        trainee(u"ALACAKLI"_s, 1000, 1200, u"Bitti"_s, QVariant(), u"Evet"_s);
        trainee(u"ALACAKLI GİZLİ"_s, 1000, 1200, u"Bitti"_s, QVariant(), u"Hayır"_s);
        trainee(u"BAKİYESİZ"_s, 1000, 1000, u"Bitti"_s, QVariant(), u"Evet"_s);
        trainee(u"BAKİYESİZ GİZLİ"_s, 1000, 1000, u"Bitti"_s, QVariant(), QVariant());
        trainee(u"ÖDENENİ BOŞ"_s, 1000, QVariant(), u"Devam Ediyor"_s, QVariant(), u"Evet"_s);
        trainee(u"SİLİNMİŞ BORÇLU"_s, 800, 0, u"Devam Ediyor"_s, QVariant(), u"Evet"_s, u"Evet"_s);
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // after the window has read the options
        oturum().OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Hayır"_s;
        // The command name comes from the row's list position.
        QAction *a = main.command(u"ekstre.%1"_s.arg(list));
        QVERIFY(a && a->isEnabled());
        a->trigger();
        // Waits until the timer has seen and closed exactly one preview.
        QTRY_COMPARE(m_previews, 1);
        names.sort();
        QCOMPARE(listedNames(), names);
        QCOMPARE(oturum().OTOMATIKBAKIYEHESAPLAMAKULLAN, u"Hayır"_s);
        // No list may show a message box.
        QCOMPARE(m_boxes->texts, QStringList{});

        // "Sorgulanmış Liste" prints what is loaded, re-querying nothing
        TestDb::exec(m_db, u"DELETE FROM kursiyerler"_s);
        // The table is empty by now, so getting the same names back shows this command printed the
        // rows already loaded.
        main.command(u"ekstre.8"_s)->trigger();
        QTRY_COMPARE(m_previews, 2);
        QCOMPARE(listedNames(), names);
    }

    // The printed debtor list names its rows; a restricted user gets no list at all.
    void debtorsPrintedAndGuarded()
    {
        // 1500 − 250.5 leaves a debt; the amounts are expected in Turkish format, with a thousands
        // dot and a decimal comma: "1.500,00" and "250,50".
        trainee(u"GÜLŞEN ÖZDOĞAN"_s, 1500, 250.5, u"Devam Ediyor"_s, QVariant(), u"Evet"_s);
        // Paid in full, so no debt: missing from the list, which leaves "Toplam (1 kişi)".
        trainee(u"ÇAĞRI IŞIK"_s, 900, 900, u"Devam Ediyor"_s, QVariant(), u"Evet"_s);
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QString pdf = QDir(m_dir.path()).filePath(u"borclular.pdf"_s);
        QFile::remove(pdf);
        m_savePdf = pdf;
        main.command(u"ekstre.4"_s)->trigger();
        // A 10 s timeout allows for rendering and writing the PDF.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 10000);
        Shots::savePdfPages(pdf, u"borclular"_s, true);
        const auto text = PdfTools::text(pdf);
        QVERIFY(text);
        for (const QString &s : {u"BORÇLULAR LİSTESİ (TÜMÜ)"_s, u"GÜLŞEN ÖZDOĞAN"_s, u"1.500,00"_s, u"250,50"_s,
                                 u"Toplam (1 kişi)"_s})
            QVERIFY2(text->contains(s), qPrintable(s + u" missing in: "_s + *text));
        QVERIFY(!text->contains(u"ÇAĞRI"_s));

        // "Kursiyer Kayıt Formu" prints the current trainee of the list as it stands
        const QString form = QDir(m_dir.path()).filePath(u"kayitformu.pdf"_s);
        QFile::remove(form);
        m_savePdf = form;
        // Only GÜLŞEN ÖZDOĞAN was loaded by the debtor list, so the form must carry that name.
        main.command(Cmd::KursiyerKayitFormu)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(form), 10000);
        QVERIFY2(PdfTools::text(form).value_or(QString()).contains(u"GÜLŞEN ÖZDOĞAN"_s),
                 qPrintable(PdfTools::text(form).value_or(QString())));

        oturum().YazmaIzni = u"Kısıtlı"_s;
        m_previews = 0;
        // Closed so the check below can show that no refused command reopened it.
        m_dm->ZQuery_Kursiyerler->close();
        // All nine balance commands, the loaded-list print included, must be refused with the same
        // single box.
        for (int i = 0; i <= 8; ++i) {
            m_boxes->clear();
            main.command(u"ekstre.%1"_s.arg(i))->trigger();
            QTRY_COMPARE(m_boxes->texts, QStringList{u"Yetkisiz erişim!"_s});
        }
        m_boxes->clear();
        main.command(Cmd::KasaHareketListesi)->trigger();
        QTRY_COMPARE(m_boxes->texts, QStringList{u"Yetkisiz erişim!"_s});
        QVERIFY(!m_dm->ZQuery_Kursiyerler->isOpen());
        QCOMPARE(m_previews, 0);
        // the register book and the registration form are no balance lists: they print
        main.command(Cmd::KutukDefteri)->trigger();
        // The counter was reset to 0 above, so these two prints count 1 and 2.
        QTRY_COMPARE(m_previews, 1);
        main.command(Cmd::KursiyerKayitFormu)->trigger();
        QTRY_COMPARE(m_previews, 2);
    }

    // One teacher's groups 3, 7 and 9 and a group of provisional trainees only.
    void groupNotification_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("previous");
        // Groups 3, 7 and 9 all have teacher 5 and follow each other in date order, so the
        // previous group is the one just before in that chain; the first has none.
        QTest::newRow("first group: no earlier one")
            << 3 << QStringList{u"AYŞE ÜÇ"_s} << u"Yalnız 1 (Bir) kişiden ibaret olduğu tasdik olunur."_s << QString();
        QTest::newRow("second group: the first")
            << 7 << QStringList{u"BİRİNCİ KESİN"_s, u"İKİNCİ KESİN"_s}
            << u"Yalnız 2 (İki) kişiden ibaret olduğu tasdik olunur."_s << u"2024-A ,05.02.2024 - 30.04.2024"_s;
        // Group 7 has a NULL end date, so nothing follows the dash; only provisional trainees
        // leave "0 (Sıfır)".
        QTest::newRow("third group: the second")
            << 9 << QStringList{} << u"Yalnız 0 (Sıfır) kişiden ibaret olduğu tasdik olunur."_s
            << u"2024-B ,06.05.2024 - "_s;
    }
    void groupNotification()
    {
        QFETCH(int, group);
        QFETCH(QStringList, listed);
        QFETCH(QString, sentence);
        QFETCH(QString, previous);
        TestDb::exec(m_db, u"INSERT INTO grpdevre (GrupDevresiKno, GrupKisaAdDevresi) VALUES "
                           "(1, '2024-A'), (2, '2024-B'), (3, '2025-A')"_s);
        // GKisaAdDevresi points at grpdevre's GrupDevresiKno. Group 8 belongs to teacher 6 and its
        // dates fall between groups 7 and 9, so group 9 expecting group 7 as its previous shows
        // other teachers' groups are passed over.
        TestDb::exec(m_db, u"INSERT INTO grub (GKNo, GResmiOgretmen, GDerseGirenOgretmen, GKisaAdDevresi, "
                           "GKursBaslamaTarihi, GKursBitisTarihi) VALUES "
                           "(3, 5, 5, 1, '2024-02-05', '2024-04-30'), (7, 5, 5, 2, '2024-05-06', NULL), "
                           "(9, 5, 5, 3, '2025-01-06', '2025-03-28'), (8, 6, 6, 3, '2024-06-01', '2024-07-01')"_s);
        groupMember(3, 1, u"AYŞE ÜÇ"_s, u"Resmi"_s, u"1"_s, QVariant());
        // The deleted flag "Hayır" counts as kept; numbers 20 and 10 are inserted in reverse so
        // the print has to order them by registration number.
        groupMember(7, 20, u"İKİNCİ KESİN"_s, u"Resmi"_s, u"1"_s, u"Hayır"_s);
        groupMember(7, 10, u"BİRİNCİ KESİN"_s, u"Resmi"_s, u"1"_s, QVariant());
        // Provisional ("0"), private ("Özel") and deleted members of group 7 must not be printed.
        groupMember(7, 11, u"GEÇİCİ KAYIT"_s, u"Resmi"_s, u"0"_s, QVariant());
        groupMember(7, 12, u"ÖZEL ÖĞRENCİ"_s, u"Özel"_s, u"1"_s, QVariant());
        groupMember(7, 13, u"SİLİNEN KESİN"_s, u"Resmi"_s, u"1"_s, u"Evet"_s);
        groupMember(9, 30, u"SADECE GEÇİCİ"_s, u"Resmi"_s, u"0"_s, QVariant());
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // after the window has read the options
        oturum().OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Hayır"_s;
        // Reopened so the query reads the terms inserted above.
        m_dm->ZQuery_GrpDevre->close();
        QVERIFY(m_dm->ZQuery_GrpDevre->open());
        m_dm->ZQuery_Grublar->close();
        QVERIFY(openGroup(*m_dm, group));
        const QString pdf = QDir(m_dir.path()).filePath(u"bildirim%1.pdf"_s.arg(group));
        QFile::remove(pdf);
        m_savePdf = pdf;
        main.command(Cmd::YazdirGrupBildirimi)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 10000);
        Shots::savePdfPages(pdf, u"bildirim%1"_s.arg(group), true);
        const auto text = PdfTools::text(pdf);
        QVERIFY(text);
        // Newlines become spaces because the extracted text can break the sentence over lines.
        const QString flat = QString(*text).replace(u'\n', u' ');
        QVERIFY2(flat.contains(sentence), qPrintable(flat));
        for (const QString &n : listed)
            QVERIFY2(text->contains(n), qPrintable(n + u" missing in: "_s + *text));
        for (const QString &n : {u"GEÇİCİ KAYIT"_s, u"ÖZEL ÖĞRENCİ"_s, u"SİLİNEN KESİN"_s, u"SADECE GEÇİCİ"_s})
            QVERIFY2(!text->contains(n), qPrintable(n));
        if (listed.size() == 2)
            QVERIFY(text->indexOf(listed[0]) < text->indexOf(listed[1]));
        if (!previous.isEmpty())
            QVERIFY2(flat.contains(previous), qPrintable(flat));
        // The previous-group text is also written to the group record, which is left in editing
        // mode.
        QCOMPARE(m_dm->ZQuery_Grublar->value(u"GKurs_Ogretmenin_Bir_Onceki_Grup_Bilgileri"_s).toString(), previous);
        QVERIFY(m_dm->ZQuery_Grublar->isEditing());

        // afterwards: the group's not-deleted trainees, the flag as it was
        QStringList expected;
        // Unlike the printed notice, the loaded list holds every non-deleted member of the group,
        // provisional and private ones included; COALESCE counts a NULL flag as not deleted.
        QSqlQuery q(m_db);
        q.prepare(u"SELECT CuzdanAdiSoyadi FROM kursiyerler WHERE GrupKayitNo = ? "
                  "AND COALESCE(KaydiSilindi, '') <> 'Evet'"_s);
        q.addBindValue(group);
        QVERIFY(q.exec());
        while (q.next())
            expected.append(q.value(0).toString());
        expected.sort();
        QCOMPARE(listedNames(), expected);
        QCOMPARE(oturum().OTOMATIKBAKIYEHESAPLAMAKULLAN, u"Hayır"_s);
        // Discards the unsaved edit to the group record.
        m_dm->ZQuery_Grublar->cancel();
    }

    // The register book: one row per registration number, with its photo, deleted
    // trainees and those without a number left out.
    void registerBook()
    {
        QSqlQuery q(m_db);
        // 1002 is inserted before 1001 so the book has to order by number; the unnumbered and the
        // deleted trainees must not be printed.
        const QList<std::tuple<QVariant, QString, QString, QVariant>> rows{
            {1002, u"ZEYNEP ŞAHİN"_s, u"11111111110"_s, QVariant()},
            {1001, u"ÖMER ÇELİK"_s, u"22222222220"_s, QVariant()},
            {QVariant(), u"NUMARASIZ"_s, u"33333333330"_s, QVariant()},
            {1003, u"SİLİNMİŞ KİŞİ"_s, u"44444444440"_s, u"Evet"_s}};
        for (const auto &[no, ad, tc, silindi] : rows) {
            QVERIFY(q.prepare(u"INSERT INTO kursiyerler (OgrenciKayitNo, CuzdanAdiSoyadi, CuzdanTCKimlikNo, "
                              "CuzdanDogumYeri, KaydiSilindi) VALUES (?, ?, ?, 'ISPARTA', ?)"_s));
            for (const QVariant &v : {no, QVariant(ad), QVariant(tc), silindi})
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        // A small picture is drawn in memory, encoded as PNG and linked to ÖMER ÇELİK by his
        // identity number.
        QImage photo(120, 160, QImage::Format_RGB32);
        photo.fill(QColor(40, 90, 160));
        QPainter(&photo).fillRect(30, 30, 60, 70, QColor(240, 200, 160));
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        photo.save(&buf, "PNG");
        // init leaves this table alone, so it is emptied here.
        TestDb::exec(m_db, u"DELETE FROM kursiyerler_resimler"_s);
        QVERIFY(q.prepare(u"INSERT INTO kursiyerler_resimler (sbTCKimlikNo, Resim1) VALUES ('22222222220', ?)"_s));
        q.addBindValue(png);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));

        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QString pdf = QDir(m_dir.path()).filePath(u"kutuk.pdf"_s);
        QFile::remove(pdf);
        m_savePdf = pdf;
        main.command(Cmd::KutukDefteri)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 10000);
        Shots::savePdfPages(pdf, u"kutuk"_s, true);
        const auto text = PdfTools::text(pdf);
        QVERIFY(text);
        QVERIFY2(text->contains(u"KURSİYER KÜTÜK DEFTERİ"_s), qPrintable(*text));
        // 1001 is printed before 1002, although it was inserted later.
        QVERIFY(text->indexOf(u"ÖMER ÇELİK"_s) >= 0 && text->indexOf(u"ÖMER ÇELİK"_s) < text->indexOf(u"ZEYNEP ŞAHİN"_s));
        QVERIFY(!text->contains(u"NUMARASIZ"_s) && !text->contains(u"SİLİNMİŞ KİŞİ"_s));
        QVERIFY2(text->contains(u"2 kursiyer"_s), qPrintable(*text));
        // the photo is on the page: pdfimages lists one picture
        const auto images = PdfTools::run(u"pdfimages"_s, {u"-list"_s, pdf});
        QVERIFY(images);
        // pdfimages -list prints two header lines and then one line per image, so subtracting 2
        // gives the image count.
        QCOMPARE(images->trimmed().split(u'\n').size() - 2, 1);
    }

    // A missing template previews an empty report, nothing fails.
    void missingTemplatePreviewsEmpty()
    {
        trainee(u"DEVAM BORÇLU"_s, 1000, 400, u"Devam Ediyor"_s, QVariant(), u"Evet"_s);
        // QVERIFY also checks that the continuing-groups template existed before its removal.
        QVERIFY(QFile::remove(QDir(m_dir.path()).filePath(u"Raporlar/BorclularListesiDevamEdiyor.fr3"_s)));
        TfrmAnaForm main(*m_dm, oturum());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.command(u"ekstre.0"_s)->trigger();
        QTRY_COMPARE(m_previews, 1);
        // The rows are still loaded even though the template is gone.
        QCOMPARE(listedNames(), QStringList{u"DEVAM BORÇLU"_s});
        QCOMPARE(m_boxes->texts, QStringList{});
        // copyTemplates is called to put the templates back for the tests that follow.
        QVERIFY(MainWindowTest::copyTemplates(m_dir.path()));
    }
};

QTEST_MAIN(TestOfficialLists)
#include "tst_officiallists.moc"
