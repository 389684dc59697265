#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>
#include <thread>

// A scripted GSM modem on the master side of a pseudo-terminal, answered from a thread
// of its own; the program opens the slave side as its serial port.
class StandInModem
{
public:
    enum class Script {
        Normal,     // OK, "> ", "+CMGS: n" and OK
        CmsError,   // the message is refused with "+CMS ERROR: 500"
        Silent,     // never answers
        SilentSend, // answers the set-up, never the message
    };

    StandInModem();
    ~StandInModem();
    bool isOpen() const { return m_master >= 0; }
    QString device() const { return m_slaveName; }
    void setScript(Script s) { m_script = s; }
    // Everything the program wrote, in order.
    QByteArray received() const;
    // The texts of the messages the modem accepted.
    QList<QByteArray> messages() const;

private:
    void run();
    void answer(const QByteArray &chunk);
    void say(const QByteArray &data);

    int m_master = -1;
    QString m_slaveName;
    std::atomic<Script> m_script{Script::Normal};
    std::atomic<bool> m_stop{false};
    mutable QMutex m_mutex;
    QByteArray m_received;
    QByteArray m_pending;
    QList<QByteArray> m_messages;
    bool m_inText = false;
    int m_reference = 0;
    int m_keepSlave = -1;
    std::thread m_thread;
};
