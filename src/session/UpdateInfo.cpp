/*
 * Support for the login update check: byte counts as download-progress text, version strings as
 * comparable integers, a download address reduced to a local file name, and the latest version
 * read from the downloaded ini file, which callers compare with isNewer.
 */
#include "session/UpdateInfo.h"

#include "data/Money.h"
#include "session/IniFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace UpdateInfo {

QString sizeText(qint64 bytes)
{
    // 1024 still shows in Bytes; KB and MB truncate, so 1536 gives "1 KB" and 1048576 gives "1024
    // KB".
    if (bytes < 1025)
        return QString::number(bytes) + u" Bytes"_s;
    if (bytes <= 1048576)
        return QString::number(bytes / 1024) + u" KB"_s;
    return QString::number(bytes / 1048576) + u" MB"_s;
}

QString progressText(qint64 done, qint64 total)
{
    return sizeText(done) + u'/' + sizeText(total);
}

std::optional<qint64> versionValue(const QString &text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    // Only digits with at most one decimal part pass, so "8.2.1" or "v8" give no value; a bare "8"
    // is parsed as "8.0".
    static const QRegularExpression number(u"^\\d+(\\.\\d+)?$"_s);
    if (!number.match(t).hasMatch())
        return std::nullopt;
    // Money does exactly this scaling: four places, halves to even.
    const auto m = Money::parse(t.contains(u'.') ? t : t + u".0"_s);
    if (!m)
        return std::nullopt;
    return m->units();
}

bool isNewer(const QString &latest, const QString &installed)
{
    const auto l = versionValue(latest);
    const auto i = versionValue(installed);
    if (!l)
        return false;
    // Versions compare as one decimal number, so "8.10" is not newer than "8.2". An unreadable
    // latest never counts as newer; an unreadable installed one loses to any readable latest.
    return !i || *l > *i;
}

QString safeLocalName(const QString &url)
{
    const QString path = QUrl(url).path();
    const QString last = path.mid(path.lastIndexOf(u'/') + 1);
    // Character by character: a pattern would let text it cannot read (a lone
    // surrogate) through unchanged.
    QString name;
    name.reserve(last.size());
    for (const QChar c : last) {
        const char16_t u = c.unicode();
        const bool keep = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                          u == u'.' || u == u'_' || u == u'-';
        name.append(keep ? c : QChar(u'_'));
    }
    // Leading dots are stripped, so ".ini" becomes "ini" and "..." leaves nothing, which falls
    // back to the fixed name.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? u"guncelleme.ini"_s : name;
}

std::optional<QString> latestVersion(const QString &iniPath)
{
    if (!QFileInfo::exists(iniPath))
        return std::nullopt;
    IniFile ini(iniPath);
    const QString v = ini.read(u"Guncelle"_s, u"Guncel Versiyon"_s, QString());
    // A blank value counts as missing; a non-blank one is returned untrimmed.
    if (v.trimmed().isEmpty())
        return std::nullopt;
    return v;
}

} // namespace UpdateInfo
