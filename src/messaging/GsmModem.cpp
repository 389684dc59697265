/*
 * Drives one SMS through a serial modem with AT commands. send() checks the input, opens the port,
 * sets text mode with AT+CMGF=1, starts the message with AT+CMGS and the number, writes the body
 * ended by Ctrl-Z and reads back the +CMGS reference. writeCommand() and awaitAnswer() share
 * m_port and m_buffer, which holds unread modem output between answers. Every exit of send goes
 * through finish(), which closes the port, clears that buffer and emits messageSent or failed. All
 * traffic in both directions is written to the log file, which is opened on first use.
 */
#include "messaging/GsmModem.h"

#include "messaging/SmsText.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::StringLiterals;

// setLogPath() only takes effect until the first line is logged, because log() keeps the QFile it
// opened then.
GsmModem::GsmModem(QObject *parent) : QObject(parent), m_logPath(defaultLogPath()) {}

GsmModem::~GsmModem()
{
    delete m_port;
    delete m_log;
}

QString GsmModem::deviceFor(int portNumber, const QString &namedDevice)
{
    // A name made only of spaces counts as none; any other name is used trimmed, on every
    // platform.
    if (!namedDevice.trimmed().isEmpty())
        return namedDevice.trimmed();
#ifdef Q_OS_WIN
    return u"COM%1"_s.arg(portNumber);
#else
    // Port numbers count from 1 as on Windows, so 1 maps to /dev/ttyS0 and 3 to /dev/ttyS2; 0 and
    // negative numbers are clamped to ttyS0.
    return u"/dev/ttyS%1"_s.arg(qMax(0, portNumber - 1));
#endif
}

QString GsmModem::defaultLogPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(u"GSM.LOG"_s);
}

QString GsmModem::errorText(int code)
{
    switch (code) {
    case TooLong:
        return u"Mesaj 160 karakterden uzun"_s;
    case NoAnswer:
        return u"Modem cevap vermedi"_s;
    case PortError:
        return u"Modem portu açılamadı"_s;
    case Rejected:
        return u"Modem komutu reddetti"_s;
    case EmptyNumber:
        return u"Telefon numarası boş"_s;
    // Codes below 1000 are the modem's own CMS/CME numbers and land here, e.g. 500 gives "Modem
    // hata kodu 500".
    default:
        return u"Modem hata kodu %1"_s.arg(code);
    }
}

void GsmModem::setTimeouts(int commandMs, int sendMs)
{
    m_commandMs = commandMs;
    m_sendMs = sendMs;
}

