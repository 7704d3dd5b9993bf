// The merge's guesses for texts that arrive untranslated: a similarity score
// over letter-class bigrams (an edited source text), translations shared by
// equal source texts, and translations carried over to texts that differ
// only in their numbers.
#ifndef MERGEHEURISTICS_H
#define MERGEHEURISTICS_H

#include "text/zvstring.h"

class Catalog;

// The set of letter-class pairs of a text's UTF-8 bytes: 400 bits.
class BigramMatrix
{
public:
    explicit BigramMatrix(const ZvString &text);

    bool testBit(int bit) const { return (m_bits[bit >> 3] >> (bit & 7)) & 1; }
    // Bits set in both, and in either.
    int commonBits(const BigramMatrix &other) const;
    int unionBits(const BigramMatrix &other) const;

private:
    unsigned char m_bits[50];
};

// A text's bigram set with its length, scored against other texts.
class TextFingerprint
{
public:
    explicit TextFingerprint(const ZvString &text) : m_matrix(text), m_length(text.size()) { }

    const BigramMatrix &matrix() const { return m_matrix; }
    int length() const { return m_length; }

private:
    BigramMatrix m_matrix;
    int m_length;
};

// Texts scoring at least this much against each other count as similar.
constexpr int similarityThreshold = 190;

int similarityScore(const TextFingerprint &fingerprint, const ZvString &text);

int applySameTextHeuristic(Catalog &catalog);
int applyNumberHeuristic(Catalog &catalog);

ZvString attemptNumberTranslation(const ZvString &oldTranslation, const ZvString &oldSourceText,
                                  const ZvString &newSourceText);

bool isNumberSeparator(ZvChar c);
// The length of the number starting at the position (0 when none does).
int numberRunLength(const ZvString &text, int position);
// The text with each number as "0" and the character after it dropped; the
// null text when it holds no number.
ZvString numberPattern(const ZvString &text);
// numberPattern, or the null text also when the text has more numbers than
// the limit (unless the limit is negative).
ZvString zvBoundedNumberPattern(const ZvString &text, int limit);

// Texts with more numbers than this neither give nor get a translation from
// the number heuristic: its notes grow with the square of the numbers.
constexpr int zvNumberHeuristicLimit = 64;

#endif // MERGEHEURISTICS_H
