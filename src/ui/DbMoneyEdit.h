#pragma once

#include <QLineEdit>

class Dataset;
class FieldBinding;

// An amount editor of one field in Turkish notation ("1.234,56"). Text that is not
// an amount is refused with a message and the old value stays; empty stores NULL.
class DbMoneyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DbMoneyEdit(QWidget *parent = nullptr);
    DbMoneyEdit(Dataset *dataset, const QString &field, QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const;
    QString field() const;

Q_SIGNALS:
    void edited();

private:
    void refresh();
    void commitText();

    FieldBinding *m_binding;
    bool m_committing = false;
};
