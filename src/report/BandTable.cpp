#include "report/BandTable.h"

#include "report/ReportDocument.h"

#include <QAbstractTextDocumentLayout>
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

constexpr auto BandMatchOptions = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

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
    if (!doc.rootFrame()->childFrames().isEmpty())
        return false;
    const QString text = doc.toPlainText();
    return text.trimmed().isEmpty() && !text.contains(QChar::ObjectReplacementCharacter);
}

} // namespace

BandTable::~BandTable() = default;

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
    for (auto it = open.globalMatch(QStringView(body).left(bandStart)); it.hasNext();)
        tableStart = it.next().capturedStart();
    if (tableStart < 0)
        return std::nullopt;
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
    if (countMatches(before, open) != countMatches(before, close))
        return std::nullopt;
    return Parts{body.left(tableStart), body.mid(tableStart, bandStart - tableStart),
                 body.mid(bandStart, bandStop - bandStart), body.mid(bandStop, tableStop - bandStop),
                 body.mid(tableStop)};
}

std::unique_ptr<BandTable> BandTable::create(const Filled &filled, const Setup &setup, QString *why)
{
    std::unique_ptr<BandTable> t(new BandTable);
    t->m_width = setup.width;
    t->m_pageHeight = setup.pageHeight;
    if (!t->readChunks(filled, setup, why))
        return nullptr;
    t->m_before = flowDocument(filled.before, setup);
    if (holdsNothing(*t->m_before))
        t->m_before.reset();
    t->m_after = flowDocument(filled.after, setup);
    if (holdsNothing(*t->m_after))
        t->m_after.reset();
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
    const QString opening = openTag.match(filled.tableHead).captured(0);
    if (opening.isEmpty())
        return refuse(u"tablo başlangıcı okunamadı"_s);
    constexpr qsizetype RowsPerChunk = 100;
    QStringList html;
    for (qsizetype from = 0; from < filled.rows.size() || html.isEmpty(); from += RowsPerChunk) {
        const bool last = from + RowsPerChunk >= filled.rows.size();
        QString text = html.isEmpty() ? filled.tableHead : opening;
        for (qsizetype r = from; r < qMin(from + RowsPerChunk, filled.rows.size()); ++r)
            text += filled.rows.at(r);
        text += last ? filled.tableTail : u"</table>"_s;
        html.append(text);
    }
    QThread *home = QThread::currentThread();
    const QList<std::shared_ptr<ReportDocument>> docs =
        QtConcurrent::blockingMapped(html, [&setup, home](const QString &text) {
            std::shared_ptr<ReportDocument> doc = unlaidDocument(text, setup);
            doc->moveToThread(home);
            return doc;
        });
    // No rows and no header: the table has nothing to draw.
    if (filled.rows.isEmpty() && docs.size() == 1 && docs.front()->rootFrame()->childFrames().isEmpty())
        return true;
    for (const auto &doc : docs) {
        const QList<QTextFrame *> frames = doc->rootFrame()->childFrames();
        auto *table = frames.size() == 1 ? qobject_cast<QTextTable *>(frames.first()) : nullptr;
        if (!table)
            return refuse(u"bant tek bir tablonun satırları değil"_s);
        m_chunks.push_back(Chunk{doc, table});
    }
    if (!setColumns(m_chunks.front().table, why))
        return false;
    for (const Chunk &c : m_chunks) {
        if (c.table->columns() != m_chunks.front().table->columns())
            return refuse(u"satırların sütun sayısı farklı"_s);
    }
    QList<int> indexes;
    for (int i = 0; i < int(m_chunks.size()); ++i)
        indexes.append(i);
    QStringList reasons(int(m_chunks.size()));
    const QList<QList<Row>> rows = QtConcurrent::blockingMapped(indexes, [this, &reasons](int i) {
        return layoutRows(i, &reasons[i]);
    });
    for (const QString &reason : std::as_const(reasons)) {
        if (!reason.isEmpty())
            return refuse(reason);
    }
    for (const QList<Row> &part : rows)
        m_rows.append(part);
    // A word or number wider than its column widens it, as the text document's table
    // would; the rows are then laid out again at the final widths.
    const QList<double> before = m_columnWidth;
    if (fitColumns()) {
        // By piece, as the first time: one document is only ever laid out by one thread.
        QList<qsizetype> firstRow(qsizetype(m_chunks.size()) + 1, m_rows.size());
        for (qsizetype r = m_rows.size() - 1; r >= 0; --r)
            firstRow[m_rows.at(r).chunk] = r;
        for (qsizetype i = qsizetype(m_chunks.size()) - 1; i >= 0; --i)
            firstRow[i] = qMin(firstRow.at(i), firstRow.at(i + 1));
        QtConcurrent::blockingMap(indexes, [this, &before, &firstRow](int i) {
            for (qsizetype r = firstRow.at(i); r < firstRow.at(i + 1); ++r)
                relayoutRow(m_rows[r], before);
        });
    }
    return true;
}

