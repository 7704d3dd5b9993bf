// The upper half of the C++ scanner: the token loop that follows namespaces
// and classes, finds the translation calls, works out their contexts and
// records them.
#include "cppsourcescanner.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "extractor.h"
#include "scanners.h"
#include "trfunctions.h"

#include "io/zvdir.h"
#include "io/zvfileinfo.h"

namespace {

// The angle brackets of an open template parameter list, where a class key
// names a parameter, not a class.
struct ZvTemplateParameters
{
    int depth = 0;
    // The parenthesis depth at the list's "<": brackets inside parentheses
    // are comparisons.
    int parenDepth = 0;

    bool isOpen() const { return depth > 0; }
    void open(int atParenDepth)
    {
        if (depth++ == 0)
            parenDepth = atParenDepth;
    }
    void follow(char angleBracket, int atParenDepth)
    {
        if (depth == 0 || atParenDepth != parenDepth)
            return;
        depth += angleBracket == '<' ? 1 : -1;
    }
    void close() { depth = 0; }
};

// A copy that owns its characters: the token text's large buffer is
// written again at the next token and must not be shared.
ZvString ownCopy(const ZvString &text)
{
    return ZvString(text.constData(), text.size());
}

} // namespace

CppSourceScanner::CppSourceScanner(FileScopeResults *sharedResults)
    : m_results(sharedResults ? sharedResults : new FileScopeResults), m_sharesResults(sharedResults != nullptr)
{
}

CppSourceScanner::~CppSourceScanner()
{
    if (!m_sharesResults)
        delete m_results;
}

bool CppSourceScanner::match(CppTokenKind kind)
{
    if (m_currentToken != kind)
        return false;
    advance();
    return true;
}

bool CppSourceScanner::matchString(ZvString &out)
{
    out.clear();
    bool taken = false;
    for (;;) {
        if (m_currentToken == StringLiteral)
            out += transcodeEscapes(m_tokenText);
        else if (m_currentToken == RawStringLiteral)
            out.append(m_tokenText.constData(), m_tokenText.size());
        else if (m_currentToken == WideStringLiteral)
            break;
        else
            return taken;
        taken = true;
        advance();
    }
    // Part of the text is in characters of another width: say so rather
    // than keep a text cut short or leave the call out without a word.
    diagnostic(m_tokenLine, zvCollectTr("The text of this call is left out: it holds a %1\"...\" literal, and only "
                                        "plain and u8 literals are read\n")
                                .arg(m_literalPrefix));
    out.clear();
    return false;
}

bool CppSourceScanner::matchStringOrNull(ZvString &out)
{
    return matchString(out) || match(Null);
}

bool CppSourceScanner::matchEncoding()
{
    if (m_currentToken != Identifier)
        return false;
    if (m_tokenText == ZvLatin1String("ZvApplication") || m_tokenText == ZvLatin1String("ZvCoreApplication")) {
        advance();
        if (m_currentToken == ColonColon)
            advance();
    }
    if (m_tokenText == ZvLatin1String("UnicodeUTF8") || m_tokenText == ZvLatin1String("DefaultCodec")
        || m_tokenText == ZvLatin1String("CodecForTr")) {
        advance();
        return true;
    }
    if (m_tokenText == ZvLatin1String("Latin1"))
        diagnostic(m_tokenLine, zvCollectTr("Unsupported encoding Latin1\n"));
    return false;
}

// A plural count: any expression, its tokens up to the comma or closing
// parenthesis that ends the argument (casts, operators, templates and calls
// inside it are read over). A statement's end or a closing bracket it did
// not open means the call is broken.
bool CppSourceScanner::matchExpression()
{
    int depth = 0;
    for (;;) {
        switch (m_currentToken) {
        case Comma:
            if (depth == 0)
                return true;
            break;
        case RightParen:
            if (depth == 0)
                return true;
            --depth;
            break;
        case LeftParen:
        case LeftBracket:
        case LeftBrace:
            ++depth;
            break;
        case RightBracket:
        case RightBrace:
            if (depth == 0)
                return false;
            --depth;
            break;
        case Semicolon:
            if (depth == 0)
                return false;
            break;
        case Cancel:
        case EndOfInput:
            return false;
        default:
            break;
        }
        advance();
    }
}

