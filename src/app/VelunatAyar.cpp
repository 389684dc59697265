/*
 * Passes the arguments, the program folder, standard input, output and error to AyarAraci::run and
 * returns its result as the exit code; ends with 2 when standard input cannot be opened.
 */
#include "session/AyarAraci.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 2;
    QTextStream out(stdout);
    QTextStream err(stderr);
    return AyarAraci::run(QCoreApplication::arguments(), QCoreApplication::applicationDirPath(), input, out,
                          err);
}
