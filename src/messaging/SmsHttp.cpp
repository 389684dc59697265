/*
 * Sends HTTP POSTs synchronously for the SMS gateways and hands back a Result holding success,
 * status, body or a Turkish error text. post first checks the address, then builds a request that
 * follows no redirect, skips the cache and has a transfer time-out, and can add extra CA
 * certificates. It waits in a local event loop until the reply finishes or a backstop timer aborts
 * it. The QNetworkAccessManager is created in the constructor and deleted in the destructor.
 */
#include "messaging/SmsHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The checks run in a fixed order: a time-out first, then 3xx (redirects are not followed, so they
// arrive as a status), then 4xx and above, then network codes. Each text carries at most a status
// or an error number, never the address.
QString smsHttpErrorText(QNetworkReply::NetworkError e, int status, bool timedOut)
{
    if (timedOut)
        return u"SMS sağlayıcısı zamanında cevap vermedi."_s;
    if (status >= 300 && status < 400)
        return u"SMS sağlayıcısı isteği başka bir adrese yönlendirdi; yönlendirme izlenmedi."_s;
    if (status >= 400)
        return u"SMS sağlayıcısı isteği kabul etmedi (HTTP %1)."_s.arg(status);
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
        return u"SMS sağlayıcısına bağlanılamadı (bağlantı reddedildi)."_s;
    case QNetworkReply::HostNotFoundError:
        return u"SMS sağlayıcısının sunucusu bulunamadı."_s;
    case QNetworkReply::SslHandshakeFailedError:
        return u"SMS sağlayıcısının güvenlik sertifikası doğrulanamadı."_s;
    case QNetworkReply::RemoteHostClosedError:
        return u"SMS sağlayıcısı bağlantıyı cevap vermeden kapattı."_s;
    default:
        return u"SMS sağlayıcısına istek gönderilemedi (ağ hatası %1)."_s.arg(int(e));
    }
}

} // namespace

SmsHttp::SmsHttp(int timeoutMs) : m_timeoutMs(timeoutMs), m_nam(new QNetworkAccessManager) {}

SmsHttp::~SmsHttp()
{
    delete m_nam;
}

QString SmsHttp::noAddressText()
{
    return u"SMS sağlayıcısının adresi tanımlı değil veya geçersiz."_s;
}

SmsHttp::Result SmsHttp::post(const QUrl &url, const QByteArray &body, const QString &contentType)
{
    Result r;
    // These are the same checks queryUrl makes, so an empty QUrl from it fails here before any
    // network use.
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s)) {
        r.error = noAddressText();
        return r;
    }
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Qt's transfer time-out covers a stalled transfer; the guard timer below, one second longer,
    // aborts the reply as a backstop.
    req.setTransferTimeout(m_timeoutMs);
    if (!contentType.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    else // what Qt sends anyway, said here so it does not warn
        req.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    // Extra CAs are added on top of the default configuration, and only for https.
    if (url.scheme() == u"https"_s && !m_extraCa.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_extraCa);
        req.setSslConfiguration(ssl);
    }
    // This tests the argument, not the header set above, so a call with an empty content type gets
    // the form header but no Accept header.
    if (contentType.startsWith(u"application/x-www-form-urlencoded"_s))
        req.setRawHeader("Accept", "*/*");

    QNetworkReply *reply = m_nam->post(req, body);
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    guard.start(m_timeoutMs + 1000);
    // The loop runs only if the reply is not already finished. It leaves out user input events, so
    // clicks and keys are not handled while waiting.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    guard.stop();
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError e = reply->error();
    // The guard's abort() shows up as OperationCanceledError, so any cancellation is reported as a
    // time-out.
    if (e == QNetworkReply::OperationCanceledError || e == QNetworkReply::TimeoutError)
        timedOut = true;
    // Success needs both no network error and a 2xx status; the body is read only in that case.
    if (e == QNetworkReply::NoError && r.status >= 200 && r.status < 300) {
        r.ok = true;
        r.body = reply->readAll();
    } else {
        r.error = smsHttpErrorText(e, r.status, timedOut);
    }
    // The reply is released with deleteLater rather than deleted at once.
    reply->deleteLater();
    return r;
}

SmsHttp::Result SmsHttp::postForm(const QUrl &url, const QByteArray &formBody)
{
    return post(url, formBody, u"application/x-www-form-urlencoded"_s);
}
