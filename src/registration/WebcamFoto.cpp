/*
 * Turns a camera frame into JPEG bytes and stores them as a trainee's photo: first in the photo
 * dataset's row, then, when a path can be made, as a file in the photo folder. transfer checks the
 * identity number and the bytes before it touches the dataset, so either one missing leaves the
 * stored photo as it was. Each outcome is reported in Sonuc: stored marks the row write, file the
 * copied path, message what the user reads.
 */
#include "registration/WebcamFoto.h"

#include "data/Dataset.h"
#include "registration/KursiyerResmi.h"
#include "registration/PhotoPath.h"

#include <QBuffer>
#include <QDir>

using namespace Qt::StringLiterals;

QByteArray WebcamFoto::toJpeg(const QImage &frame)
{
    if (frame.isNull())
        return QByteArray();
    // QBuffer writes straight into bytes, so a successful save leaves the JPEG there; 90 is the
    // quality on Qt's 0 to 100 scale.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The JPEG writer wants plain RGB; camera frames may come with alpha or as YUV-made ARGB.
    if (!frame.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 90))
        return QByteArray();
    return bytes;
}

QString WebcamFoto::kimlikNoYokMesaji()
{
    return u"TC Kimlik Numarası yazmadan resim ekleyemezsiniz!"_s;
}

WebcamFoto::Sonuc WebcamFoto::transfer(Dataset &photos, const QString &identityNumber, const QByteArray &jpeg,
                                       const QString &photoFolder)
{
    Sonuc r;
    // Surrounding spaces are dropped, so a padded number is neither taken as empty nor carried
    // into the file path.
    const QString tc = identityNumber.trimmed();
    if (tc.isEmpty()) {
        r.message = kimlikNoYokMesaji();
        return r;
    }
    if (jpeg.isEmpty()) {
        r.message = u"Aktarılacak fotoğraf yok! Önce \"Fotoğraf Çek\" ile bir fotoğraf çekin."_s;
        return r;
    }
    // Closing and reopening re-reads the dataset before the row is written; a failed reopen or
    // store returns with stored still false.
    photos.close();
    if (!photos.open() || !KursiyerResmi::storeRow(photos, tc, jpeg)) {
        r.message = u"Fotoğraf veritabanına kaydedilemedi; kursiyerin önceki resmi yerinde duruyor."_s;
        return r;
    }
    r.stored = true;
    const QString path = PhotoPath::forIdentity(photoFolder, tc);
    // An empty path means no file is written, though the row already is; the message picks its
    // reason by whether the folder setting is blank.
    if (path.isEmpty()) {
        r.message = photoFolder.trimmed().isEmpty()
                        ? u"Fotoğraf kaydedildi. Resim klasörü ayarlı olmadığından dosyaya yazılmadı."_s
                        : u"Fotoğraf kaydedildi. TC Kimlik No 11 haneli olmadığından resim klasörüne "
                          u"dosya yazılmadı."_s;
        return r;
    }
    // A failed copy leaves stored true and file empty; the message names the target path with
    // native separators.
    if (!KursiyerResmi::writeFile(path, jpeg)) {
        r.message = u"Fotoğraf kaydedildi, ancak resim klasörüne kopyalanamadı: "_s + QDir::toNativeSeparators(path);
        return r;
    }
    r.file = path;
    return r;
}
