/*
 * Turns a template into a printable report in one of three body forms: a sheet of cards, a
 * BandTable of unbroken rows, or one paginated document. The constructor expands the texts, and
 * layout() measures the header and footer, derives the body height and builds the chosen form.
 * paintPage scales to report units and draws the header, body and footer. print walks the device's
 * page ranges, and exportPdf prints to a PDF writer.
 */
#include "report/PreparedReport.h"

#include "report/ReportDocument.h"
#include "report/ReportExpander.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

// A body squeezed below this by the page header and footer is given this much.
constexpr double MinBodyMm = 30;

} // namespace

// layout() still runs, so the content rect and section heights are set.
PreparedReport::PreparedReport()
{
    layout();
}

PreparedReport::PreparedReport(const ReportTemplate &tpl, const ReportContext &context)
    : m_setup(tpl.pageSetup()), m_styleSheet(tpl.styleSheet()), m_warnings(tpl.warnings())
{
    ReportExpander expander(context, tpl.folder());
    std::optional<BandTable::Parts> band;
    // A band is split out only when rows must not break across pages; a body that does not split
    // into one table band keeps breakable rows and gets a warning.
    if (!isCardSheet() && !m_setup.rowsMayBreak()) {
        band = BandTable::split(tpl.body());
        if (!band)
            m_warnings.append(u"Satırları bölünmeyen baskı için bant tek bir tablonun satırları olmalı; "
                              u"satırlar sayfa sonunda bölünebilir"_s);
    }
    if (isCardSheet()) {
        m_cardHtml = expander.expandCards(tpl.body());
        m_bodyHtml = m_cardHtml.join(u'\n');
    } else if (band) {
        m_bandParts = BandTable::Filled{expander.expandBody(band->before), expander.expandBody(band->tableHead),
                                        expander.expandCards(band->band), expander.expandBody(band->tableTail),
                                        expander.expandBody(band->after)};
        m_bodyHtml = m_bandParts->html();
    } else {
        m_bodyHtml = expander.expandBody(tpl.body());
    }
    m_header = expander.expandPageSection(tpl.header());
    m_footer = expander.expandPageSection(tpl.footer());
    m_images = expander.images();
    for (const QString &w : expander.warnings()) {
        if (!m_warnings.contains(w))
            m_warnings.append(w);
    }
    layout();
}

void PreparedReport::layout()
{
    m_content = m_setup.contentRectUnits();
    // A content area under 20 mm either way falls back to 10 mm margins with a warning.
    if (m_content.width() < 20 * ReportPageSetup::UnitsPerMm ||
        m_content.height() < 20 * ReportPageSetup::UnitsPerMm) {
        m_warnings.append(u"Kenar boşlukları sayfaya sığmıyor; 10 mm kullanıldı"_s);
        m_setup.apply(u"kenarlar"_s, u"10"_s, nullptr);
        m_content = m_setup.contentRectUnits();
    }
    // On the first run m_laidOut is still false, so page marks are filled with 999 to leave room
    // for the real numbers.
    m_headerHeight = m_header.trimmed().isEmpty() ? 0 : sectionDocument(m_header, 0)->size().height();
    m_footerHeight = m_footer.trimmed().isEmpty() ? 0 : sectionDocument(m_footer, 0)->size().height();
    m_bodyHeight = m_content.height() - m_headerHeight - m_footerHeight;
    const double minBody = MinBodyMm * ReportPageSetup::UnitsPerMm;
    // Example: if the header and footer leave 25 mm of body, that is under 30 mm, so the body is
    // given 30 mm and a warning is added.
    if (m_bodyHeight < minBody) {
        m_warnings.append(u"Sayfa üst ve alt bilgisi sayfaya sığmıyor"_s);
        m_bodyHeight = minBody;
    }

    // BandTable gets the body width and one page's body height; when it refuses the table, m_band
    // stays null and the branch below lays m_bodyHtml out as one document.
    if (m_bandParts) {
        QString why;
        m_band = BandTable::create(*m_bandParts,
                                   {m_setup.font(), m_styleSheet, m_images, m_content.width(), m_bodyHeight}, &why);
        if (!m_band)
            m_warnings.append(u"Satırlar bölünmeden basılamıyor (%1); satırlar sayfa sonunda bölünebilir"_s.arg(why));
    }
    if (isCardSheet()) {
        layoutCards();
    } else if (!m_band) {
        m_body = std::make_shared<ReportDocument>();
        m_body->setImages(m_images);
        m_body->setDefaultFont(m_setup.font());
        m_body->setHtml(m_bodyHtml);
        // Keeps the shaped lines: else every page shapes its text again to paint it.
        for (QTextBlock b = m_body->begin(); b.isValid(); b = b.next())
            b.layout()->setCacheEnabled(true);
        // Pages of exactly m_bodyHeight, which paintPage relies on when it offsets by index *
        // m_bodyHeight.
        m_body->setPageSize(QSizeF(m_content.width(), m_bodyHeight));
    }
    m_laidOut = true;
}

