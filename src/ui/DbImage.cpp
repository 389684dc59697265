/*
 * Shows a picture decoded from a field's bytes, painted in the middle of the frame and scaled to
 * fit with its aspect kept. refresh decodes the field's value into m_image. setImageData checks
 * the bytes, writes them and reads the field again. showImage replaces only m_image, and it stays
 * until the next refresh.
 */
#include "ui/DbImage.h"

#include "data/Dataset.h"
#include "ui/FieldBinding.h"

#include <QPainter>

DbImage::DbImage(QWidget *parent) : QFrame(parent), m_binding(new FieldBinding(this))
{
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_binding, &FieldBinding::refreshNeeded, this, &DbImage::refresh);
    connect(m_binding, &FieldBinding::written, this, &DbImage::edited);
}

void DbImage::bind(Dataset *dataset, const QString &field)
{
    m_binding->bind(dataset, field);
}

Dataset *DbImage::dataset() const
{
    return m_binding->dataset();
}

QString DbImage::field() const
{
    return m_binding->field();
}

QSize DbImage::sizeHint() const
{
    return QSize(150, 180);
}

void DbImage::refresh()
{
    const QVariant v = m_binding->value();
    // A null or invalid value gives no bytes and a null image; bytes that fail to decode also
    // leave a null image.
    const QByteArray bytes = v.isNull() || !v.isValid() ? QByteArray() : v.toByteArray();
    m_image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    update();
}

void DbImage::showImage(const QImage &image)
{
    m_image = image;
    update();
}

bool DbImage::setImageData(const QByteArray &bytes)
{
    if (m_readOnly)
        return false;
    // Non-empty bytes must decode before anything is written; empty bytes pass, because they clear
    // the field.
    if (!bytes.isEmpty() && QImage::fromData(bytes).isNull())
        return false;
    const bool ok = m_binding->write(bytes.isEmpty() ? QVariant() : QVariant(bytes));
    // Reading the field again makes the display match what is stored, whether the write worked or
    // not.
    refresh();
    return ok;
}

void DbImage::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_image.isNull())
        return;
    const QRect box = contentsRect();
    // For example, a 600x400 image in a 150x180 box scales to 150x100.
    const QSize size = m_image.size().scaled(box.size(), Qt::KeepAspectRatio);
    // Centring: in that example x gains 0 and y gains (180-100)/2 = 40.
    const QRect target(box.x() + (box.width() - size.width()) / 2,
                       box.y() + (box.height() - size.height()) / 2, size.width(), size.height());
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_image);
}
