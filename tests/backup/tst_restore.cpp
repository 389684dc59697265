#include "BackupTestSupport.h"

#include "backup/BackupRunner.h"
#include "backup/OperationProgress.h"

#include <QTemporaryDir>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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
//   ibd:NAME=SPACE       the first page of an InnoDB tablespace with that space id
//   frm:NAME=ENGINE      a table definition for that engine (12 InnoDB, 9 MyISAM)
const QString ZipBuilder = uR"(
import sys, zipfile, random, struct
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
        elif kind == 'ibd':
            page = bytearray(16384)
            struct.pack_into('>I', page, 34, int(value))
            struct.pack_into('>I', page, 38, int(value))
            z.writestr(zipfile.ZipInfo(name), bytes(page), zipfile.ZIP_DEFLATED)
        elif kind == 'frm':
            z.writestr(zipfile.ZipInfo(name), bytes([0xfe, 1, 10, int(value)]) + bytes(60))
)"_s;

// The same page the builder's ibd kind writes: 16384 zero bytes with the space id in big-endian at
// offsets 34 and 38, so a target file and an archive entry with equal ids match.
QByteArray tablespace(quint32 spaceId)
{
    QByteArray page(16384, '\0');
    qToBigEndian(spaceId, page.data() + 34);
    qToBigEndian(spaceId, page.data() + 38);
    return page;
}

// The User flags mirror the Owner flags for files the test itself owns, so QFile::permissions
// reports both.
const QFile::Permissions OwnerFile =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
// Folders also need the execute bits so that they can be entered.
const QFile::Permissions OwnerFolder = OwnerFile | QFile::ExeOwner | QFile::ExeUser;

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
    void permissionsComeFromTarget();
    void ownerComesFromTarget();
    void cancelLeavesFolderUntouched();
    void databaseFolderArchiveNeedsSameTablespaces_data();
    void databaseFolderArchiveNeedsSameTablespaces();
    void databaseFolderArchiveNotIntoDataFolder();
    void wholeDataFolderIsReplaced();
    void wholeDataFolderNeedsOne();
    void wholeDataFolderQuestion_data();
    void wholeDataFolderQuestion();
    void failedStepPutsOldFilesBack_data();
    void failedStepPutsOldFilesBack();

private:
    QString makeArchive(const QStringList &entries);
    OperationResult restore(const QString &archive, bool overwrite = true, const QString &target = QString());
    void makeDataFolder();
    QStringList stagingFolders() const;

    // Recreated in init, so each test gets a new folder, and the previous QTemporaryDir removes
    // its own when it is replaced.
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_scripts;
    QString m_target;
    QString m_outside;
    QString m_data; // a server's data folder, for whole-folder archives
    OperationProgress m_progress;
    RecordingPrompter m_prompter;
    RecordingChecker m_checker;
};

void TestRestore::init()
{
    // Qt Test calls init before every test function and every data row, so each row starts from
    // the same files.
    m_work = std::make_unique<QTemporaryDir>();
    m_scripts = m_work->filePath(u"betikler"_s);
    m_target = m_work->filePath(u"VeriTabani/VelunatNefta7Data"_s);
    m_outside = m_work->filePath(u"VeriTabani/baska"_s);
    writeFakeScripts(m_scripts);
    writeFile(m_target + u"/a.MYD"_s, "eski a");
    writeFile(m_target + u"/b.MYD"_s, "eski b");
    writeFile(m_target + u"/c.MYD"_s, "eski c");
    writeFile(m_outside + u"/dokunma.txt"_s, "dışarıda");
    m_data = m_work->filePath(u"Sunucu/data"_s);
    // The progress and the recorders live as long as the test object, so answers, questions and
    // calls are cleared and the defaults restored: folder replacement approved and the table check
    // passing.
    m_progress.reset();
    m_prompter.answers.clear();
    m_prompter.asked.clear();
    m_prompter.foldersAsked.clear();
    m_prompter.replaceDataFolder = true;
    m_checker.answer = StepResult::ok();
    m_checker.calls.clear();
}

