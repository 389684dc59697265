#include "BackupTestSupport.h"

#include "backup/ArchiveReader.h"
#include "backup/ArchiveWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace BackupTest;

// A table file past the classic 4 GB limit of ZIP headers is written with ZIP64
// headers instead of failing or wrapping its size.
class TestZip64 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableFilePastFourGigabytes();
};

void TestZip64::tableFilePastFourGigabytes()
{
    QTemporaryDir work;
    const QString data = work.filePath(u"data"_s);
    const qint64 bigSize = (qint64(1) << 32) + 12345; // sparse: costs no disk space
    QDir().mkpath(data);
    QFile big(data + u"/kursiyerler.ibd"_s);
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(bigSize));
    QVERIFY(big.seek(bigSize - 5));
    big.write("sonu.");
    big.close();
    QVERIFY(writeFile(data + u"/kursiyerler.frm"_s, "tablo tanımı"));

    const QString archive = work.filePath(u"yedek.zip"_s);
    const StepResult r = ArchiveWriter::write(archive, data, ArchiveWriter::collectFiles(data), nullptr);
    QVERIFY2(r.isOk(), qPrintable(r.message));

    // Python reads the sizes from the ZIP64 fields and the end of the big entry.
    const ProcessResult py = python(uR"(
import sys, zipfile, json
z = zipfile.ZipFile(sys.argv[1])
sizes = {i.filename: i.file_size for i in z.infolist()}
with z.open('kursiyerler.ibd') as f:
    f.seek(int(sys.argv[2]) - 5)
    tail = f.read().decode()
print(json.dumps({"sizes": sizes, "tail": tail, "frm": z.read('kursiyerler.frm').decode()}))
)"_s,
                                    {archive, QString::number(bigSize)});
    QVERIFY2(py.exitCode == 0, qPrintable(py.output));
    const QJsonObject report = QJsonDocument::fromJson(py.output.toUtf8()).object();
    QCOMPARE(qint64(report.value(u"sizes"_s).toObject().value(u"kursiyerler.ibd"_s).toDouble()), bigSize);
    QCOMPARE(report.value(u"tail"_s).toString(), u"sonu."_s);
    QCOMPARE(report.value(u"frm"_s).toString(), u"tablo tanımı"_s);

    // Reading to the end above made Python compare the entry's CRC as well.
    QString error;
    const ArchiveEntries entries = ArchiveReader::entries(archive, &error);
    QCOMPARE(entries.size(), 2);
    const auto ibd = std::find_if(entries.cbegin(), entries.cend(),
                                  [](const ArchiveEntry &e) { return e.name == u"kursiyerler.ibd"_s; });
    QVERIFY(ibd != entries.cend());
    QCOMPARE(qint64(ibd->size), bigSize);
}

QTEST_GUILESS_MAIN(TestZip64)
#include "tst_zip64.moc"
