#pragma once

#include <QCheckBox>
#include <QVariant>

class Dataset;
class FieldBinding;

// A check box over one field holding two texts: "Evet" when ticked and "Hayır" when
// not, unless the screen gives other values. Any other value shows unticked.
class DbCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit DbCheckBox(const QString &text = QString(), QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const;
    QString field() const;

    void setValues(const QVariant &checkedValue, const QVariant &uncheckedValue);
    QVariant checkedValue() const { return m_checkedValue; }
    QVariant uncheckedValue() const { return m_uncheckedValue; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

Q_SIGNALS:
    void edited();

protected:
    void nextCheckState() override;

private:
    void refresh();
    void userClicked(bool checked);

    FieldBinding *m_binding;
    QVariant m_checkedValue;
    QVariant m_uncheckedValue;
    bool m_readOnly = false;
};
