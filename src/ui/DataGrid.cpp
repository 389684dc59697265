/*
 * Builds the grid widget as a QTreeView over a chain of models: the Dataset feeds GridFilterProxy
 * (m_proxy), which feeds GridGroupModel (m_groups), which the view shows. datasetRowAt,
 * viewIndexOf and viewRows translate rows through that chain in both directions. The current row
 * is kept in step both ways: the dataset's currentRowChanged drives syncFromDataset, the view's
 * current-row change drives viewCurrentChanged, and m_syncing stops each from echoing the other.
 * Column arrangement lives in hashes keyed by lower-case field name; captureState saves it before
 * a dataset reset and applyState restores it afterwards. GridCellDelegate draws check-box and
 * button cells and opens the editor chosen per row, and every committed text goes back through the
 * grid's commitCellText.
 */
#include "ui/DataGrid.h"

#include "data/Dataset.h"
#include "ui/GridFilterProxy.h"
#include "ui/GridFilterRow.h"
#include "ui/GridFooter.h"
#include "ui/GridGroupModel.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QScopedValueRollback>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

// Rows a few pixels taller than their text: text that fills its row puts the dots
// of İ, Ö and Ü on the line above. Edits cells of an editable grid through the grid,
// which writes them into the dataset.
class GridCellDelegate : public QStyledItemDelegate
{
public:
    // The open editor's text into the dataset, then the editor closed.
    bool commitAndClose(QWidget *editor)
    {
        // The cell written is always the view's current one, not an index handed in, so this must
        // only run while the editor sits on the current cell.
        const QModelIndex index = m_grid->m_view->currentIndex();
        const std::optional<QString> text = editorText(editor);
        // A widget that yields no text counts as taken, so the caller moves on; otherwise
        // commitCellText's answer decides. Either way the editor is closed on the next line.
        const bool taken = !text || m_grid->commitCellText(index, *text);
        // NoHint closes the editor without asking the view to move to another cell; the text was
        // already written above, so nothing is committed twice.
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        return taken;
    }

