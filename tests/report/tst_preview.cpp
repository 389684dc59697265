/*
 * A Qt Test suite that copies one shipped template into a temporary program folder and drives the
 * preview dialog and the "Rapor Tasarımı" designer over it. Before each test, init refills a
 * shared in-memory model with 70 rows. loadList registers that model under the dataset name the
 * template reads and prepares the report. The tests then check page counts, toolbar actions, PDFs
 * read back through PdfTools, and the designer's live preview, save and discard prompts. The
 * designer tests write to the copied template, so designerLivePreviewAndSave puts the original
 * text back before the later tests read it.
 */
#include "PdfTools.h"
#include "data/Money.h"
#include "report/ReportComponent.h"
#include "report/screens/ReportPreviewDialog.h"
#include "report/screens/TfrmRaporTasarimi.h"
#include "support/Shots.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The preview dialog and "Rapor Tasarımı" on a copy of a shipped template.
// VN7_SHOTS=<folder> saves pictures of both windows there.
class TestPreview : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Shared by every test and refilled by init; tests that call fill themselves change what the
    // next prepare sees.
    QStandardItemModel m_model;
    // Path of the writable copy under the temporary folder's Raporlar, compared before and after
    // designer edits.
    QString m_template;

    void fill(int rows)
    {
        // clear() drops the headers as well as the rows, so the column names are set again on each
        // call.
        m_model.clear();
        // Column headers carry the field names the template's placeholders look up, in this order.
        const QStringList fields{u"OgrenciKayitNo"_s,  u"CuzdanAdiSoyadi"_s,  u"CepTel1"_s,
                                 u"KursDevamDurumu"_s, u"ToplamKursUcreti"_s, u"OdenenKursUcreti"_s,
                                 u"KalanBakiye"_s};
        m_model.setColumnCount(int(fields.size()));
        for (int c = 0; c < fields.size(); ++c)
            m_model.setHeaderData(c, Qt::Horizontal, fields[c]);
        // Rows cycle through these names; for example, row 5 gets names[1].
        const QStringList names{u"Şükrü Öztürk"_s, u"Çağla Işık"_s, u"Gülşen Doğan"_s, u"İsmail Güneş"_s};
        // Row i gets registration number 7000 + i, so fill(5) yields 7000..7004, and every row
        // carries the same money values.
        for (int i = 0; i < rows; ++i) {
            QList<QStandardItem *> row;
            for (const QVariant &v :
                 {QVariant(7000 + i), QVariant(names[i % names.size()]), QVariant(u"0532 111 22 33"_s),
                  QVariant(u"Devam Ediyor"_s), QVariant::fromValue(Money::fromLira(2000)),
                  QVariant::fromValue(Money::fromLira(500)), QVariant::fromValue(Money::fromLira(1500))}) {
                // Values go in under EditRole so their own types, such as Money, reach the report
                // rather than display text.
                auto *item = new QStandardItem;
                item->setData(v, Qt::EditRole);
                row.append(item);
            }
            // The model takes ownership of the items, and the next clear() deletes them.
            m_model.appendRow(row);
        }
    }

    static QString read(const QString &path)
    {
        QFile f(path);
        // An unreadable or missing file reads as an empty string rather than failing.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    void loadList(ReportComponent &report)
    {
        // With the temporary folder as program folder, the bare template name resolves to the copy
        // made in initTestCase rather than the shipped file.
        report.setProgramFolder(m_dir.path());
        report.registerDataset(u"frxDBDatasetZQuery_Kursiyerler"_s, &m_model);
        QVERIFY(report.loadFromFile(u"BorclularListesiTumu.fr3"_s));
        report.prepare();
    }

    static void screenshot(QWidget &w, const char *name) { Shots::save(&w, QString::fromLatin1(name)); }

    // As typed: unlike setPlainText, this marks the text as changed.
    static void type(TfrmRaporTasarimi &editor, const QString &text)
    {
        QTextCursor cursor(editor.sourceEdit()->document());
        // Selecting the whole document first makes the insert replace the text instead of adding
        // to it.
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
    }

    // Answers the next message box with `button` once it is up.
    static void answerNextBox(QMessageBox::StandardButton button)
    {
        // A zero timer fires only once the event loop runs, which here is inside the modal loop
        // that reject() starts, so the box can be found and answered.
        QTimer::singleShot(0, qApp, [button] {
            // QTRY_VERIFY keeps polling until the box is the active modal widget, since it may not
            // be up yet when the timer fires.
            QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Confirms the box is the unsaved-changes question before clicking, so some other
            // dialog is not answered by mistake.
            QCOMPARE(box->text(), u"Değişiklikler kaydedilsin mi?"_s);
            box->button(button)->click();
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The copy must sit under Raporlar, where the report looks for a bare template name inside
        // the program folder.
        QVERIFY(QDir(m_dir.path()).mkpath(u"Raporlar"_s));
        m_template = QDir(m_dir.path()).filePath(u"Raporlar/BorclularListesiTumu.fr3"_s);
        QVERIFY(QFile::copy(QStringLiteral(VN7_SOURCE_DIR "/deploy/Raporlar/BorclularListesiTumu.fr3"),
                            m_template));
        // Makes the copy owner-writable so the designer tests can save over it.
        QFile::setPermissions(m_template, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Runs before every test, so each one starts again from 70 rows even after an earlier test
    // called fill(5).
    void init() { fill(70); }

    void previewShowsLatestPreparation()
    {
        ReportComponent report;
        loadList(report);
        // Seventy rows must spill over onto at least two pages for the page checks below to mean
        // anything.
        const int pages = report.pageCount();
        QVERIFY(pages >= 2);
        {
            ReportPreviewDialog dialog(report);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCOMPARE(dialog.windowTitle(), u"Baskı Önizleme"_s);
            QCOMPARE(dialog.previewWidget()->pageCount(), pages);
            QCOMPARE(dialog.savePdfAction()->text(), u"PDF olarak kaydet"_s);
            auto *bar = dialog.findChild<QToolBar *>();
            QVERIFY(bar && bar->actions().contains(dialog.savePdfAction()));
            screenshot(dialog, "onizleme.png");

            const QString pdf = m_dir.filePath(u"onizleme.pdf"_s);
            QVERIFY(dialog.savePdf(pdf));
            QCOMPARE(PdfTools::pages(pdf), pages);
            // The footer of the last page names it against the total; with 2 pages the text holds
            // "Sayfa 2 / 2".
            QVERIFY(PdfTools::text(pdf)->contains(u"Sayfa %1 / %1"_s.arg(pages)));
        }
        // A new preparation replaces the pages shown before.
        fill(5);
        report.prepare();
        ReportPreviewDialog again(report);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.previewWidget()->pageCount(), 1);
    }

    // A preview opened from a window over the main window (the registration form)
    // gives that window back when it closes, not the main window.
    void closedPreviewGivesBackTheWindowThatOpenedIt()
    {
        ReportComponent report;
        loadList(report);
        QWidget main;
        main.resize(600, 400);
        main.show();
        // Qt::Window makes form a separate top-level window owned by main, standing in for a form
        // opened over the main window.
        QWidget form(&main, Qt::Window);
        form.resize(300, 200);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget *parentSeen = nullptr;
        // The lambda runs inside the preview's modal loop; it records the dialog's parent and
        // closes the dialog so preview() returns.
        QTimer::singleShot(0, qApp, [&] {
            QTRY_VERIFY(qobject_cast<ReportPreviewDialog *>(QApplication::activeModalWidget()));
            QWidget *dialog = QApplication::activeModalWidget();
            parentSeen = dialog->parentWidget();
            dialog->close();
        });
        // The preview is handed main, yet the parent expected below is form, the window that was
        // active.
        ReportPreviewDialog::preview(report, &main);
        QCOMPARE(parentSeen, &form);
        // Window activation is asynchronous, so it is polled.
        QTRY_COMPARE(QApplication::activeWindow(), &form);
    }

    void previewTakesTemplatePaper()
    {
        ReportComponent report;
        // Reads straight from the source tree's deploy folder, as this test writes nothing.
        report.setProgramFolder(QStringLiteral(VN7_SOURCE_DIR "/deploy"));
        QVERIFY(report.loadFromFile(u"KursKatilimBelgesi.fr3"_s));
        report.prepare();
        ReportPreviewDialog dialog(report);
        // The paper settings come from the template: A4 landscape, and fullPage keeps the printer
        // from adding its own margins.
        QCOMPARE(dialog.printer()->pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(dialog.printer()->pageLayout().pageSize().id(), QPageSize::A4);
        QVERIFY(dialog.printer()->fullPage());
    }

    void designerWithoutTemplate()
    {
        ReportComponent report;
        // With no template loaded, the editor has nothing to edit, so both the editor and saving
        // stay disabled.
        TfrmRaporTasarimi editor(report);
        QCOMPARE(editor.windowTitle(), u"Rapor Tasarımı"_s);
        QVERIFY(!editor.sourceEdit()->isEnabled());
        QVERIFY(!editor.saveButton()->isEnabled());
        QVERIFY(!editor.save());
    }

    void designerLivePreviewAndSave()
    {
        // Read before loading, so the editor and the later restore both compare against the
        // shipped text.
        const QString original = read(m_template);
        ReportComponent report;
        loadList(report);
        const int pages = report.pageCount();
        TfrmRaporTasarimi editor(report);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.windowTitle(), u"Rapor Tasarımı - BorclularListesiTumu.fr3"_s);
        QCOMPARE(editor.sourceEdit()->toPlainText(), original);
        QCOMPARE(editor.previewPageCount(), pages);
        QCOMPARE(editor.previewWidget()->pageCount(), pages);
        screenshot(editor, "rapor-tasarimi.png");

        // Typing shows in the preview at once it pauses; the file is not touched.
        QString changed = original;
        // One change renames the title, and the other adds a paragraph that forces a page break,
        // so the preview should grow by exactly one page.
        changed.replace(u"BORÇLULAR LİSTESİ"_s, u"BORÇLU KURSİYERLER"_s);
        changed.replace(u"</body>"_s, u"<p style=\"page-break-before: always\">Ek sayfa</p>\n</body>"_s);
        type(editor, changed);
        // The preview refreshes only after typing pauses, so the count is polled.
        QTRY_COMPARE(editor.previewPageCount(), pages + 1);
        QCOMPARE(editor.previewWidget()->pageCount(), pages + 1);
        QVERIFY(editor.isModified());
        QVERIFY(editor.windowTitle().endsWith(u" *"_s));
        // Typing alone never writes the template; only save() does.
        QCOMPARE(read(m_template), original);

        // An unknown field in the text should surface as a preview warning rather than stop the
        // preview.
        type(editor, changed + u"[frxDBDatasetZQuery_Kursiyerler.\"Yok\"]"_s);
        QTRY_VERIFY(editor.previewWarnings().join(u'\n').contains(u"Bilinmeyen alan"_s));

        // The valid text is typed again before saving, so the bad placeholder never reaches the
        // file.
        type(editor, changed);
        QVERIFY(editor.save());
        QCOMPARE(read(m_template), changed);
        QVERIFY(!editor.isModified());
        // Saving also replaces the report's source, so a new prepare prints the edited template
        // without loading it again.
        QCOMPARE(report.source(), changed);
        report.prepare();
        const QString pdf = m_dir.filePath(u"kaydedilen.pdf"_s);
        QVERIFY(report.exportPdf(pdf));
        const QString text = *PdfTools::text(pdf);
        QVERIFY(text.contains(u"BORÇLU KURSİYERLER"_s));
        QVERIFY(text.contains(u"Ek sayfa"_s));
        screenshot(editor, "rapor-tasarimi-kaydedildi.png");

        // Put the shipped text back for the other tests.
        type(editor, original);
        QVERIFY(editor.save());
    }

    void designerCreatesMissingTemplate()
    {
        ReportComponent report;
        report.setProgramFolder(m_dir.path());
        // The file does not exist, so loading fails, but the report still knows which file name to
        // create.
        QVERIFY(!report.loadFromFile(u"YeniRapor.fr3"_s));
        report.prepare();
        TfrmRaporTasarimi editor(report);
        QVERIFY(editor.sourceEdit()->isEnabled());
        // The editor opens enabled and empty, so the missing template can be written from scratch
        // and saved to Raporlar.
        QCOMPARE(editor.sourceEdit()->toPlainText(), QString());
        type(editor, u"<p>Yeni şablon</p>"_s);
        QVERIFY(editor.save());
        QCOMPARE(read(QDir(m_dir.path()).filePath(u"Raporlar/YeniRapor.fr3"_s)), u"<p>Yeni şablon</p>"_s);
    }

    void designerAsksBeforeLosingChanges()
    {
        const QString original = read(m_template);
        ReportComponent report;
        loadList(report);
        TfrmRaporTasarimi editor(report);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        type(editor, u"<p>değişti</p>"_s);

        // The answer is scheduled before reject() because reject() blocks inside the message box's
        // modal loop.
        answerNextBox(QMessageBox::Cancel);
        editor.reject();
        // Cancel keeps the designer open and leaves the file untouched.
        QVERIFY(editor.isVisible());
        QCOMPARE(read(m_template), original);

        answerNextBox(QMessageBox::No);
        editor.reject();
        // No closes the designer, again without writing the file.
        QVERIFY(!editor.isVisible());
        QCOMPARE(read(m_template), original);
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
