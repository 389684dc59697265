#pragma once

#include "data/Dataset.h"
#include <QComboBox>
#include <QPointer>

class FieldBinding;

// A drop-down over a lookup dataset: shows its text column, stores its key column
// in the bound field. Delete empties the field.
class DbLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget *parent = nullptr);

    void setLookup(Dataset *lookup, const QString &keyField, const QString &textField);
    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const;
    QString field() const;
    Dataset *lookup() const { return m_lookup; }

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

Q_SIGNALS:
    void edited();

protected:
    void showPopup() override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void refresh();
    void lookupReset();
    void picked(int index);

    FieldBinding *m_binding;
    QPointer<Dataset> m_lookup;
    QString m_keyField;
    QString m_textField;
    bool m_readOnly = false;
    bool m_refreshing = false;
};
