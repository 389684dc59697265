#pragma once

#include <QByteArray>

// A passport photo stand-in (150x200 PNG), different for every n.
QByteArray passportPhotoPng(int n);
