#pragma once

#include <QString>
#include <optional>

// Where an archive entry may be written: a path relative to the target folder with
// '/' between its parts. An entry that is absolute, carries a drive or stream name,
// or climbs out with "..", has no such path and is refused (Zip Slip).
class EntryPath
{
public:
    // The cleaned relative path, or nothing for an entry that would leave the folder.
    static std::optional<QString> relative(const QString &storedName);
    // Stored names ending in a separator are folders.
    static bool isDirectory(const QString &storedName);
};