void TestRestore::makeDataFolder()
{
    // Server files next to a database folder that has a and c but no b, and a log file, so
    // whole-folder tests can show that anything the archive lacks disappears.
    writeFile(m_data + u"/ibdata1"_s, "eski sistem");
    writeFile(m_data + u"/mysql/user.MAD"_s, "eski kullanıcı");
    writeFile(m_data + u"/velunat/a.MYD"_s, "eski a");
    writeFile(m_data + u"/velunat/c.MYD"_s, "eski c");
    writeFile(m_data + u"/mysqld.err"_s, "eski günlük");
}

QString TestRestore::makeArchive(const QStringList &entries)
{
    const QString path = m_work->filePath(u"16122026102535.zip"_s);
    // The old archive is removed first, so a builder failure cannot leave an earlier archive in
    // its place.
    QFile::remove(path);
    const ProcessResult r = python(ZipBuilder, QStringList{path} + entries);
    // A builder failure only prints a warning; the caller's own checks, such as QFile::exists,
    // catch the missing archive.
    if (r.exitCode != 0)
        qWarning("%s", qPrintable(r.output));
    return path;
}

OperationResult TestRestore::restore(const QString &archive, bool overwrite, const QString &target)
{
    BackupRunner runner(ServerControl(m_scripts), &m_progress, &m_checker);
    // An empty target means the fixture's database folder; any other value is passed through as it
    // is.
    return runner.restore({archive, target.isEmpty() ? m_target : target, overwrite}, &m_prompter);
}

// Staging and old-file folders, beside the target or the data folder, and probes.
QStringList TestRestore::stagingFolders() const
{
    // A folder that does not exist yields an empty list, so tests that never made the data folder
    // still pass this check.
    QStringList found;
    for (const QString &folder :
         {m_work->filePath(u"VeriTabani"_s), m_work->filePath(u"Sunucu"_s), m_target, m_data})
        for (const QString &name : QDir(folder).entryList({u"*.yeni-*"_s, u"*.eski-*"_s, u".yoklama-*"_s},
                                                          QDir::AllEntries | QDir::Hidden))
            found << name;
    return found;
}

void TestRestore::unsafeEntriesAreRefused_data()
{
    QTest::addColumn<QStringList>("entries");
    // A harmless entry comes first: a refusal found only while extracting would
    // already have written it.
    const QString first = u"file:a.MYD=yeni a"_s;
    QTest::newRow("parent folder") << QStringList{first, u"file:../baska/dokunma.txt=kötü"_s};
    QTest::newRow("parent after a folder") << QStringList{first, u"file:alt/../../baska/dokunma.txt=kötü"_s};
    QTest::newRow("windows parent") << QStringList{first, u"file:..\\baska\\dokunma.txt=kötü"_s};
    // Checked by name in /tmp afterwards, since an absolute entry would land outside every fixture
    // folder.
    QTest::newRow("absolute path") << QStringList{first, u"file:/tmp/vn7-zip-slip.txt=kötü"_s};
    QTest::newRow("drive letter") << QStringList{first, u"file:C:/x.txt=kötü"_s};
    // A link entry is refused on its own, even when no later entry goes through it.
    QTest::newRow("symbolic link") << QStringList{first, u"link:bag=../baska"_s};
    QTest::newRow("link then through it")
        << QStringList{first, u"link:bag=../baska"_s, u"file:bag/dokunma.txt=kötü"_s};
}

void TestRestore::unsafeEntriesAreRefused()
{
    QFETCH(QStringList, entries);
    const QString archive = makeArchive(entries);
    // Guards against a builder failure passing the test for the wrong reason.
    QVERIFY(QFile::exists(archive));
    const auto target = snapshot(m_target);
    const auto outside = snapshot(m_outside);

    const OperationResult r = restore(archive);
    QCOMPARE(r.status, StepResult::Status::Failed);
    // The message must say that no file was touched.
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
    // The content of this row is made in the test function, from a real archive.
    QTest::newRow("cut-off archive") << QByteArray() << true; // first half of a real one, below
    QTest::newRow("no such file") << QByteArray() << false;
}

