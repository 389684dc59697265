#include "generator/PassportPhoto.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

QByteArray passportPhotoPng(int n)
{
    QImage img(150, 200, QImage::Format_RGB32);
    // The hue alone repeats after 360 rows; the saturation keeps every row's own.
    img.fill(QColor::fromHsv((n * 37) % 360, 90 + n / 360 % 100, 200));
    QPainter p(&img);
    p.setBrush(QColor(235, 200, 170));
    p.setPen(Qt::NoPen);
    p.drawEllipse(45, 40, 60, 75);
    p.drawRect(30, 130, 90, 70);
    p.end();
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}
