/*
 * Lays out and paints a report body whose HTML holds one table with a repeating band, paginating
 * the table row by row itself instead of laying out one whole text document. split cuts a body
 * into the text before the table, the table head up to the band marker, the band, the rest of the
 * table and the text after. create first tries row templates: rows whose markup differs only in
 * texts and picture names share one parsed template, which is filled per row into QTextLayouts. If
 * that does not apply, it parses the rows in pieces of 100 on worker threads. Both paths end with
 * Rows of laid-out Cells against widths from setColumns, widened by fitColumns. paginate then puts
 * the text before, the rows (header rows repeated on each page) and the text after into per-page
 * Pieces, which paintPage draws.
 */
#include "report/BandTable.h"

#include "report/ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

using namespace Qt::StringLiterals;

namespace {

// Every band and table pattern ignores case and lets `.` match line breaks.
constexpr auto BandMatchOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

// Counts non-overlapping matches from the start of `text`.
qsizetype countMatches(QStringView text, const QRegularExpression &re)
{
    qsizetype n = 0;
    for (auto it = re.globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

// A document that is never laid out as a whole: a zero page size keeps the text
// document's own layout idle while its blocks are laid out here.
std::unique_ptr<ReportDocument> unlaidDocument(const QString &html, const BandTable::Setup &setup)
{
    auto doc = std::make_unique<ReportDocument>();
    doc->setPageSize(QSizeF(0, 0));
    doc->setImages(setup.images);
    doc->setDefaultFont(setup.font);
    doc->setDefaultStyleSheet(setup.styleSheet);
    doc->setHtml(html);
    // Sizes the pictures in the lines; with the zero page size it lays nothing out.
    doc->documentLayout();
    return doc;
}

std::unique_ptr<ReportDocument> flowDocument(const QString &html, const BandTable::Setup &setup)
{
    // Unlike unlaidDocument, these documents are laid out at the table width; they hold the text
    // before or after the table, which place flows over pages.
    auto doc = std::make_unique<ReportDocument>();
    doc->setImages(setup.images);
    doc->setDefaultFont(setup.font);
    doc->setDefaultStyleSheet(setup.styleSheet);
    doc->setHtml(html);
    doc->setTextWidth(setup.width);
    return doc;
}

// Only markup around the table, no text, picture or other table.
bool holdsNothing(const ReportDocument &doc)
{
    // A nested frame, such as a second table, counts as content.
    if (!doc.rootFrame()->childFrames().isEmpty())
        return false;
    const QString text = doc.toPlainText();
    // An object replacement character marks an inline picture, so a document holding only a
    // picture is kept.
    return text.trimmed().isEmpty() && !text.contains(QChar::ObjectReplacementCharacter);
}

// Rows read or filled together on one core.
constexpr qsizetype RowsPerPiece = 100;

bool isHtmlSpace(QChar c)
{
    // Only these four characters are run together; any other control character, such as a form
    // feed, reaches readText's check below and refuses the row.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Texts of a row template stand in its markup as one of these characters each, then a
// space and the probe: what the reader makes of that space it makes of the text's.
constexpr char16_t FirstMarker = 0xE000;
// At most 4096 markers, so the texts of one row template are capped at 4096 (skeletonOf checks
// this). The markers lie in the private-use range, which readText refuses in any text, so a real
// text can never be taken for a marker.
constexpr int MostMarkers = 0x1000;
// Every marker in a key is followed by a space and this character. makeTemplate checks that the
// parsed template still holds marker, space and probe together, and reads from that space how the
// reader treats the text's spaces.
constexpr char16_t Probe = 0xF8FF;
bool isMarker(QChar c)
{
    return c.unicode() >= FirstMarker && c.unicode() < FirstMarker + MostMarkers;
}
bool isPrivateUse(char32_t c)
{
    return c >= 0xE000 && c <= 0xF8FF;
}
// Picture sources in a key are renamed to this prefix plus their index, for example the second
// picture of a row becomes the prefix followed by 1. makeTemplate reads the index back from the
// name.
const QString PictureName = u"vn7satir:"_s;

// The text as the HTML reader makes it of a run between tags: entities read, spaces
// run together. False for anything it might read otherwise.
bool readText(QStringView raw, QString *out)
{
    out->reserve(raw.size());
    // A run of the four HTML spaces becomes one space, emitted only when more text follows, so
    // trailing spaces are dropped. skeletonOf trims runs before calling, so there are no leading
    // ones.
    bool space = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        char32_t code = raw.at(i).unicode();
        if (isHtmlSpace(raw.at(i))) {
            space = true;
            continue;
        }
        if (space) {
            *out += u' ';
            space = false;
        }
        if (code == u'&') {
            // An entity must close with `;` within ten characters. For example, "&#x41;" gives the
            // name "#x41" and the code 0x41; "&copy;" is refused because only five named entities
            // are known.
            const qsizetype end = raw.indexOf(u';', i);
            if (end < 0 || end - i > 10)
                return false;
            const QStringView name = raw.mid(i + 1, end - i - 1);
            bool ok = true;
            if (name == u"amp")
                code = u'&';
            else if (name == u"lt")
                code = u'<';
            else if (name == u"gt")
                code = u'>';
            else if (name == u"quot")
                code = u'"';
            else if (name == u"nbsp")
                code = QChar::Nbsp;
            else if (name.startsWith(u"#x") || name.startsWith(u"#X"))
                code = name.mid(2).toUInt(&ok, 16);
            else if (name.startsWith(u'#'))
                code = name.mid(1).toUInt(&ok, 10);
            else
                return false;
            // A failed number, a value beyond U+10FFFF or a surrogate refuses the whole run, and
            // with it the template path.
            if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            // Skips past the `;` so the loop goes on after the entity.
            i = end;
        }
        // Spaces the reader may treat its own way (a no-break space it keeps as it is),
        // control characters and our markers.
        if (code < 0x20 || (QChar::isSpace(code) && code != QChar::Nbsp) ||
            code == QChar::ObjectReplacementCharacter || isPrivateUse(code))
            return false;
        *out += QStringView(QChar::fromUcs4(code));
    }
    return true;
}

// Markup where the reader keeps spaces as written.
bool keepsSpaces(const QString &html)
{
    // The pattern also matches pre-wrap and pre-line, since it only needs the "pre" prefix.
    static const QRegularExpression pre(u"<pre\\b|white-space\\s*:\\s*pre"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    return pre.match(html).hasMatch();
}

// A row's markup with its texts and picture names taken out, so that rows alike in
// their markup share it; false for markup it does not take apart safely.
struct Skeleton
{
    // The key is the markup with each text replaced by a marker and each picture source by a
    // numbered name; rows with equal keys share one template. `texts` and `pictures` hold what was
    // taken out, in order.
    QString key;
    QStringList texts;
    QStringList pictures;
};

// Walks the markup tag by tag and text run by text run. Anything it cannot read with certainty
// returns false, which sends the table to the chunk path.
bool skeletonOf(const QString &html, Skeleton *s)
{
    static const QRegularExpression img(u"^<img\\b"_s, QRegularExpression::CaseInsensitiveOption);
    // The three alternatives capture a double-quoted, single-quoted or unquoted source; only one
    // of them matches.
    static const QRegularExpression src(u"\\bsrc\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    s->key.reserve(html.size());
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        if (html.at(i) == u'<') {
            qsizetype j = i + 1;
            // Comments are left out of the key entirely; an unclosed one refuses the row.
            if (QStringView(html).mid(i, 4) == u"<!--") {
                j = html.indexOf(u"-->"_s, i + 4);
                if (j < 0)
                    return false;
                i = j + 3;
                continue;
            }
            // A `<` not followed by a letter or `/`, as in "<!DOCTYPE" or a stray "a < b", refuses
            // the row.
            if (j >= n || !(html.at(j).isLetter() || html.at(j) == u'/'))
                return false;
            QChar quote;
            // Quotes are tracked so that a `>` inside an attribute value does not end the tag.
            for (; j < n; ++j) {
                const QChar c = html.at(j);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'>') {
                    break;
                }
            }
            if (j >= n)
                return false;
            const QString tag = html.mid(i, j + 1 - i);
            // A tag that keeps spaces refuses the row, because readText's collapsing of spaces
            // would then differ from the reader's.
            if (keepsSpaces(tag))
                return false;
            if (img.match(tag).hasMatch()) {
                const auto m = src.match(tag);
                // An img tag must have exactly one src; a second one refuses the row.
                if (!m.hasMatch() || tag.indexOf(src, m.capturedEnd()) >= 0)
                    return false;
                const int k = m.lastCapturedIndex();
                // A source holding `&` would be an entity the reader decodes, so the name kept
                // here would not match; refused.
                if (m.captured(k).contains(u'&'))
                    return false;
                // For example, `<img width=10 src="a.png">` becomes `<img width=10 src="` +
                // PictureName + `0">` in the key, and "a.png" is appended to `pictures`.
                s->key += tag.left(m.capturedStart()) + u"src=\""_s + PictureName +
                          QString::number(s->pictures.size()) + u'"' + tag.mid(m.capturedEnd());
                s->pictures.append(m.captured(k));
            } else {
                s->key += tag;
            }
            i = j + 1;
            continue;
        }
        qsizetype j = html.indexOf(u'<', i);
        if (j < 0)
            j = n;
        const QStringView run = QStringView(html).mid(i, j - i);
        qsizetype first = 0;
        qsizetype last = run.size();
        while (first < last && isHtmlSpace(run.at(first)))
            ++first;
        while (last > first && isHtmlSpace(run.at(last - 1)))
            --last;
        // A run of spaces only is copied into the key as it stands, so rows that differ there get
        // different templates.
        if (first == last) {
            s->key += run;
        } else {
            QString text;
            if (s->texts.size() >= MostMarkers || !readText(run.mid(first, last - first), &text))
                return false;
            // A space is written before the marker only where the run had leading spaces, and
            // after the probe only where it had trailing ones. For example, the run " Ali  Veli"
            // gives a space, the first marker, a space, the probe, and the text "Ali Veli".
            if (first > 0)
                s->key += u' ';
            s->key += QChar(char16_t(FirstMarker + s->texts.size()));
            s->key += u' ';
            s->key += QChar(Probe);
            if (last < run.size())
                s->key += u' ';
            s->texts.append(text);
        }
        i = j;
    }
    return true;
}

qsizetype countRows(const QString &html)
{
    // Counts `<tr` openings; readTemplated compares this with the parsed table's rows to check the
    // markup was read as expected.
    static const QRegularExpression row(u"<tr\\b"_s, QRegularExpression::CaseInsensitiveOption);
    return countMatches(html, row);
}

} // namespace

// One band row's markup read once: its cells' formats and, for every paragraph, the
// pieces of text between the places of the row's own texts, or its picture.
struct BandTable::RowTemplate
{
    // A run of fixed text, or the place of one of the row's texts when `value` is set; the format
    // is the character format found there in the template.
    struct Piece
    {
        QString text;
        int value = -1; // the row's text standing here instead
        QTextCharFormat format;
        bool unbroken = false; // the value's spaces as no-break spaces, as in cells that may not wrap
    };
    // One paragraph of a template cell: either text pieces or exactly one picture, never both,
    // since makeTemplate refuses a mix.
    struct Paragraph
    {
        QList<Piece> pieces;
        int picture = -1; // in `pictures`
        // An index into the filled row's RowValues::pictures, taken from the number in the
        // picture's name.
        int image = -1;   // the row's picture drawn there
        QTextBlockFormat format;
        QTextCharFormat charFormat;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        // The paragraph's text and formats for one row's texts.
        QString fill(const QStringList &texts, QList<QTextLayout::FormatRange> *ranges) const;
    };
    // The cell's column, span, padding and background as read from the template, plus its
    // paragraphs.
    struct TemplateCell
    {
        Cell cell;
        QList<Paragraph> paragraphs;
    };
    // Kept alive because each Picture::block, and the layout of that block, belongs to this
    // document.
    std::unique_ptr<ReportDocument> doc;
    // One band row's markup can hold several `<tr>`, so a template gives one list of cells per
    // table row.
    QList<QList<TemplateCell>> rows;
    std::vector<Picture> pictures;
};

struct BandTable::RowValues
{
    // An index into m_templates; `texts` fill the markers in order, and `pictures` are the images
    // named by the row's img sources in order.
    int templ = -1;
    QStringList texts;
    QList<QImage> pictures;
};

// Joins the pieces in order, putting the row's text in place of each marker piece, and records
// each part's format as a range of the result. Empty parts add neither text nor range. For
// example, the pieces "Ad: " and an unbroken value 0, with texts ["Ali Veli"], give "Ad: Ali" +
// no-break space + "Veli" and ranges {0,4} and {4,8}.
QString BandTable::RowTemplate::Paragraph::fill(const QStringList &texts,
                                                QList<QTextLayout::FormatRange> *ranges) const
{
    QString text;
    for (const Piece &piece : pieces) {
        QString part = piece.value >= 0 ? texts.at(piece.value) : piece.text;
        if (part.isEmpty())
            continue;
        if (piece.unbroken)
            part.replace(u' ', QChar::Nbsp);
        if (ranges)
            ranges->append({int(text.size()), int(part.size()), piece.format});
        text += part;
    }
    return text;
}

BandTable::~BandTable() = default;

// Refuses unless the body holds exactly one band opening and one band closing, in that order.
// Their table must lie at top level, contain no other table, and enclose both.
std::optional<BandTable::Parts> BandTable::split(const QString &body)
{
    static const QRegularExpression band(u"\\[\\s*BANT\\b"_s, BandMatchOptions);
    static const QRegularExpression bandEnd(u"\\[\\s*/\\s*BANT\\s*\\]"_s, BandMatchOptions);
    static const QRegularExpression open(u"<table\\b"_s, BandMatchOptions);
    static const QRegularExpression close(u"</table\\s*>"_s, BandMatchOptions);
    if (countMatches(body, band) != 1 || countMatches(body, bandEnd) != 1)
        return std::nullopt;
    const qsizetype bandStart = body.indexOf(band);
    const auto endMatch = bandEnd.match(body);
    if (endMatch.capturedStart() < bandStart)
        return std::nullopt;
    const qsizetype bandStop = endMatch.capturedEnd();

    qsizetype tableStart = -1;
    // The table is the last `<table` opening before the band starts.
    for (auto it = open.globalMatch(QStringView(body).left(bandStart)); it.hasNext();)
        tableStart = it.next().capturedStart();
    if (tableStart < 0)
        return std::nullopt;
    // The table ends at the first `</table>` after the band closes.
    const auto closeMatch = close.match(body, bandStop);
    if (!closeMatch.hasMatch())
        return std::nullopt;
    const qsizetype tableStop = closeMatch.capturedEnd();
    // The band must be rows of this table itself: no other table opens or closes in it.
    const QStringView table = QStringView(body).mid(tableStart, tableStop - tableStart);
    if (countMatches(table, open) != 1 || countMatches(table, close) != 1)
        return std::nullopt;
    // Nor does it stand in a cell of an outer table.
    const QStringView before = QStringView(body).left(tableStart);
    // Equal numbers of openings and closings before the table mean it is not inside an outer
    // table's cell. For example, "<table><tr><td>" before it gives 1 against 0 and is refused.
    if (countMatches(before, open) != countMatches(before, close))
        return std::nullopt;
    // In order: text before the table, the table from its opening up to the band, the band with
    // its markers, the table from the band's end through `</table>`, and the text after.
    return Parts{body.left(tableStart), body.mid(tableStart, bandStart - tableStart),
                 body.mid(bandStart, bandStop - bandStart), body.mid(bandStop, tableStop - bandStop),
                 body.mid(tableStop)};
}

std::unique_ptr<BandTable> BandTable::create(const Filled &filled, const Setup &setup, QString *why)
{
    std::unique_ptr<BandTable> t(new BandTable);
    t->m_width = setup.width;
    t->m_pageHeight = setup.pageHeight;
    t->m_font = setup.font;
    QString refusal;
    // A false result with an empty refusal only means templates do not apply. A non-empty refusal
    // is final and no chunk attempt is made.
    if (!t->readTemplated(filled, setup, &refusal)) {
        if (!refusal.isEmpty()) {
            if (why)
                *why = refusal;
            return nullptr;
        }
        // A fresh object, because the failed template attempt may have left values, templates or a
        // chunk behind.
        t.reset(new BandTable);
        t->m_width = setup.width;
        t->m_pageHeight = setup.pageHeight;
        t->m_font = setup.font;
        if (!t->readChunks(filled, setup, why))
            return nullptr;
    }
    t->m_before = flowDocument(filled.before, setup);
    // Text before or after that holds nothing is dropped, so paginate places no empty block and
    // the table can start at the top of the page.
    if (holdsNothing(*t->m_before))
        t->m_before.reset();
    t->m_after = flowDocument(filled.after, setup);
    if (holdsNothing(*t->m_after))
        t->m_after.reset();
    // Pagination runs last, once the row heights and the before and after documents are final.
    t->paginate();
    return t;
}

bool BandTable::readChunks(const Filled &filled, const Setup &setup, QString *why)
{
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    // Every piece opens the table as the template does; the first also has its header.
    static const QRegularExpression openTag(u"<table\\b[^>]*>"_s, BandMatchOptions);
    // Every piece after the first opens with this same tag, so each one parses as the same table
    // with the same widths and borders.
    const QString opening = openTag.match(filled.tableHead).captured(0);
    if (opening.isEmpty())
        return refuse(u"tablo başlangıcı okunamadı"_s);
    QStringList html;
    // The loop runs at least once, so the head and tail are read even with no rows. For example,
    // 250 rows give pieces [0,100), [100,200) and [200,250). The first piece starts with
    // tableHead, the last ends with tableTail, and the others are closed with "</table>".
    for (qsizetype from = 0; from < filled.rows.size() || html.isEmpty(); from += RowsPerPiece) {
        const bool last = from + RowsPerPiece >= filled.rows.size();
        QString text = html.isEmpty() ? filled.tableHead : opening;
        for (qsizetype r = from; r < qMin(from + RowsPerPiece, filled.rows.size()); ++r)
            text += filled.rows.at(r);
        text += last ? filled.tableTail : u"</table>"_s;
        html.append(text);
    }
    QThread *home = QThread::currentThread();
    const QList<std::shared_ptr<ReportDocument>> docs =
        QtConcurrent::blockingMapped(html, [&setup, home](const QString &text) {
            std::shared_ptr<ReportDocument> doc = unlaidDocument(text, setup);
            // Each document is built on a worker thread and handed back to the calling thread,
            // which then owns it.
            doc->moveToThread(home);
            return doc;
        });
    // No rows and no header: the table has nothing to draw.
    if (filled.rows.isEmpty() && docs.size() == 1 && docs.front()->rootFrame()->childFrames().isEmpty())
        return true;
    for (const auto &doc : docs) {
        const QList<QTextFrame *> frames = doc->rootFrame()->childFrames();
        // Each piece must parse as exactly one table and nothing else.
        auto *table = frames.size() == 1 ? qobject_cast<QTextTable *>(frames.first()) : nullptr;
        if (!table)
            return refuse(u"bant tek bir tablonun satırları değil"_s);
        m_chunks.push_back(Chunk{doc, table});
    }
    // Text options and column widths come from the first piece, which holds the table's header and
    // its opening format.
    takeTextOptions(*m_chunks.front().doc);
    if (!setColumns(m_chunks.front().table, why))
        return false;
    // All pieces must have the first piece's column count, since the rows share one set of column
    // edges.
    for (const Chunk &c : m_chunks) {
        if (c.table->columns() != m_chunks.front().table->columns())
            return refuse(u"satırların sütun sayısı farklı"_s);
    }
    QList<int> indexes;
    for (int i = 0; i < int(m_chunks.size()); ++i)
        indexes.append(i);
    QStringList reasons(int(m_chunks.size()));
    // One task per piece, because a document's blocks may only be laid out by one thread. Each
    // task writes only its own slot in `reasons`.
    const QList<QList<Row>> rows = QtConcurrent::blockingMapped(indexes, [this, &reasons](int i) {
        const QTextTable *table = m_chunks.at(i).table;
        return layoutRows(table, i, 0, table->rows(), &reasons[i]);
    });
    for (const QString &reason : std::as_const(reasons)) {
        if (!reason.isEmpty())
            return refuse(reason);
    }
    for (const QList<Row> &part : rows)
        m_rows.append(part);
    // Rows are joined in piece order before the columns are fitted.
    fitAndRelayout();
    return true;
}

void BandTable::fitAndRelayout()
{
    // A word or number wider than its column widens it, as the text document's table
    // would; the rows are then laid out again at the final widths.
    const QList<double> before = m_columnWidth;
    // When no column has to widen, the rows are already laid out at their final widths and nothing
    // more happens.
    if (!fitColumns())
        return;
    // Pictures are laid out again first, because filled cells take their picture heights and
    // widths from them.
    layoutPictures();
    // A document's rows together, as the first time: one document is only ever laid
    // out by one thread. Rows filled from templates have their own lines.
    QHash<int, QList<qsizetype>> byChunk;
    // Template-filled rows are grouped 100 to a group in order. Chunk rows are grouped by their
    // chunk so that each document stays on one thread.
    QList<QList<qsizetype>> groups;
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        if (m_rows.at(r).chunk >= 0) {
            byChunk[m_rows.at(r).chunk].append(r);
        } else {
            if (groups.isEmpty() || groups.last().size() >= RowsPerPiece)
                groups.append(QList<qsizetype>());
            groups.last().append(r);
        }
    }
    for (const QList<qsizetype> &g : std::as_const(byChunk))
        groups.append(g);
    // `before` holds the widths the rows were first laid out at, which relayoutRow compares
    // against.
    QtConcurrent::blockingMap(groups, [this, &before](const QList<qsizetype> &group) {
        for (qsizetype r : group)
            relayoutRow(m_rows[r], before);
    });
}

void BandTable::takeTextOptions(const ReportDocument &doc)
{
    m_textOption = doc.defaultTextOption();
    m_textOption.setUseDesignMetrics(doc.useDesignMetrics());
    m_indentWidth = doc.indentWidth();
    // The QTextLayouts made for filled rows measure on this device, so that they match the
    // document's own blocks.
    m_device = doc.documentLayout()->paintDevice();
}

bool BandTable::readTemplated(const Filled &filled, const Setup &setup, QString *why)
{
    // Templates are skipped when switched off, when there are no rows, or when markup before or
    // around the table keeps spaces. Skipping returns false with no reason, which sends create to
    // the chunk path.
    if (!setup.rowTemplates || filled.rows.isEmpty() || keepsSpaces(setup.styleSheet) ||
        keepsSpaces(filled.before) || keepsSpaces(filled.tableHead))
        return false;
    static const QRegularExpression openTag(u"<table\\b[^>]*>"_s, BandMatchOptions);
    const QString opening = openTag.match(filled.tableHead).captured(0);
    if (opening.isEmpty())
        return false;

    // The rows' markup taken apart first: when it varies too much, reading the rows in
    // pieces is quicker than reading many templates.
    const qsizetype count = filled.rows.size();
    m_values.resize(count);
    QHash<QString, int> byKey;
    QList<qsizetype> firstOf;
    QList<QString> keys;
    for (qsizetype i = 0; i < count; ++i) {
        Skeleton sk;
        if (!skeletonOf(filled.rows.at(i), &sk))
            return false;
        auto it = byKey.find(sk.key);
        if (it == byKey.end()) {
            // The number of distinct keys is capped at 16 plus a tenth of the rows, for example 21
            // for 50 rows or 116 for 1000. Beyond that the chunk path is used.
            if (byKey.size() >= 16 + count / 10)
                return false;
            it = byKey.insert(sk.key, int(keys.size()));
            keys.append(sk.key);
            firstOf.append(i);
        }
        RowValues &v = m_values[i];
        v.templ = *it;
        v.texts = std::move(sk.texts);
        for (const QString &name : std::as_const(sk.pictures)) {
            const auto image = setup.images.constFind(name);
            // A picture name not found in setup.images sends the table to the chunk path.
            if (image == setup.images.constEnd())
                return false;
            v.pictures.append(*image);
        }
    }

    // The table's own rows and widths from the head, the first row and the tail read as
    // one table, as the first piece would be.
    const qsizetype head = countRows(filled.tableHead);
    const qsizetype band = countRows(filled.rows.first());
    const qsizetype tail = countRows(filled.tableTail);
    // The head, the first band row and the tail are parsed as one table, and its row count must
    // equal the sum of the `<tr>` counts.
    std::shared_ptr<ReportDocument> frame =
        unlaidDocument(filled.tableHead + filled.rows.first() + filled.tableTail, setup);
    const QList<QTextFrame *> frames = frame->rootFrame()->childFrames();
    auto *table = frames.size() == 1 ? qobject_cast<QTextTable *>(frames.first()) : nullptr;
    if (!table || table->rows() != head + band + tail)
        return false;
    takeTextOptions(*frame);
    if (!setColumns(table, why))
        return false;
    // Kept as chunk 0 so the head and tail rows' block layouts stay valid for painting.
    m_chunks.push_back(Chunk{frame, table});

    for (qsizetype k = 0; k < keys.size(); ++k) {
        const RowValues &first = m_values.at(firstOf.at(k));
        // One template for each distinct key, built from the first row that had that key.
        auto t = makeTemplate(opening, keys.at(k), filled.rows.at(firstOf.at(k)), first, setup);
        if (!t)
            return false;
        m_templates.push_back(std::move(t));
    }
    // Must come after setColumns, since picture layout needs the cell widths.
    layoutPictures();

    const QList<Row> headRows = layoutRows(table, 0, 0, int(head), why);
    // The band row's own table rows, from `head` to `head + band`, are skipped. With head 1, band
    // 1 and tail 2, head rows are [0,1) and tail rows [2,4).
    const QList<Row> tailRows = layoutRows(table, 0, int(head + band), table->rows(), why);
    if (!why->isEmpty())
        return false;
    QList<std::pair<qsizetype, qsizetype>> pieces;
    for (qsizetype from = 0; from < count; from += RowsPerPiece)
        pieces.append({from, qMin(count, from + RowsPerPiece)});
    // Rows are filled in parallel, 100 per task. Each task only reads templates and values, and
    // builds layouts of its own.
    const QList<QList<Row>> filledRows = QtConcurrent::blockingMapped(
        pieces, [this](const std::pair<qsizetype, qsizetype> &p) { return fillRows(p.first, p.second); });
    m_rows = headRows;
    for (const QList<Row> &part : filledRows)
        m_rows.append(part);
    m_rows.append(tailRows);
    fitAndRelayout();
    return true;
}

std::unique_ptr<BandTable::RowTemplate> BandTable::makeTemplate(const QString &opening, const QString &key,
                                                                const QString &firstRow,
                                                                const RowValues &first,
                                                                const Setup &setup) const
{
    // The template document sees only the first row's pictures, under the numbered names used in
    // the key, so their sizes come out as in the first row.
    Setup own = setup;
    own.images.clear();
    for (qsizetype k = 0; k < first.pictures.size(); ++k)
        own.images.insert(PictureName + QString::number(k), first.pictures.at(k));
    auto t = std::make_unique<RowTemplate>();
    t->doc = unlaidDocument(opening + key + u"</table>"_s, own);
    const QList<QTextFrame *> frames = t->doc->rootFrame()->childFrames();
    auto *table = frames.size() == 1 ? qobject_cast<QTextTable *>(frames.first()) : nullptr;
    // A template whose column count differs from the table's cannot share its column edges.
    if (!table || table->columns() != m_columnWidth.size())
        return nullptr;
    const double padding = table->format().cellPadding();
    for (int r = 0; r < table->rows(); ++r) {
        QList<RowTemplate::TemplateCell> cells;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell tc = table->cellAt(r, c);
            // The other columns a spanning cell covers return the same cell, which has already
            // been read.
            if (!tc.isValid() || tc.column() != c)
                continue;
            RowTemplate::TemplateCell cell;
            QList<QTextBlock> blocks;
            QString why;
            if (!readCell(tc, table->columns(), padding, cell.cell, blocks, &why))
                return nullptr;
            for (const QTextBlock &block : std::as_const(blocks)) {
                RowTemplate::Paragraph p;
                p.format = block.blockFormat();
                p.charFormat = block.charFormat();
                p.direction = block.textDirection();
                bool text = false;
                for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                    const QTextFragment f = it.fragment();
                    const QTextCharFormat cf = f.charFormat();
                    if (cf.isImageFormat()) {
                        // A picture alone in its paragraph, of a set size, on the line.
                        const QTextImageFormat image = cf.toImageFormat();
                        const auto va = image.verticalAlignment();
                        // A picture is accepted only with its name from the key, a set width and
                        // height, a normal, baseline or middle alignment, and only one per
                        // paragraph.
                        if (p.picture >= 0 || f.length() != 1 || !image.name().startsWith(PictureName) ||
                            !image.hasProperty(QTextFormat::ImageWidth) ||
                            !image.hasProperty(QTextFormat::ImageHeight) ||
                            (va != QTextCharFormat::AlignNormal && va != QTextCharFormat::AlignBaseline &&
                             va != QTextCharFormat::AlignMiddle))
                            return nullptr;
                        Picture picture;
                        picture.block = block;
                        picture.position = f.position() - block.position();
                        picture.size = QSizeF(image.width(), image.height());
                        // As the text document sets a picture on its line.
                        picture.ascent = picture.size.height();
                        if (va == QTextCharFormat::AlignMiddle)
                            picture.ascent =
                                (picture.size.height() + QFontMetrics(image.font()).xHeight() / 2.0) / 2;
                        p.picture = int(t->pictures.size());
                        p.image = image.name().mid(PictureName.size()).toInt();
                        t->pictures.push_back(picture);
                        continue;
                    }
                    const QString fragmentText = f.text();
                    qsizetype from = 0;
                    // Splits each fragment at markers: text between markers becomes fixed pieces,
                    // and each marker becomes a value piece.
                    for (qsizetype i = 0; i <= fragmentText.size(); ++i) {
                        if (i < fragmentText.size() && !isMarker(fragmentText.at(i)))
                            continue;
                        if (i > from) {
                            p.pieces.append({fragmentText.mid(from, i - from), -1, cf});
                            text = text || !fragmentText.mid(from, i - from).trimmed().isEmpty();
                        }
                        if (i < fragmentText.size()) {
                            const int value = fragmentText.at(i).unicode() - FirstMarker;
                            // The marker, its space and the probe must all stand together in one
                            // fragment, or the reader has changed the markup and the template is
                            // refused.
                            if (value >= first.texts.size() || i + 2 >= fragmentText.size() ||
                                fragmentText.at(i + 2) != QChar(Probe))
                                return nullptr;
                            const QChar space = fragmentText.at(i + 1);
                            if (space != u' ' && space != QChar::Nbsp)
                                return nullptr;
                            // A no-break space here means the reader keeps that text's spaces
                            // unbreakable, so fill does the same with the row's own text.
                            p.pieces.append({QString(), value, cf, space == QChar::Nbsp});
                            text = true;
                            i += 2;
                        }
                        from = i + 1;
                    }
                }
                if (p.picture >= 0 && text)
                    return nullptr;
                // Formats work out their font and hash when first asked; asked here,
                // the rows filled on other threads only read them.
                (void)p.charFormat.font();
                QList<QTextLayout::FormatRange> ranges;
                for (const RowTemplate::Piece &piece : std::as_const(p.pieces)) {
                    (void)piece.format.font();
                    ranges.append({0, 1, piece.format});
                }
                // The throwaway layout takes each piece's format once, here on one thread, for the
                // same reason as the calls above.
                QTextLayout formatted;
                formatted.setFormats(ranges);
                cell.paragraphs.append(std::move(p));
            }
            cells.append(std::move(cell));
        }
        t->rows.append(std::move(cells));
    }

    // The first row read as HTML must give the same paragraphs as its template filled.
    const std::unique_ptr<ReportDocument> check = unlaidDocument(opening + firstRow + u"</table>"_s, setup);
    const QList<QTextFrame *> checkFrames = check->rootFrame()->childFrames();
    auto *checkTable = checkFrames.size() == 1 ? qobject_cast<QTextTable *>(checkFrames.first()) : nullptr;
    if (!checkTable || checkTable->rows() != table->rows() || checkTable->columns() != table->columns())
        return nullptr;
    for (int r = 0; r < int(t->rows.size()); ++r) {
        for (const RowTemplate::TemplateCell &cell : std::as_const(t->rows.at(r))) {
            const QTextTableCell tc = checkTable->cellAt(r, cell.cell.column);
            QTextFrame::iterator it = tc.begin();
            for (const RowTemplate::Paragraph &p : cell.paragraphs) {
                const QString expected =
                    p.picture >= 0 ? t->pictures.at(p.picture).block.text() : p.fill(first.texts, nullptr);
                // A nested frame, a missing paragraph or any text difference refuses the template.
                if (it.atEnd() || it.currentFrame() || it.currentBlock().text() != expected)
                    return nullptr;
                ++it;
            }
            if (!it.atEnd())
                return nullptr;
        }
    }
    return t;
}

