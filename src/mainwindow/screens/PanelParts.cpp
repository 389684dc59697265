/*
 * Small builder functions for the navigation panels: each creates widgets with the given parent,
 * adds them to the given layout and, where needed, wires their signals. addDayCalendar ties both a
 * calendar and a today button to the same callback.
 */
#include "mainwindow/screens/PanelParts.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace PanelParts {

QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    // Bold comes from rich text, which QLabel detects from the markup.
    return new QLabel(u"<b>%1</b>"_s.arg(text), parent);
}

QCalendarWidget *addDayCalendar(QVBoxLayout *lay, const QString &objectName, QWidget *parent,
                                const std::function<void(QDate)> &onDay)
{
    auto *calendar = new QCalendarWidget(parent);
    calendar->setObjectName(objectName);
    lay->addWidget(calendar);
    auto *today = new QPushButton(u"[ Bugüne Git ]"_s, parent);
    lay->addWidget(today);
    // onDay is copied into the connection, and the parent as context drops the connection when the
    // parent is destroyed.
    QObject::connect(calendar, &QCalendarWidget::clicked, parent, onDay);
    // setSelectedDate does not emit clicked, so onDay is called here directly with the same day.
    QObject::connect(today, &QPushButton::clicked, parent, [calendar, onDay] {
        calendar->setSelectedDate(QDate::currentDate());
        onDay(QDate::currentDate());
    });
    return calendar;
}

QPushButton *addViewButton(QVBoxLayout *lay, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setFlat(true);
    b->setStyleSheet(u"text-align: left;"_s);
    lay->addWidget(b);
    return b;
}

} // namespace PanelParts
