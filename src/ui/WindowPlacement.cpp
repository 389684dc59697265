#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>

namespace {

// Ends a loop when the window it watches is hidden or goes away.
class HideWatch : public QObject
{
public:
    HideWatch(QWidget *w, QEventLoop &loop) : m_loop(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide)
            m_loop.quit();
        return false;
    }

private:
    QEventLoop &m_loop;
};

} // namespace

void runOverModalDialog(QWidget *window)
{
    if (!window)
        return;
    QPointer<QWidget> w(window);
    // Modality can change only while the window is hidden.
    w->hide();
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->raise();
    w->activateWindow();
    QEventLoop loop;
    HideWatch watch(w, loop);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (w->isVisible())
        loop.exec();
    if (w) {
        w->removeEventFilter(&watch);
        const bool visible = w->isVisible();
        w->hide();
        w->setWindowModality(Qt::NonModal);
        if (visible)
            w->show();
    }
}