void BandTable::relayoutRow(Row &row, const QList<double> &before) const
{
    bool changed = false;
    for (Cell &cell : row.cells) {
        // The cell's old width includes the borders between the columns it spans. For example, two
        // columns of 100 and 120 with a border of 1 give 221.
        double old = (cell.columns - 1) * m_border;
        for (int c = cell.column; c < cell.column + cell.columns; ++c)
            old += before.at(c);
        const double pads = cell.padLeft + cell.padRight;
        const double width = cellWidth(cell) - pads;
        // A width change under 0.01 needs no new layout.
        if (qAbs(width - (old - pads)) < 0.01)
            continue;
        // Left-aligned lines that fitted the old width and still fit stay as they are.
        if (cell.leftAligned && cell.naturalWidth < width - 0.01 && cell.naturalWidth < old - pads - 0.01)
            continue;
        layoutCell(cell, qMax(1.0, width));
        changed = true;
    }
    if (!changed)
        return;
    // The row height is recomputed only when a cell was laid out again.
    row.cellHeight = 0;
    for (const Cell &cell : std::as_const(row.cells))
        row.cellHeight = qMax(row.cellHeight, cell.padTop + cell.contentHeight + cell.padBottom);
}

bool BandTable::fitColumns()
{
    const int columns = int(m_columnWidth.size());
    // Only single-column cells set a column's least width; spanning cells do not.
    QList<double> least(columns, 0);
    for (const Row &row : std::as_const(m_rows)) {
        for (const Cell &cell : row.cells) {
            if (cell.columns == 1)
                least[cell.column] = qMax(least.at(cell.column), cell.minimumWidth);
        }
    }
    double deficit = 0;
    double slack = 0;
    for (int c = 0; c < columns; ++c) {
        // No column needs to be wider than the whole table.
        least[c] = qMin(least.at(c), m_tableWidth);
        deficit += qMax(0.0, least.at(c) - m_columnWidth.at(c));
        slack += qMax(0.0, m_columnWidth.at(c) - least.at(c));
    }
    if (deficit < 0.5)
        return false;
    // The narrow columns take what they need from the others' room to spare.
    const double share = slack > 0 ? qMin(1.0, deficit / slack) : 0;
    for (int c = 0; c < columns; ++c) {
        const double w = m_columnWidth.at(c);
        m_columnWidth[c] = w < least.at(c) ? least.at(c) : w - (w - least.at(c)) * share;
    }
    double x = m_columnX.first();
    for (int c = 0; c <= columns; ++c) {
        m_columnX[c] = x;
        if (c < columns)
            x += m_border + m_columnWidth.at(c);
    }
    // The table width follows the new column total, which can exceed the width set before.
    m_tableWidth = x - m_columnX.first() + m_border;
    return true;
}

