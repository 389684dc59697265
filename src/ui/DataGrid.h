#pragma once

#include "data/Dataset.h"
#include "ui/ColumnSummary.h"
#include "ui/GridLayout.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>

class GridFilterProxy;
class GridFilterRow;
class GridFooter;
class GridGroupModel;
class QKeyEvent;
class QLabel;
class QMenu;
class QModelIndex;
class QTreeView;

// A grid over a dataset: rows follow the dataset's current row both ways; the user
// sorts, filters (filter row), groups, sums (footer) and arranges columns. Read-only
// unless the screen turns in-place editing on (see "In-place editing").
// Columns are always named by field, never by position, because a re-query may bring
// another set of columns; an arrangement made or loaded before the columns exist is
// applied when they appear.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    using SummaryKind = ColumnSummary::Kind;

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataset(Dataset *dataset);
    Dataset *dataset() const;
    QTreeView *view() const { return m_view; }

    // --- Columns
    QStringList fields() const; // the dataset's fields, in its own order
    void setColumnHidden(const QString &field, bool hidden = true);
    bool isColumnHidden(const QString &field) const;
    void setColumnCaption(const QString &field, const QString &caption);
    QString columnCaption(const QString &field) const;
    // Shows exactly these fields in this order; any other column starts hidden.
    void setVisibleFields(const QStringList &fields);
    QStringList visibleFieldsInOrder() const;
    // Moves a column to a position among all columns, hidden ones included.
    void moveColumn(const QString &field, int visualPosition);
    void setColumnWidth(const QString &field, int width);
    int columnWidth(const QString &field) const;

    // --- Sorting (the dataset's own row order is untouched)
    void sortBy(const QString &field, Qt::SortOrder order = Qt::AscendingOrder);
    void clearSort();
    QString sortField() const { return m_sortField; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // --- Filter row: "contains", case-insensitive in the Turkish sense
    void setFilterText(const QString &field, const QString &text);
    QString filterText(const QString &field) const;
    void clearFilters();
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const;

    // --- Footer summaries, over the rows the filter lets through
    void setFooterSummary(const QString &field, SummaryKind kind);
    // A screen's own wording of a column's footer, "%1" standing for the figure
    // ("Gösterilen Toplam Kayıt: %1 Adet"); empty goes back to the usual text.
    void setFooterFormat(const QString &field, const QString &pattern);
    SummaryKind footerSummary(const QString &field) const;
    // Money for amounts and averages, qint64 for counts and whole-number sums.
    QVariant footerValue(const QString &field) const;
    QString footerText(const QString &field) const;

    // --- Grouping ("Gruplama")
    void setGroupField(const QString &field); // empty: no grouping
    QString groupField() const { return m_groupField; }
    bool isGrouped() const;
    int groupCount() const;
    QString groupText(int group) const; // as the group row shows it
    QString groupValue(int group) const;
    int groupRowCount(int group) const;
    void setGroupExpanded(int group, bool expanded);
    bool isGroupExpanded(int group) const;

    // --- Rows
    // Dataset rows in the order the grid lists them, after filter, sort and grouping.
    QList<int> viewRows() const;
    int datasetRowAt(const QModelIndex &viewIndex) const;
    QModelIndex viewIndexOf(int datasetRow) const;

    // --- Layout files (one per grid; the caller names the file)
    bool saveLayout(const QString &path) const;
    // False, changing nothing, for a missing, empty or foreign file.
    bool loadLayout(const QString &path);
    GridLayout currentLayout() const;

    // --- In-place editing (off by default)
    // Every change goes through the dataset (setValue, append, remove), so its record
    // rules run; an edited row is saved when the cursor leaves it, as with bound
    // editors. Typing or F2 opens a cell; Enter saves the cell and opens the next
    // editable one (the first of the next row after the last); Escape drops the row's
    // pending changes; Insert appends a row; Ctrl+Delete deletes the current row after
    // asking. Computed, lookup and key columns stay read-only.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    void setColumnReadOnly(const QString &field, bool readOnly = true);
    bool isColumnEditable(const QString &field) const;
    // Enter past the last cell of the last row appends a row.
    void setAppendOnEnter(bool append) { m_appendOnEnter = append; }
    // Off: cells are edited but rows are neither added nor deleted (Insert, Ctrl+Delete).
    void setRowsAddable(bool allowed) { m_rowsAddable = allowed; }
    // A column shown and edited as a check box (click or Space): `on` when ticked.
    void setCheckBoxColumn(const QString &field, const QVariant &on, const QVariant &off);
    // Appends a row and opens the editor on its first editable column.
    bool appendRow();
    // Asks the delete question ("Evet" deletes); false when refused or failed.
    bool deleteCurrentRow();
    void setDeleteQuestion(const QString &question) { m_deleteQuestion = question; }
    // Writes a cell editor still open into the dataset and closes it (say, before a
    // save command whose button takes no focus); false when the text was refused.
    bool commitEdit();
    // Text as typed into a cell, read as the field's type; false, changing nothing, for
    // text the type does not take.
    bool setCellText(int datasetRow, const QString &field, const QString &text);
    // Field of the cell that has the focus; empty when none.
    QString currentField() const;

    // How a cell of a column is edited, decided per row (a definition row may take a
    // list where the next takes free text).
    struct CellEditor
    {
        enum class Kind {
            Text,     // a line
            Choices,  // a drop-down of `items`; with `listOnly` nothing else is taken
            Password, // shown as a mask, typed hidden; an empty box keeps the value
            Memo,     // several lines, in a box of its own over the grid
        };
        Kind kind = Kind::Text;
        QStringList items;
        bool listOnly = false;
    };
    using CellEditorProvider = std::function<CellEditor(int datasetRow)>;
    void setCellEditor(const QString &field, CellEditorProvider provider);
    CellEditor cellEditor(int datasetRow, const QString &field) const;
    // What a password cell shows for a stored value, whatever its length.
    static QString maskText();
    // A cell's text as the grid shows it (a password cell's mask included).
    QString cellDisplayText(int datasetRow, const QString &field) const;
    // Said when a list-only cell is given a value that is not on its list.
    static QString notOnListText();

    // A small button at the right end of each cell of the column; a click on it makes
    // that row current and emits cellButtonClicked. Works in read-only grids too.
    void setCellButton(const QString &field, const QString &text = QStringLiteral("..."));
    bool hasCellButton(const QString &field) const;
    QString cellButtonText(const QString &field) const;
    // Where the button of a cell is drawn, in viewport coordinates (tests, clicks).
    QRect cellButtonRect(int datasetRow, const QString &field) const;

    // Context menus of the header and the footer (built fresh for each use).
    QMenu *createHeaderMenu(const QString &field, QWidget *parent);
    QMenu *createFooterMenu(const QString &field, QWidget *parent);

Q_SIGNALS:
    // Double click or Enter on a data row.
    void activated(int datasetRow);
    void doubleClicked(int datasetRow);
    void enterPressed(int datasetRow);
    // A cell took a value from the user (editor or check box).
    void cellEdited(int datasetRow, const QString &field);
    // The focused cell moved to another column (editable grids).
    void currentFieldChanged(const QString &field);
    // The button of a cell (setCellButton) was clicked.
    void cellButtonClicked(int datasetRow, const QString &field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QString keyOf(const QString &field) { return field.toLower(); }
    bool hasColumns() const;
    int columnOf(const QString &field) const;
    QString fieldAt(int column) const;
    bool defaultVisible(const QString &key) const;
    int defaultWidth(int column) const;

    void captureState();
    void applyState();
    void applyOrder();
    void applySort();
    void applyFilters();
    void applyGrouping();
    void updateFooter();
    void scheduleFooter();
    ColumnSummary summaryOf(int column, SummaryKind kind) const;
    QString footerTextOf(int column, SummaryKind kind) const;

    void syncFromDataset();
    void viewCurrentChanged(const QModelIndex &current);
    void groupModelReset();
    void headerClicked(int logical);
    void showHeaderMenu(const QPoint &pos);
    void showFooterMenu(int logical, const QPoint &globalPos);
    void filterEdited(const QString &field, const QString &text);

    friend class GridCellDelegate;
    void applyEditableColumns();
    bool isCheckColumn(int column) const;
    bool isChecked(const QModelIndex &viewIndex) const;
    void toggleCheck(const QModelIndex &viewIndex);
    bool editKeyPressed(const QKeyEvent *key);
    void moveToNextCell();
    bool openEditor(const QModelIndex &viewIndex);
    QList<int> editableColumnsInViewOrder() const;
    bool commitCellText(const QModelIndex &viewIndex, const QString &text);
    void editMemo(const QModelIndex &viewIndex);
    bool cellButtonHit(const QModelIndex &viewIndex, const QPoint &pos) const;
    QRect cellButtonRectOf(const QRect &cell, const QString &text) const;

    QPointer<Dataset> m_dataset;
    QList<QMetaObject::Connection> m_datasetConnections;
    GridFilterProxy *m_proxy;
    GridGroupModel *m_groups;
    QTreeView *m_view;
    QLabel *m_groupLabel;
    GridFilterRow *m_filterRow;
    GridFooter *m_footer;

    // The arrangement by field name (keys are lower-case field names). The header
    // holds the live state of the columns present; this holds the rest.
    QStringList m_order;
    QHash<QString, int> m_widths;
    // Columns sized by the program from their caption and rows, not by the user or a
    // layout file: they widen when rows come that need it, and are not stored.
    QSet<QString> m_autoWidths;
    QHash<QString, bool> m_visible;
    bool m_onlyListed = false;
    QHash<QString, QString> m_captions;
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_groupField;
    QHash<QString, GridLayout::FieldText> m_filters;
    QHash<QString, QPair<QString, SummaryKind>> m_summaries;
    QHash<QString, QString> m_footerFormats;
    QSet<QString> m_collapsedGroups;

    bool m_editable = false;
    bool m_appendOnEnter = false;
    bool m_rowsAddable = true;
    QSet<QString> m_readOnly;
    struct CheckValues
    {
        QVariant on;
        QVariant off;
    };
    QHash<QString, CheckValues> m_checkColumns;
    QString m_deleteQuestion;
    QHash<QString, CellEditorProvider> m_cellEditors;
    QHash<QString, QString> m_cellButtons;
    QPointer<QWidget> m_openEditor;
    int m_lastColumn = -1;

    bool m_syncing = false;
    bool m_applying = false;
    bool m_footerPending = false;
};
