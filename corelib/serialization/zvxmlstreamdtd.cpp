// What the reductions of the DTD part of the XML grammar do: the DOCTYPE with
// its ids, attribute-list and entity declarations kept for the document, and
// the expansion of entity references with its limits.
#include "serialization/zvxmlstreamgrammar_p.h"
#include "serialization/zvxmlstreamreader_p.h"

#include "tools/zvhash.h"

#include <algorithm>

using namespace ZvXmlGrammar;

namespace {

constexpr uint terminalItem(int terminal, ushort c = 0)
{
    // The terminal goes above bit 15 and the character below it: Letter (26) with '<' (0x3c) gives
    // 0x1a003c. parse takes an item of 0x10000 or more apart again instead of classifying its
    // character, and a character of 0 adds no text when the terminal is shifted.
    return (uint(terminal) << 16) | c;
}

// The literal mark makes the value go in as data, so the '<' of "&lt;" cannot open a tag. The
// checked mark keeps it from validateEntityValue, which would refuse a lone '<' as content.
ZvXmlEntity predefined(const char *name, const char *value)
{
    ZvXmlEntity e;
    e.name = ZvString::fromLatin1(name);
    e.value = ZvString::fromLatin1(value);
    e.literal = 1;
    e.checked = 1;
    return e;
}

} // namespace

size_t ZvXmlStringHash::operator()(const ZvString &s) const noexcept
{
    return zvHash(s);
}

// The predefined entities are put into the same table as declared ones, so lookups need no special
// case, and a later declaration of "lt" changes nothing because addDeclaredEntity keeps the first
// entry.
void ZvXmlStreamReaderPrivate::resetDtd()
{
    generalEntities.clear();
    parameterEntities.clear();
    for (const auto &[n, v] : { std::pair{ "lt", "<" }, std::pair{ "gt", ">" }, std::pair{ "amp", "&" },
                                std::pair{ "apos", "'" }, std::pair{ "quot", "\"" } }) {
        ZvXmlEntity e = predefined(n, v);
        generalEntities.emplace(e.name, e);
    }
    entityDeclaration = ZvXmlEntityDeclaration();
    attributeDeclarations.clear();
    attributesByElement.clear();
    declaredAttributeKeys.clear();
    // An index into attributeDeclarations, so it has to go back to 0 together with that list.
    attlistStart = 0;
    cdataMark = false;
    lastAttributeValueSeen = false;
    lastAttributeValue = ZvXmlRange();
    dtdName.clear();
    dtdPublicId.clear();
    dtdSystemId.clear();
    externalSubsetNamed = false;
    parameterEntityReferenceSeen = false;
    unreadParameterEntitySeen = false;
    // The stack holds pointers to entries of the entity tables cleared above and must not outlive
    // them.
    entityStack.clear();
    expansionTotal = 0;
    documentExpansionTotal = 0;
    pendingEntityName.clear();
    nestedReader.reset();
}

