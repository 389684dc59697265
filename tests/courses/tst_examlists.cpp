/*
 * Checks the exam-candidate and certificate-entitled lists, built by ExamListChoice and ExamLists
 * on a database that initTestCase fills once. It inserts one institution, three exams, three
 * programmes, six groups and 25 trainees. Two exams share a name, and so do two programmes, so
 * every list must pick by key and not by name. Each test builds its own ExamListChoice, picks an
 * exam and maybe a programme, and reads the list's rows or prepares a print. Prints are exported
 * to PDF in a temporary folder and checked for page count, images and text.
 */
#include "courses/ExamListChoice.h"
#include "courses/ExamLists.h"
#include "data/DataModule.h"
#include "report/PdfTools.h"
#include "report/ReportComponent.h"
#include "support/FilledImage.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"

#include <QImage>
#include <QSqlQuery>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;
using Kind = ExamListChoice::Kind;
using Print = ExamListChoice::Print;
using Outcome = ExamListChoice::Outcome;

// The exam-candidate and certificate-entitled lists on the real database: who is
// listed with which attempt, by exam and programme keys, and their prints read back
// from the PDF.
class TestExamLists : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Collects the data module's messages; listsByExamAndProgramme requires it to stay empty.
    RecordingSink m_sink;
    SessionValues m_session;
    // The data module shared by every test and every ExamListChoice.
    TDataModule1 *m = nullptr;
    QTemporaryDir m_dir;
    // Filled by addTrainee with the exact picture bytes stored for each trainee, so the lists'
    // photos can be compared byte for byte.
    QHash<QString, QByteArray> m_photos; // by identity number

    // These keys are the ones initTestCase inserts: exams by SAdiKno, programmes by
    // GrupProgramiKNo.
    static constexpr int Haziran = 1;
    static constexpr int HaziranIkinci = 2; // same name, another exam
    static constexpr int Eylul = 3;
    static constexpr int Bilgisayar = 1;
    static constexpr int Muhasebe = 2;
    static constexpr int MuhasebeIkinci = 3; // same name, another programme

    // The hue is (seed × 37) mod 360, for example 37 for seed 1 and 74 for seed 2. Since 37 and
    // 360 share no factor, each of the 25 trainees gets a different colour and different picture
    // bytes.
    static QByteArray photo(int seed)
    {
        return filledImage(QColor::fromHsv((seed * 37) % 360, 180, 220), QSize(24, 32));
    }

    // One trainee row: group is the GrupKayitNo, which matches a grub GKNo and so picks the exam
    // and the programme.
    struct Trainee
    {
        QString name;
        int group;
        QStringList results; // SinavSonucu1.. ("-" for NULL)
        QList<int> fees;     // attempts (1-based) whose fee is recorded
        QList<int> written;  // Yazili1..
        // false stores no row in kursiyerler_resimler for this trainee.
        bool photo = true;
        // These go to KursDurumu, SertifikaDuzenlendiMi and BirakmaNedeni. An empty left is stored
        // as NULL.
        QString state = u"Resmi"_s;
        QString issued = u"Hayır"_s;
        QString left{};
    };

    // Builds the column and value lists side by side, adds one "?" per column and inserts with a
    // single prepared query. The photo row follows unless t.photo is false.
    void addTrainee(const Trainee &t, int n)
    {
        // n = 1 gives 10000001013 and n = 25 gives 10000025325, so all 25 numbers have 11 digits
        // and are distinct.
        const QString tc = u"%1"_s.arg(10000000000LL + n * 1013);
        QSqlQuery q(m_db);
        QStringList cols{u"GrupKayitNo"_s,    u"CuzdanAdiSoyadi"_s,       u"CuzdanTCKimlikNo"_s,
                         u"CuzdanBabaAdi"_s,  u"CuzdanDogumYeri"_s,       u"CuzdanDogumTarihi"_s,
                         u"KursDurumu"_s,     u"SertifikaDuzenlendiMi"_s, u"BirakmaNedeni"_s,
                         u"OgrenciKayitNo"_s, u"SertifikaNo"_s,           u"Derece"_s,
                         u"Ortalama"_s};
        // The values are in the same order as cols, since they are bound by position.
        // OgrenciKayitNo is 500 + n and SertifikaNo is 40 + n.
        QVariantList values{t.group,    t.name,     tc,
                            u"Hasan"_s, u"Çorum"_s, QDate(1990, 1, 1 + n % 28),
                            t.state,    t.issued,   t.left.isEmpty() ? QVariant() : QVariant(t.left),
                            500 + n,    40 + n,     u"İyi"_s,
                            75};
        // "-" is stored as NULL, while any other text, even an empty one like Zeynep Çelik's, is
        // stored as given.
        for (int i = 0; i < t.results.size(); ++i) {
            cols.append(u"SinavSonucu%1"_s.arg(i + 1));
            values.append(t.results[i] == u"-" ? QVariant() : QVariant(t.results[i]));
        }
        // SinavUcreti<attempt> is set to 150 only for the attempts listed, and the other attempts
        // stay unset.
        for (int f : t.fees) {
            cols.append(u"SinavUcreti%1"_s.arg(f));
            values.append(150);
        }
        for (int i = 0; i < t.written.size(); ++i) {
            cols.append(u"Yazili%1"_s.arg(i + 1));
            values.append(t.written[i]);
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks.append(u"?"_s);
        QVERIFY(
            q.prepare(u"INSERT INTO kursiyerler (%1) VALUES (%2)"_s.arg(cols.join(u','), marks.join(u','))));
        for (const QVariant &v : values)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        // Without a photo the trainee is still inserted but has no photo row.
        if (!t.photo)
            return;
        // Photo ids run apart from trainee ids.
        m_photos.insert(tc, photo(n));
        QVERIFY(q.prepare(u"INSERT INTO kursiyerler_resimler (id, sbTCKimlikNo, Resim1) VALUES (?, ?, ?)"_s));
        // 900 − 7n gives 893 for n = 1 and 725 for n = 25. These ids are set apart from the
        // trainee ids so a join that mixes them up is caught.
        q.addBindValue(900 - n * 7);
        q.addBindValue(tc);
        q.addBindValue(m_photos.value(tc));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // "name|hak|not" per row of the list, in its order.
    static QStringList rows(const Dataset &d)
    {
        QStringList out;
        for (int r = 0; r < d.recordCount(); ++r)
            out.append(u"%1|%2|%3"_s.arg(d.value(r, u"CuzdanAdiSoyadi"_s).toString(),
                                         d.value(r, u"HakHesapTXT"_s).toString(),
                                         d.value(r, u"NotTXT"_s).toString()));
        return out;
    }

    // A failed export only writes a warning; the path is returned either way.
    QString exportPdf(ReportComponent &report, const QString &name)
    {
        const QString pdf = m_dir.filePath(name + u".pdf"_s);
        QString error;
        if (!report.exportPdf(pdf, &error))
            qWarning("%s", qPrintable(error));
        // VN7_SHOTS=<folder> keeps the pages as pictures for a look by eye.
        const QString shots = qEnvironmentVariable("VN7_SHOTS");
        if (!shots.isEmpty()) {
            // Renders each page as a PNG at 70 dpi into the folder. The earlier PDF copy is
            // removed first because QFile::copy does not overwrite an existing file.
            PdfTools::run(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"70"_s, pdf, QDir(shots).filePath(name)});
            QFile::remove(QDir(shots).filePath(name + u".pdf"_s));
            QFile::copy(pdf, QDir(shots).filePath(name + u".pdf"_s));
        }
        return pdf;
    }

    // The PDF's text on one line; "ﬁ" ligatures of the font read as "fi".
    static QString pdfText(const QString &pdf)
    {
        // simplified also turns line breaks into single spaces, so phrases that wrap in the PDF
        // still match.
        return PdfTools::text(pdf).value_or(QString()).normalized(QString::NormalizationForm_KC).simplified();
    }

    // Parented to the test object, so reports made in the tests are freed with it.
    ReportComponent *newReport()
    {
        auto *r = new ReportComponent(this);
        r->setProgramFolder(QDir(QStringLiteral(VN7_SOURCE_DIR)).filePath(u"deploy"_s));
        return r;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        // 965432 is the KurumKodu that the lists' KurumKoduTXT and the printed certificate numbers
        // must show.
        m_session.KurumKodu = u"965432"_s;
        m = TestDb::dataModule(this, m_db, &m_sink, &m_session);
        // The table is emptied first so the institution row inserted below is its only row.
        TestDb::exec(m_db, u"DELETE FROM kurum"_s);
        TestDb::exec(
            m_db, u"INSERT INTO kurum (id, KKursAdi1, KKursAdi2, KKursMuduru, KMEMuduru, KKursKodu) VALUES "
                  u"(1, 'Özel Işık Bilgisayar Kursu', 'Çankaya / ANKARA', 'Gülşen Çağlar', "
                  u"'İsmail Öztürk', '965432')"_s);
        // Exams 1 and 2 share a name but have different dates; exam 3 is the one the twelve
        // group-6 trainees are in.
        TestDb::exec(m_db, u"INSERT INTO sertifika_sinavi (SAdiKno, SAdi, SBaslamaTarihi) VALUES "
                           u"(1, 'Haziran Sınavı', '2026-06-05'), (2, 'Haziran Sınavı', '2026-06-20'), "
                           u"(3, 'Eylül Sınavı', '2026-09-14')"_s);
        // Programmes 2 and 3 are both named "Muhasebe".
        TestDb::exec(m_db, u"INSERT INTO grpprog (GrupProgramiKNo, GrupProgrami) VALUES "
                           u"(1, 'Bilgisayar İşletmenliği'), (2, 'Muhasebe'), (3, 'Muhasebe')"_s);
        TestDb::exec(m_db, u"INSERT INTO grpdevre (GrupDevresiKno, GrupDevresi, GrupKisaAdDevresi) VALUES "
                           u"(1, '2026 Bahar Devresi', 'BAH26')"_s);
        TestDb::exec(m_db, u"INSERT INTO konu (KKonusuKNo, KKonusu) VALUES (1, 'Ofis Programları')"_s);
        // Groups: two of programme 1 in exam 1 (in different exam slots), one each of
        // programmes 2 and 3 in exam 1, programme 3 in exam 2, a large group in exam 3.
        TestDb::exec(m_db, u"INSERT INTO grub (GKNo, GProgrami, GKisaAdDevresi, GKonusu, GKursBaslamaTarihi, "
                           u"GKursBitisTarihi, GSertifikaSinavi1, GSertifikaSinavi2, GSertifikaSinavi3, "
                           u"GSertifikaSinavi5) VALUES "
                           u"(1, 1, 1, 1, '2026-02-02', '2026-05-29', 1, NULL, NULL, NULL), "
                           u"(2, 1, 1, 1, '2026-02-09', '2026-05-29', NULL, NULL, 1, NULL), "
                           u"(3, 2, 1, 1, '2026-02-02', '2026-05-29', NULL, 1, NULL, NULL), "
                           u"(4, 3, 1, 1, '2026-02-02', '2026-05-29', 2, NULL, NULL, NULL), "
                           u"(5, 3, 1, 1, '2026-02-02', '2026-05-29', NULL, NULL, NULL, 1), "
                           u"(6, 1, 1, 1, '2026-06-01', '2026-09-04', 3, NULL, NULL, NULL)"_s);
        // The named trainees get n from 1 to 13 in this order. Among the Haziran groups, each one
        // left out of the candidate list differs from a listed one by a single field: no photo,
        // certificate issued, reason for leaving, "Geçici" state, a recorded pass, or another
        // exam.
        const QList<Trainee> trainees{
            {u"Ahmet Yılmaz"_s, 1, {u"-"_s}, {1}, {}},
            {u"Ayşe Kaya"_s, 1, {u"Girmedi"_s, u"Geçti"_s}, {1, 2}, {}},
            {u"Mehmet Demir"_s,
             3,
             {u"Uygulamadan Kaldı"_s, u"Yazılıdan Kaldı"_s, u"-"_s},
             {1, 2, 3},
             {72, 30}},
            {u"Zeynep Çelik"_s, 2, {u""_s}, {1}, {}},
            {u"Fotoğrafsız Kişi"_s, 1, {u"-"_s}, {1}, {}, false},
            {u"Sertifikalı Kişi"_s, 1, {u"Geçti"_s, u"-"_s}, {1, 2}, {}, true, u"Resmi"_s, u"Evet"_s},
            {u"Bırakan Kişi"_s, 1, {u"-"_s}, {1}, {}, true, u"Resmi"_s, u"Hayır"_s, u"İş değişikliği"_s},
            {u"Geçici Kişi"_s, 1, {u"-"_s}, {1}, {}, true, u"Geçici"_s},
            {u"Ücretsiz Geçen"_s, 1, {u"Geçti"_s}, {}, {}},
            {u"Başka Sınav"_s, 4, {u"-"_s}, {1}, {}},
            {u"Muhasebeci Bir"_s, 5, {u"-"_s}, {1}, {}},
            {u"Muhasebeci İki"_s, 5, {u"Geçti"_s}, {1}, {}},
            {u"Geçen Kursiyer"_s, 3, {u"Yazılıdan Kaldı"_s, u"Geçti"_s}, {1, 2}, {}},
        };
        // n keeps counting after the named trainees, so the twelve below take 14 to 25.
        int n = 0;
        for (const Trainee &t : trainees)
            addTrainee(t, ++n);
        // Twelve trainees in group 6 (Eylül exam, Bilgisayar), each with a photo and a
        // first-attempt fee, for the print tests.
        static const QStringList twelve{u"Ali Şahin"_s,     u"Burcu Öz"_s,    u"Cem Aydın"_s,
                                        u"Deniz Kılıç"_s,   u"Elif Arslan"_s, u"Fatih Doğan"_s,
                                        u"Gül Yıldız"_s,    u"Hakan Koç"_s,   u"İrem Kurt"_s,
                                        u"Kemal Özdemir"_s, u"Leyla Polat"_s, u"Murat Can"_s};
        for (const QString &name : twelve)
            addTrainee({name, 6, {u"-"_s}, {1}, {}}, ++n);
    }

    // Who is listed, with which attempt and carried mark, by exam and programme key.
    void listsByExamAndProgramme_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("exam");
        QTest::addColumn<int>("programme"); // 0: every programme
        QTest::addColumn<QStringList>("expected");
        // Both kinds go through the data as int.
        const int c = int(Kind::Candidates);
        const int e = int(Kind::Entitled);
        QTest::newRow("candidates, every programme")
            << c << Haziran << 0
            << QStringList{u"Ahmet Yılmaz|1|"_s, u"Ayşe Kaya|2|"_s, u"Mehmet Demir|3|72"_s,
                           u"Muhasebeci Bir|1|"_s, u"Zeynep Çelik|1|"_s};
        // Two groups of one programme; ordered by name.
        QTest::newRow("candidates, programme of two groups")
            << c << Haziran << Bilgisayar
            << QStringList{u"Ahmet Yılmaz|1|"_s, u"Ayşe Kaya|2|"_s, u"Zeynep Çelik|1|"_s};
        QTest::newRow("candidates, one of two programmes named alike")
            << c << Haziran << Muhasebe << QStringList{u"Mehmet Demir|3|72"_s};
        QTest::newRow("candidates, the other one")
            << c << Haziran << MuhasebeIkinci << QStringList{u"Muhasebeci Bir|1|"_s};
        QTest::newRow("candidates, exam of the same name")
            << c << HaziranIkinci << 0 << QStringList{u"Başka Sınav|1|"_s};
        QTest::newRow("entitled, every programme")
            << e << Haziran << 0
            << QStringList{u"Ayşe Kaya|2|"_s, u"Geçen Kursiyer|2|"_s, u"Muhasebeci İki||"_s};
        QTest::newRow("entitled, one programme")
            << e << Haziran << Bilgisayar << QStringList{u"Ayşe Kaya|2|"_s};
        QTest::newRow("entitled, programme named alike")
            << e << Haziran << MuhasebeIkinci << QStringList{u"Muhasebeci İki||"_s};
        QTest::newRow("entitled, exam of the same name") << e << HaziranIkinci << 0 << QStringList{};
    }
    // Builds the chosen kind's list for an exam and maybe one programme and compares its rows.
    // With a programme it also checks every row's programme fields, the session value and the
    // filter.
    void listsByExamAndProgramme()
    {
        QFETCH(int, kind);
        QFETCH(int, exam);
        QFETCH(int, programme);
        QFETCH(QStringList, expected);
        ExamListChoice choice(*m, m_session, Kind(kind));
        choice.chooseExam(exam);
        if (programme)
            choice.chooseProgramme(programme);
        // Building the list must not send any message to the sink; any that came are printed on
        // failure.
        QVERIFY2(m_sink.messages.isEmpty(), qPrintable(m_sink.texts().join(u'\n')));
        QStringList got = rows(*choice.list());
        // Both sides are sorted, so only the set of rows is compared.
        if (!programme) {
            // The server's order when no programme is chosen.
            got.sort();
            expected.sort();
        }
        QCOMPARE(got, expected);
        if (programme) {
            // Choosing a programme stores its key in the session as text.
            QCOMPARE(choice.programme()->code, programme);
            QCOMPARE(m_session.SecilenProgramNo, QString::number(programme));
            for (int r = 0; r < choice.list()->recordCount(); ++r) {
                QCOMPARE(choice.list()->value(r, u"SertifikaNo_TEXT"_s).toString(),
                         QString::number(programme));
                QCOMPARE(choice.list()->value(r, u"GProgrami"_s).toInt(), programme);
                QCOMPARE(choice.list()->value(r, u"KurumKoduTXT"_s).toString(), u"965432"_s);
            }
            // Only the entitled list narrows the rows with a filter; the candidates' filter stays
            // empty.
            QCOMPARE(choice.filter(),
                     Kind(kind) == Kind::Entitled ? u"GProgrami=%1"_s.arg(programme) : QString());
        }
    }

    // Each programme once, by key, in the order met; names alike stay apart.
    void programmeListOfAnExam()
    {
        // Checks the programme list of exam 1: three keys even though two names repeat, the joined
        // names, the exam date, and how choosing or forgetting a programme changes allGroups.
        ExamListChoice choice(*m, m_session, Kind::Candidates);
        choice.chooseExam(Haziran);
        QList<int> codes;
        for (const ExamLists::Programme &p : choice.programmes())
            codes.append(p.code);
        // The keys are sorted before comparing, since the order they are met in is not checked.
        std::sort(codes.begin(), codes.end());
        QCOMPARE(codes, (QList<int>{Bilgisayar, Muhasebe, MuhasebeIkinci}));
        // programmeNames joins the names with ", ", so "Muhasebe" appears twice.
        QStringList names = choice.programmeNames().split(u", "_s);
        names.sort();
        QCOMPARE(names, (QStringList{u"Bilgisayar İşletmenliği"_s, u"Muhasebe"_s, u"Muhasebe"_s}));
        QVERIFY(choice.allGroups());
        // The exam's 2026-06-05 is shown as dd.MM.yyyy.
        QCOMPARE(choice.examDateText(), u"05.06.2026"_s);

        choice.chooseProgramme(MuhasebeIkinci);
        QCOMPARE(choice.programmeNames(), u"Muhasebe"_s);
        QVERIFY(!choice.allGroups());
        // A code the exam does not list changes nothing.
        choice.chooseProgramme(77);
        QCOMPARE(choice.programme()->code, MuhasebeIkinci);
        // "Tüm Gruplar" forgets the programme.
        choice.setAllGroups(true);
        QVERIFY(!choice.programme());

        // An empty programme list gives empty text.
        QCOMPARE(ExamLists::programmeNamesText({}), QString());
    }

    // The trainee's own id, and the photo row of the trainee's identity number, on
    // every row, whatever the photo ids are; the photo dataset follows the current row.
    void idsAndPhotosBelongToTheTrainee()
    {
        // Opens the Haziran candidates straight through ExamLists and walks every row. It compares
        // the row's id and photo id with the database and checks that the photo dataset moves with
        // the current row.
        QVERIFY(ExamLists::openExamCandidates(*m, Haziran));
        Dataset *list = m->RPTQuerySinavaGirecekKursiyerler;
        Dataset *photos = m->RPTQuerySinavaGirecekKursiyerler_Resimler;
        QVERIFY(photos->open());
        // Five rows, the same five trainees as the "candidates, every programme" row of
        // listsByExamAndProgramme.
        QCOMPARE(list->recordCount(), 5);
        for (int r = 0; r < list->recordCount(); ++r) {
            QVERIFY(list->setCurrentRow(r));
            const QString tc = list->text(u"CuzdanTCKimlikNo"_s);
            QCOMPARE(
                list->value(u"id"_s).toInt(),
                TestDb::scalar(m_db, u"SELECT id FROM kursiyerler WHERE CuzdanTCKimlikNo = '%1'"_s.arg(tc))
                    .toInt());
            QCOMPARE(list->value(u"id_1"_s).toInt(),
                     TestDb::scalar(
                         m_db, u"SELECT id FROM kursiyerler_resimler WHERE sbTCKimlikNo = '%1'"_s.arg(tc))
                         .toInt());
            QVERIFY(list->value(u"id"_s) != list->value(u"id_1"_s));
            QCOMPARE(list->value(u"Resim1"_s).toByteArray(), m_photos.value(tc));
            // After each row change the photo dataset holds exactly the current trainee's photo.
            QCOMPARE(photos->recordCount(), 1);
            QCOMPARE(photos->text(u"sbTCKimlikNo"_s), tc);
            QCOMPARE(photos->value(u"Resim1"_s).toByteArray(), m_photos.value(tc));
        }
        // The attendance certificate still lists a trainee without a photo.
        Dataset *attendance = m->ZQueryKursaKatilimBelgesi;
        // Closed and opened again so the dataset is read afresh from the database.
        attendance->close();
        QVERIFY(attendance->open());
        QVERIFY(attendance->locate(u"CuzdanAdiSoyadi"_s, u"Fotoğrafsız Kişi"_s));
    }

    // "(Yok)" closes the list and empties the programme list; the candidates' list
    // of programmes goes disabled, the certificate list's stays enabled.
    void noExamEmptiesTheLists_data()
    {
        // Runs the same steps for both kinds; only whether the programme list stays enabled
        // differs.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("programmesEnabled");
        QTest::newRow("candidates") << int(Kind::Candidates) << false;
        QTest::newRow("entitled") << int(Kind::Entitled) << true;
    }
    void noExamEmptiesTheLists()
    {
        QFETCH(int, kind);
        QFETCH(bool, programmesEnabled);
        ExamListChoice choice(*m, m_session, Kind(kind));
        choice.chooseExam(Haziran);
        choice.chooseProgramme(Bilgisayar);
        QVERIFY(choice.list()->recordCount() > 0);
        // std::nullopt is the "(Yok)" choice.
        choice.chooseExam(std::nullopt);
        QVERIFY(!choice.list()->isOpen());
        QVERIFY(choice.programmes().isEmpty());
        QVERIFY(!choice.programme());
        QCOMPARE(choice.programmeNames(), QString());
        QCOMPARE(choice.filter(), QString());
        QCOMPARE(choice.examDateText(), QString());
        QCOMPARE(choice.programmeListEnabled(), programmesEnabled);
        // A print then shows an empty list: nobody, and a count of zero.
        ReportComponent *report = newReport();
        const Print print =
            Kind(kind) == Kind::Candidates ? Print::HakListesi : Print::SertifikaAlacaklarListesi;
        // A print is still prepared with the list closed.
        QCOMPARE(choice.prepare(*report, print), Outcome::Prepared);
        const QString text = pdfText(exportPdf(*report, u"bos-%1"_s.arg(kind)));
        QVERIFY(text.contains(u"3 - Yalnız Sıfır kişiden ibaret olduğu tasdik olunur."_s));
        QVERIFY(!text.contains(u"Ayşe Kaya"_s));
    }

    // The count is written in words with each word capitalised and no spaces, so 115 becomes
    // "YüzOnBeş".
    void certifiedCountInWords_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("words");
        QTest::newRow("12") << 12 << u"Onİki"_s;
        QTest::newRow("1") << 1 << u"Bir"_s;
        QTest::newRow("0") << 0 << u"Sıfır"_s;
        QTest::newRow("1000") << 1000 << u"Bin"_s;
        QTest::newRow("115") << 115 << u"YüzOnBeş"_s;
    }
    void certifiedCountInWords()
    {
        QFETCH(int, count);
        QFETCH(QString, words);
        // certifiedCountText puts the words inside the fixed sentence that starts with "3 -
        // Yalnız".
        QCOMPARE(ExamLists::certifiedCountText(count),
                 u"3 - Yalnız "_s + words + u" kişiden ibaret olduğu tasdik olunur."_s);
    }

    // Which prints need a programme, and that such a print then loads nothing.
    void printsThatNeedAProgramme_data()
    {
        // The list prints need a programme only when allGroups is off, while the delivery list,
        // the certificate and the course-completion document need one always. The two card faces
        // never need one.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("print");
        QTest::addColumn<bool>("allGroups");
        QTest::addColumn<bool>("needs");
        const int c = int(Kind::Candidates);
        const int e = int(Kind::Entitled);
        QTest::newRow("hak, all groups") << c << int(Print::HakListesi) << true << false;
        QTest::newRow("hak, one group unchosen") << c << int(Print::HakListesi) << false << true;
        QTest::newRow("teslim") << c << int(Print::KimlikTeslimListesi) << true << true;
        QTest::newRow("ön yüz") << c << int(Print::KimlikOnYuz) << false << false;
        QTest::newRow("arka yüz") << c << int(Print::KimlikArkaYuz) << false << false;
        QTest::newRow("sertifika listesi, all")
            << e << int(Print::SertifikaAlacaklarListesi) << true << false;
        QTest::newRow("sertifika listesi, unchosen")
            << e << int(Print::SertifikaAlacaklarListesi) << false << true;
        QTest::newRow("sertifika") << e << int(Print::Sertifika) << true << true;
        QTest::newRow("kurs bitirme") << e << int(Print::KursBitirmeBelgesi) << true << true;
    }
    // When a programme is needed, prepare stops with NeedsProgramme before loading any template;
    // otherwise the template is loaded.
    void printsThatNeedAProgramme()
    {
        QFETCH(int, kind);
        QFETCH(int, print);
        QFETCH(bool, allGroups);
        QFETCH(bool, needs);
        ExamListChoice choice(*m, m_session, Kind(kind));
        choice.chooseExam(Haziran);
        choice.setAllGroups(allGroups);
        QCOMPARE(choice.needsProgramme(Print(print)), needs);
        ReportComponent *report = newReport();
        QCOMPARE(choice.prepare(*report, Print(print)), needs ? Outcome::NeedsProgramme : Outcome::Prepared);
        QCOMPARE(report->isTemplateLoaded(), !needs);
        // With the programme chosen, nothing is missing any more.
        choice.chooseProgramme(Bilgisayar);
        QVERIFY(!choice.needsProgramme(Print(print)));
    }

    // Every print with its shipped template, read back from the PDF.
    void candidatePrints_data()
    {
        // Each row gives the print and whether only the current candidate is printed. It also
        // gives the expected page count, image count and phrases.
        QTest::addColumn<int>("print");
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("images");
        QTest::addColumn<QStringList>("expected");
        // All five list and card-face prints are of the twelve Eylül trainees, hence "Onİki".
        const QString tasdik = u"3 - Yalnız Onİki kişiden ibaret olduğu tasdik olunur."_s;
        QTest::newRow("hak listesi") << int(Print::HakListesi) << false << 1 << 0
                                     << QStringList{u"14.09.2026 Sınava Girecek Kursiyerlerin Hak Listesi"_s,
                                                    u"Kurs Programı: Bilgisayar İşletmenliği"_s,
                                                    tasdik,
                                                    u"Özel Işık Bilgisayar Kursu"_s,
                                                    u"Ali Şahin"_s,
                                                    u"Murat Can"_s,
                                                    u"Gülşen Çağlar"_s};
        QTest::newRow("teslim listesi")
            << int(Print::KimlikTeslimListesi) << false << 1 << 0
            << QStringList{u"14.09.2026 Sınava Girecek Kursiyerlerin Kimlik Kartı Teslim Listesi"_s,
                           u"Kurs Programı: Bilgisayar İşletmenliği"_s, tasdik, u"Leyla Polat"_s};
        // Ten cards a page, each with its own photo.
        QTest::newRow("ön yüz") << int(Print::KimlikOnYuz) << false << 2 << 12
                                << QStringList{u"SINAV KİMLİK KARTI"_s, u"ALİ ŞAHİN"_s, u"MURAT CAN"_s,
                                               u"Bilgisayar İşletmenliği"_s, u"965432"_s};
        QTest::newRow("arka yüz") << int(Print::KimlikArkaYuz) << false << 2 << 0
                                  << QStringList{u"Sınava gelirken bu kartı"_s, u"Gülşen Çağlar"_s,
                                                 u"Murat Can"_s};
        // One card: the current candidate, the third by name.
        QTest::newRow("ön yüz tekli")
            << int(Print::KimlikOnYuz) << true << 1 << 1 << QStringList{u"CEM AYDIN"_s};
        QTest::newRow("arka yüz tekli")
            << int(Print::KimlikArkaYuz) << true << 1 << 0 << QStringList{u"Cem Aydın"_s};
    }
    // Every candidate print is made of the Eylül exam and the Bilgisayar programme, the twelve
    // group-6 trainees, with the third of them by name made current.
    void candidatePrints()
    {
        QFETCH(int, print);
        QFETCH(bool, single);
        QFETCH(int, pages);
        QFETCH(int, images);
        QFETCH(QStringList, expected);
        ExamListChoice choice(*m, m_session, Kind::Candidates);
        choice.chooseExam(Eylul);
        choice.chooseProgramme(Bilgisayar);
        QCOMPARE(choice.list()->recordCount(), 12);
        // Sorted by name the list starts Ali Şahin, Burcu Öz, Cem Aydın, so row 2 is Cem Aydın.
        QVERIFY(choice.list()->setCurrentRow(2));
        ReportComponent *report = newReport();
        QCOMPARE(choice.prepare(*report, Print(print), single), Outcome::Prepared);
        // The template must load and fill with no warnings; any warnings are printed on failure.
        QVERIFY2(report->warnings().isEmpty(), qPrintable(report->warnings().join(u'\n')));
        const QString pdf = exportPdf(*report, u"aday-%1-%2"_s.arg(print).arg(single));
        QCOMPARE(PdfTools::pages(pdf), pages);
        QCOMPARE(PdfTools::images(pdf), images);
        const QString text = pdfText(pdf);
        for (const QString &e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + u"\n"_s + text));
        // A single card must hold only the current candidate, so the first name in the list must
        // not appear.
        if (single)
            QVERIFY(!text.contains(u"Ali Şahin"_s) && !text.contains(u"ALİ ŞAHİN"_s));
    }

    // "965432/3/52" is the institution code, programme 3 and Muhasebeci İki's SertifikaNo of 40 +
    // 12. Geçen Kursiyer's "965432/2/53" is built the same way, with programme 2 and 40 + 13.
    void entitledPrints_data()
    {
        QTest::addColumn<int>("print");
        QTest::addColumn<int>("programme"); // 0: every programme
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("liste, every programme")
            << int(Print::SertifikaAlacaklarListesi) << 0 << 1
            << QStringList{u"05.06.2026 Tarihinde Yapılan Sınavda"_s,
                           u"Sertifikası Almaya Hak Kazananlar Listesi"_s,
                           u"3 - Yalnız Üç kişiden ibaret olduğu tasdik olunur."_s,
                           u"Ayşe Kaya"_s,
                           u"Geçen Kursiyer"_s,
                           u"Muhasebeci İki"_s,
                           u"İsmail Öztürk"_s};
        QTest::newRow("liste, one programme")
            << int(Print::SertifikaAlacaklarListesi) << MuhasebeIkinci << 1
            << QStringList{u"Muhasebe Sertifikası Almaya Hak Kazananlar Listesi"_s,
                           u"3 - Yalnız Bir kişiden ibaret olduğu tasdik olunur."_s, u"965432/3/52"_s};
        QTest::newRow("sertifika") << int(Print::Sertifika) << Muhasebe << 1
                                   << QStringList{u"SERTİFİKA"_s, u"GEÇEN KURSİYER"_s, u"965432/2/53"_s,
                                                  u"Muhasebe"_s, u"Ofis Programları"_s};
        QTest::newRow("kurs bitirme")
            << int(Print::KursBitirmeBelgesi) << Muhasebe << 1
            << QStringList{u"KURS BİTİRME BELGESİ"_s, u"GEÇEN KURSİYER"_s, u"BAH26"_s};
    }
    // Prints the entitled list of the Haziran exam, for every programme or one programme, and
    // checks the PDF's page count and text.
    void entitledPrints()
    {
        QFETCH(int, print);
        QFETCH(int, programme);
        QFETCH(int, pages);
        QFETCH(QStringList, expected);
        ExamListChoice choice(*m, m_session, Kind::Entitled);
        choice.chooseExam(Haziran);
        if (programme)
            choice.chooseProgramme(programme);
        ReportComponent *report = newReport();
        QCOMPARE(choice.prepare(*report, Print(print)), Outcome::Prepared);
        QVERIFY2(report->warnings().isEmpty(), qPrintable(report->warnings().join(u'\n')));
        const QString pdf = exportPdf(*report, u"sertifika-%1-%2"_s.arg(print).arg(programme));
        QCOMPARE(PdfTools::pages(pdf), pages);
        const QString text = pdfText(pdf);
        for (const QString &e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + u"\n"_s + text));
        if (programme) {
            // With a programme chosen, Ayşe Kaya, who is of Bilgisayar, must not appear in any
            // case.
            QVERIFY(!text.contains(u"Ayşe Kaya"_s) && !text.contains(u"AYŞE KAYA"_s));
        } else {
            // Every programme's name heads the list.
            for (const QString &name : {u"Bilgisayar İşletmenliği"_s, u"Muhasebe, "_s})
                QVERIFY2(text.contains(name), qPrintable(name));
        }
    }

    // A missing template prints an empty page, as every print does.
    void missingTemplatePreviewsEmpty()
    {
        // Checks the print when its template file is not in the program folder: prepare reports
        // TemplateMissing and still leaves one empty page.
        ExamListChoice choice(*m, m_session, Kind::Candidates);
        choice.chooseExam(Eylul);
        ReportComponent report;
        // The temporary folder holds no templates, so the template is missing.
        report.setProgramFolder(m_dir.path());
        QCOMPARE(choice.prepare(report, Print::HakListesi), Outcome::TemplateMissing);
        // The report still keeps the name of the template it looked for.
        QVERIFY(report.fileName().endsWith(u"MilliEgitimKimlikListesi.fr3"_s));
        QCOMPARE(report.pageCount(), 1);
        // The exported page holds no text at all.
        QCOMPARE(pdfText(exportPdf(report, u"eksik"_s)), QString());
    }
};

QTEST_MAIN(TestExamLists)
#include "tst_examlists.moc"
