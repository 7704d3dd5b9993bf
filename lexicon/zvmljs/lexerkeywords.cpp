// Keyword recognition: a switch on the length, then on the units; no
// hashing and no table walk.
#include "lexer.h"

namespace ZvmlJS {

namespace {

// Compares N - 1 units, as N counts the literal's closing zero: "or" has N = 3 and checks two
// units. The length of s is not checked here, so the caller must know that this many units are
// there. The match is exact and case-sensitive.
template <int N>
inline bool is(const ZvChar *s, const char (&word)[N]) noexcept
{
    for (int i = 0; i < N - 1; ++i) {
        if (s[i].unicode() != ushort(word[i]))
            return false;
    }
    return true;
}

} // namespace

// Maps a word of n units to its token kind, or to Identifier if it is no keyword under the given
// flags. It keeps no state, so the same word can change kind from call to call only through flags.
// A new keyword belongs under its full length, with its first letter as the inner case and the
// remaining n - 1 letters passed to is().
int Lexer::classify(const ZvChar *s, int n, int flags) noexcept
{
    // The length comes first because it makes the reads below valid: each case compares exactly n
    // units. "import" goes to case 6, then 'i', then matches the five letters "mport". Lengths
    // without a case, zero among them, never touch s.
    switch (n) {
    case 2:
        switch (s[0].unicode()) {
        case 'a':
            // JavaScript allows as, of, get, set and from as ordinary names, yet they get their
            // own kinds here under all flags. Code that accepts a name by testing for Identifier
            // alone will not see them. scanDirectives relies on As to find a qualifier.
            if (is(s + 1, "s"))
                return As;
            break;
        case 'd':
            if (is(s + 1, "o"))
                return Do;
            break;
        case 'i':
            if (is(s + 1, "f"))
                return If;
            if (is(s + 1, "n"))
                return In;
            break;
        case 'o':
            if (is(s + 1, "f"))
                return Of;
            // A keyword in UI documents only; scripts may use it as a name, so without the flag it
            // is a plain Identifier.
            if (is(s + 1, "n"))
                return (flags & Lexer::UiLanguageFlag) ? int(On) : int(Identifier);
            break;
        default:
            break;
        }
        // The breaks inside leave only the inner switch. Without this one, a two-letter name would
        // run on into the three-letter tests, which can read a unit past its end.
        break;
    case 3:
        switch (s[0].unicode()) {
        case 'f':
            if (is(s + 1, "or"))
                return For;
            break;
        case 'g':
            if (is(s + 1, "et"))
                return Get;
            break;
        case 'i':
            // ReservedWord stands for words that are refused as names but have no kind of their
            // own. The words treated this way in UI documents, such as int, byte and goto, are
            // free in scripts.
            if (is(s + 1, "nt"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        case 'l':
            if (is(s + 1, "et"))
                return Let;
            break;
        case 'n':
            if (is(s + 1, "ew"))
                return New;
            break;
        case 's':
            if (is(s + 1, "et"))
                return Set;
            break;
        case 't':
            if (is(s + 1, "ry"))
                return Try;
            break;
        case 'v':
            if (is(s + 1, "ar"))
                return Var;
            break;
        default:
            break;
        }
        break;
    case 4:
        switch (s[0].unicode()) {
        case 'b':
            if (is(s + 1, "yte"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        case 'c':
            if (is(s + 1, "ase"))
                return Case;
            if (is(s + 1, "har"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        case 'e':
            if (is(s + 1, "lse"))
                return Else;
            // Differs from its neighbours: JavaScript reserves enum everywhere, so without the UI
            // flag it becomes ReservedWord and not Identifier.
            if (is(s + 1, "num"))
                return (flags & Lexer::UiLanguageFlag) ? int(Enum) : int(ReservedWord);
            break;
        case 'f':
            if (is(s + 1, "rom"))
                return From;
            break;
        case 'g':
            if (is(s + 1, "oto"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        case 'l':
            if (is(s + 1, "ong"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        case 'n':
            if (is(s + 1, "ull"))
                return Null;
            break;
        case 't':
            if (is(s + 1, "his"))
                return This;
            if (is(s + 1, "rue"))
                return True;
            break;
        case 'v':
            if (is(s + 1, "oid"))
                return Void;
            break;
        case 'w':
            if (is(s + 1, "ith"))
                return With;
            break;
        default:
            break;
        }
        break;
    case 5:
        switch (s[0].unicode()) {
        case 'b':
            if (is(s + 1, "reak"))
                return Break;
            break;
        case 'c':
            if (is(s + 1, "atch"))
                return Catch;
            // The words under one letter differ from each other, so the order of these tests does
            // not affect the result.
            if (is(s + 1, "lass"))
                return Class;
            if (is(s + 1, "onst"))
                return Const;
            break;
        case 'f':
            if (is(s + 1, "alse"))
                return False;
            if (is(s + 1, "inal"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            if (is(s + 1, "loat"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        case 's':
            if (is(s + 1, "uper"))
                return Super;
            if (is(s + 1, "hort"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        case 't':
            if (is(s + 1, "hrow"))
                return Throw;
            break;
        case 'w':
            if (is(s + 1, "hile"))
                return While;
            break;
        case 'y':
            // Depends on its own flag and not on the UI flag, since JavaScript can allow yield as
            // a name outside generators. The caller has to work out the context and pass the bit.
            if (is(s + 1, "ield"))
                return (flags & Lexer::YieldIsKeywordFlag) ? int(Yield) : int(Identifier);
            break;
        default:
            break;
        }
        break;
    case 6:
        switch (s[0].unicode()) {
        case 'd':
            if (is(s + 1, "elete"))
                return Delete;
            if (is(s + 1, "ouble"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        case 'e':
            if (is(s + 1, "xport"))
                return Export;
            break;
        case 'i':
            if (is(s + 1, "mport"))
                return Import;
            break;
        case 'n':
            if (is(s + 1, "ative"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        case 'p':
            if (is(s + 1, "ragma"))
                return (flags & Lexer::UiLanguageFlag) ? int(Pragma) : int(Identifier);
            // Has a kind of its own in UI documents, while private and protected share
            // ReservedWord there.
            if (is(s + 1, "ublic"))
                return (flags & Lexer::UiLanguageFlag) ? int(Public) : int(Identifier);
            break;
        case 'r':
            if (is(s + 1, "eturn"))
                return Return;
            break;
        case 's':
            if (is(s + 1, "witch"))
                return Switch;
            if (is(s + 1, "ignal"))
                return (flags & Lexer::UiLanguageFlag) ? int(Signal) : int(Identifier);
            // Only StaticIsKeywordFlag counts here. With flags 1, UI language alone, 1 & 4 is 0
            // and the word stays an Identifier; with flags 5 it becomes Static.
            if (is(s + 1, "tatic"))
                return (flags & Lexer::StaticIsKeywordFlag) ? int(Static) : int(Identifier);
            break;
        case 't':
            if (is(s + 1, "ypeof"))
                return Typeof;
            // "throw" is handled under length 5, so neither word can be taken for the other as a
            // prefix.
            if (is(s + 1, "hrows"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        default:
            break;
        }
        break;
    case 7:
        switch (s[0].unicode()) {
        case 'b':
            if (is(s + 1, "oolean"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        case 'd':
            if (is(s + 1, "efault"))
                return Default;
            break;
        case 'e':
            if (is(s + 1, "xtends"))
                return Extends;
            break;
        case 'f':
            if (is(s + 1, "inally"))
                return Finally;
            break;
        case 'p':
            // Strict mode reserves this word, as it does private, interface and others, but
            // classify has no flag for strict mode: in a script they come back as Identifier.
            if (is(s + 1, "ackage"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            if (is(s + 1, "rivate"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        default:
            break;
        }
        break;
    case 8:
        switch (s[0].unicode()) {
        case 'a':
            if (is(s + 1, "bstract"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        case 'c':
            if (is(s + 1, "ontinue"))
                return Continue;
            break;
        case 'd':
            if (is(s + 1, "ebugger"))
                return Debugger;
            break;
        case 'f':
            if (is(s + 1, "unction"))
                return Function;
            break;
        case 'p':
            // Property, like Signal, Readonly and On, is among the kinds isUriToken accepts, so
            // the word can still be a later segment of a module URI.
            if (is(s + 1, "roperty"))
                return (flags & Lexer::UiLanguageFlag) ? int(Property) : int(Identifier);
            break;
        case 'r':
            if (is(s + 1, "eadonly"))
                return (flags & Lexer::UiLanguageFlag) ? int(Readonly) : int(Identifier);
            // Shares its length and first letter with "readonly"; the second units are both 'e',
            // so the third decides, 'a' against 'q'.
            if (is(s + 1, "equired"))
                return (flags & Lexer::UiLanguageFlag) ? int(Required) : int(Identifier);
            break;
        case 'v':
            if (is(s + 1, "olatile"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        default:
            break;
        }
        break;
    case 9:
        switch (s[0].unicode()) {
        case 'c':
            // Becomes Component in UI documents only, so a script can keep using "component" as a
            // variable name.
            if (is(s + 1, "omponent"))
                return (flags & Lexer::UiLanguageFlag) ? int(Component) : int(Identifier);
            break;
        case 'i':
            if (is(s + 1, "nterface"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        case 'p':
            if (is(s + 1, "rotected"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        case 't':
            if (is(s + 1, "ransient"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        default:
            break;
        }
        break;
    case 10:
        switch (s[0].unicode()) {
        case 'i':
            // An operator in both languages, so no flag is asked, unlike "implements" below it.
            if (is(s + 1, "nstanceof"))
                return Instanceof;
            if (is(s + 1, "mplements"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        default:
            break;
        }
        break;
    // There is no case for 11, as no keyword here has that length; such words go straight to
    // Identifier.
    case 12:
        switch (s[0].unicode()) {
        case 's':
            if (is(s + 1, "ynchronized"))
                return (flags & Lexer::UiLanguageFlag) ? int(ReservedWord) : int(Identifier);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Reached by each word that matched nothing. "form" enters case 4 and 'f', fails against "rom"
    // at its second unit and leaves both switches to end here.
    return Identifier;
}

} // namespace ZvmlJS
