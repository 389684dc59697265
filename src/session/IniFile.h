#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// A Windows private-profile INI file: "[Section]" lines and "key=value" lines, names
// matched without regard to case. Every other line (comments, garbage) is kept as it
// is when the file is rewritten. QSettings is not used: it is case-sensitive and
// rewrites the whole file in its own layout.
class IniFile
{
public:
    using KeyValues = QList<std::pair<QString, QString>>;

    // Reads the file now; a missing file reads as empty.
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    // Missing file, section or key gives the default; a present key with an empty
    // value gives the empty text.
    QString read(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    bool contains(const QString &section, const QString &key) const;

    // Each write re-reads the file, changes it and replaces it on disk at once
    // (atomically), creating the folder when needed. Values that would break the
    // line structure (line breaks) are refused.
    bool write(const QString &section, const QString &key, const QString &value);
    // Several keys of one section in one replacement of the file: all or nothing.
    bool write(const QString &section, const KeyValues &values);

    // Why the last read of the file or the last write failed; empty when it did not.
    const QString &errorString() const { return m_error; }

private:
    std::optional<QString> find(const QString &section, const QString &key) const;
    bool load();
    bool save();
    void set(const QString &section, const QString &key, const QString &value);

    QString m_path;
    QStringList m_lines;
    QString m_error;
};
