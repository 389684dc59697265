#pragma once

#include "report/BandTable.h"
#include "report/ReportContext.h"
#include "report/ReportPageSetup.h"
#include "report/ReportTemplate.h"

#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QStringList>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class ReportDocument;

// A template filled with data and laid out in pages, ready to paint on any paged
// device: the preview's printer, a real printer or a PDF file. An empty report is
// one blank page.
class PreparedReport
{
public:
    PreparedReport();
    PreparedReport(const ReportTemplate &tpl, const ReportContext &context);

    int pageCount() const;
    // Full-page layout of the template's paper: painting starts at the paper's
    // corner and the template's margins are kept by the report itself.
    QPageLayout pageLayout() const;
    QStringList warnings() const { return m_warnings; }
    // The filled body, for tests and the designer.
    QString bodyHtml() const { return m_bodyHtml; }

    // Paints the pages (those in the device's page ranges, if any), one per sheet.
    bool print(QPagedPaintDevice *device) const;
    // Paints one page (0-based) with the painter at the paper's corner.
    void paintPage(QPainter &painter, int index) const;
    bool exportPdf(const QString &path, const QString &title = QString(), QString *error = nullptr) const;

private:
    std::unique_ptr<ReportDocument> sectionDocument(const QString &html, int index) const;
    const ReportDocument &pageSection(int which, const QString &html, int index) const;
    void layout();
    void layoutCards();
    bool isCardSheet() const { return m_setup.cardSizeMm().has_value(); }
    void paintCards(QPainter &painter, int index) const;

    ReportPageSetup m_setup;
    std::shared_ptr<ReportDocument> m_body;
    // Bodies whose rows stay whole: the filled parts and their row-by-row layout.
    std::optional<BandTable::Filled> m_bandParts;
    std::shared_ptr<BandTable> m_band;
    QString m_bodyHtml;
    QString m_header;
    QString m_footer;
    QString m_styleSheet;
    QHash<QString, QImage> m_images;
    QRectF m_content;
    double m_headerHeight = 0;
    double m_footerHeight = 0;
    double m_bodyHeight = 0;
    bool m_laidOut = false;
    // Card sheets: the filled cards, their documents and the grid they fill.
    QStringList m_cardHtml;
    QList<std::shared_ptr<ReportDocument>> m_cards;
    QSizeF m_cardSize;
    QPointF m_cardOrigin;
    int m_cardColumns = 1;
    int m_cardRows = 1;
    QStringList m_warnings;
    // The last laid-out page header and footer with their filled text: without a page
    // number in them every page paints the same one.
    struct SectionCache
    {
        QString text;
        std::shared_ptr<ReportDocument> doc;
    };
    mutable SectionCache m_sectionCache[2];
};