bool CppSourceScanner::hasPendingMeta() const
{
    return !m_pendingSourceText.isEmpty() || !m_pendingExtraComment.isEmpty() || !m_pendingId.isEmpty()
        || !m_pendingExtras.isEmpty();
}

void CppSourceScanner::clearPendingMeta()
{
    m_pendingSourceText.clear();
    m_pendingExtraComment.clear();
    m_pendingId.clear();
    m_pendingExtras.clear();
}

void CppSourceScanner::recordMessage(int line, const ZvString &context, const ZvString &text,
                                     const ZvString &comment, const ZvString &extraComment, const ZvString &id,
                                     const ZvStringHash &extras, bool plural)
{
    // Literal arguments were decoded when they were matched; only the extra
    // comment, taken from comments, still holds its escapes.
    CatalogMessage message(context, text, comment, ZvString(), m_fileName, line, ZvStringList(),
                           CatalogMessage::Unfinished, plural);
    message.setExtraComment(transcodeEscapes(extraComment.simplified()));
    message.setId(id);
    message.setExtras(extras);
    m_catalog->append(message);
}

void CppSourceScanner::handleDeclareTrFunctions()
{
    ZvString name;
    for (;;) {
        advance();
        if (m_currentToken != Identifier)
            return;
        name.append(m_tokenText.constData(), m_tokenText.size());
        advance();
        if (m_currentToken == RightParen)
            break;
        if (m_currentToken != ColonColon)
            return;
        name += ZvLatin1String("::");
    }
    CppScope *scope = modifyScope(m_scopePath, true);
    scope->hasTrFunctions = true;
    scope->trQualification = name;
}

void CppSourceScanner::handleTr(ZvString &prefix, bool plural)
{
    if (!m_pendingSourceText.isEmpty())
        diagnostic(m_tokenLine, zvCollectTr("//% cannot be used with tr() / VELA_TR_NOOP(). Ignoring\n"));
    const int line = m_tokenLine;
    advance();
    if (matchString(m_text) && !m_text.isEmpty()) {
        m_comment.clear();
        if (m_currentToken != RightParen && match(Comma) && matchStringOrNull(m_comment)
            && m_currentToken != RightParen) {
            if (match(Comma))
                plural = true;
        }
        // A wide comment: without it the text would stand for another message.
        if (m_currentToken == WideStringLiteral) {
            clearPendingMeta();
            m_metaExpected = false;
            return;
        }
        if (!m_pendingContext.isEmpty() && !prefix.startsWith(ZvLatin1String("::"))) {
            ScopePath unresolved;
            if (!fullyQualify(m_scopePath, m_pendingContext, true, m_functionContext, &unresolved)) {
                m_functionContextUnresolved = joinScopePath(unresolved, 0);
                diagnostic(m_tokenLine, zvCollectTr("Qualifying with unknown namespace/class %1::%2\n")
                                            .arg(joinScopePath(m_functionContext, 1))
                                            .arg(unresolved.empty() ? ZvString() : unresolved.front().text()));
            }
            m_pendingContext.clear();
        }
        if (!prefix.isEmpty()) {
            prefix.chop(2);
            ScopePath qualified;
            ScopePath unresolved;
            if (fullyQualify(m_functionContext, prefix, false, qualified, &unresolved)) {
                CppScope *found = findScope(qualified);
                CppScope *scope = found ? found->definingScope : nullptr;
                if (scope && !scope->trQualification.isEmpty()) {
                    m_context = scope->trQualification;
                } else {
                    m_context = joinScopePath(qualified, 1);
                    if (scope)
                        scope->trQualification = m_context;
                }
                if (scope && !scope->hasTrFunctions && !scope->complained) {
                    diagnostic(m_tokenLine, zvCollectTr("Class '%1' lacks ZV_OBJECT macro\n").arg(m_context));
                    scope->complained = true;
                }
            } else {
                m_context = joinQualifiedNames(joinScopePath(qualified, 1), joinScopePath(unresolved, 0));
            }
            prefix.clear();
        } else if (!m_functionContextUnresolved.isEmpty()) {
            m_context = joinQualifiedNames(joinScopePath(m_functionContext, 1), m_functionContextUnresolved);
        } else {
            const int n = int(m_functionContext.size());
            if (n < 2) {
                diagnostic(m_tokenLine, zvCollectTr("tr() cannot be called without context\n"));
                return;
            }
            bool found = false;
            for (int idx = n; idx >= 1; --idx) {
                CppScope *level = findScope(m_functionContext, idx);
                CppScope *scope = level ? level->definingScope : nullptr;
                if (!scope || !scope->hasTrFunctions)
                    continue;
                if (scope->trQualification.isEmpty()) {
                    ZvString joined;
                    for (int i = 1; i < idx; ++i) {
                        if (i > 1)
                            joined += ZvLatin1String("::");
                        joined += m_functionContext[size_t(i)].text();
                    }
                    scope->trQualification = joined;
                }
                m_context = scope->trQualification;
                found = true;
                break;
            }
            if (!found) {
                m_context = joinScopePath(m_functionContext, 1);
                CppScope *level = findScope(m_functionContext);
                CppScope *scope = level ? level->definingScope : nullptr;
                if (scope && !scope->complained) {
                    diagnostic(m_tokenLine, zvCollectTr("Class '%1' lacks ZV_OBJECT macro\n").arg(m_context));
                    scope->complained = true;
                }
            }
        }
        recordMessage(line, m_context, m_text, m_comment, m_pendingExtraComment, m_pendingId, m_pendingExtras,
                      plural);
    }
    clearPendingMeta();
    m_metaExpected = false;
}

