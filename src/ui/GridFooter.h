#pragma once

#include "ui/HeaderStrip.h"

#include <QHash>

// The footer band under a grid's data: one summary text per column, lined up with
// the column. A right click asks for the column's summary menu.
class GridFooter : public HeaderStrip
{
    Q_OBJECT
public:
    explicit GridFooter(QTreeView *view, QWidget *parent = nullptr);

    // Texts by logical column; numbers are right-aligned.
    void setTexts(const QHash<int, QString> &texts, const QHash<int, bool> &rightAligned);
    QString text(int logical) const { return m_texts.value(logical); }
    QSize sizeHint() const override;

Q_SIGNALS:
    void menuRequested(int logicalColumn, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;

private:
    QHash<int, QString> m_texts;
    QHash<int, bool> m_right;
};
