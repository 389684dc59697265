#pragma once

#include <QString>

class TDataModule1;

// Lists the main window opens for itself, each a query on a shared dataset of the
// data module, set and opened.

// `ZQuery_Kurum`: the institution's row.
bool openInstitution(TDataModule1 &dm);
// `ZQuery_Evrak_Defteri`: the document register of one direction ("Gelen", "Giden").
bool openDocumentRegister(TDataModule1 &dm, const QString &direction);
