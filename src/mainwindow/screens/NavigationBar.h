#pragma once

#include <QWidget>

class QButtonGroup;
class QStackedWidget;
class QVBoxLayout;
class QPushButton;
class QScrollArea;

// The navigation bar on the left: group buttons, with the panel of the selected group
// under them.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    QSize minimumSizeHint() const override;
    explicit NavigationBar(const QStringList &groups, QWidget *parent = nullptr);

    int activeGroup() const { return m_active; }
    // Selects a group; emits groupActivated even when it was already selected.
    void setActiveGroup(int index);
    void setGroupVisible(int index, bool visible);
    bool isGroupVisible(int index) const;
    void setGroupCaption(int index, const QString &caption);
    QString groupCaption(int index) const;
    // The control panel of a group (sub-items, calendar, search fields).
    void setGroupPanel(int index, QWidget *panel);
    QWidget *groupPanel(int index) const;
    QPushButton *groupButton(int index) const;
    int count() const;

Q_SIGNALS:
    void groupActivated(int index);

private:
    QList<QPushButton *> m_buttons;
    QButtonGroup *m_group;
    QStackedWidget *m_panels;
    QScrollArea *m_scroll = nullptr;
    QList<QWidget *> m_panelSlots;
    int m_active = -1;
};
