#pragma once

#include <QTabWidget>

class QAction;
class QHBoxLayout;
class QMenu;

// A ribbon: tabs of captioned groups holding large buttons; a group may hold drop-down
// buttons whose menu lists further commands.
class Ribbon : public QTabWidget
{
    Q_OBJECT
public:
    explicit Ribbon(QWidget *parent = nullptr);

    void addRibbonTab(const QString &caption);
    // Adds a large button to the group (created on first use) of a tab.
    void addAction(const QString &tab, const QString &group, QAction *action);
    // Adds an action to the drop-down button `menu` of the group.
    void addMenuAction(const QString &tab, const QString &group, const QString &menu, QAction *action,
                       const QIcon &menuIcon);
    int tabIndex(const QString &caption) const;
    // Hides a drop-down button whose menu items are all hidden.
    void updateMenuButtons();

private:
    QHBoxLayout *groupLayout(const QString &tab, const QString &group);

    QHash<QString, QWidget *> m_tabs;
    QHash<QString, QHBoxLayout *> m_groups;
    QHash<QString, QMenu *> m_menus;
};