void TestRestore::notAZipIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QString archive = m_work->filePath(u"16122026102535.zip"_s);
    // Half of an archive with a 200000-byte random entry loses the central directory at the end,
    // so the file no longer reads as a zip.
    if (QByteArray(QTest::currentDataTag()) == "cut-off archive") {
        const QString whole = makeArchive({u"big:a.MYD=200000"_s, u"file:b.MYD=yeni b"_s});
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
    // Each kind of bad input is refused before the server is stopped.
    QCOMPARE(fakeCalls(m_scripts), QStringList());
    QCOMPARE(snapshot(m_target), target);
}

void TestRestore::damagedEntryLeavesFolderAndRestartsServer()
{
    // Stored entries keep their text raw in the archive, so the bytes of b.MYD can be found and
    // changed directly.
    const QString archive = makeArchive(
        {u"stored:a.MYD=yeni a"_s, u"stored:b.MYD=YENI B YENI B YENI B"_s, u"stored:c.MYD=yeni c"_s});
    QByteArray bytes = readFile(archive);
    const qsizetype at = bytes.indexOf("YENI B");
    QVERIFY(at > 0);
    // One changed byte breaks the CRC of b.MYD while the archive stays readable, so the failure
    // comes after the server was stopped and the run must start it again.
    bytes[at + 2] = 'X';
    QVERIFY(writeFile(archive, bytes));
    const auto target = snapshot(m_target);

    const OperationResult r = restore(archive);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY2(r.message.contains(u"b.MYD"_s), qPrintable(r.message));
    QCOMPARE(fakeCalls(m_scripts), (QStringList{u"stop"_s, u"start"_s}));
    // a.MYD precedes b.MYD in the archive yet is unchanged, so nothing reaches the target until
    // every entry has been read successfully.
    QCOMPARE(snapshot(m_target), target);
    QVERIFY(stagingFolders().isEmpty());
}

void TestRestore::overwrite_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("expected"); // contents of a, b, c afterwards
    QTest::addColumn<int>("questions");
    // Questions are asked only for files that already exist: a, b and c, never d or alt/e.
    QTest::newRow("overwrite checked")
        << true << QList<Answer>{} << QStringList{u"yeni a"_s, u"yeni b"_s, u"yeni c"_s} << 0;
    QTest::newRow("yes, no, yes") << false << QList<Answer>{Answer::Yes, Answer::No, Answer::Yes}
                                  << QStringList{u"yeni a"_s, u"eski b"_s, u"yeni c"_s} << 3;
    QTest::newRow("no to all") << false << QList<Answer>{Answer::NoToAll}
                               << QStringList{u"eski a"_s, u"eski b"_s, u"eski c"_s} << 1;
    // No keeps a, then YesToAll covers b and c without further questions, which makes two
    // questions in all.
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
        makeArchive({u"file:a.MYD=yeni a"_s, u"file:b.MYD=yeni b"_s, u"file:c.MYD=yeni c"_s,
                     u"file:d.MYD=yeni d"_s, u"file:alt/e.MYD=yeni e"_s});
    // The recording prompter hands out these answers in order, one per question.
    m_prompter.answers = answers;

    const OperationResult r = restore(archive, overwrite);
    QVERIFY2(r.status == StepResult::Status::Ok, qPrintable(r.message));
    QCOMPARE(r.message, u"Yedekten geri dönme işlemi başarıyla tamamlandı."_s);
    QCOMPARE(m_prompter.asked.size(), questions);
    const QStringList got = {QString::fromUtf8(readFile(m_target + u"/a.MYD"_s)),
                             QString::fromUtf8(readFile(m_target + u"/b.MYD"_s)),
                             QString::fromUtf8(readFile(m_target + u"/c.MYD"_s))};
    QCOMPARE(got, expected);
    // Files that are not there yet are always written.
    QCOMPARE(readFile(m_target + u"/d.MYD"_s), QByteArray("yeni d"));
    QCOMPARE(readFile(m_target + u"/alt/e.MYD"_s), QByteArray("yeni e"));
    QCOMPARE(fakeCalls(m_scripts), (QStringList{u"stop"_s, u"start"_s}));
    QVERIFY(stagingFolders().isEmpty());
}

