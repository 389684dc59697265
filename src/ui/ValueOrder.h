#pragma once

#include <QVariant>

// Orders the raw values of a dataset column: empty values first, amounts, dates and
// numbers by value, texts in Turkish alphabetical order.
class ValueOrder
{
public:
    static bool isEmpty(const QVariant &v);
    // Negative, zero or positive, like a three-way comparison.
    static int compare(const QVariant &a, const QVariant &b);
    static bool isIntegerType(QMetaType t);
    template <typename T> static int threeWay(const T &a, const T &b) { return a < b ? -1 : (b < a ? 1 : 0); }
};
