#pragma once

#include <QFontMetrics>
#include <QScreen>
#include <QWidget>

// Makes a window wide enough for its caption: the window manager cuts a title that
// does not fit ("Taksitlendirme P..."). Its buttons and icon take about 140 pixels.
inline int widthForTitle(const QWidget *w)
{
    QFont titleFont = w->font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(w->windowTitle()) + 140;
}

inline void keepTitleInSight(QWidget *w)
{
    int need = widthForTitle(w);
    if (QScreen *screen = w->screen())
        need = qMin(need, screen->availableGeometry().width());
    if (w->width() < need) {
        w->setMinimumWidth(qMax(w->minimumWidth(), need));
        w->resize(need, w->height());
    }
}

// Puts a top-level window in the middle of its parent window (of its screen when it
// has none), kept inside the screen's free area.
inline void centreOverParent(QWidget *w)
{
    QScreen *screen = w->parentWidget() ? w->parentWidget()->screen() : w->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect over = w->parentWidget() ? w->parentWidget()->window()->frameGeometry() : area;
    QRect r(QPoint(), w->frameGeometry().size());
    r.moveCenter(over.center());
    if (area.isValid()) {
        r.moveLeft(qBound(area.left(), r.left(), qMax(area.left(), area.right() - r.width() + 1)));
        r.moveTop(qBound(area.top(), r.top(), qMax(area.top(), area.bottom() - r.height() + 1)));
    }
    w->move(r.topLeft());
}

// Gives a window the size it would like, but no more than the screen's free area
// leaves beside the window manager's title bar and frame (office laptops have
// 1366x768): a window taller than that hides its lower buttons.
inline void resizeWithinScreen(QWidget *w, QSize wanted)
{
    if (QScreen *screen = w->screen()) {
        const QSize frame = w->frameGeometry().size() - w->geometry().size();
        const QSize decoration(qMax(frame.width(), 8), qMax(frame.height(), 40));
        wanted = wanted.boundedTo(screen->availableGeometry().size() - decoration);
    }
    w->resize(wanted);
}

// Brings a window that is not modal (say, the registration form) in front of a modal
// dialog that asked for it, usable, and returns when it is closed: while the dialog
// waits in its own loop, it would block every window that is not modal over it.
void runOverModalDialog(QWidget *window);
