#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;
class QFile;

// A GSM phone or modem on a serial port, sending in SMS text mode. One send opens the
// port, sets text mode, sends and closes the port again; while it waits for the modem
// the event loop keeps running (no user input), so the screen repaints.
class GsmModem : public QObject
{
    Q_OBJECT
public:
    // Our error codes beside the modem's own "+CMS ERROR: n" numbers (which are < 1000).
    enum Error : int {
        NoError = 0,
        TooLong = 1001,
        NoAnswer = 1002,
        PortError = 1003,
        Rejected = 1004,
        EmptyNumber = 1005,
    };

    struct Outcome
    {
        int error = NoError;
        // The modem's message reference after "+CMS:".
        int reference = -1;
        bool sent() const { return error == NoError; }
    };

    explicit GsmModem(QObject *parent = nullptr);
    ~GsmModem() override;

    // Device of a port number: a named device wins; otherwise COMn on Windows and the
    // n-th serial line elsewhere (COM1 is /dev/ttyS0).
    static QString deviceFor(int portNumber, const QString &namedDevice = QString());
    // "GSM.LOG" in the user's data folder.
    static QString defaultLogPath();
    static QString errorText(int code);

    void setDevice(const QString &device) { m_device = device; }
    QString device() const { return m_device; }
    void setLogPath(const QString &path) { m_logPath = path; }
    QString logPath() const { return m_logPath; }
    void setTimeouts(int commandMs, int sendMs);

    // Sends one message; the events below arrive before it returns.
    Outcome send(const QString &phone, const QString &text);

Q_SIGNALS:
    void configured();
    void messageSent(int reference);
    void failed(int code);

private:
    // Waits for a line (or the "> " prompt) that one of the tokens begins; "" on time-out.
    QByteArray awaitAnswer(const QList<QByteArray> &tokens, int timeoutMs, bool *closed);
    bool writeCommand(const QByteArray &data);
    void log(const char *direction, const QByteArray &data);
    Outcome finish(int error, int reference = -1);

    QString m_device;
    QString m_logPath;
    int m_commandMs = 5000;
    int m_sendMs = 30000;
    QSerialPort *m_port = nullptr;
    QFile *m_log = nullptr;
    QByteArray m_buffer;
};