void BandTable::relayoutRow(Row &row, const QList<double> &before) const
{
    const ReportDocument &doc = *m_chunks.at(row.chunk).doc;
    bool changed = false;
    for (Cell &cell : row.cells) {
        double old = (cell.columns - 1) * m_border;
        for (int c = cell.column; c < cell.column + cell.columns; ++c)
            old += before.at(c);
        const double pads = cell.padLeft + cell.padRight;
        const double width = cellWidth(cell) - pads;
        if (qAbs(width - (old - pads)) < 0.01)
            continue;
        // Left-aligned lines that fitted the old width and still fit stay as they are.
        if (cell.leftAligned && cell.naturalWidth < width - 0.01 && cell.naturalWidth < old - pads - 0.01)
            continue;
        layoutCell(doc, cell, qMax(1.0, width));
        changed = true;
    }
    if (!changed)
        return;
    row.cellHeight = 0;
    for (const Cell &cell : std::as_const(row.cells))
        row.cellHeight = qMax(row.cellHeight, cell.padTop + cell.contentHeight + cell.padBottom);
}

bool BandTable::fitColumns()
{
    const int columns = int(m_columnWidth.size());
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
    if (tf.cellSpacing() > 0.01)
        return refuse(u"hücreler arasında boşluk var (cellspacing)"_s);
    const QTextLength width = tf.width();
    if (width.type() == QTextLength::PercentageLength)
        m_tableWidth = m_width * width.rawValue() / 100;
    else if (width.type() == QTextLength::FixedLength)
        m_tableWidth = qMin(m_width, width.rawValue());
    else
        return refuse(u"tablonun genişliği verilmemiş"_s);
    m_border = tf.border();
    m_borderBrush = tf.hasProperty(QTextFormat::FrameBorderBrush) ? tf.borderBrush() : QBrush(Qt::black);
    m_tableBackground = tf.background();
    m_headerRows = qBound(0, tf.headerRowCount(), table->rows());

    // Set widths and percentages first, the rest shared out, then all scaled so that
    // the table is as wide as it says.
    const int columns = table->columns();
    const double inner = qMax(1.0, m_tableWidth - (columns + 1) * m_border);
    QList<QTextLength> constraints = tf.columnWidthConstraints();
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
    for (int c = 0; c < columns; ++c) {
        if (constraints.at(c).type() == QTextLength::VariableLength)
            m_columnWidth[c] = free ? rest / free : 0;
    }
    const double total = free ? given + rest : given;
    if (total > 0) {
        for (double &w : m_columnWidth)
            w *= inner / total;
    }
    double x = (tf.alignment() & Qt::AlignHCenter) ? (m_width - m_tableWidth) / 2
               : (tf.alignment() & Qt::AlignRight) ? m_width - m_tableWidth
                                                    : 0;
    m_columnX.clear();
    for (int c = 0; c <= columns; ++c) {
        m_columnX.append(x);
        if (c < columns)
            x += m_border + m_columnWidth.at(c);
    }
    return true;
}

QList<BandTable::Row> BandTable::layoutRows(int chunk, QString *why) const
{
    const ReportDocument &doc = *m_chunks.at(chunk).doc;
    const QTextTable *table = m_chunks.at(chunk).table;
    const double padding = table->format().cellPadding();
    QList<Row> rows;
    rows.reserve(table->rows());
    for (int r = 0; r < table->rows(); ++r) {
        Row row;
        row.chunk = chunk;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell tc = table->cellAt(r, c);
            if (!tc.isValid())
                continue;
            if (tc.rowSpan() != 1) {
                *why = u"alt alta birleştirilmiş hücre var (rowspan)"_s;
                return {};
            }
            // The other columns a cell spans are the same cell again.
            if (tc.column() != c)
                continue;
            const QTextTableCellFormat cf = tc.format().toTableCellFormat();
            Cell cell;
            cell.column = c;
            cell.columns = qMin(tc.columnSpan(), table->columns() - c);
            const auto pad = [&](QTextFormat::Property p) {
                return cf.hasProperty(p) ? cf.doubleProperty(p) : padding;
            };
            cell.padLeft = pad(QTextFormat::TableCellLeftPadding);
            cell.padTop = pad(QTextFormat::TableCellTopPadding);
            cell.padRight = pad(QTextFormat::TableCellRightPadding);
            cell.padBottom = pad(QTextFormat::TableCellBottomPadding);
            cell.verticalAlignment = cf.verticalAlignment();
            cell.background = cf.background();
            for (QTextFrame::iterator it = tc.begin(); !it.atEnd(); ++it) {
                if (it.currentFrame()) {
                    *why = u"bir hücrenin içinde tablo var"_s;
                    return {};
                }
                cell.blocks.append(it.currentBlock().blockNumber());
            }
            layoutCell(doc, cell, qMax(1.0, cellWidth(cell) - cell.padLeft - cell.padRight));
            row.cellHeight = qMax(row.cellHeight, cell.padTop + cell.contentHeight + cell.padBottom);
            row.cells.append(std::move(cell));
        }
        rows.append(std::move(row));
    }
    return rows;
}

