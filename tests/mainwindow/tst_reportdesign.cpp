/*
 * Checks that the main window's report component resolves the dataset names used in templates,
 * such as frxDBDatasetZQuery_Kursiyerler, and that "Rapor Tasarımı" opens the designer on the
 * template loaded last and saves edits back to that file. initTestCase writes a small template
 * with one band over the trainee query, connects a data module to a recreated test database and
 * inserts two trainees. The test first triggers the design command with no report loaded, then
 * loads, prepares and previews the template. The designer is driven by a zero-delay timer queued
 * before the trigger, and its results are checked once the trigger returns. A later print command
 * must then move the component onto its own template.
 */
#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "report/ReportComponent.h"
#include "report/screens/ReportPreviewDialog.h"
#include "report/screens/TfrmRaporTasarimi.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/MessageBoxWatcher.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The main window's one report component: the data module's datasets under their
// report names, and "Rapor Tasarımı" on the template shown last.
class TestReportDesign : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    MessageBoxWatcher *m_boxes = nullptr;

    // Shots::save stores a picture of the widget under the given name.
    static void saveShot(QWidget *w, const QString &name) { Shots::save(w, name); }

    // The test loads this file by the bare name "Deneme.fr3", with the program folder set to the
    // temporary directory.
    QString templatePath() const { return m_dir.filePath(u"Raporlar/Deneme.fr3"_s); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(u"Raporlar"_s));
        QFile f(templatePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One band over the trainee dataset with one cell holding each trainee's name; the column
        // name is quoted inside the field reference.
        f.write(u"<h1>Kursiyerler</h1>\n<table>[BANT frxDBDatasetZQuery_Kursiyerler]"
                "<tr><td>[frxDBDatasetZQuery_Kursiyerler.\"CuzdanAdiSoyadi\"]</td></tr>"
                "[/BANT]</table>\n"_s.toUtf8());
        f.close();

        TestDb::recreate();
        const TestDb::Params t = TestDb::params();
        // The test database parameters are copied field by field into the data module's connection
        // settings.
        ConnectionParams p;
        p.host = t.host;
        p.port = t.port;
        p.user = t.user;
        p.password = t.password;
        p.database = t.database;
        oturum().setProgramKlasoru(m_dir.path());
        oturum().YazmaIzni = u"Yönetici"_s;
        oturum().GirisIptal = 0;
        // closing the main window must not end the test program
        SingleInstance::setTerminationHandler([] { QFAIL("the program was ended"); });
        m_dm = new TDataModule1(this);
        m_dm->setMessageSink(&m_sink);
        m_dm->setSession(&oturum());
        QString error;
        QVERIFY2(m_dm->connectDatabase(p, &error), qPrintable(error));
        QVERIFY2(m_dm->prepareSchema(&error), qPrintable(error));
        // Signs in as administrator so the design command is enabled.
        TestDb::signInAdministrator(m_dm);
        // Two trainees whose names use Turkish letters, inserted through a separate connection.
        QSqlQuery q(TestDb::open());
        QVERIFY(
            q.exec(u"INSERT INTO kursiyerler (CuzdanAdiSoyadi) VALUES ('Şükrü Öztürk'), ('İlkay Çağlar')"_s));
        m_boxes = new MessageBoxWatcher(this);
    }

    void designerOpensTheTemplateShownLast()
    {
        TfrmAnaForm main(*m_dm, oturum());
        QAction *design = main.command(Cmd::RaporTasarimi);
        QVERIFY(design->isEnabled());

        // Nothing printed yet: the user is told, no designer opens.
        m_boxes->clear();
        design->trigger();
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QVERIFY(m_boxes->texts.first().startsWith(u"Tasarlanacak bir rapor yok."_s));

        // Ordered by id, so the rows come back in insertion order.
        m_dm->ZQuery_Kursiyerler->setSql(u"SELECT * FROM kursiyerler ORDER BY id"_s);
        QVERIFY(m_dm->ZQuery_Kursiyerler->open());
        QVERIFY(main.report().loadFromFile(u"Deneme.fr3"_s));
        main.report().prepare();
        // The wrapper names resolve without a warning, and the rows are printed.
        QVERIFY2(main.report().warnings().isEmpty(), qPrintable(main.report().warnings().join(u'\n')));

        {
            // Scoped so the preview is destroyed before the designer is opened.
            ReportPreviewDialog preview(main.report(), &main);
            preview.resize(900, 700);
            preview.show();
            QVERIFY(QTest::qWaitForWindowExposed(&preview));
            saveShot(&preview, u"onizleme.png"_s);
        }

        QString shownSource;
        int shownPages = 0;
        // Queued before the trigger, so it runs while the designer is open and sets these locals
        // before the trigger returns.
        QTimer::singleShot(0, this, [&] {
            auto *designer = main.findChild<TfrmRaporTasarimi *>();
            QVERIFY(designer);
            shownSource = designer->sourceEdit()->toPlainText();
            designer->refreshPreview();
            // Both trainees fit on one page.
            shownPages = designer->previewPageCount();
            saveShot(designer, u"rapor-tasarimi.png"_s);
            designer->sourceEdit()->setPlainText(shownSource + u"<p>Düzenlendi</p>"_s);
            // save writes the edited source back to the template file, which is read again below.
            QVERIFY(designer->save());
            // accept closes the designer and lets the trigger return.
            designer->accept();
        });
        design->trigger();
        QVERIFY(shownSource.contains(u"[BANT frxDBDatasetZQuery_Kursiyerler]"_s));
        QCOMPARE(shownPages, 1);
        QFile f(templatePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(f.readAll()).endsWith(u"<p>Düzenlendi</p>"_s));
        // the prints of the other areas go through the same component
        QTimer::singleShot(0, this, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<ReportPreviewDialog *>(w); p && p->isVisible())
                    p->reject();
        });
        main.command(Cmd::TaksitListesi)->trigger();
        // The component now points at TaksitListesi.fr3, so a design command issued now would open
        // that template instead of Deneme.fr3.
        QVERIFY2(main.report().fileName().endsWith(u"TaksitListesi.fr3"_s),
                 qPrintable(main.report().fileName()));
    }
};

QTEST_MAIN(TestReportDesign)
#include "tst_reportdesign.moc"
