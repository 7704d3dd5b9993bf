// The front of the expression compiler: the pattern syntaxes and their
// conversion to the one language the compiler reads, escaping, character
// classes and the tokenizer with its escapes and bracket expressions.

#include "zvregexp_p.h"

#include <cstring>

using namespace VelaRegExp;

namespace {

// Category bits, numbered as ZvChar::Category.
constexpr uint bitOf(ZvChar::Category c) { return 1u << uint(c); }
// The categories take bits 0 to 29, so this is thirty set bits. Masks that are subsets of it can
// be complemented with XOR without setting either of the two top bits.
constexpr uint AllCategories = 0x3fffffffu;
// The marks, numbers and letters. The underscore is connector punctuation and so is not covered
// here; the \w escape adds it separately.
constexpr uint WordCategories = bitOf(ZvChar::Mark_NonSpacing) | bitOf(ZvChar::Mark_SpacingCombining)
        | bitOf(ZvChar::Mark_Enclosing) | bitOf(ZvChar::Number_DecimalDigit) | bitOf(ZvChar::Number_Letter)
        | bitOf(ZvChar::Number_Other) | bitOf(ZvChar::Letter_Uppercase) | bitOf(ZvChar::Letter_Lowercase)
        | bitOf(ZvChar::Letter_Titlecase) | bitOf(ZvChar::Letter_Modifier) | bitOf(ZvChar::Letter_Other);
// Tab, newline and their neighbours are control characters, not separators, so \s has to add them
// as ranges next to this mask.
constexpr uint SpaceCategories = bitOf(ZvChar::Separator_Space) | bitOf(ZvChar::Separator_Line)
        | bitOf(ZvChar::Separator_Paragraph);

// One major category with its subdivisions. The letter at index i of seconds belongs to the entry
// at index i of first, so the two must be edited together.
struct CategoryName
{
    char letter;
    uint all;
    const char *seconds; // the two-letter names' second letters, in category order
    // Sized for the longest row, P with its seven subdivisions. Shorter rows leave the tail
    // zero-filled, so the length of seconds, not the array size, says how many entries count.
    ZvChar::Category first[7];
};

const CategoryName categoryNames[] = {
    { 'C', 0, "cfson", { ZvChar::Other_Control, ZvChar::Other_Format, ZvChar::Other_Surrogate,
                         ZvChar::Other_PrivateUse, ZvChar::Other_NotAssigned } },
    { 'L', 0, "ultmo", { ZvChar::Letter_Uppercase, ZvChar::Letter_Lowercase, ZvChar::Letter_Titlecase,
                         ZvChar::Letter_Modifier, ZvChar::Letter_Other } },
    { 'M', 0, "nce", { ZvChar::Mark_NonSpacing, ZvChar::Mark_SpacingCombining, ZvChar::Mark_Enclosing } },
    { 'N', 0, "dlo", { ZvChar::Number_DecimalDigit, ZvChar::Number_Letter, ZvChar::Number_Other } },
    { 'P', 0, "cdseifo", { ZvChar::Punctuation_Connector, ZvChar::Punctuation_Dash, ZvChar::Punctuation_Open,
                           ZvChar::Punctuation_Close, ZvChar::Punctuation_InitialQuote,
                           ZvChar::Punctuation_FinalQuote, ZvChar::Punctuation_Other } },
    { 'S', 0, "mcko", { ZvChar::Symbol_Math, ZvChar::Symbol_Currency, ZvChar::Symbol_Modifier,
                        ZvChar::Symbol_Other } },
    { 'Z', 0, "slp", { ZvChar::Separator_Space, ZvChar::Separator_Line, ZvChar::Separator_Paragraph } },
};

// A named span of code points with both ends included. Spans may lie above 0xFFFF, which is why
// the bounds are wider than the 16-bit characters of a class.
struct CategoryBlock
{
    // Room for 39 characters and the terminator that strcmp needs. The buffer in readEscape() has
    // the same size, so a longer name would need both changed.
    const char name[40];
    uint first;
    uint last;
};

// Sorted by byte value: searched by halving.
const CategoryBlock categoryBlocks[] = {
    { "AegeanNumbers", 0x10100, 0x1013F }, { "AlphabeticPresentationForms", 0xFB00, 0xFB4F },
    { "AncientGreekMusicalNotation", 0x1D200, 0x1D24F }, { "AncientGreekNumbers", 0x10140, 0x1018F },
    { "Arabic", 0x0600, 0x06FF }, { "ArabicPresentationForms-A", 0xFB50, 0xFDFF },
    { "ArabicPresentationForms-B", 0xFE70, 0xFEFF }, { "ArabicSupplement", 0x0750, 0x077F },
    { "Armenian", 0x0530, 0x058F }, { "Arrows", 0x2190, 0x21FF }, { "BasicLatin", 0x0000, 0x007F },
    { "Bengali", 0x0980, 0x09FF }, { "BlockElements", 0x2580, 0x259F }, { "Bopomofo", 0x3100, 0x312F },
    { "BopomofoExtended", 0x31A0, 0x31BF }, { "BoxDrawing", 0x2500, 0x257F },
    { "BraillePatterns", 0x2800, 0x28FF }, { "Buginese", 0x1A00, 0x1A1F }, { "Buhid", 0x1740, 0x175F },
    { "ByzantineMusicalSymbols", 0x1D000, 0x1D0FF }, { "CJKCompatibility", 0x3300, 0x33FF },
    { "CJKCompatibilityForms", 0xFE30, 0xFE4F }, { "CJKCompatibilityIdeographs", 0xF900, 0xFAFF },
    { "CJKCompatibilityIdeographsSupplement", 0x2F800, 0x2FA1F },
    { "CJKRadicalsSupplement", 0x2E80, 0x2EFF }, { "CJKStrokes", 0x31C0, 0x31EF },
    { "CJKSymbolsandPunctuation", 0x3000, 0x303F }, { "CJKUnifiedIdeographs", 0x4E00, 0x9FFF },
    { "CJKUnifiedIdeographsExtensionA", 0x3400, 0x4DB5 },
    { "CJKUnifiedIdeographsExtensionB", 0x20000, 0x2A6DF }, { "Cherokee", 0x13A0, 0x13FF },
    { "CombiningDiacriticalMarks", 0x0300, 0x036F }, { "CombiningDiacriticalMarksSupplement", 0x1DC0, 0x1DFF },
    { "CombiningHalfMarks", 0xFE20, 0xFE2F }, { "CombiningMarksforSymbols", 0x20D0, 0x20FF },
    { "ControlPictures", 0x2400, 0x243F }, { "Coptic", 0x2C80, 0x2CFF }, { "CurrencySymbols", 0x20A0, 0x20CF },
    { "CypriotSyllabary", 0x10800, 0x1083F }, { "Cyrillic", 0x0400, 0x04FF },
    { "CyrillicSupplement", 0x0500, 0x052F }, { "Deseret", 0x10400, 0x1044F }, { "Devanagari", 0x0900, 0x097F },
    { "Dingbats", 0x2700, 0x27BF }, { "EnclosedAlphanumerics", 0x2460, 0x24FF },
    { "EnclosedCJKLettersandMonths", 0x3200, 0x32FF }, { "Ethiopic", 0x1200, 0x137F },
    { "EthiopicExtended", 0x2D80, 0x2DDF }, { "EthiopicSupplement", 0x1380, 0x139F },
    { "GeneralPunctuation", 0x2000, 0x206F }, { "GeometricShapes", 0x25A0, 0x25FF },
    { "Georgian", 0x10A0, 0x10FF }, { "GeorgianSupplement", 0x2D00, 0x2D2F }, { "Glagolitic", 0x2C00, 0x2C5F },
    { "Gothic", 0x10330, 0x1034F }, { "Greek", 0x0370, 0x03FF }, { "GreekExtended", 0x1F00, 0x1FFF },
    { "Gujarati", 0x0A80, 0x0AFF }, { "Gurmukhi", 0x0A00, 0x0A7F }, { "HalfwidthandFullwidthForms", 0xFF00, 0xFFEF },
    { "HangulCompatibilityJamo", 0x3130, 0x318F }, { "HangulJamo", 0x1100, 0x11FF },
    { "HangulSyllables", 0xAC00, 0xD7A3 }, { "Hanunoo", 0x1720, 0x173F }, { "Hebrew", 0x0590, 0x05FF },
    { "Hiragana", 0x3040, 0x309F }, { "IPAExtensions", 0x0250, 0x02AF },
    { "IdeographicDescriptionCharacters", 0x2FF0, 0x2FFF }, { "Kanbun", 0x3190, 0x319F },
    { "KangxiRadicals", 0x2F00, 0x2FDF }, { "Kannada", 0x0C80, 0x0CFF }, { "Katakana", 0x30A0, 0x30FF },
    { "KatakanaPhoneticExtensions", 0x31F0, 0x31FF }, { "Kharoshthi", 0x10A00, 0x10A5F },
    { "Khmer", 0x1780, 0x17FF }, { "KhmerSymbols", 0x19E0, 0x19FF }, { "Lao", 0x0E80, 0x0EFF },
    { "Latin-1Supplement", 0x0080, 0x00FF }, { "LatinExtended-A", 0x0100, 0x017F },
    { "LatinExtended-B", 0x0180, 0x024F }, { "LatinExtendedAdditional", 0x1E00, 0x1EFF },
    { "LetterlikeSymbols", 0x2100, 0x214F }, { "Limbu", 0x1900, 0x194F }, { "LinearBIdeograms", 0x10080, 0x100FF },
    { "LinearBSyllabary", 0x10000, 0x1007F }, { "Malayalam", 0x0D00, 0x0D7F },
    { "MathematicalAlphanumericSymbols", 0x1D400, 0x1D7FF }, { "MathematicalOperators", 0x2200, 0x22FF },
    { "MiscellaneousMathematicalSymbols-A", 0x27C0, 0x27EF },
    { "MiscellaneousMathematicalSymbols-B", 0x2980, 0x29FF }, { "MiscellaneousSymbols", 0x2600, 0x26FF },
    { "MiscellaneousSymbolsandArrows", 0x2B00, 0x2BFF }, { "MiscellaneousTechnical", 0x2300, 0x23FF },
    { "ModifierToneLetters", 0xA700, 0xA71F }, { "Mongolian", 0x1800, 0x18AF },
    { "MusicalSymbols", 0x1D100, 0x1D1FF }, { "Myanmar", 0x1000, 0x109F }, { "NewTaiLue", 0x1980, 0x19DF },
    { "NumberForms", 0x2150, 0x218F }, { "Ogham", 0x1680, 0x169F }, { "OldItalic", 0x10300, 0x1032F },
    { "OldPersian", 0x103A0, 0x103DF }, { "OpticalCharacterRecognition", 0x2440, 0x245F },
    { "Oriya", 0x0B00, 0x0B7F }, { "Osmanya", 0x10480, 0x104AF }, { "PhoneticExtensions", 0x1D00, 0x1D7F },
    { "PhoneticExtensionsSupplement", 0x1D80, 0x1DBF }, { "PrivateUse", 0xE000, 0xF8FF },
    { "Runic", 0x16A0, 0x16FF }, { "Shavian", 0x10450, 0x1047F }, { "Sinhala", 0x0D80, 0x0DFF },
    { "SmallFormVariants", 0xFE50, 0xFE6F }, { "SpacingModifierLetters", 0x02B0, 0x02FF },
    { "Specials", 0xFFF0, 0xFFFF }, { "SuperscriptsandSubscripts", 0x2070, 0x209F },
    { "SupplementalArrows-A", 0x27F0, 0x27FF }, { "SupplementalArrows-B", 0x2900, 0x297F },
    { "SupplementalMathematicalOperators", 0x2A00, 0x2AFF }, { "SupplementalPunctuation", 0x2E00, 0x2E7F },
    { "SupplementaryPrivateUseArea-A", 0xF0000, 0xFFFFF }, { "SupplementaryPrivateUseArea-B", 0x100000, 0x10FFFF },
    { "SylotiNagri", 0xA800, 0xA82F }, { "Syriac", 0x0700, 0x074F }, { "Tagalog", 0x1700, 0x171F },
    { "Tagbanwa", 0x1760, 0x177F }, { "Tags", 0xE0000, 0xE007F }, { "TaiLe", 0x1950, 0x197F },
    { "TaiXuanJingSymbols", 0x1D300, 0x1D35F }, { "Tamil", 0x0B80, 0x0BFF }, { "Telugu", 0x0C00, 0x0C7F },
    { "Thaana", 0x0780, 0x07BF }, { "Thai", 0x0E00, 0x0E7F }, { "Tibetan", 0x0F00, 0x0FFF },
    { "Tifinagh", 0x2D30, 0x2D7F }, { "Ugaritic", 0x10380, 0x1039F },
    { "UnifiedCanadianAboriginalSyllabics", 0x1400, 0x167F }, { "VariationSelectors", 0xFE00, 0xFE0F },
    { "VariationSelectorsSupplement", 0xE0100, 0xE01EF }, { "VerticalForms", 0xFE10, 0xFE1F },
    { "YiRadicals", 0xA490, 0xA4CF }, { "YiSyllables", 0xA000, 0xA48F },
    { "YijingHexagramSymbols", 0x4DC0, 0x4DFF },
};
// Catches a row lost or added by accident. It does not check the order, so a new row must be
// placed by hand where strcmp expects it.
static_assert(sizeof(categoryBlocks) / sizeof(categoryBlocks[0]) == 142, "the block table has 142 rows");

// Finds a block by its exact, case-sensitive name without the "Is" prefix. The result points into
// the static table, so nobody has to free it; an unknown name gives null.
const CategoryBlock *findBlock(const char *name)
{
    int lo = 0;
    int hi = int(sizeof(categoryBlocks) / sizeof(categoryBlocks[0])) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = std::strcmp(name, categoryBlocks[mid].name);
        if (c == 0)
            return &categoryBlocks[mid];
        // strcmp compares bytes as the table order does: "CJKStrokes" comes before "Cherokee"
        // because 'J' is less than 'h'. A row sorted without regard to case could become
        // impossible to find.
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

// Mask of a one- or two-letter category name, 0 when there is none.
uint categoryMask(const char *name, int len)
{
    // The caller must pass a length of 1 or 2; the second letter is read only when the length is
    // not 1. "L" gives the union of the five letter categories, "Lu" just the uppercase bit, and
    // "Lx" gives 0.
    for (const CategoryName &c : categoryNames) {
        if (c.letter != name[0])
            continue;
        const int n = int(std::strlen(c.seconds));
        if (len == 1) {
            uint m = 0;
            for (int i = 0; i < n; ++i)
                m |= bitOf(c.first[i]);
            return m;
        }
        for (int i = 0; i < n; ++i) {
            if (c.seconds[i] == name[1])
                return bitOf(c.first[i]);
        }
        // Major letters are unique in the table, so once one has matched, an unknown second letter
        // ends the search.
        return 0;
    }
    return 0;
}

// The XML name-start characters below U+10000 beyond the word categories.
void addXmlNameRanges(ZvRegExpCharClass *cc)
{
    // The gaps are deliberate: 0xd7 and 0xf7, the multiplication and division signs, and 0x37e are
    // left out between neighbouring ranges.
    static const ushort ranges[][2] = { { 0xc0, 0xd6 },     { 0xd8, 0xf6 },     { 0xf8, 0x2ff },
                                        { 0x370, 0x37d },   { 0x37f, 0x1fff },  { 0x200c, 0x200d },
                                        { 0x2070, 0x218f }, { 0x2c00, 0x2fef }, { 0x3001, 0xd7ff },
                                        { 0xf900, 0xfdcf }, { 0xfdf0, 0xfffd } };
    for (const auto &r : ranges)
        cc->addRange(r[0], r[1]);
}

// Tells whether a character has a meaning of its own in the compiled language and needs a
// backslash to stand for itself.
bool isSpecial(ushort c)
{
    // strchr also finds the string's terminator, so without the last test a null character would
    // count as special. The first test keeps wider characters from being cut down to a byte that
    // happens to be in the list.
    return c < 256 && std::strchr("$()*+.?[\\]^{|}", int(c)) != nullptr && c != 0;
}

} // namespace

// ---- conversions ----

ZvString ZvRegExp::escape(const ZvString &str)
{
    ZvString quoted;
    const int count = str.length();
    // The worst case is that each character needs a backslash. "a.b*" becomes "a\.b\*", six
    // characters from four.
    quoted.reserve(count * 2);
    const ZvChar *uc = str.unicode();
    for (int i = 0; i < count; ++i) {
        if (isSpecial(uc[i].unicode()))
            quoted.append(ZvChar('\\'));
        quoted.append(uc[i]);
    }
    return quoted;
}

namespace VelaPrivate {

// Translates in one pass, carrying a single piece of state from one character to the next. Each
// case other than the backslash must reset isEscaping, or a backslash would also affect a later
// character.
ZvString wildcardToRegExp(const ZvString &wc, bool enableEscaping)
{
    const int wclen = wc.length();
    ZvString rx;
    int i = 0;
    bool isEscaping = false; // the previous character was a backslash
    const ZvChar *w = wc.unicode();
    const ZvLatin1String twoBackslashes("\\\\");

    while (i < wclen) {
        const ZvChar c = w[i++];
        switch (c.unicode()) {
        case '\\':
            // With escaping on, the backslash is held back until the next character shows its
            // role. "\*" gives "\*", a literal star, while in "a\b" it turns out to be an ordinary
            // character and the result is "a\\b".
            if (enableEscaping) {
                if (isEscaping)
                    rx += twoBackslashes;
                // A trailing backslash has nothing to escape: it is literal.
                if (i == wclen)
                    rx += twoBackslashes;
            } else {
                rx += twoBackslashes;
            }
            isEscaping = true;
            break;
        case '*':
            if (isEscaping) {
                rx += ZvLatin1String("\\*");
            } else {
                rx += ZvLatin1String(".*");
                // A run of stars matches what one star matches; each more
                // would only add a loop for the matcher to follow.
                while (i < wclen && w[i] == ZvChar('*'))
                    ++i;
            }
            isEscaping = false;
            break;
        case '?':
            rx += isEscaping ? ZvLatin1String("\\?") : ZvLatin1String(".");
            isEscaping = false;
            break;
        // These are ordinary characters in a wildcard but operators in the compiled language, so
        // they get a backslash. A held-back backslash before them is a literal one and is written
        // first: with escaping on, "\." becomes "\\\.".
        case '$': case '(': case ')': case '+': case '.': case '^': case '{': case '|': case '}':
            if (isEscaping)
                rx += twoBackslashes;
            rx += ZvChar('\\');
            rx += c;
            isEscaping = false;
            break;
        case '[':
            if (isEscaping) {
                rx += ZvLatin1String("\\[");
            } else {
                // The set is copied almost as it stands, since both languages write sets alike.
                // Without this inner loop, a '*' or '?' inside the brackets would be translated as
                // a wildcard.
                rx += c;
                if (i < wclen && w[i] == ZvChar('^'))
                    rx += w[i++];
                if (i < wclen) {
                    // A ']' right after the opening, or after '^', is a member and not the end.
                    // "[]a]" is therefore copied whole, and the tokenizer reads it by the same
                    // rule.
                    if (w[i] == ZvChar(']'))
                        rx += w[i++];
                    // Stops in front of the closing bracket, which the outer loop then writes
                    // through its own case. If there is none, the output stays open as well and
                    // the tokenizer reports it.
                    while (i < wclen && w[i] != ZvChar(']')) {
                        // A backslash in a wildcard set is a plain member, but the tokenizer would
                        // take it as the start of an escape, so it is doubled.
                        if (w[i] == ZvChar('\\'))
                            rx += ZvChar('\\');
                        rx += w[i++];
                    }
                }
            }
            isEscaping = false;
            break;
        case ']':
            rx += isEscaping ? ZvLatin1String("\\]") : ZvLatin1String("]");
            isEscaping = false;
            break;
        default:
            // The held-back backslash did not precede a wildcard character, so it is written now
            // as a literal one, ahead of the character itself.
            if (isEscaping)
                rx += twoBackslashes;
            rx += c;
            isEscaping = false;
        }
    }
    return rx;
}

// Brings the wildcard and literal syntaxes into the form that nextToken() reads. Any other syntax
// is already in that form and passes through unchanged.
ZvString toCanonicalPattern(const ZvString &pattern, ZvRegExp::PatternSyntax syntax)
{
    switch (syntax) {
    case ZvRegExp::PlainWildcard:
        return wildcardToRegExp(pattern, false);
    case ZvRegExp::EscapingWildcard:
        return wildcardToRegExp(pattern, true);
    case ZvRegExp::LiteralText:
        return ZvRegExp::escape(pattern);
    default:
        return pattern;
    }
}

} // namespace VelaPrivate

// ---- character classes ----

ZvRegExpCharClass::ZvRegExpCharClass() : categories(0), negated(false)
{
    // Infinity in a bucket means that no character whose code falls there modulo NumBadChars has
    // been added, which lets contains() answer without looking further. An empty class starts with
    // that in all buckets.
    for (int i = 0; i < NumBadChars; ++i)
        firstOccurrence[i] = Infinity;
}

// Empties the class for the next token. The buckets keep their old values: for contains() a
// leftover 0 only means a scan that finds nothing, while a wrong Infinity would hide a member.
void ZvRegExpCharClass::clear()
{
    categories = 0;
    ranges.resize(0);
    negated = false;
}

void ZvRegExpCharClass::setNegative(bool negative)
{
    negated = negative;
    // A negated class can match characters from any bucket, so none may go on claiming that its
    // characters are absent.
    for (int i = 0; i < NumBadChars; ++i)
        firstOccurrence[i] = 0;
}

void ZvRegExpCharClass::addCategories(uint cats)
{
    // The mask drops bits that stand for no category. Calls accumulate, so "[\d\s]" ends up with
    // the union of both.
    categories |= cats & AllCategories;
    // The members of a category are scattered over the whole character range, so all buckets are
    // opened. Otherwise contains() would return before it reached the category test.
    for (int i = 0; i < NumBadChars; ++i)
        firstOccurrence[i] = 0;
}

void ZvRegExpCharClass::addRange(ushort from, ushort to)
{
    // Reversed bounds are accepted and swapped: "[z-a]" means the same as "[a-z]". The length and
    // the bucket loop below rely on from being the lower end.
    if (from > to) {
        const ushort t = from;
        from = to;
        to = t;
    }
    // Stored as start and length, with both ends counted: 'a' to 'z' gives a length of 26. The
    // arithmetic is done in int because the full range has 65536 members, one more than a ushort
    // can hold.
    ranges.append(ZvRegExpClassRange { from, int(to) - int(from) + 1 });
    // Up to NumBadChars characters, just the buckets they fall into are opened. With 64 buckets,
    // the range 62 to 65 opens 62, 63, 0 and 1. A longer range touches every bucket, so the loop
    // is not needed.
    if (int(to) - int(from) < NumBadChars) {
        // Buckets wrap around past 63.
        for (int i = from % NumBadChars; ; i = (i + 1) % NumBadChars) {
            firstOccurrence[i] = 0;
            if (i == to % NumBadChars)
                break;
        }
    } else {
        for (int i = 0; i < NumBadChars; ++i)
            firstOccurrence[i] = 0;
    }
}

bool ZvRegExpCharClass::contains(ushort ch) const
{
    // The quick way out: an untouched bucket proves that neither a category nor a range can hold
    // the character. An open bucket proves nothing, and the full test follows.
    if (firstOccurrence[ch % NumBadChars] == Infinity)
        return negated;
    if (categories != 0 && (categories & (1u << uint(ZvChar::category(ch)))) != 0)
        return !negated;
    const int count = ranges.size();
    const ZvRegExpClassRange *spans = ranges.constData();
    for (int i = 0; i < count; ++i) {
        // One comparison checks both ends. A character below the start gives a negative
        // difference, which turns into a huge unsigned value and fails the test.
        if (uint(ch - spans[i].from) < uint(spans[i].len))
            return !negated;
    }
    return negated;
}

// ---- tokenizer ----

void ZvRegExpEngine::recordError(const char *msg)
{
    // Only the first message is kept, as later ones are often consequences of it. Nothing is
    // thrown and tokenizing goes on, so callers still have to return a usable token after
    // reporting.
    if (errorText.isEmpty())
        errorText = ZvString::fromLatin1(msg);
}

int ZvRegExpEngine::nextCharacter()
{
    // The end is reported as -1, which no character can equal, and the position stays at the
    // length. Reading past the end can therefore be repeated without harm.
    return (m_readPosition == m_patternLength) ? -1 : m_patternText[m_readPosition++].unicode();
}

void ZvRegExpEngine::openPattern(const ZvChar *text, int length)
{
    m_patternText = text;
    m_tokenPosition = 0;
    m_readPosition = 0;
    m_patternLength = length;
    // Primes the single character of lookahead. nextCharacter() uses the text, position and
    // length, so this has to follow their assignment.
    m_currentChar = nextCharacter();
    m_workingClass = new ZvRegExpCharClass;
    ZV_CHECK_PTR(m_workingClass);
    m_repeatMin = 0;
    m_repeatMax = 0;
    errorText = ZvString();
}

// Past a limit: the rest of the pattern is consumed without building
// anything, so that nothing recurses further.
void ZvRegExpEngine::skipRest()
{
    m_readPosition = m_patternLength;
    m_currentChar = -1;
    m_currentToken = Tok_Eos;
}

// Reads the rest of an escape, with m_currentChar already on the character after the backslash.
// Literals and back references come back with their value packed into the token; classes are added
// to m_workingClass, so the same code serves inside and outside brackets.
int ZvRegExpEngine::readEscape()
{
    // The letters and backTab run in parallel: the index found in one selects the control
    // character in the other.
    static const char tab[] = "afnrtv";
    static const int backTab[] = { '\a', '\f', '\n', '\r', '\t', '\v' };

    const int prevCh = m_currentChar;
    if (prevCh == -1) {
        recordError("unexpected end");
        return Tok_Char | '\\';
    }
    m_currentChar = nextCharacter();
    // Characters beyond Latin-1 have no escape meaning and stand for themselves. Leaving here also
    // keeps them away from strchr, which looks at a single byte.
    if ((prevCh & ~0xff) != 0)
        return Tok_Char | prevCh;
    // Must come before the strchr call, which would find the terminator at index 6, one past the
    // last entry of backTab.
    if (prevCh == 0)
        return Tok_Char | 0;
    if (const char *p = std::strchr(tab, prevCh))
        return Tok_Char | backTab[p - tab];

    switch (prevCh) {
    case '0': {
        int val = 0;
        // Up to three octal digits may follow the 0: "\0101" gives 1*64 + 0*8 + 1 = 65, the letter
        // A. Three digits can reach 511, hence the check against 255 after the loop.
        for (int i = 0; i < 3; ++i) {
            if (m_currentChar >= '0' && m_currentChar <= '7')
                val = (val << 3) | (m_currentChar - '0');
            else
                break;
            m_currentChar = nextCharacter();
        }
        if ((val & ~0377) != 0)
            recordError("invalid octal value");
        return Tok_Char | val;
    }
    case 'B':
        return Tok_NonWord;
    case 'D':
        m_workingClass->addCategories(AllCategories ^ bitOf(ZvChar::Number_DecimalDigit));
        return Tok_CharClass;
    case 'S':
        // The complement of \s. Control characters are excluded as a category because some of them
        // are space; the ranges then put back the others, leaving out 0x09 to 0x0d and 0x85,
        // exactly those that \s adds.
        m_workingClass->addCategories(AllCategories ^ (SpaceCategories | bitOf(ZvChar::Other_Control)));
        m_workingClass->addRange(0x0000, 0x0008);
        m_workingClass->addRange(0x000e, 0x001f);
        m_workingClass->addRange(0x007f, 0x0084);
        m_workingClass->addRange(0x0086, 0x009f);
        return Tok_CharClass;
    case 'W':
        // Connector punctuation is excluded as a whole in order to keep out the underscore, which
        // \w matches. The characters added below are given by code, and 0x5f is not among them.
        m_workingClass->addCategories(AllCategories ^ (WordCategories | bitOf(ZvChar::Punctuation_Connector)));
        m_workingClass->addRange(0x203f, 0x2040);
        m_workingClass->addSingleton(0x2040);
        m_workingClass->addSingleton(0x2054);
        m_workingClass->addSingleton(0x30fb);
        m_workingClass->addRange(0xfe33, 0xfe34);
        m_workingClass->addRange(0xfe4d, 0xfe4f);
        m_workingClass->addSingleton(0xff3f);
        m_workingClass->addSingleton(0xff65);
        return Tok_CharClass;
    case 'I':
    case 'C':
    case 'i':
    case 'c':
        // Without the schema extensions these letters have no special meaning, and the code after
        // the switch returns them as literals.
        if (!xmlSchemaExtensions)
            break;
        // The capital forms add the same members as the small ones and differ only in the flipped
        // sign of the class.
        if (prevCh == 'I' || prevCh == 'C')
            m_workingClass->setNegative(!m_workingClass->negative());
        m_workingClass->addCategories(WordCategories);
        if (prevCh == 'c' || prevCh == 'C') {
            m_workingClass->addSingleton('-');
            m_workingClass->addSingleton('.');
            m_workingClass->addSingleton(0xb7);
            m_workingClass->addRange('0', '9');
        }
        m_workingClass->addSingleton(':');
        m_workingClass->addSingleton('_');
        m_workingClass->addRange('A', 'Z');
        m_workingClass->addRange('a', 'z');
        addXmlNameRanges(m_workingClass);
        if (prevCh == 'c' || prevCh == 'C') {
            m_workingClass->addRange(0x0300, 0x036f);
            m_workingClass->addRange(0x203f, 0x2040);
        }
        return Tok_CharClass;
    case 'P':
    case 'p': {
        if (!xmlSchemaExtensions)
            break;
        // Flipping instead of setting the sign lets "[^\P{L}]" cancel out to the letters.
        if (prevCh == 'P')
            m_workingClass->setNegative(!m_workingClass->negative());
        if (m_currentChar != '{') {
            recordError("bad char class syntax");
            return Tok_CharClass;
        }
        ZvByteArray name;
        m_currentChar = nextCharacter();
        // The name runs up to the closing brace. Testing for -1 as well is what ends the loop when
        // the brace is absent.
        while (m_currentChar != '}' && m_currentChar != -1) {
            name.append(char(m_currentChar & 0xff));
            m_currentChar = nextCharacter();
        }
        if (m_currentChar == -1) {
            recordError("unexpected end");
            return Tok_CharClass;
        }
        m_currentChar = nextCharacter();
        const int len = name.size();
        // The length picks the table: one or two letters name a category, as in \p{Lu}, and longer
        // names must start with "Is" and name a block, as in \p{IsGreek}.
        if (len == 1 || len == 2) {
            const uint mask = categoryMask(name.constData(), len);
            if (mask)
                m_workingClass->addCategories(mask);
            else
                recordError("invalid category");
        } else if (len > 2 && name.constData()[0] == 'I' && name.constData()[1] == 's') {
            // Block names have at most 39 characters.
            char blockName[40] = {};
            const CategoryBlock *block = nullptr;
            // The strict comparison leaves at least one zero byte of the buffer in place as the
            // terminator. A longer name cannot be in the table and is reported like an unknown
            // one.
            if (len - 2 < int(sizeof(blockName))) {
                std::memcpy(blockName, name.constData() + 2, size_t(len - 2));
                block = findBlock(blockName);
            }
            // A class holds 16-bit characters, so a known block above 0xFFFF, such as "Gothic", is
            // accepted without an error but adds no members.
            if (!block)
                recordError("invalid category");
            else if (block->last <= 0xffff)
                m_workingClass->addRange(ushort(block->first), ushort(block->last));
        } else {
            recordError("invalid category");
        }
        return Tok_CharClass;
    }
    case 'b':
        return Tok_Word;
    case 'd':
        m_workingClass->addCategories(bitOf(ZvChar::Number_DecimalDigit));
        return Tok_CharClass;
    case 's':
        m_workingClass->addCategories(SpaceCategories);
        m_workingClass->addRange(0x0009, 0x000d);
        m_workingClass->addSingleton(0x0085);
        return Tok_CharClass;
    case 'w':
        m_workingClass->addCategories(WordCategories);
        m_workingClass->addSingleton(0x005f);
        return Tok_CharClass;
    case 'x': {
        int val = 0;
        // Takes at most four hex digits, so the value fits 16 bits, and stops at the first other
        // character: "\x41g" is the letter A followed by g. With no digit at all the result is
        // character 0.
        for (int i = 0; i < 4; ++i) {
            // The end marker has to be caught before the cast to unsigned, which would turn it
            // into a huge code point.
            if (m_currentChar < 0)
                break;
            const uint low = ZvChar::toLower(uint(m_currentChar));
            if (low >= '0' && low <= '9')
                val = (val << 4) | int(low - '0');
            else if (low >= 'a' && low <= 'f')
                val = (val << 4) | int(low - 'a' + 10);
            else
                break;
            m_currentChar = nextCharacter();
        }
        return Tok_Char | val;
    }
    default:
        break;
    }
    // A digit other than 0 starts a back reference and takes all the decimal digits that follow,
    // so "\12" refers to group 12. Octal values need the leading 0.
    if (prevCh >= '1' && prevCh <= '9') {
        int val = prevCh - '0';
        while (m_currentChar >= '0' && m_currentChar <= '9') {
            // Reducing at each step keeps the number within 16 bits, so a long run of digits can
            // neither overflow the int nor spill into the token's flag bits.
            val = (val * 10 + (m_currentChar - '0')) % 65536;
            m_currentChar = nextCharacter();
        }
        return Tok_BackRef | val;
    }
    return Tok_Char | prevCh;
}

// Reads one bound of an interval and returns def when no digit is there. This is how "{3,}" gets
// an unbounded maximum and "{,5}" a minimum of 0.
int ZvRegExpEngine::readRepeatCount(int def)
{
    if (m_currentChar >= '0' && m_currentChar <= '9') {
        int rep = 0;
        do {
            rep = 10 * rep + m_currentChar - '0';
            // Checked after each digit, so the number is caught soon after it passes 1024 and long
            // before it could overflow. The loop still consumes the remaining digits, leaving the
            // reader at the ',' or '}'.
            if (rep > 1024) {
                recordError("bad repetition syntax");
                rep = def;
            }
            m_currentChar = nextCharacter();
        } while (m_currentChar >= '0' && m_currentChar <= '9');
        return rep;
    }
    return def;
}

// Returns the next token and leaves its details in members: the working class for Tok_CharClass,
// the repeat bounds for Tok_Quantifier. The next call overwrites them, so the caller must use or
// copy them first.
int ZvRegExpEngine::nextToken()
{
    // The read position is already one past the lookahead character, which begins this token. At
    // the end of the pattern nothing was read ahead, so that case sets the position again without
    // the subtraction.
    m_tokenPosition = m_readPosition - 1;
    m_workingClass->clear();
    m_repeatMin = 0;
    m_repeatMax = 0;
    const int prevCh = m_currentChar;
    m_currentChar = nextCharacter();

    switch (prevCh) {
    case -1:
        m_tokenPosition = m_readPosition;
        return Tok_Eos;
    case '$':
        return Tok_Dollar;
    case '(':
        if (m_currentChar == '?') {
            m_currentChar = nextCharacter();
            // Both the kind and the character after it are consumed, so the lookahead is on the
            // first character of the group's content. A pattern ending in "(?" gives -1 here and
            // reaches the default case.
            const int kind = m_currentChar;
            m_currentChar = nextCharacter();
            switch (kind) {
            case ':':
                return Tok_MagicLeftParen;
            case '=':
                return Tok_PosLookahead;
            case '!':
                return Tok_NegLookahead;
            case '<':
                recordError("lookbehinds not supported, see VELABUG-2371");
                // An opening token is returned even after an error, so the group's closing
                // parenthesis still has a partner.
                return Tok_MagicLeftParen;
            default:
                recordError("bad lookahead syntax");
                return Tok_MagicLeftParen;
            }
        }
        return Tok_LeftParen;
    case ')':
        return Tok_RightParen;
    case '*':
        m_repeatMin = 0;
        m_repeatMax = UnboundedRep;
        return Tok_Quantifier;
    case '+':
        m_repeatMin = 1;
        m_repeatMax = UnboundedRep;
        return Tok_Quantifier;
    case '.':
        // An empty class that is negated matches every character, newline included.
        m_workingClass->setNegative(true);
        return Tok_CharClass;
    case '?':
        m_repeatMin = 0;
        m_repeatMax = 1;
        return Tok_Quantifier;
    case '[': {
        if (m_currentChar == '^') {
            m_workingClass->setNegative(true);
            m_currentChar = nextCharacter();
        }
        // prev holds the last literal until it is known whether a '-' follows; charPending says
        // that it has not been added yet, rangePending that its '-' has been read. For "a-z", a
        // waits, the dash marks a range, and z completes it.
        int prev = 0;
        bool charPending = false;
        bool rangePending = false;
        // The body runs before the first test for ']', which makes a leading ']' a member: "[]a]"
        // holds ']' and 'a'.
        do {
            // A dash forms a range only after a waiting literal. In "[-a]" it comes first, and in
            // "[a-z-9]" the second dash follows a completed range, so both are ordinary members.
            if (m_currentChar == '-' && charPending && !rangePending) {
                rangePending = true;
                m_currentChar = nextCharacter();
                if (m_currentChar == -1) {
                    m_workingClass->addSingleton('-');
                    m_workingClass->addSingleton(ushort(prev));
                    recordError("unexpected end");
                    return Tok_CharClass;
                }
                if (m_currentChar == ']')
                    break;
            } else {
                if (charPending && !rangePending) {
                    m_workingClass->addSingleton(ushort(prev));
                    charPending = false;
                }
                if (m_currentChar == -1)
                    break;
                int tok;
                if (m_currentChar == '\\') {
                    m_currentChar = nextCharacter();
                    tok = readEscape();
                } else {
                    tok = Tok_Char | m_currentChar;
                    m_currentChar = nextCharacter();
                }
                // readEscape() has already added the members to the working class. A range cannot
                // end in a class, so in "[a-\d]" the a and the dash are added as single
                // characters.
                if (tok == Tok_CharClass) {
                    if (rangePending) {
                        m_workingClass->addSingleton('-');
                        m_workingClass->addSingleton(ushort(prev));
                        charPending = false;
                        rangePending = false;
                    }
                } else if ((tok & Tok_Char) != 0) {
                    if (rangePending) {
                        m_workingClass->addRange(ushort(prev), ushort(tok ^ Tok_Char));
                        charPending = false;
                        rangePending = false;
                    } else {
                        prev = tok ^ Tok_Char;
                        charPending = true;
                    }
                } else {
                    // Word boundaries and back references match no single character and therefore
                    // cannot be members of a set.
                    recordError("bad char class syntax");
                }
            }
        } while (m_currentChar != ']' && m_currentChar != -1);

        // Reached with a range still open for "[a-]": the dash is literal, and the waiting a is
        // added by the test below.
        if (rangePending)
            m_workingClass->addSingleton('-');
        if (charPending)
            m_workingClass->addSingleton(ushort(prev));

        if (m_currentChar == -1)
            recordError("unexpected end");
        else
            m_currentChar = nextCharacter();
        return Tok_CharClass;
    }
    case '\\':
        return readEscape();
    case ']':
        recordError("missing left delim");
        return Tok_Char | ']';
    case '^':
        return Tok_Caret;
    case '{':
        // Without a comma both bounds are equal: "{3}" gives 3 and 3, "{2,5}" gives 2 and 5. The
        // minimum must be read first, since the interval check compares the maximum with it.
        m_repeatMin = readRepeatCount(0);
        m_repeatMax = m_repeatMin;
        if (m_currentChar == ',') {
            m_currentChar = nextCharacter();
            m_repeatMax = readRepeatCount(UnboundedRep);
            if (m_repeatMax < m_repeatMin)
                recordError("invalid interval");
        }
        if (m_currentChar != '}')
            recordError("bad repetition syntax");
        m_currentChar = nextCharacter();
        return Tok_Quantifier;
    case '|':
        return Tok_Bar;
    case '}':
        recordError("missing left delim");
        return Tok_Char | '}';
    default:
        // Everything else stands for itself, with the character code in the low bits of the token.
        return Tok_Char | prevCh;
    }
}
