/*
 * Stores a row's column values as one compact byte block plus a sorted list of extra columns.
 * encode turns a QVariant into a kind byte followed by raw bytes and sends anything it cannot
 * pack, typed nulls included, to a side list that the block refers to by index; decode reverses
 * this. Builder collects values for ascending columns and writes the block either into a
 * QByteArray or into an Arena's large chunks. at and set find a value through the column bitmap
 * and the cumulative end offsets. set keeps columns past the block's last one in a sorted tail and
 * rewrites the whole block for any other column.
 */
#include "data/PackedRow.h"

#include "data/Money.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

// Layout: quint16 count of values; quint8 width of the end offsets (2 or 4 bytes);
// quint16 length of the column bitmap in bytes; the bitmap (bit c set when column c
// holds a value); count end offsets of the values, from the start of the values; the
// values, each starting with its kind. A value's place among the values is the
// number of bits set before its column's.
namespace {

// Every value starts with one of these bytes; an Aside value holds only a four-byte index into the
// row's side list.
enum Kind : char { Int, LongLong, UInt, ULongLong, Bool, Double, MoneyUnits, Date, Time, Text, Latin1Text, Bytes, Aside };

// Values sit at arbitrary byte offsets, in arena chunks too, so reads go through memcpy rather
// than a pointer cast.
template <typename T> T load(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// QByteArray::append() goes through insert(), which costs more than the copy
// itself for a few bytes.
void putBytes(QByteArray &out, const void *p, qsizetype n)
{
    const qsizetype at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, p, size_t(n));
}

template <typename T> void put(QByteArray &out, T v)
{
    putBytes(out, &v, sizeof v);
}

void putKind(QByteArray &out, char kind)
{
    putBytes(out, &kind, 1);
}

// A block's parts, read from its header.
struct Layout
{
    qsizetype count = 0;
    // Either 2 or 4 bytes per end offset, chosen when the block is written.
    qsizetype endWidth = 2;
    qsizetype bitmapBytes = 0;
    const uchar *bitmap = nullptr;
    const char *ends = nullptr;
    const char *values = nullptr;

    // A null block reads as an empty row with count 0, no bitmap and lastColumn -1, so at and set
    // fall through to the tail.
    explicit Layout(const char *b)
    {
        if (!b)
            return;
        count = load<quint16>(b);
        endWidth = uchar(b[2]);
        bitmapBytes = load<quint16>(b + 3);
        bitmap = reinterpret_cast<const uchar *>(b + 5);
        ends = b + 5 + bitmapBytes;
        values = ends + count * endWidth;
    }
    // Ends are cumulative, so value i spans end(i - 1) to end(i), and end(-1) is 0 for the first
    // value.
    quint32 end(qsizetype i) const
    {
        if (i < 0)
            return 0;
        return endWidth == 2 ? load<quint16>(ends + i * 2) : load<quint32>(ends + i * 4);
    }
    bool has(int column) const
    {
        return column >= 0 && column / 8 < bitmapBytes && (bitmap[column / 8] >> (column % 8)) & 1;
    }
    // Values in columns before `column`.
    qsizetype rank(int column) const
    {
        // Counts the bitmap bytes below the column eight at a time, then one by one, then the low
        // bits of the column's own byte. With bits 1, 2 and 4 set in byte 0, column 4 has rank 2,
        // so its value is the third.
        const qsizetype whole = std::min<qsizetype>(column / 8, bitmapBytes);
        qsizetype n = 0, i = 0;
        for (; i + 8 <= whole; i += 8)
            n += std::popcount(load<quint64>(reinterpret_cast<const char *>(bitmap) + i));
        for (; i < whole; ++i)
            n += std::popcount(unsigned(bitmap[i]));
        if (whole < bitmapBytes && column % 8)
            n += std::popcount(unsigned(bitmap[whole] & ((1u << (column % 8)) - 1)));
        return n;
    }
    int lastColumn() const
    {
        // Takes the highest set bit of the last non-zero byte: the byte 0b00010110 has three
        // leading zeros, giving 0 * 8 + 7 - 3 = 4.
        for (qsizetype i = bitmapBytes - 1; i >= 0; --i)
            if (bitmap[i])
                return int(i * 8 + 7 - std::countl_zero(bitmap[i]));
        return -1;
    }
};

qsizetype blockSize(int lastColumn, qsizetype count, qsizetype valueBytes)
{
    // Offsets widen to four bytes once the values exceed 65535 bytes. With last column 9 and three
    // values of 20 bytes the size is 5 + 2 + 6 + 60 = 73.
    const qsizetype endWidth = valueBytes > 0xffff ? 4 : 2;
    return 5 + (lastColumn / 8 + 1) + count * endWidth + valueBytes;
}

// Writes a block of `count` values in ascending `columns` with their `ends`.
void writeBlock(char *out, const quint16 *columns, const quint32 *ends, qsizetype count, const char *values,
                qsizetype valueBytes)
{
    // Needs count of at least one, since it reads columns[count - 1], and ascending columns, since
    // rank assumes the values follow their columns' order. The width test matches blockSize.
    const qsizetype endWidth = valueBytes > 0xffff ? 4 : 2;
    const qsizetype bitmapBytes = columns[count - 1] / 8 + 1;
    const quint16 n = quint16(count), bm = quint16(bitmapBytes);
    std::memcpy(out, &n, 2);
    out[2] = char(endWidth);
    std::memcpy(out + 3, &bm, 2);
    uchar *bitmap = reinterpret_cast<uchar *>(out + 5);
    std::memset(bitmap, 0, size_t(bitmapBytes));
    for (qsizetype i = 0; i < count; ++i)
        bitmap[columns[i] / 8] |= uchar(1u << (columns[i] % 8));
    char *e = out + 5 + bitmapBytes;
    for (qsizetype i = 0; i < count; ++i) {
        if (endWidth == 2) {
            const quint16 v = quint16(ends[i]);
            std::memcpy(e + i * 2, &v, 2);
        } else {
            std::memcpy(e + i * 4, &ends[i], 4);
        }
    }
    std::memcpy(e + count * endWidth, values, size_t(valueBytes));
}

} // namespace

