/*
 * Tests the file downloader against a local HTTP server, and the rule that turns an address into a
 * local file name. initTestCase starts a loopback QTcpServer that answers each request with
 * whatever bytes m_reply holds at that moment and then disconnects, so every download row sets
 * m_reply before it starts a FileDownloader. The download rows fill the target with "eski" first
 * and then expect either the whole body or that old content, with no other file left in the
 * folder. The secure rows run StandInSmsGateway over TLS and swap the process-wide default SSL
 * configuration, putting it back right after wait() and before the comparisons.
 */
#include "session/FileDownloader.h"
#include "session/UpdateInfo.h"

#include "support/StandInSmsGateway.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The update information file: it lands under its name only when all of it arrived;
// a broken download leaves the earlier file as it was and no stray file behind.
class TestDownload : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Loopback server shared by all download rows; each row reads its port again to build the URL.
    QTcpServer m_http;
    // Raw HTTP response, with status line, headers and body, written back as it stands; it must be
    // set before start() because the handler reads it only when the request arrives.
    QByteArray m_reply;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_http.listen(QHostAddress::LocalHost));
        connect(&m_http, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = m_http.nextPendingConnection();
            // The socket is the context object, so the handler goes away with it; the first
            // readable chunk triggers the reply and the request bytes are thrown away unread.
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                s->readAll();
                s->write(m_reply);
                // Closing after the write ends the response, which matches the Connection: close
                // header.
                s->disconnectFromHost();
            });
        });
    }

    void download_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("content");
        // Body in the update file's format; its byte size is the Content-Length of the first row.
        const QByteArray body = "[Guncelle]\r\nGuncel Versiyon=2,5\r\n";
        QTest::newRow("whole file") << "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                                           "\r\nConnection: close\r\n\r\n" + body
                                    << true << body;
        // Content-Length 500 is more than the body actually sent, so the connection closes before
        // the transfer is complete and the download must fail.
        QTest::newRow("cut short keeps the old file")
            << "HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\n" + body << false
            << QByteArray("eski");
        // A 404 that carries a body must still count as failure; its three body bytes must not
        // replace the file.
        QTest::newRow("server error keeps the old file")
            << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\nConnection: close\r\n\r\nyok") << false
            << QByteArray("eski");
    }
    void download()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(QByteArray, content);
        const QString target = QDir(m_dir.path()).filePath(u"guncelleme.ini"_s);
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("eski");
        }
        m_reply = reply;
        FileDownloader d;
        d.start(u"http://127.0.0.1:%1/guncelleme.ini"_s.arg(m_http.serverPort()), target);
        // wait() blocks until the download ends and reports whether it succeeded.
        QCOMPARE(d.wait(), ok);
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
        // Listing hidden files as well catches any partial or temporary file left next to the
        // target.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"guncelleme.ini"_s});
    }

    // Only http and https are fetched; an untrusted certificate fails the download,
    // and an https address never hands over to a plain one.
    void secureTransfer_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("requests");
        using M = StandInSmsGateway::Mode;
        QTest::newRow("trusted certificate") << true << int(M::Answer) << true << 1;
        QTest::newRow("untrusted certificate") << false << int(M::Answer) << false << 0;
        QTest::newRow("redirect from https to http") << true << int(M::Redirect) << false << 1;
    }
    void secureTransfer()
    {
        QFETCH(bool, trusted);
        QFETCH(int, mode);
        QFETCH(bool, ok);
        QFETCH(int, requests);
        const QString certs = QStringLiteral(VN7_FIXTURES_DIR "/sms/");
        // The default configuration is process-wide, so the original is kept and put back;
        // otherwise the added CA would carry over into later rows.
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        if (trusted) {
            QSslConfiguration c = before;
            // Trusting the gateway's own certificate as a CA lets the handshake succeed; without
            // it the handshake fails before any request is made, hence the expected count of 0.
            c.addCaCertificates(QSslCertificate::fromPath(certs + u"yerel.crt"_s));
            QSslConfiguration::setDefaultConfiguration(c);
        }
        StandInSmsGateway gw;
        QVERIFY(gw.listen(certs + u"yerel.crt"_s, certs + u"yerel.key"_s));
        gw.setAnswer("[Guncelle]\r\nGuncel Versiyon=9\r\n");
        gw.setMode(StandInSmsGateway::Mode(mode));
        const QString target = QDir(m_dir.path()).filePath(u"guvenli.ini"_s);
        // Removes a file left by an earlier row so the exists check means something.
        QFile::remove(target);
        FileDownloader d;
        d.start(gw.baseUrl() + u"/guvenli.ini"_s, target);
        const bool got = d.wait();
        QSslConfiguration::setDefaultConfiguration(before);
        QCOMPARE(got, ok);
        QCOMPARE(gw.requests.size(), requests);
        // The file must exist exactly when the download succeeded.
        QCOMPARE(QFile::exists(target), ok);
    }

    void onlyWebAddresses()
    {
        const QString source = QDir(m_dir.path()).filePath(u"yerel-kaynak.ini"_s);
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Guncelle]\r\n");
        f.close();
        // A file URL, an ftp URL and a bare name with no scheme must all be refused.
        for (const QString &url : {QUrl::fromLocalFile(source).toString(), u"ftp://127.0.0.1/a.ini"_s, u"kurulum.exe"_s}) {
            FileDownloader d;
            d.start(url, QDir(m_dir.path()).filePath(u"yerel-kopya.ini"_s));
            QVERIFY2(!d.wait(), qPrintable(url));
            QVERIFY(!QFile::exists(QDir(m_dir.path()).filePath(u"yerel-kopya.ini"_s)));
        }
    }

    void safeLocalName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"http://x/a/guncelleme.ini"_s << u"guncelleme.ini"_s;
        // The encoded slashes are decoded, and only the last segment is kept, so the result is
        // passwd with no directory parts.
        QTest::newRow("no path climbing") << u"http://x/a/..%2F..%2Fetc%2Fpasswd"_s << u"passwd"_s;
        // The non-ASCII letter and the space each become one underscore.
        QTest::newRow("letters outside ASCII") << u"http://x/güncel leme.exe"_s << u"g_ncel_leme.exe"_s;
        // A lone high surrogate becomes one underscore.
        QTest::newRow("lone surrogate") << u"http://x/a"_s + QChar(0xD800) + u"b.ini"_s << u"a_b.ini"_s;
        // The leading dot is dropped so the name is not a hidden file.
        QTest::newRow("hidden file") << u"http://x/.ini"_s << u"ini"_s;
        // An empty last segment falls back to guncelleme.ini.
        QTest::newRow("nothing left") << u"http://x/"_s << u"guncelleme.ini"_s;
    }
    void safeLocalName()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(UpdateInfo::safeLocalName(url), name);
    }
};

// A GUI-less main is enough for sockets and files.
QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"
