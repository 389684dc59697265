#include "report/ReportExpander.h"

#include "report/JpegPhoto.h"
#include "report/ReportPageSetup.h"
#include "report/ReportValueFormat.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

using namespace Qt::StringLiterals;

namespace {

constexpr auto Options = QRegularExpression::CaseInsensitiveOption |
                         QRegularExpression::DotMatchesEverythingOption |
                         QRegularExpression::UseUnicodePropertiesOption;

// "30mm" or "3cm" as document units; other sizes stay as written.
QString convertLength(const QString &value)
{
    // Example: "3,5cm" gives n = "3.5", so mm = 35, and the result is 35 * UnitsPerMm rounded to a
    // whole number. "50%" or "120" fail the pattern and are returned unchanged.
    static const QRegularExpression re(u"^\\s*([0-9]+(?:[.,][0-9]+)?)\\s*(mm|cm)\\s*$"_s, Options);
    const auto m = re.match(value);
    if (!m.hasMatch())
        return value;
    QString n = m.captured(1);
    n.replace(u',', u'.');
    const double mm = n.toDouble() * (m.captured(2).toLower() == u"cm" ? 10 : 1);
    return QString::number(qRound(mm * ReportPageSetup::UnitsPerMm));
}

// A photo read at no more than the size it is printed at, 300 per inch: a camera frame
// of 1280x720 would otherwise be decoded and put into the PDF whole for a 12 mm picture.
// JPEG, the camera's format, is read scaled down by the decoder itself.
QImage decodePhoto(const QByteArray &bytes, const QSizeF &printed)
{
    const bool sized = printed.width() > 0 && printed.height() > 0;
    // The printed size is in report units (96 per inch), so multiplying by 300/96 gives pixels at
    // 300 per inch. For example, 48x64 units gives most = 150x200. With no usable printed size,
    // most is an invalid QSize and tooLarge is never true.
    const QSize most = sized ? (printed * (300.0 / 96.0)).toSize() : QSize();
    // A little over is kept as it is; scaling would cost more than it saves.
    const auto tooLarge = [&most](const QSize &size) {
        // With most = 150x200, an image is too large only beyond 225 wide or 300 high; 200x280 is
        // kept as decoded.
        return most.isValid() &&
               (size.width() > most.width() * 3 / 2 || size.height() > most.height() * 3 / 2);
    };
    QImage jpeg = readJpegPhoto(bytes, most);
    if (!jpeg.isNull()) {
        // The JPEG path may still return more than most allows, so it is scaled once more to fit
        // inside most, keeping the aspect ratio.
        if (tooLarge(jpeg.size()))
            jpeg = jpeg.scaled(jpeg.size().scaled(most, Qt::KeepAspectRatio), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
        return jpeg;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // When the JPEG path gives nothing, any other format Qt reads is used. reader.size() comes
    // from the header without a full decode, and setScaledSize makes the reader produce the
    // smaller image directly.
    const QSize full = reader.size();
    if (full.isValid() && tooLarge(full))
        reader.setScaledSize(full.scaled(most, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

ReportExpander::ReportExpander(ReportContext context, const QString &folder)
    : m_context(std::move(context)), m_folder(folder)
{
    // Each dataset is prepared once, here: every row is fetched and the field names are indexed
    // before any token reads a value. m_context is the expander's own copy, moved in from the
    // by-value parameter.
    for (auto &ds : m_context.datasets)
        ds.prepare();
}

QString ReportExpander::escape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'"':
            out += u"&quot;"_s;
            break;
        case u'\'':
            out += u"&#39;"_s;
            break;
        case u'\n':
            out += u"<br>"_s;
            break;
        case u'\r':
        // The page marks are dropped from every escaped value, so no field, variable or text
        // object can add one. Only render writes them, for [Sayfa] and [ToplamSayfa] in page
        // sections.
        case PageNumberMark:
        case PageCountMark:
            break;
        default:
            out += c;
        }
    }
    return out;
}

void ReportExpander::warn(const QString &text)
{
    // warn keeps the first occurrence of each message in order. A warning raised once per row is
    // therefore listed once.
    if (!m_warnings.contains(text))
        m_warnings.append(text);
}

ReportDataset *ReportExpander::dataset(const QString &name)
{
    const auto it = m_context.datasets.find(name.toLower());
    // A registration whose model has gone (isValid false) counts as unknown, just like a name that
    // was never registered.
    if (it == m_context.datasets.end() || !it->isValid()) {
        warn(u"Bilinmeyen veri kümesi: %1"_s.arg(name));
        return nullptr;
    }
    return &*it;
}

QString ReportExpander::expandBody(const QString &body)
{
    return expand(body, nullptr);
}

QStringList ReportExpander::expandCards(const QString &body)
{
    QStringList cards;
    expand(body, &cards);
    return cards;
}

QString ReportExpander::expand(const QString &body, QStringList *cards)
{
    // The match is lazy, so each [BANT name] ends at the first [/BANT] after it. Group 1 is the
    // dataset name and group 2 the band's content.
    static const QRegularExpression band(u"\\[\\s*BANT\\s+([^\\]\\s]+)\\s*\\](.*?)\\[\\s*/\\s*BANT\\s*\\]"_s,
                                         Options);
    static const QRegularExpression nested(u"\\[\\s*/?\\s*BANT\\b"_s, Options);
    // Cards are the band rows alone; the text around the bands frames no card.
    const auto outside = [&](const QString &text) {
        // In card mode the text outside the bands is dropped, not rendered. Otherwise it is
        // rendered with an empty Row, so its fields read each dataset's current row.
        return cards ? QString() : render(parse(text), {}, false);
    };
    QString out;
    qsizetype last = 0;
    bool banded = false;
    for (auto it = band.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        banded = true;
        out += outside(body.mid(last, m.capturedStart() - last));
        last = m.capturedEnd();
        QString content = m.captured(2);
        // Because the match is lazy, any band tag left inside the content means one band was
        // opened inside another. All band tags are stripped, and the content is used as plain band
        // text.
        if (nested.match(content).hasMatch()) {
            warn(u"İç içe bant kullanılamaz"_s);
            content.remove(QRegularExpression(u"\\[\\s*/?\\s*BANT\\b[^\\]]*\\]"_s, Options));
        }
        const ReportDataset *ds = dataset(m.captured(1));
        // For an unknown dataset, the band gives no output at all. dataset() has already warned.
        if (!ds)
            continue;
        const QList<Token> tokens = parse(content);
        // Photos for all rows are decoded before the rows are written, so the calls to render
        // below find their keys in the cache.
        decodeBandPhotos(tokens, *ds);
        const int rows = ds->rowCount();
        for (int r = 0; r < rows; ++r) {
            // Row holds the dataset, the 0-based model row and the 1-based number shown by
            // [SatirNo]. For example, row 0 is shown as 1.
            const QString row = render(tokens, Row{ds, r, r + 1}, false);
            if (cards)
                cards->append(row);
            else
                out += row;
        }
    }
    QString rest = body.mid(last);
    // A band tag left after the last full band has no partner: either an opener without [/BANT] or
    // a stray closer. Such tags are removed, and the remaining text is treated as outside text.
    if (nested.match(rest).hasMatch()) {
        warn(u"Kapanmamış bant: [BANT ...] ile [/BANT] eşleşmiyor"_s);
        rest.remove(QRegularExpression(u"\\[\\s*/?\\s*BANT\\b[^\\]]*\\]"_s, Options));
    }
    // Without a band the whole body is one card, read from the current rows.
    if (cards && !banded)
        cards->append(render(parse(rest), {}, false));
    out += outside(rest);
    return out;
}

QString ReportExpander::expandPageSection(const QString &section)
{
    return render(parse(section), {}, true);
}

QList<ReportExpander::Token> ReportExpander::parse(const QString &text)
{
    // There are three alternatives: a whole img tag, {{name}} with no spaces or braces in the
    // name, and bracketed text of 1 to 300 characters with no inner brackets or line breaks.
    static const QRegularExpression token(
        u"<img\\b[^>]*>|\\{\\{\\s*([^{}\\s]+)\\s*\\}\\}|\\[([^\\[\\]\\r\\n]{1,300})\\]"_s, Options);
    QList<Token> tokens;
    const auto literal = [&tokens](QStringView s) {
        if (s.isEmpty())
            return;
        // Neighbouring literal pieces are merged into one token, so render appends fewer strings.
        if (!tokens.isEmpty() && tokens.last().kind == Kind::Literal)
            tokens.last().text += s;
        else
            tokens.append(Token{Kind::Literal, s.toString(), {}, {}, {}, {}, {}, {}});
    };
    qsizetype last = 0;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        literal(QStringView(text).mid(last, m.capturedStart() - last));
        last = m.capturedEnd();
        Token t;
        if (m.captured(0).startsWith(u'<')) {
            t = parseImage(m.captured(0));
        } else if (m.captured(0).startsWith(u'{')) {
            t = Token{Kind::Text, m.captured(1), {}, {}, {}, {}, {}, {}};
        } else {
            // parseBracket returns a Literal token for text it does not recognise. Such brackets
            // are searched again from the inside, so "[{{Memo1}}]" becomes "[", a Text token and
            // "]".
            t = parseBracket(m.captured(0), m.captured(2).trimmed());
            if (t.kind == Kind::Literal) {
                // Ordinary brackets may still hold a text object: "[{{Memo1}}]".
                literal(u"[");
                for (const Token &inner : parse(m.captured(2))) {
                    if (inner.kind == Kind::Literal)
                        literal(inner.text);
                    else
                        tokens.append(inner);
                }
                literal(u"]");
                continue;
            }
        }
        if (t.kind == Kind::Literal)
            literal(t.text);
        else
            tokens.append(t);
    }
    literal(QStringView(text).mid(last));
    return tokens;
}

ReportExpander::Token ReportExpander::parseBracket(const QString &whole, const QString &inner)
{
    // The format hint follows the last "|" after any quoted field name.
    QString expr = inner;
    QString hint;
    const qsizetype quote = inner.lastIndexOf(u'"');
    // The search for "|" starts at the last quote, so a bar inside a quoted field name is skipped.
    // For example, in Ds."A|B"|para the expression is Ds."A|B" and the hint is para. Without
    // quotes, the first "|" splits them.
    const qsizetype bar = inner.indexOf(u'|', quote < 0 ? 0 : quote);
    if (bar >= 0) {
        expr = inner.left(bar).trimmed();
        hint = inner.mid(bar + 1).trimmed();
    }
    static const QRegularExpression field(u"^(\\w+)\\s*\\.\\s*\"([^\"]+)\"$"_s, Options);
    static const QRegularExpression sumRe(u"^(\\w+)\\s*\\(\\s*(\\w+)\\s*\\.\\s*\"([^\"]+)\"\\s*\\)$"_s,
                                          Options);
    static const QRegularExpression countRe(u"^(\\w+)\\s*\\(\\s*(\\w+)\\s*\\)$"_s, Options);
    static const QRegularExpression ident(u"^\\w+$"_s, Options);

    // Only fields, sums and variables check their hint. Count ignores any hint, and the date
    // passes its hint to the formatter unchecked.
    const auto checkHint = [&] {
        if (!ReportValueFormat::isKnownHint(hint))
            warn(u"Bilinmeyen biçim: |%1"_s.arg(hint));
    };
    if (const auto m = field.match(expr); m.hasMatch()) {
        checkHint();
        return Token{Kind::Field, {}, m.captured(1), m.captured(2), hint, {}, {}, {}};
    }
    if (const auto m = sumRe.match(expr);
        m.hasMatch() && ReportValueFormat::fold(m.captured(1)) == u"toplam") {
        checkHint();
        return Token{Kind::Sum, {}, m.captured(2), m.captured(3), hint, {}, {}, {}};
    }
    if (const auto m = countRe.match(expr);
        m.hasMatch() && ReportValueFormat::fold(m.captured(1)) == u"satirsayisi")
        return Token{Kind::Count, {}, m.captured(2), {}, {}, {}, {}, {}};
    if (ident.match(expr).hasMatch()) {
        const QString key = ReportValueFormat::fold(expr);
        if (key == u"satirno")
            return Token{Kind::RowNumber, {}, {}, {}, {}, {}, {}, {}};
        if (key == u"sayfa")
            return Token{Kind::PageNumber, {}, {}, {}, {}, {}, {}, {}};
        if (key == u"toplamsayfa")
            return Token{Kind::PageCount, {}, {}, {}, {}, {}, {}, {}};
        if (key == u"tarih")
            return Token{Kind::Today, {}, {}, {}, hint, {}, {}, {}};
        if (key == u"saat")
            return Token{Kind::Now, {}, {}, {}, {}, {}, {}, {}};
        // A bare identifier becomes a variable only if the program set that variable before
        // expansion. Otherwise the brackets stay as written, so ordinary words in brackets
        // survive.
        if (m_context.variables.contains(expr.toLower())) {
            checkHint();
            return Token{Kind::Variable, expr, {}, {}, hint, {}, {}, {}};
        }
    }
    // Not ours: ordinary text in brackets stays as written.
    return Token{Kind::Literal, whole, {}, {}, {}, {}, {}, {}};
}

ReportExpander::Token ReportExpander::parseImage(const QString &tag)
{
    static const QRegularExpression attr(u"([\\w-]+)\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"_s, Options);
    QString src;
    QString attrs;
    QSizeF printed(0, 0);
    // tag.mid(4, size - 5) keeps the text between "<img" and the closing ">". For example, "<img
    // src=a>" gives " src=a".
    const QString inner = tag.mid(4, tag.size() - 5); // between "<img" and ">"
    for (auto it = attr.globalMatch(inner); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1).toLower();
        QString value = m.captured(2);
        if (value.startsWith(u'"') || value.startsWith(u'\''))
            value = value.mid(1, value.size() - 2);
        // Only src, width, height, align, alt, title and style are looked at. Every other
        // attribute is left out of the written tag.
        if (name == u"src")
            src = value.trimmed();
        else if (name == u"width" || name == u"height") {
            const QString length = convertLength(value);
            attrs += u" %1=\"%2\""_s.arg(name, escape(length));
            bool ok = false;
            const double units = length.toDouble(&ok);
            // A width or height counts as a printed size only after it converts to a positive
            // number. This is what decodePhoto scales the photo to.
            if (ok && units > 0)
                (name == u"width" ? printed.rwidth() : printed.rheight()) = units;
        } else if (name == u"align" || name == u"alt" || name == u"title" || name == u"style")
            attrs += u" %1=\"%2\""_s.arg(name, escape(value));
    }

    Token t{Kind::Image, {}, {}, {}, {}, {}, attrs, printed};
    static const QRegularExpression fieldSrc(u"^alan:\\s*(\\w+)\\s*\\.\\s*\"?([^\"]+?)\"?\\s*$"_s, Options);
    // A src of the form alan: Ds."Field" names a field. The picture is then looked up per row in
    // imageTag, not here.
    if (const auto m = fieldSrc.match(src); m.hasMatch()) {
        t.dataset = m.captured(1);
        t.field = m.captured(2);
        return t;
    }
    // Only picture files inside the template's own folder: no other folder, no
    // drive or address, no way up.
    const QString cleaned = QDir::cleanPath(QString(src).replace(u'\\', u'/'));
    // A colon rules out drive letters and URL schemes. Absolute paths, and cleaned paths that
    // climb above the folder, are refused before the file system is touched.
    const bool inside = !src.isEmpty() && !src.contains(u':') && !QDir::isAbsolutePath(cleaned) &&
                        !cleaned.startsWith(u"../"_s) && cleaned != u".."_s && !m_folder.isEmpty();
    QString key;
    if (inside) {
        if (m_fileImages.contains(cleaned)) {
            key = m_fileImages.value(cleaned);
        } else {
            const QFileInfo file(QDir(m_folder).filePath(cleaned));
            const QString root = QFileInfo(m_folder).canonicalFilePath();
            const QString real = file.canonicalFilePath();
            // The canonical path resolves symbolic links, so the file must really lie below the
            // canonical template folder. root + '/' stops a sibling folder whose name merely
            // begins with the same text from matching.
            if (!real.isEmpty() && !root.isEmpty() && real.startsWith(root + u'/')) {
                const QImage image(real);
                if (!image.isNull())
                    key = addImage(image);
            }
            // Failures are cached too, with an empty key, so a missing file is tried only once per
            // expander.
            m_fileImages.insert(cleaned, key);
        }
    }
    if (key.isEmpty()) {
        warn(inside ? u"Resim bulunamadı: %1"_s.arg(src)
                    : u"Resim yalnız Raporlar klasöründen ya da bir alandan alınabilir: %1"_s.arg(src));
        // An empty Literal token is dropped by parse's literal helper, so an unusable picture
        // leaves no tag at all.
        return Token{Kind::Literal, QString(), {}, {}, {}, {}, {}, {}};
    }
    t.imageKey = key;
    return t;
}

QString ReportExpander::addImage(const QImage &image)
{
    // Keys are numbered from the current count, starting at 1. Since images are only ever added,
    // each call gives a new key.
    const QString key = u"vn7img:%1"_s.arg(m_images.size() + 1);
    m_images.insert(key, image);
    return key;
}

QString ReportExpander::render(const QList<Token> &tokens, const Row &row, bool pageSection)
{
    QString out;
    for (const Token &t : tokens) {
        switch (t.kind) {
        case Kind::Literal:
            out += t.text;
            break;
        case Kind::Field:
            out += escape(fieldValue(t, row));
            break;
        case Kind::Sum:
            // sum() is cached per dataset and field, so repeated [Toplam(...)] tokens add up the
            // column only once.
            out += escape(ReportValueFormat::formatSum(sum(t.dataset, t.field), t.hint));
            break;
        case Kind::Count:
            if (const ReportDataset *ds = dataset(t.dataset))
                out += QString::number(ds->rowCount());
            break;
        case Kind::RowNumber:
            if (row.dataset)
                out += QString::number(row.number);
            else
                warn(u"[SatirNo] yalnız bir bandın içinde kullanılabilir"_s);
            break;
        case Kind::PageNumber:
        case Kind::PageCount:
            // Page numbers are known only when pages are painted, so page sections carry a mark
            // character in their place. In the body these tokens print nothing and only warn.
            if (pageSection)
                out += QChar(t.kind == Kind::PageNumber ? PageNumberMark : PageCountMark);
            else
                warn(u"[Sayfa] ve [ToplamSayfa] yalnız sayfa üst ve alt bilgisinde kullanılabilir"_s);
            break;
        case Kind::Today:
            out += escape(
                ReportValueFormat::format(QDate::currentDate(), t.hint.isEmpty() ? u"tarih"_s : t.hint));
            break;
        case Kind::Now:
            out += QTime::currentTime().toString(u"HH:mm"_s);
            break;
        case Kind::Variable:
            out += escape(ReportValueFormat::format(m_context.variables.value(t.text.toLower()), t.hint));
            break;
        case Kind::Text:
            out += escape(m_context.texts.value(t.text.toLower()));
            break;
        case Kind::Image:
            out += imageTag(t, row);
            break;
        }
    }
    return out;
}

QString ReportExpander::fieldValue(const Token &t, const Row &row)
{
    // A field of the band's own dataset reads the band's row. A field of any other dataset reads
    // that dataset's current row, which is -1 (an empty value) when the row is out of range.
    const ReportDataset *ds =
        row.dataset && row.dataset->userName().compare(t.dataset, Qt::CaseInsensitive) == 0
            ? row.dataset
            : dataset(t.dataset);
    if (!ds)
        return {};
    const int column = ds->column(t.field);
    if (column < 0) {
        warn(u"Bilinmeyen alan: %1.\"%2\""_s.arg(t.dataset, t.field));
        return {};
    }
    const int r = ds == row.dataset ? row.row : ds->currentRow();
    return ReportValueFormat::format(ds->value(r, column), t.hint);
}

QString ReportExpander::imageTag(const Token &t, const Row &row)
{
    QString key = t.imageKey;
    // File pictures already have a key from parseImage. Only field pictures are resolved here, for
    // each row.
    if (key.isEmpty()) {
        const ReportDataset *ds =
            row.dataset && row.dataset->userName().compare(t.dataset, Qt::CaseInsensitive) == 0
                ? row.dataset
                : dataset(t.dataset);
        if (!ds)
            return {};
        const int column = ds->column(t.field);
        if (column < 0) {
            warn(u"Bilinmeyen alan: %1.\"%2\""_s.arg(t.dataset, t.field));
            return {};
        }
        const QVariant v = ds->value(ds == row.dataset ? row.row : ds->currentRow(), column);
        // A QImage value gets a new key at every use. Byte arrays share keys through photoKey, so
        // identical photo bytes are stored once.
        if (v.metaType().id() == QMetaType::QImage) {
            const QImage image = v.value<QImage>();
            if (!image.isNull())
                key = addImage(image);
        } else if (v.metaType().id() == QMetaType::QByteArray) {
            key = photoKey(v.toByteArray(), t.printed);
        }
        // No photo, or bytes that are no picture: nothing is printed.
        if (key.isEmpty())
            return {};
    }
    return u"<img src=\"%1\"%2>"_s.arg(key, t.imageAttrs);
}

QString ReportExpander::photoKey(const QByteArray &bytes, const QSizeF &printed)
{
    // The cache is keyed by bytes alone, so the printed size of the first use decides the
    // resolution for every later use of the same photo. Bytes that do not decode are cached with
    // an empty key and are not decoded again.
    if (const auto it = m_photoKeys.constFind(bytes); it != m_photoKeys.constEnd())
        return *it;
    const QImage image = decodePhoto(bytes, printed);
    const QString key = image.isNull() ? QString() : addImage(image);
    m_photoKeys.insert(bytes, key);
    return key;
}

// Decoding is most of the work of a band with a photo a row; done on every core
// before the rows are written, in row order, so the keys come out as one by one.
void ReportExpander::decodeBandPhotos(const QList<Token> &tokens, const ReportDataset &ds)
{
    QList<std::pair<int, QSizeF>> columns;
    for (const Token &t : tokens) {
        if (t.kind == Kind::Image && t.imageKey.isEmpty() &&
            ds.userName().compare(t.dataset, Qt::CaseInsensitive) == 0) {
            const int column = ds.column(t.field);
            if (column >= 0)
                columns.append({column, t.printed});
        }
    }
    if (columns.isEmpty())
        return;
    QList<std::pair<QByteArray, QSizeF>> pending;
    QSet<QByteArray> seen;
    for (int r = 0; r < ds.rowCount(); ++r) {
        for (const auto &[c, printed] : std::as_const(columns)) {
            const QVariant v = ds.value(r, c);
            if (v.metaType().id() != QMetaType::QByteArray)
                continue;
            const QByteArray bytes = v.toByteArray();
            // Each distinct photo not yet decoded is queued once, in the order the rows first show
            // it.
            if (!m_photoKeys.contains(bytes) && !seen.contains(bytes)) {
                seen.insert(bytes);
                pending.append({bytes, printed});
            }
        }
    }
    // With fewer than two photos, starting the thread pool gains nothing. A single photo is
    // decoded by photoKey during render instead.
    if (pending.size() < 2)
        return;
    const QList<QImage> images = QtConcurrent::blockingMapped(
        pending, [](const std::pair<QByteArray, QSizeF> &p) { return decodePhoto(p.first, p.second); });
    for (qsizetype i = 0; i < pending.size(); ++i)
        m_photoKeys.insert(pending.at(i).first, images.at(i).isNull() ? QString() : addImage(images.at(i)));
}

Money ReportExpander::sum(const QString &datasetName, const QString &field)
{
    // The line break cannot occur in a word-character dataset name, so the pair ("a", "bc") never
    // shares a key with ("ab", "c").
    const QString key = datasetName.toLower() + u'\n' + field.toLower();
    if (const auto it = m_sums.constFind(key); it != m_sums.constEnd())
        return *it;
    Money total;
    if (const ReportDataset *ds = dataset(datasetName)) {
        const int column = ds->column(field);
        if (column < 0)
            warn(u"Bilinmeyen alan: %1.\"%2\""_s.arg(datasetName, field));
        for (int r = 0; column >= 0 && r < ds->rowCount(); ++r) {
            const QVariant v = ds->value(r, column);
            // Null and invalid cells are skipped, so an empty cell adds nothing rather than
            // failing the sum.
            if (!v.isNull() && v.isValid()) {
                bool ok = true;
                const std::optional<Money> s = total.checkedAdd(Money::fromVariant(v, &ok));
                // A value that does not convert, or a total that checkedAdd cannot produce, stops
                // the sum. The result is 0 with a warning, and that 0 is cached like any other
                // total.
                if (!s || !ok) {
                    warn(u"Toplam hesaplanamadı: %1.\"%2\""_s.arg(datasetName, field));
                    total = Money();
                    break;
                }
                total = *s;
            }
        }
    }
    m_sums.insert(key, total);
    return total;
}
