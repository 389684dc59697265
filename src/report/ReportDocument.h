#pragma once

#include <QHash>
#include <QImage>
#include <QTextDocument>

// A text document that shows only the pictures handed to it: no file, address
// or style sheet named in the HTML is ever loaded.
class ReportDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit ReportDocument(QObject *parent = nullptr);

    void setImages(const QHash<QString, QImage> &images) { m_images = images; }

    // Lays the document out in report units (96 per inch) whatever the screen.
    static QPaintDevice *layoutDevice();

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QHash<QString, QImage> m_images;
};
