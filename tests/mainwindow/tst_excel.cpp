/*
 * Drives the Excel commands of the main window end to end through ExcelArea, with the open and
 * save dialogs and the file opener replaced by lambdas that record titles and paths and return the
 * test's chosen ones. Import workbooks are made by Python scripts (openpyxl for .xlsx, xlwt for
 * .xls) built from importWorkbookScript and traineeRow. Exported files are read back by openpyxl
 * through readBack as a JSON array of [text, type, is_date] per cell. initTestCase builds one
 * window for the whole run, with groups 1 and 2 and the two templates copied into the temporary
 * Raporlar folder. The slots run in order and share the kursiyerler rows, so the export and
 * web-account tests rely on the trainees imported earlier.
 */
#include "courses/screens/TfrmSinavaGirecekKursiyerlerListesi.h"
#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/EducationTransfer.h"
#include "mainwindow/TraineeLists.h"
#include "mainwindow/WebAccounts.h"
#include "mainwindow/screens/ExamListArea.h"
#include "mainwindow/screens/ExcelArea.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/MessageBoxWatcher.h"
#include "support/OfficeScreen.h"
#include "support/PythonRun.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

namespace {

// An import workbook: row 1 headings, then `rows` (a python list of lists, 41 columns
// at most), saved by openpyxl or xlwt.
QString importWorkbookScript(const QString &rows, bool oldFormat = false)
{
    // The .xls branch writes cell by cell, skipping None and giving datetime.date cells a
    // DD.MM.YYYY format so xlwt stores them as dates; the .xlsx branch appends whole rows. Both
    // write the 41 headings first ('Grup' and Sütun 2 to Sütun 41), so data starts on sheet row 2,
    // and %1 is the rows literal pasted in as Python.
    if (oldFormat)
        return uR"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8'); ws = wb.add_sheet('Sayfa1')
rows = [['Grup'] + ['Sütun %d' % c for c in range(2, 42)]] + %1
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        if v is None: continue
        if isinstance(v, datetime.date): ws.write(r, c, v, xlwt.easyxf(num_format_str='DD.MM.YYYY'))
        else: ws.write(r, c, v)
wb.save(sys.argv[1])
)PY"_s.arg(rows);
    return uR"PY(
import sys, datetime, openpyxl
wb = openpyxl.Workbook(); ws = wb.active
ws.append(['Grup'] + ['Sütun %d' % c for c in range(2, 42)])
for row in %1:
    ws.append(row)
wb.save(sys.argv[1])
)PY"_s.arg(rows);
}

// One trainee row of 41 cells: group, name, identity number and birth date set, the
// rest as given by `extra` ("{col: value}").
QString traineeRow(int group, const QString &name, const QString &tc, const QString &birth,
                   const QString &extra = u"{}"_s)
{
    // Builds a Python expression for a 41-element list: column 1 group, column 4 tc, column 5 the
    // quoted name, column 8 'Ankara', column 9 birth. The lambda then writes each extra key k into
    // index k - 1, so keys are 1-based sheet columns; {2: 7} puts 7 in column 2. The comprehension
    // gives a list of Nones (empty when there are no extras), so 'and r or r' yields r either way.
    // tc and birth are pasted as raw Python, so callers pass quoted strings, None or datetime
    // calls.
    return u"(lambda r: [r.__setitem__(k - 1, v) for k, v in %5.items()] and r or r)("
           u"[%1, None, None, %3, '%2', None, None, 'Ankara', %4] + [None] * 32)"_s.arg(group)
        .arg(name, tc, birth, extra);
}

} // namespace

