// DataGrid's arrangement by field name: capturing it from the header, applying it to
// whatever columns the dataset has, and the layout files.
#include "data/Dataset.h"
#include "ui/DataGrid.h"
#include "ui/GridFilterProxy.h"
#include "ui/GridFilterRow.h"
#include "ui/GridGroupModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTreeView>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Automatic widths are kept between 50 and 320 pixels, and only the first 30 records are measured.
constexpr int MinDefaultWidth = 50;
constexpr int MaxDefaultWidth = 320;
constexpr int WidthSampleRows = 30;
} // namespace

// ---------------------------------------------------------------- state

bool DataGrid::defaultVisible(const QString &key) const
{
    // An explicit visibility setting wins; without one, every field is visible unless only listed
    // fields are shown, and then only fields in m_order are visible.
    if (const auto it = m_visible.constFind(key); it != m_visible.constEnd())
        return *it;
    if (!m_onlyListed)
        return true;
    return std::any_of(m_order.cbegin(), m_order.cend(),
                       [&key](const QString &f) { return keyOf(f) == key; });
}

int DataGrid::defaultWidth(int column) const
{
    const QFontMetrics fm = m_view->fontMetrics();
    // Example: a 60 px caption gives 88, and a 250 px value in the sampled rows raises it to 266;
    // a 400 px value would be clamped to 320.
    int w = fm.horizontalAdvance(m_groups->headerData(column, Qt::Horizontal).toString()) + 28;
    const int rows = std::min(WidthSampleRows, m_dataset->recordCount());
    for (int r = 0; r < rows; ++r)
        w = std::max(w, fm.horizontalAdvance(Dataset::displayText(m_dataset->valueAt(r, column))) + 16);
    // A cell button must show its caption, with room for a little of the value.
    if (const auto button = m_cellButtons.constFind(keyOf(fieldAt(column)));
        button != m_cellButtons.constEnd())
        w = std::max(w, fm.horizontalAdvance(*button) + 14 + 40);
    // The 14 px padding matches cellButtonRectOf, and the extra 40 px leave room for part of the
    // value.
    return std::clamp(w, MinDefaultWidth, MaxDefaultWidth);
}

GridLayout DataGrid::currentLayout() const
{
    GridLayout l;
    QSet<QString> written;
    if (hasColumns()) {
        const QHeaderView *h = m_view->header();
        for (int v = 0; v < h->count(); ++v) {
            const int logical = h->logicalIndex(v);
            const QString field = fieldAt(logical);
            if (field.isEmpty())
                continue;
            const QString key = keyOf(field);
            const bool hidden = h->isSectionHidden(logical);
            // Automatic widths are written as -1, hidden columns use their remembered width, and
            // visible columns use the header's current size.
            const int width = m_autoWidths.contains(key) ? -1
                              : hidden                   ? m_widths.value(key, -1)
                                                         : h->sectionSize(logical);
            // Widths are capped at GridLayout::MaxWidth, and a width that is not positive becomes
            // -1.
            l.columns.append({field, width > 0 ? std::min(width, GridLayout::MaxWidth) : -1, !hidden});
            written.insert(key);
        }
    }
    // Columns the dataset does not have now keep what they had.
    for (const QString &field : m_order) {
        const QString key = keyOf(field);
        if (written.contains(key))
            continue;
        written.insert(key);
        l.columns.append({field, m_widths.value(key, -1), defaultVisible(key)});
    }
    l.sortField = m_sortField;
    l.sortDescending = m_sortOrder == Qt::DescendingOrder;
    l.groupField = m_groupField;
    for (const GridLayout::FieldText &f : m_filters)
        l.filters.append(f);
    for (const auto &s : m_summaries)
        if (s.second != SummaryKind::None)
            l.summaries.append({s.first, ColumnSummary::name(s.second)});
    // Hash order would make the file change from run to run.
    auto byField = [](const GridLayout::FieldText &a, const GridLayout::FieldText &b) {
        return a.field < b.field;
    };
    std::sort(l.filters.begin(), l.filters.end(), byField);
    std::sort(l.summaries.begin(), l.summaries.end(), byField);
    return l;
}

// Takes the header's live arrangement into the state, before the columns go away.
void DataGrid::captureState()
{
    // While applyState runs, its own header changes must not be captured back halfway through.
    if (!hasColumns() || m_applying)
        return;
    const GridLayout l = currentLayout();
    // Only the order is rebuilt; m_visible and m_widths are updated, not cleared, so other fields
    // keep their entries.
    m_order.clear();
    for (const GridLayout::Column &c : l.columns) {
        const QString key = keyOf(c.field);
        m_order.append(c.field);
        m_visible.insert(key, c.visible);
        if (c.width > 0)
            m_widths.insert(key, c.width);
    }
    // The layout leaves automatic widths out; the grid keeps the room they have now.
    const QHeaderView *h = m_view->header();
    for (int c = 0; c < h->count(); ++c) {
        const QString key = keyOf(fieldAt(c));
        if (m_autoWidths.contains(key) && !h->isSectionHidden(c) && h->sectionSize(c) > 0)
            m_widths.insert(key, h->sectionSize(c));
    }
}

