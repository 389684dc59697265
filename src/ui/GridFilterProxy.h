#pragma once

#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>

// Filter row and sorting of a grid over a dataset. Filters are "contains" on the
// display text, case-insensitive in the Turkish sense; sorting orders raw values
// (amounts, dates, numbers) by value and texts alphabetically in Turkish. The source's
// own row order is never touched.
class GridFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit GridFilterProxy(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;

    // Empty text removes the column's filter.
    void setColumnFilter(int sourceColumn, const QString &text);
    void clearColumnFilters();
    // Replaces every filter at once, re-filtering only when something changed.
    void setColumnFilters(const QHash<int, QString> &texts);
    bool hasColumnFilters() const { return !m_filters.isEmpty(); }

    // Three-way comparison of two source rows on one column, as the sort uses it.
    int compareSourceRows(int sourceColumn, int rowA, int rowB) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // A column's values reduced once to what sorting compares: numbers, amounts and
    // dates to integers, texts to Turkish sort keys. Columns of mixed types are
    // compared value by value instead.
    struct SortColumn
    {
        enum class Kind { Integer, Real, Text, Mixed };
        Kind kind = Kind::Mixed;
        int typeId = QMetaType::UnknownType;
        QList<bool> empty;
        QList<qint64> integers;
        QList<double> reals;
        QList<QString> keys;
    };
    const QList<QString> &foldedColumn(int column) const;
    const SortColumn &sortCache(int column) const;
    static bool setSortCell(SortColumn &c, int row, const QVariant &v);
    void dropCaches();
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    QHash<int, QString> m_filters; // folded needles by source column
    // Per column and source row: folded display text (filters) and sort keys (texts).
    mutable QHash<int, QList<QString>> m_folded;
    mutable QHash<int, SortColumn> m_sortColumns;
    QList<QMetaObject::Connection> m_sourceConnections;
};
