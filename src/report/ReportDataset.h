#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

// A dataset as a template sees it: rows of a model under a user name such as
// "frxDBDatasetZQuery_Kursiyerler". A column's field name is its horizontal
// header under Qt::UserRole (Qt::DisplayRole when that is empty); a value is the
// cell's Qt::EditRole data. Fields outside a band read the current row.
class ReportDataset
{
public:
    using RowSource = std::function<int()>;

    ReportDataset() = default;
    ReportDataset(const QString &userName, QAbstractItemModel *model, int currentRow = 0);
    // The current row is asked at every prepare, so a dataset that moves keeps it.
    ReportDataset(const QString &userName, QAbstractItemModel *model, RowSource currentRow);

    QString userName() const { return m_userName; }
    QAbstractItemModel *model() const { return m_model; }
    bool isValid() const { return !m_model.isNull(); }

    // Reads every row a lazy model (QSqlQueryModel) has not fetched yet and
    // indexes the field names; call before reading.
    void prepare();
    int rowCount() const;
    int currentRow() const;
    // -1 when there is no such field (names compare without case).
    int column(const QString &fieldName) const;
    QVariant value(int row, int column) const;

private:
    QString m_userName;
    QPointer<QAbstractItemModel> m_model;
    RowSource m_currentRow;
    QHash<QString, int> m_columns;
};
