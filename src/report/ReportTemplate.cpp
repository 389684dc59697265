/*
 * Splits template source into page settings, a shared style sheet, a header, a footer and a body,
 * in a fixed order. It drops a leading BOM and any scripts, then removes each meta tag and applies
 * its name and content to the page setup. It then copies every style block and finally cuts out
 * the header and footer sections. Style blocks are copied, not removed, so they also stay in the
 * body. Problems become warnings rather than failures.
 */
#include "report/ReportTemplate.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Case-insensitive so "[sayfa_ust]" matches. Dot matches newlines, so sections and scripts may
// span lines. Unicode properties let \w and \s cover Turkish letters.
constexpr auto TemplateOptions = QRegularExpression::CaseInsensitiveOption |
                         QRegularExpression::DotMatchesEverythingOption |
                         QRegularExpression::UseUnicodePropertiesOption;

// Takes the first [NAME]...[/NAME] section out of `text`.
QString takeSection(QString &text, const QString &namePattern, QStringList &warnings, const QString &label)
{
    const QRegularExpression re(
        u"\\[\\s*"_s + namePattern + u"\\s*\\](.*?)\\[\\s*/\\s*"_s + namePattern + u"\\s*\\]"_s, TemplateOptions);
    const auto m = re.match(text);
    // With no complete pair, every stray opening or closing tag is removed with a warning so it
    // cannot print in the body, and the section is empty.
    if (!m.hasMatch()) {
        const QRegularExpression open(u"\\[\\s*/?\\s*"_s + namePattern + u"\\s*\\]"_s, TemplateOptions);
        if (open.match(text).hasMatch()) {
            warnings.append(u"%1 bölümü kapanmamış"_s.arg(label));
            text.remove(open);
        }
        return {};
    }
    const QString content = m.captured(1);
    // The lazy match pairs the first opening tag with the nearest closing tag. Any further pairs
    // are removed as well, so their content never leaks into the body.
    text.remove(m.capturedStart(), m.capturedLength());
    if (re.match(text).hasMatch())
        warnings.append(u"%1 bölümü birden fazla; yalnız ilki kullanıldı"_s.arg(label));
    text.remove(re);
    return content;
}

} // namespace

ReportTemplate ReportTemplate::fromSource(const QString &source, const QString &folder)
{
    ReportTemplate t;
    t.m_folder = folder;
    QString text = source;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    // An unclosed script matches up to `$`, so everything after it is removed.
    static const QRegularExpression script(u"<script\\b.*?(</script\\s*>|$)"_s, TemplateOptions);
    text.remove(script);

    static const QRegularExpression meta(u"<meta\\b([^>]*)>"_s, TemplateOptions);
    // Values may be double-quoted, single-quoted or bare. The quotes are stripped below and
    // attribute names are compared in lower case.
    static const QRegularExpression attr(u"([\\w-]+)\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"_s, TemplateOptions);
    QString withoutMeta;
    qsizetype last = 0;
    for (auto it = meta.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString name;
        QString content;
        for (auto a = attr.globalMatch(m.captured(1)); a.hasNext();) {
            const auto am = a.next();
            QString v = am.captured(2);
            if (v.startsWith(u'"') || v.startsWith(u'\''))
                v = v.mid(1, v.size() - 2);
            const QString key = am.captured(1).toLower();
            if (key == u"name")
                name = v;
            else if (key == u"content")
                content = v;
        }
        // The text between matches is copied, so every meta tag leaves the text, even one without
        // a name, which is then ignored.
        withoutMeta += QStringView(text).mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        if (!name.isEmpty())
            t.m_pageSetup.apply(name, content, &t.m_warnings);
    }
    withoutMeta += QStringView(text).mid(last);
    text = withoutMeta;

    static const QRegularExpression style(u"<style\\b[^>]*>(.*?)</style\\s*>"_s, TemplateOptions);
    for (auto it = style.globalMatch(text); it.hasNext();)
        t.m_styleSheet += it.next().captured(1) + u'\n';

    // Matches "SAYFA_UST", "SAYFA UST", "SAYFAUST" and "ÜST" forms in any case. The footer pattern
    // works the same way.
    t.m_header = takeSection(text, u"SAYFA[_ ]?(?:UST|ÜST)"_s, t.m_warnings, u"Sayfa üst bilgisi"_s);
    t.m_footer = takeSection(text, u"SAYFA[_ ]?ALT"_s, t.m_warnings, u"Sayfa alt bilgisi"_s);
    t.m_body = text;
    return t;
}
