/*
 * Plays one scripted database login on a background thread that listens on a free localhost port.
 * It sends a greeting and reads the client's first packet, upgrading to TLS when the client asks
 * and the script allows it, and keeps the login packet. It then either sends a switch request and
 * records the reply, or refuses the login. The constructor blocks until the listener is up or has
 * failed. Every result accessor blocks until run has finished, and m_mutex with m_ready guards
 * that hand-off.
 */
#include "support/StandInDbServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

namespace {

constexpr quint32 ClientSsl = 2048;
// Milliseconds allowed for each read, handshake and write.
constexpr int Patience = 5000;

// Hands out TLS-capable sockets that start in the clear, as the protocol does.
class TlsCapableServer : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        // Unbuffered: a buffered read of the plain packets could swallow the client's
        // TLS hello that follows them, and the handshake would then wait forever.
        if (socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState,
                                        QIODevice::ReadWrite | QIODevice::Unbuffered))
            addPendingConnection(socket);
        else
            delete socket;
    }
};

// Least significant byte first: le(0x010203, 3) gives the bytes 03 02 01.
QByteArray le(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
    return out;
}

// Header is a 3-byte length and one sequence byte: a 5-byte payload with seq 0 is preceded by 05
// 00 00 00.
QByteArray packet(int seq, const QByteArray &payload)
{
    return le(quint32(payload.size()), 3) + char(seq) + payload;
}

QByteArray greeting(const QByteArray &method, bool tls)
{
    const QByteArray scramble = "Zq3vT8mK1pW6yR2sD9fH";
    quint32 caps = 2 | 4 | 8 | 128 | 512 | 8192 | 32768 | (1u << 16) | (1u << 17) | (1u << 19) | (1u << 21);
    // The TLS bit is advertised only when the script offers TLS.
    if (tls)
        caps |= ClientSsl;
    QByteArray p;
    p += char(10);
    p += QByteArray("5.5.5-10.11.19-MariaDB") + '\0';
    p += le(7, 4);
    p += scramble.left(8) + '\0';
    // The capability word is split: the low 16 bits go here and the high 16 after the fixed
    // fields.
    p += le(caps & 0xffff, 2);
    p += char(45);
    p += le(2, 2);
    p += le(caps >> 16, 2);
    // The length counts the whole scramble plus its terminator, 21 here. The first 8 bytes went
    // out above and the other 12 follow below.
    p += char(scramble.size() + 1);
    p += QByteArray(10, '\0');
    p += scramble.mid(8) + '\0';
    p += method + '\0';
    return p;
}

} // namespace

StandInDbServer::StandInDbServer(const Script &script) : m_script(script)
{
    // The thread starts before the wait, and run signals once it is listening or has failed, so
    // m_port is set when the constructor returns unless listening failed.
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->start();
    QMutexLocker lock(&m_mutex);
    while (!m_listening && !m_done)
        m_ready.wait(&m_mutex);
}

StandInDbServer::~StandInDbServer()
{
    // Joins the thread; run ends on its own timeouts, the longest single one being the 15-second
    // wait for a client.
    m_thread->wait();
}

void StandInDbServer::finish()
{
    QMutexLocker lock(&m_mutex);
    // Wakes both the constructor and any accessor waiting for the result.
    m_done = true;
    m_ready.wakeAll();
}

void StandInDbServer::waitDone()
{
    QMutexLocker lock(&m_mutex);
    while (!m_done)
        m_ready.wait(&m_mutex);
}

QByteArray StandInDbServer::received()
{
    waitDone();
    return m_received;
}

QByteArray StandInDbServer::loginPacket()
{
    waitDone();
    return m_login;
}

QByteArray StandInDbServer::receivedAfterSwitch()
{
    waitDone();
    // No recorded switch offset gives an empty result.
    return m_switchAt < 0 ? QByteArray() : m_received.mid(m_switchAt);
}

bool StandInDbServer::tlsEstablished()
{
    waitDone();
    return m_tls;
}

void StandInDbServer::run()
{
    TlsCapableServer server;
    // Port 0 lets the system pick a free port.
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        finish();
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_port = server.serverPort();
        m_listening = true;
        m_ready.wakeAll();
    }
    // Only one client is served; with none within 15 seconds the run ends with nothing received.
    if (!server.waitForNewConnection(15000)) {
        finish();
        return;
    }
    auto *socket = qobject_cast<QSslSocket *>(server.nextPendingConnection());
    QByteArray all;
    // Exactly `count` bytes: whatever follows (a TLS hello) stays for the TLS layer.
    auto readExact = [&](qsizetype count, QByteArray *out) {
        out->clear();
        QDeadlineTimer deadline(Patience);
        // The deadline covers the whole read, not each chunk, so a client that sends slowly still
        // fails after Patience ms. Every byte also lands in all, decrypted once TLS is on.
        while (out->size() < count) {
            if (socket->bytesAvailable() == 0 && !socket->waitForReadyRead(int(deadline.remainingTime())))
                return false;
            const QByteArray chunk = socket->read(count - out->size());
            all += chunk;
            *out += chunk;
        }
        return true;
    };
    int seq = 0;
    // Keeps the sequence number of each packet read, so send answers with the next one.
    auto readPacket = [&](QByteArray *payload) {
        QByteArray head;
        if (!readExact(4, &head))
            return false;
        const qsizetype length =
            qsizetype(uchar(head[0])) | qsizetype(uchar(head[1])) << 8 | qsizetype(uchar(head[2])) << 16;
        seq = uchar(head[3]);
        return readExact(length, payload);
    };
    auto send = [&](const QByteArray &payload) {
        socket->write(packet(seq + 1, payload));
        socket->flush();
        socket->waitForBytesWritten(Patience);
    };

    // -1 makes the greeting go out with sequence 0.
    seq = -1;
    send(greeting(m_script.greetingMethod, m_script.offerTls));
    QByteArray payload;
    bool ok = readPacket(&payload);
    // A first packet of exactly 32 bytes whose low capability bytes carry ClientSsl is taken as a
    // request for TLS; any other packet is taken as the login itself.
    if (ok && m_script.offerTls && payload.size() == 32 &&
        (uchar(payload[0]) | uchar(payload[1]) << 8) & ClientSsl) {
        QFile cert(m_script.certificateFile);
        QFile key(m_script.keyFile);
        // If either file will not open, the handshake is still attempted without them, and m_tls
        // records whether it worked.
        if (cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
            socket->setLocalCertificate(QSslCertificate(cert.readAll()));
            socket->setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
        }
        // The client's certificate is neither asked for nor checked.
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        socket->startServerEncryption();
        m_tls = socket->waitForEncrypted(Patience);
        // Once encrypted, the login packet is read again over TLS.
        ok = m_tls && readPacket(&payload);
    }
    if (ok) {
        m_login = payload;
        if (!m_script.switchTo.isEmpty()) {
            send(char(0xfe) + m_script.switchTo + '\0' + m_script.switchData);
            // The offset is taken after the switch is sent, so receivedAfterSwitch returns only
            // what the client sent in reply.
            m_switchAt = all.size();
            // Whatever the client answers, until it gives up or goes quiet.
            while (socket->waitForReadyRead(2000))
                all += socket->readAll();
        } else {
            // With no switch scripted the login is refused with an error packet, and one short
            // wait collects whatever the client sends back.
            send(char(0xff) + le(1045, 2) + QByteArray("#28000Access denied"));
            socket->waitForReadyRead(1000);
            all += socket->readAll();
        }
    }
    // The connection is cut at once, and the results are stored before finish wakes the waiting
    // accessors.
    socket->abort();
    m_received = all;
    finish();
}
