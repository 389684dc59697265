/*
 * Checks that a template's head metadata sets paper size, orientation, margins and default font,
 * and that the header, footer and page-break markers land where they should. Each case renders a
 * small HTML template to PDF and measures the result with PdfTools. Every render overwrites the
 * same template file and the same output PDF in the shared temporary folder, so cases rely on
 * running one after another. Positions are compared in PDF points, converted from millimetres with
 * PtPerMm.
 */
#include "PdfTools.h"
#include "report/ReportComponent.h"

#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

namespace {
// 72 points to the inch and 25.4 mm to the inch, so 10 mm is about 28.35 pt.
constexpr double PtPerMm = 72.0 / 25.4;
}

// Paper, orientation, margins, default font and the page header and footer, as
// the printed PDF shows them.
class TestPageSetup : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes the source as UTF-8 to Sayfa.fr3 and renders it with no datasets. Returns the PDF
    // path, or an empty string if the file can't be opened or rendering fails; in that case error
    // holds the reason when a pointer is given.
    QString render(const QString &source, QString *error = nullptr)
    {
        const QString tpl = m_dir.filePath(u"Sayfa.fr3"_s);
        QFile file(tpl);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(source.toUtf8());
        file.close();
        const QString pdf = m_dir.filePath(u"sayfa.pdf"_s);
        // Deleting the previous output first means a PDF left by an earlier row can't be taken for
        // this render's result.
        QFile::remove(pdf);
        return ReportComponent::renderToPdf(tpl, {}, {}, pdf, error) ? pdf : QString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Each row gives the head metadata, the expected paper size in mm, the expected left and top
    // margins, and the font name pdffonts must list.
    void paperAndMargins_data()
    {
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QSizeF>("paperMm");
        QTest::addColumn<double>("leftMm");
        QTest::addColumn<double>("topMm");
        QTest::addColumn<QString>("font");
        QTest::newRow("defaults: A4, 10 mm, DejaVu Sans")
            << QString() << QSizeF(210, 297) << 10.0 << 10.0 << u"DejaVuSans"_s;
        QTest::newRow("landscape, one margin")
            << u"<meta name=\"yon\" content=\"yatay\"><meta name=\"kenarlar\" content=\"20\">"_s
            << QSizeF(297, 210) << 20.0 << 20.0 << u"DejaVuSans"_s;
        QTest::newRow("A5, Turkish key spelling")
            << u"<meta name=\"sayfa\" content=\"A5\"><meta name=\"Yön\" "
               u"content=\"dikey\">"_s
            << QSizeF(148, 210) << 10.0 << 10.0 << u"DejaVuSans"_s;
        // With two values the first is the top margin and the second the left: "5 15" gives top 5
        // mm and left 15 mm.
        QTest::newRow("custom size, two margins")
            << u"<meta name=\"sayfa\" content=\"100x150\"><meta name=\"kenarlar\" content=\"5 15\">"_s
            << QSizeF(100, 150) << 15.0 << 5.0 << u"DejaVuSans"_s;
        // Four values run top, right, bottom, left, so the left margin is the last value (40) and
        // the top the first (30). Single-quoted attributes are read as well.
        QTest::newRow("four margins, top right bottom left")
            << u"<meta name='kenarlar' content='30 10 10 40'>"_s << QSizeF(210, 297) << 40.0 << 30.0
            << u"DejaVuSans"_s;
        QTest::newRow("named font") << u"<meta name=\"yazitipi\" content=\"DejaVu Serif\">"_s
                                    << QSizeF(210, 297) << 10.0 << 10.0 << u"DejaVuSerif"_s;
        // An unknown paper name, orientation or margin value leaves A4 portrait with 10 mm
        // margins.
        QTest::newRow("bad values keep the defaults")
            << u"<meta name=\"sayfa\" content=\"B99\"><meta name=\"yon\" content=\"eğik\">"
               u"<meta name=\"kenarlar\" content=\"çok\">"_s
            << QSizeF(210, 297) << 10.0 << 10.0 << u"DejaVuSans"_s;
    }
    void paperAndMargins()
    {
        QFETCH(QString, meta);
        QFETCH(QSizeF, paperMm);
        QFETCH(double, leftMm);
        QFETCH(double, topMm);
        QFETCH(QString, font);
        const QString pdf =
            render(u"<html><head>%1</head><body><p>Başlangıç çığ</p></body></html>"_s.arg(meta));
        QVERIFY(!pdf.isEmpty());
        const QSizeF size = PdfTools::pageSize(pdf);
        // The 1.5 pt tolerance absorbs rounding of the page box; A4's 210 mm is about 595.3 pt.
        QVERIFY2(qAbs(size.width() - paperMm.width() * PtPerMm) < 1.5,
                 qPrintable(QString::number(size.width())));
        QVERIFY2(qAbs(size.height() - paperMm.height() * PtPerMm) < 1.5,
                 qPrintable(QString::number(size.height())));
        const auto pos = PdfTools::wordPosition(pdf, u"Başlangıç"_s);
        QVERIFY(pos);
        // The first word's x must lie within 2 pt of the left margin; for example, 10 mm is 28.35
        // pt.
        QVERIFY2(qAbs(pos->x() - leftMm * PtPerMm) < 2, qPrintable(QString::number(pos->x())));
        // The line box starts at the margin; the glyphs sit a little below it.
        QVERIFY2(pos->y() >= topMm * PtPerMm - 1 && pos->y() < topMm * PtPerMm + 6,
                 qPrintable(QString::number(pos->y())));
        // The pdffonts listing must name the expected font. A "yes yes" or "yes no" pair in its
        // flag columns is taken as the font being embedded.
        const auto fonts = PdfTools::run(u"pdffonts"_s, {pdf});
        QVERIFY(fonts);
        QVERIFY2(fonts->contains(font), qPrintable(*fonts));
        QVERIFY2(fonts->contains(u"yes yes"_s) || fonts->contains(u"yes no"_s), "fonts are embedded");
    }

    // Header at the top margin and footer at the bottom margin of every page,
    // the body between them, and a forced page break.
    void headerFooterAndBreaks()
    {
        // 20 mm margins on every side. The header and footer blocks are written once and must
        // repeat on each page, and [Sayfa]/[ToplamSayfa] must expand to the page number and the
        // page count.
        const QString source =
            u"<html><head><meta name=\"kenarlar\" content=\"20\"></head><body>"
            u"[SAYFA_UST]<p>Üstbilgi</p>[/SAYFA_UST]"
            u"<p>Gövde</p><p style=\"page-break-before: always\">İkinci</p>"
            u"[SAYFA_ALT]<p>Altbilgi [Sayfa]/[ToplamSayfa]</p>[/SAYFA_ALT]</body></html>"_s;
        const QString pdf = render(source);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(PdfTools::pages(pdf), 2);
        const double pageHeight = PdfTools::pageSize(pdf).height();
        const auto header = PdfTools::wordPosition(pdf, u"Üstbilgi"_s);
        const auto body = PdfTools::wordPosition(pdf, u"Gövde"_s);
        const auto footer = PdfTools::wordPosition(pdf, u"Altbilgi"_s);
        QVERIFY(header && body && footer);
        // The header must sit within 6 pt of the 20 mm top margin, which is about 56.7 pt.
        QVERIFY(qAbs(header->y() - 20 * PtPerMm) < 6);
        QVERIFY(body->y() > header->y() + 8);
        // The footer must sit above the bottom margin and within 20 pt of it. On A4 (841.9 pt
        // tall) that is between about 765.2 and 785.2 pt.
        QVERIFY2(footer->y() > pageHeight - 20 * PtPerMm - 20 && footer->y() < pageHeight - 20 * PtPerMm,
                 qPrintable(QString::number(footer->y())));
        QVERIFY(PdfTools::pageText(pdf, 1)->contains(u"Altbilgi 1/2"_s));
        const auto second = PdfTools::pageText(pdf, 2);
        QVERIFY(second->contains(u"İkinci"_s));
        QVERIFY(second->contains(u"Üstbilgi"_s));
        QVERIFY(second->contains(u"Altbilgi 2/2"_s));
        // page-break-before moves İkinci to page 2, so Gövde must appear on page 1 only.
        QVERIFY(!second->contains(u"Gövde"_s));
    }

    // A long band flows over pages without losing or repeating a row, and the
    // table's column heads come back on every page.
    void longBandOverPages()
    {
        // 200 one-cell rows under a thead, and at least three pages are required, so the repeating
        // heading is checked across more than one break.
        QString rows;
        for (int i = 1; i <= 200; ++i)
            rows += u"<tr><td>Satır-%1</td></tr>"_s.arg(i);
        const QString pdf = render(u"<table><thead><tr><th>Başlık</th></tr></thead>%1</table>"_s.arg(rows));
        QVERIFY(!pdf.isEmpty());
        const int pages = PdfTools::pages(pdf);
        QVERIFY(pages >= 3);
        const QString text = *PdfTools::text(pdf);
        for (int i = 1; i <= 200; ++i)
            QCOMPARE(text.count(u"Satır-%1\n"_s.arg(i)), 1);
        // One Başlık per page means the thead is reprinted at the top of every page.
        QCOMPARE(text.count(u"Başlık"_s), pages);
    }
};

QTEST_MAIN(TestPageSetup)
#include "tst_pagesetup.moc"
