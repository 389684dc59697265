/*
 * Builds a tabbed ribbon in which each tab page is a horizontal row of framed groups ending in a
 * stretch, and each group holds large tool buttons above a caption. Tabs, groups and drop-down
 * menus are looked up in three hashes keyed by caption. Repeated calls with the same names
 * therefore reuse them, and groups appear in order of first use. updateMenuButtons recomputes
 * drop-down visibility and is called after action visibility changes.
 */
#include "mainwindow/screens/Ribbon.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Ribbon::Ribbon(QWidget *parent) : QTabWidget(parent)
{
    setObjectName(u"dxRibbon1"_s);
    setDocumentMode(true);
    // The fixed vertical policy keeps the ribbon at its hint height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Ribbon::addRibbonTab(const QString &caption)
{
    auto *page = new QWidget;
    auto *lay = new QHBoxLayout(page);
    lay->setContentsMargins(4, 2, 4, 2);
    lay->setSpacing(2);
    // The trailing stretch keeps the groups packed to the left; groupLayout inserts new groups
    // before it.
    lay->addStretch();
    // The hash holds one page per caption; adding a caption again points the entry at the newest
    // page.
    m_tabs.insert(caption, page);
    QTabWidget::addTab(page, caption);
}

int Ribbon::tabIndex(const QString &caption) const
{
    // An unknown caption gives a null page, for which indexOf returns -1.
    return indexOf(m_tabs.value(caption));
}

QHBoxLayout *Ribbon::groupLayout(const QString &tab, const QString &group)
{
    // The unit separator joins tab and group, so, for example, "A"+"BC" and "AB"+"C" give
    // different keys.
    const QString key = tab + u'\x1f' + group;
    if (QHBoxLayout *l = m_groups.value(key))
        return l;
    QWidget *page = m_tabs.value(tab);
    // A group on an unknown tab creates that tab first.
    if (!page) {
        addRibbonTab(tab);
        page = m_tabs.value(tab);
    }
    auto *frame = new QFrame;
    frame->setObjectName(u"RibbonGroup"_s);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(3, 2, 3, 1);
    v->setSpacing(0);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    v->addLayout(buttons, 1);
    auto *caption = new QLabel(group);
    caption->setObjectName(u"RibbonGroupCaption"_s);
    caption->setAlignment(Qt::AlignCenter);
    v->addWidget(caption);
    auto *pageLayout = static_cast<QHBoxLayout *>(page->layout());
    // count() - 1 is the trailing stretch, so the frame goes just before it.
    pageLayout->insertWidget(pageLayout->count() - 1, frame);
    m_groups.insert(key, buttons);
    return buttons;
}

static QToolButton *bigButton()
{
    auto *b = new QToolButton;
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(28, 28));
    b->setAutoRaise(true);
    b->setMinimumWidth(56);
    // Expanding vertically lets the buttons fill the group's height.
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return b;
}

void Ribbon::addAction(const QString &tab, const QString &group, QAction *action)
{
    QToolButton *b = bigButton();
    b->setDefaultAction(action);
    groupLayout(tab, group)->addWidget(b);
}

void Ribbon::addMenuAction(const QString &tab, const QString &group, const QString &menu, QAction *action,
                           const QIcon &menuIcon)
{
    // Menu buttons are keyed by tab, group and menu caption, so the same menu name can appear in
    // different groups.
    const QString key = tab + u'\x1f' + group + u'\x1f' + menu;
    QMenu *m = m_menus.value(key);
    if (!m) {
        QToolButton *b = bigButton();
        m = new QMenu(b);
        b->setMenu(m);
        // InstantPopup opens the menu on any click, because the button has no action of its own.
        b->setPopupMode(QToolButton::InstantPopup);
        b->setText(menu);
        b->setIcon(menuIcon);
        // A dynamic property, which style sheets can use as a selector.
        b->setProperty("ribbonMenu", true);
        groupLayout(tab, group)->addWidget(b);
        m_menus.insert(key, m);
    }
    m->addAction(action);
}

void Ribbon::updateMenuButtons()
{
    for (QMenu *m : std::as_const(m_menus)) {
        bool any = false;
        for (QAction *a : m->actions())
            any = any || a->isVisible();
        // The menu's parent is the button it was created with in addMenuAction; a menu whose items
        // are all hidden, or that has no items, leaves its button hidden.
        if (auto *b = qobject_cast<QToolButton *>(m->parentWidget()))
            b->setVisible(any);
    }
}
