// The private record of ZvXmlStreamReader: input and decoding, the scanner's
// pushback and text buffers, the table-driven parser and the document state.
#ifndef ZVXMLSTREAMREADER_P_H
#define ZVXMLSTREAMREADER_P_H

#include "serialization/zvxmlstreamreader.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class ZvTextCodec;
class ZvTextDecoder;

// A range of a buffer (the text buffer or the string storage, or the name
// table's units when inNameTable is set).
struct ZvXmlRange
{
    int position = 0;
    int length = 0;
    bool inNameTable = false;
};

// The element names of one document, each held once: a start tag looks its
// name up here instead of copying it for every element. Bounded, so that a
// document of ever new names does not keep them all: past the bounds, a name
// not held yet is not taken (the caller keeps it in the string storage).
class ZvXmlNameTable
{
public:
    static constexpr int MaxNames = 2048;
    static constexpr int MaxUnits = 65536;

    void reset();
    // The name's range in units(); a range of length -1 when the name is
    // not held and there is no room for it.
    ZvXmlRange intern(const ZvChar *name, int length)
    {
        // Four units a step, for the hash and for the compare.
        uint64_t hash = 0xcbf29ce484222325u ^ uint64_t(length);
        int i = 0;
        for (; i + 4 <= length; i += 4)
            hash = (hash ^ word(name + i)) * 0x100000001b3u;
        for (; i < length; ++i)
            hash = (hash ^ name[i].unicode()) * 0x100000001b3u;
        const uint folded = uint(hash ^ (hash >> 29));
        const size_t mask = m_slots.size() - 1;
        size_t slot = folded & mask;
        const ZvChar *units = m_units.constData();
        for (; m_slots[slot]; slot = (slot + 1) & mask) {
            const Entry &held = m_names[size_t(m_slots[slot] - 1)];
            if (held.hash == folded && held.length == length && sameUnits(units + held.position, name, length))
                return ZvXmlRange{ held.position, length, true };
        }
        return add(name, length, folded, slot);
    }
    const ZvString &units() const noexcept { return m_units; }

private:
    struct Entry
    {
        int position;
        int length;
        uint hash;
    };
    static uint64_t word(const ZvChar *p)
    {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static bool sameUnits(const ZvChar *a, const ZvChar *b, int length)
    {
        int i = 0;
        for (; i + 4 <= length; i += 4) {
            if (word(a + i) != word(b + i))
                return false;
        }
        for (; i < length; ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }
    ZvXmlRange add(const ZvChar *name, int length, uint hash, size_t slot);
    void grow();

    ZvString m_units;
    std::vector<Entry> m_names;
    std::vector<int> m_slots;   // an index into m_names plus one; 0 is free
};

// One grammar symbol on the parser's stack: its text is the range
// (position + prefix, length - prefix) of the text buffer; a qualified name
// with a prefix has the colon at position + prefix - 1.
struct ZvXmlSymbol
{
    int position = 0;
    int length = 0;
    int prefix = 0;
    ushort character = 0;
    short terminal = -1;   // the terminal a shifted symbol came from
};

// An open element; the names are ranges of the string storage.
struct ZvXmlTag
{
    ZvXmlRange qualifiedName;
    ZvXmlRange name;
    ZvXmlRange namespaceUri;
    ZvXmlRange prefix;
    int bindingCount = 0;
    int storageLength = 0;
    bool plainName = false;   // opened by the tag reader, whose names are plain
};

struct ZvXmlNamespaceBinding
{
    ZvXmlRange prefix;
    ZvXmlRange namespaceUri;
    int shadowed = -1;   // the binding of the same prefix this one hides, or -1
};

// An attribute of the tag being read: the ranges of its names are in names,
// that of its value in values (the text buffer, or the read buffer for a tag
// the tag reader takes in place).
struct ZvXmlPendingAttribute
{
    ZvXmlRange qualifiedName;
    ZvXmlRange prefix;
    ZvXmlRange name;
    ZvXmlRange value;
    const ZvString *names = nullptr;
    const ZvString *values = nullptr;

    ZvStringRef nameText(ZvXmlRange r) const noexcept { return ZvStringRef(names, r.position, r.length); }
};

// An attribute the tag reader found in the read buffer: indices of its name
// (and colon, or -1) and of its value between the quotes; a value with
// references is expanded into the text buffer.
struct ZvXmlPlainAttribute
{
    int name, nameEnd, colon, value, valueEnd;
    bool references;
    int expanded, expandedLength;   // text buffer
};

// A declared (or predefined) entity.
struct ZvXmlEntity
{
    ZvString name;
    ZvString value;   // the replacement text as declared; null when external
    uint external : 1 = 0;
    uint unparsed : 1 = 0;
    uint literal : 1 = 0;    // pure character data, pushed without parsing
    uint checked : 1 = 0;    // the value passed the entity-value check
    uint expanding : 1 = 0;
    // What the scanners may append as it is, without the pushback: set by
    // classifyEntityValue on first use.
    uint classified : 1 = 0;
    uint plainInContent : 1 = 0;     // no markup, bracket, line break or other control
    uint spacesOnly : 1 = 0;         // spaces and tabs only (or nothing)
    uint plainInAttribute : 1 = 0;   // no reference and no white space but spaces
};

// One attribute definition of an ATTLIST. Kept in strings of its own, since
// the string storage is cut back as elements close.
struct ZvXmlAttributeDeclaration
{
    ZvString elementName;     // null while the ATTLIST is read, or when it is skipped
    ZvString qualifiedName;   // null for a repeat of an earlier declaration
    ZvString prefix;
    ZvString name;
    ZvString defaultValue;    // null without a declared value
    bool isCdata = false;
    bool isNamespaceDeclaration = false;
};

// The working record of an ENTITY declaration while it is read.
struct ZvXmlEntityDeclaration
{
    ZvString name;
    ZvString notationName;
    ZvString systemId;
    ZvString publicId;
    ZvString value;
    bool isParameter = false;
    bool isExternal = false;
};

struct ZvXmlStringHash
{
    size_t operator()(const ZvString &s) const noexcept;
};

// Hashes the units of names kept as std::u16string and looks them up by
// view, so that a lookup copies nothing.
struct ZvXmlUnitsHash
{
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const noexcept { return std::hash<std::u16string_view>()(s); }
};

inline std::u16string_view zvXmlUnits(ZvStringRef s) noexcept
{
    return std::u16string_view(reinterpret_cast<const char16_t *>(s.unicode()), size_t(s.size()));
}

class ZvXmlStreamReaderPrivate
{
public:
    // What a reduction's action came to.
    enum Outcome { Done, Interrupted, Failed };

    explicit ZvXmlStreamReaderPrivate(ZvXmlStreamReader *reader);
    ~ZvXmlStreamReaderPrivate();

    // ---- input (zvxmlstreamreader.cpp) ----
    void resetParser();
    int fillReadBuffer();
    int readCharacter()
    {
        if (!pushback.empty()) {
            int item = int(pushback.back());
            pushback.pop_back();
            if (item == CountedLineFeed) {
                // Taken before and given back: its line keeps the start it had.
                pendingLineStart = lineStartStack.back();
                lineStartStack.pop_back();
                item = '\n';
            }
            return item;
        }
        if (readPosition < readBuffer.size())
            return readBuffer.at(readPosition++).unicode();
        return fillReadBuffer();
    }
    void pushBack(uint item) { pushback.push_back(item); }
    zvint64 characterOffset() const noexcept { return readBufferOffset + readPosition; }
    void raiseError(ZvXmlStreamReader::ErrorCode code, const ZvString &message = ZvString());
    void raiseWellFormedError(const ZvString &message) { raiseError(ZvXmlStreamReader::ErrorNotWellFormed, message); }
    bool switchCodec(const ZvTextCodec *codec);
    // Marks each lone surrogate of the read buffer as U+FFFF, which no
    // scanner takes; a high surrogate that ends the buffer waits for the next
    // read unless this is the last one.
    void markLoneSurrogates(bool last);

    // ---- scanning and parsing (zvxmlstreamparser.cpp) ----
    bool checkDocumentStart();
    bool parse();
    Outcome reduce(int rule);
    // The stacks after a reduction by rule, its action (if any) done.
    void popRule(int rule);
    void reportSyntaxError();
    void countLine()
    {
        ++lineNumber;
        lineStart = pendingLineStart >= 0 ? pendingLineStart : characterOffset();
        pendingLineStart = -1;
        if (lineStartLog)
            lineStartLog->push_back(lineStart);
    }
    // The next character for a scanning routine: RanOut, AtTerminal at a
    // terminal item (pushed back again), or a character; *data tells one
    // marked as data, which no scanner stops at.
    enum { RanOut = -1, AtTerminal = -2 };
    int nextScanCharacter(bool *data);
    // After a carriage return: it and a line feed right after it are one line
    // feed. False when the input ran out first (the carriage return waits in
    // the pushback for the next attempt).
    bool foldCarriageReturn();
    // What a scanning routine that ran out of input comes to.
    Outcome ranOut() const { return type == ZvXmlStreamReader::TokenInvalid ? Failed : Interrupted; }
    // Gives back the text buffer from start on, restoring the line counter;
    // the line feeds keep their line starts (lineStarts, in order) for the
    // next time they are taken.
    void giveBackText(int start, zvint64 savedLine, zvint64 savedLineStart, const std::vector<zvint64> &lineStarts);
    void appendText(ushort c) { textBuffer.append(ZvChar(c)); }
    // The lookahead character and the read buffer's units from start to end,
    // in one append where the unit before start is that character.
    void appendWithLookahead(const ZvChar *units, int start, int end)
    {
        if (start > 0 && units[start - 1].unicode() == lookaheadCharacter) {
            textBuffer.append(units + start - 1, end - start + 1);
        } else {
            appendText(lookaheadCharacter);
            textBuffer.append(units + start, end - start);
        }
    }
    bool scanKeyword(ZvLatin1String keyword, int terminal, bool needsSpace);
    int scanWhitespace();
    Outcome scanName(ZvXmlSymbol &symbol, bool trackPrefix);
    Outcome scanLiteralText(ZvXmlSymbol &symbol);
    // A system literal's text after its opening quote (the symbol): every
    // character but that quote, kept across interruptions.
    Outcome scanSystemLiteral(ZvXmlSymbol &symbol, ushort quote);
    Outcome scanCharacterData(ZvXmlSymbol &symbol);
    void takePlainRun(ZvXmlSymbol &symbol);
    void takePushedRun(ZvXmlSymbol &symbol);
    void takePlainLiteralRun(ZvXmlSymbol &symbol);
    void takePushedLiteralRun(ZvXmlSymbol &symbol);
    // The item k places ahead (the pushback from its top, then the read
    // buffer), or -1 past what is at hand; skipItems drops the first n.
    int peekItem(size_t k) const noexcept
    {
        if (k < pushback.size())
            return int(pushback[pushback.size() - 1 - k]);
        k += size_t(readPosition) - pushback.size();
        return k < size_t(readBuffer.size()) ? readBuffer.constData()[k].unicode() : -1;
    }
    void skipItems(size_t n);
    static void classifyEntityValue(ZvXmlEntity &entity);
    // An entity reference the scanner (or the parse step, for the '&' it has
    // as lookahead) expands itself instead of leaving it to the grammar.
    enum ReferenceOutcome { ReferenceLeft, ReferenceExpanded, ReferenceFailed };
    ReferenceOutcome expandReference(bool inAttribute, size_t ampersandItems, ZvXmlSymbol *symbol);
    // A plain start or end tag wholly in the read buffer, read without the
    // grammar steps into the state and token the grammar would leave; false
    // (nothing taken) for anything else. The '<' is the lookahead in state,
    // where kinds tells the tags the reader may take (1 start, 2 end).
    bool readPlainTag(int state, int kinds);
    // For the tag reader: the values of the attributes found that hold
    // references, expanded after the text buffer's end; false, with the
    // counts and marks given back, when one is left to the grammar.
    bool appendReferencedValues(const ZvChar *units, ZvXmlPlainAttribute *found, int count);
    // A value's units from start to end with their
    // predefined, character and internal entity references expanded as the
    // scanner expands them, appended to the text buffer with the expansion
    // counted; false for anything the tag reader leaves to the grammar.
    bool appendValueWithReferences(const ZvChar *units, int start, int end);
    // The replacement text of an entity named in a value (read up to the
    // input offset), its references nested at most 16 deep.
    bool appendAttributeEntity(ZvXmlEntity *entity, int referenceLength, zvint64 offset, int depth);
    // The declared internal entity of the name whose value has passed its
    // check, or null.
    ZvXmlEntity *internalEntity(const ZvChar *name, int length);
    bool readPlainEndTag(int state);
    // Whether the tag reader would take the units as a name, whole.
    static bool isPlainName(const ZvChar *units, int length) noexcept;
    bool readPlainMarkup(int state);
    // The line counter moved over the line feeds of the read buffer's units
    // from start to end, as reading them one by one would move it.
    void countLineFeeds(const ZvChar *units, int start, int end);
    // The '<' symbol of a tag taken whole, pushed as the grammar leaves it
    // after the rule's reduction; its text starts at base.
    void pushTagSymbol(int state, int rule, int base);
    // A run of plain character data (with references to literal entities
    // where the grammar expands them in the run) ending at a '<' in the read
    // buffer, read as the character data token the grammar would leave, the
    // '<' as the lookahead; false (nothing taken) for anything else. The
    // run's first character is the lookahead in state.
    bool readPlainText(int state);
    Outcome scanUntilMarker(ZvLatin1String marker);
    Outcome scanNameToken(ZvXmlSymbol &symbol);
    // Tries the keywords in order; Interrupted when the input ran out first.
    Outcome dispatchKeywords(std::initializer_list<std::pair<const char *, int>> keywords, bool needsSpace);
    Outcome dispatchExternalId();

    // ---- document structure (zvxmlstreamstructure.cpp) ----
    Outcome documentAction(int rule, ZvXmlSymbol *symbols);
    bool processXmlDeclaration();
    // A qualified name's prefix (when it has one) and local part are names.
    bool isQualifiedName(const ZvXmlSymbol &name) const noexcept;
    // "Invalid XML name." unless the unprefixed name is one.
    bool checkName(const ZvXmlSymbol &name);
    bool collectAttribute(const ZvXmlSymbol &name, const ZvXmlSymbol &value);
    // The pending record of an attribute from its name and value symbols,
    // whose ranges are in names and values.
    static ZvXmlPendingAttribute pendingAttribute(const ZvXmlSymbol &qname, const ZvXmlSymbol &value,
                                                  const ZvString *names, const ZvString *values) noexcept
    {
        ZvXmlPendingAttribute a;
        a.qualifiedName = ZvXmlRange{ qname.position, qname.length };
        a.prefix = ZvXmlRange{ qname.position, qname.prefix ? qname.prefix - 1 : 0 };
        a.name = ZvXmlRange{ qname.position + qname.prefix, qname.length - qname.prefix };
        a.value = ZvXmlRange{ value.position + value.prefix, value.length - value.prefix };
        a.names = names;
        a.values = values;
        return a;
    }
    // Drops the current attributes; a vector a caller still shares is let
    // go rather than copied only to be emptied.
    void clearAttributes()
    {
        if (attributes.isDetached())
            attributes.clear();
        else
            attributes = ZvXmlStreamAttributes();
    }
    bool completeStartTag();
    // The element whose qualified name is the symbol's range of buffer;
    // plainName when it is one the tag reader takes (isPlainName).
    void openTag(const ZvString &buffer, const ZvXmlSymbol &name, bool plainName);
    void closeTag();
    ZvXmlRange prefixNamespace(ZvStringRef prefix, bool *ok);
    bool characterReference(ZvXmlSymbol &ampersand, const ZvXmlSymbol &digits);
    Outcome entityReference(ZvXmlSymbol &ampersand, const ZvXmlSymbol &name, bool inAttribute);
    void leaveEntity();
    ZvXmlRange store(ZvStringRef text);
    void keepLastAttributeValue(const ZvXmlSymbol &value)
    {
        lastAttributeValueSeen = true;
        lastAttributeValue = ZvXmlRange{ value.position + value.prefix, value.length - value.prefix };
    }
    bool declareNamespace(bool prefixed, ZvStringRef local, ZvStringRef value);
    // The namespace bindings in scope, found by prefix through a hash.
    void pushBinding(ZvXmlRange prefix, ZvXmlRange uri);
    void dropBindings(size_t count);   // keeps the first count
    const ZvXmlNamespaceBinding *findBinding(ZvStringRef prefix) const;

    // ---- DTD and entities (zvxmlstreamdtd.cpp) ----
    Outcome dtdAction(int rule, ZvXmlSymbol *symbols);
    void resetDtd();
    bool tolerateUndeclaredEntities() const noexcept
    {
        return entityValueMode
            || (!standalone && (externalSubsetNamed || parameterEntityReferenceSeen || unreadParameterEntitySeen));
    }
    bool declarationsSkipped() const noexcept { return !standalone && unreadParameterEntitySeen; }
    bool enterEntity(ZvXmlEntity *entity, int referenceLength);
    // Counts the entity's growth (its reference read up to the input offset)
    // and marks it as being expanded, as entering it does, without its end
    // item; what keeps it out is for the caller to report.
    enum EntityEntry { EntryMarked, EntrySelfReference, EntryPastLimit };
    EntityEntry markEntered(ZvXmlEntity *entity, int referenceLength, zvint64 offset);
    bool validateEntityValue(const ZvString &value);
    void pushAsData(const ZvString &value);
    void pushAsContent(const ZvString &value);
    void pushAsAttributeText(const ZvString &value);
    void pushAsMarkup(const ZvString &value);
    void addDeclaredEntity();
    void completeAttlist(const ZvXmlSymbol &elementName);
    // The attribute declarations that apply to the element (indices into
    // attributeDeclarations); null when there are none.
    const std::vector<int> *declaredAttributes(ZvStringRef elementName) const;
    ZvStringRef textRef(int position, int length) const noexcept { return ZvStringRef(&textBuffer, position, length); }
    ZvStringRef symbolText(const ZvXmlSymbol &s) const noexcept
    {
        return textRef(s.position + s.prefix, s.length - s.prefix);
    }
    ZvStringRef symbolPrefix(const ZvXmlSymbol &s) const noexcept
    {
        return s.prefix ? textRef(s.position, s.prefix - 1) : ZvStringRef(&textBuffer, s.position, 0);
    }
    ZvStringRef stored(ZvXmlRange r) const noexcept
    {
        return ZvStringRef(r.inNameTable ? &nameTable.units() : &storage, r.position, r.length);
    }

    ZvXmlStreamReader *q;

    // input
    ZvIODevice *device = nullptr;
    bool deviceOwned = false;
    std::vector<char> rawBuffer;
    int rawCount = 0;
    int rawBomBytes = 0;      // of a byte-order mark at the raw buffer's start
    ushort heldSurrogate = 0; // a high surrogate that ended the last read
    const ZvTextCodec *codec = nullptr;
    ZvTextDecoder *decoder = nullptr;
    ZvString readBuffer;
    int readPosition = 0;
    ZvString pendingText;   // decoded input handed in as a string
    bool inputExhausted = false;

    // scanner
    std::vector<uint> pushback;
    ZvString textBuffer;
    ZvString storage;
    ZvXmlNameTable nameTable;
    int storageUsed = 0;
    int storageInitialLength = 0;

    // parser
    // Both stacks are used up to stackTop; they double when full.
    std::vector<int> stateStack;
    std::vector<ZvXmlSymbol> symbolStack;
    int stackTop = 0;
    void growStacks()
    {
        if (size_t(stackTop) + 1 >= stateStack.size()) {
            stateStack.resize(stateStack.size() * 2);
            symbolStack.resize(symbolStack.size() * 2);
        }
    }
    int lookahead = -1;
    ushort lookaheadCharacter = 0;
    int resumeRule = 0;
    bool resuming = false;

    // counters
    static constexpr int CountedLineFeed = 0x40000000 | '\n';
    std::vector<zvint64> lineStartStack;   // of the CountedLineFeed items, last given back on top
    std::vector<zvint64> *lineStartLog = nullptr;
    zvint64 pendingLineStart = -1;
    zvint64 lineNumber = 0;
    zvint64 lineStart = 0;
    zvint64 readBufferOffset = 0;

    // structure
    std::vector<ZvXmlTag> tagStack;
    std::vector<ZvXmlNamespaceBinding> bindings;
    // Per prefix, the index of its innermost binding in bindings; up to
    // ScannedBindings bindings in scope, findBinding walks them instead.
    static constexpr size_t ScannedBindings = 8;
    std::unordered_map<std::u16string, int, ZvXmlUnitsHash, std::equal_to<>> bindingsByPrefix;
    // The innermost binding of the empty prefix (the default namespace), or
    // -1: most names have no prefix, and this spares them the hash.
    int defaultBinding = -1;
    int markerScanStart = 0;   // where the text of an interrupted scanUntilMarker starts
    std::vector<ZvXmlPendingAttribute> attributeList;
    std::vector<ZvXmlRange> attributeUris;   // scratch of completeStartTag
    int closingBrackets = 0;     // real "]" just taken in character data
    bool spaceBeforeNdata = false;
    ZvString pendingEntityName;

    // DTD
    using EntityTable = std::unordered_map<ZvString, ZvXmlEntity, ZvXmlStringHash>;
    EntityTable generalEntities;
    EntityTable parameterEntities;
    ZvXmlEntityDeclaration entityDeclaration;
    std::vector<ZvXmlAttributeDeclaration> attributeDeclarations;
    std::unordered_map<ZvString, std::vector<int>, ZvXmlStringHash> attributesByElement;
    std::unordered_set<ZvString, ZvXmlStringHash> declaredAttributeKeys;   // element, space, attribute
    size_t attlistStart = 0;
    bool cdataMark = false;
    bool lastAttributeValueSeen = false;
    ZvXmlRange lastAttributeValue;   // text buffer
    ZvString dtdName, dtdPublicId, dtdSystemId;
    bool externalSubsetNamed = false;
    bool parameterEntityReferenceSeen = false;
    bool unreadParameterEntitySeen = false;

    // expansion
    static constexpr zvint64 ExpansionLimit = 4096;
    // Growth allowed per document: the larger of this and 16 times the
    // characters read so far, so that a long run of references cannot
    // multiply the input without bound.
    static constexpr zvint64 DocumentExpansionFloor = 8388608;
    static constexpr zvint64 DocumentExpansionFactor = 16;
    std::vector<ZvXmlEntity *> entityStack;
    ZvString referenceName;   // scratch of expandReference
    zvint64 expansionTotal = 0;
    zvint64 documentExpansionTotal = 0;
    std::unique_ptr<ZvXmlStreamReaderPrivate> nestedReader;

    // current token
    ZvXmlStreamReader::TokenType type = ZvXmlStreamReader::TokenNone;
    ZvXmlStreamReader::ErrorCode error = ZvXmlStreamReader::ErrorNone;
    ZvString errorString;
    ZvXmlRange name, namespaceUri, qualifiedName, prefix;   // storage
    ZvXmlRange text, piTarget, piData, version, encoding;   // text buffer
    ZvXmlStreamAttributes attributes;

    // flags
    bool emptyElementPending = false;
    bool whitespace = true;
    bool cdata = false;
    // Set when the text reader took the current characters token straight
    // from the input with no carriage return in it; cleared on every step.
    bool textWithoutCarriageReturn = false;
    // Set when the text reader left the current characters token's text
    // where it is, in the read buffer (text is a range of it then); cleared
    // on every step.
    bool textInReadBuffer = false;
    bool standalone = false;
    bool documentStartHandled = false;
    bool normaliseAttributeValues = false;
    bool rootSeen = false;
    bool rootClosed = false;
    bool entityValueMode = false;
    bool namespaceProcessing = true;
    bool reportDecodingErrors = false;
    bool insideInternalSubset = false;
};

// Whether documentAction does anything for a rule, by rule number.
extern const bool *const zvXmlActionRules;

// The XML 1.0 character classes.
namespace ZvXmlChars {
bool isLetter(ushort c) noexcept;
bool isNameCharacter(ushort c) noexcept;
bool isNcName(ZvStringRef s) noexcept;
bool isEncodingName(ZvStringRef s) noexcept;
bool isPublicId(ZvStringRef s) noexcept;
// The character a reference's digits name (decimal, or hexadecimal after an
// "x"); false when a digit is missing or wrong or the value is no XML character.
bool characterReferenceValue(ZvStringRef digits, uint *value) noexcept;
} // namespace ZvXmlChars

#endif // ZVXMLSTREAMREADER_P_H