bool BandTable::setColumns(const QTextTable *table, QString *why)
{
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QTextTableFormat tf = table->format();
    // Only tables without cell spacing are drawn, since the grid assumes cells that touch.
    if (tf.cellSpacing() > 0.01)
        return refuse(u"hücreler arasında boşluk var (cellspacing)"_s);
    const QTextLength width = tf.width();
    // A percentage is taken of the page width; a fixed width is capped at the page width. A table
    // without a width is refused.
    if (width.type() == QTextLength::PercentageLength)
        m_tableWidth = m_width * width.rawValue() / 100;
    else if (width.type() == QTextLength::FixedLength)
        m_tableWidth = qMin(m_width, width.rawValue());
    else
        return refuse(u"tablonun genişliği verilmemiş"_s);
    m_border = tf.border();
    m_borderBrush = tf.hasProperty(QTextFormat::FrameBorderBrush) ? tf.borderBrush() : QBrush(Qt::black);
    m_tableBackground = tf.background();
    // The header row count is clamped to the table's rows; these rows repeat at the top of each
    // page.
    m_headerRows = qBound(0, tf.headerRowCount(), table->rows());

    // Set widths and percentages first, the rest shared out, then all scaled so that
    // the table is as wide as it says.
    const int columns = table->columns();
    // The inner width excludes one border per column plus one.
    const double inner = qMax(1.0, m_tableWidth - (columns + 1) * m_border);
    QList<QTextLength> constraints = tf.columnWidthConstraints();
    // A constraint list of the wrong length is ignored, and all columns are treated as variable.
    if (constraints.size() != columns)
        constraints = QList<QTextLength>(columns);
    m_columnWidth = QList<double>(columns, 0);
    double given = 0;
    int free = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextLength &l = constraints.at(c);
        if (l.type() == QTextLength::PercentageLength)
            m_columnWidth[c] = inner * l.rawValue() / 100;
        else if (l.type() == QTextLength::FixedLength)
            m_columnWidth[c] = l.rawValue();
        else
            ++free;
        given += m_columnWidth.at(c);
    }
    const double rest = qMax(0.0, inner - given);
    // Variable columns share what set widths leave over. For example, with an inner width of 300,
    // 50%, fixed 60 and one variable column give 150, 60 and 90.
    for (int c = 0; c < columns; ++c) {
        if (constraints.at(c).type() == QTextLength::VariableLength)
            m_columnWidth[c] = free ? rest / free : 0;
    }
    // Without variable columns the leftover is not counted, so set widths are scaled to fill the
    // inner width. For example, fixed 200 and 200 in 300 become 150 and 150.
    const double total = free ? given + rest : given;
    if (total > 0) {
        for (double &w : m_columnWidth)
            w *= inner / total;
    }
    double x = (tf.alignment() & Qt::AlignHCenter) ? (m_width - m_tableWidth) / 2
               : (tf.alignment() & Qt::AlignRight) ? m_width - m_tableWidth
                                                   : 0;
    m_columnX.clear();
    // m_columnX gets one entry per column edge, one more than the columns. Each entry is where
    // that edge's border starts.
    for (int c = 0; c <= columns; ++c) {
        m_columnX.append(x);
        if (c < columns)
            x += m_border + m_columnWidth.at(c);
    }
    return true;
}

