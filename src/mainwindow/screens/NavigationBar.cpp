/*
 * Builds a column of checkable group buttons that share one exclusive QButtonGroup, with a
 * QStackedWidget of panel slots under them, all inside a scroll area that only scrolls vertically.
 * Button i, stacked slot i and group id i share the same index, so count(), taken from m_buttons,
 * bounds every accessor. A click reaches setActiveGroup through idClicked; it checks the button,
 * switches the stack and emits groupActivated. setGroupPanel fills a slot's layout and deletes
 * whatever the slot held before.
 */
#include "mainwindow/screens/NavigationBar.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

NavigationBar::NavigationBar(const QStringList &groups, QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)), m_panels(new QStackedWidget)
{
    setObjectName(u"dxNavBar1"_s);
    // Buttons and panel scroll together when the window is shorter than they are,
    // so the main window fits a 768-pixel screen.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"navScroll"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *lay = new QVBoxLayout(content);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    m_group->setExclusive(true);
    // Index i ties the button's group id, m_buttons[i] and m_panelSlots[i] together; for example,
    // three captions give ids 0 to 2 and stack pages 0 to 2.
    for (int i = 0; i < groups.size(); ++i) {
        auto *b = new QPushButton(groups[i]);
        b->setObjectName(u"NavGroupButton"_s);
        b->setCheckable(true);
        b->setMinimumHeight(28);
        m_group->addButton(b, i);
        m_buttons.append(b);
        lay->addWidget(b);
        // Each group gets an empty slot widget with its own layout, so setGroupPanel can later
        // swap the contents without changing the stack indices.
        auto *slot = new QWidget;
        auto *slotLayout = new QVBoxLayout(slot);
        slotLayout->setContentsMargins(2, 2, 2, 2);
        m_panelSlots.append(slot);
        m_panels->addWidget(slot);
    }
    // Stretch factor 1 gives the panel the height left over below the buttons.
    lay->addWidget(m_panels, 1);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);
    // idClicked passes the button id, which is the index given to addButton.
    connect(m_group, &QButtonGroup::idClicked, this, &NavigationBar::setActiveGroup);
}

int NavigationBar::count() const
{
    return int(m_buttons.size());
}

void NavigationBar::setActiveGroup(int index)
{
    // Out-of-range indices, including any index on a bar with no groups, are ignored without
    // emitting.
    if (index < 0 || index >= count())
        return;
    m_active = index;
    m_buttons[index]->setChecked(true);
    m_panels->setCurrentIndex(index);
    Q_EMIT groupActivated(index);
}

void NavigationBar::setGroupVisible(int index, bool visible)
{
    if (index >= 0 && index < count())
        m_buttons[index]->setVisible(visible);
}

bool NavigationBar::isGroupVisible(int index) const
{
    // Uses isHidden rather than isVisible, so a button counts as shown by its own flag even while
    // the bar itself is off screen.
    return index >= 0 && index < count() && !m_buttons[index]->isHidden();
}

void NavigationBar::setGroupCaption(int index, const QString &caption)
{
    if (index >= 0 && index < count())
        m_buttons[index]->setText(caption);
}

QString NavigationBar::groupCaption(int index) const
{
    return index >= 0 && index < count() ? m_buttons[index]->text() : QString();
}

void NavigationBar::setGroupPanel(int index, QWidget *panel)
{
    if (index < 0 || index >= count())
        return;
    QLayout *l = m_panelSlots[index]->layout();
    // Previous contents are deleted, so the slot takes ownership of the new panel and the old
    // panel must not be used afterwards.
    while (QLayoutItem *item = l->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    l->addWidget(panel);
    updateGeometry(); // the splitter that holds the bar learns the panel's width
}

QWidget *NavigationBar::groupPanel(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    // After setGroupPanel the slot holds one item, so item 0 is the panel; a slot never filled
    // gives nullptr.
    QLayoutItem *item = m_panelSlots[index]->layout()->itemAt(0);
    return item ? item->widget() : nullptr;
}

QPushButton *NavigationBar::groupButton(int index) const
{
    return index >= 0 && index < count() ? m_buttons[index] : nullptr;
}

QSize NavigationBar::minimumSizeHint() const
{
    // As wide as the open panel plus the scroll bar, so nothing is cut at the right.
    QSize s = QWidget::minimumSizeHint().expandedTo(QSize(190, 0));
    // Example: content wanting 200 px and a 15 px scroll bar give 217, which is above the 190
    // floor.
    if (QWidget *content = m_scroll->widget())
        s.setWidth(std::max(s.width(), content->minimumSizeHint().width() +
                                           m_scroll->verticalScrollBar()->sizeHint().width() + 2));
    return s;
}
