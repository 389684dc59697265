/*
 * Tests ProtectedValue, which turns a settings value into a prefixed string encrypted with a fresh
 * nonce and keyed by a salt file in the settings folder. They also test the AyarDosyalari readers
 * and writers that pass the connection passwords through it. init() gives each test function a new
 * temporary directory, so no salt or settings file carries over between cases. The cases cover
 * round trips, that reading never creates the salt, that a foreign salt or tampered text yields
 * nullopt, and that old plain values still read back unchanged. A corrupt salt must make the
 * dialog's save fail without writing anything.
 */
#include "session/AyarDosyalari.h"
#include "session/IniFile.h"
#include "session/ProtectedValue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to QByteArray().
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestProtectedValue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // emplace() first destroys the previous QTemporaryDir, which removes its folder, so each
        // test function starts with no salt and no settings file.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        // The Ayarlar folder itself is not created here; tests that need it call mkpath, and
        // others rely on it being absent.
        m_ayar = m_dir->filePath(u"Ayarlar"_s);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("ascii") << "s3cret";
        QTest::newRow("turkish") << "Şifre-ığüöçİ";
        QTest::newRow("spaces and specials") << " a=b;[c] \t";
        // The input already starts with the prefix but is still plain input; protect must wrap it
        // so unprotect returns exactly this text.
        QTest::newRow("looks protected") << "VN7ENC1:abc";
        QTest::newRow("long") << QString(500, u'x');
    }
    void roundTrip()
    {
        QFETCH(QString, plain);
        const ProtectedValue pv(m_ayar);
        QString error;
        // protect returns an empty optional on failure and fills error, which QVERIFY2 prints.
        const auto stored = pv.protect(plain, &error);
        QVERIFY2(stored, qPrintable(error));
        QVERIFY(ProtectedValue::isProtected(*stored));
        // The stored form must not carry the plain text through verbatim.
        QVERIFY(!stored->contains(plain));
        QCOMPARE(pv.unprotect(*stored), std::optional<QString>(plain));
        // Each protection draws a new nonce.
        QVERIFY(*pv.protect(plain) != *stored);
        // Another object on the same folder (the next run) reads it too.
        QCOMPARE(ProtectedValue(m_ayar).unprotect(*stored), std::optional<QString>(plain));
    }

    void plainValueReadsAsPlain_data()
    {
        QTest::addColumn<QString>("stored");
        // Only a value that begins with the exact, case-sensitive prefix counts as protected; any
        // other value, including empty, must come back unchanged from unprotect.
        QTest::newRow("old plain password") << "eskiSifre";
        QTest::newRow("empty") << "";
        QTest::newRow("prefix in the middle") << "x VN7ENC1:abc";
        QTest::newRow("lower-case prefix") << "vn7enc1:abc";
    }
    void plainValueReadsAsPlain()
    {
        QFETCH(QString, stored);
        // Passing a plain value through unprotect needs no key, so the salt file must not appear
        // afterwards.
        QCOMPARE(ProtectedValue(m_ayar).unprotect(stored), std::optional<QString>(stored));
        // Reading never creates the salt.
        QVERIFY(!QFile::exists(ProtectedValue(m_ayar).saltPath()));
    }

    void emptyStaysEmpty()
    {
        // Empty input maps to an empty string, not to a protected blob.
        QCOMPARE(ProtectedValue(m_ayar).protect(QString()), std::optional<QString>(QString()));
    }

    void saltFileCreatedOnceAndPrivate()
    {
        const ProtectedValue pv(m_ayar);
        const auto stored = pv.protect(u"bir"_s);
        QVERIFY(stored);
        QFile salt(pv.saltPath());
        // The salt lives beside the settings as .anahtar and holds exactly 32 bytes.
        QCOMPARE(QFileInfo(salt).fileName(), u".anahtar"_s);
        QCOMPARE(salt.size(), 32);
#ifdef Q_OS_UNIX
        // Masks out the owner bits; any group or other read/write bit left on the salt makes the
        // comparison with empty permissions fail.
        QCOMPARE(salt.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
#endif
        // A second protect must reuse the existing salt byte for byte; regenerating it would make
        // the first stored value unreadable, which the last check catches.
        const QByteArray before = readBytes(pv.saltPath());
        QVERIFY(pv.protect(u"iki"_s));
        QCOMPARE(readBytes(pv.saltPath()), before);
        QCOMPARE(pv.unprotect(*stored), std::optional<QString>(u"bir"_s));
    }

    // Another installation (its own salt) cannot read the value.
    void otherSaltDoesNotDecrypt()
    {
        const auto stored = ProtectedValue(m_ayar).protect(u"gizli"_s);
        QVERIFY(stored);
        // A nested folder standing in for another installation; protect there creates its own
        // separate salt.
        const QString other = m_dir->filePath(u"Baska/Ayarlar"_s);
        QVERIFY(ProtectedValue(other).protect(u"x"_s));
        // A wrong salt must give nullopt, never wrongly decrypted text.
        QCOMPARE(ProtectedValue(other).unprotect(*stored), std::nullopt);
        // Nor a folder that has no salt at all.
        QCOMPARE(ProtectedValue(m_dir->filePath(u"Bos"_s)).unprotect(*stored), std::nullopt);
    }

    void tamperedDoesNotDecrypt_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("flipped ciphertext character") << 0;
        QTest::newRow("flipped nonce character") << 1;
        QTest::newRow("truncated") << 2;
        QTest::newRow("not base64") << 3;
        QTest::newRow("prefix only") << 4;
        QTest::newRow("shorter than nonce and tag") << 5;
    }
    void tamperedDoesNotDecrypt()
    {
        QFETCH(int, how);
        const ProtectedValue pv(m_ayar);
        const auto stored = pv.protect(u"parola123"_s);
        QVERIFY(stored);
        QString bad = *stored;
        // Index just past the prefix, where the base64 payload starts; the mutations below are
        // placed relative to it.
        const qsizetype start = ProtectedValue::prefix().size();
        // Swaps the character for A, or B when it already is A, so the text always changes and
        // stays inside the base64 alphabet.
        auto flip = [&](qsizetype i) { bad[i] = bad.at(i) == u'A' ? u'B' : u'A'; };
        switch (how) {
        case 0:
            flip(bad.size() - 5);
            break;
        case 1:
            flip(start + 2);
            break;
        case 2:
            bad.chop(8);
            break;
        case 3:
            // '*' is outside the base64 alphabet, so decoding itself has to fail.
            bad.insert(start + 4, u'*');
            break;
        case 4:
            bad = ProtectedValue::prefix();
            break;
        case 5:
            // Thirty bytes decode cleanly as base64 but, per the row name, are too few to hold a
            // nonce and a tag.
            bad = ProtectedValue::prefix() + QString::fromLatin1(QByteArray(30, 'x').toBase64());
            break;
        }
        // Guards that every mutation really altered the text, so a pass cannot come from an
        // unchanged value.
        QVERIFY(bad != *stored);
        QCOMPARE(pv.unprotect(bad), std::nullopt);
    }

    void corruptSaltIsAnError()
    {
        // Plants a 4-byte salt before any protect call, so protect finds an existing but malformed
        // file.
        QVERIFY(QDir().mkpath(m_ayar));
        QFile salt(ProtectedValue(m_ayar).saltPath());
        QVERIFY(salt.open(QIODevice::WriteOnly));
        salt.write("kisa");
        salt.close();
        QString error;
        QCOMPARE(ProtectedValue(m_ayar).protect(u"x"_s, &error), std::nullopt);
        QVERIFY(error.contains(u"Anahtar dosyası bozuk"_s));
        // The corrupt salt is left as it was rather than silently replaced, which would orphan
        // values protected with the old key.
        QCOMPARE(readBytes(salt.fileName()), QByteArray("kisa"));

        // The dialog's save then writes nothing rather than the plain password.
        ConnectionSettings s = AyarDosyalari::readForDialog(m_ayar);
        s.password = u"duzMetinSifre"_s;
        // With no usable key the whole save fails, and no settings file is created at all.
        QVERIFY(!AyarDosyalari::writeFromDialog(m_ayar, s, &error));
        QVERIFY(error.startsWith(u"Şifre korunarak kaydedilemedi"_s));
        QVERIFY(!QFile::exists(AyarDosyalari::kpxDosyasi(m_ayar)));
    }

    // The connection dialog stores both passwords protected; the login reads them back.
    void settingsNeverHoldPlainPassword()
    {
        QVERIFY(QDir().mkpath(m_ayar));
        QFile old(AyarDosyalari::kpxDosyasi(m_ayar));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // A settings file from before protection existed, with a plain PASSWORD and CR LF line
        // ends.
        old.write("[SECURITY]\r\nPASSWORD=eskiDuzSifre\r\nDB_YOLU=/var/lib/mysql/\r\n");
        old.close();
        // readForLogin returns the legacy plain password as it stands, since it lacks the prefix.
        QCOMPARE(AyarDosyalari::readForLogin(m_ayar).password, u"eskiDuzSifre"_s);

        ConnectionSettings s = AyarDosyalari::readForDialog(m_ayar);
        QCOMPARE(s.password, u"eskiDuzSifre"_s);
        s.dbServer = u"10.1.1.1"_s;
        s.dbName = u"Kurs"_s;
        s.autoLogin = u"Y"_s;
        s.autoLoginUser = u"ayse"_s;
        s.autoLoginPassword = u"OtomatikŞifre"_s;
        QString error;
        QVERIFY2(AyarDosyalari::writeFromDialog(m_ayar, s, &error), qPrintable(error));

        const QByteArray onDisk = readBytes(AyarDosyalari::kpxDosyasi(m_ayar));
        // After the dialog save neither password appears in plain form anywhere in the file's
        // bytes.
        QVERIFY(!onDisk.contains("eskiDuzSifre"));
        QVERIFY(!onDisk.contains(u"OtomatikŞifre"_s.toUtf8()));
        // An unrelated key survives byte for byte, CR LF included.
        QVERIFY(onDisk.contains("DB_YOLU=/var/lib/mysql/\r\n"));
        const IniFile ini(AyarDosyalari::kpxDosyasi(m_ayar));
        QVERIFY(ProtectedValue::isProtected(ini.read(u"SECURITY"_s, u"PASSWORD"_s)));
        QVERIFY(ProtectedValue::isProtected(ini.read(u"SECURITY"_s, u"AUTO_LOGIN_PASSWORD"_s)));
        // EX_PROVIDER was never set by the test; the dialog's default N is written with the rest.
        QCOMPARE(ini.read(u"SECURITY"_s, u"EX_PROVIDER"_s), u"N"_s);

        const ConnectionSettings login = AyarDosyalari::readForLogin(m_ayar);
        QCOMPARE(login.password, u"eskiDuzSifre"_s);
        QCOMPARE(login.autoLoginPassword, u"OtomatikŞifre"_s);
        QCOMPARE(login.autoLogin, u"Y"_s);
        QCOMPARE(login.autoLoginUser, u"ayse"_s);
        QCOMPARE(login.dbServer, u"10.1.1.1"_s);
        QCOMPARE(login.dbName, u"Kurs"_s);
        // userName and dbType were not touched, so the dialog defaults root and mysql-5 travel
        // through the save into the login view.
        QCOMPARE(login.userName, u"root"_s);
        QCOMPARE(login.dbType, u"mysql-5"_s);
        QCOMPARE(login.hata, QString());
    }

    // A settings file copied from another PC: the login is told, the password reads empty.
    void undecryptablePasswordIsReported()
    {
        // A sibling folder plays the other PC; writeFromDialog there creates its own salt.
        const QString other = m_dir->filePath(u"BaskaPc/Ayarlar"_s);
        ConnectionSettings s = AyarDosyalari::readForDialog(other);
        s.password = u"digerPc"_s;
        QVERIFY(AyarDosyalari::writeFromDialog(other, s));
        QVERIFY(QDir().mkpath(m_ayar));
        // Only the settings file is copied; the salt stays behind.
        QVERIFY(QFile::copy(AyarDosyalari::kpxDosyasi(other), AyarDosyalari::kpxDosyasi(m_ayar)));
        // Gives this folder a different salt, so the copied PASSWORD cannot be decrypted here.
        QVERIFY(ProtectedValue(m_ayar).protect(u"bu pc"_s));

        const ConnectionSettings login = AyarDosyalari::readForLogin(m_ayar);
        // An undecryptable password reads as empty and sets the user-facing message in hata
        // instead of failing the whole read.
        QCOMPARE(login.password, QString());
        QCOMPARE(login.hata,
                 u"Kayıtlı şifre bu bilgisayarda çözülemedi. Bağlantı ayarlarından şifreyi yeniden "
                 "girin."_s);
        // Other fields still load normally despite the password failure.
        QCOMPARE(login.userName, u"root"_s);
    }

private:
    // Held in an optional so init() can replace it with a new temporary directory before each test
    // function.
    std::optional<QTemporaryDir> m_dir;
    QString m_ayar;
};

QTEST_GUILESS_MAIN(TestProtectedValue)
#include "tst_protectedvalue.moc"