// The Excel commands of the main window driven as a clerk would: a workbook of trainees
// imported (and refused whole for one bad cell), the lists exported and read back by
// openpyxl, the web-account file read back by Python's csv module, the exam list's
// transfer workbook, and the refusals for a restricted user.
class TestExcel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    MessageBoxWatcher *m_boxes = nullptr;
    // The one window of the run, created in initTestCase and deleted in cleanupTestCase.
    TfrmAnaForm *m_main = nullptr;
    ExcelArea *m_area = nullptr;
    // What the replaced open dialog returns; empty acts as a cancelled dialog.
    QString m_chosenFile;
    // What the replaced save dialog returns.
    QString m_savePath;
    // Title of each file dialog asked for, in order; empty means no dialog was reached.
    QStringList m_chooserTitles;
    // Paths handed to the replaced opener.
    QStringList m_opened;
    // Each distinct progress label seen while importing, in order of appearance.
    QStringList m_progressTexts;

    // Paths inside the temporary directory, for workbooks made and files saved by the tests.
    QString file(const QString &name) const { return m_dir.filePath(name); }
    int traineeCount() { return TestDb::scalar(m_db, u"SELECT COUNT(*) FROM kursiyerler"_s).toInt(); }
    // Returns a null QVariant for a NULL column, which the tests use to check empty dates and name
    // parts.
    QVariant stored(const QString &column, const QString &name)
    {
        // Column names come from the test's own literals only.
        return TestDb::scalar(m_db, u"SELECT `%1` FROM kursiyerler WHERE CuzdanAdiSoyadi = ?"_s.arg(column), {name});
    }
    // Sets what the open dialog returns, drops earlier box texts, then runs ExceldenYukle.
    void import(const QString &workbook)
    {
        m_chosenFile = workbook;
        m_boxes->clear();
        m_main->command(Cmd::ExceldenYukle)->trigger();
    }
    // The watcher answers boxes at once; the same box is made again for a look by eye.
    void lookAtMessage(const QString &text, const QString &shot, MessageSink::Icon icon = MessageSink::Icon::Error)
    {
        // Without a screenshot folder nothing is shown, so runs without screenshots skip the extra
        // box.
        if (Shots::folder().isEmpty())
            return;
        // The box is owned here and deleted when the helper returns.
        std::unique_ptr<QMessageBox> box(AppMessages::createBox(text, QString(), icon, false, m_main));
        box->show();
        Shots::save(box.get(), shot);
    }
    int namedCount(const QString &name)
    {
        return TestDb::scalar(m_db, u"SELECT COUNT(*) FROM kursiyerler WHERE CuzdanAdiSoyadi = ?"_s, {name}).toInt();
    }
    // One field of a listed trainee changed and saved through the trainee dataset.
    void changeTrainee(const QString &name, const QString &field, const QVariant &value)
    {
        Dataset &k = *m_dm->ZQuery_Kursiyerler;
        QVERIFY(k.locate(u"CuzdanAdiSoyadi"_s, name));
        QVERIFY(k.edit());
        k.setValue(field, value);
        QVERIFY(k.post());
    }
    // Every trainee in the list, as "Tümü" of the trainee panel loads it.
    void listAllTrainees() { QVERIFY(TraineeLists::allTrainees(*m_dm->ZQuery_Kursiyerler)); }
    QJsonArray readBack(const QString &path)
    {
        // str() gives a date as 'YYYY-MM-DD HH:MM:SS' and the number 1500.5 as '1500.5'; data_type
        // is openpyxl's letter code and is_date flags date cells.
        const QByteArray out = PythonRun::run(uR"PY(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([[[None if c.value is None else str(c.value), c.data_type, c.is_date] for c in row]
                  for row in ws.iter_rows()]))
)PY"_s,
                                              {path});
        return QJsonDocument::fromJson(out).array();
    }
    // Index 0 of a cell's triple; a null cell gives an empty QString.
    static QString cellText(const QJsonArray &rows, int r, int c) { return rows.at(r).toArray().at(c).toArray().at(0).toString(); }
    static QString cellType(const QJsonArray &rows, int r, int c) { return rows.at(r).toArray().at(c).toArray().at(1).toString(); }
    static bool cellIsDate(const QJsonArray &rows, int r, int c) { return rows.at(r).toArray().at(c).toArray().at(2).toBool(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A termination request now stops the run with qFatal instead of passing unnoticed.
        SingleInstance::setTerminationHandler([] { qFatal("the program was told to end"); });
        TestDb::recreate();
        m_db = TestDb::open();
        Oturum &s = oturum();
        const QString program = file(u"program"_s);
        QDir().mkpath(program + u"/Ayarlar"_s);
        QDir().mkpath(program + u"/Raporlar"_s);
        // The shipped templates are copied from the source tree into the temporary Raporlar, so
        // the tests may rewrite or move them.
        for (const QString &t : {u"WebeKullanici.csv"_s, u"MilliEgitimTransfer.xlsx"_s})
            QVERIFY(QFile::copy(QStringLiteral(VN7_SOURCE_DIR) + u"/deploy/Raporlar/"_s + t,
                                program + u"/Raporlar/"_s + t));
        s.setProgramKlasoru(program);
        s.GirisAdi = u"mudur"_s;
        s.AdiSoyadi = u"Müdür Bey"_s;
        s.YazmaIzni = u"Yönetici"_s;
        s.GirisIptal = 0;
        s.OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Hayır"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &s);
        m_boxes = new MessageBoxWatcher(this);
        TestDb::signInAdministrator(m_dm);
        // One program and one period, then group 1 running from 2026-01-05 and group 2 not started
        // from 2026-02-02.
        TestDb::exec(m_db, u"INSERT INTO grpprog (GrupProgramiKNo, GrupProgrami) VALUES (1, 'Muhasebe')"_s);
        TestDb::exec(m_db, u"INSERT INTO grpdevre (GrupDevresiKno, GrupDevresi, GrupKisaAdDevresi) VALUES "
                           u"(1, '2026 Ocak Devresi', 'OCA26')"_s);
        TestDb::exec(m_db, u"INSERT INTO grub (GKNo, GProgrami, Devresi, GKursDurumu, GKursTuru, "
                           u"GKursBaslamaTarihi, GKursBitisTarihi) VALUES "
                           u"(1, 1, 1, 'Devam Ediyor', 'Özel', '2026-01-05', '2026-03-30'), "
                           u"(2, 1, 1, 'Başlamadı', 'İŞ-KUR', '2026-02-02', '2026-05-29')"_s);
        m_main = new TfrmAnaForm(*m_dm, s);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        m_area = m_main->findChild<ExcelArea *>();
        QVERIFY(m_area);
        // The replaced dialogs record their title and return the test's chosen paths; the opener
        // records the path and reports success.
        m_area->setOpenChooser([this](QWidget *, const QString &title, const QString &) {
            m_chooserTitles << title;
            return m_chosenFile;
        });
        m_area->setSaveChooser([this](QWidget *, const QString &title, const QString &, const QString &) {
            m_chooserTitles << title;
            return m_savePath;
        });
        m_area->setOpener([this](const QString &path) {
            m_opened << path;
            return true;
        });
        // Group 1 is current in the group list: the imported rows still take group 2's
        // state and dates when their first column says 2.
        QVERIFY(m_dm->ZQuery_Grublar->locate(u"GKNo"_s, 1));
    }

    void cleanupTestCase() { delete m_main; }

    void importsThreeTrainees()
    {
        const QString wb = file(u"uc_kursiyer.xlsx"_s);
        // The first row gives a real date and four extra cells, the second the identity number as
        // text and no birth date, and the third the birth date as text with no number.
        PythonRun::run(importWorkbookScript(
                           u"["_s + traineeRow(2, u"Ayşe Nur Yılmaz"_s, u"12345678901"_s, u"datetime.date(1990, 2, 15)"_s,
                                               u"{2: 7, 3: '2026001', 30: '05321112233', 40: 1500.5}"_s)
                           + u", "_s
                           + traineeRow(2, u"Mehmet Kaya"_s, u"'10000000146'"_s, u"None"_s,
                                        u"{10: 'Erkek', 24: '03.04.2015', 41: 250}"_s)
                           + u", "_s + traineeRow(1, u"Zeynep Çelik"_s, u"None"_s, u"'1991-07-09'"_s)
                           // Row 5: first cell empty, later ones filled; the import ends there.
                           + u", [None, 3, 4, '99999999999', 'Okunmayan Satır']]"_s),
                       {wb});
        const int before = traineeCount();
        // Progress is sampled while the import runs.
        QTimer sampler;
        sampler.setInterval(0);
        connect(&sampler, &QTimer::timeout, this, [this] {
            if (auto *p = m_main->findChild<QProgressDialog *>(); p && p->isVisible()) {
                // Each label is recorded only when it changes, and the per-trainee stage gets one
                // screenshot.
                if (m_progressTexts.isEmpty() || m_progressTexts.last() != p->labelText()) {
                    m_progressTexts << p->labelText();
                    if (p->labelText().startsWith(u"Kursiyerler aktarılıyor"_s))
                        Shots::save(p, u"excel_aktarim_ilerleme.png"_s);
                }
            }
        });
        sampler.start();
        import(wb);
        sampler.stop();
        // The open dialog was asked with this title.
        QCOMPARE(m_chooserTitles.last(), u"Cari Listesini Excelden Al"_s);
        QTRY_COMPARE(m_boxes->texts, QStringList{u"Aktarım işi tamamlandı."_s});
        lookAtMessage(m_boxes->texts.first(), u"excel_aktarim_tamam.png"_s, MessageSink::Icon::Information);
        // 3 / 3: the row after the empty first cell is not counted.
        QVERIFY2(m_progressTexts.contains(u"Kursiyerler aktarılıyor: 3 / 3"_s), qPrintable(m_progressTexts.join(u'|')));
        QCOMPARE(traineeCount(), before + 3);

        const QString ayse = u"Ayşe Nur Yılmaz"_s;
        // The full name is kept as read; its parts stay empty.
        QVERIFY(stored(u"CuzdanAdi"_s, ayse).isNull());
        QVERIFY(stored(u"CuzdanSoyadi"_s, ayse).isNull());
        QCOMPARE(stored(u"CuzdanTCKimlikNo"_s, ayse).toString(), u"12345678901"_s);
        QCOMPARE(stored(u"CuzdanDogumTarihi"_s, ayse).toDate(), QDate(1990, 2, 15));
        QCOMPARE(stored(u"SiraNo"_s, ayse).toInt(), 7);
        QCOMPARE(stored(u"OgrenciKayitNo"_s, ayse).toInt(), 2026001);
        QCOMPARE(stored(u"CepTel1"_s, ayse).toString(), u"05321112233"_s);
        // Amounts come back as text with four decimals, so 1500.5 reads 1500.5000, and Pesinat
        // left empty is stored as 0.
        QCOMPARE(stored(u"ToplamKursUcreti"_s, ayse).toString(), u"1500.5000"_s);
        QCOMPARE(stored(u"Pesinat"_s, ayse).toString(), u"0.0000"_s);
        QCOMPARE(stored(u"CuzdanDogumYeri"_s, ayse).toString(), u"Ankara"_s);
        // The group named in column 1 decides state and dates, not the current group.
        QCOMPARE(stored(u"GrupKayitNo"_s, ayse).toInt(), 2);
        QCOMPARE(stored(u"KursDevamDurumu"_s, ayse).toString(), u"Başlamadı"_s);
        QCOMPARE(stored(u"Kurs_Baslama_Tarihi"_s, ayse).toDate(), QDate(2026, 2, 2));
        // The adding user is the session's GirisAdi.
        QCOMPARE(stored(u"Ekleyen_Kullanici"_s, ayse).toString(), u"mudur"_s);

        const QString mehmet = u"Mehmet Kaya"_s;
        // An empty date cell is stored empty, not as day 0.
        QVERIFY(stored(u"CuzdanDogumTarihi"_s, mehmet).isNull());
        // The text 03.04.2015 in column 24 is read day first: 3 April 2015.
        QCOMPARE(stored(u"CuzdanVerilisTarihi"_s, mehmet).toDate(), QDate(2015, 4, 3));
        // Column 41 holds Pesinat.
        QCOMPARE(stored(u"Pesinat"_s, mehmet).toString(), u"250.0000"_s);
        QCOMPARE(stored(u"CuzdanCinsiyeti"_s, mehmet).toString(), u"Erkek"_s);
        // The ISO text '1991-07-09' in column 9 is read as a date as well.
        QCOMPARE(stored(u"CuzdanDogumTarihi"_s, u"Zeynep Çelik"_s).toDate(), QDate(1991, 7, 9));
        // This row named group 1, so it takes group 1's state.
        QCOMPARE(stored(u"KursDevamDurumu"_s, u"Zeynep Çelik"_s).toString(), u"Devam Ediyor"_s);
        // The row after the empty first cell is never read.
        QCOMPARE(namedCount(u"Okunmayan Satır"_s), 0);

        // Saved again later (as the registration form does), the name survives.
        changeTrainee(ayse, u"CepTel2"_s, u"05330000000"_s);
        QCOMPARE(stored(u"CepTel2"_s, ayse).toString(), u"05330000000"_s);
    }

    void badCellStoresNothing_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("message");
        const QString tail = u" Hiçbir kayıt aktarılmadı."_s;
        // Each row breaks one cell of the second data row, which is sheet row 3 under the
        // headings, so every message names Satır 3 and the column by its 1-based number and
        // heading.
        QTest::newRow("impossible date") << u"{9: '31.02.1990'}"_s
                                         << u"Satır 3, sütun 9 (Doğum Tarihi): \"31.02.1990\" bir tarih değil."_s + tail;
        QTest::newRow("letters in a date") << u"{24: 'dün'}"_s
                                           << u"Satır 3, sütun 24 (Cüzdan Veriliş Tarihi): \"dün\" bir tarih değil."_s + tail;
        QTest::newRow("letters in the group") << u"{1: 'A12'}"_s
                                              << u"Satır 3, sütun 1 (Grup Kayıt No): \"A12\" bir tam sayı değil."_s + tail;
        // 99 is a whole number, but no grub row has that GKNo.
        QTest::newRow("unknown group") << u"{1: 99}"_s
                                       << u"Satır 3, sütun 1 (Grup Kayıt No): \"99\" numaralı bir grup yok."_s + tail;
        // 2.5 in Sıra No is refused as a whole number.
        QTest::newRow("fraction in a whole number")
            << u"{2: 2.5}"_s << u"Satır 3, sütun 2 (Sıra No): \"2.5\" bir tam sayı değil."_s + tail;
        QTest::newRow("letters in an amount")
            << u"{40: 'bin lira'}"_s << u"Satır 3, sütun 40 (Toplam Kurs Ücreti): \"bin lira\" bir tutar değil."_s + tail;
    }
    void badCellStoresNothing()
    {
        QFETCH(QString, extra);
        QFETCH(QString, message);
        const QString wb = file(u"kotu.xlsx"_s);
        // The first data row is valid; its absence afterwards shows the workbook is refused as a
        // whole, not row by row.
        PythonRun::run(importWorkbookScript(u"["_s + traineeRow(1, u"İyi Satır"_s, u"None"_s, u"None"_s) + u", "_s
                                            + traineeRow(1, u"Kötü Satır"_s, u"None"_s, u"None"_s, extra) + u"]"_s),
                       {wb});
        const int before = traineeCount();
        // The import reads the loaded list again before it starts.
        m_dm->ZQuery_Kursiyerler->close();
        QVERIFY(m_dm->ZQuery_Kursiyerler->open());
        // listed is taken after the reopen, so it is compared with the same load.
        const int listed = m_dm->ZQuery_Kursiyerler->recordCount();
        import(wb);
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QCOMPARE(m_boxes->texts.first(), message);
        lookAtMessage(m_boxes->texts.first(), u"excel_aktarim_hata.png"_s);
        QCOMPARE(traineeCount(), before);
        QCOMPARE(namedCount(u"İyi Satır"_s), 0);
        // The loaded list is left as it was.
        QCOMPARE(m_dm->ZQuery_Kursiyerler->recordCount(), listed);
    }

    void importsOldWorkbookAndEdgeCases()
    {
        // An .xls made by xlwt.
        const QString xls = file(u"eski.xls"_s);
        // A real date in column 9 with the DD.MM.YYYY format, and column 8 set to İzmir in place
        // of Ankara.
        PythonRun::run(importWorkbookScript(u"["_s + traineeRow(2, u"Eski Biçim"_s, u"'20000000002'"_s,
                                                                u"datetime.date(1988, 12, 1)"_s, u"{8: 'İzmir'}"_s) + u"]"_s,
                                            true),
                       {xls});
        int before = traineeCount();
        import(xls);
        QTRY_COMPARE(m_boxes->texts, QStringList{u"Aktarım işi tamamlandı."_s});
        QCOMPARE(traineeCount(), before + 1);
        QCOMPARE(stored(u"CuzdanDogumTarihi"_s, u"Eski Biçim"_s).toDate(), QDate(1988, 12, 1));
        QCOMPARE(stored(u"CuzdanTCKimlikNo"_s, u"Eski Biçim"_s).toString(), u"20000000002"_s);

        // Row 2 starting empty: nothing imported, yet done.
        const QString empty = file(u"bos.xlsx"_s);
        // The only data row starts with None, the same stop as the fifth row earlier.
        PythonRun::run(importWorkbookScript(u"[[None, 1, 2, 'x', 'Görünmeyen']]"_s), {empty});
        before = traineeCount();
        import(empty);
        QTRY_COMPARE(m_boxes->texts, QStringList{u"Aktarım işi tamamlandı."_s});
        QCOMPARE(traineeCount(), before);

        // A hostile file is refused with the reader's message.
        const QString hostile = file(u"doctype.xlsx"_s);
        // A zip holding only xl/workbook.xml with a DOCTYPE that declares an entity.
        PythonRun::run(u"import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n"
                       u"z.writestr('xl/workbook.xml', '<!DOCTYPE x [<!ENTITY a \"b\">]><workbook/>')\nz.close()"_s,
                       {hostile});
        import(hostile);
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        // The reader's own refusal text, which names DOCTYPE, is what the user sees.
        QVERIFY2(m_boxes->texts.first().contains(u"DOCTYPE"_s), qPrintable(m_boxes->texts.first()));

        // A cancelled dialog: silence.
        import(QString());
        // 50 ms is allowed for any queued box to appear.
        QTest::qWait(50);
        QVERIFY(m_boxes->texts.isEmpty());
        QCOMPARE(traineeCount(), before);
    }

    void exportsTheListAsShown()
    {
        // The trainee page lists the current group; the whole list is loaded over it.
        m_main->activateInnerPage(u"Kursiyer Listesi"_s);
        listAllTrainees();
        Dataset &k = *m_dm->ZQuery_Kursiyerler;
        // Text that a spreadsheet would take for a formula.
        changeTrainee(u"Zeynep Çelik"_s, u"CuzdanBabaAdi"_s, u"=1+1"_s);
        // The id is kept to find the changed row again after the sort.
        const QVariant current = k.value(u"id"_s);
        DataGrid *g = m_main->grid(u"cxGridDBTableView2"_s);
        QVERIFY(g);
        // The filter text is lower case against the stored 'Ankara', and every group is collapsed;
        // the export still writes every filtered row in view order, not only the group headers.
        g->setVisibleFields({u"CuzdanAdiSoyadi"_s, u"CuzdanBabaAdi"_s, u"CuzdanDogumTarihi"_s,
                             u"ToplamKursUcreti"_s, u"GrupKayitNo"_s});
        g->sortBy(u"CuzdanAdiSoyadi"_s, Qt::DescendingOrder);
        g->setFilterText(u"CuzdanDogumYeri"_s, u"ankara"_s);
        g->setGroupField(u"GrupKayitNo"_s);
        for (int i = 0; i < g->groupCount(); ++i)
            g->setGroupExpanded(i, false);
        // Dataset row numbers in the order the view shows them.
        const QList<int> shown = g->viewRows();
        QCOMPARE(shown.size(), 3); // the .xls trainee was born elsewhere
        m_opened.clear();
        // This export writes straight into the program folder without asking where.
        m_area->exportGrid(GridExport::Command::Kursiyerler);
        const QString path = QDir(oturum().ProgramKlasoru).filePath(u"KursiyerKayitlar.xlsx"_s);
        QCOMPARE(m_opened, QStringList{path});
        const QJsonArray rows = readBack(path);
        // One heading row plus the three shown rows.
        QCOMPARE(rows.size(), 4);
        const QStringList captions{u"Adı Soyadı"_s, u"Baba Adı"_s, u"Doğum Tarihi"_s, u"Toplam Kurs Ücreti"_s,
                                   u"Grup Kayıt No"_s};
        for (int c = 0; c < captions.size(); ++c)
            QCOMPARE(cellText(rows, 0, c), g->columnCaption(g->visibleFieldsInOrder().at(c)));
        QCOMPARE(cellText(rows, 0, 0), captions.first());
        for (int r = 0; r < shown.size(); ++r)
            QCOMPARE(cellText(rows, r + 1, 0), k.value(shown.at(r), u"CuzdanAdiSoyadi"_s).toString());
        // The + 1 skips the heading row; a missing row gives indexOf -1 and so 0, which the next
        // check catches.
        const int zeynep = shown.indexOf(k.findRow(u"id"_s, current)) + 1;
        QVERIFY(zeynep > 0);
        QCOMPARE(cellText(rows, zeynep, 1), u"=1+1"_s);
        // The formula-looking text is written as a string cell ('s'), not as a formula.
        QCOMPARE(cellType(rows, zeynep, 1), u"s"_s);
        QCOMPARE(cellText(rows, zeynep, 2), u"1991-07-09 00:00:00"_s);
        QVERIFY(cellIsDate(rows, zeynep, 2));
        const int ayse = shown.indexOf(k.findRow(u"CuzdanAdiSoyadi"_s, u"Ayşe Nur Yılmaz"_s)) + 1;
        QVERIFY(ayse > 0);
        QCOMPARE(cellText(rows, ayse, 3), u"1500.5"_s);
        // Numbers are written as number cells ('n'), and GrupKayitNo 2 as 2.
        QCOMPARE(cellType(rows, ayse, 3), u"n"_s);
        QCOMPARE(cellText(rows, ayse, 4), u"2"_s);
        QCOMPARE(cellType(rows, ayse, 4), u"n"_s);
        // Grouping, filter and sort are cleared so later tests see the plain grid.
        g->setGroupField(QString());
        g->clearFilters();
        g->clearSort();
    }

    void exportTargets_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("offers");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("file");
        using C = GridExport::Command;
        // Each row pairs a command, an inner page name and the offers flag with the grid view and
        // file name that targetFor must give.
        QTest::newRow("grouped trainees") << int(C::Kursiyerler) << u"Gruplu Kursiyer Listesi"_s << false
                                          << u"cxGridDBTableViewGrupluKursiyerler"_s << u"GrupluKursiyerler.xlsx"_s;
        // On Grup Listesi the trainee command still exports the trainee grid.
        QTest::newRow("group list page exports trainees")
            << int(C::Kursiyerler) << u"Grup Listesi"_s << false << u"cxGridDBTableView2"_s << u"KursiyerKayitlar.xlsx"_s;
        // Taksitler is given an empty page here and still gets the instalment grid.
        QTest::newRow("instalments") << int(C::Taksitler) << QString() << false << u"cxGridDBTableView3"_s
                                     << u"TaksitListesi.xlsx"_s;
        QTest::newRow("candidates") << int(C::Gorusmeler) << u"Adaylar"_s << false
                                    << u"cxGrid_GorusmelerDBTableViewAdaylar"_s << u"GorusmelerListesi.xlsx"_s;
        QTest::newRow("interviews") << int(C::Gorusmeler) << u"Adaylar ve Görüşmeleri"_s << false
                                    << u"cxGridDBTableViewAdaylarGorusmelerFull"_s << u"GorusmelerListesi.xlsx"_s;
        // The same Teklifler Listesi page gives companies or offer lines depending only on the
        // offers flag.
        QTest::newRow("companies") << int(C::Firmalar) << u"Teklifler Listesi"_s << false
                                   << u"cxGridDBTableViewFirmalar"_s << u"FirmaKayitlar.xlsx"_s;
        QTest::newRow("offers") << int(C::Firmalar) << u"Teklifler"_s << true << u"cxGridDBTableViewTeklifler"_s
                                << u"FirmaTeklifler.xlsx"_s;
        QTest::newRow("offer lines") << int(C::Firmalar) << u"Teklifler Listesi"_s << true
                                     << u"cxGridDBTableViewTekliflerDetay"_s << u"FirmaTekliflerFirmali.xlsx"_s;
    }
    void exportTargets()
    {
        QFETCH(int, command);
        QFETCH(QString, page);
        QFETCH(bool, offers);
        QFETCH(QString, view);
        QFETCH(QString, file);
        const GridExport::Target t = GridExport::targetFor(GridExport::Command(command), page, offers);
        QCOMPARE(t.view, view);
        QCOMPARE(t.file, file);
        // The view name must be a grid that really exists in the window.
        QVERIFY(m_main->grid(view));
    }

    void failedExportSaysSoAndOpensNothing()
    {
        // A folder where the file should be: the write fails.
        const QString path = QDir(oturum().ProgramKlasoru).filePath(u"TaksitListesi.xlsx"_s);
        // A directory is made at the exact file path, so writing the file there fails.
        QVERIFY(QDir().mkpath(path));
        m_opened.clear();
        m_boxes->clear();
        m_main->command(Cmd::TaksitleriExcele)->trigger();
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QVERIFY2(m_boxes->texts.first().startsWith(u"Excel dosyası yazılamadı: "_s), qPrintable(m_boxes->texts.first()));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(QDir().rmdir(path));
        m_boxes->clear();
        // Once the directory is gone, the same command writes and opens the file.
        m_main->command(Cmd::TaksitleriExcele)->trigger();
        QCOMPARE(m_opened, QStringList{path});
        QVERIFY(m_boxes->texts.isEmpty());
        // One heading row plus one row per ZQuery_Taksitler_Carili record.
        QCOMPARE(readBack(path).size(), 1 + m_dm->ZQuery_Taksitler_Carili->recordCount());

        // No spreadsheet program on this PC: the file stays written and the user learns where.
        m_area->setOpener([this](const QString &opened) {
            m_opened << opened;
            return false;
        });
        m_boxes->clear();
        m_main->command(Cmd::TaksitleriExcele)->trigger();
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        // The message gives the path with native separators.
        QVERIFY2(m_boxes->texts.first().startsWith(u"Dosya kaydedildi: "_s + QDir::toNativeSeparators(path)),
                 qPrintable(m_boxes->texts.first()));
        QVERIFY(QFileInfo(path).isFile());
        // The succeeding opener is put back for the later tests.
        m_area->setOpener([this](const QString &opened) {
            m_opened << opened;
            return true;
        });
    }

    void webAccountsFile()
    {
        listAllTrainees();
        Dataset &k = *m_dm->ZQuery_Kursiyerler;
        changeTrainee(u"Ayşe Nur Yılmaz"_s, u"EmailAdresi"_s, u"ayse@ornek.com.tr"_s);
        // The current row is remembered, to check after the export that it has not moved.
        QVERIFY(k.locate(u"CuzdanAdiSoyadi"_s, u"Mehmet Kaya"_s));
        const QVariant current = k.value(u"id"_s);
        const int count = k.recordCount();
        // At least the four trainees imported earlier are listed.
        QVERIFY(count >= 4);

        // A template with rows of its own below where the trainees end.
        const QString tpl = QDir(oturum().ProgramKlasoru).filePath(u"Raporlar/WebeKullanici.csv"_s);
        QFile t(tpl);
        QVERIFY(t.open(QIODevice::WriteOnly));
        // A heading and count + 2 rows SABLON0 to SABLON(count + 1), CRLF line ends.
        QByteArray tplBytes = "TCKimlikNo,Sifre,Adi,Soyadi,Email\r\n";
        for (int i = 0; i < count + 2; ++i)
            tplBytes += "SABLON" + QByteArray::number(i) + ",,,,\r\n";
        t.write(tplBytes);
        t.close();

        // No domain: a message and no file.
        m_savePath = file(u"web.csv"_s);
        m_chooserTitles.clear();
        m_boxes->clear();
        m_main->command(Cmd::WebIcinKaydet)->trigger();
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QVERIFY(m_boxes->texts.first().contains(u"alan adı tanımlı değil"_s));
        QVERIFY(!QFile::exists(m_savePath));
        // Without the domain setting the command stops before the save dialog is asked for.
        QVERIFY(m_chooserTitles.isEmpty());

        QVERIFY(m_dm->setSysVar(QString::fromLatin1(WebAccounts::DomainSetting), u"@kurs.com.tr"_s));
        m_boxes->clear();
        m_opened.clear();
        m_main->command(Cmd::WebIcinKaydet)->trigger();
        QVERIFY(m_boxes->texts.isEmpty());
        QCOMPARE(m_opened, QStringList{m_savePath});
        QCOMPARE(k.value(u"id"_s), current);
        // The saved file has no group or other read permission.
        QCOMPARE(QFile::permissions(m_savePath) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QVERIFY(t.open(QIODevice::ReadOnly));
        // The template on disk is left unchanged.
        QCOMPARE(t.readAll(), tplBytes);
        t.close();

        // Python's csv reader with utf-8-sig, so a byte order mark at the start would not reach
        // the first cell.
        const QJsonArray rows = QJsonDocument::fromJson(PythonRun::run(u"import sys, csv, json\n"
                                                                       u"print(json.dumps(list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline='')))))"_s,
                                                                       {m_savePath}))
                                    .array();
        // The heading, count trainee rows, and the two template rows past the last trainee.
        QCOMPARE(rows.size(), count + 3);
        QCOMPARE(rows.at(0).toArray().at(0).toString(), u"TCKimlikNo"_s);
        QSet<QString> passwords;
        static const QRegularExpression sixOf62(u"^[0-9a-zA-Z]{6}$"_s);
        for (int r = 0; r < count; ++r) {
            const QJsonArray f = rows.at(r + 1).toArray();
            const QString tc = k.value(r, u"CuzdanTCKimlikNo"_s).toString();
            const QString mail = k.value(r, u"EmailAdresi"_s).toString();
            // Trainee r fills template row r + 1; with an empty identity number column 0 keeps the
            // template's text, so r = 0 shows SABLON0.
            QCOMPARE(f.at(0).toString(), tc.isEmpty() ? u"SABLON%1"_s.arg(r) : tc);
            // Each password is six characters of digits and letters.
            QVERIFY2(sixOf62.match(f.at(1).toString()).hasMatch(), qPrintable(f.at(1).toString()));
            passwords.insert(f.at(1).toString());
            // Without either, the address would start with "@": guarded like any such field.
            const QString expected = !mail.isEmpty() ? mail : tc.isEmpty() ? u"'@kurs.com.tr"_s : tc + u"@kurs.com.tr"_s;
            QCOMPARE(f.at(4).toString(), expected);
        }
        // No two trainees share a password.
        QCOMPARE(passwords.size(), count);
        // The template rows past the trainees are kept as they were.
        QCOMPARE(rows.at(count + 1).toArray().at(0).toString(), u"SABLON%1"_s.arg(count));
        QCOMPARE(rows.at(count + 2).toArray().at(0).toString(), u"SABLON%1"_s.arg(count + 1));
    }

    void csvFieldsNeverBecomeFormulas_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        // A leading =, +, - or @ gets an apostrophe in front.
        QTest::newRow("equals") << u"=1+1"_s << u"'=1+1"_s;
        QTest::newRow("plus") << u"+90 532"_s << u"'+90 532"_s;
        QTest::newRow("minus") << u"-5"_s << u"'-5"_s;
        QTest::newRow("at") << u"@SUM(A1)"_s << u"'@SUM(A1)"_s;
        // A comma makes the field quoted, and a double quote inside is doubled.
        QTest::newRow("separator quoted") << u"a,b"_s << u"\"a,b\""_s;
        QTest::newRow("quote doubled") << u"5\" ekran"_s << u"\"5\"\" ekran\""_s;
        // An @ that is not first leaves the field unchanged.
        QTest::newRow("plain") << u"ayse@kurs.com.tr"_s << u"ayse@kurs.com.tr"_s;
    }
    void csvFieldsNeverBecomeFormulas()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        // The second field x shows the passed separator is the one used between fields.
        QCOMPARE(WebAccounts::csvLine({field, u"x"_s}, u','), written + u",x"_s);
    }

    void transferWorkbook()
    {
        // The candidate rows as the exam list gives them, from a table of the same columns.
        TestDb::exec(m_db, u"CREATE TABLE aday_deneme (id INT PRIMARY KEY, KurumKoduTXT VARCHAR(10), "
                           u"OgrenciKayitNo INT, CuzdanTCKimlikNo VARCHAR(11), CuzdanAdi VARCHAR(50), "
                           u"CuzdanSoyadi VARCHAR(50), CuzdanBabaAdi VARCHAR(20), CuzdanAnaAdi VARCHAR(20), "
                           u"CuzdanCinsiyeti VARCHAR(5), CuzdanDogumYeri VARCHAR(20), CuzdanDogumTarihi DATE, "
                           u"GProgrami INT, GKursBaslamaTarihi DATE, GKursBitisTarihi DATE, HakHesapTXT INT, "
                           u"Yazili1 INT, Yazili2 INT, Yazili3 INT, Yazili4 INT, Yazili5 INT)"_s);
        // Row 1 fills every column; row 2 has empty and NULL values, a formula-looking father's
        // name and Kadın.
        TestDb::exec(m_db, u"INSERT INTO aday_deneme VALUES "
                           u"(1, '123456', 2026001, '10000000146', 'Ali', 'Demir', 'Veli', 'Ayşe', 'Erkek', 'Sivas', "
                           u"'1990-05-06', 1, '2026-01-05', '2026-03-30', 2, 40, 65, 0, NULL, NULL), "
                           u"(2, '', NULL, '20000000002', 'Elif', 'Şahin', '=1+1', NULL, 'Kadın', NULL, NULL, 1, "
                           u"'2026-01-05', '2026-03-30', NULL, NULL, NULL, NULL, NULL, NULL)"_s);
        Dataset candidates(u"aday_deneme"_s);
        // The Dataset reads on the test's own connection.
        candidates.setConnectionName(m_db.connectionName());
        candidates.setSql(u"SELECT * FROM aday_deneme ORDER BY id"_s);
        QVERIFY(candidates.open());
        const QString tpl = EducationTransfer::findTemplate(QDir(oturum().ProgramKlasoru).filePath(u"Raporlar"_s));
        QVERIFY(tpl.endsWith(u"MilliEgitimTransfer.xlsx"_s));
        // The template bytes are read before the write and compared after it, so the template is
        // copied, not written over.
        QFile tf(tpl);
        QVERIFY(tf.open(QIODevice::ReadOnly));
        const QByteArray tplBytes = tf.readAll();
        tf.close();
        const QString out = file(u"transfer.xlsx"_s);
        QString error;
        QVERIFY2(EducationTransfer::write(candidates, tpl, out, &error), qPrintable(error));
        QVERIFY(tf.open(QIODevice::ReadOnly));
        QCOMPARE(tf.readAll(), tplBytes);

        const QJsonArray rows = readBack(out);
        const QJsonArray heading = readBack(tpl).at(0).toArray();
        // The template's first row has 16 headings, and the output has that heading row plus one
        // row per candidate.
        QCOMPARE(heading.size(), 16);
        QCOMPARE(rows.size(), 3);
        for (int c = 0; c < 16; ++c)
            QCOMPARE(cellText(rows, 0, c), heading.at(c).toArray().at(0).toString());
        // The values as openpyxl returns them: Erkek is written as E, and the last column holds 65
        // from the scores 40, 65, 0.
        const QStringList ali{u"1"_s, u"123456"_s, u"2026001"_s, u"10000000146"_s, u"Ali"_s, u"Demir"_s, u"Veli"_s,
                              u"Ayşe"_s, u"E"_s, u"Sivas"_s, u"1990-05-06 00:00:00"_s, u"1"_s,
                              u"2026-01-05 00:00:00"_s, u"2026-03-30 00:00:00"_s, u"2"_s, u"65"_s};
        // Cell types as openpyxl names them: n number, s string, d date.
        const QString aliTypes = u"nnnsssssssdnddnn"_s;
        for (int c = 0; c < 16; ++c) {
            QCOMPARE(cellText(rows, 1, c), ali.at(c));
            QCOMPARE(cellType(rows, 1, c), QString(aliTypes.at(c)));
            QCOMPARE(cellIsDate(rows, 1, c), aliTypes.at(c) == u'd');
        }
        // Empty numbers stay empty; text stays text; no written score, no column 16.
        QCOMPARE(cellText(rows, 2, 1), QString());
        QCOMPARE(cellText(rows, 2, 2), QString());
        QCOMPARE(cellText(rows, 2, 6), u"=1+1"_s);
        QCOMPARE(cellType(rows, 2, 6), u"s"_s);
        // Kadın is written as K.
        QCOMPARE(cellText(rows, 2, 8), u"K"_s);
        // NULL HakHesapTXT gives an empty cell.
        QCOMPARE(cellText(rows, 2, 14), QString());
        QCOMPARE(cellText(rows, 2, 15), QString());
    }

    void transferFromTheExamList()
    {
        // Opened from the ribbon, "&Excele At" writes where the user chooses.
        m_main->command(QString::fromLatin1(ExamListArea::SinavHakListesi))->trigger();
        auto *screen = m_main->findChild<TfrmSinavaGirecekKursiyerlerListesi *>();
        QVERIFY(screen);
        QVERIFY(screen->excelButton()->isEnabled());
        m_savePath = file(u"sinav.xlsx"_s);
        m_opened.clear();
        m_boxes->clear();
        QTest::mouseClick(screen->excelButton(), Qt::LeftButton);
        // The file goes where the save dialog said and is opened.
        QCOMPARE(m_opened, QStringList{m_savePath});
        // One heading row plus one row per RPTQuerySinavaGirecekKursiyerler record.
        QCOMPARE(readBack(m_savePath).size(), 1 + m_dm->RPTQuerySinavaGirecekKursiyerler->recordCount());

        // Without a template: a message and no file.
        const QString tpl = QDir(oturum().ProgramKlasoru).filePath(u"Raporlar/MilliEgitimTransfer.xlsx"_s);
        // The template is moved aside, and the earlier output removed so that no file afterwards
        // means nothing was written.
        QVERIFY(QFile::rename(tpl, tpl + u".yedek"_s));
        QFile::remove(m_savePath);
        QTest::mouseClick(screen->excelButton(), Qt::LeftButton);
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QVERIFY(m_boxes->texts.first().contains(u"şablonu bulunamadı"_s));
        QVERIFY(!QFile::exists(m_savePath));
        // The template is put back for any later use.
        QVERIFY(QFile::rename(tpl + u".yedek"_s, tpl));
        screen->close();
    }

    void restrictedUserIsRefused()
    {
        Oturum &s = oturum();
        // Kısıtlı in the session is what the guarded commands check.
        s.YazmaIzni = u"Kısıtlı"_s;
        // Import, the web file and the trainee export each refuse before any dialog or opener is
        // reached.
        const QString guardedCommands[] = {Cmd::ExceldenYukle, Cmd::WebIcinKaydet, Cmd::KursiyerleriExcele};
        for (const QString &id : guardedCommands) {
            m_boxes->clear();
            m_chooserTitles.clear();
            m_opened.clear();
            m_main->command(id)->trigger();
            QTRY_COMPARE(m_boxes->texts, QStringList{u"Yetkisiz erişim!"_s});
            QVERIFY(m_chooserTitles.isEmpty());
            QVERIFY(m_opened.isEmpty());
        }
        // The instalment and interview exports stay open to them.
        m_boxes->clear();
        m_opened.clear();
        m_main->command(Cmd::TaksitleriExcele)->trigger();
        m_main->command(Cmd::GorusmeleriExcele)->trigger();
        // Each of the two exports opens one file.
        QCOMPARE(m_opened.size(), 2);
        QVERIFY(m_boxes->texts.isEmpty());
        // Administrator rights are restored in the shared session.
        s.YazmaIzni = u"Yönetici"_s;
    }
};

VN7_OFFICE_SCREEN_MAIN(TestExcel)
#include "tst_excel.moc"
