#pragma once

#include <QByteArray>

// A passport photo stand-in (150x200), different for every n, as PNG or as JPEG (what
// the camera stores).
QByteArray passportPhotoPng(int n);
QByteArray passportPhotoJpeg(int n);
// A 640x480 camera frame of the same, as the camera stores it (JPEG).
QByteArray cameraPhotoJpeg(int n);