// s[0] is the first symbol of the rule being reduced. Done with type set hands a token to the
// caller; Done without one lets parse go on. After an interruption the same rule runs again with
// resuming set, its symbols still on the stack, so work that must happen once is guarded by that
// flag.
ZvXmlStreamReaderPrivate::Outcome ZvXmlStreamReaderPrivate::dtdAction(int rule, ZvXmlSymbol *s)
{
    using Reader = ZvXmlStreamReader;
    switch (rule) {
    case 10:
        leaveEntity();
        return Done;

    // DOCTYPE.
    case 13:
        dtdSystemId = symbolText(s[1]).toString();
        externalSubsetNamed = true;
        return Done;
    case 14:
        dtdPublicId = symbolText(s[1]).toString();
        dtdSystemId = symbolText(s[3]).toString();
        externalSubsetNamed = true;
        return Done;
    case 16:
        dtdName = symbolText(s[2]).toString();
        return dispatchExternalId();
    case 17:
    case 18:
        dtdName = symbolText(s[2]).toString();
        // Rules 19 and 20 do not touch dtdName, which rule 16 sets before it looks for the
        // external id.
        [[fallthrough]];
    case 19:
    case 20:
        type = Reader::TokenDtd;
        // parse leaves textBuffer alone between tokens while insideInternalSubset is set, so the
        // range from 0 still covers the text gathered for the whole declaration.
        text = ZvXmlRange{ 0, textBuffer.size() };
        return Done;
    case 21:
        // Until rule 22 clears it, this also keeps readPlainTag, readPlainMarkup and readPlainText
        // from taking input past the grammar.
        insideInternalSubset = true;
        return Done;
    case 22:
        insideInternalSubset = false;
        return Done;
    case 175:
        if (!ZvXmlChars::isPublicId(symbolText(s[0]))) {
            raiseWellFormedError(
                ZvString::fromLatin1("%1 is an invalid PUBLIC identifier.").arg(symbolText(s[0]).toString()));
            return Failed;
        }
        return Done;

    // Element and notation declarations: syntax only.
    case 37:
        // A keyword that is found comes back as a single terminal. When none matches, the
        // characters are pushed back and the outcome is still Done, which leaves the decision to
        // the parse tables.
        return dispatchKeywords({ { "EMPTY", KwEmpty }, { "ANY", KwAny } }, false);
    case 43:
        return dispatchKeywords({ { "PCDATA", KwPcdata } }, false);
    case 102:
        if (!resuming && !checkName(s[2]))
            return Failed;
        return dispatchExternalId();

    // Attribute-list declarations.
    case 68:
        cdataMark = true;
        return Done;
    case 78:
        return dispatchKeywords({ { "FIXED", KwFixed }, { "IMPLIED", KwImplied }, { "REQUIRED", KwRequired } },
                                false);
    case 83: {
        // Both describe a single attribute: they are cleared before its type and default are read,
        // so that rule 84 does not see those of the attribute before it.
        lastAttributeValueSeen = false;
        cdataMark = false;
        // White space is required after the keyword, which lets "ID" stand before "IDREF": on
        // "IDREF " the "ID" matches, 'R' follows instead of a space, everything is given back and
        // the next keyword is tried.
        const Outcome o =
            dispatchKeywords({ { "ID", KwId }, { "IDREF", KwIdref }, { "IDREFS", KwIdrefs }, { "CDATA", KwCdata },
                               { "ENTITY", KwEntity }, { "ENTITIES", KwEntities }, { "NOTATION", KwNotation },
                               { "NMTOKEN", KwNmtoken }, { "NMTOKENS", KwNmtokens } },
                             true);
        // Rule 84 finds the attribute's name as this symbol.
        if (o == Done)
            s[0] = s[1];
        return o;
    }
    case 84: {
        ZvXmlAttributeDeclaration a;
        a.qualifiedName = textRef(s[0].position, s[0].length).toString();
        a.prefix = symbolPrefix(s[0]).toString();
        a.name = symbolText(s[0]).toString();
        a.isCdata = cdataMark;
        // Covers both forms: "xmlns:a" has the prefix "xmlns", while a plain "xmlns" has no prefix
        // and is the name itself.
        a.isNamespaceDeclaration = (s[0].prefix && a.prefix == ZvLatin1String("xmlns"))
            || (!s[0].prefix && a.name == ZvLatin1String("xmlns"));
        // Without a default, defaultValue stays null; a default of "" is therefore made empty but
        // not null to keep the two apart. For types other than CDATA the white space is normalised
        // further, as XML asks of tokenized values.
        if (lastAttributeValueSeen) {
            const ZvString value = textRef(lastAttributeValue.position, lastAttributeValue.length).toString();
            a.defaultValue = cdataMark ? value : value.simplified();
            if (a.defaultValue.isNull())
                a.defaultValue = ZvString::fromLatin1("");
        }
        // The element's name is still missing here; completeAttlist fills it in at the end of the
        // declaration.
        attributeDeclarations.push_back(std::move(a));
        return Done;
    }
    case 88:
        completeAttlist(s[2]);
        return Done;

    // Entity declarations.
    case 89:
    case 90:
        // The name of a parameter entity stands two symbols further on than that of a general one.
        // A resumed run has passed this check already and only looks for the keyword again.
        if (!resuming && !checkName(s[rule == 90 ? 4 : 2]))
            return Failed;
        if (!resuming) {
            entityDeclaration = ZvXmlEntityDeclaration();
            entityDeclaration.isParameter = rule == 90;
            entityDeclaration.name = symbolText(s[rule == 90 ? 4 : 2]).toString();
        }
        return dispatchExternalId();
    case 91:
    case 92: {
        // Only the scan for NDATA is repeated on resumption. spaceBeforeNdata is a member for that
        // reason: if a block ends after the space, the resumed scan may find no more white space
        // but still knows there was some.
        if (!resuming) {
            entityDeclaration.isExternal = true;
            if (rule == 91) {
                entityDeclaration.systemId = symbolText(s[2]).toString();
            } else {
                entityDeclaration.publicId = symbolText(s[2]).toString();
                entityDeclaration.systemId = symbolText(s[4]).toString();
            }
            spaceBeforeNdata = false;
        }
        // White space after the literal may begin an NDATA part; when it does
        // not, the grammar still gets its space (as a terminal without text).
        if (scanWhitespace() > 0)
            spaceBeforeNdata = true;
        // White space that reaches the end of the input may continue in the next block, so nothing
        // is decided yet.
        if (type == Reader::TokenInvalid || inputExhausted)
            return ranOut();
        if (!spaceBeforeNdata)
            return Done;
        if (scanKeyword(ZvLatin1String("NDATA"), KwNdata, true))
            return Done;
        if (type == Reader::TokenInvalid || inputExhausted)
            return ranOut();
        pushBack(terminalItem(Space));
        return Done;
    }
    case 93:
        if (entityDeclaration.isParameter) {
            raiseWellFormedError(ZvString::fromLatin1("NDATA in parameter entity declaration."));
            return Failed;
        }
        if (!checkName(s[2]))
            return Failed;
        entityDeclaration.notationName = symbolText(s[2]).toString();
        addDeclaredEntity();
        return Done;
    case 94:
        addDeclaredEntity();
        return Done;
    case 95:
        // Rule 242 has left general entity references in the value as written; they are expanded
        // when the entity is used.
        entityDeclaration.value = symbolText(s[1]).toString();
        if (entityDeclaration.value.isNull())
            entityDeclaration.value = ZvString::fromLatin1("");
        addDeclaredEntity();
        return Done;

    // References.
    case 239:
        // entityReference leads here by pushing UndeclaredEntityMark, having saved the name in
        // pendingEntityName because it cuts the reference out of the text buffer.
        if (tolerateUndeclaredEntities()) {
            type = Reader::TokenEntityReference;
            name = store(ZvStringRef(&pendingEntityName));
            return Done;
        }
        raiseWellFormedError(ZvString::fromLatin1("Entity '%1' not declared.").arg(pendingEntityName));
        return Failed;
    case 242:
        // Kept as written in the entity value: the symbol spans the reference.
        s[0].length = s[2].position + s[2].length - s[0].position;
        return Done;
    case 240:
        return entityReference(s[0], s[1], false);
    case 243:
        return entityReference(s[0], s[1], true);
    case 241: {
        const ZvString entityName = symbolText(s[1]).toString();
        const auto it = parameterEntities.find(entityName);
        if (it == parameterEntities.end()) {
            if (tolerateUndeclaredEntities())
                return Done;
            raiseWellFormedError(ZvString::fromLatin1("Entity '%1' not declared.").arg(entityName));
            return Failed;
        }
        parameterEntityReferenceSeen = true;
        ZvXmlEntity &entity = it->second;
        // The content of such an entity is not read; only the fact that something was passed over
        // is recorded.
        if (entity.external || entity.unparsed) {
            unreadParameterEntitySeen = true;
            return Done;
        }
        if (!enterEntity(&entity, entityName.size() + 2))
            return Failed;
        // This must follow enterEntity: the pushback is read from its top, so the value comes out
        // before the end mark pushed there. The reference is then cut from the text, and the
        // replacement takes its place.
        pushAsMarkup(entity.value);
        textBuffer.truncate(s[0].position);
        s[0].length = 0;
        return Done;
    }
    default:
        return Done;
    }
}

