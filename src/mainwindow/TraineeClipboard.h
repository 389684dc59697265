#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class Dataset;

// The in-program trainee clipboard behind "Kes", "Kopyala" and "Yapıştır". A copy is
// pasted as a new trainee; a cut is moved by the next paste with its id, so its
// instalments, payments and detail rows go with it, and a cut never pasted loses
// nothing.
class TraineeClipboard
{
public:
    // The carried columns of `kursiyerler`, in order.
    static const QStringList &columns();

    bool isEmpty() const { return m_values.isEmpty(); }
    bool hasCut() const { return !m_cutId.isNull(); }
    QVariant cutId() const { return m_cutId; }
    QVariant value(const QString &column) const { return m_values.value(column); }

    // Takes the current trainee row of k; false when there is none.
    bool copy(const Dataset &k);
    bool cut(const Dataset &k);

    // Pastes into the group that is the current row of `group`. After a cut the cut
    // trainee is moved there in one transaction; after a copy a new trainee is posted
    // through k with the record rules. The listed rows of k are renumbered after.
    bool paste(Dataset &k, const Dataset &group, QString *error = nullptr);

private:
    bool moveCut(Dataset &k, const Dataset &group, QString *error);
    bool insertCopy(Dataset &k, const Dataset &group, QString *error);

    QHash<QString, QVariant> m_values;
    QVariant m_cutId;
};
