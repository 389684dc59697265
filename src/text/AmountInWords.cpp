/*
 * Spells a lira amount in upper-case Turkish words, run together inside the lira part and inside
 * the kuruş part. RakamiYTLKurusYaziyaCevir handles rounding, sign and zero, wholeWords splits the
 * lira into three-digit groups, and threeDigitWords spells each group from the ones and tens
 * tables.
 */
#include "text/AmountInWords.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

const std::array<QString, 10> &ones()
{
    static const std::array<QString, 10> words{u""_s,    u"BİR"_s,  u"İKİ"_s,  u"ÜÇ"_s,    u"DÖRT"_s,
                                               u"BEŞ"_s, u"ALTI"_s, u"YEDİ"_s, u"SEKİZ"_s, u"DOKUZ"_s};
    return words;
}

const std::array<QString, 10> &tens()
{
    static const std::array<QString, 10> words{u""_s,     u"ON"_s,     u"YİRMİ"_s,  u"OTUZ"_s,   u"KIRK"_s,
                                               u"ELLİ"_s, u"ALTMIŞ"_s, u"YETMİŞ"_s, u"SEKSEN"_s, u"DOKSAN"_s};
    return words;
}

// Index = group of three digits counted from the right. Money stays below 10^15
// lira, so "KATRİLYON" is the last group ever needed.
const std::array<QString, 6> &groups()
{
    static const std::array<QString, 6> words{u""_s,       u"BİN"_s,     u"MİLYON"_s,
                                              u"MİLYAR"_s, u"TRİLYON"_s, u"KATRİLYON"_s};
    return words;
}

// n must be 0 to 999. A hundreds digit of 1 gives a plain YÜZ, and zero digits add nothing because
// index 0 of each table is empty; 234 gives İKİYÜZ + OTUZ + DÖRT.
QString threeDigitWords(int n)
{
    const int h = n / 100;
    const int t = n / 10 % 10;
    const int o = n % 10;
    QString words;
    if (h == 1)
        words = u"YÜZ"_s;
    else if (h >= 2)
        words = ones()[h] + u"YÜZ"_s;
    return words + tens()[t] + ones()[o];
}

QString wholeWords(std::int64_t n)
{
    const QString digits = QString::number(n);
    // Groups are read from the left, and lead is the size of the leftmost one, 1 to 3. For 1234
    // that is four digits, two groups and lead 1, so "1" is read before "234".
    const int groupCount = int((digits.size() + 2) / 3);
    const int lead = int(digits.size()) - (groupCount - 1) * 3;
    QString words;
    int pos = 0;
    for (int g = groupCount - 1; g >= 0; --g) {
        const int len = g == groupCount - 1 ? lead : 3;
        const int value = digits.mid(pos, len).toInt();
        pos += len;
        // Zero groups add no word, so 1000000 gives BİRMİLYON. A lone 1 in the thousands gives
        // BİN, not BİRBİN.
        if (value == 0)
            continue;
        if (value == 1 && g == 1)
            words += groups()[1];
        else
            words += threeDigitWords(value) + groups()[g];
    }
    return words;
}

} // namespace

QString RakamiYTLKurusYaziyaCevir(Money amount)
{
    // Whole kuruş first, so 999.995 becomes BİN rather than "... TL YÜZ Krş".
    const Money r = amount.rounded(2);
    if (r.isZero())
        return u"SIFIR"_s;
    if (r.isNegative())
        return u"EKSİ"_s + RakamiYTLKurusYaziyaCevir(-r);
    const std::int64_t lira = r.wholeLira();
    const int kurus = r.kurus();
    const QString liraWords = lira > 0 ? wholeWords(lira) : QString();
    if (kurus == 0)
        return liraWords;
    const QString kurusWords = threeDigitWords(kurus) + u" Krş"_s;
    return liraWords.isEmpty() ? kurusWords : liraWords + u" TL "_s + kurusWords;
}