    explicit GridCellDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Example: a font 16 pixels high gives rows of at least 22 pixels; a taller height from
        // the style is kept as it is.
        s.setHeight(std::max(s.height(), option.fontMetrics.height() + 6));
        return s;
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        // The kind is asked per dataset row and field, so one column can offer a drop-down in one
        // row and a plain line in the next.
        const DataGrid::CellEditor how =
            m_grid->cellEditor(m_grid->datasetRowAt(index), m_grid->fieldAt(index.column()));
        QWidget *editor = nullptr;
        switch (how.kind) {
        case DataGrid::CellEditor::Kind::Memo: {
            // Several lines do not fit a row: the text is edited in a box of its own.
            const QPersistentModelIndex at(index);
            // The zero-delay timer opens the memo box after the view has finished its edit
            // request. The persistent index turns invalid if the row goes away meanwhile, and the
            // call is then dropped. Returning nullptr leaves the view with no inline editor.
            QTimer::singleShot(0, m_grid, [grid = m_grid, at] {
                if (at.isValid())
                    grid->editMemo(at);
            });
            return nullptr;
        }
        case DataGrid::CellEditor::Kind::Choices: {
            auto *box = new QComboBox(parent);
            // Editable with NoInsert: the user may type text that is not among the items, and it
            // is not added to them; the typed text is judged only when it is committed.
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->addItems(how.items);
            editor = box;
            break;
        }
        case DataGrid::CellEditor::Kind::Password: {
            auto *line = new QLineEdit(parent);
            line->setEchoMode(QLineEdit::Password);
            line->setFrame(false);
            editor = line;
            break;
        }
        case DataGrid::CellEditor::Kind::Text: {
            auto *line = new QLineEdit(parent);
            line->setFrame(false);
            editor = line;
            break;
        }
        }
        // Recorded so commitEdit can find an editor that is still open. The memo case returns
        // earlier and records nothing. Being a QPointer, the field turns null once the editor is
        // destroyed.
        m_grid->m_openEditor = editor;
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // On an editable combo box, setCurrentText puts the text in the edit field even when
            // it is not one of the items.
            box->setCurrentText(index.data(Qt::DisplayRole).toString());
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // A password box starts empty: the stored value is never shown.
            if (line->echoMode() != QLineEdit::Password)
                line->setText(index.data(Qt::DisplayRole).toString());
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        // The model the view passes in is ignored; the text goes through the grid. A widget that
        // is neither kind writes nothing.
        if (const std::optional<QString> text = editorText(editor))
            m_grid->commitCellText(index, *text);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // Buttons are looked up by lower-case field name. Rows with no dataset row behind them,
        // such as group headings, get no button.
        const auto button = m_grid->m_cellButtons.constFind(DataGrid::keyOf(m_grid->fieldAt(index.column())));
        if (button == m_grid->m_cellButtons.constEnd() || m_grid->datasetRowAt(index) < 0)
            return;
        QStyleOptionButton b;
        b.initFrom(m_grid->m_view->viewport());
        // The button is drawn after the cell's own painting, so it lies on top of the cell text at
        // the cell's right end.
        b.rect = m_grid->cellButtonRectOf(option.rect, *button);
        b.text = *button;
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        // Without a widget in the option, the application style draws the button.
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &b, painter, option.widget);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A check cell shows only its indicator: the text is cleared and the state comes from the
        // stored value. Group heading rows are left as text.
        if (m_grid->isCheckColumn(index.column()) && m_grid->datasetRowAt(index) >= 0) {
            option->features |= QStyleOptionViewItem::HasCheckIndicator;
            option->checkState = m_grid->isChecked(index) ? Qt::Checked : Qt::Unchecked;
            option->text.clear();
        }
        // Once any cell editor is registered, every non-empty text is replaced by cellDisplayText;
        // that is how password cells show the mask. Check cells were emptied above, so they are
        // not refilled.
        if (!option->text.isEmpty() && !m_grid->m_cellEditors.isEmpty())
            option->text =
                m_grid->cellDisplayText(m_grid->datasetRowAt(index), m_grid->fieldAt(index.column()));
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // Press, release and double click are all swallowed while they land on the button, so the
        // view neither opens an editor nor reports a double click. Only the release acts.
        if ((event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress ||
             event->type() == QEvent::MouseButtonDblClick) &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            m_grid->cellButtonHit(index, static_cast<QMouseEvent *>(event)->position().toPoint())) {
            // The button takes its own clicks: they neither open an editor nor count twice.
            if (event->type() == QEvent::MouseButtonRelease) {
                const int row = m_grid->datasetRowAt(index);
                Dataset *d = m_grid->m_dataset;
                // Making the row current can be refused, for example when a pending edit does not
                // save; the signal is emitted only if the row really became current.
                if (d->currentRow() != row)
                    d->setCurrentRow(row);
                if (d->currentRow() == row)
                    Q_EMIT m_grid->cellButtonClicked(row, m_grid->fieldAt(index.column()));
            }
            return true;
        }
        // A check toggles only on a left-button release inside the indicator, and only in an
        // editable grid. Read-only grids draw the box but ignore clicks on it.
        if (event->type() == QEvent::MouseButtonRelease && m_grid->isEditable() &&
            m_grid->isCheckColumn(index.column()) && m_grid->datasetRowAt(index) >= 0) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            QStyleOptionViewItem opt(option);
            // The option is filled the same way paint fills it, so the style computes the
            // indicator rectangle for the same box the user sees.
            initStyleOption(&opt, index);
            const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
            const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget);
            if (mouse->button() == Qt::LeftButton && box.contains(mouse->position().toPoint())) {
                m_grid->toggleCheck(index);
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter inside an editor is consumed whether or not the value was taken, so the grid's
            // own Enter handling (activated, enterPressed) never runs while a cell is being
            // edited.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // A refused value keeps the cursor on its cell, so the next cell is not opened
                // while the refusal is told.
                if (commitAndClose(editor))
                    m_grid->moveToNextCell();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // The text an editor holds; nothing for a widget that is not ours.
    static std::optional<QString> editorText(QWidget *editor)
    {
        if (auto *box = qobject_cast<QComboBox *>(editor))
            return box->currentText();
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            return line->text();
        return std::nullopt;
    }

    DataGrid *m_grid;
};

