#pragma once

#include <QScreen>
#include <QWidget>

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
