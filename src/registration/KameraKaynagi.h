#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

// One picture format a camera offers.
struct KameraBicimi
{
    QSize size;
    double minFps = 0;
    double maxFps = 0;
    QString kind; // pixel format, to tell apart formats of one size

    bool offers(double fps) const { return minFps <= fps && fps <= maxFps; }
    QString text() const;
};

// Where the photo dialog's pictures come from: a list of cameras with their formats,
// start and stop, the latest frame and a status text. Starting is asynchronous: a
// source reports back through reportStarted / reportFailed, frames through
// deliverFrame. The program uses the Qt Multimedia camera; tests plug in their own.
class KameraKaynagi : public QObject
{
    Q_OBJECT
public:
    enum class Durum { Kapali, Aciliyor, Acik };
    static constexpr double IstenenFps = 15;

    explicit KameraKaynagi(QObject *parent = nullptr);

    virtual QStringList cameras() const = 0;
    virtual QList<KameraBicimi> formats(int camera) const = 0;

    // Tries the cameras in order from the first until one starts.
    void openFirst();
    // Opens one camera with one of its formats (-1: the usual choice), no other.
    void open(int camera, int format = -1);
    void stop();

    Durum state() const { return m_state; }
    int camera() const { return m_camera; }
    int format() const { return m_format; }
    QString statusText() const { return m_status; }
    bool hasFrame() const { return !m_latest.isNull(); }
    QImage latestFrame() const { return m_latest; }

    // The format asked for when none is chosen: one that gives 15 frames a second,
    // the largest up to 1280 pixels wide; -1 for no formats.
    static int defaultFormat(const QList<KameraBicimi> &formats);

Q_SIGNALS:
    void frameArrived();
    void statusChanged(const QString &text);
    void stateChanged(KameraKaynagi::Durum state);

protected:
    virtual void startCamera(int camera, int format) = 0;
    // Releases the device; no report follows.
    virtual void stopCamera() = 0;

    void reportStarted();
    void reportFailed(const QString &error);
    void deliverFrame(const QImage &frame);

private:
    void startAt(int camera, int format);
    void setState(Durum state);
    void setStatus(const QString &text);
    QString cameraName() const;

    Durum m_state = Durum::Kapali;
    int m_camera = -1;
    int m_format = -1;
    bool m_tryOthers = false;
    QString m_status;
    QImage m_latest;
};

// The system's cameras through Qt Multimedia (QCamera and a video sink).
class QtKameraKaynagi : public KameraKaynagi
{
    Q_OBJECT
public:
    explicit QtKameraKaynagi(QObject *parent = nullptr);
    ~QtKameraKaynagi() override;

    QStringList cameras() const override;
    QList<KameraBicimi> formats(int camera) const override;

protected:
    void startCamera(int camera, int format) override;
    void stopCamera() override;

private:
    struct Parts;
    Parts *m_parts;
};
