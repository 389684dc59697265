#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The renames and new folders of a restore, in order, so that they can be undone.
class MoveJournal
{
public:
    // Renames a file or folder (replacing a file at the destination) and notes it;
    // a failed rename is not noted and leaves *error.
    bool move(const QString &from, const QString &to, QString *error);
    // Creates the missing folders of a path and notes each one (also in *made).
    bool makePath(const QString &path, QStringList *made = nullptr);
    // Undoes everything in reverse order; returns the renames that could not be undone.
    QStringList undo();
    void clear() { m_steps.clear(); }
    bool isEmpty() const { return m_steps.isEmpty(); }

private:
    struct Step
    {
        QString from; // empty for a folder made
        QString to;
    };
    QList<Step> m_steps;
};