void DataGrid::applyState()
{
    if (m_applying)
        return;
    {
        // m_applying is true until the block ends and is then restored, so captureState and any
        // nested applyState do nothing in the meantime.
        const QScopedValueRollback guard(m_applying, true);
        m_groups->setCaptions(m_captions);
        m_filterRow->setFields(fields());
        if (hasColumns()) {
            QHeaderView *h = m_view->header();
            for (int c = 0; c < h->count(); ++c) {
                const QString key = keyOf(fieldAt(c));
                const bool visible = defaultVisible(key);
                h->setSectionHidden(c, false);
                const int width = m_widths.value(key, -1);
                // A column is automatic when it has no remembered width or is marked automatic;
                // for example, remembered 120 with default 90 gives 120, and default 150 gives
                // 150.
                const bool automatic = width <= 0 || m_autoWidths.contains(key);
                // An automatic width only grows, so a column does not jump about.
                h->resizeSection(c, automatic ? std::max(width, defaultWidth(c)) : width);
                if (automatic)
                    m_autoWidths.insert(key);
                h->setSectionHidden(c, !visible);
            }
            // The order is applied after the widths and visibility.
            applyOrder();
        }
        applyFilters();
        applySort();
        applyGrouping();
    }
    // These run after the guard is released; groupModelReset then sets its own guard.
    groupModelReset();
    scheduleFooter();
}

void DataGrid::applyOrder()
{
    QHeaderView *h = m_view->header();
    const int n = h->count();
    QList<int> desired;
    QList<bool> placed(n, false);
    // Fields from m_order come first; duplicates and fields the dataset lacks are skipped.
    for (const QString &field : std::as_const(m_order)) {
        const int c = columnOf(field);
        if (c >= 0 && c < n && !placed[c]) {
            desired.append(c);
            placed[c] = true;
        }
    }
    // Columns the arrangement does not know follow, in the dataset's order.
    for (int c = 0; c < n; ++c)
        if (!placed[c])
            desired.append(c);
    // Each pass moves the desired column into slot v, and slots before v are already settled.
    // Example: for desired [2, 0, 1] starting from [0, 1, 2], v=0 moves 2 to the front and gives
    // [2, 0, 1], and no later move is needed.
    for (int v = 0; v < desired.size(); ++v) {
        const int from = h->visualIndex(desired[v]);
        if (from != v)
            h->moveSection(from, v);
    }
}

void DataGrid::applySort()
{
    // An empty or unknown sort field clears both the sort and the header indicator.
    const int c = columnOf(m_sortField);
    if (c >= 0) {
        m_proxy->sort(c, m_sortOrder);
        m_view->header()->setSortIndicator(c, m_sortOrder);
    } else {
        m_proxy->sort(-1);
        m_view->header()->setSortIndicator(-1, Qt::AscendingOrder);
    }
}

void DataGrid::applyFilters()
{
    QHash<int, QString> byColumn;
    for (const GridLayout::FieldText &f : std::as_const(m_filters)) {
        // A filter's text is put in the filter row even when the field is not a current column,
        // but only known columns reach the proxy.
        m_filterRow->setText(f.field, f.text);
        const int c = columnOf(f.field);
        if (c >= 0)
            byColumn.insert(c, f.text);
    }
    // Filter boxes for fields with no stored filter are emptied.
    for (const QString &field : fields())
        if (!m_filters.contains(keyOf(field)))
            m_filterRow->setText(field, QString());
    m_proxy->setColumnFilters(byColumn);
}

void DataGrid::applyGrouping()
{
    const int c = columnOf(m_groupField);
    // The tree decoration and expanding are on only while grouped.
    m_view->setRootIsDecorated(c >= 0);
    m_view->setItemsExpandable(c >= 0);
    m_groups->setGroupColumn(c);
    if (c >= 0) {
        m_groupLabel->setText(u"Gruplama: %1"_s.arg(m_groups->headerData(c, Qt::Horizontal).toString()));
        m_groupLabel->show();
    } else {
        m_groupLabel->hide();
    }
}

// After every rebuild of the rows the view shows: spans, open groups, current row.
void DataGrid::groupModelReset()
{
    if (m_groups->isGrouped()) {
        // m_applying stays set while groups are expanded, so captureState does nothing during it.
        const QScopedValueRollback guard(m_applying, true);
        for (int g = 0; g < m_groups->groupCount(); ++g) {
            // Each group row spans all columns; groups not recorded as collapsed are opened.
            m_view->setFirstColumnSpanned(g, QModelIndex(), true);
            if (!m_collapsedGroups.contains(m_groups->groupValue(g)))
                m_view->expand(m_groups->index(g, 0));
        }
    }
    syncFromDataset();
    scheduleFooter();
}

// ---------------------------------------------------------------- layout files

bool DataGrid::saveLayout(const QString &path) const
{
    return currentLayout().write(path);
}

bool DataGrid::loadLayout(const QString &path)
{
    const std::optional<GridLayout> l = GridLayout::read(path);
    // A layout that cannot be read or has no columns is rejected, and the grid's state is left as
    // it was.
    if (!l || l->columns.isEmpty())
        return false;
    m_order.clear();
    for (const GridLayout::Column &c : l->columns) {
        const QString key = keyOf(c.field);
        m_order.append(c.field);
        m_visible.insert(key, c.visible);
        // A saved width turns off the automatic width; columns saved without one keep their
        // current width and automatic flag.
        if (c.width > 0) {
            m_widths.insert(key, c.width);
            m_autoWidths.remove(key);
        }
    }
    m_sortField = l->sortField;
    m_sortOrder = l->sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_groupField = l->groupField;
    // Filters and summaries are replaced as a whole; unknown summary names and None are dropped.
    m_filters.clear();
    for (const GridLayout::FieldText &f : l->filters)
        m_filters.insert(keyOf(f.field), f);
    m_summaries.clear();
    for (const GridLayout::FieldText &s : l->summaries) {
        const auto kind = ColumnSummary::fromName(s.text);
        if (kind && *kind != SummaryKind::None)
            m_summaries.insert(keyOf(s.field), {s.field, *kind});
    }
    // Collapsed groups are forgotten, so every group opens after loading.
    m_collapsedGroups.clear();
    applyState();
    return true;
}
