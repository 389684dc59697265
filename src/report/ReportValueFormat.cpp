/*
 * Formats field values for templates by hint, with a shared Turkish locale for month names, upper
 * case and number text. format folds the hint and sends money and number hints through Money, and
 * date and time hints through toDateTime. It then handles upper case and amounts in words, and
 * otherwise falls back to plain, which chooses the text by the value's type. Null or invalid
 * values give empty text under every hint, and an unknown hint acts like no hint. fold is also the
 * keyword normaliser of the page setup.
 */
#include "report/ReportValueFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A function-local static, built once on first use and shared by every call.
const QLocale &turkish()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// "1.234,5000" -> "1.234,5"; "12,0000" -> "12".
QString trimDecimals(QString text)
{
    // Text without a comma has no decimals, so "1200" keeps its zeros. Only after a comma are
    // trailing zeros and then a bare comma chopped.
    if (!text.contains(u','))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u','))
        text.chop(1);
    return text;
}

QDateTime toDateTime(const QVariant &value)
{
    // Typed values convert directly. A bare time is put on a fixed day so the time hints can still
    // print it.
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QTime:
        return QDateTime(QDate(2000, 1, 1), value.toTime());
    default:
        break;
    }
    // Text is tried as an ISO date-time, an ISO date, "dd.MM.yyyy", then an ISO time, and the
    // first valid reading wins. If none fits, the result is invalid and format falls back to
    // plain.
    const QString text = value.toString().trimmed();
    QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid())
        dt = QDate::fromString(text, Qt::ISODate).startOfDay();
    if (!dt.isValid())
        dt = QDate::fromString(text, u"dd.MM.yyyy"_s).startOfDay();
    // a TIME column can come as its text, "14:30:00"
    if (!dt.isValid() && QTime::fromString(text, Qt::ISODate).isValid())
        dt = QDateTime(QDate(2000, 1, 1), QTime::fromString(text, Qt::ISODate));
    return dt;
}

// Only built-in integer and floating types and Money count. A string of digits does not, so format
// also tries Money::parse on it.
bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return value.metaType() == QMetaType::fromType<Money>();
    }
}

// Money gets two decimals. A date-time at midnight prints as the date alone. Doubles use the
// shortest exact form without grouping, so 1234.5 gives "1234,5", and NaN or infinity print empty.
// Byte arrays print empty.
QString plain(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toTurkish(2);
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(u"dd.MM.yyyy"_s);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(u"dd.MM.yyyy"_s) : dt.toString(u"dd.MM.yyyy HH:mm"_s);
    }
    case QMetaType::QTime:
        return value.toTime().toString(u"HH:mm"_s);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return {};
        QLocale locale = turkish();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(d, 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::Bool:
        return value.toBool() ? u"Evet"_s : u"Hayır"_s;
    case QMetaType::QByteArray:
        // Binary columns (photos) print only through an image.
        return {};
    default:
        return value.toString();
    }
}

} // namespace

QString ReportValueFormat::fold(const QString &text)
{
    QString out = text;
    // Letters are swapped by their position in `from` and `to`, so both strings must keep the same
    // length and order. The rest is then lowered, so "Yazı-Boyutu" gives "yazi-boyutu".
    static const QString from = u"ıİşŞğĞüÜöÖçÇ"_s;
    static const QString to = u"iIsSgGuUoOcC"_s;
    for (QChar &c : out) {
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            c = to.at(i);
    }
    return out.toLower();
}

bool ReportValueFormat::isKnownHint(const QString &hint)
{
    // An empty hint counts as known, and any "tarih:" pattern is accepted without being checked.
    const QString h = fold(hint.trimmed());
    return h.isEmpty() || h == u"para" || h == u"sayi" || h == u"tarih" || h == u"saat" ||
           h == u"tarihsaat" || h == u"buyuk" || h == u"tl" || h.startsWith(u"tarih:");
}

QString ReportValueFormat::format(const QVariant &value, const QString &hint)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString trimmed = hint.trimmed();
    const QString h = fold(trimmed);
    // "para" prints two decimals. "sayi" prints up to four, trimmed by trimDecimals, so "12,0000"
    // prints as "12". Text that neither is a number nor parses as Money is printed raw.
    if (h == u"para" || h == u"sayi") {
        // Text that is no number is printed as it is rather than as 0,00.
        if (!isNumber(value) && !Money::parse(value.toString()))
            return value.toString();
        const Money m = Money::fromVariant(value);
        return h == u"para" ? m.toTurkish(2) : trimDecimals(m.toTurkish(4));
    }
    // A value that does not read as a date or time is printed by plain rather than as an empty
    // string.
    if (h == u"tarih" || h == u"saat" || h == u"tarihsaat" || h.startsWith(u"tarih:")) {
        const QDateTime dt = toDateTime(value);
        if (!dt.isValid())
            return plain(value);
        if (h == u"tarih")
            return dt.toString(u"dd.MM.yyyy"_s);
        if (h == u"saat")
            return dt.toString(u"HH:mm"_s);
        if (h == u"tarihsaat")
            return dt.toString(u"dd.MM.yyyy HH:mm"_s);
        // The pattern keeps its own case: "MMMM" is the month name, "mm" minutes.
        return turkish().toString(dt, trimmed.mid(trimmed.indexOf(u':') + 1));
    }
    // Upper-cases plain's text through the Turkish locale, not QString::toUpper.
    if (h == u"buyuk")
        return turkish().toUpper(plain(value));
    if (h == u"tl") {
        // Words of a whole amount carry no currency ("BİNBEŞYÜZ"); an invoice or a
        // receipt ends them with it, as those with kuruş already do ("... TL ... Krş").
        const QString text = plain(value).trimmed();
        // Empty text stays empty. Text that already holds "TL" or ends in "Krş" is returned
        // unchanged, and anything else gets " TL".
        if (text.isEmpty() || text.contains(u"TL"_s) || text.endsWith(u"Krş"_s))
            return text;
        return text + u" TL"_s;
    }
    return plain(value);
}

QString ReportValueFormat::formatSum(Money sum, const QString &hint)
{
    // Only a folded "sayi" changes the sum; every other hint, date hints included, gives two
    // decimals.
    if (fold(hint.trimmed()) == u"sayi")
        return trimDecimals(sum.toTurkish(4));
    return sum.toTurkish(2);
}
