#include "ui/TurkishText.h"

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

QString TurkishText::sortKey(QStringView text)
{
    const QString folded = fold(text);
    QString key;
    key.reserve(folded.size());
    for (const QChar c : folded) {
        int idx = alphabetIndex(c);
        if (idx >= 0) {
            // Doubling leaves odd slots free for accented variants, e.g. a gives 0x0100, â gives
            // 0x0101 and b gives 0x0102.
            key += QChar(char16_t(LetterBase + idx * 2));
            continue;
        }
        // â, î, û and the like sort right after their base letter.
        if (c.decompositionTag() == QChar::Canonical) {
            idx = alphabetIndex(c.decomposition().at(0));
            if (idx >= 0) {
                key += QChar(char16_t(LetterBase + idx * 2 + 1));
                continue;
            }
        }
        // Non-letters below 0x0100, such as digits and signs, keep their code and sort before all
        // letters. Higher characters are shifted by 0x1000 to sort after them, capped at 0xFFFF.
        if (c.unicode() < LetterBase)
            key += c;
        else
            key += QChar(char16_t(std::min<int>(0xFFFF, c.unicode() + 0x1000)));
    }
    return key;
}

bool TurkishText::contains(QStringView text, QStringView needle)
{
    return fold(text).contains(fold(needle));
}