bool BandTable::readCell(const QTextTableCell &tc, int columns, double padding, Cell &cell,
                         QList<QTextBlock> &blocks, QString *why)
{
    if (tc.rowSpan() != 1) {
        *why = u"alt alta birleştirilmiş hücre var (rowspan)"_s;
        return false;
    }
    const QTextTableCellFormat cf = tc.format().toTableCellFormat();
    cell.column = tc.column();
    // A span is clamped so that it never runs past the last column.
    cell.columns = qMin(tc.columnSpan(), columns - tc.column());
    const auto pad = [&](QTextFormat::Property p) {
        // A cell's own padding wins; otherwise the table's cell padding is used.
        return cf.hasProperty(p) ? cf.doubleProperty(p) : padding;
    };
    cell.padLeft = pad(QTextFormat::TableCellLeftPadding);
    cell.padTop = pad(QTextFormat::TableCellTopPadding);
    cell.padRight = pad(QTextFormat::TableCellRightPadding);
    cell.padBottom = pad(QTextFormat::TableCellBottomPadding);
    cell.verticalAlignment = cf.verticalAlignment();
    cell.background = cf.background();
    for (QTextFrame::iterator it = tc.begin(); !it.atEnd(); ++it) {
        // A nested table refuses the whole table.
        if (it.currentFrame()) {
            *why = u"bir hücrenin içinde tablo var"_s;
            return false;
        }
        blocks.append(it.currentBlock());
    }
    return true;
}

