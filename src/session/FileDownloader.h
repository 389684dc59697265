#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

// An HTTP download to a file with progress; the caller keeps its window alive while
// waiting. Success means as many bytes arrived as the server announced.
class FileDownloader : public QObject
{
    Q_OBJECT
public:
    explicit FileDownloader(QObject *parent = nullptr);
    ~FileDownloader() override;

    // Only http and https addresses are fetched; certificate errors are never ignored.
    void start(const QString &url, const QString &localPath);
    // Stops a running transfer; it ends as failed and leaves no file.
    void abort();
    bool isRunning() const { return m_reply; }
    // Runs the event loop until the download ends; true on success.
    bool wait();
    bool succeeded() const { return m_ok; }
    QString errorText() const { return m_error; }

Q_SIGNALS:
    void progress(qint64 done, qint64 total);
    void finished(bool ok);

private:
    void onReadyRead();
    void onFinished();

    QNetworkAccessManager *m_nam;
    QPointer<QNetworkReply> m_reply;
    // Written beside the target under a private temporary name and renamed into
    // place only when the whole file arrived; a failed download leaves no file.
    QSaveFile *m_file = nullptr;
    qint64 m_received = 0;
    qint64 m_announced = -1;
    bool m_ok = false;
    bool m_done = false;
    QString m_error;
};
