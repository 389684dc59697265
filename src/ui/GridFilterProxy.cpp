/*
 * Filters and sorts the source's rows through two lazily built caches per source column, each
 * indexed by source row. foldedColumn keeps Turkish-folded display texts for the "contains"
 * filters. sortCache reduces edit values to integers, doubles or sort keys. Structural source
 * changes drop both caches; dataChanged patches the touched cells, or drops a column whose cache
 * no longer fits. Filters are stored already folded and trigger invalidate only when they really
 * change. lessThan and the public compareSourceRows share one comparison, so other code can order
 * rows exactly as the sort does.
 */
#include "ui/GridFilterProxy.h"

#include "data/Money.h"

#include "text/TurkishText.h"
#include "ui/ValueOrder.h"

GridFilterProxy::GridFilterProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    // The sort compares raw edit values, the same role the sort caches read.
    setSortRole(Qt::EditRole);
    // Dynamic sorting and filtering run again on source changes, which is why the caches must be
    // current before the base class reacts.
    setDynamicSortFilter(true);
}

void GridFilterProxy::setSourceModel(QAbstractItemModel *source)
{
    // Detaches from the previous source so its signals no longer touch the caches.
    for (const auto &c : std::as_const(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    // Caches built from the old source must never serve the new one.
    dropCaches();
    // Connected before the base class connects, so the caches are right by the time
    // it filters and sorts again.
    if (source) {
        auto drop = [this] { dropCaches(); };
        m_sourceConnections = {
            connect(source, &QAbstractItemModel::modelAboutToBeReset, this, drop),
            connect(source, &QAbstractItemModel::modelReset, this, drop),
            connect(source, &QAbstractItemModel::rowsInserted, this, drop),
            connect(source, &QAbstractItemModel::rowsRemoved, this, drop),
            connect(source, &QAbstractItemModel::rowsMoved, this, drop),
            connect(source, &QAbstractItemModel::columnsInserted, this, drop),
            connect(source, &QAbstractItemModel::columnsRemoved, this, drop),
            connect(source, &QAbstractItemModel::layoutChanged, this, drop),
            connect(source, &QAbstractItemModel::dataChanged, this, &GridFilterProxy::sourceDataChanged),
        };
    }
    QSortFilterProxyModel::setSourceModel(source);
}

void GridFilterProxy::dropCaches()
{
    m_folded.clear();
    m_sortColumns.clear();
}

void GridFilterProxy::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    const QAbstractItemModel *src = sourceModel();
    // The row count is used to detect caches built for another number of rows.
    const int rows = src->rowCount();
    for (int col = topLeft.column(); col <= bottomRight.column(); ++col) {
        if (auto it = m_folded.find(col); it != m_folded.end()) {
            // A cache of the wrong length was built before rows changed; it is dropped and rebuilt
            // on next use instead of being patched.
            if (it->size() != rows) {
                m_folded.erase(it);
            } else {
                // r < rows guards against a change range that reaches past the row count.
                for (int r = topLeft.row(); r <= bottomRight.row() && r < rows; ++r)
                    (*it)[r] = TurkishText::fold(src->index(r, col).data(Qt::DisplayRole).toString());
            }
        }
        if (auto it = m_sortColumns.find(col); it != m_sortColumns.end()) {
            // setSortCell refuses a value of another type, for example text arriving in an integer
            // column; the column is then dropped and rebuilt, possibly as Mixed.
            bool keep = it->empty.size() == rows;
            for (int r = topLeft.row(); keep && r <= bottomRight.row() && r < rows; ++r)
                keep = setSortCell(*it, r, src->index(r, col).data(Qt::EditRole));
            if (!keep)
                m_sortColumns.erase(it);
        }
    }
}

const QList<QString> &GridFilterProxy::foldedColumn(int column) const
{
    auto it = m_folded.find(column);
    if (it == m_folded.end()) {
        QList<QString> texts;
        const QAbstractItemModel *src = sourceModel();
        const int rows = src->rowCount();
        texts.reserve(rows);
        for (int r = 0; r < rows; ++r)
            texts.append(TurkishText::fold(src->index(r, column).data(Qt::DisplayRole).toString()));
        // The caches are mutable so the const filter and sort paths can fill them on first use.
        it = m_folded.insert(column, texts);
    }
    return *it;
}

// Stores one value in the column's cache; false when it does not fit the column's type.
bool GridFilterProxy::setSortCell(SortColumn &c, int row, const QVariant &v)
{
    // Empty values only set their flag and skip the type check, so NULLs never make a column
    // mixed.
    const bool empty = ValueOrder::isEmpty(v);
    c.empty[row] = empty;
    if (empty)
        return true;
    // Type ids must match exactly; for example, a LongLong arriving in an Int column returns
    // false.
    if (v.metaType().id() != c.typeId)
        return false;
    switch (c.kind) {
    case SortColumn::Kind::Integer:
        switch (c.typeId) {
        case QMetaType::QDate:
            // Dates, date-times and times become integers that keep their order: day number,
            // milliseconds since the epoch, or milliseconds since midnight.
            c.integers[row] = v.toDate().toJulianDay();
            break;
        case QMetaType::QDateTime:
            c.integers[row] = v.toDateTime().toMSecsSinceEpoch();
            break;
        case QMetaType::QTime:
            c.integers[row] = v.toTime().msecsSinceStartOfDay();
            break;
        default:
            c.integers[row] =
                c.typeId == QMetaType::fromType<Money>().id() ? v.value<Money>().units() : v.toLongLong();
        }
        return true;
    case SortColumn::Kind::Real:
        c.reals[row] = v.toDouble();
        return true;
    case SortColumn::Kind::Text:
        c.keys[row] = TurkishText::sortKey(v.toString());
        return true;
    // Mixed columns store nothing; they are compared from the source value by value.
    case SortColumn::Kind::Mixed:
        return true;
    }
    return true;
}

const GridFilterProxy::SortColumn &GridFilterProxy::sortCache(int column) const
{
    auto it = m_sortColumns.find(column);
    if (it != m_sortColumns.end())
        return *it;
    const QAbstractItemModel *src = sourceModel();
    const int rows = src->rowCount();
    QList<QVariant> values;
    values.reserve(rows);
    // Each value is read from the source once and then used both to pick the type and to fill the
    // cells.
    for (int r = 0; r < rows; ++r)
        values.append(src->index(r, column).data(Qt::EditRole));

    SortColumn c;
    // Every row starts flagged empty; setSortCell clears the flag for each value it stores.
    c.empty = QList<bool>(rows, true);
    // The column's type comes from the first non-empty value; a column of only empty values keeps
    // UnknownType and becomes Mixed.
    for (const QVariant &v : std::as_const(values)) {
        if (!ValueOrder::isEmpty(v)) {
            c.typeId = v.metaType().id();
            break;
        }
    }
    switch (c.typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    // Bools go through toLongLong, so false and true become 0 and 1.
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        c.kind = SortColumn::Kind::Integer;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        c.kind = SortColumn::Kind::Real;
        break;
    case QMetaType::QString:
        c.kind = SortColumn::Kind::Text;
        break;
    default:
        c.kind = c.typeId == QMetaType::fromType<Money>().id() ? SortColumn::Kind::Integer
                                                               : SortColumn::Kind::Mixed;
    }
    // Only the list for the chosen kind is allocated, one slot per row.
    if (c.kind == SortColumn::Kind::Integer)
        c.integers = QList<qint64>(rows, 0);
    else if (c.kind == SortColumn::Kind::Real)
        c.reals = QList<double>(rows, 0.0);
    else if (c.kind == SortColumn::Kind::Text)
        c.keys = QList<QString>(rows);
    // The first value of a different type turns the whole column Mixed and ends the fill.
    for (int r = 0; r < rows && c.kind != SortColumn::Kind::Mixed; ++r) {
        if (!setSortCell(c, r, values[r]))
            c.kind = SortColumn::Kind::Mixed;
    }
    return *m_sortColumns.insert(column, c);
}

void GridFilterProxy::setColumnFilter(int sourceColumn, const QString &text)
{
    // Needles are folded once here, so each row test compares folded text with folded text.
    const QString needle = TurkishText::fold(text);
    // Returns without invalidating when nothing changes, for example when an empty text arrives
    // for a column that has no filter.
    if (needle.isEmpty() ? !m_filters.contains(sourceColumn) : m_filters.value(sourceColumn) == needle)
        return;
    if (needle.isEmpty())
        m_filters.remove(sourceColumn);
    else
        m_filters.insert(sourceColumn, needle);
    // One layout change instead of a removal per row range.
    invalidate();
}

void GridFilterProxy::clearColumnFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    invalidate();
}

