#pragma once

#include <QString>

// The file a trainee's photo is written to for viewing at full size: the identity
// number plus ".jpg" inside the photo folder. Anything but an eleven-digit number
// (separators, "..", letters) makes no path, so the file never lands elsewhere.
class PhotoPath
{
public:
    // Empty when the folder is not set or the number is not eleven ASCII digits.
    static QString forIdentity(const QString &folder, const QString &identityNumber);
};
