#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class Dataset;

// The camera photo of a trainee: made a JPEG in memory, stored in the photo row and
// copied to the photo folder.
class WebcamFoto
{
public:
    // Empty when the frame cannot be encoded.
    static QByteArray toJpeg(const QImage &frame);

    struct Sonuc
    {
        bool stored = false;   // the photo row holds the JPEG
        QString file;          // the photo file written, if any
        QString message;       // what the user is told; empty when all went well
    };

    // Stores the JPEG as the trainee's photo: the row always (it is the photo the
    // program shows), the file only for an eleven-digit number with a photo folder.
    // `photos` is the trainee's photo dataset; it is re-read first.
    static Sonuc transfer(Dataset &photos, const QString &identityNumber, const QByteArray &jpeg,
                          const QString &photoFolder);

    static QString kimlikNoYokMesaji();
};
