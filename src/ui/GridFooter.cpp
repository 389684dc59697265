/*
 * Paints one summary text per logical column in a box aligned with the view's header section,
 * clipped to the viewport. A tooltip shows the full text, which may be elided in the box. A right
 * click emits menuRequested with the column under the cursor. setTexts replaces all texts and
 * alignments at once and repaints.
 */
#include "ui/GridFooter.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QTreeView>

GridFooter::GridFooter(QTreeView *view, QWidget *parent) : HeaderStrip(view, parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize GridFooter::sizeHint() const
{
    // Font height plus room for the box's 2-pixel inset at the top and bottom.
    return QSize(100, fontMetrics().height() + 8);
}

void GridFooter::setTexts(const QHash<int, QString> &texts, const QHash<int, bool> &rightAligned)
{
    m_texts = texts;
    m_right = rightAligned;
    update();
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int left = viewportLeft();
    // Clipping keeps boxes from painting outside the viewport's horizontal extent.
    p.setClipRect(QRect(left, 0, viewportWidth(), height()));
    const QColor line = palette().mid().color();
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const QRect cell = sectionRect(it.key());
        // Columns with an empty section rectangle or no text draw nothing.
        if (cell.isEmpty() || it.value().isEmpty())
            continue;
        // The box is inset 1 pixel on each side and 2 pixels at the top and bottom inside the
        // section.
        const QRect box = cell.adjusted(1, 2, -1, -2);
        p.fillRect(box, palette().base());
        p.setPen(line);
        // The -1 keeps the outline inside the box, since drawRect's outline extends one pixel past
        // the right and bottom.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(palette().text().color());
        const QRect textRect = box.adjusted(4, 0, -4, 0);
        const Qt::Alignment align =
            (m_right.value(it.key()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // Long texts are elided to fit; the tooltip still shows the full text.
        p.drawText(textRect, align, fontMetrics().elidedText(it.value(), Qt::ElideRight, textRect.width()));
    }
}

void GridFooter::contextMenuEvent(QContextMenuEvent *event)
{
    const int logical = sectionAt(event->pos().x());
    // A click outside every section, where sectionAt returns a negative column, is ignored.
    if (logical >= 0)
        Q_EMIT menuRequested(logical, event->globalPos());
}

bool GridFooter::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // A position outside any section looks up no text, so the tooltip is hidden.
        const QString t = m_texts.value(sectionAt(help->pos().x()));
        if (t.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), t, this);
        // The tooltip event is consumed here in both cases.
        return true;
    }
    return HeaderStrip::event(event);
}
