// What the reductions of the XML grammar do: the XML declaration, tags and
// attributes with their namespaces, character data and references, comments
// and processing instructions. The DTD is zvxmlstreamdtd.cpp.
#include "codecs/zvtextcodec.h"
#include "serialization/zvxmlcharclasses_p.h"
#include "serialization/zvxmlstreamgrammar_p.h"
#include "serialization/zvxmlstreamreader_p.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

using namespace ZvXmlGrammar;

namespace {

const char XmlNamespace[] = "http://www.w3.org/XML/1998/namespace";
const char XmlnsNamespace[] = "http://www.w3.org/2000/xmlns/";

// Binary search: the ranges must be sorted and must not overlap. lower_bound finds the first range
// whose last is not below c, and c is inside it if its first is not above c. With 10-20 and 30-40,
// c = 25 lands on 30-40 and fails as 30 > 25; c = 50 reaches end, which is tested before r is
// read.
bool inRanges(const ZvXmlCharRange *ranges, int count, ushort c) noexcept
{
    const ZvXmlCharRange *end = ranges + count;
    const ZvXmlCharRange *r =
        std::lower_bound(ranges, end, c, [](const ZvXmlCharRange &range, ushort v) { return range.last < v; });
    return r != end && r->first <= c;
}

bool isLatinLetter(ushort c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(ushort c) noexcept
{
    return c >= '0' && c <= '9';
}

// A processing-instruction target that would be the XML declaration.
bool isXmlInAnyCase(ZvStringRef target)
{
    // Setting bit 0x20 folds an ASCII capital to its small letter ('X' is 0x58, 'x' is 0x78). The
    // size is tested first so that the three at() calls stay inside the text.
    return target.size() == 3 && (target.at(0).unicode() | 0x20) == 'x' && (target.at(1).unicode() | 0x20) == 'm'
        && (target.at(2).unicode() | 0x20) == 'l';
}

} // namespace

namespace ZvXmlChars {

// Takes one UTF-16 unit, not a code point. Units below 0x80 are settled by the ASCII test, so the
// range tables decide for the others alone.
bool isLetter(ushort c) noexcept
{
    using namespace ZvXmlCharClasses;
    if (c < 0x80)
        return isLatinLetter(c);
    return inRanges(baseCharRanges, baseCharCount, c) || inRanges(ideographicRanges, ideographicCount, c);
}

bool isNameCharacter(ushort c) noexcept
{
    using namespace ZvXmlCharClasses;
    if (c < 0x80)
        return isLatinLetter(c) || isAsciiDigit(c) || c == '.' || c == '-' || c == '_' || c == ':';
    return isLetter(c) || inRanges(digitRanges, digitCount, c) || c == '.' || c == '-' || c == '_' || c == ':'
        || inRanges(combiningCharRanges, combiningCharCount, c) || inRanges(extenderRanges, extenderCount, c);
}

// A name without a colon. isNameCharacter would accept ':', but it is asked only about units from
// 0x80 up, so "a:b" fails in the ASCII branch. The first unit must also be a letter or '_': "_a1"
// passes, while "1a", "-a" and the empty text fail.
bool isNcName(ZvStringRef s) noexcept
{
    if (s.isEmpty())
        return false;
    const ZvChar *units = s.unicode();
    const ushort first = units[0].unicode();
    if (!isLetter(first) && first != '_')
        return false;
    for (int i = 0; i < s.size(); ++i) {
        const ushort c = units[i].unicode();
        // Most names are ASCII: decided here without the range tables.
        if (c < 0x80) {
            if (!isLatinLetter(c) && !isAsciiDigit(c) && c != '.' && c != '-' && c != '_')
                return false;
        } else if (!isNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

// Checks the form of the name, not whether a codec exists for it; processXmlDeclaration looks that
// up afterwards. "UTF-8" passes, "8bit" fails on its first unit, and the empty text fails.
bool isEncodingName(ZvStringRef s) noexcept
{
    if (s.isEmpty() || !isLatinLetter(s.at(0).unicode()))
        return false;
    for (int i = 1; i < s.size(); ++i) {
        const ushort c = s.at(i).unicode();
        if (!isLatinLetter(c) && !isAsciiDigit(c) && c != '.' && c != '_' && c != '-')
            return false;
    }
    return true;
}

// The empty text passes, since no unit in it is refused. Tab is not in the list although space, CR
// and LF are, and neither is the double quote.
bool isPublicId(ZvStringRef s) noexcept
{
    static const char extra[] = " \r\n-'()+,./:=?;!*#@$_%";
    for (int i = 0; i < s.size(); ++i) {
        const ushort c = s.at(i).unicode();
        if (isLatinLetter(c) || isAsciiDigit(c))
            continue;
        bool listed = false;
        for (const char *p = extra; *p && !listed; ++p)
            listed = c == uchar(*p);
        if (!listed)
            return false;
    }
    return true;
}

// Turns the digits of a character reference into a code point: "65" and "x41" (4 * 16 + 1) both
// give 65. Only a small 'x' selects base 16. No digits at all, as in "" or "x", is a failure, and
// *value is written only on success.
bool characterReferenceValue(ZvStringRef digits, uint *value) noexcept
{
    int i = 0;
    uint base = 10;
    if (digits.size() > 0 && digits.at(0) == ZvChar('x')) {
        base = 16;
        i = 1;
    }
    if (i >= digits.size())
        return false;
    uint v = 0;
    for (; i < digits.size(); ++i) {
        const ushort c = digits.at(i).unicode();
        uint d;
        if (isAsciiDigit(c))
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * base + d;
        // Tested after each digit, not once at the end: v is then at most 0x10ffff before the next
        // step, and 0x10ffff * 16 + 15 still fits in 32 bits. However many digits follow, the sum
        // cannot wrap round to a valid value; leading zeros do no harm.
        if (v > 0x10ffff)
            return false;
    }
    // Leaves out the control characters except tab, LF and CR, the surrogates 0xd800 to 0xdfff,
    // and 0xfffe and 0xffff. A reference to code point 0 therefore fails here, and
    // completeStartTag relies on unit 0 not occurring in a value.
    if (!(v == 9 || v == 10 || v == 13 || (v >= 0x20 && v <= 0xd7ff) || (v >= 0xe000 && v <= 0xfffd)
          || v >= 0x10000))
        return false;
    *value = v;
    return true;
}

} // namespace ZvXmlChars

void ZvXmlNameTable::reset()
{
    // A table that has its slots and no names is already in the state set up below. add() extends
    // m_units and m_names together, so no names also means no units.
    if (m_names.empty() && !m_slots.empty())
        return;
    m_units.clear();
    m_units.reserve(1024);
    m_names.clear();
    // A slot holds 0 when free, otherwise the index of an entry plus one. The number of slots must
    // stay a power of two, because grow() uses size - 1 as a mask.
    m_slots.assign(64, 0);
}

// Only the slots are rebuilt. Names keep their place in m_units, so ranges handed out earlier stay
// valid, and the hash kept in each entry saves reading the text again. Going from 64 to 128 slots,
// hash 70 moves from slot 6 to slot 70, or to the next free one after it.
void ZvXmlNameTable::grow()
{
    m_slots.assign(m_slots.size() * 2, 0);
    const size_t mask = m_slots.size() - 1;
    for (size_t k = 0; k < m_names.size(); ++k) {
        size_t slot = m_names[k].hash & mask;
        while (m_slots[slot])
            slot = (slot + 1) & mask;
        m_slots[slot] = int(k) + 1;
    }
}

// The caller passes the free slot that its probe for this hash ended on; it has to be filled
// before grow() runs, since growing changes every position. A length of -1 says that the table is
// full, and openTag() then puts the name in storage. With 64 slots the 33rd name triggers the
// growth, as 33 * 2 > 64.
ZvXmlRange ZvXmlNameTable::add(const ZvChar *name, int length, uint hash, size_t slot)
{
    // MaxUnits - length on the right, rather than a sum on the left, keeps the comparison from
    // overflowing for a long name.
    if (int(m_names.size()) >= MaxNames || m_units.size() > MaxUnits - length)
        return ZvXmlRange{ 0, -1 };
    const int position = m_units.size();
    m_units.append(name, length);
    m_slots[slot] = int(m_names.size()) + 1;
    m_names.push_back(Entry{ position, length, hash });
    // At most half full, so that a probe meets a free slot soon.
    if (m_names.size() * 2 > m_slots.size())
        grow();
    return ZvXmlRange{ position, length, true };
}

// storage is used as a stack whose live part ends at storageUsed. closeTag() only lowers that
// mark, so the text of a closed tag stays readable until the truncate here discards it. Callers
// get a position and length instead of a pointer because append may move the buffer.
ZvXmlRange ZvXmlStreamReaderPrivate::store(ZvStringRef value)
{
    storage.truncate(storageUsed);
    storage.append(value);
    const ZvXmlRange r{ storageUsed, value.size() };
    storageUsed += value.size();
    return r;
}

namespace {

struct ActionRules
{
    // Indexed by rule number. The constructor's acts() sets every entry to false before the loop
    // marks the listed ones, so a new case in documentAction has no effect until its number is
    // added there. The object is constexpr, so a number outside the array is a compile error.
    bool acts[RuleCount];
    constexpr ActionRules() : acts()
    {
        // Every case of documentAction's switch, in its order.
        for (int rule : { 0, 1, 11, 12, 10, 13, 14, 16, 17, 18, 19, 20, 21, 22, 37, 43, 68, 78, 83, 84, 88, 89,
                          90, 91, 92, 93, 94, 95, 102, 175, 239, 240, 241, 242, 243, 96, 97, 98, 99, 100, 101,
                          129, 130, 139, 140, 141, 176, 177, 213, 214, 142, 143, 178, 179, 215, 216, 144, 145,
                          146, 147, 180, 181, 182, 183, 217, 218, 219, 220, 247, 248, 173, 174, 229, 235, 236,
                          237, 238, 244, 259, 262, 263, 264, 265, 266, 267, 268, 272, 273 })
            acts[rule] = true;
    }
};
constexpr ActionRules actionRules;

} // namespace

// The parse step reduces the other rules without calling documentAction.
const bool *const zvXmlActionRules = actionRules.acts;

// Runs the action of one grammar rule. s points at the symbols of the rule's right side, and s[0]
// is also where the result is left, which is why many cases overwrite or lengthen it. Symbols are
// ranges in textBuffer, so an action may not shorten the buffer below a symbol that is still
// needed.
ZvXmlStreamReaderPrivate::Outcome ZvXmlStreamReaderPrivate::documentAction(int rule, ZvXmlSymbol *s)
{
    // A rule with a case here is listed in ActionRules above.
    using Reader = ZvXmlStreamReader;
    switch (rule) {
    case 0:
        type = Reader::TokenDocumentEnd;
        return Done;
    case 1:
        // The input ended where a document may end, but no start tag has been completed: text
        // holding nothing but comments, for example, is refused here.
        if (!rootSeen) {
            raiseWellFormedError(ZvString::fromLatin1("Start tag expected."));
            stackTop = 0;
            return Failed;
        }
        type = Reader::TokenDocumentEnd;
        return Done;
    case 11:
        if (scanKeyword(ZvLatin1String("version"), KwVersion, false))
            return Done;
        // A keyword that does not match is not an error in itself: Done hands the decision back to
        // the grammar. ranOut() answers only when the token is already invalid or the input
        // stopped.
        return (type == Reader::TokenInvalid || inputExhausted) ? ranOut() : Done;
    case 12:
        type = Reader::TokenDocumentStart;
        // The range has to be set before processXmlDeclaration(), which reads the version from
        // this member and the other pseudo attributes from attributeList.
        version = ZvXmlRange{ s[5].position, s[5].length };
        return processXmlDeclaration() ? Done : Failed;

    // DOCTYPE, internal subset and entity references.
    case 10:
    case 13:
    case 14:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 37:
    case 43:
    case 68:
    case 78:
    case 83:
    case 84:
    case 88:
    case 89:
    case 90:
    case 91:
    case 92:
    case 93:
    case 94:
    case 95:
    case 102:
    case 175:
    case 239:
    case 240:
    case 241:
    case 242:
    case 243:
        return dtdAction(rule, s);

    // Processing instructions, comments and CDATA sections.
    case 96: {
        const Outcome o = scanUntilMarker(ZvLatin1String("?>"));
        // Any other outcome goes back before the token is touched, so type and the ranges below
        // are set only once the closing marker is in textBuffer.
        if (o != Done)
            return o;
        type = Reader::TokenProcessingInstruction;
        piTarget = ZvXmlRange{ s[2].position, s[2].length };
        const int dataStart = s[3].position + s[3].length;
        // The data runs from behind the white space after the target to the two units of "?>". For
        // "<?a b?>" at position 0, dataStart is 3 + 1 = 4 and the length is 7 - 2 - 4 = 1, the
        // "b".
        piData = ZvXmlRange{ dataStart, textBuffer.size() - 2 - dataStart };
        const ZvStringRef target = symbolText(s[2]);
        if (isXmlInAnyCase(target)) {
            raiseWellFormedError(ZvString::fromLatin1("XML declaration not at start of document."));
            return Failed;
        }
        if (!ZvXmlChars::isNcName(target)) {
            raiseWellFormedError(
                ZvString::fromLatin1("%1 is an invalid processing instruction name.").arg(target.toString()));
            return Failed;
        }
        return Done;
    }
    case 97: {
        type = Reader::TokenProcessingInstruction;
        piTarget = ZvXmlRange{ s[2].position, s[2].length };
        const ZvStringRef target = symbolText(s[2]);
        if (isXmlInAnyCase(target)) {
            raiseWellFormedError(ZvString::fromLatin1("Invalid processing instruction name."));
            return Failed;
        }
        if (!ZvXmlChars::isNcName(target)) {
            raiseWellFormedError(
                ZvString::fromLatin1("%1 is an invalid processing instruction name.").arg(target.toString()));
            return Failed;
        }
        return Done;
    }
    case 98: {
        // A comment's '-' at hand starts none of the keywords: each of them
        // would take it and give it back, leaving all as it is.
        if (peekItem(0) == '-' && !inputExhausted)
            return Done;
        const Outcome o = dispatchKeywords({ { "ATTLIST", KwAttlist }, { "DOCTYPE", KwDoctype },
                                             { "ELEMENT", KwElement }, { "ENTITY", KwEntity },
                                             { "NOTATION", KwNotation } },
                                           true);
        // A pushed-back value of 0x10000 or more has a terminal in its upper half, as in
        // characterReference(): a keyword was recognised and waits to be read. Trying "[CDATA["
        // then would look past it, so that happens only when nothing was recognised.
        if (o != Done || (!pushback.empty() && pushback.back() >= 0x10000))
            return o;
        return dispatchKeywords({ { "[CDATA[", CdataOpen } }, false);
    }
    case 99:
        return scanUntilMarker(ZvLatin1String("--"));
    case 100:
        type = Reader::TokenComment;
        // Skips the four units of "<!--" and leaves out those and the three of "-->". For
        // "<!--ab-->" at position 0 this gives position 4 and length 9 - 7 = 2.
        text = ZvXmlRange{ s[0].position + 4, textBuffer.size() - s[0].position - 7 };
        return Done;
    case 101: {
        const Outcome o = scanUntilMarker(ZvLatin1String("]]>"));
        if (o != Done)
            return o;
        type = Reader::TokenCharacters;
        cdata = true;
        // A CDATA section counts as text that is not white space, even when it holds only blanks.
        whitespace = false;
        // The opening "<![CDATA[" has nine units and the closing "]]>" three. "<![CDATA[x]]>" has
        // 13, which leaves a length of 1 at position 9.
        text = ZvXmlRange{ s[0].position + 9, textBuffer.size() - s[0].position - 12 };
        return Done;
    }

    // Character data.
    case 129:
        whitespace = false;
        [[fallthrough]];
    case 130:
        // The first symbol has been taken before the scan starts, so a ']' there must already be
        // counted. When a scan is taken up again the count from before must survive, or a run of
        // brackets split between two pieces of input would be counted short.
        if (!resuming)
            closingBrackets = s[0].terminal == RightBracket ? 1 : 0;
        return scanCharacterData(s[0]);
    case 139:
        // With an empty buffer no characters token is set, and type stays as it was.
        if (!textBuffer.isEmpty()) {
            type = Reader::TokenCharacters;
            text = ZvXmlRange{ 0, textBuffer.size() };
        }
        return Done;

    // Literals and attribute values.
    case 140:
    case 141:
    case 176:
    case 177:
    case 213:
    case 214:
        // Starts an empty literal: a symbol of length 0 at the end of textBuffer, to which the
        // rules that join pieces add their lengths. From rule 213 on the literal is an attribute
        // value and is also noted by keepLastAttributeValue().
        s[0] = ZvXmlSymbol();
        s[0].position = textBuffer.size();
        if (rule >= 213)
            keepLastAttributeValue(s[0]);
        return Done;
    case 142:
    case 143:
    case 178:
    case 179:
    case 215:
    case 216:
        // Drops the symbol in front of the literal and keeps the literal's own range as the
        // result.
        s[0] = s[1];
        if (rule >= 215)
            keepLastAttributeValue(s[0]);
        return Done;
    case 144:
    case 145:
    case 146:
    case 147:
    case 180:
    case 181:
    case 182:
    case 183:
    case 217:
    case 218:
    case 219:
    case 220:
    case 247:
    case 248:
        // Adding the lengths is enough because the pieces lie next to each other in textBuffer.
        // characterReference() keeps this true by cutting its own text out of the buffer and
        // leaving a symbol of length 0.
        s[0].length += s[1].length;
        return Done;
    case 173:
        if (normaliseAttributeValues && s[0].length == 1)
            textBuffer.data()[s[0].position] = ZvChar(' ');
        return Done;
    case 174:
        return scanLiteralText(s[0]);

    // Tags.
    case 229:
        return collectAttribute(s[0], s[4]) ? Done : Failed;
    case 235:
        // The tag is opened as soon as its name is complete, before any attribute is read:
        // collectAttribute() and declareNamespace() need the element's name and the number of
        // bindings that belong to outer tags.
        openTag(textBuffer, s[1], isPlainName(textBuffer.constData() + s[1].position, s[1].length));
        if (!isQualifiedName(s[1])) {
            raiseWellFormedError(ZvString::fromLatin1("Invalid XML name."));
            return Failed;
        }
        return Done;
    case 236:
        emptyElementPending = true;
        [[fallthrough]];
    case 237:
        type = Reader::TokenElementStart;
        if (!completeStartTag())
            return Failed;
        // openTag() has already pushed this element, so a stack of one means an element at the top
        // level. If a root was seen before, this is a second one; hence rootSeen may be set only
        // after the test. Entity value mode is exempt.
        if (tagStack.size() == 1 && rootSeen && !entityValueMode) {
            raiseWellFormedError(ZvString::fromLatin1("Extra content at end of document."));
            return Failed;
        }
        rootSeen = true;
        return Done;
    case 238: {
        // Compared before closeTag() pops the entry that holds the name. The whole qualified name
        // counts, so "p:a" is not closed by "q:a" even when both prefixes have the same namespace.
        // An end tag without an open element is a mismatch too.
        const bool matches = !tagStack.empty()
            && textRef(s[2].position, s[2].length) == stored(tagStack.back().qualifiedName);
        type = Reader::TokenElementEnd;
        if (!tagStack.empty())
            closeTag();
        if (!matches) {
            raiseWellFormedError(ZvString::fromLatin1("Opening and ending tag mismatch."));
            return Failed;
        }
        return Done;
    }
    case 244:
        return characterReference(s[0], s[2]) ? Done : Failed;
    case 259:
        s[0].length += scanWhitespace();
        return (type == Reader::TokenInvalid || inputExhausted) ? ranOut() : Done;
    case 262: {
        // Every qualified name (elements, attributes, the DTD's names) is
        // checked where it ends; a prefix and its local part are names each.
        const Outcome o = scanName(s[0], true);
        if (o == Done && !isQualifiedName(s[0])) {
            raiseWellFormedError(ZvString::fromLatin1("Invalid XML name."));
            return Failed;
        }
        return o;
    }
    case 263:
        return scanName(s[0], false);
    case 264:
    case 265:
    case 266:
    case 267:
    case 268:
        return scanNameToken(s[0]);

    // System literals: the text between the quotes (rules 270 and 271 keep
    // this symbol as the literal's).
    case 272:
        return scanSystemLiteral(s[0], '\'');
    case 273:
        return scanSystemLiteral(s[0], '"');
    default:
        return Done;
    }
}

bool ZvXmlStreamReaderPrivate::isQualifiedName(const ZvXmlSymbol &s) const noexcept
{
    // s.prefix counts the prefix together with its colon and is 0 when there is none. A second
    // colon, as in "a:b:c", ends up in one of the two parts and makes it fail. namespaceProcessing
    // makes no difference here.
    return (!s.prefix || ZvXmlChars::isNcName(symbolPrefix(s))) && ZvXmlChars::isNcName(symbolText(s));
}

// Checks the version and then the pseudo attributes, which the grammar collected like those of a
// tag. The first problem ends the loop, and one error is raised at the end.
bool ZvXmlStreamReaderPrivate::processXmlDeclaration()
{
    ZvString message;
    const ZvStringRef versionText = textRef(version.position, version.length);
    if (versionText != ZvLatin1String("1.0")) {
        message = ZvString::fromLatin1(versionText.contains(ZvChar(' ')) ? "Invalid XML version string."
                                                                         : "Unsupported XML version.");
    }
    bool standaloneSeen = false;
    for (size_t i = 0; i < attributeList.size() && message.isEmpty(); ++i) {
        const ZvXmlPendingAttribute &a = attributeList[i];
        // A prefixed name gets an empty key, which matches neither known name and so ends as an
        // invalid attribute. "x:encoding" is not taken for "encoding".
        const ZvStringRef key = a.prefix.length ? ZvStringRef() : textRef(a.name.position, a.name.length);
        const ZvStringRef value = textRef(a.value.position, a.value.length);
        if (key == ZvLatin1String("encoding")) {
            if (standaloneSeen)
                message = ZvString::fromLatin1("The standalone pseudo attribute must appear after the encoding.");
            encoding = a.value;
            const ZvTextCodec *newCodec = nullptr;
            if (!ZvXmlChars::isEncodingName(value)) {
                message = ZvString::fromLatin1("%1 is an invalid encoding name.").arg(value.toString());
            } else if (!(newCodec = ZvTextCodec::codecForName(value.toString().toLatin1()))) {
                message = ZvString::fromLatin1("Encoding %1 is unsupported").arg(value.toString());
            } else if (message.isEmpty()) {
                // Reached only with a valid name, a known codec and no earlier complaint, so a
                // declaration that is refused for its order does not change how the input is
                // decoded.
                switchCodec(newCodec);
            }
        } else if (key == ZvLatin1String("standalone")) {
            standaloneSeen = true;
            if (value == ZvLatin1String("yes"))
                standalone = true;
            else if (value == ZvLatin1String("no"))
                standalone = false;
            else
                message = ZvString::fromLatin1("Standalone accepts only yes or no.");
        } else {
            message = ZvString::fromLatin1("Invalid attribute in XML declaration.");
        }
    }
    // Emptied on success and on failure alike; otherwise the pseudo attributes would turn up as
    // attributes of the first start tag.
    attributeList.clear();
    if (!message.isEmpty()) {
        raiseWellFormedError(message);
        return false;
    }
    return true;
}

bool ZvXmlStreamReaderPrivate::declareNamespace(bool prefixed, ZvStringRef local, ZvStringRef valueText)
{
    const ZvString illegal = ZvString::fromLatin1("Illegal namespace declaration.");
    // A declaration is an attribute: the same prefix twice in one tag is a
    // repeated attribute (an inner tag may bind it again).
    const ZvStringRef declared = prefixed ? local : ZvStringRef();
    // Bindings from bindingCount on were made by the tag being read; those before it belong to
    // outer elements and may be bound again. With no open tag the search covers them all.
    for (size_t i = tagStack.empty() ? 0 : size_t(tagStack.back().bindingCount); i < bindings.size(); ++i) {
        if (stored(bindings[i].prefix) == declared) {
            const ZvString attribute = prefixed ? ZvString::fromLatin1("xmlns:") + local.toString()
                                                : ZvString::fromLatin1("xmlns");
            raiseWellFormedError(ZvString::fromLatin1("Attribute '%1' redefined.").arg(attribute));
            return false;
        }
    }
    if (!prefixed) {
        if (valueText == ZvLatin1String(XmlnsNamespace) || valueText == ZvLatin1String(XmlNamespace)) {
            raiseWellFormedError(illegal);
            return false;
        }
        const ZvXmlRange uri = store(valueText);
        // The default namespace is bound to a prefix of length 0, for which nothing needs storing.
        // An empty value is accepted here: it binds the default to an empty namespace and so hides
        // an outer one.
        pushBinding(ZvXmlRange{ uri.position, 0 }, uri);
        return true;
    }
    const bool isXml = local == ZvLatin1String("xml");
    const bool isXmlUri = valueText == ZvLatin1String(XmlNamespace);
    // "xml" and its namespace go only with each other, "xmlns" and its namespace can't be bound at
    // all, and a prefix, unlike the default, can't be given an empty namespace.
    if ((isXml && !isXmlUri) || (isXmlUri && !isXml) || valueText == ZvLatin1String(XmlnsNamespace)
        || valueText.isEmpty() || local == ZvLatin1String("xmlns")) {
        raiseWellFormedError(illegal);
        return false;
    }
    // Both texts are stored after openTag() noted storageLength, so closeTag() releases them
    // together with the bindings that use them. The first range stays good when the second store()
    // moves the buffer.
    const ZvXmlRange boundPrefix = store(local);
    const ZvXmlRange uri = store(valueText);
    pushBinding(boundPrefix, uri);
    return true;
}

// Sorts an attribute into one of two places: with namespaceProcessing a declaration becomes a
// binding and does not appear among the attributes; anything else waits in attributeList. Prefixes
// are not resolved yet, as the declaration may come later in the same tag.
bool ZvXmlStreamReaderPrivate::collectAttribute(const ZvXmlSymbol &qname, const ZvXmlSymbol &value)
{
    const ZvStringRef prefixText = symbolPrefix(qname);
    const ZvStringRef local = symbolText(qname);
    const ZvStringRef valueText = symbolText(value);
    if (namespaceProcessing && !qname.prefix && local.size() == 5 && local == ZvLatin1String("xmlns"))
        return declareNamespace(false, local, valueText);
    if (namespaceProcessing && qname.prefix && prefixText.size() == 5 && prefixText == ZvLatin1String("xmlns"))
        return declareNamespace(true, local, valueText);
    ZvXmlPendingAttribute a = pendingAttribute(qname, value, &textBuffer, &textBuffer);
    if (const std::vector<int> *declared = attributesByElement.empty() ? nullptr : declaredAttributes(stored(qualifiedName))) {
        const ZvStringRef qualified = textRef(a.qualifiedName.position, a.qualifiedName.length);
        for (int index : *declared) {
            const ZvXmlAttributeDeclaration &d = attributeDeclarations[size_t(index)];
            if (d.qualifiedName != qualified)
                continue;
            if (!d.isCdata) {
                // Normalised in place, never longer: spaces (U+0020, and only
                // they) are dropped at both ends and each inner run becomes one.
                // Other white space here came from character references.
                ZvChar *data = textBuffer.data() + a.value.position;
                int out = 0;
                bool pendingSpace = false;
                for (int i = 0; i < a.value.length; ++i) {
                    if (data[i] == ZvChar(' ')) {
                        // A space is remembered, not written, and only once something precedes it;
                        // it is written when the next other unit comes. So "  a  b " becomes "a
                        // b": the leading spaces find out = 0 and the trailing one is never
                        // written. Each written space stands for at least one skipped, so out
                        // can't pass i.
                        pendingSpace = out > 0;
                        continue;
                    }
                    if (pendingSpace)
                        data[out++] = ZvChar(' ');
                    pendingSpace = false;
                    data[out++] = data[i];
                }
                // Only the range shrinks. textBuffer keeps its length, so the positions of other
                // symbols stay right.
                a.value.length = out;
            }
            break;
        }
    }
    attributeList.push_back(a);
    return true;
}

// bindingsByPrefix gives the innermost binding of each prefix, and shadowed links it to the one it
// hides, or is -1. If "p" is bound at index 3 and again at 7, the map says 7 and entry 7 remembers
// 3. defaultBinding repeats the map's entry for the empty prefix.
void ZvXmlStreamReaderPrivate::pushBinding(ZvXmlRange boundPrefix, ZvXmlRange uri)
{
    const int index = int(bindings.size());
    const std::u16string_view key = zvXmlUnits(stored(boundPrefix));
    int shadowed = -1;
    const auto it = bindingsByPrefix.find(key);
    if (it == bindingsByPrefix.end()) {
        bindingsByPrefix.emplace(std::u16string(key), index);
    } else {
        shadowed = it->second;
        it->second = index;
    }
    if (key.empty())
        defaultBinding = index;
    bindings.push_back(ZvXmlNamespaceBinding{ boundPrefix, uri, shadowed });
}

// Undoes pushBinding() from the last binding back, the order in which each shadowed index is the
// right one to restore. It reads the prefixes from storage, so it must run before another store()
// overwrites them.
void ZvXmlStreamReaderPrivate::dropBindings(size_t count)
{
    while (bindings.size() > count) {
        const ZvXmlNamespaceBinding &b = bindings.back();
        const auto it = bindingsByPrefix.find(zvXmlUnits(stored(b.prefix)));
        if (b.shadowed >= 0)
            it->second = b.shadowed;
        else
            bindingsByPrefix.erase(it);
        if (!b.prefix.length)
            defaultBinding = b.shadowed;
        bindings.pop_back();
    }
}

// Returns the innermost binding or null. The pointer is into the vector and does not outlast the
// next pushBinding().
const ZvXmlNamespaceBinding *ZvXmlStreamReaderPrivate::findBinding(ZvStringRef boundPrefix) const
{
    if (boundPrefix.isEmpty())
        return defaultBinding < 0 ? nullptr : &bindings[size_t(defaultBinding)];
    // With few bindings a scan from the end takes the place of hashing. It reads storage directly,
    // so the prefix of a binding must have been put there by store(), not in the name table.
    if (bindings.size() <= ScannedBindings) {
        // The innermost binding is the last one of the prefix.
        const int length = boundPrefix.size();
        const ZvChar *wanted = boundPrefix.unicode();
        const ZvChar *units = storage.constData();
        for (size_t k = bindings.size(); k-- > 0;) {
            const ZvXmlRange p = bindings[k].prefix;
            if (p.length == length && std::memcmp(units + p.position, wanted, size_t(length) * sizeof(ZvChar)) == 0)
                return &bindings[k];
        }
        return nullptr;
    }
    const auto it = bindingsByPrefix.find(zvXmlUnits(boundPrefix));
    return it == bindingsByPrefix.end() ? nullptr : &bindings[size_t(it->second)];
}

ZvXmlRange ZvXmlStreamReaderPrivate::prefixNamespace(ZvStringRef prefixText, bool *ok)
{
    *ok = true;
    if (const ZvXmlNamespaceBinding *b = findBinding(prefixText))
        return b->namespaceUri;
    // An unknown prefix is an error only with namespace processing. Without it, or for an empty
    // prefix, the result is an empty range and *ok stays true.
    if (namespaceProcessing && !prefixText.isEmpty()) {
        raiseWellFormedError(ZvString::fromLatin1("Namespace prefix '%1' not declared").arg(prefixText.toString()));
        *ok = false;
    }
    return ZvXmlRange();
}

void ZvXmlStreamReaderPrivate::openTag(const ZvString &buffer, const ZvXmlSymbol &qname, bool plainName)
{
    ZvXmlTag tag;
    // Both marks are taken before this tag stores anything, so that closeTag() can return to them:
    // the name itself may go to storage below, and the tag's bindings follow it.
    tag.bindingCount = int(bindings.size());
    tag.storageLength = storageUsed;
    tag.plainName = plainName;
    tag.qualifiedName = nameTable.intern(buffer.constData() + qname.position, qname.length);
    if (tag.qualifiedName.length < 0)
        tag.qualifiedName = store(ZvStringRef(&buffer, qname.position, qname.length));
    const bool held = tag.qualifiedName.inNameTable;
    // The parts are ranges inside the stored qualified name, not copies. For "a:b" stored at 10,
    // qname.prefix is 2: the prefix is at 10 with length 1 and the name at 12 with length 1. Both
    // must carry the same inNameTable flag as the whole, or they would be looked up in the wrong
    // buffer.
    tag.prefix = ZvXmlRange{ tag.qualifiedName.position, qname.prefix ? qname.prefix - 1 : 0, held };
    tag.name = ZvXmlRange{ tag.qualifiedName.position + qname.prefix, qname.length - qname.prefix, held };
    tagStack.push_back(tag);
    normaliseAttributeValues = true;
    qualifiedName = tag.qualifiedName;
    name = tag.name;
    prefix = tag.prefix;
    namespaceUri = ZvXmlRange();
}

// Needs an open tag. The current names are set from the tag for the end-element token before it is
// popped; tag is a reference, so the pop comes after its last use.
void ZvXmlStreamReaderPrivate::closeTag()
{
    const ZvXmlTag &tag = tagStack.back();
    qualifiedName = tag.qualifiedName;
    name = tag.name;
    namespaceUri = tag.namespaceUri;
    prefix = tag.prefix;
    if (bindings.size() > size_t(tag.bindingCount))
        dropBindings(size_t(tag.bindingCount));
    // Lowers the mark without cutting the text, so names that lie in storage can still be read for
    // the end-element token until the next store().
    storageUsed = tag.storageLength;
    tagStack.pop_back();
    if (tagStack.empty())
        rootClosed = true;
}

// Runs when the whole tag has been read, because an element or attribute may use a prefix declared
// further on in it. The order is fixed: declared namespace defaults first, then the element's
// namespace, then the attributes', and last the declared default attributes. Each way out leaves
// attributeList empty for the next tag.
bool ZvXmlStreamReaderPrivate::completeStartTag()
{
    bool ok;
    const std::vector<int> *declared = attributesByElement.empty() ? nullptr : declaredAttributes(stored(qualifiedName));
    if (declared && namespaceProcessing) {
        // Declared namespace defaults the tag does not write itself.
        const size_t firstBinding = size_t(tagStack.back().bindingCount);
        for (int index : *declared) {
            const ZvXmlAttributeDeclaration &d = attributeDeclarations[size_t(index)];
            if (!d.isNamespaceDeclaration || d.defaultValue.isNull())
                continue;
            const bool prefixed = !d.prefix.isEmpty();
            const ZvStringRef boundPrefix = prefixed ? ZvStringRef(&d.name) : ZvStringRef(&d.prefix);
            bool written = false;
            // Looks only at this tag's own bindings. One of an outer element does not count as
            // written here, so the default is declared again and hides it.
            for (size_t i = firstBinding; i < bindings.size() && !written; ++i)
                written = stored(bindings[i].prefix) == boundPrefix;
            if (!written && !declareNamespace(prefixed, ZvStringRef(&d.name), ZvStringRef(&d.defaultValue))) {
                attributeList.clear();
                return false;
            }
        }
    }
    // Most elements have no prefix: their namespace is the default one.
    if (prefix.length == 0) {
        ok = true;
        namespaceUri = defaultBinding < 0 ? ZvXmlRange() : bindings[size_t(defaultBinding)].namespaceUri;
    } else {
        namespaceUri = prefixNamespace(stored(prefix), &ok);
    }
    if (!ok) {
        attributeList.clear();
        return false;
    }
    tagStack.back().namespaceUri = namespaceUri;
    // Removes the attributes of the previous element before the early return, so that an element
    // without any does not show them.
    clearAttributes();
    const int count = int(attributeList.size());
    if (count == 0 && !declared)
        return true;
    // Filled in place: a copy would take and drop each shared text once more.
    attributes.resize(count);
    ZvXmlStreamAttribute *filled = attributes.data();
    std::vector<ZvXmlRange> &uris = attributeUris;
    uris.assign(static_cast<size_t>(count), ZvXmlRange());
    // Many attributes are checked for repeats by hash, a few by comparing
    // each with those before it.
    constexpr int HashedFrom = 16;
    std::unique_ptr<std::unordered_set<std::u16string>> seen;
    if (count >= HashedFrom)
        seen = std::make_unique<std::unordered_set<std::u16string>>(size_t(count));
    for (int i = 0; i < count; ++i) {
        const ZvXmlPendingAttribute &a = attributeList[size_t(i)];
        // An attribute without a prefix keeps an empty namespace; the default namespace applies to
        // elements only.
        if (a.prefix.length) {
            uris[size_t(i)] = prefixNamespace(a.nameText(a.prefix), &ok);
            if (!ok) {
                attributeList.clear();
                clearAttributes();
                return false;
            }
        }
        bool repeated = false;
        if (seen) {
            // The name, its namespace, whether it has a prefix and, without
            // namespace processing, the qualified name: equal keys are
            // equal attributes. No unit 0 comes in a name or a value.
            std::u16string key(1, a.prefix.length ? u'p' : u'-');
            key += zvXmlUnits(stored(uris[size_t(i)]));
            key += u'\0';
            key += zvXmlUnits(a.nameText(a.name));
            if (!namespaceProcessing) {
                key += u'\0';
                key += zvXmlUnits(a.nameText(a.qualifiedName));
            }
            // insert() reports false when the key is already there. With "p" and "q" bound to the
            // same namespace, p:a and q:a give the same key and so count as a repeat.
            repeated = !seen->insert(std::move(key)).second;
        }
        // Does nothing when the set is in use. Below 16 attributes it costs at most 15 * 14 / 2 =
        // 105 comparisons.
        for (int j = 0; j < i && !seen && !repeated; ++j) {
            const ZvXmlPendingAttribute &b = attributeList[size_t(j)];
            const bool sameName = a.nameText(a.name) == b.nameText(b.name);
            const bool sameUri = stored(uris[size_t(i)]) == stored(uris[size_t(j)])
                && (a.prefix.length != 0) == (b.prefix.length != 0);
            // Without namespace processing the prefixes p and q may both lack a namespace, and p:a
            // and q:a would look alike; the qualified names then tell them apart.
            const bool sameQualified = namespaceProcessing || a.nameText(a.qualifiedName) == b.nameText(b.qualifiedName);
            repeated = sameName && sameUri && sameQualified;
        }
        if (repeated) {
            raiseWellFormedError(ZvString::fromLatin1("Attribute '%1' redefined.").arg(a.nameText(a.qualifiedName).toString()));
            attributeList.clear();
            clearAttributes();
            return false;
        }
        // Set field by field: a whole reference would be built, moved in and
        // dropped for each.
        auto refer = [](XmlTextRef &ref, const ZvString &string, ZvXmlRange r) {
            ref.string = string;
            ref.position = r.position;
            ref.length = r.length;
        };
        ZvXmlStreamAttribute &attribute = filled[i];
        refer(attribute.m_name, *a.names, a.name);
        refer(attribute.m_qualifiedName, *a.names, a.qualifiedName);
        refer(attribute.m_value, *a.values, a.value);
        // The namespace text lies in storage, unlike the name and value, which refer to the
        // strings noted in the pending attribute.
        if (a.prefix.length)
            refer(attribute.m_namespaceUri, storage, uris[size_t(i)]);
    }
    if (declared) {
        for (int index : *declared) {
            const ZvXmlAttributeDeclaration &d = attributeDeclarations[size_t(index)];
            if (d.isNamespaceDeclaration || d.defaultValue.isNull())
                continue;
            bool written = false;
            for (int i = 0; i < count && !written; ++i) {
                const ZvXmlPendingAttribute &a = attributeList[size_t(i)];
                // Compared with attributeList, which therefore has to stay filled until the
                // defaults are done. A written attribute wins over its declared default.
                written = a.nameText(a.qualifiedName) == d.qualifiedName;
            }
            if (written)
                continue;
            ZvXmlStreamAttribute attribute;
            attribute.m_name = XmlTextRef{ d.name, 0, d.name.size() };
            attribute.m_qualifiedName = XmlTextRef{ d.qualifiedName, 0, d.qualifiedName.size() };
            attribute.m_value = XmlTextRef{ d.defaultValue, 0, d.defaultValue.size() };
            if (!d.prefix.isEmpty()) {
                const ZvXmlRange uri = prefixNamespace(ZvStringRef(&d.prefix), &ok);
                if (!ok) {
                    attributeList.clear();
                    clearAttributes();
                    return false;
                }
                attribute.m_namespaceUri = XmlTextRef{ storage, uri.position, uri.length };
            }
            attribute.m_isDefault = 1;
            // May move the array, so the pointer filled must not be used from here on.
            attributes.append(attribute);
        }
    }
    attributeList.clear();
    return true;
}

// Replaces a reference by the character it stands for: its text leaves textBuffer and the
// character goes back to be read as input. The digits lie in that same text, so they are evaluated
// before the truncate.
bool ZvXmlStreamReaderPrivate::characterReference(ZvXmlSymbol &ampersand, const ZvXmlSymbol &digits)
{
    uint value = 0;
    if (!ZvXmlChars::characterReferenceValue(symbolText(digits), &value)) {
        raiseWellFormedError(ZvString::fromLatin1("Invalid character reference."));
        return false;
    }
    textBuffer.truncate(ampersand.position);
    ampersand.length = 0;
    if (value < 0x10000) {
        // The upper half names the terminal. As a Letter the character is plain text to the
        // grammar: a '<' written as a reference can't open a tag, and a tab written as one is not
        // turned into a space.
        pushBack((uint(Letter) << 16) | value);
    } else {
        // The value pushed last is read first, so the low surrogate goes in before the high one.
        // 0x1f600 is pushed as 0xde00 and then 0xd83d, and comes out in the right order.
        pushBack((uint(Letter) << 16) | ZvChar::lowSurrogate(value));
        pushBack((uint(Letter) << 16) | ZvChar::highSurrogate(value));
    }
    return true;
}
