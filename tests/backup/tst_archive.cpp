/*
 * Checks ArchiveWriter and ArchiveReader against small generated data folders. Each test writes a
 * folder tree into a QTemporaryDir, builds an archive with ArchiveWriter::write from the list
 * ArchiveWriter::collectFiles returns, and then reads the result back. The readers are Python's
 * zipfile, the unzip tool, ArchiveReader::entries and ArchiveReader::verify, or a listing of what
 * stays on disk after a cancel. Progress arrives through OperationProgress::overallChanged, and in
 * the cancel test the same handler calls requestCancel to stop the write part-way. The helpers at
 * the top make text that compresses well and random bytes that do not, so entry sizes and ratios
 * can be compared.
 */
#include "BackupTestSupport.h"

#include "backup/ArchiveReader.h"
#include "backup/ArchiveWriter.h"
#include "backup/OperationProgress.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace BackupTest;

namespace {

// Text that compresses the way table files full of names do.
QByteArray tableText(int bytes, quint32 seed)
{
    static const char *names[] = {"Ayşe Yılmaz", "Çağrı Öztürk", "Gülşen Doğan", "İsmail Şahin",
                                  "Ömer Çelik"};
    // A fixed seed gives the same bytes on every run, so sizes and compression ratios stay
    // comparable from one run to the next.
    QRandomGenerator rng(seed);
    QByteArray out;
    out.reserve(bytes);
    // Whole lines are appended until the size is reached or passed, then the last one is cut, so
    // the result is exactly bytes long; a bytes of 0 gives an empty array.
    while (out.size() < bytes)
        out += QByteArray(names[rng.bounded(5)]) + ';' + QByteArray::number(rng.bounded(100000000)) + ";" +
               QByteArray::number(rng.bounded(1000000) / 100.0, 'f', 2) + '\n';
    out.truncate(bytes);
    return out;
}

// The buffer is filled with random 32-bit words from a seeded generator, so deflate finds nothing
// to shrink in it.
QByteArray noise(int bytes, quint32 seed)
{
    QByteArray out(bytes, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    rng.fillRange(reinterpret_cast<quint32 *>(out.data()), bytes / 4);
    return out;
}

// A database folder in miniature: table files, an empty one, a hidden one, a
// sub-folder, a Turkish name and a part that does not compress.
void makeDataFolder(const QString &root, int scale = 1)
{
    // Seven files in all, which is the entry count the tests below expect; the empty file and the
    // hidden one must be archived too.
    writeFile(root + u"/db.opt"_s, "default-character-set=utf8mb4\ndefault-collation=utf8mb4_turkish_ci\n");
    // scale multiplies only the two text tables; the noise part stays at 300000 bytes whatever
    // scale is.
    writeFile(root + u"/kursiyerler.ibd"_s, tableText(2000000 * scale, 1));
    writeFile(root + u"/kasa.ibd"_s, tableText(700000 * scale, 2));
    writeFile(root + u"/kursiyerler_resimler.ibd"_s, noise(300000, 3));
    writeFile(root + u"/bos.frm"_s, QByteArray());
    writeFile(root + u"/.gizli"_s, "gizli dosya");
    writeFile(root + u"/alt/derin/öğrenci_ş.txt"_s, "İĞÜŞÖÇığüşöç");
}

} // namespace

class TestArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readBackByOtherReaders();
    void entriesForTheList();
    void cancel_data();
    void cancel();
    void sameNameIsReplaced();
    void verifyFindsDamage();
    void onlyRegularFilesAreCollected();
};

