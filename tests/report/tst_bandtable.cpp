/*
 * Qt Test suite for BandTable, the layout that keeps band rows of a table whole across pages. Most
 * tests fill the shared model m_people and render a template through a fresh ReportComponent via
 * render and PdfTools::renderTemplate. They then read the PDF back with poppler to check where
 * each row's text landed, along with the header, the surrounding text, the images and the
 * warnings. split and templatedRowsDrawAsRead instead call BandTable directly, the latter
 * comparing painted pages pixel by pixel. Every test that renders calls fill first, since m_people
 * keeps the previous test's rows.
 */
#include "PdfTools.h"
#include "report/BandTable.h"
#include "report/ReportComponent.h"
#include "support/FilledImage.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <functional>

using namespace Qt::StringLiterals;

// Lists whose rows stay whole: "satir-bolme" "hayir" lays the band's table out row by
// row, never splitting a row across pages and repeating the header on every page.
class TestBandTable : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Model for the dataset Kisiler. Column 0, headed Ad, holds the name, and column 1, headed
    // Resim1, holds PNG bytes in EditRole. These header names match the template fields
    // [Kisiler."Ad"] and alan:Kisiler.Resim1.
    QStandardItemModel m_people{0, 2};

    // A 30x40 single-color PNG, so each row with its own color embeds a distinct picture.
    static QByteArray photo(QColor color) { return filledImage(color, QSize(30, 40), "PNG"); }

    // Clears every row first, then appends count rows numbered from 1. The hue is i*29 mod 360, so
    // row 1 gets 29 and row 13 gets 17. Because 29 and 360 share no factor, hues stay distinct for
    // up to 360 rows.
    void fill(int count)
    {
        m_people.removeRows(0, m_people.rowCount());
        for (int i = 1; i <= count; ++i) {
            auto *p = new QStandardItem;
            p->setData(photo(QColor::fromHsv((i * 29) % 360, 200, 200)), Qt::EditRole);
            m_people.appendRow({new QStandardItem(u"Kisi%1"_s.arg(i)), p});
        }
    }

    // Three lines a row on a small page, so that pages end inside rows.
    static QString listBody(const QString &headerCell = u"<th width=\"30%\">Baslik</th>"_s)
    {
        // The middle cell gives each row three lines tagged with its row number, so pagesOfRows
        // can tell whether a row was split. The header cell is a parameter so otherTablesFallBack
        // can swap in a spanned one.
        return u"<p>Ust yazi</p>"
               u"<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
               u"<thead><tr>"_s +
               headerCell +
               u"<th width=\"40%\">Satirlar</th><th width=\"30%\">Resim</th></tr></thead>"
               u"[BANT Kisiler]<tr><td>[Kisiler.\"Ad\"]</td>"
               u"<td>Bir-[SATIRNO]<br>Iki-[SATIRNO]<br>Uc-[SATIRNO]</td>"
               u"<td><img src=\"alan:Kisiler.Resim1\" width=\"8mm\" height=\"10mm\"></td></tr>[/BANT]"
               u"</table><p>Son yazi</p>"_s;
    }
    // Small A6 page through the sayfa and kenarlar metas. whole adds the satir-bolme hayir meta;
    // without it the table flows as ordinary text.
    static QString head(bool whole)
    {
        return u"<meta name=\"sayfa\" content=\"A6\"><meta name=\"kenarlar\" content=\"8\">"_s +
               (whole ? u"<meta name=\"satir-bolme\" content=\"hayir\">"_s : QString());
    }

    // Renders a template; the PDF's path, or empty.
    QString render(const QString &name, const QString &head, const QString &body, ReportComponent &report)
    {
        // Registered on each call because every test passes a fresh ReportComponent.
        report.registerDataset(u"Kisiler"_s, &m_people);
        return PdfTools::renderTemplate(report, m_dir.path(), name, head, body);
    }

    // For each row number, the pages its three lines were printed on.
    static QMap<int, QSet<int>> pagesOfRows(const QString &pdf, int rows)
    {
        // A row whose words land on pages 3 and 4 maps to {3, 4}, and a row printed nowhere gets
        // no key, so callers check the map's size. If pdfinfo fails, pages is -1 and the loop
        // never runs.
        QMap<int, QSet<int>> where;
        const int pages = PdfTools::pages(pdf);
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfTools::pageText(pdf, page).value_or(QString());
            for (int r = 1; r <= rows; ++r) {
                for (const QString &word : {u"Bir-%1"_s, u"Iki-%1"_s, u"Uc-%1"_s}) {
                    // The \b anchors keep Bir-1 from matching inside Bir-10, because 1 and 0 are
                    // both word characters.
                    if (text.contains(QRegularExpression(u"\\b"_s + word.arg(r) + u"\\b"_s)))
                        where[r].insert(page);
                }
            }
        }
        return where;
    }

    // A band table filled by hand: a header, rows of varied markup and a totals row.
    static BandTable::Filled handFilled(const std::function<QString(int)> &row, int rows)
    {
        // The parts are filled directly rather than produced by split.
        BandTable::Filled f;
        f.before = u"<p>Ust yazi</p>"_s;
        f.tableHead = u"<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
                      u"<thead><tr><th width=\"8%\">No</th><th width=\"12%\">Resim</th>"
                      u"<th width=\"20%\">Ad</th><th width=\"60%\">Not</th></tr></thead>\n"_s;
        for (int i = 1; i <= rows; ++i)
            f.rows.append(row(i));
        // The totals row carries the row count, so the table tail changes with rows.
        f.tableTail =
            u"<tr><td colspan=\"2\">Toplam</td><td colspan=\"2\" align=\"right\">%1</td></tr>\n</table>"_s
                .arg(rows);
        f.after = u"<p>Son yazi</p>"_s;
        return f;
    }

    static BandTable::Setup handSetup(int rows)
    {
        BandTable::Setup setup;
        setup.font = QFont(u"DejaVu Sans"_s);
        setup.font.setPointSizeF(7.5);
        setup.styleSheet =
            u"th { background-color: #e3e3e3; } td.orta { text-align: center; vertical-align: middle; }"_s;
        // One image per row is stored under the keys p1, p2 and so on, matching src="p%1" in the
        // row markup.
        for (int i = 1; i <= rows; ++i)
            setup.images.insert(
                u"p%1"_s.arg(i),
                QImage::fromData(filledImage(QColor::fromHsv(i * 37 % 360, 180, 200), QSize(60, 80), "PNG")));
        // drawn uses this width and page height as its canvas size, so each painted page fits its
        // image exactly.
        setup.width = 500;
        setup.pageHeight = 400;
        return setup;
    }

    // Each page is painted onto its own white RGB32 canvas. painter.end() runs before append so
    // the stored image holds the finished painting.
    static QList<QImage> drawn(const BandTable &table, const BandTable::Setup &setup)
    {
        QList<QImage> pages;
        for (int p = 0; p < table.pageCount(); ++p) {
            QImage image(QSize(int(setup.width), int(setup.pageHeight)), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            table.paintPage(painter, p);
            painter.end();
            pages.append(image);
        }
        return pages;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The header names must be set before any render so the template fields resolve by column
        // name.
        QVERIFY(m_dir.isValid());
        m_people.setHeaderData(0, Qt::Horizontal, u"Ad"_s);
        m_people.setHeaderData(1, Qt::Horizontal, u"Resim1"_s);
    }

    void split_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("splits");
        // Each row gives a body and whether split should find exactly one band inside one table.
        // Two bands, a band outside a table, a table nested on either side, or a missing [/BANT]
        // all give nothing.
        const QString row = u"[BANT K]<tr><td>[K.\"A\"]</td></tr>[/BANT]"_s;
        QTest::newRow("band rows of a table")
            << u"<p>a</p><table><tr><th>x</th></tr>"_s + row + u"</table><p>b</p>"_s << true;
        QTest::newRow("no band") << u"<table><tr><td>x</td></tr></table>"_s << false;
        QTest::newRow("two bands") << u"<table>"_s + row + u"</table><table>"_s + row + u"</table>"_s
                                   << false;
        QTest::newRow("band outside a table") << u"<p>[BANT K][K.\"A\"]<br>[/BANT]</p>"_s << false;
        QTest::newRow("table inside a row") << u"<table>[BANT K]<tr><td><table><tr><td>i</td></tr></table>"
                                               u"</td></tr>[/BANT]</table>"_s
                                            << false;
        QTest::newRow("table inside a cell of another")
            << u"<table><tr><td><table>"_s + row + u"</table></td></tr></table>"_s << false;
        QTest::newRow("unclosed band") << u"<table>[BANT K]<tr><td>x</td></tr></table>"_s << false;
    }
    void split()
    {
        QFETCH(QString, body);
        QFETCH(bool, splits);
        const auto parts = BandTable::split(body);
        QCOMPARE(parts.has_value(), splits);
        if (!parts)
            return;
        // The five parts must join back into the input exactly, so split only cuts the markup and
        // never rewrites it.
        QCOMPARE(parts->before + parts->tableHead + parts->band + parts->tableTail + parts->after, body);
        QVERIFY(parts->tableHead.startsWith(u"<table"_s));
        QVERIFY(parts->band.startsWith(u"[BANT"_s) && parts->band.endsWith(u"[/BANT]"_s));
        QVERIFY(parts->tableTail.endsWith(u"</table>"_s));
    }

    // The same list both ways: split across pages as one text document, whole here;
    // whole rows still print every value once, the header on every page and the
    // text around the table where it belongs.
    void rowsStayWhole()
    {
        constexpr int Rows = 40;
        fill(Rows);
        ReportComponent flowing;
        // The flowing render first proves that this fixture really splits rows; without that, the
        // whole-row checks below could pass trivially.
        const QString flowingPdf = render(u"Akan"_s, head(false), listBody(), flowing);
        QVERIFY(!flowingPdf.isEmpty());
        const auto flowingPages = pagesOfRows(flowingPdf, Rows);
        const bool someSplit = std::any_of(flowingPages.cbegin(), flowingPages.cend(),
                                           [](const QSet<int> &pages) { return pages.size() > 1; });
        QVERIFY2(someSplit, "the fixture should end pages inside rows when rows may break");

        ReportComponent whole;
        const QString pdf = render(u"Butun"_s, head(true), listBody(), whole);
        QVERIFY(!pdf.isEmpty());
        // Warnings are what the fallback cases in otherTablesFallBack produce, so none are allowed
        // here.
        QVERIFY2(whole.warnings().isEmpty(), qPrintable(whole.warnings().join(u'\n')));
        const int pages = PdfTools::pages(pdf);
        // The report's own page count must agree with what pdfinfo reads from the file.
        QCOMPARE(whole.pageCount(), pages);
        QVERIFY(pages > 2);
        const auto wholePages = pagesOfRows(pdf, Rows);
        // All 40 rows must be found somewhere, since a missing row has no key.
        QCOMPARE(wholePages.size(), Rows);
        int lastPage = 1;
        for (int r = 1; r <= Rows; ++r) {
            QVERIFY2(wholePages.value(r).size() == 1, qPrintable(u"satır %1 bölündü"_s.arg(r)));
            // In order, page after page.
            const int page = *wholePages.value(r).cbegin();
            // Rows may share a page but never go back: pages 1,1,2,3 pass, while 1,2,1 fails.
            QVERIFY(page >= lastPage);
            lastPage = page;
        }
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfTools::pageText(pdf, page).value_or(QString());
            QVERIFY2(text.contains(u"Baslik"_s) && text.contains(u"Satirlar"_s), qPrintable(text));
            // Comparing with a boolean also catches Ust yazi repeated on later pages, not just
            // missing from the first.
            QCOMPARE(text.contains(u"Ust yazi"_s), page == 1);
            QCOMPARE(text.contains(u"Son yazi"_s), page == pages);
        }
        // Every row's own photo.
        QCOMPARE(PdfTools::images(pdf), Rows);
    }

    // Rows filled from markup read once draw exactly as the same rows each read as
    // HTML; markup the filling might read differently is read row by row.
    void templatedRowsDrawAsRead_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("templated");
        // %1 appears several times and arg fills each occurrence with the row number. The
        // entities, escaped brackets and whitespace runs check that filling rows from a template
        // decodes them the way the HTML reader does.
        const QString rich =
            u"<tr>\n  <td class=\"orta\"><b>%1</b></td>\n"
            u"  <td class=\"orta\"><img src=\"p%1\" width=\"30\" height=\"40\"></td>\n"
            u"  <td>  Ad &amp; Soyad   %1 <br><span style=\"color:#c00\">K&#305;rm&#x131;z&#39;&quot;</span> "
            u"%1</td>\n"
            u"  <td><p style=\"margin-top: 3px\">ilk</p><p>ikinci &lt;%1&gt;</p></td>\n</tr>\n"_s;
        // templated says whether the fast table must use at least one row template.
        QTest::newRow("values, markup, pictures") << rich << true;
        // Some rows with an empty cell, or no picture, or a word that widens its column.
        QTest::newRow("rows of several kinds")
            << u"<tr><td>{no}</td><td class=\"orta\">{resim}</td><td><i>{ad}</i></td><td>kisa %1</td></tr>"_s
            << true;
        QTest::newRow("a cell that may not wrap")
            << u"<tr><td style=\"white-space: nowrap\">0532 111 22 3%1</td><td></td><td>A</td><td>B %1</td></tr>"_s
            << true;
        QTest::newRow("no-break spaces")
            << u"<tr><td>%1&nbsp;&nbsp;a</td><td></td><td>A\u00a0 \u00a0B</td><td>C &nbsp; %1</td></tr>"_s
            << true;
        // Here templated is false: the fast table must report no templates, yet still draw the
        // same pixels.
        QTest::newRow("spaces kept as written")
            << u"<tr><td><pre>  %1  a</pre></td><td></td><td>A</td><td>B</td></tr>"_s << false;
        QTest::newRow("an entity read its own way")
            << u"<tr><td>%1 &eacute;</td><td></td><td>A</td><td>B</td></tr>"_s << false;
    }
    void templatedRowsDrawAsRead()
    {
        QFETCH(QString, markup);
        QFETCH(bool, templated);
        constexpr int Rows = 45;
        // Placeholders change by row: there is no picture when i is a multiple of 4, no name when
        // i is a multiple of 3, and the long number when i is a multiple of 7. So row 12 has
        // neither picture nor name, and row 14 gets Numarasiuzun14. arg runs last so the %1 inside
        // the inserted pieces is filled too.
        const auto row = [&markup](int i) {
            QString html = markup;
            html.replace(u"{resim}"_s, i % 4 ? u"<img src=\"p%1\" width=\"20\" height=\"25\">"_s : QString());
            html.replace(u"{ad}"_s, i % 3 ? u"Ad%1"_s : QString());
            html.replace(u"{no}"_s, i % 7 ? u"%1"_s : u"Numarasiuzun%1"_s);
            return html.arg(i);
        };
        const BandTable::Filled filled = handFilled(row, Rows);
        BandTable::Setup setup = handSetup(Rows);
        QString why;
        // On failure, create leaves its reason in why, which the message shows.
        const auto fast = BandTable::create(filled, setup, &why);
        QVERIFY2(fast, qPrintable(why));
        // Only rowTemplates changes between the two tables, so any pixel difference comes from
        // templating.
        setup.rowTemplates = false;
        const auto read = BandTable::create(filled, setup, &why);
        QVERIFY2(read, qPrintable(why));
        QCOMPARE(read->templateCount(), 0);
        QCOMPARE(fast->templateCount() > 0, templated);
        // More than two pages, so that page breaks are compared as well.
        QVERIFY(fast->pageCount() > 2);
        QCOMPARE(fast->pageCount(), read->pageCount());
        const QList<QImage> fastPages = drawn(*fast, setup);
        const QList<QImage> readPages = drawn(*read, setup);
        for (int p = 0; p < fastPages.size(); ++p) {
            // On the first differing page both images are saved, and setAutoRemove(false) keeps
            // the directory after teardown for inspection.
            if (fastPages.at(p) != readPages.at(p)) {
                fastPages.at(p).save(m_dir.filePath(u"sablonlu-%1.png"_s.arg(p)));
                readPages.at(p).save(m_dir.filePath(u"okunan-%1.png"_s.arg(p)));
                m_dir.setAutoRemove(false);
                QFAIL(qPrintable(u"sayfa %1 farklı: %2"_s.arg(p).arg(m_dir.path())));
            }
        }
    }

    // A table this cannot draw is laid out as before, with a warning, nothing lost.
    void otherTablesFallBack_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("warning");
        // Each body holds something that whole-row layout does not handle, paired with a word its
        // warning must contain.
        QTest::newRow("spanned header")
            << listBody(u"<th width=\"30%\" colspan=\"1\" rowspan=\"2\">Baslik</th>"_s) << u"rowspan"_s;
        QString spaced = listBody();
        spaced.replace(u"cellspacing=\"0\""_s, u"cellspacing=\"4\""_s);
        QTest::newRow("spacing between cells") << spaced << u"cellspacing"_s;
        QTest::newRow("band outside a table") << u"<p>Baslik Satirlar</p>[BANT Kisiler]<p>[Kisiler.\"Ad\"] "
                                                 u"Bir-[SATIRNO] Iki-[SATIRNO] Uc-[SATIRNO]</p>[/BANT]"_s
                                              << u"tek bir tablonun satırları olmalı"_s;
    }
    void otherTablesFallBack()
    {
        QFETCH(QString, body);
        QFETCH(QString, warning);
        constexpr int Rows = 12;
        fill(Rows);
        ReportComponent report;
        const QString pdf = render(u"Diger"_s, head(true), body, report);
        QVERIFY(!pdf.isEmpty());
        QVERIFY2(report.warnings().join(u'\n').contains(warning), qPrintable(report.warnings().join(u'\n')));
        const QString text = PdfTools::text(pdf).value_or(QString());
        for (int r = 1; r <= Rows; ++r)
            QVERIFY2(text.contains(u"Kisi%1"_s.arg(r)) && text.contains(u"Uc-%1"_s.arg(r)), qPrintable(text));
    }

    // A totals row after the band, its caption across two columns, ends the table.
    void totalsRowAcrossColumns()
    {
        fill(30);
        QString body = listBody();
        // Inserted right after [/BANT], so the totals row belongs to the table's tail, after all
        // band rows.
        body.replace(u"[/BANT]"_s, u"[/BANT]<tr><td colspan=\"2\">Toplam [SATIRSAYISI(Kisiler)] kisi</td>"
                                   u"<td>Bitti</td></tr>"_s);
        ReportComponent report;
        const QString pdf = render(u"Toplamli"_s, head(true), body, report);
        QVERIFY(!pdf.isEmpty());
        QVERIFY2(report.warnings().isEmpty(), qPrintable(report.warnings().join(u'\n')));
        const int pages = PdfTools::pages(pdf);
        const QString last = PdfTools::pageText(pdf, pages).value_or(QString());
        // The count must read 30 on the last page, which also holds at least row 30.
        QVERIFY2(last.contains(u"Toplam 30 kisi"_s) && last.contains(u"Bitti"_s), qPrintable(last));
        QVERIFY(last.contains(u"Kisi30"_s));
    }

    // A number that may not wrap widens its narrow column instead of running over the
    // next one; the room comes from the wide column.
    void narrowColumnWidens()
    {
        fill(3);
        // The phone number must stay on one line inside a column declared only 6% wide.
        const QString body =
            u"<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
            u"<thead><tr><th width=\"6%\">Tel</th><th width=\"14%\">Durum</th><th "
            u"width=\"80%\">Ad</th></tr></thead>"
            u"[BANT Kisiler]<tr><td style=\"white-space: nowrap\">0532 111 22 33</td><td>Yeni</td>"
            u"<td>[Kisiler.\"Ad\"]</td></tr>[/BANT]</table>"_s;
        ReportComponent report;
        const QString pdf = render(u"Dar"_s, head(true), body, report);
        QVERIFY(!pdf.isEmpty());
        const auto start = PdfTools::wordPosition(pdf, u"0532"_s);
        const auto end = PdfTools::wordPosition(pdf, u"33"_s);
        const auto next = PdfTools::wordPosition(pdf, u"Yeni"_s);
        QVERIFY(start && end && next);
        // Four words with the same y within half a point share one line.
        QCOMPARE_LT(qAbs(start->y() - end->y()), 0.5); // one line
        // Yeni must start more than 5 points right of where 33 starts, so the next column begins
        // after the number rather than beneath it.
        QCOMPARE_GT(next->x(), end->x() + 5);
    }

    // No rows: the header, if any, and the text around it, one page, no warning.
    void emptyList_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("header");
        QTest::newRow("with a header") << listBody() << true;
        QString bare = listBody();
        // By default . does not cross newlines, which is fine because listBody has none, so the
        // whole thead block is removed.
        bare.remove(QRegularExpression(u"<thead>.*</thead>"_s));
        QTest::newRow("rows only") << bare << false;
    }
    void emptyList()
    {
        QFETCH(QString, body);
        QFETCH(bool, header);
        // fill(0) only clears the model, leaving the dataset with no rows.
        fill(0);
        ReportComponent report;
        const QString pdf = render(u"Bos"_s, head(true), body, report);
        QVERIFY(!pdf.isEmpty());
        QVERIFY2(report.warnings().isEmpty(), qPrintable(report.warnings().join(u'\n')));
        QCOMPARE(report.pageCount(), 1);
        const QString text = PdfTools::text(pdf).value_or(QString());
        QCOMPARE(text.contains(u"Baslik"_s), header);
        QVERIFY(text.contains(u"Ust yazi"_s) && text.contains(u"Son yazi"_s));
    }
};

// QTEST_MAIN supplies main and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestBandTable)
#include "tst_bandtable.moc"
