#include "ui/ValueOrder.h"

#include "data/Money.h"
#include "text/TurkishText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

template <typename T> int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isFloat(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
}

} // namespace

bool ValueOrder::isEmpty(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

int ValueOrder::compare(const QVariant &a, const QVariant &b)
{
    const bool ae = isEmpty(a);
    const bool be = isEmpty(b);
    if (ae || be)
        return ae == be ? 0 : (ae ? -1 : 1);

    const QMetaType money = QMetaType::fromType<Money>();
    if (a.metaType() == money || b.metaType() == money)
        return threeWay(Money::fromVariant(a), Money::fromVariant(b));
    const int ta = a.metaType().id();
    if (ta == b.metaType().id()) {
        switch (ta) {
        case QMetaType::QDate:
            return threeWay(a.toDate(), b.toDate());
        case QMetaType::QDateTime:
            return threeWay(a.toDateTime(), b.toDateTime());
        case QMetaType::QTime:
            return threeWay(a.toTime(), b.toTime());
        default:
            break;
        }
    }
    if (isNumber(a) && isNumber(b))
        return threeWay(a.toLongLong(), b.toLongLong());
    if ((isNumber(a) || isFloat(a)) && (isNumber(b) || isFloat(b)))
        return threeWay(a.toDouble(), b.toDouble());
    return threeWay(TurkishText::sortKey(a.toString()), TurkishText::sortKey(b.toString()));
}