void PackedRow::encode(const QVariant &v, QByteArray &out, QList<QVariant> &aside)
{
    // A typed null must read back as the same typed null, so it goes aside.
    if (!v.isNull()) {
        // Each case writes the kind and the raw bytes with no length, because decode takes the
        // length from the end offsets.
        switch (v.metaType().id()) {
        case QMetaType::Int:
            putKind(out, Int);
            put(out, v.toInt());
            return;
        case QMetaType::LongLong:
            putKind(out, LongLong);
            put(out, v.toLongLong());
            return;
        case QMetaType::UInt:
            putKind(out, UInt);
            put(out, v.toUInt());
            return;
        case QMetaType::ULongLong:
            putKind(out, ULongLong);
            put(out, v.toULongLong());
            return;
        case QMetaType::Bool:
            putKind(out, Bool);
            // A bool takes one byte after its kind.
            putKind(out, char(v.toBool()));
            return;
        case QMetaType::Double:
            putKind(out, Double);
            put(out, v.toDouble());
            return;
        case QMetaType::QDate:
            putKind(out, Date);
            // Dates are stored as Julian day numbers and times as milliseconds since midnight.
            put(out, qint64(v.toDate().toJulianDay()));
            return;
        case QMetaType::QTime:
            putKind(out, Time);
            put(out, qint32(v.toTime().msecsSinceStartOfDay()));
            return;
        case QMetaType::QString: {
            const QString &s = *static_cast<const QString *>(v.constData());
            // Most texts (numbers, codes, "Evet", names without ğ/ı/ş) fit in one byte
            // a character: half the memory, which a large result has to fill first.
            const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
            const qsizetype n = s.size();
            // OR-ing all code units stays below 0x100 only when every unit does, so then each
            // character fits in one byte as Latin-1.
            char16_t all = 0;
            for (qsizetype i = 0; i < n; ++i)
                all |= u[i];
            if (all < 0x100) {
                putKind(out, Latin1Text);
                const qsizetype at = out.size();
                out.resize(at + n);
                char *dst = out.data() + at;
                for (qsizetype i = 0; i < n; ++i)
                    dst[i] = char(u[i]);
            } else {
                putKind(out, Text);
                putBytes(out, s.constData(), n * qsizetype(sizeof(QChar)));
            }
            return;
        }
        case QMetaType::QByteArray:
            putKind(out, Bytes);
            out.append(*static_cast<const QByteArray *>(v.constData()));
            return;
        default:
            if (v.metaType() == QMetaType::fromType<Money>()) {
                putKind(out, MoneyUnits);
                put(out, v.value<Money>().units());
                return;
            }
        }
    }
    // Nulls and types without a case are kept whole in the side list; the block holds only their
    // index, and the list grows with every such value.
    putKind(out, Aside);
    put(out, quint32(aside.size()));
    aside.append(v);
}