// Writes the folder, then has Python and unzip test and extract the archive, so the format is
// checked by readers that share no code with ArchiveWriter.
void TestArchive::readBackByOtherReaders()
{
    QTemporaryDir work;
    const QString data = work.filePath(u"data"_s);
    makeDataFolder(data);
    const QString archive = work.filePath(u"yedek.zip"_s);

    OperationProgress progress;
    QList<int> overall;
    // Every reported percentage is kept, so that after the write the sequence can be checked as
    // non-empty, never falling and ending at 100.
    connect(&progress, &OperationProgress::overallChanged, this, [&](int p) { overall.append(p); });
    const StepResult r = ArchiveWriter::write(archive, data, ArchiveWriter::collectFiles(data), &progress);
    QVERIFY2(r.isOk(), qPrintable(r.message));
    QVERIFY(!overall.isEmpty());
    QVERIFY(std::is_sorted(overall.cbegin(), overall.cend()));
    QCOMPARE(overall.last(), 100);

    const QString out = work.filePath(u"python"_s);
    // The script prints the first bad name from testzip (null when every CRC matches) and, for
    // each entry, its compression method, creating system and the upper 16 bits of external_attr,
    // which hold the Unix mode; it also extracts everything for the byte comparison below.
    const ProcessResult py = python(uR"(
import sys, zipfile, json
z = zipfile.ZipFile(sys.argv[1])
bad = z.testzip()
entries = {i.filename: [i.compress_type, i.create_system, i.external_attr >> 16] for i in z.infolist()}
z.extractall(sys.argv[2])
print(json.dumps({"bad": bad, "entries": entries}))
)"_s,
                                    {archive, out});
    QVERIFY2(py.exitCode == 0, qPrintable(py.output));
    const QJsonObject report = QJsonDocument::fromJson(py.output.toUtf8()).object();
    QVERIFY2(report.value(u"bad"_s).isNull(), qPrintable(py.output));
    const QJsonObject entries = report.value(u"entries"_s).toObject();
    // Seven keys for seven files, so folders such as alt/derin get no entries of their own.
    QCOMPARE(entries.keys().size(), 7);
    for (const QString &name : entries.keys()) {
        const auto info = entries.value(name).toArray();
        QCOMPARE(info.at(0).toInt(), 8);                 // deflate
        QCOMPARE(info.at(1).toInt(), 3);                 // made on Unix
        // 0170000 masks the file-type bits of the mode, and 0100000 is the regular-file type.
        QCOMPARE(info.at(2).toInt() & 0170000, 0100000); // a regular file, never a link
    }
    QVERIFY(entries.contains(u"alt/derin/öğrenci_ş.txt"_s));
    // Equal snapshots mean every extracted file matches its source byte for byte, the Turkish path
    // included.
    QCOMPARE(snapshot(out), snapshot(data));

    // unzip -t tests every entry, and -q keeps the output short; a non-zero exit means it found a
    // problem.
    const ProcessResult unzip = runProcess(u"unzip"_s, {u"-tq"_s, archive});
    QVERIFY2(unzip.exitCode == 0, qPrintable(unzip.output));
    QVERIFY(ArchiveReader::verify(archive, nullptr).isOk());
}

void TestArchive::entriesForTheList()
{
    QTemporaryDir work;
    const QString data = work.filePath(u"data"_s);
    makeDataFolder(data);
    // The seconds are even because the DOS time field of a zip entry holds seconds in two-second
    // steps, so this stamp can come back unchanged.
    const QDateTime stamp(QDate(2026, 3, 5), QTime(7, 8, 10));
    QFile f(data + u"/kasa.ibd"_s);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    f.close();
    const QString archive = work.filePath(u"yedek.zip"_s);
    QVERIFY(ArchiveWriter::write(archive, data, ArchiveWriter::collectFiles(data), nullptr).isOk());

    QString error;
    const ArchiveEntries entries = ArchiveReader::entries(archive, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(entries.size(), 7);
    // Looks an entry up by its stored name; each name looked up here is one of the seven files the
    // helper writes.
    const auto find = [&](const QString &name) {
        return *std::find_if(entries.cbegin(), entries.cend(),
                             [&](const ArchiveEntry &e) { return e.name == name; });
    };
    const ArchiveEntry kasa = find(u"kasa.ibd"_s);
    QCOMPARE(kasa.size, quint64(700000));
    // Text of names and numbers must pack to under half its size; requiring compressedSize > 0
    // also shows the field was filled in.
    QVERIFY(kasa.compressedSize > 0 && kasa.compressedSize < kasa.size / 2);
    QCOMPARE(kasa.modified, stamp);
    const ArchiveEntry photo = find(u"kursiyerler_resimler.ibd"_s);
    // Random bytes save next to nothing, so the rate stays below 1.0.
    QVERIFY(photo.compressionRate() < 1.0);
    const ArchiveEntry deep = find(u"alt/derin/öğrenci_ş.txt"_s);
    // fileName is the part after the last slash, and storedPath keeps the folder part with its
    // trailing slash.
    QCOMPARE(deep.fileName(), u"öğrenci_ş.txt"_s);
    QCOMPARE(deep.storedPath(), u"alt/derin/"_s);
}

void TestArchive::cancel_data()
{
    // cancelAt is the overall percentage at which the handler asks to cancel; 0 cancels at the
    // first report.
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<bool>("olderArchive");
    QTest::newRow("before the first byte") << 0 << false;
    QTest::newRow("part-way") << 30 << false;
    QTest::newRow("part-way over an older archive") << 30 << true;
}

void TestArchive::cancel()
{
    QFETCH(int, cancelAt);
    QFETCH(bool, olderArchive);
    QTemporaryDir work;
    const QString data = work.filePath(u"data"_s);
    // Scale 4 makes the write long enough for the reported progress to pass 30 well before it
    // reaches 100.
    makeDataFolder(data, 4);
    const QString folder = work.filePath(u"Yedekler"_s);
    QDir().mkpath(folder);
    // A stamp-shaped name in a folder of its own, so that anything left beside the archive can be
    // listed.
    const QString archive = folder + u"/16122026102535.zip"_s;
    const QByteArray older = "eski yedek";
    if (olderArchive)
        QVERIFY(writeFile(archive, older));

    OperationProgress progress;
    int highest = -1;
    // The handler records the highest percentage seen and requests a cancel as soon as a report
    // reaches cancelAt.
    connect(&progress, &OperationProgress::overallChanged, this, [&](int p) {
        highest = std::max(highest, p);
        if (p >= cancelAt)
            progress.requestCancel();
    });
    const StepResult r = ArchiveWriter::write(archive, data, ArchiveWriter::collectFiles(data), &progress);
    QCOMPARE(r.status, StepResult::Status::Cancelled);
    // Had 100 been reported, the write would already have finished, and the Cancelled status would
    // say nothing about cleanup.
    QVERIFY2(highest < 100, "the cancel came too late to prove anything");

    // Hidden is included so that temporary files whose names start with a dot also count as
    // leftovers.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    if (olderArchive) {
        // An older archive under the same name must survive unchanged, so the cancelled write may
        // not replace or truncate it before finishing.
        QCOMPARE(left, QStringList{u"16122026102535.zip"_s});
        QCOMPARE(readFile(archive), older);
    } else {
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u", "_s)));
    }
}