void TestRestore::linkInTargetIsRefused()
{
    // alt inside the target is a link to the neighbouring folder, so the archive's alt/dokunma.txt
    // would be written there.
    QVERIFY(QFile::link(m_outside, m_target + u"/alt"_s));
    const QString archive = makeArchive({u"file:a.MYD=yeni a"_s, u"file:alt/dokunma.txt=kötü"_s});
    const auto outside = snapshot(m_outside);

    const OperationResult r = restore(archive);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QCOMPARE(fakeCalls(m_scripts), QStringList());
    QCOMPARE(snapshot(m_outside), outside);
    // a.MYD, which comes first, is unchanged too, so the refusal comes before anything is written.
    QCOMPARE(readFile(m_target + u"/a.MYD"_s), QByteArray("eski a"));
}

void TestRestore::missingTargetFolderIsCreated()
{
    QVERIFY(QDir(m_target).removeRecursively());
    const QString archive = makeArchive({u"file:a.MYD=yeni a"_s, u"file:alt/e.MYD=yeni e"_s});
    const OperationResult r = restore(archive);
    QVERIFY2(r.status == StepResult::Status::Ok, qPrintable(r.message));
    // The recreated folder holds exactly the archive's files, the subfolder included.
    QCOMPARE(snapshot(m_target),
             (QMap<QString, QByteArray>{{u"a.MYD"_s, "yeni a"}, {u"alt/e.MYD"_s, "yeni e"}}));
}

void TestRestore::permissionsComeFromTarget()
{
    // The archive says everyone may read and write; the target says otherwise.
    const QFile::Permissions folder = OwnerFolder | QFile::ReadGroup | QFile::ExeGroup;
    const QFile::Permissions replaced = OwnerFile | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(m_target, folder));
    QVERIFY(QFile::setPermissions(m_target + u"/a.MYD"_s, replaced));
    const QString archive =
        makeArchive({u"mode:a.MYD=666"_s, u"mode:yeni.MYD=666"_s, u"mode:alt/e.MYD=777"_s});
    const OperationResult r = restore(archive);
    QVERIFY2(r.status == StepResult::Status::Ok, qPrintable(r.message));
    QCOMPARE(readFile(m_target + u"/a.MYD"_s), QByteArray("x"));
    // A replaced file keeps its old mode, and the archive's 666 is ignored.
    QCOMPARE(QFile::permissions(m_target + u"/a.MYD"_s), replaced);
    // New files and folders get owner-only modes, not the group bits of the target folder.
    QCOMPARE(QFile::permissions(m_target + u"/yeni.MYD"_s), OwnerFile);
    QCOMPARE(QFile::permissions(m_target + u"/alt"_s), OwnerFolder);
    QCOMPARE(QFile::permissions(m_target + u"/alt/e.MYD"_s), OwnerFile);
    // The target folder's own mode survives the restore.
    QCOMPARE(QFile::permissions(m_target), folder);
}

void TestRestore::ownerComesFromTarget()
{
#ifdef Q_OS_UNIX
    if (::geteuid() != 0)
        QSKIP("only the administrator restores for a server of another user");
    // The server runs as a user of its own; the tool is run by the administrator.
    constexpr uint ServerUser = 4321;
    constexpr uint ServerGroup = 4322;
    QVERIFY(::chown(QFile::encodeName(m_target).constData(), ServerUser, ServerGroup) == 0);
    QVERIFY(::chown(QFile::encodeName(m_target + u"/a.MYD"_s).constData(), ServerUser + 1, ServerGroup + 1) ==
            0);
    const QString archive = makeArchive({u"file:a.MYD=yeni a"_s, u"file:alt/e.MYD=yeni e"_s});
    const OperationResult r = restore(archive);
    QVERIFY2(r.status == StepResult::Status::Ok, qPrintable(r.message));
    const auto owner = [&](const QString &name) {
        const QFileInfo info(m_target + u'/' + name);
        return std::pair{info.ownerId(), info.groupId()};
    };
    // A replaced file keeps its own owner, while the new folder and the new file take the target
    // folder's owner.
    QCOMPARE(owner(u"a.MYD"_s), std::pair(ServerUser + 1, ServerGroup + 1));
    QCOMPARE(owner(u"alt"_s), std::pair(ServerUser, ServerGroup));
    QCOMPARE(owner(u"alt/e.MYD"_s), std::pair(ServerUser, ServerGroup));
#else
    QSKIP("owners are a Unix matter");
#endif
}

