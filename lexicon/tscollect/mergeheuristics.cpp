/*
 * Measures how alike two texts are and fills empty translations of unfinished messages from
 * messages that are already translated. The likeness score compares sets of adjacent letter pairs,
 * held as bits, together with the text lengths. Of the two passes over a catalog, one copies
 * translations between messages with equal source text, and the other pairs texts that differ in
 * their numbers and puts the new numbers into the old translation. Both first collect providers
 * and candidates, then change the candidates and return how many were filled. Neither sets the
 * message type, so a filled message is not marked as finished here.
 */
#include "mergeheuristics.h"

#include "catalog.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

// Letters of both cases, digits and punctuation fall into twenty classes;
// bytes from 0x80 share the class of the byte 0x80 lower.
constexpr std::array<unsigned char, 256> makeLetterClasses()
{
    // Characters that get no entry below, such as the space and the control characters, keep class
    // 0.
    std::array<unsigned char, 256> classes{};
    constexpr unsigned char letters[26] = { 1,  2,  3,  4,  5,  6,  7,  8,  9,  6,  10, 11, 12,
                                            13, 14, 15, 12, 16, 17, 18, 19, 2,  10, 15, 7,  19 };
    constexpr unsigned char digits[10] = { 1, 3, 4, 5, 8, 9, 11, 13, 14, 16 };
    constexpr unsigned char punctuation[7] = { 2, 6, 7, 10, 12, 15, 19 };
    constexpr int runs[4][2] = { { 0x21, 0x2e }, { 0x3a, 0x3f }, { 0x5b, 0x5e }, { 0x7b, 0x7e } };
    for (int c = 0; c < 26; ++c) {
        classes[size_t('A' + c)] = letters[c];
        classes[size_t('a' + c)] = letters[c];
    }
    for (int c = 0; c < 10; ++c)
        classes[size_t('0' + c)] = digits[c];
    for (const auto &run : runs) {
        // The seven classes repeat along a run, so characters seven places apart, such as ! and (,
        // share one.
        for (int c = run[0]; c <= run[1]; ++c)
            classes[size_t(c)] = punctuation[(c - run[0]) % 7];
    }
    // Has to come last, because it copies the finished lower half: byte 0xc3 takes the class of
    // 0x43, the letter C.
    for (int c = 0x80; c < 0x100; ++c)
        classes[size_t(c)] = classes[size_t(c - 0x80)];
    return classes;
}

constexpr std::array<unsigned char, 256> bigramLetterClass = makeLetterClasses();

} // namespace

// Sets one bit for each pair of neighbouring classes, however often the pair occurs. The first
// byte is paired with class 0. The text counts only up to its first zero byte.
BigramMatrix::BigramMatrix(const ZvString &text)
{
    std::memset(m_bits, 0, sizeof m_bits);
    const ZvByteArray bytes = text.toUtf8();
    const unsigned char *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    int previous = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        const unsigned char c = data[i];
        if (c == 0)
            break;
        // Twenty classes give 400 possible pairs, so the highest bit is 399 and m_bits needs at
        // least 50 bytes. For "ab", with classes 1 and 2, the bits are 0 + 20 * 1 = 20 and 1 + 20
        // * 2 = 41, which lie in bytes 2 and 5.
        const int bit = bigramLetterClass[previous] + 20 * bigramLetterClass[c];
        m_bits[bit >> 3] |= (unsigned char)(1u << (bit & 7));
        previous = c;
    }
}

int BigramMatrix::commonBits(const BigramMatrix &other) const
{
    int count = 0;
    for (size_t i = 0; i < sizeof m_bits; ++i)
        count += std::popcount(uint(m_bits[i] & other.m_bits[i]));
    return count;
}

int BigramMatrix::unionBits(const BigramMatrix &other) const
{
    int count = 0;
    for (size_t i = 0; i < sizeof m_bits; ++i)
        count += std::popcount(uint(m_bits[i] | other.m_bits[i]));
    return count;
}

// Equal bit sets and equal lengths give 1024, the highest score, since the common bits cannot
// outnumber the union. With 3 common bits, 7 in the union and a length difference of 4 it is 4 *
// 1024 / (8 + 7 + 1) = 256. The added ones keep the divisor above zero when both texts are empty.
int similarityScore(const TextFingerprint &fingerprint, const ZvString &text)
{
    const BigramMatrix matrix(text);
    const int common = fingerprint.matrix().commonBits(matrix);
    const int either = fingerprint.matrix().unionBits(matrix);
    const int delta = fingerprint.length() > text.size() ? fingerprint.length() - text.size()
                                                         : text.size() - fingerprint.length();
    return int(((zvint64(common) + 1) * 1024) / (2 * zvint64(delta) + either + 1));
}

// ---- numbers ----

