#pragma once

#include "mainwindow/CommandMap.h"

#include <QSet>
#include <QString>
#include <QStringList>

// What the logged-in user may see and do. Rights fail closed: only an exact
// "Yönetici" is unrestricted and only an exact "Evet" opens an area (stored rows
// were given explicit values when this became the rule).
struct AccessRights
{
    QString yazmaIzni;
    QString kursiyerIzni;
    QString muhasebeIzni;
    QString teklifIzni;

    bool restricted() const { return yazmaIzni != QStringLiteral("Yönetici"); }
    bool traineeHidden() const { return kursiyerIzni != QStringLiteral("Evet"); }
    bool accountingHidden() const { return muhasebeIzni != QStringLiteral("Evet"); }
    bool offersHidden() const { return teklifIzni != QStringLiteral("Evet"); }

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
