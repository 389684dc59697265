/*
 * Tests ListeDosyasi, which reads and writes list files that hold one entry per line. Loading
 * keeps every line as written, including empty lines, spaces, order and duplicates; it accepts CR
 * LF or LF and drops a UTF-8 byte order mark, and the expected lists read non-UTF-8 bytes as
 * Windows-1254. A missing file gives an empty list and an error message, and the file is not
 * created. Saving and appending write UTF-8 with CR LF after each entry; appending also ends an
 * unterminated last line and creates a missing file along with its folder. init gives each test a
 * fresh temporary folder.
 */
#include "session/AyarDosyalari.h"
#include "session/ListeDosyasi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

namespace {

// QVERIFY and QCOMPARE in a helper return only from the helper, so the calling test carries on
// after a failed write, although the failure is still recorded.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestListeDosyasi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // emplace() destroys the previous QTemporaryDir, which deletes its folder, and then makes
        // a new one, so no test sees another test's files.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_path = QDir(m_dir->path()).filePath(u"cxDBComboBoxSube.ini"_s);
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("CR LF") << QByteArray("Kadıköy\r\nBeşiktaş\r\n")
                               << QStringList{u"Kadıköy"_s, u"Beşiktaş"_s};
        QTest::newRow("LF") << QByteArray("bir\niki\n") << QStringList{u"bir"_s, u"iki"_s};
        QTest::newRow("no final line end") << QByteArray("bir\r\niki") << QStringList{u"bir"_s, u"iki"_s};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // A single line end yields one empty entry, while an empty file yields none.
        QTest::newRow("only a line end") << QByteArray("\r\n") << QStringList{u""_s};
        QTest::newRow("empty line in the middle kept")
            << QByteArray("bir\r\n\r\niki\r\n") << QStringList{u"bir"_s, u""_s, u"iki"_s};
        QTest::newRow("spaces kept") << QByteArray(" Ön Büro \r\n") << QStringList{u" Ön Büro "_s};
        QTest::newRow("file order, duplicates kept")
            << QByteArray("z\r\na\r\nz\r\n") << QStringList{u"z"_s, u"a"_s, u"z"_s};
        // These bytes are not valid UTF-8; the expected list is how they read as Windows-1254.
        QTest::newRow("Windows-1254") << QByteArray("\xDEi\xFEli\r\nG\xF6ztepe\r\n\xDDzmir\r\n")
                                      << QStringList{u"Şişli"_s, u"Göztepe"_s, u"İzmir"_s};
        // The three-byte BOM must not end up in the first entry.
        QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBFNakit\r\nÇek\r\n")
                                   << QStringList{u"Nakit"_s, u"Çek"_s};
    }
    void load()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, entries);
        writeBytes(m_path, content);
        // Filled in beforehand so the check shows that a successful load clears the error rather
        // than leaving it untouched.
        QString error = u"önceki"_s;
        QCOMPARE(ListeDosyasi::load(m_path, &error), entries);
        QCOMPARE(error, QString());
    }

    void missingFileIsReported()
    {
        // A path in the settings folder under the temporary dir; nothing creates the file.
        const QString path =
            AyarDosyalari::ayarKlasoru(m_dir->path()) + QDir::separator() + u"KursTuru.ini"_s;
        QString error;
        QCOMPARE(ListeDosyasi::load(path, &error), QStringList());
        // The message shows the path with native separators.
        QCOMPARE(error, u"Liste dosyası bulunamadı: %1"_s.arg(QDir::toNativeSeparators(path)));
        QVERIFY(!QFile::exists(path));
    }

    void saveWritesCrLfUtf8()
    {
        QVERIFY(ListeDosyasi::save(m_path, {u"Nakit"_s, u"Kredi Kartı"_s, u""_s, u"Çek"_s}));
        // Every entry ends with CR LF, the last one and the empty one included, and the text is
        // UTF-8.
        QCOMPARE(readBytes(m_path), QByteArray("Nakit\r\nKredi Kartı\r\n\r\nÇek\r\n"));
        QCOMPARE(ListeDosyasi::load(m_path), (QStringList{u"Nakit"_s, u"Kredi Kartı"_s, u""_s, u"Çek"_s}));

        // An empty list writes a zero-byte file, not a lone line end, which load would read back
        // as one empty entry.
        QVERIFY(ListeDosyasi::save(m_path, {}));
        QCOMPARE(readBytes(m_path), QByteArray());
    }

    // An entry typed with a line break must stay one entry.
    void saveKeepsEntriesOnOneLine()
    {
        // A CR LF, LF or lone CR inside an entry each becomes a single space.
        QVERIFY(ListeDosyasi::save(m_path, {u"iki\r\nsatır"_s, u"üç\nsatır\rvar"_s}));
        QCOMPARE(ListeDosyasi::load(m_path), (QStringList{u"iki satır"_s, u"üç satır var"_s}));
    }

    void appendTwiceAddsTwice()
    {
        // There is no final line end, so append must add one before its entry or Anadolu would
        // merge with it.
        writeBytes(m_path, "Merkez\r\nAnadolu");
        QVERIFY(ListeDosyasi::append(m_path, u"Üsküdar"_s));
        QVERIFY(ListeDosyasi::append(m_path, u"Üsküdar"_s));
        // An empty string still appends one empty line.
        QVERIFY(ListeDosyasi::append(m_path, QString()));
        QCOMPARE(readBytes(m_path), QByteArray("Merkez\r\nAnadolu\r\nÜsküdar\r\nÜsküdar\r\n\r\n"));
        QCOMPARE(ListeDosyasi::load(m_path),
                 (QStringList{u"Merkez"_s, u"Anadolu"_s, u"Üsküdar"_s, u"Üsküdar"_s, u""_s}));
    }

    void appendKeepsAnsiEntries()
    {
        // The existing line is not valid UTF-8; after the append, both the old line and the new
        // entry must load as expected.
        writeBytes(m_path, "Kad\xFDk\xF6y\r\n");
        QVERIFY(ListeDosyasi::append(m_path, u"Şişli"_s));
        QCOMPARE(ListeDosyasi::load(m_path), (QStringList{u"Kadıköy"_s, u"Şişli"_s}));
    }

    void appendCreatesMissingFile()
    {
        // The Ayarlar folder does not exist in the fresh temporary dir.
        const QString path = QDir(m_dir->path()).filePath(u"Ayarlar/IslemKonulari.ini"_s);
        QString error;
        QVERIFY(ListeDosyasi::append(path, u"Kira"_s, &error));
        QCOMPARE(error, QString());
        QCOMPARE(ListeDosyasi::load(path), QStringList{u"Kira"_s});
    }

private:
    // Optional so that init can rebuild it for every test.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestListeDosyasi)
#include "tst_listedosyasi.moc"
