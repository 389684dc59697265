/*
 * Gives a total three-way order for column values of mixed types. The checks run from most
 * specific to most general: empties, then money, then same-type date and time values, then
 * integers and bools, then any numbers, and finally text keys from TurkishText.
 */
#include "ui/ValueOrder.h"

#include "data/Money.h"
#include "text/TurkishText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

bool isNumber(const QVariant &v)
{
    return ValueOrder::isIntegerType(v.metaType()) || v.metaType().id() == QMetaType::Bool;
}

bool isFloat(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
}

} // namespace

bool ValueOrder::isIntegerType(QMetaType t)
{
    switch (t.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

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
    // One money side is enough; both values are converted with Money::fromVariant.
    if (a.metaType() == money || b.metaType() == money)
        return ValueOrder::threeWay(Money::fromVariant(a), Money::fromVariant(b));
    const int ta = a.metaType().id();
    if (ta == b.metaType().id()) {
        switch (ta) {
        case QMetaType::QDate:
            return ValueOrder::threeWay(a.toDate(), b.toDate());
        case QMetaType::QDateTime:
            return ValueOrder::threeWay(a.toDateTime(), b.toDateTime());
        case QMetaType::QTime:
            return ValueOrder::threeWay(a.toTime(), b.toTime());
        default:
            break;
        }
    }
    if (isNumber(a) && isNumber(b))
        return ValueOrder::threeWay(a.toLongLong(), b.toLongLong());
    // Mixed pairs go through double, e.g. int 3 against 2.5 gives 1.
    if ((isNumber(a) || isFloat(a)) && (isNumber(b) || isFloat(b)))
        return ValueOrder::threeWay(a.toDouble(), b.toDouble());
    // Everything else, including mismatched types such as a date and a string, is compared as
    // text.
    return ValueOrder::threeWay(TurkishText::sortKey(a.toString()), TurkishText::sortKey(b.toString()));
}
