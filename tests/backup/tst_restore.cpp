#include "BackupTestSupport.h"

#include "backup/BackupRunner.h"
#include "backup/OperationProgress.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace BackupTest;
using Answer = UserPrompter::OverwriteAnswer;

namespace {

// Builds test archives with Python's zipfile, entry by entry:
//   file:NAME=TEXT       a deflated file
//   stored:NAME=TEXT     a stored file (its bytes stand in the archive as they are)
//   link:NAME=TARGET     a Unix symbolic link entry
//   big:NAME=BYTES       a file of that many pseudo-random bytes
//   mode:NAME=OCTAL      a file made on Unix with those permission bits
const QString ZipBuilder = uR"(
import sys, zipfile, random
path, entries = sys.argv[1], sys.argv[2:]
with zipfile.ZipFile(path, 'w') as z:
    for entry in entries:
        kind, rest = entry.split(':', 1)
        name, value = rest.split('=', 1)
        if kind == 'file':
            z.writestr(zipfile.ZipInfo(name), value.encode(), zipfile.ZIP_DEFLATED)
        elif kind == 'stored':
            z.writestr(zipfile.ZipInfo(name), value.encode(), zipfile.ZIP_STORED)
        elif kind == 'link':
            info = zipfile.ZipInfo(name)
            info.create_system = 3
            info.external_attr = 0o120777 << 16
            z.writestr(info, value.encode())
        elif kind == 'mode':
            info = zipfile.ZipInfo(name)
            info.create_system = 3
            info.external_attr = (0o100000 | int(value, 8)) << 16
            z.writestr(info, b'x')
        elif kind == 'big':
            random.seed(5)
            z.writestr(zipfile.ZipInfo(name), random.randbytes(int(value)), zipfile.ZIP_DEFLATED)
)"_s;

} // namespace

class TestRestore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void unsafeEntriesAreRefused_data();
    void unsafeEntriesAreRefused();
    void notAZipIsRefused_data();
    void notAZipIsRefused();
    void damagedEntryLeavesFolderAndRestartsServer();
    void overwrite_data();
    void overwrite();
    void linkInTargetIsRefused();
    void missingTargetFolderIsCreated();
    void storedPermissionsAreKept();
    void cancelLeavesFolderUntouched();

private:
    QString makeArchive(const QStringList &entries);
    OperationResult restore(const QString &archive, bool overwrite = true);
    QStringList stagingFolders() const;

    std::unique_ptr<QTemporaryDir> m_work;
    QString m_scripts;
    QString m_target;
    QString m_outside;
    OperationProgress m_progress;
    RecordingPrompter m_prompter;
};

void TestRestore::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    m_scripts = m_work->filePath(u"betikler"_s);
    m_target = m_work->filePath(u"VeriTabani/VelunatNefta7Data"_s);
    m_outside = m_work->filePath(u"VeriTabani/baska"_s);
    writeFakeScripts(m_scripts);
    writeFile(m_target + u"/a.ibd"_s, "eski a");
    writeFile(m_target + u"/b.ibd"_s, "eski b");
    writeFile(m_target + u"/c.ibd"_s, "eski c");
    writeFile(m_outside + u"/dokunma.txt"_s, "dışarıda");
    m_progress.reset();
    m_prompter.answers.clear();
    m_prompter.asked.clear();
}

QString TestRestore::makeArchive(const QStringList &entries)
{
    const QString path = m_work->filePath(u"16122026102535.zip"_s);
    QFile::remove(path);
    const ProcessResult r = python(ZipBuilder, QStringList{path} + entries);
    if (r.exitCode != 0)
        qWarning("%s", qPrintable(r.output));
    return path;
}

OperationResult TestRestore::restore(const QString &archive, bool overwrite)
{
    BackupRunner runner(ServerControl(m_scripts), &m_progress);
    return runner.restore({archive, m_target, overwrite}, &m_prompter);
}

QStringList TestRestore::stagingFolders() const
{
    return QDir(m_target).entryList({u".geri-donus-*"_s}, QDir::Dirs | QDir::Hidden);
}

