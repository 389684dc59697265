#pragma once

#include "ui/HeaderStrip.h"

#include <QList>
#include <QStringList>

class QLineEdit;

// The filter row above a grid's data: one edit per column, lined up with the column.
class GridFilterRow : public HeaderStrip
{
    Q_OBJECT
public:
    explicit GridFilterRow(QTreeView *view, QWidget *parent = nullptr);

    // One edit per logical column, named by the column's field.
    void setFields(const QStringList &fields);
    // Shows a text without reporting it as edited.
    void setText(const QString &field, const QString &text);
    QString text(const QString &field) const;
    QLineEdit *editFor(const QString &field) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void filterEdited(const QString &field, const QString &text);

protected:
    void layoutSections() override;

private:
    QWidget *m_strip;
    int m_height;
    QStringList m_fields;
    QList<QLineEdit *> m_edits;
};
