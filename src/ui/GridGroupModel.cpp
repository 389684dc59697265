/*
 * Presents the filter proxy's rows either flat or grouped under one header row for each distinct
 * display value of a group column. rebuild computes m_groups (each value with its member proxy
 * rows) and m_place (proxy row to group and position). An index's internal id tells the two kinds
 * apart: 0 at top level, group number + 1 for members. Every structural proxy change, and any
 * change of group column, becomes a model reset through the beginChange/endChange depth counter,
 * with rebuild at the outermost end. Value changes are forwarded as dataChanged at the mapped
 * indexes.
 */
#include "ui/GridGroupModel.h"

#include "data/Dataset.h"
#include "ui/GridFilterProxy.h"

#include <QFont>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Internal id of top-level rows; children carry their group's number + 1.
constexpr quintptr TopLevel = 0;
} // namespace

GridGroupModel::GridGroupModel(GridFilterProxy *proxy, QObject *parent)
    : QAbstractItemModel(parent), m_proxy(proxy)
{
    // Structural changes below are rare next to reads and cheap to rebuild, so they
    // become resets; value changes pass through.
    auto begin = [this] { beginChange(); };
    auto end = [this] { endChange(); };
    connect(proxy, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    connect(proxy, &QAbstractItemModel::modelReset, this, end);
    connect(proxy, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
    connect(proxy, &QAbstractItemModel::layoutChanged, this, end);
    connect(proxy, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(proxy, &QAbstractItemModel::rowsInserted, this, end);
    connect(proxy, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(proxy, &QAbstractItemModel::rowsRemoved, this, end);
    connect(proxy, &QAbstractItemModel::rowsAboutToBeMoved, this, begin);
    connect(proxy, &QAbstractItemModel::rowsMoved, this, end);
    connect(proxy, &QAbstractItemModel::columnsAboutToBeInserted, this, begin);
    connect(proxy, &QAbstractItemModel::columnsInserted, this, end);
    connect(proxy, &QAbstractItemModel::columnsAboutToBeRemoved, this, begin);
    connect(proxy, &QAbstractItemModel::columnsRemoved, this, end);
    // Value changes are mapped to this model's indexes instead of becoming resets.
    connect(proxy, &QAbstractItemModel::dataChanged, this, &GridGroupModel::proxyDataChanged);
    // Column numbering is the same as the proxy's, so header changes pass straight through.
    connect(proxy, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    rebuild();
}

void GridGroupModel::beginChange()
{
    // Nested begins start only one reset; for example, a layout change arriving inside a reset.
    if (m_changeDepth++ == 0)
        beginResetModel();
}

void GridGroupModel::endChange()
{
    // An end without a matching begin is ignored.
    if (m_changeDepth == 0)
        return;
    if (--m_changeDepth == 0) {
        // Rebuilding before endResetModel means views see the new groups as soon as the reset
        // ends.
        rebuild();
        endResetModel();
    }
}

void GridGroupModel::setGroupColumn(int sourceColumn)
{
    if (sourceColumn == m_groupColumn)
        return;
    // Changing the grouping reshapes every row, so it goes through a reset.
    beginChange();
    m_groupColumn = sourceColumn;
    endChange();
}

void GridGroupModel::setCaptions(const QHash<QString, QString> &captions)
{
    m_captions = captions;
    // Captions only change the horizontal display headers, so a header change is enough and no
    // reset is needed.
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void GridGroupModel::rebuild()
{
    m_groups.clear();
    m_place.clear();
    // A group column out of range leaves both lists empty.
    if (m_groupColumn < 0 || m_groupColumn >= m_proxy->columnCount())
        return;
    const int rows = m_proxy->rowCount();
    m_place.resize(rows);
    QHash<QString, int> byValue;
    for (int r = 0; r < rows; ++r) {
        // Rows are grouped by display text; for example, "Ankara", "İzmir", "Ankara" give Ankara
        // [0, 2] and İzmir [1], in first-seen order.
        const QString v = m_proxy->index(r, m_groupColumn).data(Qt::DisplayRole).toString();
        auto it = byValue.find(v);
        if (it == byValue.end()) {
            it = byValue.insert(v, int(m_groups.size()));
            m_groups.append({v, {}});
        }
        m_groups[*it].members.append(r);
    }
    // Sorted by the group column the rows already come in group order; otherwise the
    // groups go in ascending order of their value.
    if (m_proxy->sortColumn() != m_groupColumn) {
        const int col = m_groupColumn;
        // Each group is created with one member, so first() exists. Groups are ordered by their
        // first member's source row using the proxy's own comparison, and the stable sort keeps
        // first-seen order for equal values.
        std::stable_sort(m_groups.begin(), m_groups.end(), [this, col](const Group &a, const Group &b) {
            const int ra = m_proxy->mapToSource(m_proxy->index(a.members.first(), 0)).row();
            const int rb = m_proxy->mapToSource(m_proxy->index(b.members.first(), 0)).row();
            return m_proxy->compareSourceRows(col, ra, rb) < 0;
        });
    }
    // m_place is filled after sorting so its group numbers match the final order.
    for (int g = 0; g < m_groups.size(); ++g)
        for (int p = 0; p < m_groups[g].members.size(); ++p)
            m_place[m_groups[g].members[p]] = {g, p};
}

void GridGroupModel::proxyDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                      const QList<int> &roles)
{
    // While a reset is pending, the rebuild at its end covers this change.
    if (m_changeDepth > 0 || !topLeft.isValid())
        return;
    if (isGrouped() && topLeft.column() <= m_groupColumn && m_groupColumn <= bottomRight.column()) {
        // A row may have changed its group.
        beginChange();
        endChange();
        return;
    }
    if (!isGrouped()) {
        // Flat rows map one to one, so the range is forwarded as it is.
        Q_EMIT dataChanged(indexForProxyRow(topLeft.row(), topLeft.column()),
                           indexForProxyRow(bottomRight.row(), bottomRight.column()), roles);
        return;
    }
    // Example: rows 0..65 (a difference of 65) cause a reset, while rows 0..64 are signalled row
    // by row.
    if (bottomRight.row() - topLeft.row() > 64) {
        beginChange();
        endChange();
        return;
    }
    // In grouped mode the rows of one range can be spread across groups, so there is one signal
    // per row.
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const QModelIndex a = indexForProxyRow(r, topLeft.column());
        const QModelIndex b = indexForProxyRow(r, bottomRight.column());
        if (a.isValid() && b.isValid())
            Q_EMIT dataChanged(a, b, roles);
    }
}

bool GridGroupModel::isGroupRow(const QModelIndex &index) const
{
    // Top-level rows are group headers only while grouping is on.
    return index.isValid() && isGrouped() && index.internalId() == TopLevel;
}

int GridGroupModel::proxyRow(const QModelIndex &index) const
{
    // Indexes of other models never map to a proxy row.
    if (!index.isValid() || index.model() != this)
        return -1;
    if (!isGrouped())
        return index.row();
    if (index.internalId() == TopLevel)
        return -1;
    // The internal id holds the group number plus one.
    const int g = int(index.internalId() - 1);
    if (g < 0 || g >= m_groups.size() || index.row() >= m_groups[g].members.size())
        return -1;
    return m_groups[g].members[index.row()];
}

QModelIndex GridGroupModel::indexForProxyRow(int proxyRow, int column) const
{
    if (proxyRow < 0 || proxyRow >= m_proxy->rowCount())
        return {};
    if (!isGrouped())
        return createIndex(proxyRow, column, TopLevel);
    if (proxyRow >= m_place.size())
        return {};
    // The stored group and position give the member index, with the group number + 1 as its
    // internal id.
    const auto [g, p] = m_place[proxyRow];
    return createIndex(p, column, quintptr(g + 1));
}

QList<int> GridGroupModel::proxyRowsInViewOrder() const
{
    // Rows in display order: proxy order when flat, otherwise group by group with members in proxy
    // order.
    QList<int> rows;
    if (!isGrouped()) {
        const int n = m_proxy->rowCount();
        rows.reserve(n);
        for (int r = 0; r < n; ++r)
            rows.append(r);
        return rows;
    }
    rows.reserve(m_place.size());
    for (const Group &g : m_groups)
        rows.append(g.members);
    return rows;
}

QModelIndex GridGroupModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid()) {
        if (row >= rowCount())
            return {};
        return createIndex(row, column, TopLevel);
    }
    // Only group rows have children.
    if (!isGroupRow(parent) || row >= m_groups[parent.row()].members.size())
        return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex GridGroupModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || !isGrouped() || child.internalId() == TopLevel)
        return {};
    // A member's parent is its group row, at column 0.
    return createIndex(int(child.internalId() - 1), 0, TopLevel);
}

int GridGroupModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return isGrouped() ? int(m_groups.size()) : m_proxy->rowCount();
    // Children hang only off column 0 of a group row.
    if (parent.column() != 0 || !isGroupRow(parent) || parent.row() >= m_groups.size())
        return 0;
    return int(m_groups[parent.row()].members.size());
}