void TestRestore::unsafeEntriesAreRefused_data()
{
    QTest::addColumn<QStringList>("entries");
    // A harmless entry comes first: a refusal found only while extracting would
    // already have written it.
    const QString first = u"file:a.ibd=yeni a"_s;
    QTest::newRow("parent folder") << QStringList{first, u"file:../baska/dokunma.txt=kötü"_s};
    QTest::newRow("parent after a folder") << QStringList{first, u"file:alt/../../baska/dokunma.txt=kötü"_s};
    QTest::newRow("windows parent") << QStringList{first, u"file:..\\baska\\dokunma.txt=kötü"_s};
    QTest::newRow("absolute path") << QStringList{first, u"file:/tmp/vn7-zip-slip.txt=kötü"_s};
    QTest::newRow("drive letter") << QStringList{first, u"file:C:/x.txt=kötü"_s};
    QTest::newRow("symbolic link") << QStringList{first, u"link:bag=../baska"_s};
    QTest::newRow("link then through it")
        << QStringList{first, u"link:bag=../baska"_s, u"file:bag/dokunma.txt=kötü"_s};
}

void TestRestore::unsafeEntriesAreRefused()
{
    QFETCH(QStringList, entries);
    const QString archive = makeArchive(entries);
    QVERIFY(QFile::exists(archive));
    const auto target = snapshot(m_target);
    const auto outside = snapshot(m_outside);

    const OperationResult r = restore(archive);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY(r.message.contains(u"hiçbir dosyaya dokunulmadı"_s));
    QCOMPARE(fakeCalls(m_scripts), QStringList()); // the server was never stopped
    QCOMPARE(snapshot(m_target), target);
    QCOMPARE(snapshot(m_outside), outside);
    QVERIFY(!QFile::exists(u"/tmp/vn7-zip-slip.txt"_s));
    QVERIFY(stagingFolders().isEmpty());
}

void TestRestore::notAZipIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("random bytes") << QByteArray(3000, '\x9c') << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("text named .zip") << QByteArray("Bu bir yedek değil.\n") << true;
    QTest::newRow("cut-off archive") << QByteArray() << true; // first half of a real one, below
    QTest::newRow("no such file") << QByteArray() << false;
}

void TestRestore::notAZipIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QString archive = m_work->filePath(u"16122026102535.zip"_s);
    if (QByteArray(QTest::currentDataTag()) == "cut-off archive") {
        const QString whole = makeArchive({u"big:a.ibd=200000"_s, u"file:b.ibd=yeni b"_s});
        content = readFile(whole).left(readFile(whole).size() / 2);
    }
    if (exists)
        QVERIFY(writeFile(archive, content));
    else
        archive = m_work->filePath(u"yok.zip"_s);
    const auto target = snapshot(m_target);

    const OperationResult r = restore(archive);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY(!r.message.isEmpty());
    QCOMPARE(fakeCalls(m_scripts), QStringList());
    QCOMPARE(snapshot(m_target), target);
}

void TestRestore::damagedEntryLeavesFolderAndRestartsServer()
{
    const QString archive = makeArchive(
        {u"stored:a.ibd=yeni a"_s, u"stored:b.ibd=YENI B YENI B YENI B"_s, u"stored:c.ibd=yeni c"_s});
    QByteArray bytes = readFile(archive);
    const qsizetype at = bytes.indexOf("YENI B");
    QVERIFY(at > 0);
    bytes[at + 2] = 'X';
    QVERIFY(writeFile(archive, bytes));
    const auto target = snapshot(m_target);

    const OperationResult r = restore(archive);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY2(r.message.contains(u"b.ibd"_s), qPrintable(r.message));
    QCOMPARE(fakeCalls(m_scripts), (QStringList{u"stop"_s, u"start"_s}));
    QCOMPARE(snapshot(m_target), target);
    QVERIFY(stagingFolders().isEmpty());
}

void TestRestore::overwrite_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("expected"); // contents of a, b, c afterwards
    QTest::addColumn<int>("questions");
    QTest::newRow("overwrite checked")
        << true << QList<Answer>{} << QStringList{u"yeni a"_s, u"yeni b"_s, u"yeni c"_s} << 0;
    QTest::newRow("yes, no, yes") << false << QList<Answer>{Answer::Yes, Answer::No, Answer::Yes}
                                  << QStringList{u"yeni a"_s, u"eski b"_s, u"yeni c"_s} << 3;
    QTest::newRow("no to all") << false << QList<Answer>{Answer::NoToAll}
                               << QStringList{u"eski a"_s, u"eski b"_s, u"eski c"_s} << 1;
    QTest::newRow("yes to all after a no") << false << QList<Answer>{Answer::No, Answer::YesToAll}
                                           << QStringList{u"eski a"_s, u"yeni b"_s, u"yeni c"_s} << 2;
}

