#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A loopback HTTP server standing in for an SMS gateway: it records every request as
// it came (method, path, query, headers, raw body) and answers as told. With a
// certificate it speaks TLS.
class StandInSmsGateway : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray &name) const;
    };
    enum class Mode { Answer, Status500, Silent, Redirect };

    explicit StandInSmsGateway(QObject *parent = nullptr);
    // certificateFile/keyFile set: HTTPS.
    bool listen(const QString &certificateFile = QString(), const QString &keyFile = QString());
    QString baseUrl() const;

    void setAnswer(const QByteArray &body)
    {
        m_answer = body;
        m_answers.clear();
        m_mode = Mode::Answer;
    }
    void setMode(Mode m) { m_mode = m; }
    // Answers per request in order; the last one repeats.
    void setAnswers(const QList<QByteArray> &bodies)
    {
        m_answers = bodies;
        m_mode = Mode::Answer;
    }

    QList<Request> requests;

private:
    void serve(QTcpSocket *s);
    QTcpServer *m_server = nullptr;
    bool m_tls = false;
    Mode m_mode = Mode::Answer;
    QByteArray m_answer;
    QList<QByteArray> m_answers;
};
