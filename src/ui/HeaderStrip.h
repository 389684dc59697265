#pragma once

#include <QWidget>

class QHeaderView;
class QTreeView;

// A band above or below a grid whose cells line up with the view's columns, following
// column moves, resizes, hiding and horizontal scrolling.
class HeaderStrip : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderStrip(QTreeView *view, QWidget *parent = nullptr);

protected:
    QTreeView *view() const { return m_view; }
    QHeaderView *header() const;
    // Left edge of the view's viewport in this widget's coordinates.
    int viewportLeft() const;
    int viewportWidth() const;
    // Cell of a column in this widget's coordinates; empty when hidden.
    QRect sectionRect(int logical) const;
    // Column under an x position of this widget; -1 when none.
    int sectionAt(int x) const;
    virtual void layoutSections() { update(); }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void scheduleLayout();
    QTreeView *m_view;
    bool m_layoutPending = false;
};
