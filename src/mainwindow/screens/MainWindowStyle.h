#pragma once

#include <QString>

// Style sheets of the three colour schemes "Blue", "Black" and "Silver".
namespace MainWindowStyle {
QString sheet(const QString &scheme);
}