void CppSourceScanner::handleTranslate(bool plural)
{
    if (!m_pendingSourceText.isEmpty())
        diagnostic(m_tokenLine,
                   zvCollectTr("//% cannot be used with translate() / VELA_TRANSLATE_NOOP(). Ignoring\n"));
    const int line = m_tokenLine;
    advance();
    if (matchString(m_context) && match(Comma) && matchString(m_text) && !m_text.isEmpty()) {
        m_comment.clear();
        if (m_currentToken != RightParen) {
            if (!(match(Comma) && matchStringOrNull(m_comment)))
                return;
            if (m_currentToken != RightParen) {
                if (!match(Comma))
                    return;
                if (matchEncoding()) {
                    plural = plural || (m_currentToken != RightParen && match(Comma));
                } else {
                    plural = matchExpression();
                    if (!plural || m_currentToken != RightParen)
                        return;
                }
            }
        }
        recordMessage(line, m_context, m_text, m_comment, m_pendingExtraComment, m_pendingId, m_pendingExtras,
                      plural);
    }
    clearPendingMeta();
    m_metaExpected = false;
}

void CppSourceScanner::handleTrId(bool plural)
{
    if (!m_pendingId.isEmpty())
        diagnostic(m_tokenLine, zvCollectTr("//= cannot be used with velaTrId() / VELA_TRID_NOOP(). Ignoring\n"));
    const int line = m_tokenLine;
    advance();
    if (matchString(m_pendingId) && !m_pendingId.isEmpty()) {
        const bool counted = match(Comma);
        recordMessage(line, ZvString(), transcodeEscapes(m_pendingSourceText), ZvString(), m_pendingExtraComment,
                      m_pendingId, m_pendingExtras, plural || counted);
    }
    clearPendingMeta();
    m_metaExpected = false;
}

bool CppSourceScanner::parseClassHead()
{
    advance();
    if (m_braceDepth != int(m_scopeDepths.size()) || m_parenDepth != 0)
        return true;
    ScopePath qualification;
    ScopeName name;
    for (;;) {
        m_text = ownCopy(m_tokenText);
        name = ScopeName(m_text);
        advance();
        if (m_currentToken == ColonColon) {
            qualification.push_back(name);
            advance();
            continue;
        }
        if (m_currentToken == Identifier) {
            if (m_tokenText == ZvLatin1String("final")) {
                advance();
                break;
            }
            // The word before was a macro, such as an export marker.
            qualification.clear();
            continue;
        }
        break;
    }
    bool opens = m_currentToken == LeftBrace;
    if (m_currentToken == Colon || m_currentToken == Other) {
        while (m_currentToken != LeftBrace && m_currentToken != Semicolon && m_currentToken != Cancel
               && m_currentToken != EndOfInput)
            advance();
        if (m_currentToken == EndOfInput)
            return false;
        if (m_currentToken == Cancel) {
            advance();
            return true;
        }
        // A declaration such as an explicit instantiation has no body.
        if (m_currentToken == Semicolon)
            return true;
        opens = true;
    }
    if (!opens)
        return true;
    if (qualification.empty()) {
        m_scopeDepths.push_back(int(m_scopePath.size()));
    } else {
        ScopePath resolved;
        if (!fullyQualify(m_scopePath, int(m_scopePath.size()), qualification, true, resolved, nullptr)) {
            diagnostic(m_tokenLine, zvCollectTr("Ignoring definition of undeclared qualified class\n"));
            return true;
        }
        m_scopeDepths.push_back(int(m_scopePath.size()));
        m_scopePath = resolved;
    }
    enterScope(m_scopePath, name);
    m_functionContext = m_scopePath;
    m_functionContextUnresolved.clear();
    m_prospectiveContext.clear();
    m_pendingContext.clear();
    m_metaExpected = true;
    advance();
    return true;
}

