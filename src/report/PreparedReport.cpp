#include "report/PreparedReport.h"

#include "report/ReportDocument.h"
#include "report/ReportExpander.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

namespace {

// A body squeezed below this by the page header and footer is given this much.
constexpr double MinBodyMm = 30;

} // namespace

PreparedReport::PreparedReport()
{
    layout();
}

PreparedReport::PreparedReport(const ReportTemplate &tpl, const ReportContext &context)
    : m_setup(tpl.pageSetup()), m_styleSheet(tpl.styleSheet()), m_warnings(tpl.warnings())
{
    ReportExpander expander(context, tpl.folder());
    m_bodyHtml = expander.expandBody(tpl.body());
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
    if (m_content.width() < 20 * ReportPageSetup::UnitsPerMm ||
        m_content.height() < 20 * ReportPageSetup::UnitsPerMm) {
        m_warnings.append(u"Kenar boşlukları sayfaya sığmıyor; 10 mm kullanıldı"_s);
        m_setup.apply(u"kenarlar"_s, u"10"_s, nullptr);
        m_content = m_setup.contentRectUnits();
    }
    m_headerHeight = m_header.trimmed().isEmpty() ? 0 : sectionDocument(m_header, 0)->size().height();
    m_footerHeight = m_footer.trimmed().isEmpty() ? 0 : sectionDocument(m_footer, 0)->size().height();
    m_bodyHeight = m_content.height() - m_headerHeight - m_footerHeight;
    const double minBody = MinBodyMm * ReportPageSetup::UnitsPerMm;
    if (m_bodyHeight < minBody) {
        m_warnings.append(u"Sayfa üst ve alt bilgisi sayfaya sığmıyor"_s);
        m_bodyHeight = minBody;
    }

    m_body = std::make_shared<ReportDocument>();
    m_body->setImages(m_images);
    m_body->setDefaultFont(m_setup.font());
    m_body->setHtml(m_bodyHtml);
    m_body->setPageSize(QSizeF(m_content.width(), m_bodyHeight));
}

std::unique_ptr<ReportDocument> PreparedReport::sectionDocument(const QString &html, int index) const
{
    QString text = html;
    // Wide enough for the real numbers when measuring before the count is known.
    const int count = m_body ? pageCount() : 999;
    text.replace(QChar(ReportExpander::PageNumberMark), QString::number(m_body ? index + 1 : 999));
    text.replace(QChar(ReportExpander::PageCountMark), QString::number(count));
    auto doc = std::make_unique<ReportDocument>();
    doc->setImages(m_images);
    doc->setDefaultFont(m_setup.font());
    doc->setDefaultStyleSheet(m_styleSheet);
    doc->setHtml(text);
    doc->setTextWidth(m_content.width());
    return doc;
}

int PreparedReport::pageCount() const
{
    return m_body ? m_body->pageCount() : 0;
}

QPageLayout PreparedReport::pageLayout() const
{
    QPageLayout layout = m_setup.pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

void PreparedReport::paintPage(QPainter &painter, int index) const
{
    painter.save();
    const QPaintDevice *device = painter.device();
    painter.scale(device->logicalDpiX() / 96.0, device->logicalDpiY() / 96.0);

    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    const double width = m_content.width();

    const auto drawSection = [&](const QString &html, double top, double height) {
        auto doc = sectionDocument(html, index);
        painter.save();
        painter.translate(m_content.left(), top);
        ctx.clip = QRectF(0, 0, width, height);
        painter.setClipRect(ctx.clip);
        doc->documentLayout()->draw(&painter, ctx);
        painter.restore();
    };
    if (m_headerHeight > 0)
        drawSection(m_header, m_content.top(), m_headerHeight);

    painter.save();
    painter.translate(m_content.left(), m_content.top() + m_headerHeight - index * m_bodyHeight);
    ctx.clip = QRectF(0, index * m_bodyHeight, width, m_bodyHeight);
    painter.setClipRect(ctx.clip);
    m_body->documentLayout()->draw(&painter, ctx);
    painter.restore();

    if (m_footerHeight > 0)
        drawSection(m_footer, m_content.bottom() - m_footerHeight, m_footerHeight);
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
    if (!print(&writer)) {
        if (error)
            *error = u"PDF dosyası yazılamadı: %1"_s.arg(path);
        return false;
    }
    return true;
}
