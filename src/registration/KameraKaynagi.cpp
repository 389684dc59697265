/*
 * Runs a camera through closed, opening and open states, keeping the latest frame and a status
 * text. openFirst, open and stop call the abstract startCamera and stopCamera, and the concrete
 * source answers through reportStarted, reportFailed and deliverFrame, which change the state and
 * emit the signals. Under openFirst, a failed start moves on to the next camera through a queued
 * call. QtKameraKaynagi keeps one capture session and one video sink for its whole life and makes
 * a new QCamera for each start.
 */
#include "registration/KameraKaynagi.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

using namespace Qt::StringLiterals;

QString KameraBicimi::text() const
{
    // Equal rates print once; a range prints as min-max. For example, 1280x720 over 15 to 30 gives
    // "1280x720, 15-30 fps", followed by the pixel format in brackets when it is known.
    const QString fps = qFuzzyCompare(minFps, maxFps) ? QString::number(maxFps)
                                                      : QString::number(minFps) + u'-' + QString::number(maxFps);
    QString t = u"%1x%2, %3 fps"_s.arg(size.width()).arg(size.height()).arg(fps);
    if (!kind.isEmpty())
        t += u" ("_s + kind + u')';
    return t;
}

KameraKaynagi::KameraKaynagi(QObject *parent)
    : QObject(parent)
{
}

int KameraKaynagi::defaultFormat(const QList<KameraBicimi> &formats)
{
    int best = -1;
    // Tuples compare member by member: offering IstenenFps counts most, then fitting within 1280
    // wide, then pixel area. Formats wider than 1280 all score area 0, and the strict > keeps the
    // earlier index on ties, so among those the first listed wins. For example, 1920x1080 and
    // 640x480, both offering 15, score (true,false,0) and (true,true,307200), so 640x480 is
    // chosen. An empty list leaves -1.
    auto score = [](const KameraBicimi &f) {
        const bool fits = f.size.width() <= 1280;
        // A format offering the asked rate counts first, then fitting, then size.
        return std::tuple(f.offers(IstenenFps), fits, fits ? f.size.width() * f.size.height() : 0);
    };
    for (int i = 0; i < formats.size(); ++i)
        if (best < 0 || score(formats[i]) > score(formats[best]))
            best = i;
    return best;
}

void KameraKaynagi::openFirst()
{
    stop();
    if (cameras().isEmpty()) {
        setStatus(u"Kamera bulunamadı! Bilgisayara bağlı bir kamera yok."_s);
        return;
    }
    // Set only after stop, which clears it; reportFailed reads it to decide whether to walk on to
    // the next camera.
    m_tryOthers = true;
    startAt(0, -1);
}

void KameraKaynagi::open(int camera, int format)
{
    stop();
    if (camera < 0 || camera >= cameras().size()) {
        setStatus(u"Kamera bulunamadı!"_s);
        return;
    }
    m_tryOthers = false;
    startAt(camera, format);
}

void KameraKaynagi::stop()
{
    m_tryOthers = false;
    // Stopping a source that is already closed emits nothing, but the retry flag above is still
    // cleared, which cancels any queued retry.
    if (m_state == Durum::Kapali)
        return;
    stopCamera();
    m_latest = QImage();
    setState(Durum::Kapali);
    setStatus(u"Kamera kapalı."_s);
}

void KameraKaynagi::startAt(int camera, int format)
{
    const QList<KameraBicimi> list = formats(camera);
    m_camera = camera;
    // An index outside the camera's list, including -1, falls back to defaultFormat. That may
    // itself be -1 when the camera lists no formats, and startCamera then leaves the camera's own
    // format in place.
    m_format = format >= 0 && format < list.size() ? format : defaultFormat(list);
    m_latest = QImage();
    setState(Durum::Aciliyor);
    setStatus(u"Kamera açılıyor: "_s + cameraName());
    startCamera(m_camera, m_format);
}

void KameraKaynagi::reportStarted()
{
    // Only the opening state can become open, so a late or repeated start report changes nothing.
    if (m_state != Durum::Aciliyor)
        return;
    setState(Durum::Acik);
    const QList<KameraBicimi> list = formats(m_camera);
    QString text = u"Kamera açık: "_s + cameraName();
    if (m_format >= 0 && m_format < list.size())
        text += u", "_s + list[m_format].text();
    setStatus(text);
}

