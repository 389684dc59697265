#pragma once

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

// Paper, orientation, margins and default font of a template, from its
// <meta name="sayfa|yon|kenarlar|yazitipi|yazi-boyutu" content="..."> tags.
class ReportPageSetup
{
public:
    // Document units: pixels at 96 per inch, as widths in HTML are.
    static constexpr double UnitsPerMm = 96.0 / 25.4;
    static QString defaultFontFamily() { return QStringLiteral("DejaVu Sans"); }

    // Applies one meta setting; a bad value is reported in `warnings` and the
    // default stays.
    void apply(const QString &name, const QString &value, QStringList *warnings);

    QPageLayout pageLayout() const;
    // Page and printable area in document units.
    QSizeF pageSizeUnits() const;
    QRectF contentRectUnits() const;
    QFont font() const;

    // Card sheets (<meta name="kart" content="85.6x54">): every band row is printed
    // in a box of this size, the boxes in rows and columns centred on the page.
    std::optional<QSizeF> cardSizeMm() const { return m_cardMm; }
    // "kart-ayna": columns right to left, so the backs of a duplex sheet fall
    // behind their fronts.
    bool cardsMirrored() const { return m_cardsMirrored; }
    // "kart-cizgisi": a thin cutting line around every box.
    bool cardLines() const { return m_cardLines; }
    // "satir-bolme" "hayir": the rows of the band's table are never split across
    // pages and its header rows repeat on every page.
    bool rowsMayBreak() const { return m_rowsMayBreak; }

private:
    QPageSize m_pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_marginsMm = QMarginsF(10, 10, 10, 10);
    QString m_fontFamily = defaultFontFamily();
    double m_fontPointSize = 10;
    std::optional<QSizeF> m_cardMm;
    bool m_cardsMirrored = false;
    bool m_cardLines = false;
    bool m_rowsMayBreak = true;
};