QList<BandTable::Row> BandTable::layoutRows(const QTextTable *table, int chunk, int firstRow, int lastRow,
                                            QString *why) const
{
    const double padding = table->format().cellPadding();
    QList<Row> rows;
    rows.reserve(lastRow - firstRow);
    for (int r = firstRow; r < lastRow; ++r) {
        Row row;
        row.chunk = chunk;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell tc = table->cellAt(r, c);
            // The other columns a cell spans are the same cell again.
            if (!tc.isValid() || tc.column() != c)
                continue;
            Cell cell;
            QList<QTextBlock> blocks;
            // On a refusal `why` is set and an empty list returned, which callers recognise by the
            // reason, not by the size.
            if (!readCell(tc, table->columns(), padding, cell, blocks, why))
                return {};
            for (const QTextBlock &block : std::as_const(blocks)) {
                Block b;
                // The layout belongs to the chunk's document, which m_chunks keeps alive.
                b.layout = block.layout();
                b.format = block.blockFormat();
                b.direction = block.textDirection();
                cell.blocks.append(std::move(b));
            }
            addCell(row, std::move(cell));
        }
        rows.append(std::move(row));
    }
    return rows;
}

void BandTable::addCell(Row &row, Cell &&cell) const
{
    // The cell is laid out at its column width minus padding, at least 1, and the row grows to the
    // tallest cell.
    layoutCell(cell, qMax(1.0, cellWidth(cell) - cell.padLeft - cell.padRight));
    row.cellHeight = qMax(row.cellHeight, cell.padTop + cell.contentHeight + cell.padBottom);
    row.cells.append(std::move(cell));
}