bool ZvXmlStreamReaderPrivate::checkName(const ZvXmlSymbol &name)
{
    if (ZvXmlChars::isNcName(symbolText(name)))
        return true;
    raiseWellFormedError(ZvString::fromLatin1("Invalid XML name."));
    return false;
}

// General and parameter entities have separate tables, so the same name may be declared once in
// each. The checked mark is not set here: the value is validated at the first reference to it.
void ZvXmlStreamReaderPrivate::addDeclaredEntity()
{
    ZvXmlEntityDeclaration &d = entityDeclaration;
    if (declarationsSkipped())
        return;
    EntityTable &table = d.isParameter ? parameterEntities : generalEntities;
    if (table.find(d.name) != table.end())
        return;   // the first declaration applies
    ZvXmlEntity e;
    e.name = d.name;
    if (!d.isExternal)
        e.value = d.value;
    e.external = d.isExternal;
    // rule 89 or 90 starts each declaration with a fresh record, and only rule 93 sets a notation
    // name.
    e.unparsed = !d.notationName.isNull();
    table.emplace(d.name, std::move(e));
}

void ZvXmlStreamReaderPrivate::completeAttlist(const ZvXmlSymbol &elementSymbol)
{
    const size_t start = std::min(attlistStart, attributeDeclarations.size());
    // Moved on even when the declarations are skipped, or the next ATTLIST would claim them. With
    // 3 entries before and 2 added, this list covers indexes 3 and 4 and the next starts at 5.
    attlistStart = attributeDeclarations.size();
    if (declarationsSkipped())
        return;
    const ZvString element = textRef(elementSymbol.position, elementSymbol.length).toString();
    std::vector<int> &forElement = attributesByElement[element];
    for (size_t i = start; i < attributeDeclarations.size(); ++i) {
        ZvXmlAttributeDeclaration &a = attributeDeclarations[i];
        a.elementName = element;
        // A name cannot contain a space, so the key is unambiguous: "ab" with "c" and "a" with
        // "bc" give "ab c" and "a bc".
        ZvString key = element;
        key += ZvChar(' ');
        key += a.qualifiedName;
        if (!declaredAttributeKeys.insert(key).second) {
            // The first declaration of an attribute applies. A repeated one stays in the list
            // without a name, and declaredAttributes does not lead to it.
            a.qualifiedName = ZvString();
            continue;
        }
        // An index stays valid when attributeDeclarations grows, which a pointer would not.
        forElement.push_back(int(i));
    }
}