void PreparedReport::layoutCards()
{
    m_cardSize = *m_setup.cardSizeMm() * ReportPageSetup::UnitsPerMm;
    // Half a unit of slack, so that cards measured to fill the page exactly still fit.
    constexpr double slack = 0.5;
    const double width = m_content.width();
    // A body 3.2 cards wide gives 3 columns; there is at least one column and row even when a card
    // is larger than the body, which is then warned about.
    m_cardColumns = qMax(1, int((width + slack) / m_cardSize.width()));
    m_cardRows = qMax(1, int((m_bodyHeight + slack) / m_cardSize.height()));
    if (m_cardSize.width() > width + slack || m_cardSize.height() > m_bodyHeight + slack)
        m_warnings.append(u"Kart sayfaya sığmıyor"_s);
    // Centred, so that with equal side margins a mirrored back lies behind its front.
    m_cardOrigin = QPointF(m_content.left() + qMax(0.0, (width - m_cardColumns * m_cardSize.width()) / 2),
                           m_content.top() + m_headerHeight +
                               qMax(0.0, (m_bodyHeight - m_cardRows * m_cardSize.height()) / 2));
    bool overflow = false;
    for (const QString &html : std::as_const(m_cardHtml)) {
        auto doc = std::make_shared<ReportDocument>();
        doc->setImages(m_images);
        doc->setDefaultFont(m_setup.font());
        doc->setDefaultStyleSheet(m_styleSheet);
        doc->setHtml(html);
        doc->setTextWidth(m_cardSize.width());
        // Each card is laid out at card width; content taller than the card is clipped when
        // painted, so it only raises a warning.
        overflow = overflow || doc->size().height() > m_cardSize.height() + slack;
        m_cards.append(std::move(doc));
    }
    if (overflow)
        m_warnings.append(u"Kartın içeriği kartın boyunu aşıyor; taşan kısım basılmaz"_s);
}

