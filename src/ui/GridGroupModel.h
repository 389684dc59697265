#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QSet>

class GridFilterProxy;

// What the grid's view shows: the filtered and sorted rows as a flat list, or, when
// grouped by a column, one group row per value with its rows below it. Column captions
// set by the screen replace the dataset's labels here.
class GridGroupModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr int GroupRowRole = Qt::UserRole + 100;

    explicit GridGroupModel(GridFilterProxy *proxy, QObject *parent = nullptr);

    // Source (dataset) column to group by; -1 for none.
    void setGroupColumn(int sourceColumn);
    int groupColumn() const { return m_groupColumn; }
    bool isGrouped() const { return m_groupColumn >= 0; }

    // Caption overrides by lower-case field name.
    void setCaptions(const QHash<QString, QString> &captions);
    // Source columns the view may open an editor on (data rows only).
    void setEditableColumns(const QSet<int> &columns) { m_editable = columns; }

    int groupCount() const { return int(m_groups.size()); }
    QString groupValue(int group) const { return m_groups.value(group).value; }
    int groupSize(int group) const { return int(m_groups.value(group).members.size()); }

    bool isGroupRow(const QModelIndex &index) const;
    // Row of the filter proxy behind an index; -1 for group rows.
    int proxyRow(const QModelIndex &index) const;
    QModelIndex indexForProxyRow(int proxyRow, int column = 0) const;
    // Proxy rows in the order the view lists them.
    QList<int> proxyRowsInViewOrder() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Group
    {
        QString value;
        QList<int> members; // proxy rows
    };
    void beginChange();
    void endChange();
    void rebuild();
    void proxyDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                          const QList<int> &roles);

    GridFilterProxy *m_proxy;
    int m_groupColumn = -1;
    QList<Group> m_groups;
    QList<QPair<int, int>> m_place; // proxy row -> (group, position)
    QHash<QString, QString> m_captions;
    QSet<int> m_editable;
    int m_changeDepth = 0;
};
