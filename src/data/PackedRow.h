#pragma once

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <memory>
#include <vector>

class Money;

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

    // Bump allocator for the blocks of a whole result: one allocation per few
    // thousand rows instead of one per row, in memory the kernel can back with
    // large pages. Rows taken into it stay valid as long as it lives; a row that
    // is changed afterwards moves to a block of its own.
    class Arena
    {
    public:
        Arena() = default;
        Arena(const Arena &) = delete;
        Arena &operator=(const Arena &) = delete;
        ~Arena();
        char *allocate(qsizetype size);
        qsizetype reserved() const;

    private:
        struct Chunk
        {
            char *base = nullptr;
            qsizetype size = 0;
        };
        std::vector<Chunk> m_chunks;
        char *m_next = nullptr;
        qsizetype m_left = 0;
    };

    // Gathers one row's values in ascending column order, then packs them.
    class Builder
    {
    public:
        void clear();
        void add(int column, const QVariant &value);
        void addMoney(int column, Money value);
        // The block on the heap of its own, or in the arena.
        PackedRow take();
        PackedRow take(Arena &arena);

    private:
        qsizetype blockSize() const;
        void writeBlock(char *out) const;
        PackedRow finish(PackedRow &row);

        QList<quint16> m_columns;
        QList<QVariant> m_aside;
        QByteArray m_payload;
        QList<quint32> m_ends;
    };

private:
    static void encode(const QVariant &value, QByteArray &out, QList<QVariant> &aside);
    static QVariant decode(const char *p, qsizetype size, const QList<QVariant> &aside);
    // nullptr when no value is packed.
    const char *block() const
    {
        return m_external ? m_external : m_data.isEmpty() ? nullptr : m_data.constData();
    }


    // The block lives in an Arena when m_external is set, else in m_data.
    const char *m_external = nullptr;
    QByteArray m_data;
    QList<QVariant> m_aside;
    // Values set later for columns after every packed one: kept apart, so setting
    // them does not copy the packed bytes.
    QList<std::pair<quint16, QVariant>> m_tail;
};
