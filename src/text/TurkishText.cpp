/*
 * Provides Turkish case folding and a sort key built on it. fold lowers text while keeping the
 * dotted and dotless i pairs apart. sortKey maps each folded character to a code unit ordered by
 * the Turkish alphabet, and contains compares folded forms.
 */
#include "text/TurkishText.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t DottedCapitalI = 0x0130;
constexpr char16_t DotlessSmallI = 0x0131;
// Letters sort above every ASCII sign and digit, in this order.
constexpr char16_t LetterBase = 0x0100;

int alphabetIndex(QChar c)
{
    static const QString alphabet = u"abcçdefgğhıijklmnoöpqrsştuüvwxyz"_s;
    return int(alphabet.indexOf(c));
}

} // namespace

// IŞIK folds to ışık and İSTANBUL to istanbul; every other character goes through QChar::toLower.
QString TurkishText::fold(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() == DottedCapitalI)
            out += u'i';
        else if (c == u'I')
            out += QChar(DotlessSmallI);
        else
            out += c.toLower();
    }
    return out;
}

namespace {

// Letters get even keys two apart, which leaves the odd key after each one for its accented forms:
// c is 0x104, ç is 0x106 and â is 0x101. Other characters below 0x100 keep their code, and the
// rest move 0x1000 up, above every letter key.
char16_t keyOfFolded(QChar c)
{
    int idx = alphabetIndex(c);
    if (idx >= 0)
        return char16_t(LetterBase + idx * 2);
    // â, î, û and the like sort right after their base letter.
    if (c.decompositionTag() == QChar::Canonical) {
        idx = alphabetIndex(c.decomposition().at(0));
        if (idx >= 0)
            return char16_t(LetterBase + idx * 2 + 1);
    }
    if (c.unicode() < LetterBase)
        return c.unicode();
    return char16_t(std::min<int>(0xFFFF, c.unicode() + 0x1000));
}

// Keys of the characters a Turkish text mostly holds, worked out once.
constexpr int TableSize = 0x0250;
const std::array<char16_t, TableSize> &keyTable()
{
    static const std::array<char16_t, TableSize> table = [] {
        std::array<char16_t, TableSize> t{};
        for (int i = 0; i < TableSize; ++i)
            t[i] = keyOfFolded(QChar(char16_t(i)));
        return t;
    }();
    return table;
}

} // namespace

QString TurkishText::sortKey(QStringView text)
{
    const QString folded = fold(text);
    const auto &table = keyTable();
    QString key(folded.size(), Qt::Uninitialized);
    QChar *out = key.data();
    for (const QChar c : folded)
        *out++ = QChar(c.unicode() < TableSize ? table[c.unicode()] : keyOfFolded(c));
    return key;
}

bool TurkishText::contains(QStringView text, QStringView needle)
{
    return fold(text).contains(fold(needle));
}