QList<BandTable::Row> BandTable::fillRows(qsizetype from, qsizetype to) const
{
    QList<Row> rows;
    for (qsizetype i = from; i < to; ++i) {
        const RowValues &v = m_values.at(i);
        const RowTemplate &t = *m_templates.at(v.templ);
        for (const auto &cells : t.rows) {
            Row row;
            // A chunk of -1 marks a row filled from a template; fitAndRelayout groups these by
            // count, not by document.
            row.chunk = -1;
            for (const RowTemplate::TemplateCell &tc : cells) {
                Cell cell = tc.cell;
                for (const RowTemplate::Paragraph &p : tc.paragraphs) {
                    Block b;
                    b.format = p.format;
                    b.direction = p.direction;
                    if (p.picture >= 0) {
                        b.picture = &t.pictures.at(p.picture);
                        // A picture index missing from the row gives a null image, and paintRows
                        // draws nothing for it.
                        b.image = v.pictures.value(p.image);
                    } else {
                        QList<QTextLayout::FormatRange> ranges;
                        const QString text = p.fill(v.texts, &ranges);
                        // An empty paragraph is as high as its own format's font.
                        auto layout = std::make_shared<QTextLayout>(
                            text, text.isEmpty() ? p.charFormat.font() : m_font, m_device);
                        layout->setFormats(ranges);
                        // The block keeps the layout alive through `own`, while `layout` is what
                        // the painting and layout code use.
                        b.layout = layout.get();
                        b.own = std::move(layout);
                    }
                    cell.blocks.append(std::move(b));
                }
                addCell(row, std::move(cell));
            }
            rows.append(std::move(row));
        }
    }
    return rows;
}

