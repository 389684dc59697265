/*
 * Parses template meta settings one call at a time into paper size, orientation, margins, card
 * box, card and row flags and default font. It then turns them into a QPageLayout, sizes in
 * document units and a QFont. apply folds both key and value before comparing them. A key it does
 * not know is ignored without a warning. A known key with a bad value adds a warning and leaves
 * the field as it was. Each call overwrites only its own field, so when the same key is applied
 * twice the later valid value wins. Paper and margins are stored in millimetres and converted by
 * UnitsPerMm only in the getters.
 */
#include "report/ReportPageSetup.h"

#include "report/ReportValueFormat.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Accepts a comma as the decimal point, so "85,6" gives 85.6. Because every comma becomes a point,
// "1.234,5" turns into "1.234.5" and fails. Negative or unparsable text gives nullopt.
std::optional<double> number(const QString &text)
{
    bool ok = false;
    QString t = text.trimmed();
    t.replace(u',', u'.');
    const double d = t.toDouble(&ok);
    return ok && d >= 0 ? std::optional<double>(d) : std::nullopt;
}

// "210x297" or "85,6 x 54 mm": width and height in millimetres.
std::optional<QSizeF> sizeMm(const QString &text)
{
    // Allows "x" or "*" between the sides and an optional "mm". apply passes the value already
    // lower-cased, so "210X297" also matches.
    static const QRegularExpression custom(u"^\\s*([0-9.,]+)\\s*[x*]\\s*([0-9.,]+)\\s*(mm)?\\s*$"_s);
    const auto m = custom.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // value_or(0) makes an unparsable side such as "1..2" fail the 20 to 2000 mm range below, just
    // like "10x10" does.
    const double w = number(m.captured(1)).value_or(0);
    const double h = number(m.captured(2)).value_or(0);
    if (w < 20 || h < 20 || w > 2000 || h > 2000)
        return std::nullopt;
    return QSizeF(w, h);
}

// Expects folded text, so "Hayır" arrives as "hayir". Any other word gives nullopt so the caller
// can warn.
std::optional<bool> yesNo(const QString &folded)
{
    if (folded == u"evet" || folded == u"1")
        return true;
    if (folded == u"hayir" || folded == u"0")
        return false;
    return std::nullopt;
}

} // namespace

void ReportPageSetup::apply(const QString &name, const QString &value, QStringList *warnings)
{
    // Folding makes "Yön", "YON" and "yon" the same key. The warning still quotes the name and
    // value as they were typed.
    const QString key = ReportValueFormat::fold(name.trimmed());
    const QString v = ReportValueFormat::fold(value.trimmed());
    // Only records a warning, and `warnings` may be null. The setting keeps its earlier value.
    const auto bad = [&] {
        if (warnings)
            warnings->append(u"Geçersiz sayfa ayarı: %1=\"%2\""_s.arg(name, value));
    };
    if (key == u"sayfa") {
        static const QList<QPair<QString, QPageSize::PageSizeId>> named{
            {u"a3"_s, QPageSize::A3},       {u"a4"_s, QPageSize::A4},
            {u"a5"_s, QPageSize::A5},       {u"a6"_s, QPageSize::A6},
            {u"b5"_s, QPageSize::B5},       {u"letter"_s, QPageSize::Letter},
            {u"legal"_s, QPageSize::Legal}, {u"zarf"_s, QPageSize::EnvelopeDL}};
        // Named sizes are tried first. Any other value must be a custom size, and ExactMatch keeps
        // its exact millimetres instead of snapping to a standard paper.
        for (const auto &[n, id] : named) {
            if (v == n) {
                m_pageSize = QPageSize(id);
                return;
            }
        }
        if (const auto mm = sizeMm(v))
            m_pageSize = QPageSize(*mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        else
            bad();
    } else if (key == u"yon") {
        if (v == u"dikey")
            m_orientation = QPageLayout::Portrait;
        else if (v == u"yatay")
            m_orientation = QPageLayout::Landscape;
        else
            bad();
    } else if (key == u"kenarlar") {
        // One unparsable part, or one over 100 mm, refuses the whole setting with a single
        // warning, and the earlier margins stay. An empty value leaves no parts and ends in bad()
        // below.
        const QStringList parts = v.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
        QList<double> mm;
        for (const QString &p : parts) {
            QString t = p;
            if (t.endsWith(u"mm"))
                t.chop(2);
            const auto d = number(t);
            if (!d || *d > 100) {
                bad();
                return;
            }
            // QMarginsF takes left, top, right, bottom, so the CSS order is rearranged: "5 10"
            // gives QMarginsF(10, 5, 10, 5). Three values are refused.
            mm.append(*d);
        }
        // Top, right, bottom, left as in CSS; fewer values repeat as in CSS.
        if (mm.size() == 1)
            m_marginsMm = QMarginsF(mm[0], mm[0], mm[0], mm[0]);
        else if (mm.size() == 2)
            m_marginsMm = QMarginsF(mm[1], mm[0], mm[1], mm[0]);
        else if (mm.size() == 4)
            m_marginsMm = QMarginsF(mm[3], mm[0], mm[1], mm[2]);
        else
            bad();
    } else if (key == u"kart") {
        if (const auto mm = sizeMm(v))
            m_cardMm = *mm;
        else
            bad();
    } else if (key == u"kart-ayna" || key == u"kart-cizgisi" || key == u"satir-bolme") {
        const auto on = yesNo(v);
        if (!on)
            bad();
        else if (key == u"kart-ayna")
            m_cardsMirrored = *on;
        else if (key == u"kart-cizgisi")
            m_cardLines = *on;
        else
            m_rowsMayBreak = *on;
    } else if (key == u"yazitipi") {
        // The family uses the unfolded value, so its Turkish letters and case stay as typed.
        if (value.trimmed().isEmpty())
            bad();
        else
            m_fontFamily = value.trimmed();
    } else if (key == u"yazi-boyutu" || key == u"yaziboyutu") {
        // Two spellings of the key are accepted; the size must lie between 4 and 72 points
        // inclusive.
        const auto d = number(v);
        if (d && *d >= 4 && *d <= 72)
            m_fontPointSize = *d;
        else
            bad();
    }
}

QPageLayout ReportPageSetup::pageLayout() const
{
    return QPageLayout(m_pageSize, m_orientation, m_marginsMm, QPageLayout::Millimeter);
}

QSizeF ReportPageSetup::pageSizeUnits() const
{
    // The size is taken in portrait millimetres and transposed for landscape. Landscape A4 becomes
    // 297 x 210 mm, about 1122.5 x 793.7 units.
    QSizeF mm = m_pageSize.size(QPageSize::Millimeter);
    if (m_orientation == QPageLayout::Landscape)
        mm.transpose();
    return mm * UnitsPerMm;
}

QRectF ReportPageSetup::contentRectUnits() const
{
    // With the default 10 mm margins on portrait A4, the area starts at about 37.8 units and is
    // (210 - 20) mm, about 718.1 units, wide.
    const QSizeF page = pageSizeUnits();
    const QMarginsF m = m_marginsMm * UnitsPerMm;
    return QRectF(m.left(), m.top(), page.width() - m.left() - m.right(),
                  page.height() - m.top() - m.bottom());
}

QFont ReportPageSetup::font() const
{
    QFont f(m_fontFamily);
    f.setPointSizeF(m_fontPointSize);
    return f;
}
