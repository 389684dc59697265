#pragma once

#include <QDate>
#include <QString>
#include <functional>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Pieces shared by the navigation panels of the day-by-day lists (cash, document
// register): section titles, the calendar with "[ Bugüne Git ]", the view commands.
namespace PanelParts {

QLabel *sectionTitle(const QString &text, QWidget *parent);
// A calendar and "[ Bugüne Git ]" under it, added to `lay`; a click on a day, or on the
// button (which selects today first), calls `onDay` with that day.
QCalendarWidget *addDayCalendar(QVBoxLayout *lay, const QString &objectName, QWidget *parent,
                                const std::function<void(QDate)> &onDay);
// A flat, left-aligned command of a "Gösterim" list, added to `lay`.
QPushButton *addViewButton(QVBoxLayout *lay, const QString &caption, QWidget *parent);

} // namespace PanelParts
