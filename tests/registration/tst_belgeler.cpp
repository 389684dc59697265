/*
 * Renders the registration paperwork through Belgeler against a recreated test database and checks
 * the resulting PDFs by their extracted text. initTestCase builds the schema and inserts one
 * institution, one group, two trainees and three instalments for trainee 7. It then wires a data
 * module, a report component and Belgeler together. init() clears the recording sink and reselects
 * trainee 7 before each test. The invoice tests write invoice numbers to the database, and Qt runs
 * test slots in declaration order, so later tests start from the state that earlier ones left.
 */
#include "../report/PdfTools.h"
#include "data/DataModule.h"
#include "finance/Fatura.h"
#include "registration/Belgeler.h"
#include "report/ReportComponent.h"
#include "report/ReportWrappers.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The papers of the registration form rendered from the shipped templates to PDF
// and read back with pdftotext.
class TestBelgeler : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Receives the data module's messages and questions. Each question takes its reply from the
    // answers list, and texts() returns the messages shown so far.
    RecordingSink m_sink;
    SessionValues m_session;
    TDataModule1 *m_dm = nullptr;
    ReportComponent *m_report = nullptr;
    Belgeler *m_belgeler = nullptr;
    // Holds every exported PDF; m_pdfs numbers them so that repeated names do not overwrite each
    // other.
    QTemporaryDir m_dir;
    int m_pdfs = 0;

    void exec(const QString &sql) { TestDb::exec(m_db, sql); }
    QVariant scalar(const QString &sql) { return TestDb::scalar(m_db, sql); }
    // Renders what the report component holds and returns the text of the PDF.
    QString pdfText(const QString &name)
    {
        // The counter prefix keeps each export distinct. For example, the second export named
        // "menu" becomes "2-menu.pdf".
        const QString path = m_dir.filePath(u"%1-%2.pdf"_s.arg(++m_pdfs).arg(name));
        QString error;
        // A failed export only logs a warning here; the caller's text assertions decide whether
        // the test passes.
        if (!m_report->exportPdf(path, &error))
            qWarning("%s", qPrintable(error));
        // Setting VN7_KEEP_PDF to a directory copies each PDF there under its plain name for
        // inspection. QFile::copy does not overwrite, so only the first file with a given name is
        // kept.
        if (qEnvironmentVariableIsSet("VN7_KEEP_PDF"))
            QFile::copy(path, QDir(qEnvironmentVariable("VN7_KEEP_PDF")).filePath(name + u".pdf"_s));
        const auto text = PdfTools::text(path);
        // simplified() collapses line breaks and runs of blanks into single blanks, so expected
        // phrases that wrap in the layout still match. When no text can be read, an empty string
        // is returned.
        return text ? text->simplified() : QString();
    }
    // The refresh re-reads the trainees so that rows written by earlier tests are seen before
    // locate moves the cursor. The instalment query is closed so that no rows from the previous
    // trainee stay open.
    void selectTrainee(int id)
    {
        m_dm->ZQuery_Kursiyerler->refresh();
        QVERIFY(m_dm->ZQuery_Kursiyerler->locate(u"id"_s, id));
        m_dm->ZQuery_Odeme->close();
    }