// Null stands for an unknown element as well as for one whose list is empty, since completeAttlist
// creates an entry even when it adds nothing to it. readPlainTag relies on null to take a tag
// without the grammar.
const std::vector<int> *ZvXmlStreamReaderPrivate::declaredAttributes(ZvStringRef elementName) const
{
    if (attributesByElement.empty())
        return nullptr;
    const auto it = attributesByElement.find(elementName.toString());
    return it == attributesByElement.end() || it->second.empty() ? nullptr : &it->second;
}

ZvXmlStreamReaderPrivate::Outcome ZvXmlStreamReaderPrivate::entityReference(ZvXmlSymbol &ampersand,
                                                                            const ZvXmlSymbol &entitySymbol,
                                                                            bool inAttribute)
{
    const ZvStringRef entityName = symbolText(entitySymbol);
    const auto it = generalEntities.find(entityName.toString());
    if (it == generalEntities.end()) {
        // A tolerated reference stays in the value. For "&ab;" with its '&' at 5 and the name at
        // 6, the length becomes 6 + 2 + 1 - 5 = 4.
        if (inAttribute) {
            if (!tolerateUndeclaredEntities()) {
                raiseWellFormedError(ZvString::fromLatin1("Entity '%1' not declared.").arg(entityName.toString()));
                return Failed;
            }
            // Kept as written: the symbol spans the whole reference.
            ampersand.length = entitySymbol.position + entitySymbol.length + 1 - ampersand.position;
            return Done;
        }
        pendingEntityName = entityName.toString();
        textBuffer.truncate(ampersand.position);
        ampersand.length = 0;
        pushBack(terminalItem(UndeclaredEntityMark));
        return Done;
    }
    ZvXmlEntity &entity = it->second;
    if (inAttribute && (entity.unparsed || entity.external)) {
        raiseWellFormedError(
            ZvString::fromLatin1("Reference to external entity '%1' in attribute value.").arg(entity.name));
        return Failed;
    }
    if (!inAttribute && entity.unparsed) {
        raiseWellFormedError(ZvString::fromLatin1("Reference to unparsed entity '%1'.").arg(entity.name));
        return Failed;
    }
    // Validated once, at the first reference. The shortcuts in expandReference and internalEntity
    // leave unchecked entities alone, so that first reference always arrives here.
    if (!entity.checked) {
        if (!validateEntityValue(entity.value))
            return Failed;
        entity.checked = 1;
    }
    // Measured with '&' and ';', before the truncation drops the text that entityName refers to.
    const int referenceLength = entityName.size() + 2;
    textBuffer.truncate(ampersand.position);
    ampersand.length = 0;
    // A literal value holds no references to follow, so it is neither entered nor counted and
    // needs no end mark.
    if (entity.literal) {
        pushAsData(entity.value);
        return Done;
    }
    if (!enterEntity(&entity, referenceLength))
        return Failed;
    if (inAttribute)
        pushAsAttributeText(entity.value);
    else
        pushAsContent(entity.value);
    return Done;
}

