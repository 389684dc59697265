/*
 * Keeps a strip's cells aligned with a tree view's header. Header, scroll-bar and geometry events
 * all funnel into scheduleLayout, which coalesces them into one layoutSections call on the next
 * event-loop pass. Subclasses draw their cells or place child widgets from sectionRect and
 * sectionAt, which turn header positions into this widget's coordinates.
 */
#include "ui/HeaderStrip.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

HeaderStrip::HeaderStrip(QTreeView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    QHeaderView *h = view->header();
    connect(h, &QHeaderView::sectionResized, this, &HeaderStrip::scheduleLayout);
    connect(h, &QHeaderView::sectionMoved, this, &HeaderStrip::scheduleLayout);
    connect(h, &QHeaderView::geometriesChanged, this, &HeaderStrip::scheduleLayout);
    connect(h, &QHeaderView::sectionCountChanged, this, &HeaderStrip::scheduleLayout);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &HeaderStrip::scheduleLayout);
    // Resizing or moving the viewport shifts columns without any header signal, so both the
    // viewport and the view are watched.
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
}

QHeaderView *HeaderStrip::header() const
{
    return m_view->header();
}

void HeaderStrip::scheduleLayout()
{
    // Many header signals come in bursts (a whole layout applied at once).
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before layoutSections runs, so signals raised during the layout
        // schedule another pass instead of being lost.
        m_layoutPending = false;
        layoutSections();
    });
}

int HeaderStrip::viewportLeft() const
{
    const QWidget *vp = m_view->viewport();
    // Both positions are mapped to the shared top-level window, so the strip and the view may sit
    // in different parent widgets.
    return vp->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
}

int HeaderStrip::viewportWidth() const
{
    return m_view->viewport()->width();
}

QRect HeaderStrip::sectionRect(int logical) const
{
    const QHeaderView *h = header();
    if (logical < 0 || logical >= h->count() || h->isSectionHidden(logical))
        return {};
    // sectionViewportPosition already includes horizontal scrolling, so a scrolled-out column can
    // get a negative x.
    return QRect(viewportLeft() + h->sectionViewportPosition(logical), 0, h->sectionSize(logical), height());
}

int HeaderStrip::sectionAt(int x) const
{
    const int vx = x - viewportLeft();
    // An x outside the viewport gives -1. Inside it, logicalIndexAt still gives -1 past the last
    // column.
    if (vx < 0 || vx >= viewportWidth())
        return -1;
    return header()->logicalIndexAt(vx);
}

bool HeaderStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show)
        scheduleLayout();
    // Nothing is consumed; the watched widgets still receive every event.
    return QWidget::eventFilter(watched, event);
}

void HeaderStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scheduleLayout();
}