void TestRestore::cancelLeavesFolderUntouched()
{
    // Three 3000000-byte random entries make the restore long enough to be cancelled at 20
    // percent.
    const QString archive = makeArchive(
        {u"big:a.MYD=3000000"_s, u"big:b.MYD=3000000"_s, u"big:c.MYD=3000000"_s, u"file:d.MYD=yeni d"_s});
    const auto target = snapshot(m_target);
    int highest = -1;
    connect(&m_progress, &OperationProgress::overallChanged, this, [&](int p) {
        highest = std::max(highest, p);
        if (p >= 20)
            m_progress.requestCancel();
    });

    const OperationResult r = restore(archive);
    // Disconnected before returning, so the lambda, which holds references to locals, is never
    // called again by the longer-lived m_progress.
    disconnect(&m_progress, nullptr, this, nullptr);
    QCOMPARE(r.status, StepResult::Status::Cancelled);
    QCOMPARE(r.message, u"İşlem iptal edildi."_s);
    // Under 90 shows the cancel came well before the end.
    QVERIFY(highest < 90);
    // The server was stopped for the restore and is started again after the cancel.
    QCOMPARE(fakeCalls(m_scripts), (QStringList{u"stop"_s, u"start"_s}));
    QCOMPARE(snapshot(m_target), target);
    QVERIFY(stagingFolders().isEmpty());
}

void TestRestore::databaseFolderArchiveNeedsSameTablespaces_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("problem"); // empty: restored
    // By the builder's note, frm values 12 and 9 select InnoDB and MyISAM; the id 7 matches the
    // target's t1.ibd, and the MyISAM table needs no tablespace.
    QTest::newRow("same tablespace") << QStringList{u"frm:t1.frm=12"_s, u"ibd:t1.ibd=7"_s} << QString();
    QTest::newRow("MyISAM table alone") << QStringList{u"frm:t4.frm=9"_s, u"file:t4.MYD=x"_s} << QString();
    QTest::newRow("rebuilt since") << QStringList{u"frm:t1.frm=12"_s, u"ibd:t1.ibd=5"_s}
                                   << u"t1: tablo, yedek alındıktan sonra yeniden oluşturulmuş"_s;
    // t2 has no table files in the target, so the archive's tablespace cannot match any.
    QTest::newRow("not on this server") << QStringList{u"ibd:t2.ibd=9"_s} << u"t2: tablo bu sunucuda yok"_s;
    QTest::newRow("data in the shared tablespace")
        << QStringList{u"frm:t3.frm=12"_s} << u"t3: tablonun verisi yedekte yok"_s;
    QTest::newRow("not a tablespace")
        << QStringList{u"file:t1.ibd=bozuk"_s} << u"t1: yedekteki tablo dosyası okunamadı"_s;
}

void TestRestore::databaseFolderArchiveNeedsSameTablespaces()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, problem);
    // The same 64 bytes the builder's frm kind writes for engine 12, beside a tablespace with id
    // 7.
    QVERIFY(writeFile(m_target + u"/t1.frm"_s, QByteArray("\xfe\x01\x0a\x0c", 4) + QByteArray(60, '\0')));
    QVERIFY(writeFile(m_target + u"/t1.ibd"_s, tablespace(7)));
    const auto before = snapshot(m_target);

    const OperationResult r = restore(makeArchive(entries));
    if (problem.isEmpty()) {
        QVERIFY2(r.status == StepResult::Status::Ok, qPrintable(r.message));
        // On success the checker runs once, with the target folder's name as the only database.
        QCOMPARE(m_checker.calls.size(), 1);
        QCOMPARE(m_checker.calls.first().second, QStringList{u"VelunatNefta7Data"_s});
    } else {
        QCOMPARE(r.status, StepResult::Status::Failed);
        // The message must hold the fixed phrases as well as the row's problem.
        QVERIFY2(r.message.contains(u"eski biçim"_s) && r.message.contains(problem) &&
                     r.message.contains(u"hiçbir dosyaya dokunulmadı"_s),
                 qPrintable(r.message));
        QCOMPARE(snapshot(m_target), before);
        QVERIFY(m_checker.calls.isEmpty());
    }
    // Even refused rows stop and start the server, so the tablespace comparison happens after the
    // stop, unlike the refusals earlier in the file.
    QCOMPARE(fakeCalls(m_scripts), (QStringList{u"stop"_s, u"start"_s}));
    QVERIFY(stagingFolders().isEmpty());
}