void TestRestore::overwrite()
{
    QFETCH(bool, overwrite);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, expected);
    QFETCH(int, questions);
    const QString archive =
        makeArchive({u"file:a.ibd=yeni a"_s, u"file:b.ibd=yeni b"_s, u"file:c.ibd=yeni c"_s,
                     u"file:d.ibd=yeni d"_s, u"file:alt/e.ibd=yeni e"_s});
    m_prompter.answers = answers;

    const OperationResult r = restore(archive, overwrite);
    QVERIFY2(r.status == StepResult::Status::Ok, qPrintable(r.message));
    QCOMPARE(r.message, u"Yedekten geri dönme işlemi başarıyla tamamlandı."_s);
    QCOMPARE(m_prompter.asked.size(), questions);
    const QStringList got = {QString::fromUtf8(readFile(m_target + u"/a.ibd"_s)),
                             QString::fromUtf8(readFile(m_target + u"/b.ibd"_s)),
                             QString::fromUtf8(readFile(m_target + u"/c.ibd"_s))};
    QCOMPARE(got, expected);
    // Files that are not there yet are always written.
    QCOMPARE(readFile(m_target + u"/d.ibd"_s), QByteArray("yeni d"));
    QCOMPARE(readFile(m_target + u"/alt/e.ibd"_s), QByteArray("yeni e"));
    QCOMPARE(fakeCalls(m_scripts), (QStringList{u"stop"_s, u"start"_s}));
    QVERIFY(stagingFolders().isEmpty());
}

void TestRestore::linkInTargetIsRefused()
{
    QVERIFY(QFile::link(m_outside, m_target + u"/alt"_s));
    const QString archive = makeArchive({u"file:a.ibd=yeni a"_s, u"file:alt/dokunma.txt=kötü"_s});
    const auto outside = snapshot(m_outside);

    const OperationResult r = restore(archive);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QCOMPARE(fakeCalls(m_scripts), QStringList());
    QCOMPARE(snapshot(m_outside), outside);
    QCOMPARE(readFile(m_target + u"/a.ibd"_s), QByteArray("eski a"));
}

void TestRestore::missingTargetFolderIsCreated()
{
    QVERIFY(QDir(m_target).removeRecursively());
    const QString archive = makeArchive({u"file:a.ibd=yeni a"_s, u"file:alt/e.ibd=yeni e"_s});
    const OperationResult r = restore(archive);
    QVERIFY2(r.status == StepResult::Status::Ok, qPrintable(r.message));
    QCOMPARE(snapshot(m_target),
             (QMap<QString, QByteArray>{{u"a.ibd"_s, "yeni a"}, {u"alt/e.ibd"_s, "yeni e"}}));
}

void TestRestore::storedPermissionsAreKept()
{
    const QString archive = makeArchive({u"mode:gizli.ibd=640"_s, u"file:a.ibd=yeni a"_s});
    QVERIFY(restore(archive).status == StepResult::Status::Ok);
    const QFile::Permissions p = QFile::permissions(m_target + u"/gizli.ibd"_s);
    QVERIFY(p.testFlag(QFile::ReadOwner) && p.testFlag(QFile::WriteOwner) && p.testFlag(QFile::ReadGroup));
    QVERIFY(!p.testFlag(QFile::ReadOther) && !p.testFlag(QFile::WriteGroup) &&
            !p.testFlag(QFile::WriteOther));
}

void TestRestore::cancelLeavesFolderUntouched()
{
    const QString archive = makeArchive(
        {u"big:a.ibd=3000000"_s, u"big:b.ibd=3000000"_s, u"big:c.ibd=3000000"_s, u"file:d.ibd=yeni d"_s});
    const auto target = snapshot(m_target);
    int highest = -1;
    connect(&m_progress, &OperationProgress::overallChanged, this, [&](int p) {
        highest = std::max(highest, p);
        if (p >= 20)
            m_progress.requestCancel();
    });

    const OperationResult r = restore(archive);
    disconnect(&m_progress, nullptr, this, nullptr);
    QCOMPARE(r.status, StepResult::Status::Cancelled);
    QCOMPARE(r.message, u"İşlem iptal edildi."_s);
    QVERIFY(highest < 90);
    QCOMPARE(fakeCalls(m_scripts), (QStringList{u"stop"_s, u"start"_s}));
    QCOMPARE(snapshot(m_target), target);
    QVERIFY(stagingFolders().isEmpty());
}

QTEST_GUILESS_MAIN(TestRestore)
#include "tst_restore.moc"
