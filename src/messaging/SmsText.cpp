/*
 * Provides text helpers shared by the SMS channels. These are Turkish-to-ASCII folding,
 * day-month-year-hour-minute stamps, conversion to and from the Latin-5 code page through a
 * six-pair table over Latin-1, and a count of the GSM segments a text needs. The two GSM character
 * sets are built once, on first use, and searched one character at a time.
 */
#include "messaging/SmsText.h"

using namespace Qt::StringLiterals;

namespace {

// The two tables are parallel: entry i of one becomes entry i of the other. The loop bound of 12
// in tr2eng depends on both having twelve letters.
constexpr char16_t TurkishLetters[] = u"çğıöşüÇĞİÖŞÜ";
constexpr char AsciiLetters[] = "cgiosuCGIOSU";

// The six code points where iso-8859-9 differs from Latin-1.
struct Latin5Pair
{
    char16_t unicode;
    unsigned char byte;
};
constexpr Latin5Pair Latin5Turkish[] = {{u'Ğ', 0xD0}, {u'İ', 0xDD}, {u'Ş', 0xDE},
                                        {u'ğ', 0xF0}, {u'ı', 0xFD}, {u'ş', 0xFE}};

QString twoDigits(int v)
{
    return u"%1"_s.arg(v, 2, 10, QLatin1Char('0'));
}

// GSM 03.38 basic set (without the escape) and the extension set.
const QString &gsmBasicSet()
{
    static const QString set = u"@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?"
                               u"¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà"_s;
    return set;
}
const QString &gsmExtensionSet()
{
    static const QString set = u"^{}\\[~]|€\f"_s;
    return set;
}

} // namespace

namespace SmsText {

QString tr2eng(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        for (int i = 0; i < 12; ++i) {
            if (c.unicode() == TurkishLetters[i]) {
                c = QLatin1Char(AsciiLetters[i]);
                break;
            }
        }
    }
    return out;
}

QString stamp(const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return twoDigits(d.day()) + twoDigits(d.month()) + u"%1"_s.arg(d.year(), 4, 10, QLatin1Char('0')) +
           twoDigits(t.hour()) + twoDigits(t.minute());
}

QString stopStamp(const QDateTime &at)
{
    const QDate tomorrow = at.date().addDays(1);
    // QTime::addSecs wraps past midnight without changing the date. For example, 10:30 becomes
    // 06:30, stamped on tomorrow's date.
    const QTime later = at.time().addSecs(20 * 3600);
    return stamp(QDateTime(tomorrow, later));
}

QByteArray toLatin5(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        char b = '?';
        bool mapped = false;
        // Each character is first looked up among the six Turkish pairs. Only an unmatched one is
        // tried as a Latin-1 byte.
        for (const Latin5Pair &p : Latin5Turkish) {
            if (p.unicode == u) {
                b = char(p.byte);
                mapped = true;
                break;
            }
        }
        // Latin-1 positions taken over by Turkish letters cannot carry their old ones.
        if (!mapped && u < 0x100) {
            bool replaced = false;
            for (const Latin5Pair &p : Latin5Turkish)
                replaced = replaced || p.byte == u;
            if (!replaced)
                b = char(u);
        }
        out.append(b);
    }
    return out;
}

QString fromLatin5(const QByteArray &bytes)
{
    // Starts from Latin-1 and replaces only the six reassigned bytes. It therefore gives back
    // every character that toLatin5 did not turn into "?".
    QString out = QString::fromLatin1(bytes);
    for (QChar &c : out) {
        for (const Latin5Pair &p : Latin5Turkish) {
            if (c.unicode() == p.byte) {
                c = QChar(p.unicode);
                break;
            }
        }
    }
    return out;
}

// Empty text still counts as one message. A single character outside both GSM sets switches the
// whole text to UCS-2, which is counted in UTF-16 units. The additions make the integer division
// round up. For example, 161 septets give (161 + 152) / 153 = 2, and 71 units give (71 + 66) / 67
// = 2.
int segmentCount(const QString &text)
{
    if (text.isEmpty())
        return 1;
    int septets = 0;
    bool ucs2 = false;
    for (const QChar c : text) {
        if (gsmBasicSet().contains(c))
            septets += 1;
        else if (gsmExtensionSet().contains(c))
            septets += 2;
        else
            ucs2 = true;
    }
    if (ucs2) {
        const int units = int(text.size());
        return units <= 70 ? 1 : (units + 66) / 67;
    }
    return septets <= 160 ? 1 : (septets + 152) / 153;
}

} // namespace SmsText