void TestRestore::databaseFolderArchiveNotIntoDataFolder()
{
    // Table files dropped among the server's own files would restore nothing.
    makeDataFolder();
    const auto before = snapshot(m_data);
    // The target is the data folder itself, while the archive has no ibdata1, so it holds only one
    // database folder.
    const OperationResult r = restore(makeArchive({u"file:a.MYD=yeni a"_s}), true, m_data);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY2(r.message.contains(u"içindeki veritabanı klasörü seçilmelidir"_s), qPrintable(r.message));
    // Refused before the server is stopped.
    QCOMPARE(fakeCalls(m_scripts), QStringList());
    QCOMPARE(snapshot(m_data), before);
}

void TestRestore::wholeDataFolderIsReplaced()
{
    makeDataFolder();
    // A mode other than the default, to show that the replaced data folder gets back its old mode.
    const QFile::Permissions mode = OwnerFolder | QFile::ReadGroup | QFile::ExeGroup;
    QVERIFY(QFile::setPermissions(m_data, mode));
    const QString archive =
        makeArchive({u"file:ibdata1=yeni sistem"_s, u"file:mysql/user.MAD=yeni kullanıcı"_s,
                     u"file:velunat/a.MYD=yeni a"_s, u"file:velunat/b.MYD=yeni b"_s});

    // Named by a database folder inside it, as the settings name it.
    const OperationResult r = restore(archive, true, m_data + u"/velunat"_s);
    QVERIFY2(r.status == StepResult::Status::Ok, qPrintable(r.message));
    QCOMPARE(r.message, u"Yedekten geri dönme işlemi başarıyla tamamlandı."_s);
    // Exactly the archive: what the old folder had besides is gone with it.
    QCOMPARE(snapshot(m_data), (QMap<QString, QByteArray>{{u"ibdata1"_s, "yeni sistem"},
                                                          {u"mysql/user.MAD"_s, "yeni kullanıcı"},
                                                          {u"velunat/a.MYD"_s, "yeni a"},
                                                          {u"velunat/b.MYD"_s, "yeni b"}}));
    QCOMPARE(QFile::permissions(m_data), mode);
    QCOMPARE(fakeCalls(m_scripts), (QStringList{u"stop"_s, u"start"_s}));
    // Every database of the server is checked, on the server of that folder.
    QCOMPARE(m_checker.calls.size(), 1);
    QCOMPARE(m_checker.calls.first().first, m_data);
    QCOMPARE(m_checker.calls.first().second, QStringList());
    // Overwrite is on, so no folder question is asked.
    QVERIFY(m_prompter.foldersAsked.isEmpty());
    QVERIFY(stagingFolders().isEmpty());
}

void TestRestore::wholeDataFolderNeedsOne()
{
    // The database folder of the fixture lies in no server's data folder.
    const QString archive = makeArchive({u"file:ibdata1=yeni sistem"_s, u"file:velunat/a.MYD=yeni a"_s});
    // The whole parent is snapshotted, so nothing may be created beside the target either.
    const auto before = snapshot(m_work->filePath(u"VeriTabani"_s));
    const OperationResult r = restore(archive);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY2(r.message.contains(u"veri klasörü bulunamadı"_s), qPrintable(r.message));
    QCOMPARE(fakeCalls(m_scripts), QStringList());
    QCOMPARE(snapshot(m_work->filePath(u"VeriTabani"_s)), before);
}

