#pragma once

#include <QString>

class QFile;

// Pushes a written file to the disk before the tool reports success: a backup or a
// restored table file that sits only in the system's cache is lost with the power.
namespace FileSync {

bool flush(QFile &openFile);
bool flush(const QString &path);

} // namespace FileSync
