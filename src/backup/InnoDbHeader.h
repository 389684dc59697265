#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// What the first bytes of a table file tell about the table, enough to see whether
// a table file of a database-folder archive still belongs to the server's
// dictionary: the space id of an InnoDB tablespace changes whenever the table is
// created or rebuilt (ALTER TABLE ... FORCE, OPTIMIZE TABLE, TRUNCATE).
namespace InnoDbHeader {

// Bytes of a file's start the functions below need.
constexpr int HeaderSize = 64;

// The space id of an .ibd file's first page; none for a file that is no tablespace
// (too short, never written, or the two copies of the id disagree).
std::optional<quint32> spaceId(const QByteArray &start);
// True for the definition file (.frm) of an InnoDB table.
bool isInnoDbDefinition(const QByteArray &start);

} // namespace InnoDbHeader