void CppSourceScanner::parseNamespace()
{
    advance();
    if (m_currentToken == Identifier) {
        ScopeName ns(ownCopy(m_tokenText));
        ScopePath nested;
        for (;;) {
            advance();
            if (m_currentToken != ColonColon)
                break;
            advance();
            if (m_currentToken != Identifier)
                break;
            nested.push_back(ns);
            ns = ScopeName(ownCopy(m_tokenText));
        }
        if (m_currentToken == LeftBrace) {
            m_scopeDepths.push_back(int(m_scopePath.size()));
            for (const ScopeName &level : nested)
                enterScope(m_scopePath, level);
            enterScope(m_scopePath, ns);
            m_functionContext = m_scopePath;
            m_functionContextUnresolved.clear();
            m_prospectiveContext.clear();
            m_pendingContext.clear();
            m_metaExpected = true;
            advance();
        } else if (m_currentToken == Equals) {
            ScopePath full;
            advance();
            if (m_currentToken == ColonColon)
                full.push_back(ScopeName());
            while (m_currentToken == ColonColon || m_currentToken == Identifier) {
                if (m_currentToken == Identifier)
                    full.push_back(ScopeName(ownCopy(m_tokenText)));
                advance();
            }
            if (!full.empty()) {
                full.push_back(ScopeName());
                modifyScope(m_scopePath, true)->aliases[ns] = full;
            }
        }
        return;
    }
    if (m_currentToken == LeftBrace) {
        m_scopeDepths.push_back(int(m_scopePath.size()));
        m_metaExpected = true;
        advance();
    }
}

void CppSourceScanner::parseUsing()
{
    advance();
    const bool directive = m_currentToken == Namespace;
    if (directive)
        advance();
    ScopePath full;
    ScopeName last;
    if (m_currentToken == ColonColon)
        full.push_back(ScopeName());
    while (m_currentToken == ColonColon || m_currentToken == Identifier) {
        if (m_currentToken == Identifier) {
            last = ScopeName(ownCopy(m_tokenText));
            full.push_back(last);
        }
        advance();
    }
    if (directive) {
        ScopePath resolved;
        if (fullyQualify(m_scopePath, int(m_scopePath.size()), full, false, resolved, nullptr))
            modifyScope(m_scopePath, true)->usings.push_back(HashedScopePath(resolved));
    } else if (!full.empty()) {
        full.push_back(ScopeName());
        modifyScope(m_scopePath, true)->aliases[last] = full;
    }
}

void CppSourceScanner::parse(ConversionOptions &options, const ZvStringList &includeStack)
{
    m_scopePath = ScopePath(1);
    m_functionContext = m_scopePath;
    m_functionContextUnresolved.clear();
    parseBody(options, includeStack);
}