QVariant PackedRow::decode(const char *p, qsizetype size, const QList<QVariant> &aside)
{
    // size counts the kind byte, so the payload is size - 1 bytes; Text holds two bytes per
    // character.
    const char *d = p + 1;
    switch (Kind(*p)) {
    case Int:
        return load<int>(d);
    case LongLong:
        return load<qlonglong>(d);
    case UInt:
        return load<uint>(d);
    case ULongLong:
        return load<qulonglong>(d);
    case Bool:
        return bool(*d);
    case Double:
        return load<double>(d);
    case MoneyUnits:
        return QVariant::fromValue(Money::fromUnits(load<qint64>(d)));
    case Date:
        return QDate::fromJulianDay(load<qint64>(d));
    case Time:
        return QTime::fromMSecsSinceStartOfDay(load<qint32>(d));
    case Text: {
        const qsizetype chars = (size - 1) / qsizetype(sizeof(QChar));
        if (chars == 0)
            return QStringLiteral(""); // empty, not null
        QString s(chars, Qt::Uninitialized);
        std::memcpy(s.data(), d, chars * sizeof(QChar));
        return s;
    }
    case Latin1Text:
        if (size == 1)
            return QStringLiteral("");
        return QString::fromLatin1(d, size - 1);
    case Bytes:
        return QByteArray(d, size - 1);
    case Aside:
        // QList::value gives an invalid QVariant for an index outside the list.
        return aside.value(load<quint32>(d));
    }
    // An unknown kind byte gives an invalid QVariant.
    return {};
}

int PackedRow::valueCount() const
{
    // Counts the packed values plus the tail entries; a column cleared with an invalid value is in
    // neither.
    return int(Layout(block()).count + m_tail.size());
}

QVariant PackedRow::at(int column) const
{
    const Layout l(block());
    if (l.has(column)) {
        const qsizetype i = l.rank(column);
        const quint32 begin = l.end(i - 1);
        return decode(l.values + begin, l.end(i) - begin, m_aside);
    }
    // The tail holds only columns past the block's last one, so it is searched only then; a column
    // found nowhere reads as an invalid QVariant.
    if (column > l.lastColumn())
        for (const auto &[c, v] : m_tail)
            if (c == column)
                return v;
    return {};
}

void PackedRow::set(int column, const QVariant &value)
{
    const Layout l(block());
    // Columns past the block go to the tail, kept sorted by column through lower_bound; an invalid
    // value removes the entry, and the block is not rewritten.
    if (column > l.lastColumn()) {
        auto it = std::lower_bound(m_tail.begin(), m_tail.end(), column,
                                   [](const auto &e, int c) { return e.first < c; });
        const bool present = it != m_tail.end() && it->first == column;
        if (!value.isValid()) {
            if (present)
                m_tail.erase(it);
        } else if (present) {
            it->second = value;
        } else {
            m_tail.insert(it, {quint16(column), value});
        }
        return;
    }
    const bool found = l.has(column);
    // Clearing a column that holds nothing changes nothing.
    if (!value.isValid() && !found)
        return;
    // Written anew: a change to a packed value is rare (an edit saved, a row read back).
    QByteArray encoded;
    if (value.isValid())
        encode(value, encoded, m_aside);
    QList<quint16> columns;
    QList<quint32> ends;
    QByteArray values;
    // Used only to size the reservations: one more when a value is added, one less when one is
    // removed, the same count on a replacement.
    const qsizetype newCount = l.count + (value.isValid() ? 1 : 0) - (found ? 1 : 0);
    columns.reserve(newCount);
    ends.reserve(newCount);
    qsizetype i = 0;
    const int last = l.lastColumn();
    // Walks every column up to the old last one and copies each held value's bytes unchanged. It
    // puts the new encoding, or nothing, in place of `column`; i follows the old value index, so
    // end(i - 1) to end(i) always names the value being copied.
    for (int c = 0; c <= last; ++c) {
        if (c == column) {
            if (value.isValid()) {
                values.append(encoded);
                columns.append(quint16(c));
                ends.append(quint32(values.size()));
            }
            if (found)
                ++i;
            continue;
        }
        if (!l.has(c))
            continue;
        values.append(l.values + l.end(i - 1), l.end(i) - l.end(i - 1));
        columns.append(quint16(c));
        ends.append(quint32(values.size()));
        ++i;
    }
    // The new block lives in m_data, and clearing m_external stops the row from referring to arena
    // memory.
    m_external = nullptr;
    // Removing the only value leaves an empty block, which Layout reads as no values.
    if (columns.isEmpty()) {
        m_data = QByteArray();
        return;
    }
    QByteArray out(blockSize(columns.last(), columns.size(), values.size()), Qt::Uninitialized);
    writeBlock(out.data(), columns.constData(), ends.constData(), columns.size(), values.constData(),
               values.size());
    m_data = out;
}