// m_groups is built over m_proxy, so the view only ever sees the group model. The proxy gets its
// source later, in setDataset.
DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent), m_proxy(new GridFilterProxy(this)), m_groups(new GridGroupModel(m_proxy, this)),
      m_view(new QTreeView(this)), m_groupLabel(new QLabel(this)), m_filterRow(nullptr), m_footer(nullptr)
{
    m_view->setObjectName(u"gridView"_s);
    m_view->setUniformRowHeights(true);
    // The delegate is parented to the grid, which therefore owns it.
    m_view->setItemDelegate(new GridCellDelegate(this));
    m_view->setRootIsDecorated(false);
    m_view->setItemsExpandable(false);
    m_view->setAllColumnsShowFocus(true);
    m_view->setAlternatingRowColors(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view opens no editors by itself; the grid opens them from its key handling.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSortingEnabled(false); // header clicks are ours, so sorting stays by field
    m_view->setModel(m_groups);
    // The filter on the view catches keys, and the filter on the viewport catches double clicks.
    m_view->installEventFilter(this);
    // Double clicks are taken from the viewport: the view's own signal is skipped when
    // the press before it moved the current row.
    m_view->viewport()->installEventFilter(this);

    QHeaderView *h = m_view->header();
    h->setSectionsMovable(true);
    h->setFirstSectionMovable(true);
    h->setSectionsClickable(true);
    h->setStretchLastSection(false);
    h->setSortIndicatorShown(true);
    // Logical index -1 shows no column as sorted until sortBy sets one.
    h->setSortIndicator(-1, Qt::AscendingOrder);
    h->setMinimumSectionSize(20);
    h->setContextMenuPolicy(Qt::CustomContextMenu);
    // A width the user drags is the user's: kept and stored from then on.
    connect(h, &QHeaderView::sectionResized, this, [this](int logical) {
        // A resize counts as the user's only while a mouse button is held and the grid is not
        // applying sizes itself; the column then leaves m_autoWidths, so updateFooter stops
        // widening it.
        if (!m_applying && QGuiApplication::mouseButtons() != Qt::NoButton)
            m_autoWidths.remove(keyOf(fieldAt(logical)));
    });

    m_groupLabel->setObjectName(u"groupLabel"_s);
    m_groupLabel->setContentsMargins(4, 2, 4, 2);
    m_groupLabel->hide();
    m_filterRow = new GridFilterRow(m_view, this);
    m_filterRow->setObjectName(u"filterRow"_s);
    m_footer = new GridFooter(m_view, this);
    m_footer->setObjectName(u"footer"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupLabel);
    layout->addWidget(m_filterRow);
    // Stretch factor 1 gives the view all spare height; the label, filter row and footer keep
    // their own heights.
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    connect(h, &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
    connect(h, &QHeaderView::customContextMenuRequested, this, &DataGrid::showHeaderMenu);
    connect(m_footer, &GridFooter::menuRequested, this, &DataGrid::showFooterMenu);
    connect(m_filterRow, &GridFilterRow::filterEdited, this, &DataGrid::filterEdited);
    // Row changes drive the dataset's current row; column changes are handled apart, below.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { viewCurrentChanged(current); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // m_lastColumn removes repeats, so currentFieldChanged fires only when the focused
                // column really changes, and only in editable grids.
                if (!m_editable || !current.isValid() || current.column() == m_lastColumn)
                    return;
                m_lastColumn = current.column();
                Q_EMIT currentFieldChanged(fieldAt(current.column()));
            });
    connect(m_groups, &QAbstractItemModel::modelReset, this, &DataGrid::groupModelReset);
    // Changed values can change sums, so the footer is recomputed.
    connect(m_groups, &QAbstractItemModel::dataChanged, this, &DataGrid::scheduleFooter);
    connect(m_view, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        // Collapse and expand by the user are remembered by group value, so they outlast
        // regrouping; changes the grid makes itself under m_applying are not recorded.
        if (!m_applying && m_groups->isGroupRow(index))
            m_collapsedGroups.insert(m_groups->groupValue(index.row()));
    });
    connect(m_view, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (!m_applying && m_groups->isGroupRow(index))
            m_collapsedGroups.remove(m_groups->groupValue(index.row()));
    });
}

