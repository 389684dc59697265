#pragma once

#include <QLineEdit>

class Dataset;
class FieldBinding;

// A text editor of one field of a dataset's current row. Takes its maximum length
// from the schema when the dataset writes a known table; an input mask is optional.
// Whole-number fields take digits only and store a number (empty stores NULL).
class DbLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DbLineEdit(QWidget *parent = nullptr);
    DbLineEdit(Dataset *dataset, const QString &field, QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const;
    QString field() const;

Q_SIGNALS:
    // The user changed the value and it went into the dataset.
    void edited();

private:
    void refresh();
    void userEdited(const QString &text);
    void applySchemaLength();

    FieldBinding *m_binding;
    QString m_lengthTable;
    bool m_integerValidator = false;
};
