#pragma once

#include <QString>

namespace AppInfo {
// Caption of the program's message boxes; also names the single-instance guard.
inline QString title()
{
    return QStringLiteral("Velunat Nefta 7 Programı V ");
}
} // namespace AppInfo