void GridFilterProxy::setColumnFilters(const QHash<int, QString> &texts)
{
    QHash<int, QString> folded;
    // Empty needles are dropped, so a hash such as {2: ""} equals having no filters.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const QString needle = TurkishText::fold(it.value());
        if (!needle.isEmpty())
            folded.insert(it.key(), needle);
    }
    if (folded == m_filters)
        return;
    m_filters = folded;
    invalidate();
}

bool GridFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Only top-level rows pass; child rows of any parent are rejected.
    if (sourceParent.isValid())
        return false;
    const int columns = sourceModel()->columnCount();
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        // A filter on a column the source does not have is ignored rather than hiding every row.
        if (it.key() < 0 || it.key() >= columns)
            continue;
        const QList<QString> &texts = foldedColumn(it.key());
        // Every filter must match, so filters "ali" on one column and "ank" on another need both.
        if (sourceRow >= texts.size() || !texts[sourceRow].contains(it.value()))
            return false;
    }
    return true;
}

int GridFilterProxy::compareSourceRows(int sourceColumn, int rowA, int rowB) const
{
    const SortColumn &c = sortCache(sourceColumn);
    // Mixed columns, and rows past the cached length, fall back to comparing the source values
    // directly.
    if (c.kind == SortColumn::Kind::Mixed || rowA >= c.empty.size() || rowB >= c.empty.size()) {
        const QAbstractItemModel *src = sourceModel();
        return ValueOrder::compare(src->index(rowA, sourceColumn).data(Qt::EditRole),
                                   src->index(rowB, sourceColumn).data(Qt::EditRole));
    }
    const bool ea = c.empty[rowA];
    const bool eb = c.empty[rowB];
    // Empty sorts before any value, and two empty values compare equal.
    if (ea || eb)
        return ea == eb ? 0 : (ea ? -1 : 1);
    switch (c.kind) {
    case SortColumn::Kind::Integer:
        return ValueOrder::threeWay(c.integers[rowA], c.integers[rowB]);
    case SortColumn::Kind::Real:
        return ValueOrder::threeWay(c.reals[rowA], c.reals[rowB]);
    case SortColumn::Kind::Text:
        // Sort keys are compared as plain strings; the Turkish ordering is held in the keys
        // themselves.
        return c.keys[rowA].compare(c.keys[rowB]);
    case SortColumn::Kind::Mixed:
        break;
    }
    return 0;
}

bool GridFilterProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Both indexes are in the same source column, so only the rows differ.
    return compareSourceRows(left.column(), left.row(), right.row()) < 0;
}
