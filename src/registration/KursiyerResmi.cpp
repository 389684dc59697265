/*
 * Stores a trainee's photo bytes in a photo dataset row and as a file on disk; the two functions
 * share no state.
 */
#include "registration/KursiyerResmi.h"

#include "data/Dataset.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

bool KursiyerResmi::storeRow(Dataset &photos, const QString &identityNumber, const QByteArray &bytes)
{
    // An empty dataset gets a new row; otherwise the current row is edited and its picture is
    // replaced. A failed post is cancelled.
    if (photos.isEmpty() ? !photos.append() : !photos.edit())
        return false;
    photos.setValue(u"Resim1"_s, QVariant());
    photos.setValue(u"sbTCKimlikNo"_s, identityNumber);
    photos.setValue(u"Resim1"_s, bytes);
    if (!photos.post()) {
        photos.cancel();
        return false;
    }
    return true;
}

bool KursiyerResmi::writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // The old photo stays until the new one is whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}