void BandTable::layoutPictures()
{
    // Each template picture caches the width it was laid out at. Only pictures whose cell width
    // changed are laid out again, through their own paragraph in the template document.
    for (const auto &t : m_templates) {
        for (const auto &cells : std::as_const(t->rows)) {
            for (const RowTemplate::TemplateCell &tc : cells) {
                const double width = qMax(1.0, cellWidth(tc.cell) - tc.cell.padLeft - tc.cell.padRight);
                for (const RowTemplate::Paragraph &p : tc.paragraphs) {
                    if (p.picture < 0)
                        continue;
                    Picture &picture = t->pictures.at(p.picture);
                    if (qAbs(picture.width - width) < 0.001)
                        continue;
                    // The template's own paragraph says where the picture stands at this width.
                    const QTextBlockFormat &bf = p.format;
                    const double left = bf.leftMargin() + bf.indent() * m_indentWidth;
                    QTextLayout *tl = picture.block.layout();
                    const Lines lines =
                        layoutText(tl, bf, p.direction, qMax(1.0, width - left - bf.rightMargin()));
                    picture.width = width;
                    picture.height = lines.height;
                    picture.naturalWidth = lines.widest;
                    picture.minimumWidth = lines.least;
                    const QTextLine line = tl->lineForTextPosition(picture.position);
                    // The position is relative to the paragraph's top left; a picture whose line
                    // is not found stands at the origin.
                    picture.at = line.isValid() ? QPointF(line.cursorToX(picture.position),
                                                          line.y() + line.ascent() - picture.ascent)
                                                : QPointF();
                }
            }
        }
    }
}

// Stacks the lines from the top at the given width and returns their total height, the widest
// line, and the least width the text could take.
BandTable::Lines BandTable::layoutText(QTextLayout *tl, const QTextBlockFormat &bf,
                                       Qt::LayoutDirection direction, double lineWidth) const
{
    QTextOption option = m_textOption;
    option.setAlignment(bf.alignment());
    option.setTextDirection(direction);
    if (bf.nonBreakableLines())
        option.setWrapMode(QTextOption::ManualWrap);
    tl->setTextOption(option);
    tl->setCacheEnabled(true);
    tl->beginLayout();
    Lines lines;
    for (QTextLine line = tl->createLine(); line.isValid(); line = tl->createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, lines.height));
        lines.height += line.height();
        lines.widest = qMax(lines.widest, line.naturalTextWidth());
    }
    tl->endLayout();
    // A line that may not wrap needs all of its width.
    lines.least = bf.nonBreakableLines() ? lines.widest : tl->minimumWidth();
    return lines;
}

void BandTable::layoutCell(Cell &cell, double width) const
{
    // Lays out the paragraphs one under another and finds the cell's content height, its natural
    // and least widths, and whether every paragraph is left-aligned.
    cell.minimumWidth = 0;
    cell.naturalWidth = 0;
    cell.leftAligned = true;
    double y = 0;
    double lastMargin = 0;
    bool first = true;
    for (Block &b : cell.blocks) {
        const QTextBlockFormat &bf = b.format;
        // Margins between paragraphs collapse, as in the text document.
        y += first ? bf.topMargin() : qMax(lastMargin, bf.topMargin());
        first = false;
        const double left = bf.leftMargin() + bf.indent() * m_indentWidth;
        const Lines lines =
            b.picture ? Lines{b.picture->height, b.picture->naturalWidth, b.picture->minimumWidth}
                      : layoutText(b.layout, bf, b.direction, qMax(1.0, width - left - bf.rightMargin()));
        cell.naturalWidth = qMax(cell.naturalWidth, left + lines.widest + bf.rightMargin());
        const Qt::Alignment horizontal = bf.alignment() & Qt::AlignHorizontal_Mask;
        cell.leftAligned = cell.leftAligned &&
                           (horizontal == 0 || horizontal == Qt::AlignLeft || horizontal == Qt::AlignLeading);
        b.position = QPointF(left, y);
        if (b.layout)
            b.layout->setPosition(b.position);
        cell.minimumWidth = qMax(cell.minimumWidth, left + lines.least + bf.rightMargin());
        y += lines.height;
        lastMargin = bf.bottomMargin();
    }
    // The last paragraph's bottom margin counts toward the height.
    cell.contentHeight = y + lastMargin;
    // The least width includes padding, since fitColumns compares it with the column width.
    cell.minimumWidth += cell.padLeft + cell.padRight;
}

double BandTable::place(ReportDocument *doc, Piece::Kind kind, double y)
{
    // For text after the table, a spacer line as tall as the used part of the page is put first.
    // With the table ending at 300 on a page of 1000, the text starts at 300.
    if (y > 0) {
        // The text goes on below the table as in one document: its first line is as
        // tall as the page above it, so long text and forced page breaks flow as before.
        QTextCursor cursor(doc);
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Start);
        QTextBlockFormat spacer;
        spacer.setLineHeight(y, QTextBlockFormat::FixedHeight);
        cursor.setBlockFormat(spacer);
    }
    doc->setPageSize(QSizeF(m_width, m_pageHeight));
    const int pages = qMax(1, doc->pageCount());
    // The document's first page goes onto the current report page; each further page opens a new
    // one.
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            m_pages.append(QList<Piece>());
        m_pages.last().append(Piece{kind, p, {}, 0});
    }
    const QRectF last = doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    // Returns where the document's last block ends on its last page, kept within 0 and the page
    // height.
    return qBound(0.0, last.bottom() - (pages - 1) * m_pageHeight, m_pageHeight);
}