namespace {

bool isDigit(ZvChar c)
{
    return (c.unicode() >= '0' && c.unicode() <= '9') || c.category() == ZvChar::Number_DecimalDigit;
}

bool hasNonEmptyTranslation(const CatalogMessage &message)
{
    for (int i = 0; i < message.translationCount(); ++i) {
        if (!message.translationAt(i).isEmpty())
            return true;
    }
    return false;
}

bool hasDigit(const ZvString &text)
{
    const ZvChar *data = text.constData();
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = data[i].unicode();
        // ASCII characters are decided by range alone, which spares the category lookup for most
        // text.
        if (c < 0x80 ? (c >= '0' && c <= '9') : isDigit(data[i]))
            return true;
    }
    return false;
}

} // namespace

bool isNumberSeparator(ZvChar c)
{
    return c.isPunct() || c.isSpace();
}

// Returns 0 if no number starts at the position, which may lie outside the text. Separators inside
// a number count towards its length: "1.5" gives 3 and "3, 4" gives 4. In "3 - 4" three separators
// stand in a row, so the run is 1, and a full stop at the end of a sentence is left out.
int numberRunLength(const ZvString &text, int position)
{
    const int size = text.size();
    if (position < 0 || position >= size || !isDigit(text.at(position)))
        return 0;
    int end = position;
    for (;;) {
        while (end < size && isDigit(text.at(end)))
            ++end;
        // One or two separators continue the number only before a digit.
        if (end + 1 < size && isNumberSeparator(text.at(end))) {
            if (isDigit(text.at(end + 1))) {
                end += 1;
                continue;
            }
            if (end + 2 < size && isNumberSeparator(text.at(end + 1)) && isDigit(text.at(end + 2))) {
                end += 2;
                continue;
            }
        }
        return end - position;
    }
}

ZvString numberPattern(const ZvString &text)
{
    return zvBoundedNumberPattern(text, -1);
}

// Replaces each number by a single 0, so "Page 3 of 10" and "Page 12 of 40" both give "Page 0of
// 0". A null result means that the text has no number or more than limit numbers; a negative limit
// sets no bound.
ZvString zvBoundedNumberPattern(const ZvString &text, int limit)
{
    if (!hasDigit(text))
        return ZvString();
    int numbers = 0;
    ZvString pattern;
    pattern.reserve(text.size());
    bool hadNumber = false;
    for (int i = 0; i < text.size();) {
        const int run = numberRunLength(text, i);
        if (run > 0) {
            if (limit >= 0 && ++numbers > limit)
                return ZvString();
            pattern += ZvChar('0');
            hadNumber = true;
            // The character behind the number is dropped from the pattern.
            // attemptNumberTranslation() steps over its texts in the same way.
            i += run + 1;
        } else {
            pattern += text.at(i);
            ++i;
        }
    }
    if (!hadNumber)
        return ZvString();
    return pattern;
}

ZvString attemptNumberTranslation(const ZvString &oldTranslation, const ZvString &oldSourceText,
                                  const ZvString &newSourceText)
{
    // Each number of the old text, with the character after it, and what
    // stands at the same place of the new text.
    ZvStringList oldNumbers;
    ZvStringList newNumbers;
    // The two positions stay in step only if both texts have the same number pattern, which
    // applyNumberHeuristic() ensures before its call. They advance by different amounts when the
    // numbers differ in length.
    for (int i = 0, j = 0; i < oldSourceText.size();) {
        const int a = numberRunLength(oldSourceText, i);
        if (a == 0) {
            ++i;
            ++j;
            continue;
        }
        const int b = numberRunLength(newSourceText, j);
        oldNumbers.append(oldSourceText.mid(i, a + 1));
        newNumbers.append(newSourceText.mid(j, b + 1));
        i += a + 1;
        j += b + 1;
    }
    const int count = oldNumbers.size();

    ZvString result;
    ZvVector<int> matched(count, 0);
    ZvVector<bool> used(count, false);
    for (int position = 0; position < oldTranslation.size(); ++position) {
        const ZvChar c = oldTranslation.at(position);
        result += c;
        for (int k = 0; k < count; ++k) {
            const ZvString &number = oldNumbers.at(k);
            // matched[k] counts how much of old number k ends at this character. A full match that
            // was not taken stays at the number's size, so the bound is needed before at().
            if (matched[k] < number.size() && number.at(matched[k]) == c)
                ++matched[k];
            else
                matched[k] = 0;
        }
        int taken = -1;
        // The first pass considers only numbers not used yet. The second allows one to be used
        // again, for a translation that repeats a number. Within a pass the longest match wins.
        for (int pass = 0; pass < 2 && taken < 0; ++pass) {
            for (int k = 0; k < count; ++k) {
                if (pass == 0 && used[k])
                    continue;
                // The match must cover the whole run that starts there, so a 3 is not replaced at
                // the start of 35 or 3.1.
                if (matched[k] != oldNumbers.at(k).size()
                    || numberRunLength(oldTranslation, position + 1 - matched[k]) != matched[k])
                    continue;
                if (taken < 0 || matched[k] > matched[taken])
                    taken = k;
            }
        }
        if (taken >= 0) {
            // The old number has just been copied to the result, so it is cut off before the new
            // one is added. With the source "Page 3" and the new source "Page 7", "Seite 3"
            // becomes "Seite 7".
            result.chop(matched[taken]);
            result += newNumbers.at(taken);
            used[taken] = true;
            for (int k = 0; k < count; ++k)
                matched[k] = 0;
        }
    }

    // A number that found no place in the translation is appended for the translator to settle:
    // "Letzte Seite" becomes "Letzte Seite {7?}".
    for (int k = 0; k < count; ++k) {
        if (!used[k]) {
            result += ZvLatin1String(" {");
            result += newNumbers.at(k);
            result += ZvLatin1String("?}");
        }
    }
    for (int k = 0; k < count; ++k) {
        for (int l = 0; l < count; ++l) {
            // Equal old numbers with different new ones leave it open which belongs where, so both
            // are noted. The comparison of the new ones, made as strings, lets each such pair
            // through in one order only and skips equal ones.
            if (k != l && oldNumbers.at(k) == oldNumbers.at(l) && newNumbers.at(k) < newNumbers.at(l)) {
                result += ZvLatin1String(" {");
                result += newNumbers.at(k);
                result += ZvLatin1String(" or ");
                result += newNumbers.at(l);
                result += ZvLatin1String("?}");
            }
        }
    }
    return result;
}

