/*
 * The splash window, also used as the about box: a text placeholder, a full progress bar and a
 * version line. On each showing it is replaced by resim.jpg from the program folder when that file
 * loads. Releasing the mouse over the picture closes the window.
 */
#include "session/screens/TAcilisFormu.h"

#include "ui/WindowPlacement.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TAcilisFormu::TAcilisFormu(const QString &programKlasoru, QWidget *parent)
    : QDialog(parent, Qt::SplashScreen), m_programKlasoru(programKlasoru)
{
    setObjectName(u"TAcilisFormu"_s);
    setWindowTitle(u"Açılış Ekranı"_s);
    // With delete-on-close off, closing only hides the window, so the same instance can be shown
    // again as the about box.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *lay = new QVBoxLayout(this);
    m_picture = new QLabel(this);
    m_picture->setMinimumSize(420, 220);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setText(u"<div style='font-size:22pt;font-weight:bold;color:#1f4e8c'>Velunat Nefta 7</div>"
                       u"<div style='font-size:11pt;color:#555'>Kurs Otomasyon Programı</div>"_s);
    m_picture->installEventFilter(this);
    auto *bar = new QProgressBar(this);
    bar->setRange(0, 100);
    bar->setValue(100);
    bar->setTextVisible(false);
    bar->setMaximumHeight(10);
    auto *notice = new QLabel(u"Velunat Yazılım tarafından geliştirilmiştir. Yükleniyor..."_s, this);
    auto *version = new QLabel(u"Versiyon : 8.2"_s, this);
    version->setAlignment(Qt::AlignRight);
    lay->addWidget(m_picture);
    lay->addWidget(bar);
    lay->addWidget(notice);
    lay->addWidget(version);
    setStyleSheet(u"TAcilisFormu { background: white; border: 1px solid #8aa4c8; }"_s);
}

void TAcilisFormu::showEvent(QShowEvent *e)
{
    const QString path = QDir(m_programKlasoru).filePath(u"resim.jpg"_s);
    QPixmap pic;
    // When the picture is missing or unreadable, the text placeholder stays and the window keeps
    // its size and place.
    if (pic.load(path)) {
        // The picture is fitted within 520×320 with its proportions kept.
        m_picture->setPixmap(pic.scaled(QSize(520, 320), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // The window was sized for the text placeholder.
        resize(sizeHint());
        centreOverParent(this);
    }
    QDialog::showEvent(e);
}

bool TAcilisFormu::eventFilter(QObject *watched, QEvent *event)
{
    // Only a release on the picture closes the window, and the event is consumed. Everything else
    // takes the normal route.
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
