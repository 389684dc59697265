#include "report/ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QUrl>

ReportDocument::ReportDocument(QObject *parent) : QTextDocument(parent)
{
    // Without this, a global provider could still fetch what loadResource refuses.
    setResourceProvider([](const QUrl &) { return QVariant(); });
    setUseDesignMetrics(true);
    setDocumentMargin(0);
    documentLayout()->setPaintDevice(layoutDevice());
}

QPaintDevice *ReportDocument::layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(96 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QVariant ReportDocument::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource) {
        const auto it = m_images.constFind(name.toString());
        if (it != m_images.constEnd())
            return *it;
    }
    return {};
}
