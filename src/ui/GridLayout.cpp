/*
 * Converts a GridLayout to and from the tab-separated text format and stores it in files. toText
 * writes the signature line first, then columns, sort, group, filters and summaries in that order.
 * fromText is lenient: only a missing signature rejects the whole text, and every other malformed
 * line is skipped. For columns, filters and summaries the first line per field wins, with field
 * names compared case-insensitively. For sort and group the last valid line wins. write and read
 * wrap these two methods with file handling.
 */
#include "ui/GridLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// The first line of every layout file; fromText compares it after trimming, so trailing spaces or
// a CR do not matter.
const QString Signature = u"VelunatNefta7 grid layout 1"_s;

// Turns backslash, tab, newline and CR into two-character escapes so a filter text cannot break
// the tab and line split, e.g. a tab inside the text becomes a backslash followed by t.
QString escaped(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u'\t':
            out += u"\\t"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Inverse of escaped. A lone trailing backslash or an unknown escape such as a backslash followed
// by x gives nullopt, and fromText then drops the line.
std::optional<QString> unescaped(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size())
            return std::nullopt;
        switch (s[i].unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u't':
            out += u'\t';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Field names are identifiers; anything else in that place is damage.
bool isFieldName(const QString &s)
{
    // Static, so it is compiled once; the anchors make the whole string match, so "Tutar" passes
    // while "1st" or "a b" fail.
    static const QRegularExpression re(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    return re.match(s).hasMatch();
}

} // namespace

QByteArray GridLayout::toText() const
{
    QString out = Signature + u'\n';
    for (const Column &c : columns)
        out += u"column\t%1\t%2\t%3\n"_s.arg(c.field).arg(c.width).arg(c.visible ? 1 : 0);
    if (!sortField.isEmpty())
        out += u"sort\t%1\t%2\n"_s.arg(sortField, sortDescending ? u"desc"_s : u"asc"_s);
    if (!groupField.isEmpty())
        out += u"group\t%1\n"_s.arg(groupField);
    for (const FieldText &f : filters)
        out += u"filter\t%1\t%2\n"_s.arg(f.field, escaped(f.text));
    for (const FieldText &s : summaries)
        out += u"summary\t%1\t%2\n"_s.arg(s.field, s.text);
    return out.toUtf8();
}

std::optional<GridLayout> GridLayout::fromText(const QByteArray &text)
{
    QString all = QString::fromUtf8(text);
    // A UTF-8 byte order mark would otherwise make the signature comparison fail.
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    // Splitting on LF alone and chopping a trailing CR from each line lets files with CRLF endings
    // parse the same way.
    const QStringList lines = all.split(u'\n');
    if (lines.isEmpty() || lines.first().trimmed() != Signature)
        return std::nullopt;

    GridLayout layout;
    QSet<QString> seenColumns;
    QSet<QString> seenFilters;
    QSet<QString> seenSummaries;
    for (int i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList parts = line.split(u'\t');
        if (parts.size() < 2 || !isFieldName(parts[1]))
            continue;
        const QString &kind = parts[0];
        const QString &field = parts[1];
        // Duplicate detection is case-insensitive, so "Tutar" after "tutar" counts as a repeat.
        const QString key = field.toLower();
        // Each kind needs its exact part count, so a column line with a fifth field is skipped.
        if (kind == u"column"_s && parts.size() == 4) {
            bool widthOk = false;
            const int width = parts[2].toInt(&widthOk);
            // Accepts -1, the grid's own width, or 1..MaxWidth; 0, -2 and 5001 are rejected.
            if (!widthOk || width < -1 || width == 0 || width > MaxWidth)
                continue;
            if (parts[3] != u"0"_s && parts[3] != u"1"_s)
                continue;
            if (seenColumns.contains(key))
                continue;
            seenColumns.insert(key);
            layout.columns.append({field, width, parts[3] == u"1"_s});
        } else if (kind == u"sort"_s && parts.size() == 3) {
            if (parts[2] != u"asc"_s && parts[2] != u"desc"_s)
                continue;
            layout.sortField = field;
            layout.sortDescending = parts[2] == u"desc"_s;
        } else if (kind == u"group"_s && parts.size() == 2) {
            layout.groupField = field;
        } else if (kind == u"filter"_s && parts.size() == 3) {
            const auto t = unescaped(parts[2]);
            if (!t || t->isEmpty() || seenFilters.contains(key))
                continue;
            seenFilters.insert(key);
            layout.filters.append({field, *t});
        } else if (kind == u"summary"_s && parts.size() == 3) {
            // Only emptiness is checked here; the kind name itself is not validated against the
            // known summaries.
            if (parts[2].isEmpty() || seenSummaries.contains(key))
                continue;
            seenSummaries.insert(key);
            layout.summaries.append({field, parts[2]});
        }
    }
    return layout;
}

bool GridLayout::write(const QString &path, QString *error) const
{
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed
    // write() is remembered and makes commit() fail.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write(toText());
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

std::optional<GridLayout> GridLayout::read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Layout files are small; anything huge is not one of ours.
    if (f.size() > 4 * 1024 * 1024)
        return std::nullopt;
    return fromText(f.readAll());
}
