#include "PdfTools.h"
#include "support/FilledImage.h"
#include "report/ReportComponent.h"

#include <QBuffer>
#include <QImage>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Card sheets: every band row in a box of a fixed size, several boxes to a page,
// the backs mirrored so that they fall behind their fronts on a duplex sheet.
class TestCards : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QStandardItemModel m_people{0, 2};

    static constexpr double PtPerMm = 72.0 / 25.4;

    static QByteArray photo(QColor color) { return filledImage(color, QSize(30, 40), "PNG"); }

    void fill(int count)
    {
        m_people.removeRows(0, m_people.rowCount());
        for (int i = 1; i <= count; ++i) {
            auto *p = new QStandardItem;
            p->setData(photo(QColor::fromHsv((i * 29) % 360, 200, 200)), Qt::EditRole);
            m_people.appendRow({new QStandardItem(u"Kisi%1"_s.arg(i)), p});
        }
    }

    // Renders a template with the given head and body; the PDF's path, or empty.
    QString render(const QString &name, const QString &head, const QString &body, ReportComponent &report,
                   int currentRow = 0)
    {
        report.registerDataset(u"Kartlar"_s, &m_people, currentRow);
        return PdfTools::renderTemplate(report, m_dir.path(), name, head, body);
    }

    static QString cardHead(bool mirrored)
    {
        return u"<meta name=\"sayfa\" content=\"A4\"><meta name=\"kenarlar\" content=\"10\">"
               u"<meta name=\"kart\" content=\"85,6x54\"><meta name=\"kart-cizgisi\" content=\"evet\">"_s +
               (mirrored ? u"<meta name=\"kart-ayna\" content=\"evet\">"_s : QString());
    }
    static QString cardBody()
    {
        return u"[BANT Kartlar]<p>[Kartlar.\"Ad\"]</p>"
               u"<img src=\"alan:Kartlar.Resim1\" width=\"20mm\" height=\"26mm\">[/BANT]"_s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_people.setHeaderData(0, Qt::Horizontal, u"Ad"_s);
        m_people.setHeaderData(1, Qt::Horizontal, u"Resim1"_s);
    }

    // Two columns of five 85.6x54 cards fit an A4 page inside 10 mm margins.
    void cardsPerPage_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("onLastPage");
        QTest::newRow("none") << 0 << 1 << QList<int>{};
        QTest::newRow("one") << 1 << 1 << QList<int>{1};
        QTest::newRow("full page") << 10 << 1 << QList<int>{1, 10};
        QTest::newRow("twelve") << 12 << 2 << QList<int>{11, 12};
    }
    void cardsPerPage()
    {
        QFETCH(int, cards);
        QFETCH(int, pages);
        QFETCH(QList<int>, onLastPage);
        fill(cards);
        ReportComponent report;
        const QString pdf = render(u"Kart"_s, cardHead(false), cardBody(), report);
        QVERIFY(!pdf.isEmpty());
        QVERIFY2(report.warnings().isEmpty(), qPrintable(report.warnings().join(u'\n')));
        QCOMPARE(report.pageCount(), pages);
        QCOMPARE(PdfTools::pages(pdf), pages);
        // Every card its own photo.
        QCOMPARE(PdfTools::images(pdf), cards);
        const QString last = *PdfTools::pageText(pdf, pages);
        for (int n : onLastPage)
            QVERIFY2(last.contains(u"Kisi%1\n"_s.arg(n)) || last.contains(u"Kisi%1 "_s.arg(n)),
                     qPrintable(last));
        if (pages > 1)
            QVERIFY(!last.contains(u"Kisi10"_s));
    }

    // A back sheet puts card n where the front's card n is once the sheet is turned
    // over its long edge: same row, column mirrored; a short last row too.
    void backsLieBehindFronts()
    {
        fill(3);
        ReportComponent front;
        const QString frontPdf = render(u"On"_s, cardHead(false), cardBody(), front);
        ReportComponent back;
        const QString backPdf = render(u"Arka"_s, cardHead(true), cardBody(), back);
        QVERIFY(!frontPdf.isEmpty() && !backPdf.isEmpty());
        const double pageWidth = PdfTools::pageSize(frontPdf).width();
        const double card = 85.6 * PtPerMm;
        // Columns centred: (210 - 2 x 85.6) / 2 = 19.4 mm from either edge.
        const double left = 19.4 * PtPerMm;
        for (int n = 1; n <= 3; ++n) {
            const auto f = PdfTools::wordPosition(frontPdf, u"Kisi%1"_s.arg(n));
            const auto b = PdfTools::wordPosition(backPdf, u"Kisi%1"_s.arg(n));
            QVERIFY(f && b);
            const int column = (n - 1) % 2;
            const double frontBox = left + column * card;
            const double backBox = left + (1 - column) * card;
            QVERIFY2(qAbs((f->x() - frontBox) - (b->x() - backBox)) < 1.0, qPrintable(QString::number(n)));
            QVERIFY(f->x() - frontBox > -0.5 && f->x() - frontBox < 10);
            QCOMPARE_LE(qAbs(f->y() - b->y()), 0.5);
            // Turned over, the back's box covers the front's box exactly.
            QCOMPARE_LE(qAbs((pageWidth - backBox - card) - frontBox), 0.5);
        }
        // Row 2 starts one card height lower.
        const auto first = PdfTools::wordPosition(frontPdf, u"Kisi1"_s);
        const auto third = PdfTools::wordPosition(frontPdf, u"Kisi3"_s);
        QCOMPARE_LE(qAbs(third->y() - first->y() - 54 * PtPerMm), 0.5);
    }

    // Without a band the body is one card of the current row, in the first box.
    void singleCardFromCurrentRow()
    {
        fill(4);
        ReportComponent report;
        const QString pdf =
            render(u"Tekli"_s, cardHead(true),
                   u"<p>[Kartlar.\"Ad\"]</p><img src=\"alan:Kartlar.Resim1\" width=\"20mm\">"_s, report, 2);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(report.pageCount(), 1);
        QCOMPARE(PdfTools::text(pdf)->simplified(), u"Kisi3"_s);
        QCOMPARE(PdfTools::images(pdf), 1);
        // Mirrored: the one card sits in the right-hand column.
        QVERIFY(PdfTools::wordPosition(pdf, u"Kisi3"_s)->x() > PdfTools::pageSize(pdf).width() / 2);
    }

    void settingsAndWarnings_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("pages");
        QTest::newRow("bad size") << u"<meta name=\"kart\" content=\"85x\">"_s << cardBody()
                                  << u"Geçersiz sayfa ayarı: kart=\"85x\""_s << 1;
        QTest::newRow("bad mirror") << u"<meta name=\"kart\" content=\"85x54\"><meta name=\"kart-ayna\" "
                                       u"content=\"belki\">"_s
                                    << cardBody() << u"Geçersiz sayfa ayarı: kart-ayna=\"belki\""_s << 1;
        // Too big: one card a page, cut at the page's edge, and said so.
        QTest::newRow("larger than page")
            << u"<meta name=\"sayfa\" content=\"A6\"><meta name=\"kart\" content=\"200x100\">"_s << cardBody()
            << u"Kart sayfaya sığmıyor"_s << 3;
        QTest::newRow("content too tall")
            << u"<meta name=\"kart\" content=\"85x30\">"_s
            << u"[BANT Kartlar]<p>[Kartlar.\"Ad\"]</p><img src=\"alan:Kartlar.Resim1\" height=\"40mm\">[/BANT]"_s
            << u"Kartın içeriği kartın boyunu aşıyor; taşan kısım basılmaz"_s << 1;
    }
    void settingsAndWarnings()
    {
        QFETCH(QString, head);
        QFETCH(QString, body);
        QFETCH(QString, warning);
        QFETCH(int, pages);
        fill(3);
        ReportComponent report;
        const QString pdf = render(u"Ayar"_s, head, body, report);
        QVERIFY(!pdf.isEmpty());
        QVERIFY2(report.warnings().contains(warning), qPrintable(report.warnings().join(u'\n')));
        QCOMPARE(report.pageCount(), pages);
        QVERIFY(PdfTools::text(pdf)->contains(u"Kisi3"_s));
    }
};

QTEST_MAIN(TestCards)
#include "tst_cards.moc"
