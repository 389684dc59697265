#include "data/PackedRow.h"

#include "data/Money.h"

#include <QDate>
#include <QTime>
#include <cstring>

// Layout: quint16 count, count column numbers (quint16, ascending), count end
// offsets of the values (quint32, from the start of the values), the values. Each
// value starts with its kind.
namespace {

enum Kind : char { Int, LongLong, UInt, ULongLong, Bool, Double, MoneyUnits, Date, Time, Text, Bytes, Aside };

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
            putKind(out, Text);
            putBytes(out, s.constData(), s.size() * qsizetype(sizeof(QChar)));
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
    case Bytes:
        return QByteArray(d, size - 1);
    case Aside:
        return aside.value(load<quint32>(d));
    }
    return {};
}

int PackedRow::valueCount() const
{
    return (m_data.isEmpty() ? 0 : load<quint16>(m_data.constData())) + int(m_tail.size());
}

int PackedRow::lastPackedColumn() const
{
    if (m_data.isEmpty())
        return -1;
    const qsizetype n = load<quint16>(m_data.constData());
    return load<quint16>(m_data.constData() + 2 + (n - 1) * 2);
}

qsizetype PackedRow::indexOf(int column, bool *found) const
{
    const qsizetype n = m_data.isEmpty() ? 0 : load<quint16>(m_data.constData());
    const char *cols = m_data.constData() + 2;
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
    const qsizetype n = load<quint16>(m_data.constData());
    const char *ends = m_data.constData() + 2 + n * 2;
    const quint32 begin = i == 0 ? 0 : load<quint32>(ends + (i - 1) * 4);
    const quint32 end = load<quint32>(ends + i * 4);
    return decode(m_data.constData() + headerSize(n) + begin, end - begin, m_aside);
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
            m_tail.insert(it, {quint16(column), value});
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

    const qsizetype n = m_data.isEmpty() ? 0 : load<quint16>(m_data.constData());
    const char *old = m_data.constData();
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
}

void PackedRow::Builder::clear()
{
    m_columns.resize(0);
    m_values.resize(0);
}

void PackedRow::Builder::add(int column, const QVariant &value)
{
    m_columns.append(quint16(column));
    m_values.append(value);
}

PackedRow PackedRow::Builder::take()
{
    PackedRow row;
    const qsizetype n = m_columns.size();
    if (n == 0)
        return row;
    QByteArray &payload = m_payload;
    QList<quint32> &ends = m_ends;
    payload.resize(0);
    ends.resize(0);
    for (const QVariant &v : std::as_const(m_values)) {
        encode(v, payload, row.m_aside);
        ends.append(quint32(payload.size()));
    }
    QByteArray &out = row.m_data;
    out.reserve(headerSize(n) + payload.size());
    put(out, quint16(n));
    out.append(reinterpret_cast<const char *>(m_columns.constData()), n * 2);
    out.append(reinterpret_cast<const char *>(ends.constData()), n * 4);
    out.append(payload);
    clear();
    return row;
}
