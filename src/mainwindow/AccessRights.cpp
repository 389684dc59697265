/*
 * Turns the four rights strings into lists of what to hide: commands by area, navigation groups by
 * index, pages and toolbars by caption, and money columns of the trainee list. The group indexes
 * follow the order of `CommandMap::navigationGroups`.
 */
#include "mainwindow/AccessRights.h"

using namespace Qt::StringLiterals;

bool AccessRights::commandHidden(const CommandDef &c) const
{
    // A command with `Area::None` is never hidden by area.
    switch (c.area) {
    case CommandDef::Area::Trainee:
        return traineeHidden();
    case CommandDef::Area::Accounting:
        return accountingHidden();
    case CommandDef::Area::Offer:
        return offersHidden();
    case CommandDef::Area::None:
        break;
    }
    return false;
}

QSet<int> AccessRights::hiddenNavigationGroups() const
{
    QSet<int> s;
    // 0 is "Kursiyer İşlemleri" and 4 "Evrak Defteri"; 1–3 are the accounting groups, 5–6 firms
    // and offers; 7 is never hidden.
    if (traineeHidden())
        s << 0 << 4;
    if (accountingHidden())
        s << 1 << 2 << 3;
    if (offersHidden())
        s << 5 << 6;
    return s;
}

QStringList AccessRights::hiddenPages() const
{
    QStringList p;
    if (traineeHidden())
        p << u"Kursiyer Listesi"_s << u"Evrak Defteri"_s;
    // Captions must match the page captions character for character, trailing spaces included.
    if (accountingHidden())
        p << u"Taksitler"_s << u"Kasa"_s << u"Faturalar  "_s;
    if (offersHidden())
        p << u"Firmalar"_s << u"Teklifler"_s;
    return p;
}

QStringList AccessRights::hiddenToolbars() const
{
    return traineeHidden() ? QStringList{u"Adres Defteri"_s} : QStringList();
}

QStringList AccessRights::hiddenTraineeColumns() const
{
    if (!accountingHidden())
        return {};
    // Seven fixed columns plus SinavUcreti1..5 and SinavUcretOdemeTarihi1..5, seventeen in all.
    QStringList c{u"SenetIcinNot"_s, u"KalanBakiye"_s, u"ToplamKursUcreti"_s, u"Pesinat"_s,
                  u"TaksitSayisi"_s, u"OdenenKursUcreti"_s, u"AlinanSertifikaUcreti"_s};
    for (int n = 1; n <= 5; ++n)
        c << u"SinavUcreti%1"_s.arg(n) << u"SinavUcretOdemeTarihi%1"_s.arg(n);
    return c;
}

int AccessRights::startGroup() const
{
    // With the trainee area visible the window starts on group 0.
    if (traineeHidden()) {
        if (!offersHidden())
            return 5;
        const QSet<int> hidden = hiddenNavigationGroups();
        // The trainee area and offers are hidden here: this gives 1 when accounting is visible,
        // otherwise 7, because group 7 is never hidden.
        for (int i = 0; i < 8; ++i)
            if (!hidden.contains(i))
                return i;
    }
    return 0;
}
