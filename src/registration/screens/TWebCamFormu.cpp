/*
 * A modal dialog that shows a live camera picture, takes a still as JPEG bytes and stores it for
 * the current trainee. The camera source reports status text, state and frames through signals. A
 * frame only raises a flag, and a 40 ms timer draws the latest one, so the preview is redrawn at
 * most 25 times a second. Each state change rebuilds the camera and format menus, whose actions
 * reopen the source. fotografCek keeps the encoded bytes, and aktar writes them under the
 * trainee's identity number, emits a signal for the registration form and closes. done and the
 * destructor stop the camera.
 */
#include "registration/screens/TWebCamFormu.h"

#include "data/DataModule.h"
#include "registration/KameraKaynagi.h"
#include "registration/WebcamFoto.h"
#include "session/Oturum.h"
#include "ui/AppMessages.h"
#include "ui/WindowPlacement.h"

#include <QActionGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Size of both picture boxes; preview frames are scaled into it and keep their aspect ratio.
const QSize WebcamKutuBoyu(320, 240);

// Builds a fixed-size dark label inside a new titled group box and returns the box through `box`,
// so the caller lays out the box and keeps the label.
QLabel *webcamResimKutusu(const QString &title, QGroupBox **box)
{
    *box = new QGroupBox(title);
    auto *label = new QLabel;
    label->setFixedSize(WebcamKutuBoyu);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(u"QLabel { background: #202020; color: #d0d0d0; }"_s);
    auto *l = new QVBoxLayout(*box);
    l->addWidget(label);
    return label;
}

} // namespace

TWebCamFormu::TWebCamFormu(TDataModule1 &dm, std::unique_ptr<KameraKaynagi> source, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_source(std::move(source))
{
    // The dialog frees itself after closing, so a caller's pointer to it is not valid once it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(u"Velunat WebCamm v1.0"_s);

    QGroupBox *sol = nullptr;
    QGroupBox *sag = nullptr;
    m_onizleme = webcamResimKutusu(u"Kamera Görüntüsü"_s, &sol);
    m_foto = webcamResimKutusu(u"Fotoğraf Görüntüsü"_s, &sag);
    m_foto->setScaledContents(true);
    auto *kutular = new QHBoxLayout;
    kutular->addWidget(sol);
    kutular->addWidget(sag);

    m_bilgi = new QLabel(u"Bilgi : "_s);
    m_bilgi->setWordWrap(true);
    m_bilgi->setMinimumHeight(m_bilgi->fontMetrics().lineSpacing() * 2);

    m_ac = new QPushButton(u"Kamera Aç"_s);
    m_ac->setEnabled(false); // runs by itself when the dialog is shown
    m_format = new QPushButton(u"Video Formatı"_s);
    m_kaynak = new QPushButton(u"Kaynak"_s);
    m_cek = new QPushButton(u"Fotoğraf Çek"_s);
    m_aktar = new QPushButton(u"Aktar"_s);
    m_formatMenu = new QMenu(this);
    m_kaynakMenu = new QMenu(this);
    m_format->setMenu(m_formatMenu);
    m_kaynak->setMenu(m_kaynakMenu);
    auto *butonlar = new QHBoxLayout;
    for (QPushButton *b : {m_ac, m_format, m_kaynak, m_cek, m_aktar}) {
        b->setAutoDefault(false);
        butonlar->addWidget(b);
    }

    auto *l = new QVBoxLayout(this);
    l->addLayout(kutular);
    l->addWidget(m_bilgi);
    l->addLayout(butonlar);
    // A fixed size constraint sizes the dialog exactly to its contents, which the two 320x240
    // boxes dominate.
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cek, &QPushButton::clicked, this, &TWebCamFormu::fotografCek);
    connect(m_aktar, &QPushButton::clicked, this, &TWebCamFormu::aktar);
    connect(m_ac, &QPushButton::clicked, this, &TWebCamFormu::kameraAc);
    connect(m_source.get(), &KameraKaynagi::statusChanged, this,
            [this](const QString &text) { m_bilgi->setText(u"Bilgi : "_s + text); });
    connect(m_source.get(), &KameraKaynagi::stateChanged, this, &TWebCamFormu::durumDegisti);
    // Only a flag is set and the shot button enabled per frame; drawing waits for the timer.
    connect(m_source.get(), &KameraKaynagi::frameArrived, this, [this] {
        m_yeniKare = true;
        m_cek->setEnabled(true);
    });
    // The picture is drawn at a steady pace, not once per frame.
    m_yenile.setInterval(40);
    // The timer's 40 ms interval bounds redraws to 25 per second, however fast frames arrive.
    connect(&m_yenile, &QTimer::timeout, this, &TWebCamFormu::onizlemeyiCiz);

    m_cek->setEnabled(false);
    m_aktar->setEnabled(false);
    menuleriKur();
}

TWebCamFormu::~TWebCamFormu()
{
    if (m_source)
        m_source->stop();
}

void TWebCamFormu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show; m_acildi limits centring, clearing the photo and opening the
    // camera to the first one.
    if (m_acildi)
        return;
    m_acildi = true;
    centreOverParent(this);
    m_foto->clear();
    kameraAc();
}