void TestArchive::sameNameIsReplaced()
{
    // Two backups within one second get the same name; the second one wins.
    QTemporaryDir work;
    const QString first = work.filePath(u"bir"_s);
    const QString second = work.filePath(u"iki"_s);
    writeFile(first + u"/a.ibd"_s, "ilk");
    writeFile(second + u"/b.ibd"_s, "ikinci");
    const QString archive = work.filePath(u"16122026102535.zip"_s);
    QVERIFY(ArchiveWriter::write(archive, first, ArchiveWriter::collectFiles(first), nullptr).isOk());
    // The second write to the same path must replace the first archive, not fail on it or add to
    // it.
    QVERIFY(ArchiveWriter::write(archive, second, ArchiveWriter::collectFiles(second), nullptr).isOk());
    QString error;
    const ArchiveEntries entries = ArchiveReader::entries(archive, &error);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().name, u"b.ibd"_s);
}

void TestArchive::verifyFindsDamage()
{
    QTemporaryDir work;
    const QString data = work.filePath(u"data"_s);
    // With random data the compressed entry is about as long as the file, so the middle of the
    // archive falls inside the data of resim.ibd.
    writeFile(data + u"/resim.ibd"_s, noise(400000, 7));
    writeFile(data + u"/db.opt"_s, "x");
    const QString archive = work.filePath(u"yedek.zip"_s);
    QVERIFY(ArchiveWriter::write(archive, data, ArchiveWriter::collectFiles(data), nullptr).isOk());
    QVERIFY(ArchiveReader::verify(archive, nullptr).isOk());

    QFile f(archive);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 middle = f.size() / 2;
    f.seek(middle);
    // The byte is read, the position restored, and the byte written back XORed with 0x5A; XOR with
    // a non-zero value always changes it.
    char c = 0;
    f.getChar(&c);
    f.seek(middle);
    f.putChar(char(c ^ 0x5A));
    f.close();

    const StepResult r = ArchiveReader::verify(archive, nullptr);
    QCOMPARE(r.status, StepResult::Status::Failed);
    // The failure message must name the damaged entry.
    QVERIFY2(r.message.contains(u"resim.ibd"_s), qPrintable(r.message));
}

void TestArchive::onlyRegularFilesAreCollected()
{
    QTemporaryDir work;
    const QString data = work.filePath(u"data"_s);
    const QString outside = work.filePath(u"dis"_s);
    writeFile(data + u"/t.ibd"_s, "t");
    writeFile(data + u"/alt/u.frm"_s, "u");
    writeFile(outside + u"/baska.ibd"_s, "başka");
    // Three links follow: a link to a folder outside data, a link to a regular file, and a link
    // whose target does not exist; then a named pipe.
    QVERIFY(QFile::link(outside, data + u"/dis-klasor"_s));
    QVERIFY(QFile::link(data + u"/t.ibd"_s, data + u"/t-bag.ibd"_s));
    QVERIFY(QFile::link(data + u"/yok"_s, data + u"/kirik"_s));
    QCOMPARE(::mkfifo(QFile::encodeName(data + u"/boru"_s).constData(), 0600), 0);

    // A pipe would hang the reader; a link to a folder could lead anywhere.
    QCOMPARE(ArchiveWriter::collectFiles(data), (QStringList{u"alt/u.frm"_s, u"t-bag.ibd"_s, u"t.ibd"_s}));
}

QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