DataGrid::~DataGrid() = default;

bool DataGrid::commitEdit()
{
    // A missing or hidden editor counts as already closed, and the call reports success.
    QWidget *editor = m_openEditor;
    if (!editor || !editor->isVisible())
        return true;
    // Cleared before committing, so a later call finds no editor to commit again.
    m_openEditor = nullptr;
    // This relies on the view's delegate being the GridCellDelegate installed in the constructor.
    auto *delegate = static_cast<GridCellDelegate *>(m_view->itemDelegate());
    return delegate ? delegate->commitAndClose(editor) : true;
}

// ---------------------------------------------------------------- dataset

void DataGrid::setDataset(Dataset *dataset)
{
    // Passing the same dataset again does nothing, so no state is captured or reapplied.
    if (dataset == m_dataset)
        return;
    // The arrangement made on the old dataset is captured by field name, so it carries over to the
    // new one.
    if (m_dataset)
        captureState();
    // Cutting the old connections keeps resets and row changes of the previous dataset from
    // reaching this grid.
    for (const auto &c : std::as_const(m_datasetConnections))
        disconnect(c);
    m_datasetConnections.clear();
    m_dataset = dataset;
    m_proxy->setSourceModel(dataset);
    if (dataset) {
        // Qt calls slots in the order they were connected, so after a reset the state is applied
        // before the editable columns.
        m_datasetConnections = {
            connect(dataset, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::captureState),
            connect(dataset, &QAbstractItemModel::modelReset, this, &DataGrid::applyState),
            connect(dataset, &Dataset::currentRowChanged, this, &DataGrid::syncFromDataset),
            connect(dataset, &QAbstractItemModel::modelReset, this, &DataGrid::applyEditableColumns),
        };
    }
    // Applied now as well, because the new dataset emits no reset of its own when it is attached.
    applyState();
    applyEditableColumns();
}

Dataset *DataGrid::dataset() const
{
    return m_dataset;
}

bool DataGrid::hasColumns() const
{
    return m_dataset && m_dataset->columnCount() > 0;
}

int DataGrid::columnOf(const QString &field) const
{
    // An empty name gives -1 without asking the dataset.
    return m_dataset && !field.isEmpty() ? m_dataset->fieldIndex(field) : -1;
}

QString DataGrid::fieldAt(int column) const
{
    // No dataset or a column out of range gives an empty name; callers such as headerClicked treat
    // empty as "no field".
    if (!m_dataset || column < 0 || column >= m_dataset->columnCount())
        return QString();
    return m_dataset->fields().at(column).name;
}

QStringList DataGrid::fields() const
{
    QStringList names;
    if (m_dataset)
        for (const Dataset::Field &f : m_dataset->fields())
            names.append(f.name);
    return names;
}

// ---------------------------------------------------------------- rows

int DataGrid::datasetRowAt(const QModelIndex &viewIndex) const
{
    // A negative proxy row means the view index has no data row behind it, as with a group
    // heading, so -1 is returned.
    const int pr = m_groups->proxyRow(viewIndex);
    if (pr < 0)
        return -1;
    return m_proxy->mapToSource(m_proxy->index(pr, 0)).row();
}

