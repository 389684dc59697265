#include "generator/PassportPhoto.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

namespace {

QByteArray passportPhoto(int n, const char *format, QSize size = QSize(150, 200))
{
    QImage img(size, QImage::Format_RGB32);
    // The hue alone repeats after 360 rows; the saturation keeps every row's own.
    img.fill(QColor::fromHsv((n * 37) % 360, 90 + n / 360 % 100, 200));
    QPainter p(&img);
    // Shapes are laid out on a 150x200 grid and scaled to the target size, so a 640x480 frame
    // stretches them unevenly.
    p.scale(size.width() / 150.0, size.height() / 200.0);
    p.setBrush(QColor(235, 200, 170));
    p.setPen(Qt::NoPen);
    p.drawEllipse(45, 40, 60, 75);
    p.drawRect(30, 130, 90, 70);
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

} // namespace

QByteArray passportPhotoPng(int n)
{
    return passportPhoto(n, "PNG");
}

QByteArray passportPhotoJpeg(int n)
{
    return passportPhoto(n, "JPG");
}

QByteArray cameraPhotoJpeg(int n)
{
    return passportPhoto(n, "JPG", QSize(640, 480));
}