void KameraKaynagi::reportFailed(const QString &error)
{
    const QString why = error.trimmed().isEmpty() ? u"bilinmeyen hata"_s : error.trimmed();
    if (m_state == Durum::Kapali)
        return;
    // A camera that was running and then fails is not replaced by the next camera; only a failed
    // start walks on.
    const bool wasOpen = m_state == Durum::Acik;
    stopCamera();
    m_latest = QImage();
    setState(Durum::Kapali);
    if (wasOpen) {
        setStatus(u"Kamera durdu: "_s + cameraName() + u" ("_s + why + u')');
        return;
    }
    // For example, if camera 0 of three fails while opening under openFirst, camera 1 is tried
    // next with its default format; a failure on camera 2 ends the walk.
    const int next = m_camera + 1;
    if (m_tryOthers && next < cameras().size()) {
        setStatus(u"Kamera açılamadı: "_s + cameraName() + u" ("_s + why + u"), sıradaki deneniyor."_s);
        // Not from inside the failing camera's own signal.
        QMetaObject::invokeMethod(
            this,
            [this, next] {
                // A stop or open in between either clears m_tryOthers or leaves the state not
                // closed, and either one cancels this retry.
                if (m_state == Durum::Kapali && m_tryOthers)
                    startAt(next, -1);
            },
            Qt::QueuedConnection);
        return;
    }
    m_tryOthers = false;
    setStatus(u"Kamera açılamadı: "_s + cameraName() + u" ("_s + why + u')');
}

void KameraKaynagi::deliverFrame(const QImage &frame)
{
    if (m_state == Durum::Kapali || frame.isNull())
        return;
    // Some drivers send pictures before they say they are running.
    if (m_state == Durum::Aciliyor)
        reportStarted();
    m_latest = frame;
    Q_EMIT frameArrived();
}

void KameraKaynagi::setState(Durum state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void KameraKaynagi::setStatus(const QString &text)
{
    m_status = text;
    Q_EMIT statusChanged(text);
}

QString KameraKaynagi::cameraName() const
{
    const QStringList names = cameras();
    return m_camera >= 0 && m_camera < names.size() ? names[m_camera] : u"?"_s;
}

struct QtKameraKaynagi::Parts
{
    QMediaCaptureSession session;
    QVideoSink sink;
    QPointer<QCamera> camera;
};

QtKameraKaynagi::QtKameraKaynagi(QObject *parent)
    : KameraKaynagi(parent)
    , m_parts(new Parts)
{
    // The sink is attached once for the object's life; each frame it receives is converted to a
    // QImage and handed to deliverFrame.
    m_parts->session.setVideoSink(&m_parts->sink);
    connect(&m_parts->sink, &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame &frame) { deliverFrame(frame.toImage()); });
}

QtKameraKaynagi::~QtKameraKaynagi()
{
    stopCamera();
    delete m_parts;
}

QStringList QtKameraKaynagi::cameras() const
{
    QStringList names;
    for (const QCameraDevice &d : QMediaDevices::videoInputs())
        names << d.description();
    return names;
}

QList<KameraBicimi> QtKameraKaynagi::formats(int camera) const
{
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    QList<KameraBicimi> list;
    if (camera < 0 || camera >= devices.size())
        return list;
    for (const QCameraFormat &f : devices[camera].videoFormats())
        list << KameraBicimi{f.resolution(), f.minFrameRate(), f.maxFrameRate(),
                             QVideoFrameFormat::pixelFormatToString(f.pixelFormat())};
    return list;
}

void QtKameraKaynagi::startCamera(int camera, int format)
{
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    if (camera < 0 || camera >= devices.size()) {
        reportFailed(u"kamera artık bağlı değil"_s);
        return;
    }
    auto *cam = new QCamera(devices[camera], this);
    m_parts->camera = cam;
    const QList<QCameraFormat> list = devices[camera].videoFormats();
    // Without a valid format index, the camera keeps its own default format.
    if (format >= 0 && format < list.size())
        cam->setCameraFormat(list[format]);
    connect(cam, &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString &text) { reportFailed(text); });
    connect(cam, &QCamera::activeChanged, this, [this](bool active) {
        if (active)
            reportStarted();
        else
            reportFailed(u"kamera bağlantısı kesildi"_s);
    });
    m_parts->session.setCamera(cam);
    cam->start();
}

void QtKameraKaynagi::stopCamera()
{
    QCamera *cam = m_parts->camera.data();
    if (!cam)
        return;
    m_parts->camera.clear();
    // Disconnecting before stop keeps the activeChanged(false) that stop causes from reaching
    // reportFailed as a failure.
    disconnect(cam, nullptr, this, nullptr);
    m_parts->session.setCamera(nullptr);
    cam->stop();
    // The device is let go now; the object goes once its own signal has returned.
    cam->deleteLater();
}