// The end of an entity's replacement text.
void ZvXmlStreamReaderPrivate::leaveEntity()
{
    if (!entityStack.empty()) {
        // Replacement texts end in the reverse order of their start, so the last entry is the one
        // ending. With the outermost one, expansionTotal starts over, while documentExpansionTotal
        // keeps growing through the document.
        entityStack.back()->expanding = 0;
        entityStack.pop_back();
        if (entityStack.empty())
            expansionTotal = 0;
    }
}

ZvXmlStreamReaderPrivate::EntityEntry ZvXmlStreamReaderPrivate::markEntered(ZvXmlEntity *entity, int referenceLength,
                                                                            zvint64 offset)
{
    // The mark is set for as long as the entity is on entityStack, so a cycle such as a, b, a is
    // caught at the second a.
    if (entity->expanding)
        return EntrySelfReference;
    // A 1000-character value for "&a;" grows the text by 997; a value of one character gives -2.
    // Negative growth lowers expansionTotal but not the document's total, so short entities cannot
    // make up for long ones there.
    const zvint64 growth = zvint64(entity->value.size()) - referenceLength;
    expansionTotal += growth;
    if (growth > 0)
        documentExpansionTotal += growth;
    // The bound rises with the input read so far, and the floor leaves room for expansions near
    // the start. Both totals stay raised when a limit is passed; appendReferencedValues restores
    // them because the grammar then counts the same references again.
    const zvint64 documentBound = std::max(DocumentExpansionFloor, DocumentExpansionFactor * offset);
    if (expansionTotal > ExpansionLimit || documentExpansionTotal > documentBound)
        return EntryPastLimit;
    entity->expanding = 1;
    entityStack.push_back(entity);
    return EntryMarked;
}

