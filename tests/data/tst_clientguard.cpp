/*
 * Tests that a TDataModule1 connection never sends the password in readable form, checks a
 * server's certificate against a CA file, refuses host and CA settings that carry extra options,
 * and never hands a local file to a LOAD DATA statement. initTestCase runs the openssl tool once
 * to make two self-signed CAs and three server certificates in a temporary directory, and the TLS
 * test picks one of them by base name. A StandInDbServer on loopback plays the server side from a
 * Script and records every byte the client sends. standIn() turns that server into
 * ConnectionParams. Only localFilesStayLocal needs the real database from TestDb.
 */
#include "data/ClientGuard.h"
#include "data/DataModule.h"
#include "data/SideConnection.h"
#include "support/StandInDbServer.h"
#include "support/TestDb.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The database password, local files and TLS checks against servers that ask for
// more than they should: a loopback stand-in speaking the protocol, and the real one.
class TestClientGuard : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    const QString m_password = u"Gizli-Parola-8472"_s;
    // Kept as bytes so the login packet can be searched for it; finding it proves the client got
    // past the greeting.
    const QByteArray m_user = "kursmuduru";

    // Every generated key, request and certificate resolves inside the temporary directory and
    // goes away with it.
    QString file(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    // The tool runs in the temporary directory, so the bare file names in args are created there.
    // It returns false and logs the tool's output on a nonzero exit or after 60 seconds without
    // finishing.
    bool openssl(const QStringList &args)
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        // Merged channels, so the warning also shows what the tool wrote to stderr.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(u"openssl"_s, args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            qWarning("openssl %s: %s", qPrintable(args.join(u' ')), p.readAll().constData());
            return false;
        }
        return true;
    }

    // A server certificate for `names`, signed by the CA `ca`.
    bool makeServerCertificate(const QString &base, const QString &ca, const QString &names)
    {
        // The names go into an extension file as subjectAltName, because every certificate here
        // has the same subject CN, and only these names tell the certificates apart.
        QFile ext(file(base + u".ext"_s));
        if (!ext.open(QIODevice::WriteOnly))
            return false;
        ext.write("subjectAltName=" + names.toLatin1() + "\n");
        ext.close();
        // Two steps: a new unencrypted key with its signing request, then the request signed by
        // the given CA. The && skips the signing when the first step fails.
        return openssl({u"req"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, base + u".key"_s,
                        u"-out"_s, base + u".csr"_s, u"-subj"_s, u"/CN=sunucu"_s}) &&
               openssl({u"x509"_s, u"-req"_s, u"-in"_s, base + u".csr"_s, u"-CA"_s, ca + u".pem"_s,
                        u"-CAkey"_s, ca + u".key"_s, u"-CAcreateserial"_s, u"-out"_s, base + u".pem"_s,
                        u"-days"_s, u"2"_s, u"-extfile"_s, base + u".ext"_s});
    }

    // An empty ca leaves sslCa empty, so no CA file is set for the connection.
    ConnectionParams standIn(const StandInDbServer &server, const QString &ca = QString()) const
    {
        ConnectionParams p;
        p.host = u"127.0.0.1"_s;
        p.port = server.port();
        p.database = u"VelunatNefta7Data"_s;
        p.user = QString::fromLatin1(m_user);
        p.password = m_password;
        p.sslCa = ca;
        return p;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Two independent CAs: the client trusts only ca.pem, and a certificate from the other one
        // must fail verification.
        for (const QString &ca : {u"ca"_s, u"baskaca"_s})
            QVERIFY(openssl({u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s,
                             ca + u".key"_s, u"-out"_s, ca + u".pem"_s, u"-days"_s, u"2"_s, u"-subj"_s,
                             u"/CN=Kurs "_s + ca}));
        // Right names signed by the trusted CA, a foreign host name signed by the trusted CA, and
        // right names signed by the untrusted CA: one certificate per failure cause.
        QVERIFY(makeServerCertificate(u"dogru"_s, u"ca"_s, u"IP:127.0.0.1,DNS:localhost"_s));
        QVERIFY(makeServerCertificate(u"baskahost"_s, u"ca"_s, u"DNS:baska.example.com"_s));
        QVERIFY(makeServerCertificate(u"baskaimza"_s, u"baskaca"_s, u"IP:127.0.0.1,DNS:localhost"_s));
    }

    // Each row gives the method the greeting asks for, and an optional switch request with its
    // payload.
    void passwordNeverSentReadable_data()
    {
        QTest::addColumn<QByteArray>("greeting");
        QTest::addColumn<QByteArray>("switchTo");
        QTest::addColumn<QByteArray>("switchData");
        // A 20-byte scramble with its terminating NUL, used as the switch payload for the two
        // key-based methods.
        const QByteArray scramble = QByteArray("Zq3vT8mK1pW6yR2sD9fH") + '\0';
        // An empty switchTo means the greeting itself asks for the readable method.
        QTest::newRow("clear text asked in the greeting")
            << QByteArray("mysql_clear_password") << QByteArray() << QByteArray();
        QTest::newRow("switch to clear text")
            << QByteArray("mysql_native_password") << QByteArray("mysql_clear_password") << QByteArray();
        QTest::newRow("switch to a password question")
            << QByteArray("mysql_native_password") << QByteArray("dialog") << QByteArray("\x04Password: ");
        QTest::newRow("switch to a key the server sends")
            << QByteArray("mysql_native_password") << QByteArray("sha256_password") << scramble;
        QTest::newRow("switch to caching sha2")
            << QByteArray("mysql_native_password") << QByteArray("caching_sha2_password") << scramble;
    }

    void passwordNeverSentReadable()
    {
        QFETCH(QByteArray, greeting);
        QFETCH(QByteArray, switchTo);
        QFETCH(QByteArray, switchData);
        StandInDbServer::Script script;
        script.greetingMethod = greeting;
        script.switchTo = switchTo;
        script.switchData = switchData;
        StandInDbServer server(script);
        QVERIFY(server.port() != 0);
        TDataModule1 dm;
        QString error;
        // The connection must fail in every row.
        QVERIFY(!dm.connectDatabase(standIn(server), &error));
        // Whatever else happened, the password bytes appear nowhere in the received stream. On
        // failure the stream is shown in hex.
        QVERIFY2(!server.received().contains(m_password.toUtf8()), server.received().toHex().constData());
        if (switchTo.isEmpty()) {
            // nothing at all: not even the user name goes to such a server
            QVERIFY2(server.received().isEmpty(), server.received().toHex().constData());
        } else {
            QVERIFY(server.loginPacket().contains(m_user)); // the stand-in was really talked to
            // Once the switch request arrives, the client sends nothing more: no answer in any
            // form.
            QVERIFY2(server.receivedAfterSwitch().isEmpty(),
                     server.receivedAfterSwitch().toHex().constData());
        }
        // The error must start with this fixed text, so the user learns why the login stopped.
        QVERIFY2(
            error.startsWith(u"Sunucu, şifrenin okunabilir biçimde gönderileceği bir giriş yöntemi istedi"_s),
            qPrintable(error));
    }

    void caFileChecksTheServer_data()
    {
        QTest::addColumn<bool>("offerTls");
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<bool>("loginSent");
        // Only a certificate that names this host and comes from the trusted CA lets the login go
        // out.
        QTest::newRow("certificate for this host") << true << u"dogru"_s << true;
        // A CA file is set but the server offers no TLS: the client must not fall back to a plain
        // login.
        QTest::newRow("server without TLS") << false << QString() << false;
        QTest::newRow("certificate for another host") << true << u"baskahost"_s << false;
        QTest::newRow("certificate of another CA") << true << u"baskaimza"_s << false;
    }

    void caFileChecksTheServer()
    {
        QFETCH(bool, offerTls);
        QFETCH(QString, certificate);
        QFETCH(bool, loginSent);
        StandInDbServer::Script script;
        script.offerTls = offerTls;
        script.certificateFile = file(certificate + u".pem"_s);
        script.keyFile = file(certificate + u".key"_s);
        StandInDbServer server(script);
        TDataModule1 dm;
        QString error;
        QVERIFY(!dm.connectDatabase(standIn(server, file(u"ca.pem"_s)),
                                    &error)); // the stand-in refuses every login
        // Both the parsed login packet and the whole received stream are checked, so a failing row
        // cannot leak the user name by another path.
        QVERIFY2(server.loginPacket().contains(m_user) == loginSent, qPrintable(error));
        QCOMPARE(server.received().contains(m_user), loginSent);
        if (loginSent) {
            QVERIFY(server.tlsEstablished()); // the login went inside TLS
            QVERIFY2(error.contains(u"Access denied"_s), qPrintable(error));
        }
    }

    void unusableSettingsRefused_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("ca");
        // A scheme in front of the host, options after a semicolon in the host, and a semicolon in
        // the CA path.
        QTest::newRow("another handler in the host") << u"replication://127.0.0.1"_s << QString();
        QTest::newRow("options in the host") << u"127.0.0.1;restricted_auth=dialog"_s << QString();
        QTest::newRow("separator in the CA path") << u"127.0.0.1"_s << u"/tmp/a;b.pem"_s;
    }

    void unusableSettingsRefused()
    {
        QFETCH(QString, host);
        QFETCH(QString, ca);
        QTcpServer listener; // nothing may even knock
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        ConnectionParams p;
        p.host = host;
        p.port = listener.serverPort();
        p.user = u"kursmuduru"_s;
        p.password = m_password;
        p.sslCa = ca;
        TDataModule1 dm;
        QString error;
        QVERIFY(!dm.connectDatabase(p, &error));
        QVERIFY(!error.isEmpty());
        // No connection arrives within 200 ms, so the settings were refused before any socket was
        // opened.
        QVERIFY(!listener.waitForNewConnection(200));
    }

    // The real server: the program's connections, the side one included, never hand
    // over a local file, whatever a statement asks.
    void localFilesStayLocal()
    {
        // A fresh database, so the table made below does not exist yet.
        TestDb::recreate();
        const TestDb::Params t = TestDb::params();
        ConnectionParams p;
        p.host = t.host;
        p.port = t.port;
        p.database = t.database;
        p.user = t.user;
        p.password = t.password;
        TDataModule1 dm;
        QString error;
        QVERIFY2(dm.connectDatabase(p, &error), qPrintable(error));

        QFile secret(file(u"gizli.txt"_s));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("gizli satir\n");
        secret.close();
        QSqlQuery q(dm.database());
        QVERIFY(q.exec(u"CREATE TABLE yerel (satir VARCHAR(100))"_s));
        // The statement must fail rather than read the file through the client.
        QVERIFY(!q.exec(u"LOAD DATA LOCAL INFILE '%1' INTO TABLE yerel"_s.arg(secret.fileName())));
        // The table is still empty, so no line of the file arrived by any path.
        QVERIFY(q.exec(u"SELECT COUNT(*) FROM yerel"_s) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QVERIFY(ClientGuard::isGuarded(dm.database()));
        // plainHost of the connection's host name gives back the configured host.
        QCOMPARE(ClientGuard::plainHost(dm.database().hostName()), t.host);

        bool sideGuarded = false;
        // The side connection is opened from the main one's parameters. wait() blocks until the
        // callback has run, so sideGuarded is set before it is checked.
        SideConnection::run(SideConnection::paramsOf(dm.database()), [&](QSqlDatabase &db) {
            sideGuarded = db.isOpen() && ClientGuard::isGuarded(db);
        }).wait();
        QVERIFY(sideGuarded);
    }
};

QTEST_GUILESS_MAIN(TestClientGuard)
#include "tst_clientguard.moc"