int GridGroupModel::columnCount(const QModelIndex &) const
{
    return m_proxy->columnCount();
}

QVariant GridGroupModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (isGroupRow(index)) {
        // value() gives an empty default Group for a row out of range rather than failing.
        const Group &g = m_groups.value(index.row());
        switch (role) {
        case Qt::DisplayRole: {
            const QString caption = headerData(m_groupColumn, Qt::Horizontal).toString();
            const QString value = g.value.isEmpty() ? u"(Boş)"_s : g.value;
            // Example: a caption "Şehir" with value "Ankara" and two members gives "Şehir: Ankara
            // (2)"; an empty value shows as "(Boş)".
            return u"%1: %2 (%3)"_s.arg(caption, value).arg(g.members.size());
        }
        case Qt::FontRole: {
            QFont f;
            f.setBold(true);
            return f;
        }
        case GroupRowRole:
            return true;
        default:
            return {};
        }
    }
    const int pr = proxyRow(index);
    if (pr < 0)
        return {};
    // Data rows answer false, so a reader can tell them from group rows through GroupRowRole
    // alone.
    if (role == GroupRowRole)
        return false;
    return m_proxy->index(pr, index.column()).data(role);
}

QVariant GridGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && !m_captions.isEmpty()) {
        // Captions are keyed by the lower-cased field name, read from the proxy through
        // FieldNameRole.
        const QString field = m_proxy->headerData(section, orientation, Dataset::FieldNameRole).toString();
        const auto it = m_captions.constFind(field.toLower());
        if (it != m_captions.constEnd())
            return *it;
    }
    return m_proxy->headerData(section, orientation, role);
}

Qt::ItemFlags GridGroupModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Group rows are never edited; data rows only in the columns the grid allows.
    if (!isGroupRow(index) && m_editable.contains(index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void GridGroupModel::sort(int column, Qt::SortOrder order)
{
    // Sorting is done by the proxy; its layout change then arrives here as a reset and a rebuild.
    m_proxy->sort(column, order);
}
