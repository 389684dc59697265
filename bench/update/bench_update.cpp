// Verifying a downloaded installer as the update screen does (SHA-256 of the file,
// then the Ed25519 signature over version and hash) against `sha256sum` on the same
// file. Rounds alternate which side goes first; each round gives one ratio, the
// median of those is reported, by wall time and by CPU time.
//
//   bench_update [--boyut-mb 100] [--tur 9] [--dosya PATH]
#include "generator/BenchMeasure.h"
#include "session/UpdateCheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sodium.h>
#include <sys/resource.h>


using namespace Qt::StringLiterals;

namespace {

// The finished children's CPU time: sha256sum is gone before /proc could be read.
double childCpuSeconds()
{
    // RUSAGE_CHILDREN adds up every child waited for so far, so callers take the difference of two
    // readings; seconds and microseconds of user plus system time are summed.
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

QString cpuModel()
{
    QFile f(u"/proc/cpuinfo"_s);
    if (!f.open(QIODevice::ReadOnly))
        return u"?"_s;
    // One "model name" line appears per logical CPU, so counting them gives the CPU count, and
    // model keeps the last one seen; with no such line the text is empty and the count 0.
    int cores = 0;
    QString model;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("model name")) {
            ++cores;
            model = QString::fromLatin1(line.mid(line.indexOf(':') + 1)).trimmed();
        }
    }
    return u"%1 (%2 logical CPUs)"_s.arg(model).arg(cores);
}

// One side's time for one round, in seconds.
struct Side
{
    double wall = 0;
    double cpu = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({u"boyut-mb"_s, u"Üretilecek dosyanın boyutu (MB)"_s, u"N"_s, u"100"_s});
    parser.addOption({u"tur"_s, u"Tur sayısı"_s, u"N"_s, u"9"_s});
    parser.addOption({u"dosya"_s, u"Üretmek yerine bu dosyayı kullan"_s, u"PATH"_s});
    // A non-negative result ends the program with that code.
    if (const int code = BenchMeasure::parseStrict(parser, app); code >= 0)
        return code;
    const int sizeMb = parser.value(u"boyut-mb"_s).toInt();
    const int rounds = parser.value(u"tur"_s).toInt();
    QString path = parser.value(u"dosya"_s);
    // toInt gives 0 for text that is not a number, so bad values fail here too.
    if (sodium_init() < 0 || rounds < 1 || sizeMb < 1)
        return 1;
    // Made even when --dosya is given; a generated file lives in it and is deleted along with it
    // at exit.
    QTemporaryDir dir;
    if (path.isEmpty()) {
        path = dir.filePath(u"kurulum.bin"_s);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        // One MiB refilled with random bytes each time, so --boyut-mb 100 writes 104857600 bytes.
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < sizeMb; ++i) {
            randombytes_buf(chunk.data(), size_t(chunk.size()));
            f.write(chunk);
        }
    }
    // A signed notice for the file, as the release step makes it.
    QByteArray pub(crypto_sign_PUBLICKEYBYTES, 0), sec(crypto_sign_SECRETKEYBYTES, 0);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(pub.data()), reinterpret_cast<unsigned char *>(sec.data()));
    // The same version is both signed and verified; the signature covers it together with the
    // hash.
    const qint64 version = 82100;
    UpdateCheck::Notice notice;
    notice.sha256 = UpdateCheck::sha256OfFile(path); // also warms the page cache
    notice.signature = QString::fromLatin1(UpdateCheck::sign(version, notice.sha256, sec));

    auto ours = [&] {
        const BenchMeasure::Meter m(0);
        // verifyInstaller's result is treated as an error text: an empty one means the file
        // passed.
        if (!UpdateCheck::verifyInstaller(path, version, notice, pub).isEmpty())
            qFatal("verification failed");
        const BenchMeasure::Sample x = m.stop();
        // The meter's milliseconds become seconds to match theirs.
        return Side{x.wallMs / 1000, x.clientCpuMs / 1000};
    };
    auto theirs = [&] {
        Side s;
        // The reading is taken before the child starts, so the difference after waitForFinished
        // holds only this sha256sum run.
        const double c0 = childCpuSeconds();
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(u"sha256sum"_s, {path});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            qFatal("sha256sum failed");
        s.wall = double(t.nsecsElapsed()) / 1e9;
        s.cpu = childCpuSeconds() - c0;
        // sha256sum prints the hex digest first and the file name after, so a prefix match is
        // enough.
        if (!p.readAllStandardOutput().startsWith(notice.sha256.toLatin1()))
            qFatal("hashes differ");
        return s;
    };

    QList<double> wallRatio, cpuRatio, oursWall, theirsWall;
    out << "| Tur | Bizim (s) | sha256sum (s) | Oran (duvar) | Oran (CPU) |\n|---|---|---|---|---|\n";
    for (int r = 0; r < rounds; ++r) {
        Side o, t;
        // Even rounds run ours first and odd rounds run theirs first, so neither side always
        // follows the other; with 9 rounds ours leads 5 times.
        if (r % 2 == 0) {
            o = ours();
            t = theirs();
        } else {
            t = theirs();
            o = ours();
        }
        wallRatio.append(o.wall / t.wall);
        // Child CPU time can read as 0, so the divisor is raised to at least 1e-6 s; the wall
        // ratio has no such floor.
        cpuRatio.append(o.cpu / std::max(t.cpu, 1e-6));
        oursWall.append(o.wall);
        theirsWall.append(t.wall);
        out << u"| %1 | %2 | %3 | %4 | %5 |\n"_s.arg(r + 1)
                   .arg(o.wall, 0, 'f', 3)
                   .arg(t.wall, 0, 'f', 3)
                   .arg(o.wall / t.wall, 0, 'f', 2)
                   .arg(o.cpu / std::max(t.cpu, 1e-6), 0, 'f', 2);
        out.flush();
    }
    // The size is in whole MiB by integer division, e.g. a 1.5 MiB file shows 1; the medians are
    // taken over the per-round lists, not worked out from the other medians.
    out << u"\nDosya: %1 MB, %2 tur; medyan: bizim %3 s, sha256sum %4 s; oran duvar %5x, CPU %6x\n"_s
               .arg(QFile(path).size() / (1 << 20))
               .arg(rounds)
               .arg(BenchMeasure::median(oursWall), 0, 'f', 3)
               .arg(BenchMeasure::median(theirsWall), 0, 'f', 3)
               .arg(BenchMeasure::median(wallRatio), 0, 'f', 2)
               .arg(BenchMeasure::median(cpuRatio), 0, 'f', 2);
    out << "CPU: " << cpuModel() << ", izinli: " << BenchMeasure::allowedCpus()
        << "\nYük (1/5/15 dk): " << BenchMeasure::loadAverage() << "\n";
    return 0;
}
