#pragma once

#include "mainwindow/CommandMap.h"

#include <QSet>
#include <QString>
#include <QStringList>

// What the logged-in user may see and do. The area rights hide only when they are
// exactly "Hayır"; any right level other than "Kısıtlı" is not restricted.
struct AccessRights
{
    QString yazmaIzni;
    QString kursiyerIzni;
    QString muhasebeIzni;
    QString teklifIzni;

    bool restricted() const { return yazmaIzni == QStringLiteral("Kısıtlı"); }
    bool traineeHidden() const { return kursiyerIzni == QStringLiteral("Hayır"); }
    bool accountingHidden() const { return muhasebeIzni == QStringLiteral("Hayır"); }
    bool offersHidden() const { return teklifIzni == QStringLiteral("Hayır"); }

    bool commandHidden(const CommandDef &c) const;
    // Navigation groups (indexes 0..7) the user does not see.
    QSet<int> hiddenNavigationGroups() const;
    // Pages by caption ("Kursiyer Listesi", "Evrak Defteri", "Taksitler", ...).
    QStringList hiddenPages() const;
    QStringList hiddenToolbars() const;
    // Money columns of the trainee list.
    QStringList hiddenTraineeColumns() const;
    // The group the window starts on: "Firmalar" for users without the trainee area,
    // the first visible group otherwise.
    int startGroup() const;
};
