#pragma once

#include <QList>
#include <functional>

class TfrmAnaForm;

// Each area of the program (trainees, money, invoices, ...) installs its commands,
// panels and navigation hooks into the main window through one function.
using AreaInstaller = std::function<void(TfrmAnaForm &)>;
QList<AreaInstaller> areaInstallers();