void TestRestore::wholeDataFolderQuestion_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestRestore::wholeDataFolderQuestion()
{
    // Files of a data folder do not mix: one question for the whole, none per file.
    QFETCH(bool, answer);
    makeDataFolder();
    const auto before = snapshot(m_data);
    m_prompter.replaceDataFolder = answer;
    const QString archive = makeArchive({u"file:ibdata1=yeni sistem"_s, u"file:velunat/a.MYD=yeni a"_s});
    // Overwrite is off, which is what brings up the single folder question.
    const OperationResult r = restore(archive, false, m_data);
    // The folder is asked about once, with native separators.
    QCOMPARE(m_prompter.foldersAsked, QStringList{QDir::toNativeSeparators(m_data)});
    QVERIFY(m_prompter.asked.isEmpty());
    if (answer) {
        QVERIFY2(r.status == StepResult::Status::Ok, qPrintable(r.message));
        QCOMPARE(readFile(m_data + u"/ibdata1"_s), QByteArray("yeni sistem"));
        // c.MYD is gone, so the folder is replaced rather than merged.
        QVERIFY(!QFile::exists(m_data + u"/velunat/c.MYD"_s));
    } else {
        // A no is a cancel, not a failure, and comes before the server is stopped.
        QCOMPARE(r.status, StepResult::Status::Cancelled);
        QCOMPARE(fakeCalls(m_scripts), QStringList());
        QCOMPARE(snapshot(m_data), before);
    }
    QVERIFY(stagingFolders().isEmpty());
}

void TestRestore::failedStepPutsOldFilesBack_data()
{
    QTest::addColumn<QString>("archiveKind");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("message");
    // Six rows: three archive kinds, each with a failing start and with a failing table check.
    for (const QString &kind : {u"whole"_s, u"database"_s, u"new database"_s}) {
        QTest::addRow("%s, server does not start", qPrintable(kind))
            << kind << u"start"_s << u"geri dönülen dosyalarla başlatılamadı"_s;
        QTest::addRow("%s, tables not sound", qPrintable(kind)) << kind << u"check"_s << u"x.kasa: bozuk"_s;
    }
}

void TestRestore::failedStepPutsOldFilesBack()
{
    QFETCH(QString, archiveKind);
    QFETCH(QString, failing);
    QFETCH(QString, message);
    // The database kinds watch the parent folder, so a newly made database folder also shows up as
    // a change.
    QString target = m_target;
    QString watched = m_work->filePath(u"VeriTabani"_s);
    QStringList entries = {u"file:a.MYD=yeni a"_s, u"file:yeni/e.MYD=yeni e"_s};
    if (archiveKind == u"whole"_s) {
        makeDataFolder();
        target = watched = m_data;
        entries = QStringList{u"file:ibdata1=yeni sistem"_s, u"file:velunat/a.MYD=yeni a"_s};
    } else if (archiveKind == u"new database"_s) {
        // The target does not exist yet, so putting things back means removing the folder the
        // restore made.
        target = m_work->filePath(u"VeriTabani/yeni"_s);
    }
    if (failing == u"start"_s)
        writeFakeScripts(m_scripts, QString(), u"echo 'Veritabanı sunucusu başlatılamadı.'; exit 1"_s);
    else
        m_checker.answer = StepResult::failed(u"Geri dönülen tablolar denetlendi; şu tablolar sağlam değil:\n"
                                              u"  x.kasa: bozuk"_s);
    // Every subfolder path, sorted, so a folder left behind shows up as a difference even when it
    // is empty.
    const auto folders = [&] {
        QStringList found;
        QDirIterator it(watched, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        found.sort();
        return found;
    };
    const auto before = snapshot(watched);
    const QStringList foldersBefore = folders();

    const OperationResult r = restore(makeArchive(entries), true, target);
    QCOMPARE(r.status, StepResult::Status::Failed);
    QVERIFY2(r.message.contains(message) && r.message.contains(u"Eski dosyalar geri konuldu"_s),
             qPrintable(r.message));
    // The first stop and start belong to the restore; the second pair belongs to putting the old
    // files back.
    QCOMPARE(fakeCalls(m_scripts), (QStringList{u"stop"_s, u"start"_s, u"stop"_s, u"start"_s}));
    // When start fails, the last start fails too, so the server is reported as not running.
    QCOMPARE(r.serverRunning, failing != u"start"_s);
    QCOMPARE(snapshot(watched), before);
    QCOMPARE(folders(), foldersBefore);
    QVERIFY(stagingFolders().isEmpty());
}

QTEST_GUILESS_MAIN(TestRestore)
#include "tst_restore.moc"
