#include "report/ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

namespace {

// Without a paint device a document lays out at the screen's resolution. At 96
// per inch that already is our unit, and it lays out faster than on an image.
bool screenIsReportUnit()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return true;
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen && qRound(screen->logicalDotsPerInchX()) == 96 &&
           qRound(screen->logicalDotsPerInchY()) == 96;
}

} // namespace

ReportDocument::ReportDocument(QObject *parent) : QTextDocument(parent)
{
    // Without this, a global provider could still fetch what loadResource refuses.
    setResourceProvider([](const QUrl &) { return QVariant(); });
    setUseDesignMetrics(true);
    setDocumentMargin(0);
    if (!screenIsReportUnit())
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
