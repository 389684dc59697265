/*
 * Builds the non-modal progress window of an archive operation and ties it to a shared
 * OperationProgress: fileChanged drives the file label and the file gauge, and overallChanged goes
 * straight to the overall gauge, both gauges running from 0 to 100. The owner calls begin before
 * an operation to reset and centre the window, and end afterwards to hide it. Cancelling, by
 * button or by the close box, only asks the OperationProgress to cancel and disables the button.
 * The window itself stays up until end.
 */
#include "backup/screens/TfrmProgress.h"

#include "backup/OperationProgress.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmProgress::TfrmProgress(OperationProgress *progress, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_progress(progress)
{
    setObjectName(u"frmProgress"_s);
    setWindowTitle(u"İşlem Adımları Uygulanıyor..."_s);

    m_lbFile = new QLabel(this);
    m_lbFile->setObjectName(u"lbFile"_s);
    m_lbFile->setMinimumWidth(380);
    m_gFile = new QProgressBar(this);
    m_gFile->setObjectName(u"gFile"_s);
    m_gFile->setRange(0, 100);
    m_gOverall = new QProgressBar(this);
    m_gOverall->setObjectName(u"gOverall"_s);
    m_gOverall->setRange(0, 100);
    m_btCancel = new QPushButton(u"&İptal"_s, this);
    m_btCancel->setObjectName(u"btCancel"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lbFile);
    layout->addWidget(m_gFile);
    layout->addWidget(m_gOverall);
    layout->addLayout(buttons);
    // The width is at least 420 pixels, or the layout's own hint if wider. Expanding against a
    // height of 0 leaves the hinted height as it is.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

    // Cancel is only a request, so the button goes grey to keep a second click from repeating it.
    // begin enables it again for the next operation.
    connect(m_btCancel, &QPushButton::clicked, this, [this] {
        m_progress->requestCancel();
        m_btCancel->setEnabled(false);
    });
    connect(m_progress, &OperationProgress::fileChanged, this, &TfrmProgress::showFile);
    connect(m_progress, &OperationProgress::overallChanged, m_gOverall, &QProgressBar::setValue);
}

void TfrmProgress::showFile(const QString &name, int percent)
{
    // Eliding in the middle to the label's current width keeps both the start of a long path and
    // its file name visible, and the tooltip carries the full text.
    m_lbFile->setText(m_lbFile->fontMetrics().elidedText(name, Qt::ElideMiddle, m_lbFile->width()));
    m_lbFile->setToolTip(name);
    m_gFile->setValue(percent);
}

void TfrmProgress::begin()
{
    m_gFile->setValue(0);
    m_gOverall->setValue(0);
    m_lbFile->clear();
    m_btCancel->setEnabled(true);
    // Subtracting the window's own centre from the centre of the screen's free area gives the
    // top-left corner that centres it. With no primary screen the window keeps its last position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
}

void TfrmProgress::end()
{
    hide();
}

void TfrmProgress::closeEvent(QCloseEvent *event)
{
    // The window goes away with its operation; its close box asks to cancel.
    m_progress->requestCancel();
    m_btCancel->setEnabled(false);
    // Ignoring the event keeps the window open, so it hides only through end.
    event->ignore();
}