// ---- the two heuristics over a catalog ----

namespace {

bool sameTranslations(const CatalogMessage &a, const CatalogMessage &b)
{
    if (a.translationCount() != b.translationCount())
        return false;
    for (int i = 0; i < a.translationCount(); ++i) {
        if (a.translationAt(i) != b.translationAt(i))
            return false;
    }
    return true;
}

} // namespace

// Only lookups by text are made, so hashes serve for the ordered maps.
int applySameTextHeuristic(Catalog &catalog)
{
    // Source text to the message that provides its translations, or -1 for
    // a text whose messages disagree.
    ZvHash<ZvString, int> provider;
    ZvVector<int> marked;
    for (int i = 0; i < catalog.messageCount(); ++i) {
        const CatalogMessage &message = catalog.message(i);
        if (hasNonEmptyTranslation(message)) {
            // The first translated message with a text becomes its provider. Once a later one
            // disagrees, the entry stays at -1, even if further messages agree with the first.
            const auto found = provider.find(message.sourceTextRef());
            if (found == provider.end())
                provider.insert(message.sourceTextRef(), i);
            else if (found.value() >= 0 && !sameTranslations(catalog.message(found.value()), message))
                found.value() = -1;
        } else if (message.type() == CatalogMessage::Unfinished) {
            marked.append(i);
        }
    }
    int count = 0;
    for (int i : marked) {
        // The default of -1 treats a text without any provider like one whose providers disagree.
        const int from = provider.value(catalog.message(i).sourceTextRef(), -1);
        if (from >= 0) {
            // The providers are translated, so none of them is changed here.
            catalog.message(i).setTranslations(catalog.message(from).translations());
            ++count;
        }
    }
    return count;
}

int applyNumberHeuristic(Catalog &catalog)
{
    // Number pattern to the last translated message with it.
    ZvHash<ZvString, int> byPattern;
    ZvVector<int> marked;
    for (int i = 0; i < catalog.messageCount(); ++i) {
        const CatalogMessage &message = catalog.message(i);
        if (hasNonEmptyTranslation(message)) {
            // Only a single translation can be adapted, because translationAt(0) is all that is
            // used later. Unfinished translations do not serve as a pattern for others.
            if (message.type() == CatalogMessage::Unfinished || message.translationCount() != 1)
                continue;
            const ZvString pattern = zvBoundedNumberPattern(message.sourceTextRef(), zvNumberHeuristicLimit);
            if (!pattern.isNull())
                byPattern.insert(pattern, i);
        } else if (message.type() == CatalogMessage::Unfinished) {
            marked.append(i);
        }
    }
    int count = 0;
    for (int i : marked) {
        const CatalogMessage &message = catalog.message(i);
        // The same limit applies as for the providers, so a text with too many numbers is neither
        // a source nor a target.
        const ZvString pattern = zvBoundedNumberPattern(message.sourceTextRef(), zvNumberHeuristicLimit);
        if (pattern.isNull())
            continue;
        const int from = byPattern.value(pattern, -1);
        // With the same source text there are no numbers to exchange.
        if (from < 0 || catalog.message(from).sourceTextRef() == message.sourceTextRef())
            continue;
        const CatalogMessage &provider = catalog.message(from);
        const ZvString translation
            = attemptNumberTranslation(provider.translationAt(0), provider.sourceText(), message.sourceText());
        catalog.message(i).setTranslations(ZvStringList{ translation });
        ++count;
    }
    return count;
}
