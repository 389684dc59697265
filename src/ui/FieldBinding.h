#pragma once

#include "data/Dataset.h"
#include <QObject>
#include <QPointer>
#include <QVariant>

class QWidget;

// Ties an editor to one field of a dataset's current row: tells the editor when to
// show the value again and writes the user's edits back. The editor's own write
// comes back as a field change; that echo is swallowed so nothing loops.
class FieldBinding : public QObject
{
    Q_OBJECT
public:
    explicit FieldBinding(QWidget *editor);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const { return m_dataset; }
    QString field() const { return m_field; }

    // Whether there is a row whose field can be shown (and edited).
    bool hasRow() const;
    QVariant value() const;
    QMetaType fieldType() const;
    // Writes the user's value; false when there is no row or the dataset refused.
    bool write(const QVariant &value);
    bool isWriting() const { return m_writing; }

    // Tells the user why an edit was refused, through the dataset's message sink
    // (a message box when the dataset has none of its own).
    void refuse(const QString &text) const;

Q_SIGNALS:
    // The value to show may have changed.
    void refreshNeeded();
    // The user's edit was written to the dataset.
    void written();

private:
    void fieldChanged(const QString &field);
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void changed();

    QWidget *m_editor;
    QPointer<Dataset> m_dataset;
    QString m_field;
    bool m_writing = false;
    QList<QMetaObject::Connection> m_connections;
};
