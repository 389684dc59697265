/*
 * Serves loopback HTTP for tests, or HTTPS when listen() is given a certificate. Each socket the
 * server queues goes to serve(). serve() buffers input until a whole request has arrived, parses
 * it into a Request that it appends to the public requests list, and writes one canned reply
 * chosen by m_mode and the queued answers. Every mode except Silent closes the connection after
 * replying. Everything runs on the owning thread's event loop, so requests are recorded only while
 * that loop runs.
 */
#include "support/StandInSmsGateway.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

QByteArray StandInSmsGateway::Request::header(const QByteArray &name) const
{
    // Names are compared without case, as HTTP header names are. The first match wins, and a
    // header that is absent gives a null array.
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return QByteArray();
}

StandInSmsGateway::StandInSmsGateway(QObject *parent) : QObject(parent) {}

bool StandInSmsGateway::listen(const QString &certificateFile, const QString &keyFile)
{
    if (!certificateFile.isEmpty()) {
        auto *ssl = new QSslServer(this);
        QFile c(certificateFile), k(keyFile);
        if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(QSslCertificate(c.readAll()));
        // The key is read as RSA, and peers are not asked for a certificate of their own.
        conf.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa));
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->setSslConfiguration(conf);
        m_server = ssl;
        m_tls = true;
    } else {
        m_server = new QTcpServer(this);
    }
    // pendingConnectionAvailable serves both kinds of server. A QSslServer queues a socket only
    // after its handshake.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *s = m_server->nextPendingConnection())
            serve(s);
    });
    // With no port given, the system picks a free one, and baseUrl() reads it back.
    return m_server->listen(QHostAddress::LocalHost);
}

QString StandInSmsGateway::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_server->serverPort());
}

void StandInSmsGateway::serve(QTcpSocket *s)
{
    // The buffer is on the heap so bytes from several readyRead signals add up for one socket. It
    // is freed when the socket is destroyed.
    auto *buffer = new QByteArray;
    connect(s, &QObject::destroyed, this, [buffer] { delete buffer; });
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
        *buffer += s->readAll();
        // Nothing is parsed until the blank line that ends the headers has come. A later readyRead
        // parses again from the buffer's start.
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        Request r;
        // The request line "POST /send?to=5 HTTP/1.1" gives method POST, path /send and query
        // to=5. A target without ? leaves the query empty.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        const QByteArray target = first.value(1);
        const qsizetype q = target.indexOf('?');
        r.path = q < 0 ? target : target.left(q);
        r.query = q < 0 ? QByteArray() : target.mid(q + 1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            r.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            // A missing or unreadable Content-Length counts as 0, so the body is taken as empty.
            if (line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        // This waits for the whole body. With the blank line at offset 100 and a length of 20, 124
        // bytes are needed.
        if (buffer->size() < end + 4 + length)
            return;
        r.body = buffer->mid(end + 4, length);
        buffer->clear();
        requests.append(r);
        QByteArray answer = m_answer;
        // Queued answers are used one per request while more than one is left; the last one then
        // repeats, in place of m_answer. An answer is taken from the queue even when the mode
        // writes something else.
        if (!m_answers.isEmpty())
            answer = m_answers.size() > 1 ? m_answers.takeFirst() : m_answers.first();
        switch (m_mode) {
        case Mode::Silent:
            // Silent records the request but neither replies nor closes, so the client has to give
            // up by itself.
            return;
        case Mode::Status500:
            s->write(
                "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\nConnection: close\r\n\r\nhata");
            break;
        case Mode::Redirect:
            s->write("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/baska\r\nContent-Length: 0\r\n"
                     "Connection: close\r\n\r\n");
            break;
        case Mode::Answer:
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                     QByteArray::number(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer);
            break;
        }
        s->disconnectFromHost();
    });
}
