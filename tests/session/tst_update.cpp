/*
 * Drives the update screen end to end against a loopback HTTP server and the test database's
 * sys_var rows. publish() puts a signed information file and an installer on the server's routes.
 * Before every test, init() rewrites the public key file and the sys_var settings. Each test then
 * opens TGuncelleFormu or the main form and checks the message boxes, the installer's recorded
 * arguments, sys_var afterwards and the termination count. The installer is a shell script that
 * writes its arguments to a file named by an environment variable, so its run can be seen without
 * ending the test process.
 */
#include "data/DataModule.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "session/InternetCheck.h"
#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "session/UpdateCheck.h"
#include "session/UpdateInfo.h"
#include "session/screens/TGuncelleFormu.h"
#include "support/MessageBoxWatcher.h"
#include "support/OfficeScreen.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <sodium.h>

using namespace Qt::StringLiterals;

// The update location on loopback: each path answers with the raw bytes it is given
// (status line, headers, body), or drops the connection, or never answers.
class StandInUpdateServer : public QObject
{
public:
    // Raw writes the route's bytes and then closes. Drop closes with nothing written. Stall sends
    // headers promising 100000 bytes, then three body bytes, and leaves the socket open.
    enum class Kind { Raw, Drop, Stall };
    struct Route
    {
        Kind kind = Kind::Raw;
        QByteArray raw;
    };
    // Keyed by the path exactly as it appears in the request line, such as /guncel/kurulum.sh. A
    // path that is not present gets a 404.
    QHash<QByteArray, Route> routes;
    // Every path served, in arrival order, so tests can check what was fetched, or that nothing
    // was.
    QList<QByteArray> requested;

    bool listen()
    {
        // Each accepted socket is served on its own readyRead, with the socket itself as context,
        // so the connection goes away when the socket is destroyed.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
        });
        // The system picks the port and base() reads it back, so listen() must succeed before
        // base() is used.
        return m_server.listen(QHostAddress::LocalHost);
    }
    QString base() const { return u"http://127.0.0.1:%1/guncel/"_s.arg(m_server.serverPort()); }
    static QByteArray ok(const QByteArray &body)
    {
        // Content-Length equals the body size and the connection closes afterwards, so the client
        // reads exactly the body.
        return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void serve(QTcpSocket *s)
    {
        // peek leaves the bytes in the socket. If the head is not complete yet, the method
        // returns, and the next readyRead sees everything that has arrived so far.
        const QByteArray head = s->peek(8192);
        if (!head.contains("\r\n\r\n"))
            return;
        // The socket is drained only once the full head is present, so a request split over
        // several packets is still answered.
        s->readAll();
        // The request line is split on spaces; index 1 is the path, and it is empty when the line
        // is malformed.
        const QByteArray path = head.split(' ').value(1);
        requested << path;
        const Route r = routes.value(path, Route{Kind::Raw, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                                            "Connection: close\r\n\r\n"});
        // The transfer can never complete: only three of the promised 100000 bytes are sent and
        // there is no disconnect, so the client's download keeps running until it is stopped.
        if (r.kind == Kind::Stall) {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\nbas");
            return;
        }
        if (r.kind == Kind::Raw)
            s->write(r.raw);
        // Drop reaches here with nothing written, so the client sees the connection end without
        // any response.
        s->disconnectFromHost();
    }
    QTcpServer m_server;
};

