#include "ui/GridFilterProxy.h"

#include "ui/TurkishText.h"
#include "ui/ValueOrder.h"

namespace {

bool isTextLike(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

} // namespace

GridFilterProxy::GridFilterProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::EditRole);
    setDynamicSortFilter(true);
}

void GridFilterProxy::setSourceModel(QAbstractItemModel *source)
{
    for (const auto &c : std::as_const(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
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
    m_sortKeys.clear();
}

void GridFilterProxy::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    const int rows = sourceModel()->rowCount();
    for (int col = topLeft.column(); col <= bottomRight.column(); ++col) {
        for (auto *cache : {&m_folded, &m_sortKeys}) {
            auto it = cache->find(col);
            if (it == cache->end())
                continue;
            if (it->size() != rows) {
                cache->erase(it);
                continue;
            }
            for (int r = topLeft.row(); r <= bottomRight.row() && r < rows; ++r) {
                const QModelIndex idx = sourceModel()->index(r, col);
                (*it)[r] = cache == &m_folded ? TurkishText::fold(idx.data(Qt::DisplayRole).toString())
                                              : TurkishText::sortKey(idx.data(Qt::EditRole).toString());
            }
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
        it = m_folded.insert(column, texts);
    }
    return *it;
}

const QList<QString> &GridFilterProxy::sortKeyColumn(int column) const
{
    auto it = m_sortKeys.find(column);
    if (it == m_sortKeys.end()) {
        QList<QString> keys;
        const QAbstractItemModel *src = sourceModel();
        const int rows = src->rowCount();
        keys.reserve(rows);
        for (int r = 0; r < rows; ++r)
            keys.append(TurkishText::sortKey(src->index(r, column).data(Qt::EditRole).toString()));
        it = m_sortKeys.insert(column, keys);
    }
    return *it;
}

void GridFilterProxy::setColumnFilter(int sourceColumn, const QString &text)
{
    const QString needle = TurkishText::fold(text);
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
    if (sourceParent.isValid())
        return false;
    const int columns = sourceModel()->columnCount();
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        if (it.key() < 0 || it.key() >= columns)
            continue;
        const QList<QString> &texts = foldedColumn(it.key());
        if (sourceRow >= texts.size() || !texts[sourceRow].contains(it.value()))
            return false;
    }
    return true;
}

int GridFilterProxy::compareSourceRows(int sourceColumn, int rowA, int rowB) const
{
    const QAbstractItemModel *src = sourceModel();
    const QVariant a = src->index(rowA, sourceColumn).data(Qt::EditRole);
    const QVariant b = src->index(rowB, sourceColumn).data(Qt::EditRole);
    const bool ae = ValueOrder::isEmpty(a);
    const bool be = ValueOrder::isEmpty(b);
    if (!ae && !be && isTextLike(a) && isTextLike(b)) {
        const QList<QString> &keys = sortKeyColumn(sourceColumn);
        if (rowA < keys.size() && rowB < keys.size())
            return keys[rowA].compare(keys[rowB]);
    }
    return ValueOrder::compare(a, b);
}

bool GridFilterProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return compareSourceRows(left.column(), left.row(), right.row()) < 0;
}
