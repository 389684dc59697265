#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Reads a JPEG photo straight into an RGB32 picture, reduced inside the decoder (to a
// half, quarter or eighth) as far as it still fills `box` at its own proportions, which
// costs a fraction of reading it whole and scaling it down; an empty box reads it whole.
// Null for what it does not read (not a JPEG, CMYK, broken or cut short): the caller
// then reads it the general way.
QImage readJpegPhoto(const QByteArray &bytes, const QSize &box);
