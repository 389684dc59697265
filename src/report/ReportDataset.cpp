#include "report/ReportDataset.h"

ReportDataset::ReportDataset(const QString &userName, QAbstractItemModel *model, int currentRow)
    : ReportDataset(userName, model, RowSource([currentRow] { return currentRow; }))
{
}

ReportDataset::ReportDataset(const QString &userName, QAbstractItemModel *model, RowSource currentRow)
    : m_userName(userName), m_model(model), m_currentRow(std::move(currentRow))
{
}

void ReportDataset::prepare()
{
    m_columns.clear();
    if (!m_model)
        return;
    while (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    const int columns = m_model->columnCount();
    for (int c = 0; c < columns; ++c) {
        QString name = m_model->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        if (name.isEmpty())
            name = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // The first of two equal names wins, as a query's duplicate columns do.
        const QString key = name.toLower();
        // Columns without a name are skipped.
        if (!name.isEmpty() && !m_columns.contains(key))
            m_columns.insert(key, c);
    }
}

int ReportDataset::rowCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

int ReportDataset::currentRow() const
{
    const int row = m_currentRow ? m_currentRow() : 0;
    // No row source means row 0. A row outside the model gives -1, so row 5 of 3 rows, or row 0 of
    // an empty model, gives -1.
    return row >= 0 && row < rowCount() ? row : -1;
}

int ReportDataset::column(const QString &fieldName) const
{
    return m_columns.value(fieldName.toLower(), -1);
}

QVariant ReportDataset::value(int row, int column) const
{
    // A -1 row from currentRow therefore reads as an empty QVariant.
    if (!m_model || row < 0 || column < 0)
        return {};
    return m_model->data(m_model->index(row, column), Qt::EditRole);
}
