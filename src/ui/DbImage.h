#pragma once

#include <QByteArray>
#include <QFrame>
#include <QImage>

class Dataset;
class FieldBinding;

// Shows the picture (JPEG) held in a binary field of a dataset's current row,
// scaled to the box with its aspect kept.
class DbImage : public QFrame
{
    Q_OBJECT
public:
    explicit DbImage(QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const;
    QString field() const;

    QImage image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }
    // Stores picture bytes in the field (the screen's "add picture" command);
    // refused unless they decode as a picture. Empty bytes clear the field.
    bool setImageData(const QByteArray &bytes);
    // Shows a picture from elsewhere (a file) without storing it; the field's own
    // picture comes back with the next change of the bound row.
    void showImage(const QImage &image);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void edited();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    FieldBinding *m_binding;
    QImage m_image;
    bool m_readOnly = false;
};
