// Backs up a generated database folder of about 1 GB with the tool's archive writer,
// with `zip -r -9` and with Python's zipfile at zlib level 9, over several rounds whose
// order alternates, and prints the median of each round's ratios. The folder imitates
// an InnoDB data folder: 16 KB pages of trainee, payment and cash rows with Turkish
// text, partly empty pages, photo tables that do not compress, and many small table
// files.
//
//   bench_backup [--folder DIR] [--size-mb N] [--rounds N]
//
// A folder that already holds data of the asked size is reused.

#include "backup/ArchiveReader.h"
#include "backup/ArchiveWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <optional>
#include <algorithm>
#include <cstdint>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Every generated table file is a whole number of pages of this many bytes, and tablePage and
// photoPage each return exactly one page of this size.
constexpr int PageSize = 16384;

// A small xorshift generator, so the same seed always gives the same folder content and runs stay
// comparable.
class Rng
{
public:
    // The +1 keeps seed 0 from giving a zero state, which xorshift would never leave.
    explicit Rng(quint64 seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    quint64 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    // n must be positive. For example, below(24) returns 0 to 23, which fits the 24 names in each
    // name table.
    int below(int n) { return int(next() % quint64(n)); }

private:
    quint64 m_state;
};

const char *const FirstNames[] = {"Ayşe",   "Fatma",  "Emine",   "Hatice", "Zeynep",  "Elif",
                                  "Meryem", "Şerife", "Zehra",   "Sultan", "Mehmet",  "Mustafa",
                                  "Ahmet",  "Ali",    "Hüseyin", "Hasan",  "İbrahim", "İsmail",
                                  "Osman",  "Yusuf",  "Murat",   "Ömer",   "Çağrı",   "Gökhan"};
const char *const LastNames[] = {"Yılmaz",   "Kaya",   "Demir", "Şahin",   "Çelik",   "Yıldız",
                                 "Yıldırım", "Öztürk", "Aydın", "Özdemir", "Arslan",  "Doğan",
                                 "Kılıç",    "Aslan",  "Çetin", "Kara",    "Koç",     "Kurt",
                                 "Özkan",    "Şimşek", "Polat", "Korkmaz", "Erdoğan", "Güneş"};
const char *const Towns[] = {"Kadıköy",   "Üsküdar", "Çankaya", "Keçiören", "Bornova",   "Karşıyaka",
                             "Osmangazi", "Nilüfer", "Seyhan",  "Meram",    "Muratpaşa", "Şahinbey"};
const char *const Subjects[] = {"Taksit ödemesi", "Peşinat",         "Sınav ücreti", "Kitap bedeli",
                                "Kurs ücreti",    "Sertifika harcı", "İade",         "Nakit tahsilat"};

// Writes exactly `digits` characters, zero-padded, and drops higher digits. With digits 3, the
// value 42 gives "042" and 12345 gives "345". `digits` may not exceed the 24-byte buffer.
void appendNumber(QByteArray &out, quint64 value, int digits)
{
    char buf[24];
    for (int i = digits - 1; i >= 0; --i) {
        buf[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(buf, digits);
}

// One row of a trainee, payment or cash table as InnoDB stores it: a record
// header, transaction and roll-back pointers, then the column values.
void appendRow(QByteArray &page, Rng &rng, quint64 id, quint64 trx, int table)
{
    const quint64 h = rng.next();
    // Only the low 5 of the 8 random bytes are taken, giving a record header of varying bytes.
    page.append(reinterpret_cast<const char *>(&h), 5);
    appendNumber(page, id, 8);
    const quint64 t = trx;
    page.append(reinterpret_cast<const char *>(&t), 6);
    const quint64 roll = rng.next();
    page.append(reinterpret_cast<const char *>(&roll), 7);
    page.append(FirstNames[rng.below(24)]);
    page.append(' ');
    page.append(LastNames[rng.below(24)]);
    page.append('\0');
    switch (table) {
    case 0: // kursiyerler: identity card, phone, address
        // The value lies from 10000000000 to 99999999998, so the 11 digits never start with zero.
        appendNumber(page, 10000000000ull + rng.next() % 89999999999ull, 11);
        page.append("05");
        appendNumber(page, rng.next() % 1000000000ull, 9);
        page.append(Towns[rng.below(12)]);
        page.append(" Mah. ");
        appendNumber(page, 1 + rng.below(200), 3);
        page.append(". Sok. No:");
        appendNumber(page, 1 + rng.below(99), 2);
        break;
    case 1: // odeme: due date, amount, state
        page.append("2025-");
        appendNumber(page, 1 + rng.below(12), 2);
        page.append('-');
        appendNumber(page, 1 + rng.below(28), 2);
        appendNumber(page, rng.next() % 10000000ull, 10);
        page.append(rng.below(3) ? "Ödendi" : "Ödenmedi");
        break;
    default: // kasa: subject, amount, payment type
        page.append(Subjects[rng.below(8)]);
        appendNumber(page, rng.next() % 100000000ull, 12);
        page.append(rng.below(2) ? "Nakit" : "Kredi Kartı");
        break;
    }
}

// Builds one 16 KB page: a header, rows of one table up to a random fill, zero padding and an
// 8-byte trailer. `nextId` carries row ids across the pages of a file.
QByteArray tablePage(Rng &rng, quint64 pageNo, quint64 &nextId, int table)
{
    QByteArray page;
    page.reserve(PageSize);
    const quint64 header[4] = {rng.next(), pageNo, pageNo * 7919 + 1, rng.next()};
    page.append(reinterpret_cast<const char *>(header), 38);
    // Pages are between half and nearly full, as after inserts and deletes.
    const int fill = PageSize / 2 + rng.below(PageSize * 2 / 5);
    // Rows are added whole, so the page can overshoot `fill` by up to one row.
    while (page.size() < fill) {
        // The transaction value changes only every third id (1000 + id/3), so neighbouring rows
        // share it, as rows written together would.
        appendRow(page, rng, nextId, 1000 + nextId / 3, table);
        ++nextId;
    }
    // Cuts any overshoot at 16376 bytes. The zero padding then fills to that length, and the
    // trailer makes exactly 16384.
    page.truncate(PageSize - 8);
    page.append(PageSize - 8 - page.size(), '\0');
    const quint64 trailer = rng.next();
    page.append(reinterpret_cast<const char *>(&trailer), 8);
    return page;
}

// A page of pure random words, which no compressor can shrink, standing in for stored photos.
QByteArray photoPage(Rng &rng)
{
    QByteArray page(PageSize, Qt::Uninitialized);
    auto *words = reinterpret_cast<quint64 *>(page.data());
    for (int i = 0; i < PageSize / 8; ++i)
        words[i] = rng.next();
    return page;
}

// Writes `bytes` rounded down to whole pages of one table kind (3 means photos). A seed per file
// makes each file's content differ.
bool writeTable(const QString &path, qint64 bytes, int kind, quint64 seed)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    Rng rng(seed);
    quint64 nextId = 1;
    // At least 6 pages, even for a tiny share.
    const qint64 pages = std::max<qint64>(6, bytes / PageSize);
    for (qint64 p = 0; p < pages; ++p) {
        QByteArray page;
        // Some pages of every file are still empty, as InnoDB grows files ahead.
        if (p > pages * 9 / 10)
            page = QByteArray(PageSize, '\0');
        else if (kind == 3)
            page = photoPage(rng);
        else
            page = tablePage(rng, quint64(p), nextId, kind);
        // Every page is exactly PageSize long, so a shorter write means the disk failed.
        if (f.write(page) != PageSize)
            return false;
    }
    return true;
}

// Sums the sizes of all files below the folder, hidden ones included, without counting
// directories.
qint64 folderSize(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

bool generate(const QString &folder, qint64 bytes, QTextStream &out)
{
    QDir().mkpath(folder);
    struct Table
    {
        const char *name;
        double share;
        int kind; // 0 trainee, 1 payment, 2 cash, 3 photo
    };
    // These shares add up to 0.98. The 60 small tables below take the remaining 0.02.
    const Table big[] = {{"kursiyerler", 0.26, 0},
                         {"odeme", 0.20, 1},
                         {"kasa", 0.14, 2},
                         {"kursiyerler_resimler", 0.16, 3},
                         {"fatura", 0.07, 2},
                         {"adaylar", 0.06, 0},
                         {"adaylar_gorusmeler", 0.05, 1},
                         {"sms_gonderilenler", 0.04, 2}};
    // Incremented once per table, so each file gets its own stream and the folder is the same on
    // every generation.
    quint64 seed = 1;
    for (const Table &t : big) {
        const QString base = folder + u'/' + QString::fromUtf8(t.name);
        if (!writeTable(base + u".ibd"_s, qint64(double(bytes) * t.share), t.kind, seed++))
            return false;
        QFile frm(base + u".frm"_s);
        frm.open(QIODevice::WriteOnly);
        // A small, highly compressible definition file. Its size of 2048 + (seed % 4) * 512 bytes
        // varies among four values.
        frm.write(QByteArray(2048 + int(seed % 4) * 512, char(seed)));
    }
    // Many small definition and lookup tables make up the rest.
    for (int i = 0; i < 60; ++i) {
        const QString base = folder + u"/tanim_%1"_s.arg(i, 2, 10, QChar(u'0'));
        // For a 1 GB folder, each small table gets about 357913 bytes, which is 21 pages.
        writeTable(base + u".ibd"_s, qint64(double(bytes) * 0.02 / 60), i % 3, seed++);
        QFile frm(base + u".frm"_s);
        frm.open(QIODevice::WriteOnly);
        frm.write(QByteArray(1500, char(i)));
    }
    QFile opt(folder + u"/db.opt"_s);
    opt.open(QIODevice::WriteOnly);
    opt.write("default-character-set=utf8mb4\ndefault-collation=utf8mb4_turkish_ci\n");
    // Integer division, so the size is printed in whole MB.
    out << "generated " << folderSize(folder) / (1024 * 1024) << " MB in " << folder << Qt::endl;
    return true;
}

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// CPU seconds (user + system) of this process or of its waited-for children.
double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    // Seconds and microseconds of user and system time are added separately, then combined.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Takes the list by value, so sorting leaves the caller's list alone. It returns 0 for an empty
// list. For {3, 1, 2} it gives 2; for {4, 1, 3, 2} it gives (2 + 3) / 2 = 2.5.
double backupMedian(QList<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.isEmpty())
        return 0;
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// What a user would use instead, on the same folder and at the same level.
const char *const PythonZip =
    "import os, sys, zipfile\n"
    "src, dst = sys.argv[1], sys.argv[2]\n"
    "with zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:\n"
    "    for root, dirs, files in os.walk(src):\n"
    "        dirs.sort()\n"
    "        for f in sorted(files):\n"
    "            p = os.path.join(root, f)\n"
    "            z.write(p, os.path.relpath(p, src))\n";

// The wall-clock and CPU seconds of one run of one tool.
struct Timing
{
    double wall = 0;
    double cpu = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {u"folder"_s, u"data folder (generated when missing)"_s, u"dir"_s, u"/tmp/vn7-bench-backup/data"_s});
    parser.addOption({u"size-mb"_s, u"size of the generated folder"_s, u"mb"_s, u"1024"_s});
    parser.addOption({u"rounds"_s, u"timed runs of each program; the median of the rounds' ratios counts"_s,
                      u"n"_s, u"3"_s});
    parser.process(app);
    QTextStream out(stdout);

    // The path is made absolute because the archives and child processes refer to the folder from
    // elsewhere.
    const QString folder = QDir(parser.value(u"folder"_s)).absolutePath();
    const qint64 bytes = parser.value(u"size-mb"_s).toLongLong() * 1024 * 1024;
    const int rounds = std::max(1, parser.value(u"rounds"_s).toInt());
    // A folder already holding at least 90% of the requested size is reused. Otherwise generate()
    // rewrites the table files, truncating them.
    if (folderSize(folder) < bytes * 9 / 10 && !generate(folder, bytes, out)) {
        out << "cannot write " << folder << Qt::endl;
        return 1;
    }
    const qint64 size = folderSize(folder);

    // The work directory sits beside the data folder, not inside it. Archiving "." therefore never
    // picks up the archives, and both share a disk. The directory is removed when `work` goes out
    // of scope.
    QTemporaryDir work(QDir(folder).absoluteFilePath(u"../bench-XXXXXX"_s));
    const QString ours = work.filePath(u"ours.zip"_s);
    const QString theirs = work.filePath(u"zip.zip"_s);
    const QString python = work.filePath(u"python.zip"_s);
    QList<double> verifyTimes;
    // Times the tool's writer in this process. CPU is the difference in RUSAGE_SELF, so it
    // includes every thread of the process. The check that follows is timed separately into
    // verifyTimes and is not part of the returned Timing.
    const auto runWriter = [&]() -> std::optional<Timing> {
        // Each run starts from no archive, so no tool updates an existing one.
        QFile::remove(ours);
        const double cpu0 = cpuSeconds(RUSAGE_SELF);
        QElapsedTimer t;
        t.start();
        const StepResult r = ArchiveWriter::write(ours, folder, ArchiveWriter::collectFiles(folder), nullptr);
        const Timing w{seconds(t), cpuSeconds(RUSAGE_SELF) - cpu0};
        if (!r.isOk()) {
            out << "archive writer failed: " << r.message << Qt::endl;
            return std::nullopt;
        }
        t.restart();
        if (!ArchiveReader::verify(ours, nullptr).isOk()) {
            out << "archive does not verify" << Qt::endl;
            return std::nullopt;
        }
        verifyTimes << seconds(t);
        return w;
    };
    // Runs an external archiver in the data folder. Its CPU time is the growth of RUSAGE_CHILDREN,
    // which counts a child only once it has been waited for; waitForFinished does that here.
    const auto runProgram = [&](const QString &program, const QStringList &args,
                                const QString &archive) -> std::optional<Timing> {
        QFile::remove(archive);
        QProcess p;
        p.setWorkingDirectory(folder);
        const double cpu0 = cpuSeconds(RUSAGE_CHILDREN);
        QElapsedTimer t;
        t.start();
        p.start(program, args);
        // -1 waits without a timeout. A crash or a non-zero exit code counts as failure.
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            out << program << " failed: " << p.readAllStandardError() << Qt::endl;
            return std::nullopt;
        }
        return Timing{seconds(t), cpuSeconds(RUSAGE_CHILDREN) - cpu0};
    };
    struct Tool
    {
        const char *name;
        std::function<std::optional<Timing>()> run;
        QList<Timing> times;
    };
    // Index 0 must stay the writer, because the ratio loop below divides tools[0] by tools 1 and
    // 2.
    QList<Tool> tools{
        {"writer", runWriter, {}},
        {"zip -r -9", [&] { return runProgram(u"zip"_s, {u"-r"_s, u"-9"_s, u"-q"_s, theirs, u"."_s}, theirs); }, {}},
        {"python zipfile 9",
         [&] { return runProgram(u"python3"_s, {u"-c"_s, QString::fromLatin1(PythonZip), u"."_s, python}, python); },
         {}},
    };
    for (int round = 0; round < rounds; ++round) {
        // every other round backwards, so no tool always meets the warmer cache
        QList<int> order{0, 1, 2};
        // Odd rounds run the tools as 2, 1, 0.
        if (round % 2)
            std::reverse(order.begin(), order.end());
        out << "round " << round + 1 << ":";
        for (const int i : order) {
            const std::optional<Timing> t = tools[i].run();
            // Any failure ends the program with no report, so every tool has exactly one Timing
            // per round.
            if (!t)
                return 1;
            tools[i].times << *t;
            out << " " << tools[i].name << " " << t->wall << " s (cpu " << t->cpu << " s);";
        }
        out << Qt::endl;
    }

    const double mb = double(size) / (1024.0 * 1024.0);
    out << Qt::fixed;
    out.setRealNumberPrecision(1);
    out << "data folder:          " << mb << " MB, " << rounds << " rounds" << Qt::endl;
    // These sizes are those of the archives from the last round, which are left in the work
    // directory.
    for (const auto &[name, file] : {std::pair{"writer", ours}, std::pair{"zip -r -9", theirs},
                                     std::pair{"python zipfile 9", python}})
        out << "archive (" << name << "): " << double(QFileInfo(file).size()) / (1024.0 * 1024.0) << " MB"
            << Qt::endl;
    out.setRealNumberPrecision(2);
    for (const Tool &t : tools) {
        QList<double> wall, cpu;
        for (const Timing &x : t.times) {
            wall << x.wall;
            cpu << x.cpu;
        }
        out << t.name << ": median " << backupMedian(wall) << " s wall, " << backupMedian(cpu) << " s CPU"
            << Qt::endl;
    }
    out << "CRC check: median " << backupMedian(verifyTimes) << " s" << Qt::endl;
    // For each round, the writer's time is divided by the other tool's. Below 1 means the writer
    // was faster. verifyTimes[r] belongs to round r, because the writer adds one entry per
    // successful round.
    for (int other = 1; other < 3; ++other) {
        QList<double> wall, cpu, withCheck;
        for (int r = 0; r < rounds; ++r) {
            wall << tools[0].times[r].wall / tools[other].times[r].wall;
            cpu << tools[0].times[r].cpu / tools[other].times[r].cpu;
            // The writer plus its CRC check, against the other tool alone.
            withCheck << (tools[0].times[r].wall + verifyTimes[r]) / tools[other].times[r].wall;
        }
        out << "ratio writer / " << tools[other].name << " (median of rounds): wall " << backupMedian(wall)
            << ", CPU " << backupMedian(cpu) << ", with the CRC check " << backupMedian(withCheck) << Qt::endl;
    }
    return 0;
}
