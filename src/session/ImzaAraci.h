#pragma once

#include <QStringList>

class QTextStream;

// The release step's tool: makes the project's key pair once, and signs an
// installer for the update information file.
//   VelunatImza anahtar-uret <gizli-anahtar> <acik-anahtar>
//   VelunatImza imzala <gizli-anahtar> <versiyon> <kurulum-dosyasi>
// Signing prints the lines of section [Guncelle] that belong to that installer.
namespace ImzaAraci {
int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
}
