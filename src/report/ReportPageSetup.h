#pragma once

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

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

private:
    QPageSize m_pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_marginsMm = QMarginsF(10, 10, 10, 10);
    QString m_fontFamily = defaultFontFamily();
    double m_fontPointSize = 10;
};
