#pragma once

#include <QSpinBox>

class Dataset;
class FieldBinding;

// A whole-number editor of one field that can also be empty (NULL): emptying the
// text stores NULL, and a NULL field shows blank. The value just below the range
// stands for empty inside the spin box.
class DbSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit DbSpinBox(QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const;
    QString field() const;

    // The numbers allowed; empty is always allowed besides them.
    void setValueRange(int minimum, int maximum);
    bool isEmpty() const { return value() == minimum(); }

Q_SIGNALS:
    void edited();

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString &input) const override;
    void stepBy(int steps) override;

private:
    void refresh();
    void userChanged(int value);

    FieldBinding *m_binding;
    bool m_refreshing = false;
};
