/*
 * Tests PhotoPath::forIdentity, which builds a photo file path from a folder and an identity
 * number. It returns an empty string when either input is unusable, and the path must land
 * directly inside the cleaned folder.
 */
#include "registration/PhotoPath.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

class TestPhotoPath : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Of these rows, only the eleven ASCII-digit identity expects a path. Every other row must
    // give an empty string: too short, empty, holding dots or separators, absolute, or written in
    // non-ASCII digits.
    void path_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("made");
        QTest::newRow("eleven digits") << u"10000000146"_s << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("ten digits") << u"1000000014"_s << false;
        QTest::newRow("parent folder") << u"../../etc/x"_s << false;
        QTest::newRow("eleven with dots") << u"..123456789"_s << false;
        QTest::newRow("separator") << u"12345/78901"_s << false;
        QTest::newRow("backslash") << u"12345\\78901"_s << false;
        QTest::newRow("absolute") << u"/1234567890"_s << false;
        QTest::newRow("non-ascii digits") << u"١٠٠٠٠٠٠٠١٤٦"_s << false;
    }
    // The folder sits under a fresh temporary directory, so each row starts from a path that is
    // known to be valid.
    void path()
    {
        QFETCH(QString, identity);
        QFETCH(bool, made);
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/Resimler"_s;
        const QString p = PhotoPath::forIdentity(folder, identity);
        QCOMPARE(!p.isEmpty(), made);
        if (made) {
            // The parent must equal the cleaned folder. This shows that an accepted identity
            // cannot leave the folder, and that the file name is the identity followed by ".jpg".
            QCOMPARE(QFileInfo(p).absolutePath(), QDir::cleanPath(folder));
            QCOMPARE(QFileInfo(p).fileName(), identity + u".jpg"_s);
        }
    }

    // A missing folder and one made only of spaces both give no path, even for a valid identity.
    void noFolderNoPath()
    {
        QVERIFY(PhotoPath::forIdentity(QString(), u"10000000146"_s).isEmpty());
        QVERIFY(PhotoPath::forIdentity(u"  "_s, u"10000000146"_s).isEmpty());
    }

    // A folder written with or without its trailing separator gives the same file.
    void trailingSeparator()
    {
        QCOMPARE(PhotoPath::forIdentity(u"/tmp/Resimler/"_s, u"10000000146"_s),
                 PhotoPath::forIdentity(u"/tmp/Resimler"_s, u"10000000146"_s));
    }
};

QTEST_GUILESS_MAIN(TestPhotoPath)
#include "tst_photopath.moc"
