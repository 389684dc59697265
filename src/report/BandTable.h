#pragma once

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>
#include <optional>

class QPainter;
class QTextTable;
class ReportDocument;

// A report body whose band is the rows of one table, laid out row by row: a row never
// breaks across pages, the table's header rows repeat at the top of every page, and
// the grid is drawn as plain lines. The cells keep the text document's formats (styles,
// bold, line breaks, pictures) but skip its paginated table layout, which for long
// lists was most of the printing time.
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
    };
    // Lays the filled parts out. Nothing, with the reason in `why`, for a table this
    // cannot draw (cells joined down rows, a table in a cell, spacing between
    // cells, no set width); the caller then lays the body out as one document.
    static std::unique_ptr<BandTable> create(const Filled &filled, const Setup &setup, QString *why);

    ~BandTable();

    int pageCount() const { return int(m_pages.size()); }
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
    struct Cell
    {
        int column = 0;
        int columns = 1; // spanned
        QList<int> blocks; // block numbers in the table document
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
        int chunk = 0;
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

    bool readChunks(const Filled &filled, const Setup &setup, QString *why);
    bool setColumns(const QTextTable *table, QString *why);
    // The rows of one chunk with their cells laid out; empty with `why` set when the
    // table cannot be drawn this way.
    QList<Row> layoutRows(int chunk, QString *why) const;
    void layoutCell(const ReportDocument &doc, Cell &cell, double width) const;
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
