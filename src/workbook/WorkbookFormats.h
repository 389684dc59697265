#pragma once

#include "workbook/SheetCell.h"

#include <QString>

// The two file formats behind WorkbookReader; the size of the file is checked before.
bool readXlsxFirstSheet(const QString &path, SheetData *out, QString *error, int maxColumns);
bool readXlsFirstSheet(const QString &path, SheetData *out, QString *error, int maxColumns);
