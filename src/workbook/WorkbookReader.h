#pragma once

#include "workbook/SheetCell.h"

#include <QString>

// Reads the first worksheet of a workbook: .xlsx (Office Open XML) or the old binary
// .xls, told apart by their first bytes. A file beyond the limits below, or one that
// is not well formed, is refused with a Turkish message; nothing is guessed.
namespace WorkbookReader {

inline constexpr qint64 MaxFileBytes = 20LL * 1024 * 1024;
// Counted while a part is unpacked, so a small archive cannot expand without bound.
inline constexpr qint64 MaxPartBytes = 100LL * 1024 * 1024;
inline constexpr int MaxRows = 100000;

// Cells right of `maxColumns` are skipped, which bounds the memory a sheet takes.
bool readFirstSheet(const QString &path, SheetData *out, QString *error, int maxColumns = 64);

} // namespace WorkbookReader