void GsmModem::log(const char *direction, const QByteArray &data)
{
    // If the file cannot be opened, this line is dropped and the next call tries again, so a log
    // problem never fails a send.
    if (!m_log) {
        QDir().mkpath(QFileInfo(m_logPath).absolutePath());
        m_log = new QFile(m_logPath);
        // Phone numbers and texts of trainees: readable by this user only.
        if (!m_log->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            delete m_log;
            m_log = nullptr;
            return;
        }
        m_log->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QByteArray shown = data;
    // Control bytes are spelled out so each entry stays on one log line, e.g. "AT+CMGF=1\r" is
    // logged as AT+CMGF=1<CR>.
    shown.replace('\r', "<CR>").replace('\n', "<LF>").replace('\x1a', "<^Z>");
    m_log->write(QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss.zzz"_s).toLatin1() + ' ' +
                 direction + ' ' + shown + '\n');
    m_log->flush();
}

bool GsmModem::writeCommand(const QByteArray &data)
{
    log("TX", data);
    // A short write fails at once; after a full write, a timed-out wait still succeeds if the port
    // has nothing left to send.
    if (m_port->write(data) != data.size())
        return false;
    return m_port->waitForBytesWritten(m_commandMs) || m_port->bytesToWrite() == 0;
}

QByteArray GsmModem::awaitAnswer(const QList<QByteArray> &tokens, int timeoutMs, bool *closed)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QByteArray found;
    auto scan = [&] {
        m_buffer += m_port->readAll();
        for (;;) {
            // The text prompt arrives without a newline, so it is checked before lines are split;
            // it counts only when the caller asked for ">".
            if (m_buffer.startsWith("> ") || m_buffer == ">") {
                if (tokens.contains(QByteArray(">"))) {
                    m_buffer.remove(0, m_buffer.startsWith("> ") ? 2 : 1);
                    found = ">";
                    loop.quit();
                    return;
                }
            }
            const qsizetype nl = m_buffer.indexOf('\n');
            if (nl < 0)
                return;
            // Lines are trimmed, so a CR before the LF goes. Blank lines are skipped, and echoed
            // or other lines that begin with no token are logged and dropped.
            const QByteArray line = m_buffer.left(nl).trimmed();
            m_buffer.remove(0, nl + 1);
            if (line.isEmpty())
                continue;
            log("RX", line);
            for (const QByteArray &t : tokens) {
                if (line.startsWith(t)) {
                    found = line;
                    loop.quit();
                    return;
                }
            }
        }
    };
    connect(m_port, &QSerialPort::readyRead, &loop, scan);
    connect(m_port, &QSerialPort::errorOccurred, &loop, [&](QSerialPort::SerialPortError e) {
        // Only these two errors end the wait early; any other port error leaves it running until
        // the timer fires.
        if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError) {
            *closed = true;
            loop.quit();
        }
    });
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The first scan picks up output already waiting in the port or in m_buffer, which readyRead
    // would not announce again.
    scan();
    if (found.isEmpty() && !*closed) {
        timer.start(timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return found;
}

GsmModem::Outcome GsmModem::finish(int error, int reference)
{
    // The port is closed and leftover output discarded, so the next send starts from a fresh open
    // and an empty buffer.
    if (m_port && m_port->isOpen())
        m_port->close();
    m_buffer.clear();
    if (error == NoError)
        Q_EMIT messageSent(reference);
    else
        Q_EMIT failed(error);
    return {error, reference};
}

GsmModem::Outcome GsmModem::send(const QString &phone, const QString &text)
{
    if (phone.trimmed().isEmpty())
        return finish(EmptyNumber);
    // The length is counted in characters before tr2eng, and both checks run before the port is
    // touched.
    if (text.size() > SmsText::MaxLength) {
        log("--", "SMS message too long");
        return finish(TooLong);
    }
    if (!m_port)
        m_port = new QSerialPort;
    m_port->setPortName(m_device);
    m_buffer.clear();
    if (!m_port->open(QIODevice::ReadWrite)) {
        log("--", "port open failed: " + m_device.toLocal8Bit());
        return finish(PortError);
    }
    m_port->setBaudRate(QSerialPort::Baud115200);
    m_port->setDataBits(QSerialPort::Data7);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);

    bool closed = false;
    const QList<QByteArray> done = {"OK", "ERROR", "+CMS ERROR:", "+CME ERROR:"};
    // Only a plain OK lets the send go on; ERROR and +CMS/+CME ERROR answers all become Rejected
    // here.
    if (!writeCommand("AT+CMGF=1\r"))
        return finish(PortError);
    QByteArray a = awaitAnswer(done, m_commandMs, &closed);
    if (closed)
        return finish(PortError);
    if (a.isEmpty())
        return finish(NoAnswer);
    if (a != "OK")
        return finish(Rejected);
    Q_EMIT configured();

    if (!writeCommand("AT+CMGS=\"" + phone.trimmed().toLatin1() + "\"\r"))
        return finish(PortError);
    a = awaitAnswer({">", "ERROR", "+CMS ERROR:", "+CME ERROR:"}, m_commandMs, &closed);
    if (closed)
        return finish(PortError);
    if (a.isEmpty()) {
        // Leave the modem's text prompt so the next command is not taken as text.
        m_port->write("\x1b");
        m_port->waitForBytesWritten(100);
        return finish(NoAnswer);
    }
    // "+CMS ERROR:" and "+CME ERROR:" are both 11 characters long, so "+CMS ERROR: 304" fails with
    // 304. A missing or out-of-range number is clamped into 1..999, which keeps it clear of
    // NoError and of the codes above 1000.
    if (a.startsWith("+CMS ERROR:") || a.startsWith("+CME ERROR:"))
        return finish(qBound(1, a.mid(11).trimmed().toInt(), 999));
    if (a != ">")
        return finish(Rejected);

    // Text mode carries 7-bit characters: Turkish letters go as their ASCII kin.
    QByteArray body = SmsText::tr2eng(text).toLatin1();
    // Ctrl-Z would end the text early and Esc would cancel it, so they become "?", as does any
    // byte above "~".
    for (char &c : body)
        if (static_cast<unsigned char>(c) > 0x7e || c == '\x1a' || c == '\x1b')
            c = '?';
    // Ctrl-Z tells the modem to send. The reply is awaited with the longer sendMs.
    if (!writeCommand(body + '\x1a'))
        return finish(PortError);
    a = awaitAnswer({"+CMGS:", "ERROR", "+CMS ERROR:", "+CME ERROR:"}, m_sendMs, &closed);
    if (closed)
        return finish(PortError);
    if (a.isEmpty())
        return finish(NoAnswer);
    if (a.startsWith("+CMS ERROR:") || a.startsWith("+CME ERROR:"))
        return finish(qBound(1, a.mid(11).trimmed().toInt(), 999));
    if (!a.startsWith("+CMGS:"))
        return finish(Rejected);
    // "+CMGS:" is 6 characters long, so "+CMGS: 17" gives reference 17; a number that cannot be
    // parsed gives 0.
    const int ref = a.mid(6).trimmed().toInt();
    // The closing OK is courtesy; the reference already confirms the message.
    awaitAnswer({"OK"}, 500, &closed);
    return finish(NoError, ref);
}