PackedRow::Arena::~Arena()
{
    // Rows taken into this arena point into these chunks, so they must not be read after the arena
    // is destroyed.
    for (const Chunk &c : m_chunks) {
#ifdef Q_OS_LINUX
        munmap(c.base, size_t(c.size));
#else
        std::free(c.base);
#endif
    }
}

qsizetype PackedRow::Arena::reserved() const
{
    // Counts every chunk in full, including the unused rest of the current one.
    qsizetype n = 0;
    for (const Chunk &c : m_chunks)
        n += c.size;
    return n;
}

char *PackedRow::Arena::allocate(qsizetype size)
{
    // A request that does not fit starts a new chunk and leaves the rest of the old one unused. A
    // chunk is at least 8 MB, and larger requests round up to whole 2 MB: 9 MB gives a 10 MB
    // chunk.
    if (size > m_left) {
        // Each chunk a whole number of 2 MB pages, so a page fault maps 2 MB at once
        // where the kernel allows it (a fault costs as much for 4 KB as for 2 MB).
        constexpr qsizetype Large = qsizetype(2) << 20;
        const qsizetype chunk = std::max(Large * 4, (size + Large - 1) / Large * Large);
        Chunk c;
        c.size = chunk;
#ifdef Q_OS_LINUX
        void *p = mmap(nullptr, size_t(chunk), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        madvise(p, size_t(chunk), MADV_HUGEPAGE);
        c.base = static_cast<char *>(p);
#else
        c.base = static_cast<char *>(std::malloc(size_t(chunk)));
        if (!c.base)
            throw std::bad_alloc();
#endif
        m_chunks.push_back(c);
        m_next = c.base;
        m_left = chunk;
    }
    // Blocks are placed back to back with no alignment.
    char *p = m_next;
    m_next += size;
    m_left -= size;
    return p;
}

void PackedRow::Builder::clear()
{
    m_columns.resize(0);
    m_aside.clear();
    m_payload.resize(0);
    m_ends.resize(0);
}

void PackedRow::Builder::add(int column, const QVariant &value)
{
    // Columns must come in ascending order without repeats, because the bitmap and rank assume the
    // payload follows column order; each end is the payload size after the value.
    m_columns.append(quint16(column));
    encode(value, m_payload, m_aside);
    m_ends.append(quint32(m_payload.size()));
}

void PackedRow::Builder::addMoney(int column, Money value)
{
    // Writes the same MoneyUnits encoding as encode without wrapping the amount in a QVariant.
    m_columns.append(quint16(column));
    putKind(m_payload, MoneyUnits);
    put(m_payload, value.units());
    m_ends.append(quint32(m_payload.size()));
}

qsizetype PackedRow::Builder::blockSize() const
{
    // Needs at least one column, since it reads m_columns.last(); both take() overloads check this
    // first.
    return ::blockSize(m_columns.last(), m_columns.size(), m_payload.size());
}

void PackedRow::Builder::writeBlock(char *out) const
{
    ::writeBlock(out, m_columns.constData(), m_ends.constData(), m_columns.size(), m_payload.constData(),
                 m_payload.size());
}

PackedRow PackedRow::Builder::finish(PackedRow &row)
{
    // The side list moves into the row with the block that refers to it by index, and the builder
    // is cleared for the next row.
    row.m_aside = std::move(m_aside);
    clear();
    return std::move(row);
}

PackedRow PackedRow::Builder::take()
{
    PackedRow row;
    // With no columns the row gets an empty block and reads as empty.
    if (m_columns.isEmpty())
        return finish(row);
    row.m_data.resize(blockSize());
    writeBlock(row.m_data.data());
    return finish(row);
}

PackedRow PackedRow::Builder::take(Arena &arena)
{
    PackedRow row;
    if (m_columns.isEmpty())
        return finish(row);
    // The block is written into arena memory, and the row only points at it.
    char *out = arena.allocate(blockSize());
    writeBlock(out);
    row.m_external = out;
    return finish(row);
}
