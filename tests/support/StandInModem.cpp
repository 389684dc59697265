/*
 * Runs a scripted modem on the master side of a pseudo-terminal. The constructor opens and unlocks
 * the pair, sets the slave raw and then starts run() on a thread of its own. run() polls the
 * master and logs every byte under the mutex. It splits the input into commands ended by CR, or
 * message texts ended by Ctrl-Z or ESC, and hands each one to answer(), which replies through
 * say() according to the atomic script. m_pending, m_inText and m_reference are touched only by
 * that thread, while received() and messages() copy their lists under the mutex. The destructor
 * sets m_stop and joins the thread before closing the descriptors.
 */
#include "support/StandInModem.h"

#include <QMutexLocker>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

StandInModem::StandInModem()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    // If any step fails, m_master is left at -1, which isOpen() reports, m_slaveName stays empty
    // and no thread is started.
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
        return;
    }
    m_slaveName = QString::fromLocal8Bit(ptsname(m_master));
    // Raw from the start: the program's bytes must reach the modem unchanged.
    const int slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    if (slave >= 0) {
        termios t{};
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        // Keeping one slave descriptor open stops the master from seeing a hang-up
        // each time the program closes its port.
        m_keepSlave = slave;
    }
    // The thread starts last, once m_master and m_keepSlave are set, because run() polls m_master
    // from its first pass.
    m_thread = std::thread([this] { run(); });
}

StandInModem::~StandInModem()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_keepSlave >= 0)
        ::close(m_keepSlave);
    if (m_master >= 0)
        ::close(m_master);
}

QByteArray StandInModem::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}

QList<QByteArray> StandInModem::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

void StandInModem::say(const QByteArray &data)
{
    [[maybe_unused]] const ssize_t n = ::write(m_master, data.constData(), size_t(data.size()));
}

void StandInModem::answer(const QByteArray &chunk)
{
    // The atomic is read once, so one chunk is answered under one script even if setScript() runs
    // meanwhile.
    const Script script = m_script;
    if (script == Script::Silent)
        return;
    if (m_inText) {
        m_inText = false;
        // An ESC at the end means the program gave up the text, so it is neither recorded nor
        // answered.
        if (chunk.endsWith('\x1b'))
            return;
        {
            QMutexLocker lock(&m_mutex);
            // The chunk still ends with its Ctrl-Z, and chopped(1) drops it before the text is
            // stored.
            m_messages.append(chunk.chopped(1));
        }
        if (script == Script::SilentSend)
            return;
        // m_reference counts only the messages answered with +CMGS, starting from 1.
        if (script == Script::CmsError)
            say("\r\n+CMS ERROR: 500\r\n");
        else
            say("\r\n+CMGS: " + QByteArray::number(++m_reference) + "\r\n\r\nOK\r\n");
        return;
    }
    // Commands arrive here without their CR, so the prompt is the reply to the command itself, and
    // the next chunk is read as message text.
    if (chunk.startsWith("AT+CMGS=")) {
        m_inText = true;
        say("\r\n> ");
        return;
    }
    if (chunk.startsWith("AT"))
        say("\r\nOK\r\n");
    else
        say("\r\nERROR\r\n");
}

void StandInModem::run()
{
    while (!m_stop) {
        pollfd p{m_master, POLLIN, 0};
        // The 50 ms timeout lets the loop see m_stop soon after the destructor sets it.
        if (::poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[512];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            continue;
        m_pending.append(buf, n);
        {
            QMutexLocker lock(&m_mutex);
            m_received.append(buf, n);
        }
        // A command ends with CR; a message text with Ctrl-Z (or ESC when given up).
        for (;;) {
            qsizetype end = -1;
            if (m_inText) {
                const qsizetype z = m_pending.indexOf('\x1a');
                const qsizetype esc = m_pending.indexOf('\x1b');
                // end is the earlier of the two terminators, or -1 while neither has come. For
                // example, pending "ab", ESC, "c", Ctrl-Z gives z=4, esc=2 and end=2.
                end = z < 0 ? esc : (esc < 0 ? z : qMin(z, esc));
            } else {
                // An LF after a CR, or an ESC left over from a text, would otherwise start the
                // next command, so they are dropped first.
                while (m_pending.startsWith('\x1b') || m_pending.startsWith('\n'))
                    m_pending.remove(0, 1);
                end = m_pending.indexOf('\r');
            }
            if (end < 0)
                break;
            const QByteArray chunk = m_pending.left(end + 1);
            m_pending.remove(0, end + 1);
            // Texts keep their terminator so answer() can tell Ctrl-Z from ESC, while commands
            // lose their CR.
            answer(m_inText ? chunk : chunk.chopped(1));
        }
    }
}
