#pragma once

#include "finance/FaturaArama.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDataModule1;

// Lists the main window opens for itself, each a query on a shared dataset of the
// data module, set and opened.

// `ZQuery_Kurum`: the institution's row.
bool openInstitution(TDataModule1 &dm);

// `ZQuery_Evrak_Defteri`: the document register of one direction ("Gelen", "Giden"),
// every row for "Tümü".
bool openDocumentRegister(TDataModule1 &dm, const QString &direction);
// The register rows of one day, of the direction unless it is "Tümü".
bool openDocumentRegisterOfDay(TDataModule1 &dm, const QDate &day, const QString &direction);

// The register's search: like the cash search, a column chosen from a fixed list
// and a value (or, for "Tarih", two dates), within the direction shown.
namespace DocumentSearch {
QStringList columns();
// The searched column of `evrak_defteri`; empty for anything not in the list.
QString column(const QString &choice);
bool isDate(const QString &choice);
bool run(TDataModule1 &dm, const QString &choice, const QString &value, FaturaArama::Kip mode, const QDate &from,
         const QDate &to, const QString &direction);
} // namespace DocumentSearch
