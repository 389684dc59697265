#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Every command of the main window: where it sits, its caption and its guards. The
// screens build the ribbon and toolbars from this table, so rights and captions are
// decided in one place and can be checked without a display.
struct CommandDef
{
    enum class Kind { Button, Toggle, Radio, Label };
    // Which business area hides the command (the user's area rights).
    enum class Area { None, Trainee, Accounting, Offer };

    QString id;
    QString caption;
    QString tab;     // ribbon tab, or "" for context toolbars
    QString group;   // ribbon group or toolbar name
    QString menu;    // sub-menu caption, or ""
    QString icon;    // theme icon name
    Kind kind = Kind::Button;
    bool rightsGuard = false;         // refused for restricted users
    bool maintenancePassword = false; // asks for the maintenance password
    Area area = Area::None;
    bool inert = false; // carries no command by design
};

namespace CommandMap {

// Ribbon tabs in order.
QStringList tabs();
// Navigation groups in order (index 0 to 7).
QStringList navigationGroups();
const QList<CommandDef> &commands();
const CommandDef *find(const QString &id);
// Commands of one ribbon tab or toolbar, in order.
QList<const CommandDef *> ofTab(const QString &tab);
QList<const CommandDef *> ofToolbar(const QString &toolbar);

} // namespace CommandMap