private Q_SLOTS:
    // The data module gets its connection, sink and session before prepareSchema, and the test
    // rows are inserted only after the schema exists. The kurum table is emptied first so that the
    // only institution row has invoice series A and last number 100; the invoice tests expect 101
    // next.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        m_dm = new TDataModule1(this);
        m_dm->useConnection(m_db.connectionName());
        m_dm->setMessageSink(&m_sink);
        m_session.GirisAdi = u"fatma"_s;
        m_dm->setSession(&m_session);
        QString error;
        QVERIFY2(m_dm->prepareSchema(&error), qPrintable(error));

        exec(u"DELETE FROM kurum"_s);
        exec(u"INSERT INTO kurum (id, KKursAdi1, KKursAdi2, KKursIli, KKursMuduru, KSeri, KFaturaNo) VALUES "
             u"(1, 'Özel Yıldız Bilgisayar Kursu', 'Mesleki Eğitim', 'Ankara', 'Hasan Öztürk', 'A', 100)"_s);
        exec(
            u"INSERT INTO grub (GKNo, GKursBaslamaTarihi, GKursBitisTarihi) VALUES (3, '2026-01-05', '2026-06-30')"_s);
        exec(
            u"INSERT INTO kursiyerler (id, GrupKayitNo, CuzdanAdiSoyadi, CuzdanTCKimlikNo, VeliAdiSoyadi, "
            u"Veli_CuzdanTCKimlikNo, ToplamKursUcreti, Pesinat, MSiparisTarihi, KursDevamDurumu, "
            u"FaturaUnvani, "
            u"FaturaAdresi, EvAdresi) VALUES "
            u"(7, 3, 'Ayşe Yılmaz', '12345678901', 'Mehmet Yılmaz', '98765432109', 1500, 300, '2026-01-10', "
            u"'Devam Ediyor', 'Ayşe Yılmaz', 'Atatürk Cad. 5 Çankaya', 'Atatürk Cad. 5 Çankaya'), "
            u"(8, 3, 'Can Demir', '11122233344', NULL, NULL, 800, 0, NULL, 'Devam Ediyor', NULL, NULL, NULL)"_s);
        exec(u"INSERT INTO urunler (stok_kodu, stok_adi, birimi, kdv, satis_fiyati) VALUES "
             u"('KU01', 'KURS ÜCRETİ', 'Adet', 18, 0)"_s);
        // all three instalments are due by now; 300 of 1500 was paid
        exec(
            u"INSERT INTO odeme (OHKNo, OTaksitNo, OOdemeTarihi, OOdemeMiktari, OGetirdigiMiktar, "
            u"OFaturaMiktari, "
            u"OFaturaTarihi) VALUES (7, 1, '2026-01-10', 300, 300, 300, '2026-01-10'), "
            u"(7, 2, '2026-02-10', 600, NULL, 600, '2026-02-10'), (7, 3, '2026-03-10', 600, NULL, 118, '2026-03-10')"_s);

        // Templates are read from the deploy folder of the source tree. The report wrappers are
        // registered before Belgeler is built on the same component and data module.
        m_report = new ReportComponent(this);
        m_report->setProgramFolder(QStringLiteral(VN7_SOURCE_DIR "/deploy"));
        registerReportWrappers(*m_report, *m_dm);
        m_belgeler = new Belgeler(*m_dm, *m_report, this);
        m_belgeler->setKullaniciAdiSoyadi(u"Fatma Demir"_s);
        QVERIFY(m_dm->ZQuery_Kurum->open());
        QVERIFY(m_dm->ZQuery_Kursiyerler->open());
    }
    // Messages and queued answers are emptied so that each test's expected counts start from zero.
    void init()
    {
        m_sink.clear();
        m_sink.answers.clear();
        selectTrainee(7);
    }

    // Each row lists fragments that must all appear in the PDF text. 1500 minus the 300 down
    // payment leaves 1200, shown as "# BinİkiYüz #" and as 1.200,00. 10.03.2026 is the last
    // instalment's date, and the back page and single note spell out the full 1500.
    void documents_data()
    {
        QTest::addColumn<QString>("belge");
        QTest::addColumn<QStringList>("beklenen");
        const QString ad = u"AYŞE YILMAZ"_s;
        QTest::newRow("contract front with notes") << u"onyuz"_s
                                                   << QStringList{u"KURSİYER KAYIT SÖZLEŞMESİ"_s,
                                                                  ad,
                                                                  u"# BinİkiYüz #"_s,
                                                                  u"10.03.2026"_s,
                                                                  u"10 Mart 2026"_s,
                                                                  u"Mehmet Yılmaz"_s,
                                                                  u"98765432109"_s,
                                                                  u"Özel Yıldız Bilgisayar Kursu"_s};
        QTest::newRow("contract front without notes")
            << u"senetsiz"_s << QStringList{ad, u"1.500,00"_s, u"600,00"_s};
        QTest::newRow("contract back") << u"arka"_s
                                       << QStringList{u"# BinBeşYüz #"_s, u"10.03.2026"_s, u"Fatma Demir"_s,
                                                      u"Devam eden kayıt: 1 - aktif kurs"_s, ad};
        QTest::newRow("registration form")
            << u"kayit"_s << QStringList{u"KURSİYER KAYIT FORMU"_s, ad, u"12345678901"_s};
        QTest::newRow("single note") << u"senet"_s
                                     << QStringList{u"BONO (SENET)"_s, ad, u"# BinBeşYüz #"_s, u"1.500,00"_s};
        QTest::newRow("payment order")
            << u"odemeemri"_s
            << QStringList{u"ÖDEME EMRİ"_s, ad,
                           u"10.01.2026 tarihinde yapmış olduğunuz alışverişinizden kalan 1.200,00 (# "
                           u"BinİkiYüz #) TL'lik "
                           u"kalan bakiyenizi 3 (üç) iş gününde ödemeniz gerekmektedir."_s,
                           u"Fatma Demir"_s};
        QTest::newRow("attendance certificate")
            << u"katilim"_s << QStringList{u"KURSA KATILIM BELGESİ"_s, ad};
        QTest::newRow("seminar certificate")
            << u"seminer"_s << QStringList{u"SEMİNERDE BAŞARI BELGESİ"_s, ad};
    }
    // The row key selects which Belgeler method fills the shared report component.
    void documents()
    {
        QFETCH(QString, belge);
        QFETCH(QStringList, beklenen);
        if (belge == u"onyuz"_s)
            m_belgeler->sozlesmeOnYuzSenetli();
        else if (belge == u"senetsiz"_s)
            m_belgeler->sozlesmeOnYuzSenetsiz();
        else if (belge == u"arka"_s)
            m_belgeler->sozlesmeArkaYuz();
        else if (belge == u"kayit"_s)
            m_belgeler->kayitFormu();
        else if (belge == u"senet"_s)
            m_belgeler->tekliSenet();
        else if (belge == u"odemeemri"_s)
            m_belgeler->odemeEmri();
        else if (belge == u"katilim"_s)
            m_belgeler->kursaKatilimBelgesi();
        else if (belge == u"seminer"_s)
            m_belgeler->seminerdeBasariBelgesi();
        // The document must have loaded a template and laid out at least one page before its text
        // is checked.
        QVERIFY2(m_report->isTemplateLoaded(), qPrintable(belge));
        QVERIFY(m_report->pageCount() >= 1);
        const QString text = pdfText(belge);
        for (const QString &b : beklenen)
            QVERIFY2(text.contains(b), qPrintable(u"%1 lacks \"%2\" in: %3"_s.arg(belge, b, text)));
        // every text object the document sets must be in its template
        QVERIFY2(!text.contains(u"{{"_s), qPrintable(text));
    }

    // The two "Yazdır" menus of the registration form, as the form will add them.
    void menusPrintEveryDocument()
    {
        // Each menu is a list of pairs of a title and an action. The titles, their order and their
        // "&" accelerators are all compared.
        QStringList kayit;
        for (const auto &k : m_belgeler->kayitMenusu())
            kayit.append(k.first);
        QCOMPARE(kayit, (QStringList{u"Sözleşme (Ön Yüz - Senetli)"_s, u"Sözleşme (Ön Yüz - Senetsiz)"_s,
                                     u"Sözleşme (Arka Yüz)"_s, u"Kayıt Formu"_s, u"Tekli Senet"_s,
                                     u"Hesap Ekstresi"_s, u"Ödeme Emri"_s, u"Seminerlerde Başarı Belgesi"_s,
                                     u"&Kursa Katılım Belgesi"_s}));
        QStringList fatura;
        for (const auto &k : m_belgeler->faturaMenusu())
            fatura.append(k.first);
        QCOMPARE(
            fatura,
            (QStringList{u"Kursiyer Sözleşmesi (Ön Yüz - Senetli)"_s, u"Kursiyer Sözleşmesi (Arka Yüz)"_s,
                         u"Tekli Senet"_s, u"Kayıt Formu"_s, u"Ödeme Planı"_s, u"Çoklu Senet (Peşinat Var)"_s,
                         u"Çoklu Senet (Peşinat Yok)"_s, u"Ödeme Emri"_s, u"&Fatura Önizleme"_s}));

        // gosterilen counts calls to the show callback; every menu action that produces a document
        // must call it exactly once.
        int gosterilen = 0;
        m_belgeler->setGoster([&gosterilen] { ++gosterilen; });
        const auto menus = m_belgeler->kayitMenusu() + m_belgeler->faturaMenusu();
        for (const auto &k : menus) {
            if (k.first == u"&Fatura Önizleme"_s)
                continue; // asks and writes; covered below
            // Loading yok.fr3 before each action means the file name and page checks see only what
            // that action itself loaded.
            m_report->loadFromFile(u"yok.fr3"_s);
            // Each action starts from trainee 7's three instalments in order, whatever the
            // previous action left in the shared query.
            m_dm->ZQuery_Odeme->setSql(u"select * from odeme where OHKNo = 7 order by OTaksitNo"_s);
            m_dm->ZQuery_Odeme->open();
            const int once = gosterilen;
            k.second();
            // The account statement only reports that it has no layout, so it shows nothing.
            if (k.first == u"Hesap Ekstresi"_s) {
                QCOMPARE(gosterilen, once);
                continue;
            }
            QVERIFY2(gosterilen == once + 1, qPrintable(k.first));
            QVERIFY2(QFileInfo::exists(m_report->fileName()),
                     qPrintable(k.first + u": "_s + m_report->fileName()));
            QVERIFY2(m_report->pageCount() >= 1, qPrintable(k.first));
            QVERIFY2(pdfText(u"menu"_s).contains(u"AYŞE YILMAZ"_s), qPrintable(k.first));
        }
        // Clears the callback so that no later call reaches the captured reference to gosterilen
        // after this slot returns.
        m_belgeler->setGoster({});
    }

    // Trainee 8 has no guardian, so the signer fields fall back to the trainee's own name and ID
    // number. With no down payment, the whole fee of 800 is written in words.
    void contractFrontSignedByTraineeWithoutGuardian()
    {
        selectTrainee(8);
        m_belgeler->sozlesmeOnYuzSenetli();
        const auto t = m_belgeler->sonMetinler();
        QCOMPARE(t.value(u"Memo39"_s), u"Can Demir"_s);
        QCOMPARE(t.value(u"Memo41"_s), u"11122233344"_s);
        // no instalments: no last due date, and the whole fee is in words
        QCOMPARE(t.value(u"Memo3"_s), QString());
        QCOMPARE(t.value(u"Memo33"_s), u"# SekizYüz #"_s);
    }

    // With the down payment flag set, instalment 1 gets no note, so two notes remain for
    // instalments 2 and 3. Without the flag, all three are printed.
    void multipleNotesLeaveOutTheDownPayment()
    {
        m_dm->ZQuery_Odeme->setSql(u"select * from odeme where OHKNo = 7 order by OTaksitNo"_s);
        QVERIFY(m_dm->ZQuery_Odeme->open());
        m_belgeler->cokluSenet(true);
        QString text = pdfText(u"coklu-pesinatli"_s);
        QCOMPARE(text.count(u"SENET No: "_s), 2);
        QVERIFY(!text.contains(u"SENET No: 1 "_s));
        QVERIFY(text.contains(u"SENET No: 3 "_s));
        // the shared rows are all there again afterwards
        QCOMPARE(m_dm->ZQuery_Odeme->recordCount(), 3);
        m_belgeler->cokluSenet(false);
        text = pdfText(u"coklu"_s);
        QCOMPARE(text.count(u"SENET No: "_s), 3);
    }

    // The sink must hold exactly this one message and nothing else.
    void accountStatementIsNotLaidOut()
    {
        m_belgeler->hesapEkstresi();
        QCOMPARE(m_sink.texts(), QStringList{u"Bu rapor düzenlenmemiş!"_s});
    }

    // Invoice numbers continue from kurum's 100. Instalment 3 is invoiced as 101, with 100 net
    // plus 18 % VAT giving 118, and instalment 2 as 102. Each save needs the question answered yes
    // from the queue.
    void invoicePreviewFromInstalments()
    {
        m_dm->ZQuery_Odeme->setSql(u"select * from odeme where OHKNo = 7 order by OTaksitNo"_s);
        QVERIFY(m_dm->ZQuery_Odeme->open());
        Dataset *o = m_dm->ZQuery_Odeme;

        // instalment 3 (118 with 18 % inside), then instalment 2
        QVERIFY(o->locate(u"OTaksitNo"_s, 3));
        m_sink.answers = {true};
        m_belgeler->faturaOnizleme();
        QVERIFY2(m_sink.messages.isEmpty(), qPrintable(m_sink.texts().join(u'\n')));
        QCOMPARE(m_sink.questions.size(), 1);
        QCOMPARE(m_sink.questions.first().text, u"Fatura numarası arttırılarak, keydedilsin mi?"_s);
        QString text = pdfText(u"fatura101"_s);
        for (const QString &b : {u"FATURA"_s, u"AYŞE YILMAZ"_s, u"101"_s, u"KURS ÜCRETİ"_s, u"YÜZONSEKİZ"_s,
                                 u"100,00"_s, u"18,00"_s, u"118,00"_s, u"Atatürk Cad. 5 Çankaya"_s})
            QVERIFY2(text.contains(b), qPrintable(u"lacks \"%1\" in: %2"_s.arg(b, text)));

        QVERIFY(o->locate(u"OTaksitNo"_s, 2));
        m_sink.answers = {true};
        m_belgeler->faturaOnizleme();
        // Saving the second invoice writes 102 both to the trainee's Fatura_No and to the
        // instalment's OFaturaNo.
        QCOMPARE(m_dm->ZQuery_Fatura->text(u"fatura_belge_no"_s), u"102"_s);
        QVERIFY(pdfText(u"fatura102"_s).contains(u"ALTIYÜZ"_s));
        QCOMPARE(scalar(u"SELECT Fatura_No FROM kursiyerler WHERE id = 7"_s).toString(), u"102"_s);
        QCOMPARE(o->value(u"OFaturaNo"_s).toInt(), 102);

        // again on instalment 3: its own invoice 101, not the trainee's latest 102
        m_sink.clear();
        QVERIFY(o->locate(u"OTaksitNo"_s, 3));
        m_belgeler->faturaOnizleme();
        QCOMPARE(m_sink.texts().size(), 1);
        QVERIFY(m_sink.texts().first().startsWith(u"Fatura Daha önceden kaydedilmiş!"_s));
        QVERIFY(m_sink.questions.isEmpty());
        QCOMPARE(m_dm->ZQuery_Fatura->text(u"fatura_belge_no"_s), u"101"_s);
        QVERIFY(pdfText(u"fatura101-tekrar"_s).contains(u"YÜZONSEKİZ"_s));
        QCOMPARE(scalar(u"SELECT KFaturaNo FROM kurum"_s).toInt(), 102);
    }

    // With no course fee product left, the preview only shows its message, and it adds no invoice
    // lines and leaves the instalment's invoice number unset. This slot deletes the products, so
    // it must stay last.
    void invoicePreviewWithoutCourseFeeProduct()
    {
        exec(u"DELETE FROM urunler"_s);
        m_dm->ZQuery_Odeme->setSql(u"select * from odeme where OHKNo = 7 order by OTaksitNo"_s);
        QVERIFY(m_dm->ZQuery_Odeme->open());
        QVERIFY(m_dm->ZQuery_Odeme->locate(u"OTaksitNo"_s, 1));
        const int before = scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket"_s).toInt();
        m_sink.answers = {true};
        m_belgeler->faturaOnizleme();
        QCOMPARE(m_sink.texts(), QStringList{Fatura::kursUcretiYokMesaji()});
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket"_s).toInt(), before);
        QCOMPARE(
            scalar(u"SELECT COALESCE(OFaturaNo, 0) FROM odeme WHERE OHKNo = 7 AND OTaksitNo = 1"_s).toInt(),
            0);
    }
};

QTEST_MAIN(TestBelgeler)
#include "tst_belgeler.moc"