void PreparedReport::paintCards(QPainter &painter, int index) const
{
    const int perPage = m_cardColumns * m_cardRows;
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    for (int k = 0; k < perPage; ++k) {
        // Cards fill a page row by row: with 3 columns and 2 rows, page index 1 shows cards 6 to
        // 11; card 8 has k=2, so row 0, column 2, or column 0 when mirrored.
        const qsizetype n = qsizetype(index) * perPage + k;
        if (n >= m_cards.size())
            break;
        const int row = k / m_cardColumns;
        const int column =
            m_setup.cardsMirrored() ? m_cardColumns - 1 - k % m_cardColumns : k % m_cardColumns;
        const QRectF box(m_cardOrigin + QPointF(column * m_cardSize.width(), row * m_cardSize.height()),
                         m_cardSize);
        painter.save();
        painter.translate(box.topLeft());
        ctx.clip = QRectF(QPointF(0, 0), m_cardSize);
        painter.setClipRect(ctx.clip);
        m_cards.at(n)->documentLayout()->draw(&painter, ctx);
        painter.restore();
        if (m_setup.cardLines()) {
            painter.save();
            painter.setPen(QPen(QColor(150, 150, 150), 0.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            painter.restore();
        }
    }
}

namespace {

// Replaces every page-number and page-count mark character with the decimal number.
QString fillPageMarks(const QString &html, int number, int count)
{
    QString text = html;
    text.replace(QChar(ReportExpander::PageNumberMark), QString::number(number));
    text.replace(QChar(ReportExpander::PageCountMark), QString::number(count));
    return text;
}

} // namespace

std::unique_ptr<ReportDocument> PreparedReport::sectionDocument(const QString &html, int index) const
{
    // Wide enough for the real numbers when measuring before the count is known.
    const QString text = m_laidOut ? fillPageMarks(html, index + 1, pageCount()) : fillPageMarks(html, 999, 999);
    auto doc = std::make_unique<ReportDocument>();
    doc->setImages(m_images);
    doc->setDefaultFont(m_setup.font());
    doc->setDefaultStyleSheet(m_styleSheet);
    doc->setHtml(text);
    doc->setTextWidth(m_content.width());
    return doc;
}

const ReportDocument &PreparedReport::pageSection(int which, const QString &html, int index) const
{
    // One cache per section, 0 the header and 1 the footer: the document is rebuilt only when its
    // filled text differs from the last page's, so a section without page marks is built once.
    SectionCache &cache = m_sectionCache[which];
    const QString text = fillPageMarks(html, index + 1, pageCount());
    if (!cache.doc || cache.text != text) {
        cache.doc = sectionDocument(html, index);
        cache.text = text;
    }
    return *cache.doc;
}

int PreparedReport::pageCount() const
{
    // Pages for all cards, rounded up and at least one: 13 cards at 6 per page give (13+5)/6 = 3
    // pages.
    if (isCardSheet()) {
        const qsizetype perPage = qsizetype(m_cardColumns) * m_cardRows;
        return int(qMax<qsizetype>(1, (m_cards.size() + perPage - 1) / perPage));
    }
    if (m_band)
        return m_band->pageCount();
    return m_body ? m_body->pageCount() : 0;
}

QPageLayout PreparedReport::pageLayout() const
{
    QPageLayout layout = m_setup.pageLayout();
    // Full-page mode puts paint coordinates at the paper's corner; the margins come from m_content
    // instead.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

void PreparedReport::paintPage(QPainter &painter, int index) const
{
    painter.save();
    const QPaintDevice *device = painter.device();
    // Scales 96-per-inch report units to the device: at 600 dpi each unit becomes 6.25 device
    // pixels.
    painter.scale(device->logicalDpiX() / 96.0, device->logicalDpiY() / 96.0);

    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    const double width = m_content.width();

    const auto drawSection = [&](int which, const QString &html, double top, double height) {
        const ReportDocument &doc = pageSection(which, html, index);
        painter.save();
        painter.translate(m_content.left(), top);
        ctx.clip = QRectF(0, 0, width, height);
        painter.setClipRect(ctx.clip);
        doc.documentLayout()->draw(&painter, ctx);
        painter.restore();
    };
    if (m_headerHeight > 0)
        drawSection(0, m_header, m_content.top(), m_headerHeight);

    if (isCardSheet()) {
        paintCards(painter, index);
    } else if (m_band) {
        painter.save();
        painter.translate(m_content.left(), m_content.top() + m_headerHeight);
        m_band->paintPage(painter, index);
        painter.restore();
    } else if (m_body) {
        painter.save();
        // Shifts the document up by index page heights so that page lands in the body area, and
        // the clip keeps only that slice, e.g. page 2 shows document y from 2 * m_bodyHeight.
        painter.translate(m_content.left(), m_content.top() + m_headerHeight - index * m_bodyHeight);
        ctx.clip = QRectF(0, index * m_bodyHeight, width, m_bodyHeight);
        painter.setClipRect(ctx.clip);
        m_body->documentLayout()->draw(&painter, ctx);
        painter.restore();
    }

    if (m_footerHeight > 0)
        drawSection(1, m_footer, m_content.bottom() - m_footerHeight, m_footerHeight);
    painter.restore();
}

bool PreparedReport::print(QPagedPaintDevice *device) const
{
    QPainter painter;
    if (!device || !painter.begin(device))
        return false;
    const QPageRanges ranges = device->pageRanges();
    bool first = true;
    for (int i = 0; i < pageCount(); ++i) {
        // Empty ranges print every page, otherwise only the 1-based pages listed; newPage runs
        // only between printed pages, so no blank page comes first.
        if (!ranges.isEmpty() && !ranges.contains(i + 1))
            continue;
        if (!first)
            device->newPage();
        first = false;
        paintPage(painter, i);
    }
    return painter.end();
}

bool PreparedReport::exportPdf(const QString &path, const QString &title, QString *error) const
{
    QPdfWriter writer(path);
    writer.setCreator(u"VelunatNefta7"_s);
    writer.setTitle(title);
    writer.setPageLayout(pageLayout());
    // A failure to begin or finish painting on the writer is reported through error when one is
    // given.
    if (!print(&writer)) {
        if (error)
            *error = u"PDF dosyası yazılamadı: %1"_s.arg(path);
        return false;
    }
    return true;
}