void BandTable::layoutCell(const ReportDocument &doc, Cell &cell, double width) const
{
    QTextOption base = doc.defaultTextOption();
    base.setUseDesignMetrics(doc.useDesignMetrics());
    cell.minimumWidth = 0;
    cell.naturalWidth = 0;
    cell.leftAligned = true;
    double y = 0;
    double lastMargin = 0;
    bool first = true;
    for (int number : std::as_const(cell.blocks)) {
        const QTextBlock block = doc.findBlockByNumber(number);
        const QTextBlockFormat bf = block.blockFormat();
        // Margins between paragraphs collapse, as in the text document.
        y += first ? bf.topMargin() : qMax(lastMargin, bf.topMargin());
        first = false;
        const double left = bf.leftMargin() + bf.indent() * doc.indentWidth();
        const double lineWidth = qMax(1.0, width - left - bf.rightMargin());
        QTextOption option = base;
        option.setAlignment(bf.alignment());
        option.setTextDirection(block.textDirection());
        if (bf.nonBreakableLines())
            option.setWrapMode(QTextOption::ManualWrap);
        QTextLayout *tl = block.layout();
        tl->setTextOption(option);
        tl->setCacheEnabled(true);
        tl->beginLayout();
        double height = 0;
        double widest = 0;
        for (QTextLine line = tl->createLine(); line.isValid(); line = tl->createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, height));
            height += line.height();
            widest = qMax(widest, line.naturalTextWidth());
        }
        cell.naturalWidth = qMax(cell.naturalWidth, left + widest + bf.rightMargin());
        const Qt::Alignment horizontal = bf.alignment() & Qt::AlignHorizontal_Mask;
        cell.leftAligned = cell.leftAligned && (horizontal == 0 || horizontal == Qt::AlignLeft ||
                                                horizontal == Qt::AlignLeading);
        tl->endLayout();
        tl->setPosition(QPointF(left, y));
        // A line that may not wrap needs all of its width.
        const double least = bf.nonBreakableLines() ? widest : tl->minimumWidth();
        cell.minimumWidth = qMax(cell.minimumWidth, left + least + bf.rightMargin());
        y += height;
        lastMargin = bf.bottomMargin();
    }
    cell.contentHeight = y + lastMargin;
    cell.minimumWidth += cell.padLeft + cell.padRight;
}

double BandTable::place(ReportDocument *doc, Piece::Kind kind, double y)
{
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
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            m_pages.append(QList<Piece>());
        m_pages.last().append(Piece{kind, p, {}, 0});
    }
    const QRectF last = doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    return qBound(0.0, last.bottom() - (pages - 1) * m_pageHeight, m_pageHeight);
}

void BandTable::paginate()
{
    m_pages = {QList<Piece>()};
    double y = m_before ? place(m_before.get(), Piece::Before, 0) : 0;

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
    if (firstBody < m_rows.size() && y > 0 && y + headerHeight + height(firstBody) + m_border > m_pageHeight) {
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
    y += m_border;

    if (m_after)
        place(m_after.get(), Piece::After, y);
}

double BandTable::cellWidth(const Cell &cell) const
{
    double width = (cell.columns - 1) * m_border;
    for (int c = cell.column; c < cell.column + cell.columns; ++c)
        width += m_columnWidth.at(c);
    return width;
}

bool BandTable::hasEdge(const Row &row, int edge) const
{
    if (edge == 0 || edge == m_columnWidth.size())
        return true;
    return std::any_of(row.cells.cbegin(), row.cells.cend(), [edge](const Cell &c) { return c.column == edge; });
}

void BandTable::paintPage(QPainter &painter, int page) const
{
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
            const QRectF box(m_columnX.at(cell.column) + m_border, y + m_border, cellWidth(cell), row.cellHeight);
            if (cell.background.style() != Qt::NoBrush)
                painter.fillRect(box, cell.background);
            const double room = row.cellHeight - cell.padTop - cell.padBottom - cell.contentHeight;
            const double shift = cell.verticalAlignment == QTextCharFormat::AlignMiddle   ? room / 2
                                 : cell.verticalAlignment == QTextCharFormat::AlignBottom ? room
                                                                                          : 0;
            const QPointF origin(box.left() + cell.padLeft, box.top() + cell.padTop + shift);
            const ReportDocument &doc = *m_chunks.at(row.chunk).doc;
            for (int number : cell.blocks)
                doc.findBlockByNumber(number).layout()->draw(&painter, origin);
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
    painter.setPen(QPen(m_borderBrush, m_border, Qt::SolidLine, Qt::FlatCap));
    painter.drawLines(lines);
    painter.restore();
}
