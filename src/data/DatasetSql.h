#pragma once

#include <QString>
#include <QStringList>

// SQL text helpers the parts of Dataset share (Dataset.cpp, DatasetParams.cpp,
// DatasetSideCompute.cpp, DatasetWriter.cpp); not for use outside data/.
namespace DatasetSql {

// The statement with its named parameters (":name") as positional ones ("?"), the
// names in order into `names`; quoted text is left alone. One name may stand in
// several places.
QString toPositional(const QString &sql, QStringList &names);
// A table or column name quoted for MariaDB.
QString quoted(const QString &identifier);
// Tables of this program named after FROM or JOIN, in order of appearance, each once.
QStringList tablesOf(const QString &sql);

} // namespace DatasetSql
