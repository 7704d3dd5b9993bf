// ZvRegExp: a pattern with its syntax, case sensitivity and minimal flag,
// plus the results of its last match. Compiled engines are shared through a
// process-wide store, so building the same expression again is cheap; each
// object keeps only its own scan state.
//
// Cost. A pattern compiles to an automaton of at most 262,144 states and
// 2,097,152 transitions (counted repetition copies its atom; past either
// bound the pattern is invalid with "met internal limit"), in time linear
// in that size. Matching never backtracks. Without back-references a run
// costs at most the automaton's size (lookaheads included) times the text
// length: a search carries the paths of every start position forward in one
// pass, each with where it began, and a lookahead is tested from a table
// made in one backward pass over the text; the result is the leftmost match
// with the length and captures of a run from that start alone. Repeating a
// loop that may match nothing ("(?:a*){1000}", "(?:x*)*", a run of "*" in a
// wildcard) is compiled as the loop once. A back-reference makes results
// depend on where a path began, so then start positions are tried one after
// the other, and the sleeping paths add to that: such a run may take 16 x
// the automaton's size x (text length + 1) steps, lookaheads included, at
// least 2^22. A run that needs more gives up: it reports no match (indexIn
// -1, exactMatch false) and warns once, "ZvRegExp: matching gave up (met
// internal limit) on the pattern "...""; the next run starts with a new
// budget.
#ifndef ZVREGEXP_H
#define ZVREGEXP_H

#include "global/zvglobal.h"
#include "zvstring.h"

class ZvStringList;
class ZvDebug;
struct ZvRegExpPrivate;

class ZvRegExp
{
public:
    // The values cross the public interface; they are fixed.
    enum PatternSyntax {
        StandardRegExp = 0,
        PlainWildcard = 1,   // a backslash stands for itself
        LiteralText = 2,
        GreedyRegExp = 3,    // quantified factors record internal captures
        EscapingWildcard = 4, // a backslash escapes the next character
        XmlSchemaRegExp = 5  // adds \i \I \c \C \p{..} \P{..}
    };
    // Where ^ holds in indexIn; any other value behaves as CaretMatchesNowhere.
    enum CaretRule { CaretAtStringStart = 0, CaretAtSearchOffset = 1, CaretMatchesNowhere = 2 };

    ZvRegExp();
    explicit ZvRegExp(const ZvString &pattern, Vela::CaseSensitivity cs = Vela::CaseSensitive,
                      PatternSyntax syntax = StandardRegExp);
    ZvRegExp(const ZvRegExp &other);
    ~ZvRegExp();
    ZvRegExp &operator=(const ZvRegExp &other);

    bool operator==(const ZvRegExp &other) const;
    bool operator!=(const ZvRegExp &other) const { return !operator==(other); }

    bool isEmpty() const;
    // A faulty pattern never matches; errorString() holds its first compile
    // error, or a null string when it compiled.
    bool isValid() const;
    ZvString errorString() const;

    void setPattern(const ZvString &pattern);
    void setCaseSensitivity(Vela::CaseSensitivity cs);
    void setMinimal(bool minimal);

    // Position of the first match at or after offset (negative: counted from
    // the end once), or -1.
    int indexIn(const ZvString &str, int offset = 0, CaretRule caret = CaretAtStringStart) const;
    bool exactMatch(const ZvString &str) const;
    // -1 after a failed search; after a failed exactMatch, how far it got.
    int matchedLength() const;
    int captureCount() const;

    // The whole match, then each group; a group that took no part is null.
    ZvStringList capturedTexts() const;
    ZvStringList capturedTexts();
    ZvString cap(int nth = 0) const;
    ZvString cap(int nth = 0);

    static ZvString escape(const ZvString &str);

private:
    friend ZvDebug operator<<(ZvDebug dbg, const ZvRegExp &rx);
    ZvRegExpPrivate *priv;
};

// Debug output (zvregexpdebug.cpp): syntax number and quoted pattern.
ZvDebug operator<<(ZvDebug dbg, const ZvRegExp &rx);

ZV_DECLARE_TYPEINFO(ZvRegExp, ZV_RELOCATABLE_TYPE);

#endif // ZVREGEXP_H
