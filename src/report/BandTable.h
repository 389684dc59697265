#pragma once

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextFormat>
#include <QTextOption>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextLayout;
class QTextTable;
class QTextTableCell;
class ReportDocument;

// A report body whose band is the rows of one table, laid out row by row: a row never
// breaks across pages, the table's header rows repeat at the top of every page, and
// the grid is drawn as plain lines. The cells keep the text document's formats (styles,
// bold, line breaks, pictures) but skip its paginated table layout, which for long
// lists was most of the printing time. Rows alike in their markup are read as HTML
// once, as a template filled with each row's texts and pictures.
class BandTable
{
public:
    // The template body around and in the table that holds its band.
    struct Parts
    {
        QString before;
        QString tableHead; // from "<table" to the band
        QString band;      // "[BANT ...]...[/BANT]"
        QString tableTail; // after the band to "</table>"
        QString after;
    };
    // Nothing when the body has no band, several, or one that is not directly the
    // rows of a table.
    static std::optional<Parts> split(const QString &body);

    // The parts filled, the band as one text per row.
    struct Filled
    {
        QString before;
        QString tableHead;
        QStringList rows;
        QString tableTail;
        QString after;
        QString html() const { return before + tableHead + rows.join(QString()) + tableTail + after; }
    };

    struct Setup
    {
        QFont font;
        QString styleSheet;
        QHash<QString, QImage> images;
        double width = 0;      // body width in report units
        double pageHeight = 0; // body height of one page
        // Rows alike in their markup are read as HTML once and filled with each row's
        // text; off, every row is read as HTML.
        bool rowTemplates = true;
    };
    // Lays the filled parts out. Nothing, with the reason in `why`, for a table this
    // cannot draw (cells joined down rows, a table in a cell, spacing between
    // cells, no set width); the caller then lays the body out as one document.
    static std::unique_ptr<BandTable> create(const Filled &filled, const Setup &setup, QString *why);

    ~BandTable();

    int pageCount() const { return int(m_pages.size()); }
    // How many row templates the band's rows were filled from; 0 when each was read as HTML.
    int templateCount() const { return int(m_templates.size()); }
    // One page's body, the painter at the body's top left corner.
    void paintPage(QPainter &painter, int page) const;

private:
    BandTable() = default;

    // The table is read in pieces of rows, each its own document, on every core.
    struct Chunk
    {
        std::shared_ptr<ReportDocument> doc;
        QTextTable *table = nullptr;
    };
    // A picture alone in its paragraph of a row template, drawn for every row with
    // that row's picture where the template's own paragraph puts it.
    struct Picture
    {
        QTextBlock block; // in the template's document
        int position = 0; // of the picture in the block
        QSizeF size;
        double ascent = 0; // above the line's base
        double width = -1; // what the rest is laid out for
        double height = 0;
        double naturalWidth = 0;
        double minimumWidth = 0;
        QPointF at; // the picture's top left in the paragraph
    };
    struct Block
    {
        QTextLayout *layout = nullptr; // the document's or `own`
        std::shared_ptr<QTextLayout> own;
        const Picture *picture = nullptr; // instead of text
        QImage image;
        QTextBlockFormat format;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QPointF position; // of the paragraph in the cell
    };
    struct Cell
    {
        int column = 0;
        int columns = 1; // spanned
        QList<Block> blocks;
        double contentHeight = 0;
        double minimumWidth = 0; // the widest word or picture with the padding
        double naturalWidth = 0; // the widest line, without the padding
        bool leftAligned = true;
        double padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
        int verticalAlignment = 0; // QTextCharFormat::VerticalAlignment
        QBrush background;
    };
    struct Row
    {
        int chunk = 0; // the document it was read in, -1 when filled from a template
        QList<Cell> cells;
        double cellHeight = 0; // inside the grid lines
    };
    // What one page shows: a part of the text before or after the table, or table rows.
    struct Piece
    {
        enum Kind { Before, After, Rows } kind = Rows;
        int docPage = 0;                    // Before/After: the page of that document shown
        QList<std::pair<int, double>> rows; // Rows: row number and its top
        double bottom = 0;                  // Rows: where the last row ends
    };

    // Markup of a band row read once, with the places of its texts and pictures.
    struct RowTemplate;
    struct RowValues;

    bool readChunks(const Filled &filled, const Setup &setup, QString *why);
    // The rows read through row templates; false when they cannot be, `why` set only
    // when the table cannot be drawn at all.
    bool readTemplated(const Filled &filled, const Setup &setup, QString *why);
    // The template of rows whose markup is `key`; nothing when the first such row read
    // as HTML would not come out the same.
    std::unique_ptr<RowTemplate> makeTemplate(const QString &opening, const QString &key,
                                              const QString &firstRow, const RowValues &first,
                                              const Setup &setup) const;
    void takeTextOptions(const ReportDocument &doc);
    void fitAndRelayout();
    QList<Row> fillRows(qsizetype from, qsizetype to) const;
    void layoutPictures();
    bool setColumns(const QTextTable *table, QString *why);
    // A cell's formats and paragraphs; false with `why` set when it cannot be drawn here.
    static bool readCell(const QTextTableCell &tc, int columns, double padding, Cell &cell,
                         QList<QTextBlock> &blocks, QString *why);
    // The rows of a table with their cells laid out; empty with `why` set when the
    // table cannot be drawn this way.
    QList<Row> layoutRows(const QTextTable *table, int chunk, int firstRow, int lastRow, QString *why) const;
    void layoutCell(Cell &cell, double width) const;
    // Lays a cell out at its columns' width and puts it in the row.
    void addCell(Row &row, Cell &&cell) const;
    // Lays a paragraph's lines out; its height, widest line and least width.
    struct Lines
    {
        double height = 0;
        double widest = 0;
        double least = 0;
    };
    Lines layoutText(QTextLayout *tl, const QTextBlockFormat &bf, Qt::LayoutDirection direction,
                     double lineWidth) const;
    // After the columns were fitted: the cells whose lines no longer match their width.
    void relayoutRow(Row &row, const QList<double> &before) const;
    // Widens columns too narrow for their widest word; whether any width changed.
    bool fitColumns();
    double cellWidth(const Cell &cell) const;
    // Whether a grid line runs down the left of column `edge` (or the right of the last) in a row.
    bool hasEdge(const Row &row, int edge) const;
    void paginate();
    // Places a text part from `y` on; returns where it ends on its last page.
    double place(ReportDocument *doc, Piece::Kind kind, double y);
    void paintRows(QPainter &painter, const Piece &piece) const;
    void paintText(QPainter &painter, const Piece &piece) const;

    std::unique_ptr<ReportDocument> m_before;
    std::vector<Chunk> m_chunks;
    std::vector<std::unique_ptr<RowTemplate>> m_templates;
    std::vector<RowValues> m_values; // by band row
    QTextOption m_textOption;
    double m_indentWidth = 40;
    QFont m_font;
    const QPaintDevice *m_device = nullptr;
    std::unique_ptr<ReportDocument> m_after;
    double m_width = 0;
    double m_pageHeight = 0;
    double m_border = 0;
    QBrush m_borderBrush;
    QBrush m_tableBackground;
    QList<double> m_columnX; // left edge of each column's grid line
    QList<double> m_columnWidth;
    double m_tableWidth = 0;
    int m_headerRows = 0;
    QList<Row> m_rows;
    QList<QList<Piece>> m_pages;
};