void TWebCamFormu::kameraAc()
{
    // The timer starts before the source opens, so the first frame to arrive is drawn on the next
    // tick.
    m_yenile.start();
    m_source->openFirst();
}

void TWebCamFormu::done(int result)
{
    // Drawing and the camera stop before the dialog finishes, whatever the result code.
    m_yenile.stop();
    m_source->stop();
    QDialog::done(result);
}

void TWebCamFormu::durumDegisti()
{
    // Without a frame the shot button is disabled and the preview emptied. The "no picture" text
    // appears only once the camera is closed, not while it is still opening.
    if (!m_source->hasFrame()) {
        m_cek->setEnabled(false);
        m_onizleme->clear();
        if (m_source->state() == KameraKaynagi::Durum::Kapali)
            m_onizleme->setText(u"Görüntü yok"_s);
    }
    menuleriKur();
}

void TWebCamFormu::onizlemeyiCiz()
{
    if (!m_yeniKare)
        return;
    m_yeniKare = false;
    const QImage frame = m_source->latestFrame();
    if (frame.isNull())
        return;
    m_onizleme->setPixmap(
        QPixmap::fromImage(frame.scaled(WebcamKutuBoyu, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TWebCamFormu::menuleriKur()
{
    m_kaynakMenu->clear();
    m_formatMenu->clear();
    const QStringList cameras = m_source->cameras();
    auto *kaynaklar = new QActionGroup(m_kaynakMenu);
    for (int i = 0; i < cameras.size(); ++i) {
        QAction *a = m_kaynakMenu->addAction(cameras[i]);
        a->setCheckable(true);
        // A camera shows as checked only while the source is not closed, so after a failure no
        // entry is ticked.
        a->setChecked(i == m_source->camera() && m_source->state() != KameraKaynagi::Durum::Kapali);
        kaynaklar->addAction(a);
        // Later: opening rebuilds this menu, and the action must outlive its signal.
        connect(a, &QAction::triggered, this, [this, i] { m_source->open(i); }, Qt::QueuedConnection);
    }
    const int cam = m_source->camera();
    // With no camera chosen (index below 0), the format list is empty and its button is disabled.
    const QList<KameraBicimi> formats = cam >= 0 ? m_source->formats(cam) : QList<KameraBicimi>();
    auto *bicimler = new QActionGroup(m_formatMenu);
    for (int i = 0; i < formats.size(); ++i) {
        QAction *a = m_formatMenu->addAction(formats[i].text());
        a->setCheckable(true);
        a->setChecked(i == m_source->format());
        bicimler->addAction(a);
        // Captures the camera index from when the menu was built, so a format action reopens that
        // same camera with format i.
        connect(a, &QAction::triggered, this, [this, cam, i] { m_source->open(cam, i); }, Qt::QueuedConnection);
    }
    m_kaynak->setEnabled(!cameras.isEmpty());
    m_format->setEnabled(!formats.isEmpty());
}

void TWebCamFormu::fotografiGoster(const QImage &image)
{
    m_foto->setPixmap(QPixmap::fromImage(image));
}

void TWebCamFormu::fotografCek()
{
    if (!m_source->hasFrame()) {
        m_bilgi->setText(u"Bilgi : Kameradan henüz görüntü gelmedi."_s);
        return;
    }
    // The frame is encoded and then decoded again, so the photo box shows the bytes that aktar
    // would store.
    const QByteArray jpeg = WebcamFoto::toJpeg(m_source->latestFrame());
    const QImage photo = QImage::fromData(jpeg, "JPG");
    // Either an empty encoding or bytes that do not decode count as failure.
    if (jpeg.isEmpty() || photo.isNull()) {
        // The photo taken before, if any, stays the one "Aktar" stores.
        AppMessages::warning(u"Kamera görüntüsü JPEG resme çevrilemedi! Tekrar deneyin."_s, QString(), this);
        return;
    }
    m_jpeg = jpeg;
    fotografiGoster(photo);
    m_aktar->setEnabled(true);
}

void TWebCamFormu::aktar()
{
    if (m_jpeg.isEmpty())
        return;
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    // No current trainee row gives an empty number, handled the same as a blank one.
    const QString tc = k->currentRow() >= 0 ? k->text(u"CuzdanTCKimlikNo"_s).trimmed() : QString();
    if (tc.isEmpty()) {
        AppMessages::warning(WebcamFoto::kimlikNoYokMesaji(), QString(), this);
        // Without an identity number nothing is stored: the form is told to clear its photo box
        // and the dialog closes.
        Q_EMIT resimKutusuTemizlensin();
        close();
        return;
    }
    // The photo goes to the trainee pictures dataset under the identity number, with the picture
    // folder from the session.
    const WebcamFoto::Sonuc r = WebcamFoto::transfer(*m_dm.ZQuery_kursiyerler_resimler, tc, m_jpeg, oturum().RESIM_YOLU);
    if (!r.stored) {
        // The photo stays in the dialog for another try.
        AppMessages::error(r.message, QString(), this);
        return;
    }
    // A stored photo can still carry a message; it is shown as a warning before the dialog closes.
    if (!r.message.isEmpty())
        AppMessages::warning(r.message, QString(), this);
    Q_EMIT resimAktarildi();
    close();
}
