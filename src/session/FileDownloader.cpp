/*
 * Streams one GET reply into a QSaveFile. start resets the state and sends the request, and
 * onReadyRead appends each chunk and counts its bytes. onFinished judges success, then commits or
 * discards the file and emits finished. wait nests an event loop on that signal for callers that
 * want to block.
 */
#include "session/FileDownloader.h"

#include <QDir>
#include <QEventLoop>
#include <QSaveFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace Qt::StringLiterals;

FileDownloader::FileDownloader(QObject *parent) : QObject(parent), m_nam(new QNetworkAccessManager(this)) {}

FileDownloader::~FileDownloader()
{
    if (m_reply)
        m_reply->abort();
    delete m_file;
}

void FileDownloader::start(const QString &url, const QString &localPath)
{
    m_ok = false;
    m_done = false;
    m_received = 0;
    m_announced = -1;
    m_error.clear();
    delete m_file;
    m_file = nullptr;
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http"_s && scheme != u"https"_s)) {
        m_error = u"Geçersiz adres: "_s + url;
        m_done = true;
        // finished is emitted before start returns, so a slot connected afterwards misses it; wait
        // still returns at once because m_done is set.
        Q_EMIT finished(false);
        return;
    }
    QDir().mkpath(QFileInfo(localPath).absolutePath());
    m_file = new QSaveFile(localPath);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_error = m_file->errorString();
        m_done = true;
        Q_EMIT finished(false);
        return;
    }
    QNetworkRequest req{address};
    // Redirects are followed except from https to http; the transfer aborts after 30 s without
    // data.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setTransferTimeout(30000);
    m_reply = m_nam->get(req);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownloader::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 done, qint64 total) {
        // The total is -1 while unknown, so only a positive figure is kept as the announced size.
        if (total > 0)
            m_announced = total;
        Q_EMIT progress(done, total);
    });
    connect(m_reply, &QNetworkReply::finished, this, &FileDownloader::onFinished);
}

void FileDownloader::abort()
{
    if (m_reply)
        m_reply->abort();
}

void FileDownloader::onReadyRead()
{
    if (!m_reply->isOpen())
        return; // aborted: nothing more to read
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    m_file->write(chunk);
}

void FileDownloader::onFinished()
{
    // Drains any data still buffered before the byte count is compared.
    onReadyRead();
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        m_announced = length.toLongLong();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_reply->error() != QNetworkReply::NoError)
        m_error = m_reply->errorString();
    else if (status != 200)
        m_error = u"HTTP %1"_s.arg(status);
    // Success needs no error, status 200 and an exact match with a known size. With 1000 announced
    // and 800 received the text is "Eksik indirme (800 / 1000 bayt)". With no size announced,
    // m_announced stays -1 and the download fails.
    m_ok = m_error.isEmpty() && m_announced >= 0 && m_received == m_announced;
    if (!m_ok && m_error.isEmpty())
        m_error = u"Eksik indirme (%1 / %2 bayt)"_s.arg(m_received).arg(m_announced);
    if (m_ok && !m_file->commit()) {
        m_ok = false;
        m_error = m_file->errorString();
    } else if (!m_ok) {
        // After cancelWriting, commit discards the temporary file instead of renaming it.
        m_file->cancelWriting();
        m_file->commit();
    }
    // deleteLater, because this runs inside the reply's own finished signal.
    m_reply->deleteLater();
    m_reply = nullptr;
    m_done = true;
    Q_EMIT finished(m_ok);
}

bool FileDownloader::wait()
{
    if (!m_done) {
        QEventLoop loop;
        connect(this, &FileDownloader::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return m_ok;
}
