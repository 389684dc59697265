#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTextStream>

// The set-up command line tool VelunatAyar: writes the connection part of the settings
// file for the local database server, so the password never appears on a command line.
//   VelunatAyar baglanti --sunucu HOST[:PORT] --veritabani NAME --kullanici USER
//                        [--db-yolu DIR] [--ayar-klasoru DIR]
// The password is read from standard input.
class AyarAraci
{
public:
    // arguments include the program name; programKlasoru is where the executable lives
    // (the settings go to its Ayarlar folder unless --ayar-klasoru names another).
    // Returns the process exit code.
    static int run(const QStringList &arguments, const QString &programKlasoru, QIODevice &input,
                   QTextStream &out, QTextStream &err);
};
