#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <memory>

class QThread;

// A loopback stand-in for a database server, on a thread of its own (the client
// blocks the test's thread while it connects). It greets like a MariaDB server, may
// offer TLS with a given certificate, may then ask for another login method, answers
// a login with "access denied" otherwise, and keeps every byte the client sends
// (decrypted, when TLS was set up).
class StandInDbServer
{
public:
    struct Script
    {
        QByteArray greetingMethod = "mysql_native_password";
        // Asked for after the client's login packet; empty: no switch.
        QByteArray switchTo;
        QByteArray switchData;
        bool offerTls = false;
        QString certificateFile;
        QString keyFile;
    };

    explicit StandInDbServer(const Script &script);
    ~StandInDbServer();

    quint16 port() const { return m_port; }

    // Each waits until the client has gone (or the stand-in gave up on it).
    QByteArray received();            // everything the client sent
    QByteArray loginPacket();         // the client's login packet; empty when none came
    QByteArray receivedAfterSwitch(); // what came after the switch request
    bool tlsEstablished();

private:
    void run();
    void finish();
    void waitDone();

    Script m_script;
    quint16 m_port = 0;
    std::unique_ptr<QThread> m_thread;
    QMutex m_mutex;
    QWaitCondition m_ready;
    bool m_listening = false;
    bool m_done = false;
    QByteArray m_received;
    QByteArray m_login;
    qsizetype m_switchAt = -1;
    bool m_tls = false;
};
