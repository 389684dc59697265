#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// Synchronous HTTP for the gateways. Every request has a time-out, follows no
// redirect (the account travels in the request) and keeps TLS checks on. Errors are
// our own Turkish texts: Qt's error strings carry the address, which holds the account.
class SmsHttp
{
public:
    struct Result
    {
        bool ok = false;
        int status = 0;
        QByteArray body;
        QString error;
    };

    explicit SmsHttp(int timeoutMs = 20000);
    ~SmsHttp();

    // Extra CA certificates a gateway's TLS chain may end in (tests, private servers).
    void setExtraCaCertificates(const QList<QSslCertificate> &certs) { m_extraCa = certs; }
    int timeoutMs() const { return m_timeoutMs; }

    // A POST of raw bytes.
    Result post(const QUrl &url, const QByteArray &body, const QString &contentType);
    // The form post of the "toplusms" send.
    Result postForm(const QUrl &url, const QByteArray &formBody);

    static QString noAddressText();

private:
    int m_timeoutMs;
    QList<QSslCertificate> m_extraCa;
    QNetworkAccessManager *m_nam;
};