QModelIndex DataGrid::viewIndexOf(int datasetRow) const
{
    // Out-of-range rows and datasets with no columns have no index to map, so an invalid index
    // comes back.
    if (!m_dataset || datasetRow < 0 || datasetRow >= m_dataset->rowCount() || m_dataset->columnCount() == 0)
        return {};
    const QModelIndex p = m_proxy->mapFromSource(m_dataset->index(datasetRow, 0));
    // A row the filter hides has no proxy index, so it has no view index either.
    if (!p.isValid())
        return {};
    return m_groups->indexForProxyRow(p.row(), 0);
}

QList<int> DataGrid::viewRows() const
{
    QList<int> rows;
    const QList<int> proxyRows = m_groups->proxyRowsInViewOrder();
    rows.reserve(proxyRows.size());
    for (const int pr : proxyRows)
        rows.append(m_proxy->mapToSource(m_proxy->index(pr, 0)).row());
    return rows;
}

void DataGrid::syncFromDataset()
{
    if (!m_dataset)
        return;
    // m_syncing stays set until return, so the current-row change made below does not write back
    // to the dataset through viewCurrentChanged.
    const QScopedValueRollback guard(m_syncing, true);
    QItemSelectionModel *sel = m_view->selectionModel();
    const QModelIndex idx = viewIndexOf(m_dataset->currentRow());
    if (!idx.isValid()) {
        // A current row the grid does not show, whether filtered out or -1, leaves nothing
        // selected.
        sel->clear();
        return;
    }
    // A valid parent means the row sits inside a group, which is expanded so the row can be shown.
    if (idx.parent().isValid())
        m_view->expand(idx.parent());
    // Scrolling to the column at the left edge keeps the horizontal position; an
    // editable grid keeps the focused column instead, as the next cell is found from it.
    const QModelIndex current = m_view->currentIndex();
    // logicalIndexAt(0) is the column at the left edge, or -1 when there is none, in which case
    // column 0 of the row is used.
    const int leftColumn =
        m_editable && current.isValid() ? current.column() : m_view->header()->logicalIndexAt(0);
    const QModelIndex target = leftColumn >= 0 ? idx.siblingAtColumn(leftColumn) : idx;
    sel->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(target);
}

