/*
 * Reads and rewrites an INI file line by line, so comments and unknown lines survive a rewrite.
 * `load` keeps the file as a list of raw lines, and `find` and `set` parse each line again with
 * `parse` on every call. Public writes check names and values first, re-read the file, apply each
 * key with `set`, and replace the file atomically through `save`. If the save fails, the in-memory
 * lines go back to what was read from disk.
 */
#include "session/IniFile.h"

#include "session/SettingsText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// Classification of one raw line: `Other` covers blank lines, ';' comments, unclosed '[' lines and
// lines without a key.
struct Line
{
    enum Kind { Other, Section, Key } kind = Other;
    QString name;
    QString value;
};

// Section names are trimmed inside the brackets, so "[ A ]" gives "A". Key names are trimmed, but
// values are kept exactly as written after the first '=': "k = v " gives key "k" and value " v ".
Line parse(const QString &text)
{
    Line line;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';'))
        return line;
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        // `close > 0` also accepts "[]" (empty name); a line like "[abc" with no ']' stays
        // `Other`.
        if (close > 0) {
            line.kind = Line::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        }
        return line;
    }
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0)
        return line;
    const QString key = text.left(eq).trimmed();
    if (key.isEmpty())
        return line;
    line.kind = Line::Key;
    line.name = key;
    line.value = text.mid(eq + 1);
    return line;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool breaksLine(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

bool validSection(const QString &section)
{
    // A ']' in a section name would end the bracket early when the line is parsed back.
    return !section.trimmed().isEmpty() && !breaksLine(section) && !section.contains(u']');
}

bool validKey(const QString &key)
{
    const QString trimmed = key.trimmed();
    // Keys must not contain '=' and must not start like a comment or a section line, or the
    // written line would parse as something else.
    return !trimmed.isEmpty() && !breaksLine(key) && !key.contains(u'=') && !trimmed.startsWith(u';') &&
           !trimmed.startsWith(u'[');
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    load();
}

// A missing file is a success with no lines; only an open failure sets the error.
bool IniFile::load()
{
    m_lines.clear();
    m_error.clear();
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QString text = SettingsText::decode(file.readAll());
    m_lines = text.split(u'\n');
    // A file that ends with a newline splits into one extra empty element, which is dropped so the
    // next save does not add a blank line.
    if (!m_lines.isEmpty() && m_lines.constLast().isEmpty())
        m_lines.removeLast();
    for (QString &line : m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return true;
}

std::optional<QString> IniFile::find(const QString &section, const QString &key) const
{
    bool inSection = false;
    for (const QString &text : m_lines) {
        const Line line = parse(text);
        if (line.kind == Line::Section) {
            // Like the Windows profile functions, only the first section of a name counts.
            if (inSection)
                break;
            // Key lines before the first section never match, since `inSection` starts false.
            inSection = sameName(line.name, section);
        } else if (line.kind == Line::Key && inSection && sameName(line.name, key)) {
            return line.value;
        }
    }
    return std::nullopt;
}

QString IniFile::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    return find(section, key).value_or(defaultValue);
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return find(section, key).has_value();
}

// Changes a key in place if it is already in the first matching section. Otherwise the key is
// added just after that section's last key line, or right after the header if the section has no
// keys, or as a new section at the end. Example: lines "[A]", "x=1", ";c", "[B]" with a new key y
// in A give "[A]", "x=1", "y=1", ";c", "[B]".
void IniFile::set(const QString &section, const QString &key, const QString &value)
{
    qsizetype sectionLine = -1;
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line line = parse(m_lines.at(i));
        if (line.kind == Line::Section) {
            if (sectionLine >= 0)
                break;
            if (sameName(line.name, section)) {
                sectionLine = i;
                insertAt = i + 1;
            }
        } else if (line.kind == Line::Key && sectionLine >= 0) {
            if (sameName(line.name, key)) {
                // Keep the key as it is spelled in the file.
                const QString &old = m_lines.at(i);
                // Everything up to and including the first '=' is kept, so " Key =old" becomes "
                // Key =new".
                m_lines[i] = old.left(old.indexOf(u'=') + 1) + value;
                return;
            }
            // Only key lines move the insertion point, so comments and blank lines after a
            // section's last key stay after the new key.
            insertAt = i + 1;
        }
    }
    if (sectionLine < 0) {
        m_lines.append(u'[' + section + u']');
        m_lines.append(key + u'=' + value);
        return;
    }
    m_lines.insert(insertAt, key + u'=' + value);
}

bool IniFile::save()
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        m_error = u"Klasör oluşturulamadı: %1"_s.arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    QString text;
    // Every line gets CR LF, including the last, so the file always ends with a line break.
    for (const QString &line : std::as_const(m_lines))
        text += line + u"\r\n"_s;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QByteArray bytes = SettingsText::encode(text);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

bool IniFile::write(const QString &section, const QString &key, const QString &value)
{
    return write(section, KeyValues{{key, value}});
}

bool IniFile::write(const QString &section, const KeyValues &values)
{
    // All names and values are checked before anything is read or changed, so one bad key leaves
    // the file and the lines untouched.
    if (!validSection(section)) {
        m_error = u"Geçersiz bölüm adı: %1"_s.arg(section);
        return false;
    }
    for (const auto &[key, value] : values) {
        if (!validKey(key) || breaksLine(value)) {
            m_error = u"Geçersiz ayar: %1"_s.arg(key);
            return false;
        }
    }
    // Another part of the program may have written the file since we read it.
    if (!load())
        return false;
    // The snapshot is the state just loaded from disk, not what was in memory before this call.
    const QStringList onDisk = m_lines;
    for (const auto &[key, value] : values)
        set(section.trimmed(), key.trimmed(), value);
    if (save())
        return true;
    m_lines = onDisk;
    return false;
}
