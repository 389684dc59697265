#pragma once

#include <QString>

class Dataset;

// "&Excele At" of the exam-candidate list: the education authority's transfer workbook,
// its heading row taken from the template "Raporlar/MilliEgitimTransfer.xlsx" (or an
// older "MilliEgitimTransfer.xls"), then one row per candidate in the authority's
// sixteen columns. The template itself is only read.
namespace EducationTransfer {

// The template in the report folder, the .xlsx first; empty when neither exists.
QString findTemplate(const QString &reportFolder);

// False with a Turkish message, and no file, when the template cannot be read or the
// file cannot be written.
bool write(const Dataset &candidates, const QString &templatePath, const QString &target, QString *error);

} // namespace EducationTransfer