void CppSourceScanner::parseBody(ConversionOptions &options, const ZvStringList &includeStack)
{
    m_metaExpected = true;
    m_prospectiveContext.clear();
    m_pendingContext.clear();
    startTokenizer();
    advance();

    ZvString prefix;
    bool colonSeen = false;
    bool identSeen = false;
    ZvTemplateParameters templateParameters;
    while (m_currentToken != EndOfInput) {
        const int scopeLevel = int(m_scopeDepths.size());
        if (m_bracketDepth != 0 && m_braceDepth == scopeLevel) {
            advance();
            continue;
        }
        switch (m_currentToken) {
        case QuotedInclude: {
            const ZvString name = ownCopy(m_tokenText);
            const ZvString directory = ZvFileInfo(m_fileName).absolutePath();
            const ZvString file = ZvDir(directory).absoluteFilePath(name);
            if (ZvFileInfo(file).isFile()) {
                processInclude(file, options, includeStack);
                advance();
                break;
            }
            [[fallthrough]];
        }
        case AngledInclude: {
            const ZvString name = ownCopy(m_tokenText);
            const ZvList<ZvString> known = options.sourcesByName.values(name);
            if (!known.isEmpty()) {
                for (const ZvString &file : known)
                    processInclude(file, options, includeStack);
            } else {
                for (const ZvString &directory : options.includePath) {
                    const ZvString file = ZvDir(directory).absoluteFilePath(name);
                    if (ZvFileInfo(file).isFile()) {
                        processInclude(file, options, includeStack);
                        break;
                    }
                }
            }
            advance();
            break;
        }
        case Friend:
            advance();
            if (m_currentToken == ClassKey)
                advance();
            break;
        case ClassKey:
            if (templateParameters.isOpen()) {
                advance();
                break;
            }
            if (!parseClassHead())
                goto endOfInput;
            break;
        case Namespace:
            parseNamespace();
            break;
        case Using:
            parseUsing();
            break;
        case ObjectMacro:
            modifyScope(m_scopePath, true)->hasTrFunctions = true;
            advance();
            break;
        case Identifier: {
            if (colonSeen && m_braceDepth == scopeLevel && m_parenDepth == 0)
                identSeen = true;
            // The next token overwrites the token text; the copy reuses one buffer.
            m_lastIdentifier.truncate(0);
            m_lastIdentifier.append(m_tokenText.constData(), m_tokenText.size());
            advance();
            if (m_currentToken == LeftParen) {
                bool called = true;
                switch (trFunctionAliases.functionForName(m_lastIdentifier)) {
                case TrFunctionAliasTable::ZV_DECLARE_TR_FUNCTIONS:
                    handleDeclareTrFunctions();
                    break;
                case TrFunctionAliasTable::VELA_TR_N_NOOP:
                    if (m_catalog)
                        handleTr(prefix, true);
                    break;
                case TrFunctionAliasTable::VELA_TRID_N_NOOP:
                    if (m_catalog)
                        handleTrId(true);
                    break;
                case TrFunctionAliasTable::VELA_TRANSLATE_N_NOOP:
                case TrFunctionAliasTable::VELA_TRANSLATE_N_NOOP3:
                    if (m_catalog)
                        handleTranslate(true);
                    break;
                case TrFunctionAliasTable::VELA_TR_NOOP:
                case TrFunctionAliasTable::VELA_TR_NOOP_UTF8:
                case TrFunctionAliasTable::tr:
                case TrFunctionAliasTable::trUtf8:
                    if (m_catalog)
                        handleTr(prefix, false);
                    break;
                case TrFunctionAliasTable::VELA_TRID_NOOP:
                case TrFunctionAliasTable::velaTrId:
                    if (m_catalog)
                        handleTrId(false);
                    break;
                case TrFunctionAliasTable::VELA_TRANSLATE_NOOP:
                case TrFunctionAliasTable::VELA_TRANSLATE_NOOP3:
                case TrFunctionAliasTable::VELA_TRANSLATE_NOOP_UTF8:
                case TrFunctionAliasTable::VELA_TRANSLATE_NOOP3_UTF8:
                case TrFunctionAliasTable::findMessage:
                case TrFunctionAliasTable::translate:
                    if (m_catalog)
                        handleTranslate(false);
                    break;
                default:
                    called = false;
                    break;
                }
                if (called) {
                    advance();
                    break;
                }
            }
            if (m_currentToken == ColonColon) {
                prefix += m_lastIdentifier;
                m_metaExpected = false;
                break;
            }
            if (m_currentToken == Other && m_angleBracket == '<' && m_lastIdentifier == ZvLatin1String("template")) {
                templateParameters.open(m_parenDepth);
                if (m_parenDepth == 0)
                    m_prospectiveContext.clear();
                advance();
            }
            prefix.clear();
            if (m_currentToken == Identifier && m_parenDepth == 0)
                m_prospectiveContext.clear();
            m_metaExpected = false;
            break;
        }
        case Arrow:
            advance();
            if (m_currentToken == Identifier) {
                const int id = trFunctionAliases.functionForName(m_tokenText);
                if (id == TrFunctionAliasTable::tr || id == TrFunctionAliasTable::trUtf8)
                    diagnostic(m_tokenLine, zvCollectTr("Cannot invoke tr() like this\n"));
            }
            break;
        case ColonColon:
            // A qualification written before a called name always collects
            // its "::", also inside a member-initializer list.
            if (!identSeen && m_braceDepth == scopeLevel && m_parenDepth == 0 && !colonSeen)
                m_prospectiveContext = prefix;
            prefix += ZvLatin1String("::");
            advance();
            break;
        case RightBrace:
            if (!colonSeen) {
                if (m_braceDepth + 1 == int(m_scopeDepths.size())) {
                    const int depth = m_scopeDepths.back();
                    m_scopeDepths.pop_back();
                    truncateScopePath(m_scopePath, depth);
                }
                if (m_braceDepth == int(m_scopeDepths.size())) {
                    if (m_braceDepth == 0 && !m_sharesResults)
                        truncateScopePath(m_functionContext, 1);
                    else
                        m_functionContext = m_scopePath;
                    m_functionContextUnresolved.clear();
                    m_pendingContext.clear();
                }
            }
            [[fallthrough]];
        case Semicolon:
            templateParameters.close();
            // A declaration at scope level ends here, such as a member
            // defined as "= default": its qualification ends with it.
            if (m_currentToken == Semicolon && m_braceDepth == scopeLevel && m_parenDepth == 0)
                m_pendingContext.clear();
            m_prospectiveContext.clear();
            prefix.clear();
            if (hasPendingMeta()) {
                diagnostic(m_tokenLine, zvCollectTr("Discarding unconsumed meta data\n"));
                clearPendingMeta();
            }
            m_metaExpected = true;
            advance();
            break;
        case AccessSpecifier:
            while (m_currentToken == AccessSpecifier)
                advance();
            m_metaExpected = true;
            if (m_currentToken == Colon)
                advance();
            break;
        case Colon:
        case Equals:
            if (m_braceDepth == scopeLevel && m_parenDepth == 0) {
                if (!m_prospectiveContext.isEmpty()) {
                    m_pendingContext = m_prospectiveContext;
                    m_prospectiveContext.clear();
                }
                if (m_currentToken == Colon && lookAheadForSemicolonOrBrace() != Semicolon)
                    colonSeen = true;
            }
            m_metaExpected = true;
            advance();
            break;
        case QuestionMark:
        case Comma:
            m_metaExpected = true;
            advance();
            break;
        case LeftBrace:
            templateParameters.close();
            if (m_braceDepth == scopeLevel + 1 && m_parenDepth == 0) {
                if (!m_prospectiveContext.isEmpty()) {
                    m_pendingContext = m_prospectiveContext;
                    m_prospectiveContext.clear();
                }
                if (!identSeen)
                    colonSeen = false;
            }
            [[fallthrough]];
        case LeftParen:
            identSeen = false;
            m_metaExpected = true;
            advance();
            break;
        case RightParen:
            m_metaExpected = m_parenDepth == 0;
            advance();
            break;
        case RightBracket:
            advance();
            break;
        default:
            if (m_currentToken == Other)
                templateParameters.follow(m_angleBracket, m_parenDepth);
            else if (m_currentToken == Cancel)
                templateParameters.close();
            if (m_parenDepth == 0)
                m_prospectiveContext.clear();
            advance();
            break;
        }
    }
endOfInput:
    if (m_braceDepth != 0)
        diagnostic(m_braceLine,
                   zvCollectTr("Unbalanced opening brace in C++ code (or abuse of the C++ preprocessor)\n"));
    else if (m_parenDepth != 0)
        diagnostic(m_parenLine,
                   zvCollectTr("Unbalanced opening parenthesis in C++ code (or abuse of the C++ preprocessor)\n"));
    else if (m_bracketDepth != 0)
        diagnostic(m_bracketLine,
                   zvCollectTr("Unbalanced opening bracket in C++ code (or abuse of the C++ preprocessor)\n"));
}