// The internet update screen against a local update location and the real server's
// sys_var: check, download, verification, the installer's start and the record.
class TestUpdate : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    MessageBoxWatcher *m_boxes = nullptr;
    StandInUpdateServer m_server;
    // One key pair whose public half is written for the screen in every test. A second secret key
    // is used only to make signatures that must be rejected.
    QByteArray m_publicKey, m_secretKey, m_otherSecret;
    int m_terminations = 0;
    QString m_argsFile;
    // A small installer: a script that writes its arguments, one a line.
    QByteArray m_installer;

    // Reads one sys_var value as text, straight from the test database, so the screen's writes can
    // be checked.
    QString sysVar(const QString &name) { return TestDb::scalar(m_db, u"SELECT sys_value FROM sys_var WHERE sys_name = ?"_s, {name}).toString(); }
    void setSysVar(const QString &name, const QString &value)
    {
        QSqlQuery q(m_db);
        q.prepare(u"REPLACE INTO sys_var (sys_name, sys_value) VALUES (?, ?)"_s);
        q.addBindValue(name);
        q.addBindValue(value);
        // Any failure aborts the whole run, because later checks would otherwise read stale
        // settings.
        if (!q.exec())
            qFatal("sys_var");
    }
    static QString sha(const QByteArray &bytes)
    {
        // Lowercase hex SHA-256, the same form that goes into the information file's SHA256 line
        // and into signing.
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
    QByteArray info(const QString &version, const QByteArray &installer, const QByteArray &signature,
                    const QByteArray &extra = {})
    {
        // CRLF lines under [Guncelle]: the version, a date, a description, two news lines and the
        // installer's hash. The Imza line is added only for a non-empty signature, which lets the
        // missing-signature row leave it out. extra is appended last.
        QByteArray ini = "[Guncelle]\r\nGuncel Versiyon=" + version.toUtf8() +
                         "\r\nGuncelemeTarihi=17.12.2026\r\nGuncelle=Yeni raporlar ve hızlı liste\r\n"
                         "Yenilikler=2\r\nYeni1=Kasa raporu\r\nYeni2=SMS şablonları\r\n"
                         "SHA256=" + sha(installer).toLatin1() + "\r\n";
        if (!signature.isEmpty())
            ini += "Imza=" + signature + "\r\n";
        return ini + extra;
    }
    QByteArray signFor(const QString &version, const QByteArray &installer, const QByteArray &secret)
    {
        // The parsed version number is signed together with the installer hash. A signature made
        // for one version therefore fails for another, which the row offering an older installer
        // relies on.
        return UpdateCheck::sign(*UpdateInfo::versionValue(version), sha(installer), secret);
    }
    // The location offers `version` with a properly signed installer.
    void publish(const QString &version, const QByteArray &installer)
    {
        // Both routes are replaced, so a single call undoes any broken routes left by earlier
        // setup in the same test.
        m_server.routes[QByteArray("/guncel/guncelleme.ini")] = {StandInUpdateServer::Kind::Raw,
                                                     StandInUpdateServer::ok(info(version, installer, signFor(version, installer, m_secretKey)))};
        m_server.routes[QByteArray("/guncel/kurulum.sh")] = {StandInUpdateServer::Kind::Raw, StandInUpdateServer::ok(installer)};
    }
    // Where the screen downloads for this executable name. init() empties it, and the failure
    // checks look here for leftover installer files.
    QString downloadFolder() const { return UpdateCheck::downloadFolder(SingleInstance::executableName()); }
    QStringList recordedArgs()
    {
        QFile f(m_argsFile);
        // The installer runs as a separate process, so this waits up to three seconds for its
        // file. An empty list means the installer never ran.
        if (!QTest::qWaitFor([&] { return f.exists() && f.size() > 0; }, 3000))
            return {};
        f.open(QIODevice::ReadOnly);
        // The script prints each argument on its own line; empty lines are dropped.
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList memoLines(TGuncelleFormu &f) { return f.aciklamalar()->toPlainText().split(u'\n'); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(sodium_init() >= 0);
        // Points the XDG cache location into the temporary folder, so any cache written during the
        // run stays there.
        qputenv("XDG_CACHE_HOME", m_dir.filePath(u"onbellek"_s).toUtf8());
        // With the Turkish default locale, versions appear with a decimal comma, such as 8,21, as
        // the checks below expect.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        TestDb::recreate();
        m_db = TestDb::open();
        // The program folder is where init() writes the public key file each time.
        oturum().setProgramKlasoru(m_dir.filePath(u"program"_s));
        QVERIFY(QDir().mkpath(oturum().ProgramKlasoru));
        oturum().YazmaIzni = u"Yönetici"_s;
        oturum().GirisIptal = 0;
        // Endings are counted instead of ending the test process; init() resets the count.
        SingleInstance::setTerminationHandler([this] { ++m_terminations; });
        // The connectivity probe answers yes unless a test overrides it, as checks() does briefly.
        InternetCheck::setOverride([] { return true; });
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &oturum());
        TestDb::signInAdministrator(m_dm);
        m_boxes = new MessageBoxWatcher(this);
        QVERIFY(m_server.listen());

        // crypto_sign_keypair fills both buffers, so they must be sized exactly to the library's
        // public and secret key lengths.
        m_publicKey.resize(crypto_sign_PUBLICKEYBYTES);
        m_secretKey.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(m_publicKey.data()),
                            reinterpret_cast<unsigned char *>(m_secretKey.data()));
        // Only the secret half of this second pair is kept. Its public half is never installed, so
        // its signatures never verify.
        QByteArray otherPublic(crypto_sign_PUBLICKEYBYTES, 0);
        m_otherSecret.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(otherPublic.data()),
                            reinterpret_cast<unsigned char *>(m_otherSecret.data()));

        m_argsFile = m_dir.filePath(u"kurulum-argumanlari.txt"_s);
        // The screen starts the installer as a child process, which inherits this variable and
        // uses it to find its output file.
        qputenv("VN7_KURULUM_KAYDI", m_argsFile.toUtf8());
        // printf '%s\n' "$@" writes each argument on its own line with its spaces intact, so
        // recordedArgs can compare them exactly.
        m_installer = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$VN7_KURULUM_KAYDI\"\n";
    }

    void init()
    {
        // Written afresh every test, because some rows and the release-tool test delete or replace
        // this file.
        QFile key(UpdateCheck::publicKeyPath(oturum().ProgramKlasoru));
        QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write(m_publicKey.toBase64());
        key.close();
        // Every test starts from the same settings: the update location, the information file
        // name, the installer name and its command line, installed version 8,2 and its date.
        setSysVar(u"TANIM_DEFAULT_UPDATE_URL"_s, m_server.base());
        setSysVar(u"TANIM_GUNCELLEME_DOSYASI"_s, u"guncelleme.ini"_s);
        setSysVar(u"TANIM_INDIRILECEK_EXE_ADI"_s, u"kurulum.sh"_s);
        // The command names the downloaded installer and passes two words, the second quoted and
        // containing spaces; the ribbon test expects them back as exactly two arguments.
        setSysVar(u"TANIM_GUNCELLEME_EXE_DOSYASI"_s, u"kurulum.sh --sessiz \"C:\\Program Files\\Velunat\""_s);
        setSysVar(u"TANIM_VERSION_INTEGER"_s, u"8,2"_s);
        setSysVar(u"TANIM_VERSION_UPDATE_TARIHI"_s, u"01.01.2026"_s);
        QFile::remove(m_argsFile);
        // Removes downloads from earlier tests, so the "no partial file" checks start from an
        // empty folder.
        QDir(downloadFolder()).removeRecursively();
        m_server.routes.clear();
        m_server.requested.clear();
        m_terminations = 0;
        m_boxes->clear();
        m_boxes->answers.clear();
        oturum().GuncellemeIstendi = u"Hayır"_s;
    }

    // From the ribbon: after a second only "&Kontrol Et" is on; a check finds 8,21,
    // the download and Yes start the installer with its words, record the version in
    // the PC's notation with its date, and end the program.
    void updateFromTheRibbon()
    {
        publish(u"8.21"_s, m_installer);
        TfrmAnaForm main(*m_dm, oturum());
        QAction *cmd = main.command(Cmd::Guncelle);
        QVERIFY(cmd->isEnabled());
        QVERIFY(main.command(Cmd::GuncelleYardim)->isEnabled());
        struct
        {
            bool found = false;
            bool startState = false, afterTick = false, indirAfterCheck = false;
            QString title, installed, latest, date, size, state, lamp;
            QStringList memo;
        } seen;
        // A zero timer fires once the modal screen's event loop is running inside trigger().
        // Everything that touches the screen happens here, and the results go into seen to be
        // checked after trigger returns.
        QTimer::singleShot(0, this, [&] {
            auto *f = qobject_cast<TGuncelleFormu *>(QApplication::activeModalWidget());
            if (!f)
                return;
            seen.found = true;
            seen.title = f->windowTitle();
            // Both buttons must start off. afterTick then waits up to three seconds for the check
            // button alone to turn on.
            seen.startState = f->kontrolButonu()->isEnabled() || f->indirButonu()->isEnabled();
            seen.afterTick = QTest::qWaitFor([&] { return f->kontrolButonu()->isEnabled(); }, 3000);
            seen.afterTick = seen.afterTick && !f->indirButonu()->isEnabled();
            // The click runs the check synchronously, so the download button's state and the
            // labels can be read right after it.
            QTest::mouseClick(f->kontrolButonu(), Qt::LeftButton);
            seen.indirAfterCheck = f->indirButonu()->isEnabled();
            seen.installed = f->eskiVersiyon()->text();
            seen.latest = f->guncelVersiyon()->text();
            seen.date = f->tarih()->text();
            seen.lamp = f->internet()->text();
            seen.memo = memoLines(*f);
            Shots::save(f, u"guncelleme.png"_s);
            // This click downloads, asks the install question and starts the installer, as the
            // checks after trigger show. Size and state are read once the click returns.
            QTest::mouseClick(f->indirButonu(), Qt::LeftButton);
            seen.size = f->boyut()->text();
            seen.state = f->durum()->text();
            f->close();
        });
        // Blocks until the timer's lambda closes the modal screen.
        cmd->trigger();
        QVERIFY(seen.found);
        QCOMPARE(seen.title, u"İnternetten Programı Güncelle"_s);
        QVERIFY(!seen.startState);
        QVERIFY(seen.afterTick);
        QVERIFY(seen.indirAfterCheck);
        QCOMPARE(seen.installed, u"8,2"_s);
        QCOMPARE(seen.latest, u"8,21"_s);
        QCOMPARE(seen.date, u"17.12.2026"_s);
        QCOMPARE(seen.lamp, u"İnternet Bağlantısı Var."_s);
        // The memo holds the date, the description, a blank line, each news line numbered and
        // followed by a blank, and then the result line.
        const QStringList memo{u"17.12.2026"_s, u"Yeni raporlar ve hızlı liste"_s, QString(), u"1: Kasa raporu"_s,
                               QString(), u"2: SMS şablonları"_s, QString(), u"Yeni Versiyon Bulundu"_s};
        QCOMPARE(seen.memo, memo);
        // Done and total are both the script's size, so the text reads "n Bytes/n Bytes".
        const QString size = UpdateInfo::progressText(m_installer.size(), m_installer.size());
        QCOMPARE(seen.size, size);
        QVERIFY(size.endsWith(u" Bytes"_s));
        QCOMPARE(seen.state, u"Yükleme Tamamlandı"_s);
        // Exactly one box appeared: the install question, with no error after it.
        QCOMPARE(m_boxes->texts, QStringList{u"Programı kapatarak, yeni versiyonu yüklemek istiyormusunuz ?"_s});
        QCOMPARE(m_boxes->captions, QStringList{u"Güncelleme"_s});

        // The quoted path stayed a single argument, with its spaces and backslashes kept.
        QCOMPARE(recordedArgs(), (QStringList{u"--sessiz"_s, u"C:\\Program Files\\Velunat"_s}));
        // The server's 8.21 is stored in Turkish notation.
        QCOMPARE(sysVar(u"TANIM_VERSION_INTEGER"_s), u"8,21"_s);
        QCOMPARE(sysVar(u"TANIM_VERSION_UPDATE_TARIHI"_s), u"17.12.2026"_s);
        QCOMPARE(m_terminations, 1);
        QCOMPARE(oturum().GuncellemeIstendi, u"Hayır"_s);
    }

    // Every way the road can break ends with its message, nothing started and nothing
    // recorded.
    void failingRows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("asked"); // the install question came before the failure
        // All transfer failures end with the same connection message, and none of them reaches the
        // question.
        const QString broken = u"Bağlantı Hatası!"_s;
        QTest::newRow("short body") << u"short"_s << broken << false;
        QTest::newRow("404") << u"404"_s << broken << false;
        QTest::newRow("dropped connection") << u"drop"_s << broken << false;
        QTest::newRow("changed byte") << u"changed"_s << u"İndirilen kurulum dosyası bozuk ya da değiştirilmiş"_s << true;
        QTest::newRow("wrong signature") << u"wrongsig"_s << u"İndirilen kurulum dosyasının imzası bu versiyon için geçerli değil"_s << true;
        QTest::newRow("missing signature") << u"nosig"_s << u"Güncelleme bilgi dosyasında imza yok"_s << true;
        QTest::newRow("older installer offered as new") << u"older"_s << u"İndirilen kurulum dosyasının imzası bu versiyon için geçerli değil"_s << true;
        QTest::newRow("missing public key") << u"nokey"_s << u"Güncelleme doğrulama anahtarı bulunamadı"_s << true;
        QTest::newRow("command runs another program") << u"othercmd"_s << u"Kurulum komutu indirilen kurulum dosyasını başlatmıyor"_s << true;
        QTest::newRow("empty command line") << u"emptycmd"_s << u"Kurulum komutu (TANIM_GUNCELLEME_EXE_DOSYASI) boş"_s << true;
        QTest::newRow("installer cannot start") << u"nostart"_s << u"Kurulum programı başlatılamadı"_s << true;
        // A missing installer name fails before any question is asked.
        QTest::newRow("empty installer name") << u"noname"_s << u"İndirilecek kurulum dosyasının adı"_s << false;
    }
    void failingRows()
    {
        QFETCH(QString, row);
        QFETCH(QString, message);
        QFETCH(bool, asked);
        // Every row starts from a correctly published 8.21 and then breaks one thing.
        publish(u"8.21"_s, m_installer);
        auto &routes = m_server.routes;
        const QByteArray exe("/guncel/kurulum.sh");
        if (row == u"short"_s)
            routes[exe].raw = "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n" + m_installer;
        else if (row == u"404"_s)
            routes.remove(exe);
        else if (row == u"drop"_s)
            routes[exe].kind = StandInUpdateServer::Kind::Drop;
        else if (row == u"changed"_s) {
            QByteArray other = m_installer;
            // Changes one byte near the end and keeps the size, so only the hash check can notice.
            other[other.size() - 2] = 'X';
            routes[exe].raw = StandInUpdateServer::ok(other);
        } else if (row == u"wrongsig"_s)
            routes["/guncel/guncelleme.ini"].raw = StandInUpdateServer::ok(
                info(u"8.21"_s, m_installer, signFor(u"8.21"_s, m_installer, m_otherSecret)));
        else if (row == u"nosig"_s)
            routes["/guncel/guncelleme.ini"].raw = StandInUpdateServer::ok(info(u"8.21"_s, m_installer, {}));
        else if (row == u"older"_s) {
            // The genuine 8.1 installer and its genuine signature, offered as 8.21.
            const QByteArray old = m_installer + "# 8.1\n";
            // The information file's hash matches this body, so only the version bound into the
            // signature is wrong.
            routes[exe].raw = StandInUpdateServer::ok(old);
            routes["/guncel/guncelleme.ini"].raw =
                StandInUpdateServer::ok(info(u"8.21"_s, old, signFor(u"8.1"_s, old, m_secretKey)));
        } else if (row == u"nokey"_s)
            QFile::remove(UpdateCheck::publicKeyPath(oturum().ProgramKlasoru));
        else if (row == u"othercmd"_s)
            setSysVar(u"TANIM_GUNCELLEME_EXE_DOSYASI"_s, u"/bin/sh -c \"touch /tmp/x\" kurulum.sh"_s);
        else if (row == u"emptycmd"_s)
            setSysVar(u"TANIM_GUNCELLEME_EXE_DOSYASI"_s, u"   "_s);
        else if (row == u"nostart"_s) {
            // Signed, but not a program this PC can run.
            const QByteArray junk("\x01\x02\x03 not a program\n", 19);
            // The hash and the signature both fit this body, so the error appears only when the
            // process is started.
            routes[exe].raw = StandInUpdateServer::ok(junk);
            routes["/guncel/guncelleme.ini"].raw =
                StandInUpdateServer::ok(info(u"8.21"_s, junk, signFor(u"8.21"_s, junk, m_secretKey)));
        } else if (row == u"noname"_s)
            setSysVar(u"TANIM_INDIRILECEK_EXE_ADI"_s, QString());

        TGuncelleFormu f(*m_dm, oturum());
        f.show();
        // kontrolEt returns true when a newer version is found, and every row needs that before
        // indir.
        QVERIFY(f.kontrolEt());
        // Clears the boxes, so only messages from the download are counted.
        m_boxes->clear();
        f.indir();
        // Waits for the first box. The extra 100 ms gives an error that follows the question time
        // to arrive as a second box.
        QTRY_VERIFY(!m_boxes->texts.isEmpty());
        QTest::qWait(100);
        const QString last = m_boxes->texts.last();
        // The failure message is always the last box. On a mismatch, all box texts are shown,
        // joined.
        QVERIFY2(last.startsWith(message), qPrintable(m_boxes->texts.join(u" | "_s)));
        // Rows that reach the question show it and then the error, two boxes in all; earlier
        // failures show only the error.
        QCOMPARE(m_boxes->texts.size(), asked ? 2 : 1);
        QVERIFY(!QFile::exists(m_argsFile));
        QCOMPARE(sysVar(u"TANIM_VERSION_INTEGER"_s), u"8,2"_s);
        QCOMPARE(sysVar(u"TANIM_VERSION_UPDATE_TARIHI"_s), u"01.01.2026"_s);
        QCOMPARE(m_terminations, 0);
        // A failed transfer leaves no partial file.
        if (!asked)
            QVERIFY(QDir(downloadFolder()).entryList({u"kurulum*"_s}, QDir::Files | QDir::Hidden).isEmpty());
        // The screen stays usable.
        QVERIFY(f.isVisible());
        // The download button is back on, so the user can try again.
        QVERIFY(f.indirButonu()->isEnabled());
    }

    // The check alone: equal versions in either notation, bad versions, checking twice,
    // no internet.
    void checks()
    {
        TGuncelleFormu f(*m_dm, oturum());
        f.show();
        // The same version as the one installed (8.2 against 8,2), so nothing is newer.
        publish(u"8.2"_s, m_installer);
        QVERIFY(!f.kontrolEt());
        QVERIFY(!f.indirButonu()->isEnabled());
        const QStringList once{u"17.12.2026"_s,      u"Yeni raporlar ve hızlı liste"_s, QString(),
                               u"1: Kasa raporu"_s,  QString(),
                               u"2: SMS şablonları"_s, QString(),
                               u"Yeni Versiyon Bulunamadı"_s, u"Şu an güncel versiyonu kullanıyorsunuz"_s};
        QCOMPARE(memoLines(f), once);
        QVERIFY(!f.kontrolEt());
        // A second check appends the same nine lines rather than replacing them.
        QCOMPARE(memoLines(f), once + once);
        // Finding nothing newer is reported only in the memo, never in a box.
        QVERIFY(m_boxes->texts.isEmpty());

        // A version that is not a number stops the check with a message.
        publish(u"sekiz"_s, m_installer);
        // A server version that is not a number stops the check with a box naming that field.
        QVERIFY(!f.kontrolEt());
        QVERIFY(m_boxes->texts.value(0).startsWith(u"Güncel versiyon (Guncel Versiyon) bir sayı değil"_s));
        // An empty installed version fails in the same way, naming the installed-version setting.
        setSysVar(u"TANIM_VERSION_INTEGER"_s, QString());
        m_boxes->clear();
        QVERIFY(!f.kontrolEt());
        QVERIFY(m_boxes->texts.value(0).startsWith(u"Kurulu versiyon (TANIM_VERSION_INTEGER) bir sayı değil"_s));

        // Only http and https addresses are fetched.
        setSysVar(u"TANIM_VERSION_INTEGER"_s, u"8,2"_s);
        // A file URL is refused with the connection message, and nothing is read from the folder.
        setSysVar(u"TANIM_DEFAULT_UPDATE_URL"_s, u"file://"_s + m_dir.path() + u"/"_s);
        m_boxes->clear();
        QVERIFY(!f.kontrolEt());
        QCOMPARE(m_boxes->texts, QStringList{u"Bağlantı Hatası!"_s});

        // No internet: red lamp, the three lines, nothing fetched.
        m_server.requested.clear();
        m_boxes->clear();
        InternetCheck::setOverride([] { return false; });
        QVERIFY(!f.kontrolEt());
        // The override is restored before the assertions, so later tests see internet even if one
        // of them fails.
        InternetCheck::setOverride([] { return true; });
        QCOMPARE(f.internet()->text(), u"İnternet Bağlantısı Yok!"_s);
        // The session's flag also records that there was no internet.
        QCOMPARE(oturum().InternetVar, u"Hayır"_s);
        QCOMPARE(m_boxes->texts, QStringList{u"İnternet, bağlantısı sağlanamadı! \nBağlantı, firewall veya "
                                             u"AntiVirüs Programınızı \nkontrol ediniz!"_s});
        // No request reached the server: the failed probe stops the check before any fetch.
        QVERIFY(m_server.requested.isEmpty());
    }

    // Automatic mode: the screen checks and downloads by itself; No leaves it open
    // with both buttons off, closing it clears the request. An automatic check that
    // finds nothing newer downloads nothing.
    void automaticMode()
    {
        publish(u"8.21"_s, m_installer);
        // Evet makes the screen check and download on its own once it is shown.
        oturum().GuncellemeIstendi = u"Evet"_s;
        // The single queued answer is No to the install question.
        m_boxes->answers = {false};
        {
            TGuncelleFormu f(*m_dm, oturum());
            f.show();
            // Allows up to five seconds for the automatic check and download to reach the
            // question.
            QTRY_COMPARE_WITH_TIMEOUT(m_boxes->texts.size(), 1, 5000);
            QCOMPARE(m_boxes->texts[0], u"Programı kapatarak, yeni versiyonu yüklemek istiyormusunuz ?"_s);
            QVERIFY(!f.kontrolButonu()->isEnabled());
            QVERIFY(!f.indirButonu()->isEnabled());
            QVERIFY(f.isVisible());
            f.close();
        }
        // Closing the screen cleared the automatic-update request.
        QCOMPARE(oturum().GuncellemeIstendi, u"Hayır"_s);
        QVERIFY(!QFile::exists(m_argsFile));
        QCOMPARE(sysVar(u"TANIM_VERSION_INTEGER"_s), u"8,2"_s);

        // 8,20 equals the installed 8,2, so the automatic check finds nothing newer.
        publish(u"8,20"_s, m_installer);
        m_server.requested.clear();
        m_boxes->clear();
        oturum().GuncellemeIstendi = u"Evet"_s;
        TGuncelleFormu f(*m_dm, oturum());
        f.show();
        // Index 7 is the result line: date, description, blank, news 1, blank, news 2, blank, then
        // the result.
        QTRY_COMPARE_WITH_TIMEOUT(memoLines(f).value(7), u"Yeni Versiyon Bulunamadı"_s, 5000);
        // Gives a download that should not happen enough time to show up in requested.
        QTest::qWait(200);
        // Only the information file was fetched; no installer was requested.
        QCOMPARE(m_server.requested, QList<QByteArray>{"/guncel/guncelleme.ini"});
        QVERIFY(m_boxes->texts.isEmpty());
    }

    // The close box during a transfer stops it before the screen goes; no file stays.
    void closeDuringTransfer()
    {
        publish(u"8.21"_s, m_installer);
        // The installer route stalls, so the download is still running when the timer fires.
        m_server.routes["/guncel/kurulum.sh"].kind = StandInUpdateServer::Kind::Stall;
        TGuncelleFormu f(*m_dm, oturum());
        f.show();
        QVERIFY(f.kontrolEt());
        // Fires while indir's transfer is stalled: both buttons must be off during a transfer, and
        // then a close is requested.
        QTimer::singleShot(300, &f, [&f] {
            QVERIFY(f.transferRunning());
            QVERIFY(!f.kontrolButonu()->isEnabled());
            QVERIFY(!f.indirButonu()->isEnabled());
            f.close();
        });
        f.indir();
        QTRY_VERIFY(!f.isVisible());
        // Closing stopped the transfer before the screen went, so nothing is still running and no
        // error box appeared.
        QVERIFY(!f.transferRunning());
        QVERIFY(m_boxes->texts.isEmpty());
        // The interrupted download left no file behind, hidden files included.
        QVERIFY(QDir(downloadFolder()).entryList({u"kurulum*"_s}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // The release step: the tool makes a key pair and signs an installer; its lines
    // in the information file are what the screen accepts.
    void releaseToolSignsForTheScreen()
    {
        const QString tool = QDir(QStringLiteral(VN7_BIN_DIR)).filePath(u"VelunatImza"_s);
        const QString secret = m_dir.filePath(u"yayin/gizli.key"_s);
        const QString pub = m_dir.filePath(u"yayin/acik.pub"_s);
        QVERIFY(QDir().mkpath(QFileInfo(secret).absolutePath()));
        QFile::remove(secret);
        QFile::remove(pub);
        QProcess p;
        // anahtar-uret writes a secret key and a public key; the secret key must not be readable
        // by group or others.
        p.start(tool, {u"anahtar-uret"_s, secret, pub});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QFile::permissions(secret) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        // A second run never overwrites the project's key.
        p.start(tool, {u"anahtar-uret"_s, secret, pub});
        QVERIFY(p.waitForFinished());
        // Exit code 1 marks the refusal to overwrite an existing key.
        QCOMPARE(p.exitCode(), 1);

        const QString installer = m_dir.filePath(u"yayin/kurulum.sh"_s);
        QFile f(installer);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(m_installer);
        f.close();
        // imzala signs the installer for 8,3 in Turkish notation, and its standard output is the
        // information file lines.
        p.start(tool, {u"imzala"_s, secret, u"8,3"_s, installer});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        const QByteArray lines = p.readAllStandardOutput();
        QVERIFY(lines.startsWith("Guncel Versiyon=8,3\n"));
        QVERIFY(lines.contains("SHA256=" + sha(m_installer).toLatin1() + "\n"));

        // Replaces the test's public key with the tool's, so only the tool's signature can verify.
        QVERIFY(QFile::remove(UpdateCheck::publicKeyPath(oturum().ProgramKlasoru)));
        QVERIFY(QFile::copy(pub, UpdateCheck::publicKeyPath(oturum().ProgramKlasoru)));
        // The tool's lines follow a section header and a date line and supply the version, hash
        // and signature on their own.
        m_server.routes["/guncel/guncelleme.ini"] = {StandInUpdateServer::Kind::Raw,
                                                     StandInUpdateServer::ok("[Guncelle]\r\nGuncelemeTarihi=18.12.2026\r\n" + lines)};
        m_server.routes["/guncel/kurulum.sh"] = {StandInUpdateServer::Kind::Raw, StandInUpdateServer::ok(m_installer)};
        TGuncelleFormu screen(*m_dm, oturum());
        screen.show();
        QVERIFY(screen.kontrolEt());
        screen.indir();
        // The download went all the way through verification to starting the installer, with the
        // usual two arguments.
        QCOMPARE(recordedArgs(), (QStringList{u"--sessiz"_s, u"C:\\Program Files\\Velunat"_s}));
        QCOMPARE(sysVar(u"TANIM_VERSION_INTEGER"_s), u"8,3"_s);
        QCOMPARE(m_terminations, 1);
    }

    void versionText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("turkish");
        QTest::addColumn<QString>("english");
        // Each row is parsed to a number and shown in Turkish and C locale notation. Trailing
        // zeros drop, so 8,20 shows as 8,2, while four decimal places such as 10,0005 are kept.
        QTest::newRow("8.21") << u"8.21"_s << u"8,21"_s << u"8.21"_s;
        QTest::newRow("8,2 and 8.20 alike") << u"8,20"_s << u"8,2"_s << u"8.2"_s;
        QTest::newRow("whole") << u"9"_s << u"9"_s << u"9"_s;
        QTest::newRow("four places") << u"10,0005"_s << u"10,0005"_s << u"10.0005"_s;
    }
    void versionText()
    {
        QFETCH(QString, text);
        QFETCH(QString, turkish);
        QFETCH(QString, english);
        const qint64 v = *UpdateInfo::versionValue(text);
        QCOMPARE(UpdateCheck::versionText(v, QLocale(QLocale::Turkish, QLocale::Turkey)), turkish);
        QCOMPARE(UpdateCheck::versionText(v, QLocale::c()), english);
        // Parsing the Turkish text gives back the same number, so both notations round-trip.
        QCOMPARE(*UpdateInfo::versionValue(turkish), v);
    }

    void sizeTexts_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        // Done and total each get their own unit, and fractions are dropped. For example, 1024
        // stays in Bytes while 1025 shows as 1 KB, and 3 000 000 / 1 048 576 ≈ 2.86 shows as 2 MB.
        QTest::newRow("800 bytes") << qint64(800) << qint64(800) << u"800 Bytes/800 Bytes"_s;
        QTest::newRow("3 000 000 half done") << qint64(1500000) << qint64(3000000) << u"1 MB/2 MB"_s;
        QTest::newRow("edges") << qint64(1024) << qint64(1025) << u"1024 Bytes/1 KB"_s;
        QTest::newRow("512 KB of 2 MB") << qint64(524288) << qint64(2097152) << u"512 KB/2 MB"_s;
    }
    void sizeTexts()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(UpdateInfo::progressText(done, total), text);
    }

    // `Yenilikler` missing, not a number, negative or beyond the lines present.
    void newsLines_data()
    {
        // A missing, non-numeric or negative count gives no news. A count beyond the Yeni lines
        // present stops at the last one present.
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<QStringList>("news");
        QTest::newRow("missing") << QByteArray() << QStringList();
        QTest::newRow("not a number") << QByteArray("iki") << QStringList();
        QTest::newRow("negative") << QByteArray("-3") << QStringList();
        QTest::newRow("one") << QByteArray("1") << QStringList{u"Bir"_s};
        QTest::newRow("beyond the lines") << QByteArray("5") << QStringList{u"Bir"_s, u"İki"_s};
    }
    void newsLines()
    {
        QFETCH(QByteArray, count);
        QFETCH(QStringList, news);
        const QString path = m_dir.filePath(u"haber.ini"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Two news lines and a version, with no date or description.
        f.write("[Guncelle]\r\nGuncel Versiyon=9\r\nYeni1=Bir\r\nYeni2=İki\r\n");
        // A null count means no Yenilikler line at all, which is not the same as an empty value.
        if (!count.isNull())
            f.write("Yenilikler=" + count + "\r\n");
        f.close();
        const UpdateCheck::Notice n = UpdateCheck::readNotice(path);
        QCOMPARE(n.news, news);
        // noticeLines yields two lines plus two per news item, so two news items give six lines.
        QCOMPARE(UpdateCheck::noticeLines(n).size(), 2 + 2 * news.size());
    }

    void installerCommand_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("arguments"); // empty with refused
        QTest::addColumn<bool>("refused");
        // The first word must name the downloaded installer, either bare or by full path. The
        // remaining words become arguments, with quotes grouping a word and shell characters kept
        // as plain words.
        QTest::newRow("bare name with words") << u"kurulum.exe /S \"D:\\Velunat Yazılım\""_s
                                              << QStringList{u"/S"_s, u"D:\\Velunat Yazılım"_s} << false;
        QTest::newRow("full path") << u"@FULL@ --sessiz"_s << QStringList{u"--sessiz"_s} << false;
        QTest::newRow("shell words stay words") << u"kurulum.exe ; rm -rf /"_s
                                                << QStringList{u";"_s, u"rm"_s, u"-rf"_s, u"/"_s} << false;
        // Refused: a different program given first, the same file name in another folder, or an
        // empty line.
        QTest::newRow("another program") << u"cmd.exe /c kurulum.exe"_s << QStringList() << true;
        QTest::newRow("same name elsewhere") << u"/tmp/kurulum.exe"_s << QStringList() << true;
        QTest::newRow("empty") << u""_s << QStringList() << true;
    }
    void installerCommand()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, arguments);
        QFETCH(bool, refused);
        const QString installer = m_dir.filePath(u"indirilen/kurulum.exe"_s);
        // The installer file is created empty before parsing, and @FULL@ in a line is replaced by
        // its path.
        QVERIFY(QDir().mkpath(QFileInfo(installer).absolutePath()));
        QFile f(installer);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        line.replace(u"@FULL@"_s, installer);
        const UpdateCheck::Command c = UpdateCheck::installerCommand(line, installer);
        // A refusal is signalled by a non-empty error. program and arguments are checked only when
        // the command is accepted.
        QCOMPARE(!c.error.isEmpty(), refused);
        if (!refused) {
            // program is the absolute path even when the line used a bare name.
            QCOMPARE(c.program, QFileInfo(installer).absoluteFilePath());
            QCOMPARE(c.arguments, arguments);
        }
    }
};

VN7_OFFICE_SCREEN_MAIN(TestUpdate)
#include "tst_update.moc"
