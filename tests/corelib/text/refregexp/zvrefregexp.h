// Reference copy for the differential tests: the matcher as it was before runs
// got a step budget, under its own names, so that results can be compared.
// ZvRefRegExp: a pattern with its syntax, case sensitivity and minimal flag,
// plus the results of its last match. Compiled engines are shared through a
// process-wide store, so building the same expression again is cheap; each
// object keeps only its own scan state.
#ifndef ZVREFREGEXP_H
#define ZVREFREGEXP_H

#include "global/zvglobal.h"
#include "text/zvstring.h"

class ZvStringList;
class ZvDebug;
struct ZvRefRegExpPrivate;

class ZvRefRegExp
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

    ZvRefRegExp();
    explicit ZvRefRegExp(const ZvString &pattern, Vela::CaseSensitivity cs = Vela::CaseSensitive,
                      PatternSyntax syntax = StandardRegExp);
    ZvRefRegExp(const ZvRefRegExp &other);
    ~ZvRefRegExp();
    ZvRefRegExp &operator=(const ZvRefRegExp &other);

    bool operator==(const ZvRefRegExp &other) const;
    bool operator!=(const ZvRefRegExp &other) const { return !operator==(other); }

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
    friend ZvDebug operator<<(ZvDebug dbg, const ZvRefRegExp &rx);
    ZvRefRegExpPrivate *priv;
};

// Debug output (zvregexpdebug.cpp): syntax number and quoted pattern.
ZvDebug operator<<(ZvDebug dbg, const ZvRefRegExp &rx);

ZV_DECLARE_TYPEINFO(ZvRefRegExp, ZV_RELOCATABLE_TYPE);

#endif // ZVREFREGEXP_H
