/*
 * A Qt Test suite that recreates a test database and fills it with one institution, one subject,
 * two groups, 70 trainees and one photo. It then renders shipped templates through a single
 * ReportComponent that registerReportWrappers connects to the data module's datasets. Each test
 * opens or repositions datasets, loads a template, prepares and exports a PDF into a temporary
 * folder. PdfTools reads back its text, page count, page size or image count. The report and
 * datasets are shared across tests, so a test that needs a particular SQL or parameter set sets
 * them itself before opening.
 */
#include "PdfTools.h"
#include "support/FilledImage.h"
#include "data/DataModule.h"
#include "data/Money.h"
#include "report/ReportComponent.h"
#include "report/ReportWrappers.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"

#include <QBuffer>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The shipped templates filled from the data module's datasets over real rows,
// printed to PDF and read back with poppler.
class TestRendering : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    RecordingSink m_sink;
    SessionValues m_session;
    // Handed to registerReportWrappers below, which connects this object's datasets to m_report.
    TDataModule1 *m = nullptr;
    ReportComponent *m_report = nullptr;
    QTemporaryDir m_dir;

    // The values each trainee was inserted with, kept so the PDF text can be checked against them.
    struct Trainee
    {
        int id;
        QString name;
        Money total;
        Money paid;
    };
    // Entry i holds the trainee with id i + 1.
    QList<Trainee> m_trainees;

    // Binds the values positionally to the ? marks in order; a failure message shows the SQL and
    // the driver's error.
    void exec(const QString &sql, const QVariantList &values)
    {
        QSqlQuery q(m_db);
        QVERIFY2(q.prepare(sql), qPrintable(sql));
        for (const QVariant &v : values)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(sql + u": "_s + q.lastError().text()));
    }
    QString pdf(const QString &name) const { return m_dir.filePath(name); }

    // A solid-colour 60×80 image encoded as JPEG, used as a trainee photo.
    static QByteArray jpeg(QColor color) { return filledImage(color, QSize(60, 80), "JPEG"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // VN7_KEEP_PDF=1 leaves the PDFs behind for looking at them.
        if (qEnvironmentVariableIsSet("VN7_KEEP_PDF")) {
            // Keeps the folder after the run so the PDFs can be inspected.
            m_dir.setAutoRemove(false);
            qInfo("PDF klasörü: %s", qPrintable(m_dir.path()));
        }
        TestDb::recreate();
        m_db = TestDb::open();
        m = TestDb::dataModule(this, m_db, &m_sink, &m_session);

        // Clears the table so the row inserted next, with id 1, is the only institution.
        TestDb::exec(m_db, u"DELETE FROM kurum"_s);
        exec(u"INSERT INTO kurum (id, KKursAdi1, KKursMuduru) VALUES (1, ?, ?)"_s,
             {u"Özel Çağrı Bilgisayar Kursu"_s, u"Gülşen Işık"_s});
        exec(u"INSERT INTO konu (KKonusuKNo, KKonusu) VALUES (?, ?)"_s, {7, u"Bilgisayar İşletmenliği"_s});
        // Group 1 has no previous-group information; group 2 below has some, so a template that
        // prints it shows which group row is current.
        exec(u"INSERT INTO grub (GKNo, GKonusu, GKursBaslamaTarihi, GKursBitisTarihi, GKurs_Gunleri, "
             u"GKurs_Ogretmenin_Bir_Onceki_Grup_Bilgileri) VALUES (?, ?, ?, ?, ?, ?)"_s,
             {1, 7, QDate(2024, 9, 9), QDate(2024, 12, 20), u"Pazartesi"_s, QString()});
        exec(u"INSERT INTO grub (GKNo, GKonusu, GKursBaslamaTarihi, GKursBitisTarihi, GKurs_Gunleri, "
             u"GKurs_Ogretmenin_Bir_Onceki_Grup_Bilgileri) VALUES (?, ?, ?, ?, ?, ?)"_s,
             {2, 7, QDate(2025, 2, 3), QDate(2025, 5, 30), u"Salı - Perşembe"_s,
              u"Güz ,09.09.2024 - 20.12.2024"_s});

        // Enough trainees for several pages; names that fit one line each.
        const QStringList first{u"Şükrü"_s, u"Çağla"_s, u"Gülşen"_s, u"İsmail"_s,
                                u"Öykü"_s,  u"Ümit"_s,  u"Yiğit"_s};
        const QStringList last{u"Öztürk"_s, u"Işık"_s, u"Çelik"_s, u"Doğan"_s, u"Şahin"_s, u"Güneş"_s};
        // Seventy rows spread the debtor list over several pages.
        for (int i = 0; i < 70; ++i) {
            // Names combine the cycling first and last names with the id; for example, i = 0 gives
            // "Şükrü Öztürk 1" and i = 1 gives "Çağla Işık 2".
            Trainee t{i + 1, u"%1 %2 %3"_s.arg(first[i % first.size()], last[i % last.size()]).arg(i + 1),
                      Money::fromLira(1500) + Money::fromUnits(i * 2500), Money::fromLira(250 + i)};
            // One name holds markup and an ampersand, so the list check below fails if values are
            // not printed as literal text.
            if (i == 3)
                t.name = u"<b>x</b>&"_s;
            m_trainees.append(t);
            // The first three trainees join group 2 and the rest group 1; the registration number
            // is 5000 + i, and the ID number is the string of 10000000000 + i.
            exec(u"INSERT INTO kursiyerler (id, GrupKayitNo, OgrenciKayitNo, CuzdanAdiSoyadi, "
                 u"CuzdanTCKimlikNo, "
                 u"CuzdanBabaAdi, CuzdanDogumYeri, CuzdanDogumTarihi, KursDevamDurumu, ToplamKursUcreti, "
                 u"OdenenKursUcreti, KalanBakiye) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {t.id, i < 3 ? 2 : 1, 5000 + i, t.name, u"%1"_s.arg(10000000000LL + i), u"Hüseyin"_s,
                  u"Eskişehir"_s, QDate(1990, 1, 1).addDays(i), u"Devam Ediyor"_s, t.total.toSqlString(),
                  t.paid.toSqlString(), (t.total - t.paid).toSqlString()});
        }
        // Only ID 10000000001, which is trainee id 2, has a photo.
        exec(u"INSERT INTO kursiyerler_resimler (sbTCKimlikNo, Resim1) VALUES (?, ?)"_s,
             {u"10000000001"_s, jpeg(Qt::darkBlue)});

        // Parented to the test object, and pointed at the source tree's deploy folder for the
        // shipped templates.
        m_report = new ReportComponent(this);
        m_report->setProgramFolder(QStringLiteral(VN7_SOURCE_DIR "/deploy"));
        registerReportWrappers(*m_report, *m);
        // The institution and subject datasets are opened once here and stay open for every test.
        QVERIFY(m->ZQuery_Kurum->open());
        QVERIFY(m->ZQuery_Konular->open());
    }

    void listOverDatabaseRows()
    {
        QVERIFY(m->ZQuery_Kursiyerler->open());
        QCOMPARE(m->ZQuery_Kursiyerler->recordCount(), 70);
        QVERIFY(m_report->loadFromFile(u"BorclularListesiTumu.fr3"_s));
        m_report->prepare();
        // A clean template over real rows should raise no warnings at all.
        QVERIFY2(m_report->warnings().isEmpty(), qPrintable(m_report->warnings().join(u'\n')));
        const int pages = m_report->pageCount();
        QVERIFY(pages >= 2);
        const QString file = pdf(u"liste.pdf"_s);
        QString error;
        QVERIFY2(m_report->exportPdf(file, &error), qPrintable(error));
        QCOMPARE(PdfTools::pages(file), pages);

        const auto text = PdfTools::text(file, true);
        QVERIFY(text);
        Money total;
        Money paid;
        // Sums the expected totals so the footer sums can be compared in the Turkish money format.
        for (const Trainee &t : std::as_const(m_trainees)) {
            QVERIFY2(text->contains(t.name), qPrintable(t.name));
            total += t.total;
            paid += t.paid;
        }
        // Row numbers run 1..70 beside the registration numbers, in the dataset's order.
        static const QRegularExpression rowLine(u"^\\s*(\\d+)\\s+(\\d{4})\\s"_s,
                                                QRegularExpression::MultilineOption);
        QList<int> numbers;
        for (auto it = rowLine.globalMatch(*text); it.hasNext();) {
            const auto match = it.next();
            // Each registration number must be 5000 plus the count matched so far, which proves
            // the rows print in insertion order.
            QCOMPARE(match.captured(2).toInt(), 5000 + int(numbers.size()));
            numbers.append(match.captured(1).toInt());
        }
        QCOMPARE(numbers.size(), 70);
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers[i], i + 1);
        QVERIFY(text->contains(u"Toplam (70 kişi)"_s));
        QVERIFY2(text->contains(total.toTurkish()), qPrintable(text->right(600)));
        QVERIFY2(text->contains(paid.toTurkish()), qPrintable(paid.toTurkish()));
        QVERIFY(text->contains((total - paid).toTurkish()));
        QVERIFY(text->contains(u"1.500,25"_s)); // a row's amount, money formatted

        // The page header and footer on every page, with the right numbers.
        for (int p = 1; p <= pages; ++p) {
            const auto page = PdfTools::pageText(file, p);
            QVERIFY(page);
            QVERIFY(page->contains(u"BORÇLULAR LİSTESİ"_s));
            QVERIFY(page->contains(u"Özel Çağrı Bilgisayar Kursu"_s));
            QVERIFY2(page->contains(u"Sayfa %1 / %2"_s.arg(p).arg(pages)), qPrintable(*page));
        }
    }

    // The text object set by the program, and single values from the current rows.
    void textObjectAndCurrentRows()
    {
        Dataset *k = m->ZQuery_Kursiyerler;
        // Limits the trainees to group 2, leaving the three inserted with i < 3.
        k->setSql(u"SELECT * FROM kursiyerler WHERE GrupKayitNo = :g ORDER BY OgrenciKayitNo"_s);
        k->setParam(u"g"_s, 2);
        QVERIFY(k->open());
        QCOMPARE(k->recordCount(), 3);
        QVERIFY(m->ZQuery_Grublar->open());
        // Makes group 2 the current group row, so the group fields print its dates and days and
        // not group 1's "Pazartesi".
        QVERIFY(m->ZQuery_Grublar->locate(u"GKNo"_s, 2));

        QVERIFY(m_report->loadFromFile(u"MilliEgitimGrupBildirimListesi.fr3"_s));
        m_report->setText(u"Memo23"_s, u"Yalnız 3 (Üç) kişiden ibaret olduğu tasdik olunur."_s);
        // A text set for an object the template lacks must not print anywhere.
        m_report->setText(u"Memo99"_s, u"bu şablonda yok"_s);
        m_report->prepare();
        const QString file = pdf(u"bildirim.pdf"_s);
        QVERIFY(m_report->exportPdf(file));
        const auto text = PdfTools::text(file, true);
        QVERIFY(text);
        QVERIFY(text->contains(u"Yalnız 3 (Üç) kişiden ibaret olduğu tasdik olunur."_s));
        QVERIFY(!text->contains(u"bu şablonda yok"_s));
        QVERIFY(text->contains(u"03.02.2025"_s));
        QVERIFY(text->contains(u"Salı - Perşembe"_s));
        QVERIFY(text->contains(u"Güz ,09.09.2024 - 20.12.2024"_s));
        QVERIFY(!text->contains(u"Pazartesi"_s));
        QVERIFY(text->contains(u"Gülşen Işık"_s));
        // Trainee index 2 is in group 2 and prints; index 5 is in group 1 and must not.
        QVERIFY(text->contains(m_trainees[2].name));
        QVERIFY(!text->contains(m_trainees[5].name));

        // The group row being edited prints as edited, before it is saved.
        QVERIFY(m->ZQuery_Grublar->edit());
        m->ZQuery_Grublar->setValue(u"GKurs_Gunleri"_s, u"Cumartesi"_s);
        m_report->prepare();
        QVERIFY(m_report->exportPdf(file));
        QVERIFY(PdfTools::text(file)->contains(u"Cumartesi"_s));
        m->ZQuery_Grublar->cancel();
    }

    void certificateWithPhoto_data()
    {
        // trainee is the 1-based id; pictures is how many images the PDF should hold.
        QTest::addColumn<int>("trainee");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QString>("name");
        QTest::newRow("with photo") << 2 << 1 << u"ÇAĞLA IŞIK 2"_s;
        QTest::newRow("without photo") << 7 << 0 << u"YİĞİT ÖZTÜRK 7"_s;
    }
    void certificateWithPhoto()
    {
        QFETCH(int, trainee);
        QFETCH(int, pictures);
        QFETCH(QString, name);
        Dataset *belge = m->ZQueryKursaKatilimBelgesi;
        QVERIFY2(belge->open(), qPrintable(belge->lastError()));
        // The ID number is 10000000000 + id - 1, so trainee 2 maps to 10000000001, the one row
        // with a photo.
        QVERIFY(belge->locate(u"CuzdanTCKimlikNo"_s, u"%1"_s.arg(10000000000LL + trainee - 1)));
        QVERIFY(m_report->loadFromFile(u"KursKatilimBelgesi.fr3"_s));
        m_report->prepare();
        QVERIFY2(m_report->warnings().isEmpty(), qPrintable(m_report->warnings().join(u'\n')));
        const QString file = pdf(u"belge.pdf"_s);
        QVERIFY(m_report->exportPdf(file));
        QCOMPARE(PdfTools::pages(file), 1);
        const QSizeF size = PdfTools::pageSize(file);
        // A4 landscape in PDF points is about 841.9 × 595.3, which allows one point of rounding.
        QVERIFY2(qAbs(size.width() - 841.9) < 1 && qAbs(size.height() - 595.3) < 1, "A4 landscape");
        QCOMPARE(PdfTools::images(file), pictures);
        const auto text = PdfTools::text(file);
        QVERIFY(text);
        QVERIFY2(text->contains(name), qPrintable(*text));
        QVERIFY(text->contains(u"Bilgisayar İşletmenliği"_s));
        QVERIFY(text->contains(u"KURSA KATILIM BELGESİ"_s));
    }

    // A missing template previews an empty page and no earlier page survives.
    void missingTemplateClearsPreviousPages()
    {
        Dataset *k = m->ZQuery_Kursiyerler;
        // Resets the SQL and clears the group parameter left behind by textObjectAndCurrentRows,
        // so the list again covers all 70 rows.
        k->setSql(u"SELECT * FROM kursiyerler ORDER BY id"_s);
        k->clearParams();
        QVERIFY(k->open());
        QVERIFY(m_report->loadFromFile(u"BorclularListesiTumu.fr3"_s));
        m_report->prepare();
        QVERIFY(m_report->pageCount() >= 2);

        QVERIFY(!m_report->loadFromFile(u"OlmayanRapor.fr3"_s));
        // After a failed load, the report keeps the path it looked for under deploy/Raporlar.
        QVERIFY(m_report->fileName().endsWith(u"/deploy/Raporlar/OlmayanRapor.fr3"_s));
        m_report->prepare();
        // Preparing with no template gives one blank page, with none of the earlier list pages.
        QCOMPARE(m_report->pageCount(), 1);
        const QString file = pdf(u"bos.pdf"_s);
        QVERIFY(m_report->exportPdf(file));
        QCOMPARE(PdfTools::pages(file), 1);
        QCOMPARE(PdfTools::text(file)->trimmed(), QString());
    }

    // The wrappers follow the datasets' current rows without registering again.
    void currentRowFollowsDataset()
    {
        const QString path = m_dir.filePath(u"Tek.fr3"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A one-placeholder template that prints only the current trainee's name.
        file.write("<p>Ad: [frxDBDatasetZQuery_Kursiyerler.\"CuzdanAdiSoyadi\"]</p>");
        file.close();
        Dataset *k = m->ZQuery_Kursiyerler;
        k->setSql(u"SELECT * FROM kursiyerler ORDER BY id"_s);
        QVERIFY(k->open());
        QVERIFY(m_report->loadFromFile(path));
        // Between runs, only the dataset's current row moves; the report is neither reloaded nor
        // registered again.
        for (int id : {10, 40}) {
            QVERIFY(k->locate(u"id"_s, id));
            m_report->prepare();
            QVERIFY(m_report->exportPdf(pdf(u"tek.pdf"_s)));
            // Ids 10 and 40 map to m_trainees[9] and m_trainees[39].
            QCOMPARE(PdfTools::text(pdf(u"tek.pdf"_s))->trimmed(), u"Ad: "_s + m_trainees[id - 1].name);
        }
    }

    void headlessRender()
    {
        QStandardItemModel model(0, 1);
        model.setHeaderData(0, Qt::Horizontal, u"CuzdanAdiSoyadi"_s);
        model.appendRow(new QStandardItem(u"Ayşe Gül Şimşek"_s));
        const QString tpl =
            QStringLiteral(VN7_SOURCE_DIR "/deploy/Raporlar/MilliEgitimGrupBildirimListesi.fr3");
        const QString file = pdf(u"headless.pdf"_s);
        QString error;
        // The static call needs no ReportComponent set up beforehand; it takes the template path,
        // the datasets, the texts and the output file directly.
        QVERIFY2(ReportComponent::renderToPdf(tpl,
                                              {ReportDataset(u"frxDBDatasetZQuery_Kursiyerler"_s, &model)},
                                              {{u"Memo23"_s, u"Yalnız 1 (Bir) kişi"_s}}, file, &error),
                 qPrintable(error));
        const auto text = PdfTools::text(file);
        QVERIFY(text->contains(u"Ayşe Gül Şimşek"_s));
        QVERIFY(text->contains(u"Yalnız 1 (Bir) kişi"_s));

        // Writing into a folder that does not exist makes QPainter warn, and the ignoreMessage
        // keeps that expected warning from failing the test.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY(!ReportComponent::renderToPdf(tpl, {}, {}, m_dir.filePath(u"yok/klasor/x.pdf"_s), &error));
        // The failure comes back through the error string, not through an exception.
        QVERIFY(error.contains(u"PDF dosyası yazılamadı"_s));
    }
};

QTEST_MAIN(TestRendering)
#include "tst_rendering.moc"
