#pragma once

#include <QStringList>
#include <QWidget>

class Dataset;
class FieldBinding;
class QComboBox;
class QToolButton;

// A drop-down editor of one text field of a dataset's current row, with the choices
// the screen gives. Editable by default (any text may be stored); the optional "+"
// beside it asks for the typed text to be added to the screen's list file.
class DbComboBox : public QWidget
{
    Q_OBJECT
public:
    explicit DbComboBox(QWidget *parent = nullptr);
    DbComboBox(Dataset *dataset, const QString &field, QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const;
    QString field() const;

    void setItems(const QStringList &items);
    QStringList items() const;
    // Not editable: only a choice from the list.
    void setEditable(bool editable);
    bool isEditable() const;
    void setAddButtonVisible(bool visible);
    bool isAddButtonVisible() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    QString currentText() const;
    QComboBox *comboBox() const { return m_combo; }
    QToolButton *addButton() const { return m_add; }

Q_SIGNALS:
    void edited();
    void addRequested(const QString &text);

private:
    void refresh();
    void userChanged(const QString &text);

    FieldBinding *m_binding;
    QComboBox *m_combo;
    QToolButton *m_add;
    bool m_refreshing = false;
    bool m_readOnly = false;
};
