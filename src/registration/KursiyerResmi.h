#pragma once

#include <QByteArray>
#include <QString>

class Dataset;

// The trainee's photo row (`kursiyerler_resimler`, one per identity number) and the
// photo file beside the others. Both the picture-file command and the camera use it.
namespace KursiyerResmi {

// Puts the picture bytes into the open photo rows of the identity number: the first
// row is replaced, a new one made when there is none. False when the post fails.
bool storeRow(Dataset &photos, const QString &identityNumber, const QByteArray &bytes);

// Writes the bytes as the file, creating its folder. False when it cannot be written
// whole; a file left half-written is removed.
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace KursiyerResmi
