#pragma once

#include <QByteArray>
#include <QList>
#include <QVariant>

// One row of a result kept as a single block of bytes: the columns that hold a
// value, where each value ends, then the values themselves (numbers, dates and
// texts written out, anything else kept aside as a QVariant). A row of a large
// result then costs one allocation and a fraction of the memory a QVariant per
// value needs, which is what makes opening 100,000 trainees fast.
class PackedRow
{
public:
    // The value of a column; QVariant() when it holds none.
    QVariant at(int column) const;
    // An invalid QVariant() removes the value.
    void set(int column, const QVariant &value);
    int valueCount() const;

    // Gathers one row's values in ascending column order, then packs them.
    class Builder
    {
    public:
        void clear();
        void add(int column, const QVariant &value);
        PackedRow take();

    private:
        QList<quint16> m_columns;
        QList<QVariant> m_values;
        QByteArray m_payload;
        QList<quint32> m_ends;
    };

private:
    static void encode(const QVariant &value, QByteArray &out, QList<QVariant> &aside);
    static QVariant decode(const char *p, qsizetype size, const QList<QVariant> &aside);
    qsizetype indexOf(int column, bool *found) const;

    int lastPackedColumn() const;

    QByteArray m_data;
    QList<QVariant> m_aside;
    // Values set later for columns after every packed one (computed columns come
    // last): kept apart, so filling them in does not copy the packed bytes.
    QList<std::pair<quint16, QVariant>> m_tail;
};
