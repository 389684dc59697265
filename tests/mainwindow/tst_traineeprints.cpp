/*
 * Tests TraineePrints::prepare with the report templates from the source tree's deploy folder.
 * initTestCase seeds one institution, program and period, two groups and four trainees. It opens
 * the lookup datasets and loads group 1's live trainees, the list the prints must use. Each list
 * type is prepared, checked for template warnings and for a single page, then exported to PDF. The
 * extracted text is searched for expected strings. A further case points at an empty folder to
 * check the missing-template path.
 */
#include "data/DataModule.h"
#include "mainwindow/TraineeLists.h"
#include "mainwindow/TraineePrints.h"
#include "report/PdfTools.h"
#include "report/ReportComponent.h"
#include "support/RecordingSink.h"
#include "support/Shots.h"
#include "support/TestDb.h"

#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The trainee toolbar's "Listeler" prints with the shipped templates, filled from
// the loaded trainee list and read back from the PDF with poppler.
class TestTraineePrints : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    RecordingSink m_sink;
    SessionValues m_session;
    TDataModule1 *m = nullptr;
    // Holds the exported PDFs; missingTemplateGivesEmptyReport also uses it as a program folder
    // that has no templates.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        m = TestDb::dataModule(this, m_db, &m_sink, &m_session);
        // Emptied first, so the one institution row with id 1 is the one the templates print.
        TestDb::exec(m_db, u"DELETE FROM kurum"_s);
        TestDb::exec(
            m_db, u"INSERT INTO kurum (id, KKursAdi1, KKursMuduru) VALUES (1, 'Özel Işık Bilgisayar Kursu', "
                  u"'Gülşen Çağlar')"_s);
        TestDb::exec(m_db,
                     u"INSERT INTO grpprog (GrupProgramiKNo, GrupProgrami) VALUES (1, 'Muhasebe Meslek')"_s);
        TestDb::exec(m_db, u"INSERT INTO grpdevre (GrupDevresiKno, GrupDevresi, GrupKisaAdDevresi) VALUES "
                           u"(1, '2026 Bahar Devresi', 'BAH26')"_s);
        TestDb::exec(m_db,
                     u"INSERT INTO grub (GKNo, GProgrami, Devresi, GKursDurumu, GKurs_Gunleri, "
                     u"GKurs_Saatleri, GKurs_DerslikNo) VALUES "
                     u"(1, 1, 1, 'Devam Ediyor', 'Salı-Perşembe', '18:00-21:00', 'D-3'), (2, 1, 1, 'Bitti', "
                     u"'', '', '')"_s);
        // The deleted trainee in group 1 and the trainee in group 2 are the two names the prints
        // must leave out.
        TestDb::exec(
            m_db,
            u"INSERT INTO kursiyerler (GrupKayitNo, SiraNo, OgrenciKayitNo, CuzdanAdiSoyadi, "
            u"CuzdanTCKimlikNo, CepTel1, EvTel1, VeliAdiSoyadi, VeliCepTel1, KaydiSilindi) VALUES "
            u"(1, 1, '501', 'Şebnem Ağaoğlu', '10000000146', '05321112233', '03124445566', 'İhsan Ağaoğlu', "
            u"'05337778899', 'Hayır'), "
            u"(1, 2, '502', 'Ömer Çelik', '20000000246', '05441230000', '', '', '', 'Hayır'), "
            u"(1, 3, '503', 'Silinmiş Kişi', '30000000346', '05000000000', '', '', '', 'Evet'), "
            u"(2, 1, '601', 'Başka Grup', '40000000446', '05111111111', '', '', '', 'Hayır')"_s);
        // Opened here so the template's program, period, teacher and institution fields can be
        // resolved.
        for (Dataset *d : {m->ZQuery_Grpprog, m->ZQuery_GrpDevre, m->ZQuery_Ogretmen, m->ZQuery_Kurum})
            QVERIFY(d->open());
        QVERIFY(TraineeLists::groups(*m->ZQuery_Grublar, QString()));
        QVERIFY(m->ZQuery_Grublar->locate(u"GKNo"_s, 1));
        // Soft-deleted rows are left out, so two trainees load, matching the "2 kursiyer" line
        // expected in each print.
        QVERIFY(TraineeLists::groupTrainees(*m->ZQuery_Kursiyerler, 1));
    }

    void listOfTheLoadedTrainees_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("attendance") << int(TraineePrints::List::DevamDevamsizlik)
                                    << QStringList{u"KURSİYER DEVAM - DEVAMSIZLIK ÇİZELGESİ"_s,
                                                   u"Özel Işık Bilgisayar Kursu"_s,
                                                   u"Muhasebe Meslek"_s,
                                                   u"2026 Bahar Devresi"_s,
                                                   u"Şebnem Ağaoğlu"_s,
                                                   u"10000000146"_s,
                                                   u"Ömer Çelik"_s,
                                                   u"Gülşen Çağlar"_s,
                                                   u"Listede 2 kursiyer vardır."_s};
        QTest::newRow("phones") << int(TraineePrints::List::GrupTelefon)
                                << QStringList{u"GRUP TELEFON LİSTESİ"_s, u"Özel Işık Bilgisayar Kursu"_s,
                                               u"Muhasebe Meslek"_s,      u"Salı-Perşembe"_s,
                                               u"Şebnem Ağaoğlu"_s,       u"05321112233"_s,
                                               u"03124445566"_s,          u"İhsan Ağaoğlu"_s,
                                               u"05337778899"_s,          u"Ömer Çelik"_s,
                                               u"05441230000"_s,          u"Listede 2 kursiyer vardır."_s};
    }
    void listOfTheLoadedTrainees()
    {
        QFETCH(int, list);
        QFETCH(QStringList, expected);
        ReportComponent report;
        // The templates are read from the deploy folder of the source tree.
        report.setProgramFolder(QDir(QStringLiteral(VN7_SOURCE_DIR)).filePath(u"deploy"_s));
        QVERIFY(TraineePrints::prepare(report, *m, TraineePrints::List(list)));
        // Every dataset and field the template names is known.
        QVERIFY2(report.warnings().isEmpty(), qPrintable(report.warnings().join(u"; "_s)));
        // Two trainees fit on one page.
        QCOMPARE(report.pageCount(), 1);
        const QString pdf = QDir(m_dir.path()).filePath(u"liste%1.pdf"_s.arg(list));
        QString error;
        QVERIFY2(report.exportPdf(pdf, &error), qPrintable(error));
        // The result is checked for presence before use, since extraction can fail.
        const auto text = PdfTools::text(pdf);
        QVERIFY(text);
        // simplified turns layout line breaks and runs of spaces into single spaces, so multi-word
        // expected strings still match.
        const QString flat = text->simplified();
        for (const QString &e : expected)
            QVERIFY2(flat.contains(e), qPrintable(e));
        // Only the loaded list is printed.
        QVERIFY(!flat.contains(u"Silinmiş Kişi"_s));
        QVERIFY(!flat.contains(u"Başka Grup"_s));
        // Look at it: one page image beside the screenshots.
        Shots::savePdfPages(pdf, u"liste%1"_s.arg(list), true);
    }

    void missingTemplateGivesEmptyReport()
    {
        ReportComponent report;
        report.setProgramFolder(m_dir.path());
        // prepare returns false when the template file is missing, but the report still names the
        // file it looked for.
        QVERIFY(!TraineePrints::prepare(report, *m, TraineePrints::List::GrupTelefon));
        QCOMPARE(report.fileName().endsWith(u"GrupTelefonListesi.fr3"_s), true);
    }
};

QTEST_MAIN(TestTraineePrints)
#include "tst_traineeprints.moc"
