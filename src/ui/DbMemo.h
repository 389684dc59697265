#pragma once

#include <QPlainTextEdit>

class Dataset;
class FieldBinding;

// A multi-line text editor of one field of a dataset's current row.
class DbMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DbMemo(QWidget *parent = nullptr);
    DbMemo(Dataset *dataset, const QString &field, QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const;
    QString field() const;

Q_SIGNALS:
    void edited();

private:
    void refresh();
    void userEdited();

    FieldBinding *m_binding;
    bool m_refreshing = false;
};