void BandTable::paginate()
{
    m_pages = {QList<Piece>()};
    double y = m_before ? place(m_before.get(), Piece::Before, 0) : 0;

    // A row's height on the page includes the border above it.
    const auto height = [this](int r) { return m_border + m_rows.at(r).cellHeight; };
    double headerHeight = 0;
    for (int r = 0; r < m_headerRows; ++r)
        headerHeight += height(r);
    Piece piece;
    const auto startPiece = [&](double top) {
        piece = Piece{Piece::Rows, 0, {}, 0};
        double ry = top;
        for (int r = 0; r < m_headerRows; ++r) {
            piece.rows.append({r, ry});
            ry += height(r);
        }
        return ry;
    };
    const auto closePiece = [&](double bottom) {
        piece.bottom = bottom;
        m_pages.last().append(piece);
    };
    const int firstBody = m_headerRows;
    // If the header rows and the first body row do not fit under the text before the table, the
    // table starts on a new page.
    if (firstBody < m_rows.size() && y > 0 &&
        y + headerHeight + height(firstBody) + m_border > m_pageHeight) {
        m_pages.append(QList<Piece>());
        y = 0;
    }
    y = startPiece(y);
    int onPage = 0;
    for (int r = firstBody; r < m_rows.size(); ++r) {
        // A row that does not fit goes whole to the next page, under the header rows.
        if (onPage > 0 && y + height(r) + m_border > m_pageHeight) {
            closePiece(y);
            m_pages.append(QList<Piece>());
            y = startPiece(0);
            onPage = 0;
        }
        piece.rows.append({r, y});
        y += height(r);
        ++onPage;
    }
    closePiece(y);
    // The bottom border is added before the text after the table is placed under it.
    y += m_border;

    if (m_after)
        place(m_after.get(), Piece::After, y);
}

double BandTable::cellWidth(const Cell &cell) const
{
    // A spanning cell also covers the borders between its columns.
    double width = (cell.columns - 1) * m_border;
    for (int c = cell.column; c < cell.column + cell.columns; ++c)
        width += m_columnWidth.at(c);
    return width;
}

bool BandTable::hasEdge(const Row &row, int edge) const
{
    // The outer edges are always drawn. An inner edge is drawn only where a cell starts at that
    // column.
    if (edge == 0 || edge == m_columnWidth.size())
        return true;
    return std::any_of(row.cells.cbegin(), row.cells.cend(),
                       [edge](const Cell &c) { return c.column == edge; });
}

void BandTable::paintPage(QPainter &painter, int page) const
{
    // A page out of range draws nothing.
    if (page < 0 || page >= m_pages.size())
        return;
    painter.save();
    painter.setClipRect(QRectF(0, 0, m_width, m_pageHeight));
    for (const Piece &piece : m_pages.at(page)) {
        if (piece.kind == Piece::Rows)
            paintRows(painter, piece);
        else
            paintText(painter, piece);
    }
    painter.restore();
}

void BandTable::paintText(QPainter &painter, const Piece &piece) const
{
    const ReportDocument *doc = piece.kind == Piece::Before ? m_before.get() : m_after.get();
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    painter.save();
    // The document's page `docPage` is moved up to the top of the report page and clipped to it.
    painter.translate(0, -piece.docPage * m_pageHeight);
    ctx.clip = QRectF(0, piece.docPage * m_pageHeight, m_width, m_pageHeight);
    painter.setClipRect(ctx.clip, Qt::IntersectClip);
    doc->documentLayout()->draw(&painter, ctx);
    painter.restore();
}

void BandTable::paintRows(QPainter &painter, const Piece &piece) const
{
    if (piece.rows.isEmpty())
        return;
    const double top = piece.rows.first().second;
    if (m_tableBackground.style() != Qt::NoBrush)
        painter.fillRect(QRectF(m_columnX.first(), top, m_tableWidth, piece.bottom + m_border - top),
                         m_tableBackground);
    painter.setPen(Qt::black);
    for (const auto &[r, y] : piece.rows) {
        const Row &row = m_rows.at(r);
        for (const Cell &cell : row.cells) {
            // The box starts after the cell's left and top borders.
            const QRectF box(m_columnX.at(cell.column) + m_border, y + m_border, cellWidth(cell),
                             row.cellHeight);
            if (cell.background.style() != Qt::NoBrush)
                painter.fillRect(box, cell.background);
            const double room = row.cellHeight - cell.padTop - cell.padBottom - cell.contentHeight;
            // Cells not aligned to the middle or the bottom are drawn at the top; `room` is the
            // height left once the content and padding fit.
            const double shift = cell.verticalAlignment == QTextCharFormat::AlignMiddle   ? room / 2
                                 : cell.verticalAlignment == QTextCharFormat::AlignBottom ? room
                                                                                          : 0;
            const QPointF origin(box.left() + cell.padLeft, box.top() + cell.padTop + shift);
            for (const Block &b : cell.blocks) {
                if (b.layout)
                    b.layout->draw(&painter, origin);
                else if (b.picture && !b.image.isNull())
                    painter.drawImage(QRectF(origin + b.position + b.picture->at, b.picture->size), b.image);
            }
        }
    }
    if (m_border <= 0)
        return;
    // The grid as few long lines: every row's top, the bottom, and the column edges,
    // each as long as the rows it runs through have a cell edge there.
    QList<QLineF> lines;
    const double half = m_border / 2;
    const double left = m_columnX.first() + half;
    const double right = m_columnX.last() + half;
    for (const auto &[r, y] : piece.rows)
        lines.append(QLineF(left, y + half, right, y + half));
    lines.append(QLineF(left, piece.bottom + half, right, piece.bottom + half));
    for (qsizetype edge = 0; edge < m_columnX.size(); ++edge) {
        const double x = m_columnX.at(edge) + half;
        double from = -1;
        for (qsizetype i = 0; i <= piece.rows.size(); ++i) {
            // An edge line runs unbroken through consecutive rows that have a cell edge there, and
            // stops at the first row that does not.
            const bool open = i < piece.rows.size() && hasEdge(m_rows.at(piece.rows.at(i).first), int(edge));
            const double y = i < piece.rows.size() ? piece.rows.at(i).second : piece.bottom + m_border;
            if (open && from < 0)
                from = y;
            if (!open && from >= 0) {
                lines.append(QLineF(x, from, x, y));
                from = -1;
            }
        }
    }
    painter.save();
    // Flat caps end each line exactly at its ends, so the long lines meet without overlapping.
    painter.setPen(QPen(m_borderBrush, m_border, Qt::SolidLine, Qt::FlatCap));
    painter.drawLines(lines);
    painter.restore();
}
