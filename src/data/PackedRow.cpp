#include "data/PackedRow.h"

#include "data/Money.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

// Layout: quint16 count, count column numbers (quint16, ascending), count end
// offsets of the values (quint32, from the start of the values), the values. Each
// value starts with its kind.
namespace {

enum Kind : char { Int, LongLong, UInt, ULongLong, Bool, Double, MoneyUnits, Date, Time, Text, Latin1Text, Bytes, Aside };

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

constexpr qsizetype headerSize(qsizetype n)
{
    return 2 + n * 2 + n * 4;
}

} // namespace

void PackedRow::encode(const QVariant &v, QByteArray &out, QList<QVariant> &aside)
{
    // A typed null must read back as the same typed null, so it goes aside.
    if (!v.isNull()) {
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
            putKind(out, char(v.toBool()));
            return;
        case QMetaType::Double:
            putKind(out, Double);
            put(out, v.toDouble());
            return;
        case QMetaType::QDate:
            putKind(out, Date);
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
    putKind(out, Aside);
    put(out, quint32(aside.size()));
    aside.append(v);
}

QVariant PackedRow::decode(const char *p, qsizetype size, const QList<QVariant> &aside)
{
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
        return aside.value(load<quint32>(d));
    }
    return {};
}

int PackedRow::valueCount() const
{
    const char *b = block();
    return (b ? load<quint16>(b) : 0) + int(m_tail.size());
}

int PackedRow::lastPackedColumn() const
{
    const char *b = block();
    if (!b)
        return -1;
    const qsizetype n = load<quint16>(b);
    return load<quint16>(b + 2 + (n - 1) * 2);
}

qsizetype PackedRow::indexOf(int column, bool *found) const
{
    const char *b = block();
    *found = false;
    if (!b)
        return 0;
    const qsizetype n = load<quint16>(b);
    const char *cols = b + 2;
    qsizetype lo = 0, hi = n;
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (load<quint16>(cols + mid * 2) < column)
            lo = mid + 1;
        else
            hi = mid;
    }
    *found = lo < n && load<quint16>(cols + lo * 2) == column;
    return lo;
}

QVariant PackedRow::at(int column) const
{
    if (column > lastPackedColumn()) {
        for (const auto &[c, v] : m_tail)
            if (c == column)
                return v;
        return {};
    }
    bool found = false;
    const qsizetype i = indexOf(column, &found);
    if (!found)
        return {};
    const char *b = block();
    const qsizetype n = load<quint16>(b);
    const char *ends = b + 2 + n * 2;
    const quint32 begin = i == 0 ? 0 : load<quint32>(ends + (i - 1) * 4);
    const quint32 end = load<quint32>(ends + i * 4);
    return decode(b + headerSize(n) + begin, end - begin, m_aside);
}

void PackedRow::set(int column, const QVariant &value)
{
    if (column > lastPackedColumn()) {
        auto it = std::lower_bound(m_tail.begin(), m_tail.end(), column,
                                   [](const auto &e, int c) { return e.first < c; });
        const bool present = it != m_tail.end() && it->first == column;
        if (!value.isValid()) {
            if (present)
                m_tail.erase(it);
        } else if (present) {
            it->second = value;
        } else {
            if (m_tail.isEmpty())
                m_tail.reserve(4); // computed columns come a few at a time
            m_tail.insert(m_tail.isEmpty() ? m_tail.end() : it, {quint16(column), value});
        }
        return;
    }
    bool found = false;
    const qsizetype pos = indexOf(column, &found);
    if (!value.isValid() && !found)
        return;
    QByteArray encoded;
    if (value.isValid())
        encode(value, encoded, m_aside);

    // A row without values reads as a block that holds none.
    static constexpr char noValues[2] = {0, 0};
    const char *old = block() ? block() : noValues;
    const qsizetype n = load<quint16>(old);
    const char *oldEnds = old + 2 + n * 2;
    const auto oldEnd = [&](qsizetype i) { return i < 0 ? quint32(0) : load<quint32>(oldEnds + i * 4); };
    const quint32 cutBegin = oldEnd(pos - 1);
    const quint32 cutEnd = found ? oldEnd(pos) : cutBegin;
    const qsizetype newN = n + (value.isValid() ? 1 : 0) - (found ? 1 : 0);
    const qint64 delta = qint64(encoded.size()) - qint64(cutEnd - cutBegin);

    QByteArray out;
    const quint32 oldPayload = n ? oldEnd(n - 1) : 0;
    out.reserve(headerSize(newN) + oldPayload + delta);
    put(out, quint16(newN));
    for (qsizetype i = 0; i < n; ++i) {
        if (i == pos) {
            if (value.isValid())
                put(out, quint16(column));
            if (found)
                continue;
        }
        out.append(old + 2 + i * 2, 2);
    }
    if (pos == n && value.isValid())
        put(out, quint16(column));
    for (qsizetype i = 0; i < n; ++i) {
        if (i == pos) {
            if (value.isValid())
                put(out, quint32(cutBegin + encoded.size()));
            if (found)
                continue;
        }
        put(out, quint32(i < pos ? oldEnd(i) : oldEnd(i) + delta));
    }
    if (pos == n && value.isValid())
        put(out, quint32(cutBegin + encoded.size()));
    const char *payload = old + headerSize(n);
    out.append(payload, cutBegin);
    out.append(encoded);
    out.append(payload + cutEnd, oldPayload - cutEnd);
    m_data = newN ? out : QByteArray();
    m_external = nullptr;
}

PackedRow::Arena::~Arena()
{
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
    qsizetype n = 0;
    for (const Chunk &c : m_chunks)
        n += c.size;
    return n;
}

char *PackedRow::Arena::allocate(qsizetype size)
{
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
    m_columns.append(quint16(column));
    encode(value, m_payload, m_aside);
    m_ends.append(quint32(m_payload.size()));
}

void PackedRow::Builder::addMoney(int column, Money value)
{
    m_columns.append(quint16(column));
    putKind(m_payload, MoneyUnits);
    put(m_payload, value.units());
    m_ends.append(quint32(m_payload.size()));
}

qsizetype PackedRow::Builder::blockSize() const
{
    return headerSize(m_columns.size()) + m_payload.size();
}

void PackedRow::Builder::writeBlock(char *out) const
{
    const qsizetype n = m_columns.size();
    const quint16 count = quint16(n);
    std::memcpy(out, &count, 2);
    std::memcpy(out + 2, m_columns.constData(), size_t(n) * 2);
    std::memcpy(out + 2 + n * 2, m_ends.constData(), size_t(n) * 4);
    std::memcpy(out + headerSize(n), m_payload.constData(), size_t(m_payload.size()));
}

PackedRow PackedRow::Builder::finish(PackedRow &row)
{
    row.m_aside = std::move(m_aside);
    clear();
    return std::move(row);
}

PackedRow PackedRow::Builder::take()
{
    PackedRow row;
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
    char *out = arena.allocate(blockSize());
    writeBlock(out);
    row.m_external = out;
    return finish(row);
}