bool ZvXmlStreamReaderPrivate::enterEntity(ZvXmlEntity *entity, int referenceLength)
{
    switch (markEntered(entity, referenceLength, characterOffset())) {
    case EntrySelfReference:
        raiseWellFormedError(ZvString::fromLatin1("Self-referencing entity detected."));
        return false;
    case EntryPastLimit:
        raiseWellFormedError(
            ZvString::fromLatin1("Entity expands to more characters than the entity expansion limit."));
        return false;
    case EntryMarked:
        break;
    }
    // Pushed before the caller pushes the value, so that it is read after it; whoever meets it
    // calls leaveEntity.
    pushBack(terminalItem(EntityTextEnd));
    return true;
}

// Parses the value on its own as content, with a second reader kept for later values. It must be
// complete in itself: "<b>x" leaves b on the tag stack and is refused, although a "</b>" might
// follow the reference.
bool ZvXmlStreamReaderPrivate::validateEntityValue(const ZvString &value)
{
    if (value.isEmpty())
        return true;
    if (!nestedReader)
        nestedReader = std::make_unique<ZvXmlStreamReaderPrivate>(q);
    ZvXmlStreamReaderPrivate &n = *nestedReader;
    n.resetParser();
    n.entityValueMode = true;
    // Prefixes are resolved where the text is expanded, inside its elements.
    n.namespaceProcessing = false;
    n.readBuffer = value;
    // The pushback is read before readBuffer, so this terminal comes first and sends the grammar
    // into its entity-value part.
    n.pushBack(terminalItem(EntityTextStart));
    for (;;) {
        // Each call yields one token; the tokens are dropped, as only the way the parse ends
        // matters.
        const bool delivered = n.parse();
        if (!delivered || n.type == ZvXmlStreamReader::TokenInvalid
            || n.type == ZvXmlStreamReader::TokenDocumentEnd)
            break;
    }
    if (n.type == ZvXmlStreamReader::TokenInvalid || !n.tagStack.empty()) {
        raiseWellFormedError(ZvString::fromLatin1("Invalid entity value."));
        return false;
    }
    return true;
}

// Pushed from the last character to the first because the pushback gives back its top first. The
// Letter mark makes each one text, even '<' or '&'.
void ZvXmlStreamReaderPrivate::pushAsData(const ZvString &value)
{
    for (int i = value.size(); i-- > 0;)
        pushBack(terminalItem(Letter, value.at(i).unicode()));
}

void ZvXmlStreamReaderPrivate::pushAsContent(const ZvString &value)
{
    // Line breaks of the replacement text are data: they were counted where
    // the entity was declared.
    for (int i = value.size(); i-- > 0;) {
        const ushort c = value.at(i).unicode();
        pushBack(c == '\r' || c == '\n' ? terminalItem(Letter, c) : uint(c));
    }
}

void ZvXmlStreamReaderPrivate::pushAsAttributeText(const ZvString &value)
{
    // White space becomes a space, as attribute values are normalised (a tab
    // too: only a character reference written in the value itself keeps one).
    // "&", ";" and "#" stay markup so that references in the text are expanded
    // in turn; everything else is data.
    for (int i = value.size(); i-- > 0;) {
        const ushort c = value.at(i).unicode();
        if (c == '\r' || c == '\n' || c == '\t')
            pushBack(' ');
        else if (c == '&' || c == ';' || c == '#')
            pushBack(c);
        else
            pushBack(terminalItem(Letter, c));
    }
}

// Nothing is marked as data, so declarations in a parameter entity's value are read as
// declarations.
void ZvXmlStreamReaderPrivate::pushAsMarkup(const ZvString &value)
{
    for (int i = value.size(); i-- > 0;)
        pushBack(value.at(i).unicode());
}