void DataGrid::viewCurrentChanged(const QModelIndex &current)
{
    if (m_syncing || !m_dataset)
        return;
    const int row = datasetRowAt(current);
    // Group headings and a row that is already current do nothing.
    if (row < 0 || row == m_dataset->currentRow())
        return;
    m_dataset->setCurrentRow(row);
    // Refused (a pending edit did not save): show the row that is current after all.
    if (m_dataset->currentRow() != row)
        QTimer::singleShot(0, this, &DataGrid::syncFromDataset);
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // In an editable grid the edit keys come first; only keys they leave reach the Enter handling.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (m_editable && editKeyPressed(key))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QModelIndex current = m_view->currentIndex();
            // Enter on a group heading toggles it; expansion is tracked on the first column's
            // index.
            if (m_groups->isGroupRow(current)) {
                m_view->setExpanded(current.siblingAtColumn(0),
                                    !m_view->isExpanded(current.siblingAtColumn(0)));
                return true;
            }
            const int row = datasetRowAt(current);
            if (row >= 0) {
                Q_EMIT enterPressed(row);
                Q_EMIT activated(row);
            }
            // Enter is consumed even when the current row has no data row.
            return true;
        }
    }
    // The double click is reported but not consumed; it still goes on to the base filter and the
    // view.
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int row = mouse->button() == Qt::LeftButton
                            ? datasetRowAt(m_view->indexAt(mouse->position().toPoint()))
                            : -1;
        if (row >= 0) {
            Q_EMIT doubleClicked(row);
            Q_EMIT activated(row);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- columns

void DataGrid::setColumnHidden(const QString &field, bool hidden)
{
    // The wish is stored even for a field the dataset lacks, so it can be applied when the column
    // appears.
    m_visible.insert(keyOf(field), !hidden);
    const int c = columnOf(field);
    if (c < 0)
        return;
    QHeaderView *h = m_view->header();
    if (!hidden && h->isSectionHidden(c)) {
        h->setSectionHidden(c, false);
        // A section that comes back with no size gets its stored width, or the default width when
        // none is stored.
        if (h->sectionSize(c) <= 0)
            h->resizeSection(c, m_widths.value(keyOf(field), defaultWidth(c)));
    } else if (hidden && !h->isSectionHidden(c)) {
        // The width is saved before hiding, because a hidden section reports a size of 0.
        m_widths.insert(keyOf(field), h->sectionSize(c));
        h->setSectionHidden(c, true);
    }
}

bool DataGrid::isColumnHidden(const QString &field) const
{
    const int c = columnOf(field);
    if (c >= 0)
        return m_view->header()->isSectionHidden(c);
    // For an absent column, the answer comes from the remembered default visibility.
    return !defaultVisible(keyOf(field));
}

void DataGrid::setColumnCaption(const QString &field, const QString &caption)
{
    // An empty caption falls back to the dataset's own header text.
    if (caption.isEmpty())
        m_captions.remove(keyOf(field));
    else
        m_captions.insert(keyOf(field), caption);
    m_groups->setCaptions(m_captions);
    // Grouping is rebuilt so that group rows show the new caption.
    if (isGrouped())
        applyGrouping();
}

QString DataGrid::columnCaption(const QString &field) const
{
    if (const auto it = m_captions.constFind(keyOf(field)); it != m_captions.constEnd())
        return *it;
    const int c = columnOf(field);
    // Without a caption of its own, the header text is shown; a field with no column shows its
    // bare name.
    return c >= 0 ? m_groups->headerData(c, Qt::Horizontal).toString() : field;
}

void DataGrid::setVisibleFields(const QStringList &list)
{
    // The live header state is captured first, so columns not listed keep their widths and order.
    captureState();
    QStringList order = list;
    QSet<QString> listed;
    // Example: list [B, A] with m_order [A, B, C] gives order [B, A, C]; A and B are shown and C
    // is hidden. Dataset fields that appear in neither list are also hidden but are not added to
    // the order.
    for (const QString &f : list) {
        listed.insert(keyOf(f));
        m_visible.insert(keyOf(f), true);
    }
    for (const QString &f : std::as_const(m_order)) {
        if (!listed.contains(keyOf(f))) {
            order.append(f);
            m_visible.insert(keyOf(f), false);
        }
    }
    for (const QString &f : fields()) {
        if (!listed.contains(keyOf(f)))
            m_visible.insert(keyOf(f), false);
    }
    m_order = order;
    m_onlyListed = true;
    applyState();
}

QStringList DataGrid::visibleFieldsInOrder() const
{
    QStringList out;
    // Follows the layout's column order, hidden columns skipped.
    for (const GridLayout::Column &c : currentLayout().columns) {
        // Only what the grid shows now; an absent field has no column to export.
        if (c.visible && columnOf(c.field) >= 0)
            out.append(c.field);
    }
    return out;
}

void DataGrid::moveColumn(const QString &field, int visualPosition)
{
    const int c = columnOf(field);
    if (c >= 0) {
        QHeaderView *h = m_view->header();
        // For a present column the header moves it; the position counts hidden sections too and is
        // clamped, so 7 among 5 sections becomes 4.
        h->moveSection(h->visualIndex(c), std::clamp(visualPosition, 0, h->count() - 1));
        return;
    }
    // For an absent column, its entry in m_order is removed case-insensitively and reinserted; a
    // position past the end appends it.
    QStringList order = m_order;
    order.removeIf([&field](const QString &f) { return keyOf(f) == keyOf(field); });
    order.insert(std::clamp<qsizetype>(visualPosition, 0, order.size()), field);
    m_order = order;
}

void DataGrid::setColumnWidth(const QString &field, int width)
{
    // Zero or negative widths are ignored.
    if (width <= 0)
        return;
    m_widths.insert(keyOf(field), width);
    // An explicit width ends automatic sizing for the column.
    m_autoWidths.remove(keyOf(field));
    const int c = columnOf(field);
    // A hidden section is not resized; the stored width is used when it is shown again.
    if (c >= 0 && !m_view->header()->isSectionHidden(c))
        m_view->header()->resizeSection(c, width);
}

int DataGrid::columnWidth(const QString &field) const
{
    const int c = columnOf(field);
    // A hidden or absent column reports its stored width, or -1 when none is stored.
    if (c >= 0 && !m_view->header()->isSectionHidden(c))
        return m_view->header()->sectionSize(c);
    return m_widths.value(keyOf(field), -1);
}

// ---------------------------------------------------------------- sorting

void DataGrid::sortBy(const QString &field, Qt::SortOrder order)
{
    m_sortField = field;
    m_sortOrder = order;
    applySort();
}

void DataGrid::clearSort()
{
    // An empty field means no sort.
    sortBy(QString());
}

void DataGrid::headerClicked(int logical)
{
    const QString field = fieldAt(logical);
    if (field.isEmpty())
        return;
    // Ctrl+click on any header clears the sort instead of sorting.
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
        clearSort();
        return;
    }
    const bool same = keyOf(field) == keyOf(m_sortField);
    // Example: the first click on a column sorts it ascending, the second descending, the third
    // ascending again; a click on another column starts ascending.
    sortBy(field, same && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// ---------------------------------------------------------------- filter row

void DataGrid::setFilterText(const QString &field, const QString &text)
{
    if (field.isEmpty())
        return;
    // Empty text removes the filter. Otherwise the key is the lower-case name, and the original
    // name is stored with the text.
    if (text.isEmpty())
        m_filters.remove(keyOf(field));
    else
        m_filters.insert(keyOf(field), {field, text});
    applyFilters();
}

QString DataGrid::filterText(const QString &field) const
{
    return m_filters.value(keyOf(field)).text;
}

void DataGrid::clearFilters()
{
    m_filters.clear();
    applyFilters();
}

void DataGrid::filterEdited(const QString &field, const QString &text)
{
    // Filter-row edits made while the grid fills the row itself are not fed back.
    if (!m_applying)
        setFilterText(field, text);
}

void DataGrid::setFilterRowVisible(bool visible)
{
    m_filterRow->setVisible(visible);
}

bool DataGrid::isFilterRowVisible() const
{
    // isHidden reflects the grid's own setting even while the grid itself is not on screen, where
    // isVisible would give false.
    return !m_filterRow->isHidden();
}

// ---------------------------------------------------------------- footer

void DataGrid::setFooterSummary(const QString &field, SummaryKind kind)
{
    if (field.isEmpty())
        return;
    if (kind == SummaryKind::None)
        m_summaries.remove(keyOf(field));
    else
        m_summaries.insert(keyOf(field), {field, kind});
    scheduleFooter();
}

DataGrid::SummaryKind DataGrid::footerSummary(const QString &field) const
{
    // A field with no summary reports None.
    return m_summaries.value(keyOf(field), {QString(), SummaryKind::None}).second;
}

ColumnSummary DataGrid::summaryOf(int column, SummaryKind kind) const
{
    // Adds up only the rows the filter lets through, reading each value from the dataset by its
    // source row. Callers must pass a column that exists.
    ColumnSummary s(kind, m_dataset->fields().at(column).type);
    const int rows = m_proxy->rowCount();
    for (int r = 0; r < rows; ++r)
        s.add(m_dataset->valueAt(m_proxy->mapToSource(m_proxy->index(r, 0)).row(), column));
    return s;
}

QVariant DataGrid::footerValue(const QString &field) const
{
    const int c = columnOf(field);
    const SummaryKind kind = footerSummary(field);
    if (c < 0 || kind == SummaryKind::None)
        return {};
    return summaryOf(c, kind).result();
}

QString DataGrid::footerText(const QString &field) const
{
    const int c = columnOf(field);
    const SummaryKind kind = footerSummary(field);
    if (c < 0 || kind == SummaryKind::None)
        return QString();
    return footerTextOf(c, kind);
}

QString DataGrid::footerTextOf(int column, SummaryKind kind) const
{
    const ColumnSummary s = summaryOf(column, kind);
    const QString pattern = m_footerFormats.value(keyOf(fieldAt(column)));
    // A stored pattern gets the bare figure through %1; without one, the summary's own full text
    // is used.
    return pattern.isEmpty() ? s.text() : pattern.arg(s.valueText());
}

void DataGrid::setFooterFormat(const QString &field, const QString &pattern)
{
    if (pattern.isEmpty())
        m_footerFormats.remove(keyOf(field));
    else
        m_footerFormats.insert(keyOf(field), pattern);
    scheduleFooter();
}

void DataGrid::scheduleFooter()
{
    // Filter edits and row changes come in bursts; one pass over the rows is enough.
    if (m_footerPending)
        return;
    // While an update is queued, further requests are dropped, so a burst ends in one pass.
    m_footerPending = true;
    QTimer::singleShot(0, this, &DataGrid::updateFooter);
}

void DataGrid::updateFooter()
{
    // Cleared first, so a change made during this pass queues a new one.
    m_footerPending = false;
    QHash<int, QString> texts;
    QHash<int, bool> right;
    if (hasColumns()) {
        for (const auto &s : std::as_const(m_summaries)) {
            const int c = columnOf(s.first);
            if (c < 0)
                continue;
            const QString text = footerTextOf(c, s.second);
            texts.insert(c, text);
            // An automatic column grows to show its whole footer, as it grows for its rows.
            QHeaderView *h = m_view->header();
            // Example: a footer text 88 pixels wide needs a section of at least 100.
            const int need = m_footer->fontMetrics().horizontalAdvance(text) + 12;
            if (m_autoWidths.contains(keyOf(s.first)) && !h->isSectionHidden(c) && h->sectionSize(c) < need) {
                // With m_applying set, the resize handler does not mistake this widening for the
                // user's.
                const QScopedValueRollback guard(m_applying, true);
                h->resizeSection(c, need);
            }
            const QMetaType t = m_dataset->fields().at(c).type;
            // Counts, and columns whose type takes a sum, are right-aligned.
            right.insert(c, s.second == SummaryKind::Count || ColumnSummary::appliesTo(SummaryKind::Sum, t));
        }
    }
    m_footer->setTexts(texts, right);
}

// ---------------------------------------------------------------- grouping

void DataGrid::setGroupField(const QString &field)
{
    // An empty field removes grouping when applied.
    m_groupField = field;
    applyGrouping();
}

bool DataGrid::isGrouped() const
{
    return m_groups->isGrouped();
}

int DataGrid::groupCount() const
{
    return m_groups->groupCount();
}

QString DataGrid::groupText(int group) const
{
    // The group's text is what the group model displays in its first column.
    return m_groups->index(group, 0).data().toString();
}

QString DataGrid::groupValue(int group) const
{
    return m_groups->groupValue(group);
}

int DataGrid::groupRowCount(int group) const
{
    return m_groups->groupSize(group);
}

void DataGrid::setGroupExpanded(int group, bool expanded)
{
    // Groups are top-level rows, so row `group`, column 0 is the group heading.
    m_view->setExpanded(m_groups->index(group, 0), expanded);
}

bool DataGrid::isGroupExpanded(int group) const
{
    return m_view->isExpanded(m_groups->index(group, 0));
}
