/*
 * Turns worksheet cell values into display text and converts calendar days to and from spreadsheet
 * serial numbers. A serial's whole part counts days from the epoch, and its fraction is the time
 * of day.
 */
#include "workbook/SheetCell.h"

#include <cmath>

using namespace Qt::StringLiterals;

QString SheetCell::toText() const
{
    switch (kind) {
    case Kind::Empty:
        return QString();
    case Kind::Text:
        return text;
    case Kind::Bool:
        return number != 0 ? u"DOĞRU"_s : u"YANLIŞ"_s;
    case Kind::Date: {
        const QDate d = SheetDates::toDate(number);
        if (!d.isValid())
            break;
        // floor keeps the fraction in [0,1) for negative serials too. Below 1e-9 the value is
        // treated as a whole day.
        const double frac = number - std::floor(number);
        if (frac < 1e-9)
            return d.toString(u"dd.MM.yyyy"_s);
        // For 45000.75 the fraction gives 64800000 ms, which is 18:00. The modulo turns a fraction
        // that rounds to a full day into 00:00, and seconds are not shown.
        const QTime t = QTime(0, 0).addMSecs(qint64(std::llround(frac * 86400000.0)) % 86400000);
        return d.toString(u"dd.MM.yyyy "_s) + t.toString(u"HH:mm"_s);
    }
    case Kind::Number:
        break;
    }
    // Whole numbers under 1e15 are printed as integers, so 12345678901 does not turn into exponent
    // form. Invalid dates also reach this line.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
        return QString::number(qint64(number));
    return QString::number(number, 'g', 15);
}

SheetCell SheetData::cell(int row, int column) const
{
    // Rows can differ in length, so both indexes are checked; anything outside the filled area
    // gives an Empty cell.
    if (row < 1 || row > rows.size())
        return {};
    const QList<SheetCell> &r = rows.at(row - 1);
    if (column < 1 || column > r.size())
        return {};
    return r.at(column - 1);
}

namespace SheetDates {

double fromDate(const QDate &d)
{
    return double(epoch().daysTo(d));
}

double fromDateTime(const QDateTime &dt)
{
    // The time of day becomes a fraction, e.g. 12:00 adds 0.5.
    return fromDate(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

QDate toDate(double serial)
{
    // Years 1..9999, as far as spreadsheets go.
    if (!std::isfinite(serial) || serial < -693593 || serial > 2958465)
        return {};
    // floor drops the time part, so -0.5 gives day -1, which is 29.12.1899.
    return epoch().addDays(qint64(std::floor(serial)));
}

} // namespace SheetDates
