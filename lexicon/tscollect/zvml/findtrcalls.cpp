// Translation calls of declarative documents and scripts. Calls are
// handled after their arguments were walked, so an inner call is recorded
// before the outer one; comments are read as the walk passes them.
#include "findtrcalls.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "extractor.h"
#include "scanners.h"
#include "trfunctions.h"

#include "io/zvfileinfo.h"

#include <vector>

using namespace ZvmlJS;
using namespace ZvmlJS::AST;

namespace {

// The only operator appendStringTerms joins across; a binary expression with any other one makes
// the whole text count as not constant.
const int additionOperator = 0;

// Built on first call rather than at program start, then reused for each comment checked.
const ZvString &translatorMarker()
{
    static const ZvString marker = ZvLatin1String("TRANSLATOR");
    return marker;
}

// Takes the blank and the units 9 to 13, tab through carriage return. Other Unicode spaces do not
// count, so between meta strings they are reported as unexpected characters.
bool isCLocaleSpace(ushort unit)
{
    return unit == ' ' || (unit >= '\t' && unit <= '\r');
}

// Walks the sum with a stack of its own, left operand first, so a sum of
// many terms cannot exhaust the call stack.
bool appendStringTerms(ExpressionNode *expression, ZvString &out)
{
    std::vector<ExpressionNode *> pending{ expression };
    while (!pending.empty()) {
        ExpressionNode *node = pending.back();
        pending.pop_back();
        // A null expression, as argumentAt gives for an absent argument, counts as not a string.
        if (!node)
            return false;
        if (node->kind == Kind_StringLiteral) {
            out += static_cast<StringLiteral *>(node)->value.toString();
            continue;
        }
        if (node->kind != Kind_BinaryExpression)
            return false;
        auto *sum = static_cast<BinaryExpression *>(node);
        if (sum->op != additionOperator)
            return false;
        // Right goes on first so that left comes off first. For "a" + "b" + "c", parsed as ("a" +
        // "b") + "c", the stack yields "a", "b", "c" in source order.
        pending.push_back(sum->right);
        pending.push_back(sum->left);
    }
    return true;
}

int argumentCount(ArgumentList *arguments)
{
    int count = 0;
    for (ArgumentList *argument = arguments; argument; argument = argument->next)
        ++count;
    return count;
}

// Null when the index lies past the end of the list, which createString then refuses.
ExpressionNode *argumentAt(ArgumentList *arguments, int index)
{
    ArgumentList *argument = arguments;
    while (argument && index-- > 0)
        argument = argument->next;
    return argument ? argument->expression : nullptr;
}

// An optional text argument: empty when absent or not a string.
ZvString optionalText(ArgumentList *arguments, int index)
{
    ZvString text;
    ExpressionNode *expression = argumentAt(arguments, index);
    // A failed createString may leave the leading terms behind: "a" + x puts "a" into text before
    // x is refused, so the partial text is dropped.
    if (expression && !createString(expression, text))
        text.clear();
    return text;
}

} // namespace

// Appends to out instead of replacing it, so callers start with an empty string. On false, out may
// hold part of the text and must not be used.
bool createString(ExpressionNode *expression, ZvString &out)
{
    return appendStringTerms(expression, out);
}

// Until a TRANSLATOR comment sets another context, calls that name none are filed under the file's
// base name.
FindTrCalls::FindTrCalls(ParseContext *parseContext, Catalog *catalog, ConversionOptions *options,
                         const ZvString &fileName)
    : Visitor(0),
      m_parseContext(parseContext),
      m_catalog(catalog),
      m_options(options),
      m_fileName(fileName),
      m_componentContext(ZvFileInfo(fileName).completeBaseName()),
      m_comments(parseContext->comments())
{
}

// Moves on to the next parse of the same file. The comment index restarts because it counts into
// the new parse's list; the contexts and pending meta data are kept.
void FindTrCalls::continueIn(ParseContext *parseContext)
{
    m_parseContext = parseContext;
    m_comments = parseContext->comments();
    m_nextComment = 0;
}

void FindTrCalls::diagnostic(int line, const ZvString &message) const
{
    printSourceDiagnostic(m_fileName, line, message);
}

void FindTrCalls::recursionDepthError()
{
    // Ends its line, so the next diagnostic starts on its own.
    ZvString text = m_fileName;
    text += ZvLatin1String(": ");
    text += zvCollectTr("Maximum statement or expression depth exceeded");
    text += ZvLatin1String("\n");
    printToStderr(text);
}

// Ends the life of the meta data gathered so far, once a message has taken it or postVisit has
// given it up. The contexts are not meta data and stay.
void FindTrCalls::consumeComment()
{
    m_pendingExtraComment.clear();
    m_pendingId.clear();
    m_pendingExtras.clear();
    m_pendingSourceText.clear();
}

bool FindTrCalls::hasPendingMetaData() const
{
    return !m_pendingSourceText.isEmpty() || !m_pendingExtraComment.isEmpty() || !m_pendingId.isEmpty()
        || !m_pendingExtras.isEmpty();
}

// Reads comments that start before offset, or all that remain when flush is set, whatever the
// offset. The index only moves forward within a list, so a comment is handled once however often
// the walk calls this. Stopping at the first later comment relies on the list being in source
// order.
void FindTrCalls::processComments(std::uint32_t offset, bool flush)
{
    while (m_nextComment < m_comments.size()) {
        const SourceLocation location = m_comments.at(m_nextComment);
        if (!flush && location.offset >= offset)
            break;
        ++m_nextComment;
        processComment(location);
    }
}

void FindTrCalls::processComment(const SourceLocation &location)
{
    if (location.length == 0)
        return;
    const ZvString &code = m_parseContext->code();
    if (location.offset > uint(code.size()))
        return;
    // The location must begin after the comment's opening marks, since the first unit here is
    // taken as the prefix: "//: Title" arrives as ": Title", giving prefix ':' and payload
    // "Title". Without white space after the prefix, the comment can only be a TRANSLATOR one.
    const ZvString comment = code.mid(int(location.offset), int(location.length));
    if (comment.size() >= 2 && comment.at(1).isSpace()) {
        const ushort prefix = comment.at(0).unicode();
        const ZvString payload = comment.mid(2);
        switch (prefix) {
        case ':':
            // Successive comments of this kind build one text: "Shown in" and then "the menu"
            // become "Shown in the menu". An id, in contrast, is replaced by a later one.
            if (!m_pendingExtraComment.isEmpty())
                m_pendingExtraComment += ZvLatin1String(" ");
            m_pendingExtraComment += payload;
            return;
        case '=':
            m_pendingId = payload.simplified();
            return;
        case '~': {
            const ZvString extra = payload.trimmed();
            // The name ends at the first blank and the rest is the value: "~ key some value"
            // stores "some value" under "key". A name with no value is dropped.
            const int blank = extra.indexOf(ZvChar(' '));
            if (blank >= 0)
                m_pendingExtras.insert(extra.left(blank), extra.mid(blank + 1).trimmed());
            return;
        }
        case '%':
            processSourceTextComment(payload, int(location.startLine));
            return;
        default:
            break;
        }
    }
    processTranslatorComment(comment, location);
}

// Reads quoted strings separated by white space and appends their contents with nothing between:
// "Save " "all" adds Save all. Successive comments add to the same text. Where a diagnostic ends
// the reading, what was gathered before it stays pending.
void FindTrCalls::processSourceTextComment(const ZvString &payload, int line)
{
    const ushort *units = payload.utf16();
    const int size = payload.size();
    int i = 0;
    for (;;) {
        while (i < size && isCLocaleSpace(units[i]))
            ++i;
        if (i >= size)
            return;
        if (units[i] != '"') {
            diagnostic(line, zvCollectTr("Unexpected character in meta string\n"));
            return;
        }
        ++i;
        for (;;) {
            if (i >= size) {
                diagnostic(line, zvCollectTr("Unterminated meta string\n"));
                return;
            }
            const ushort unit = units[i++];
            if (unit == '"')
                break;
            if (unit == '\\') {
                if (i >= size || units[i] == '\r' || units[i] == '\n') {
                    diagnostic(line, zvCollectTr("Unterminated meta string\n"));
                    continue;
                }
                // The backslash and the unit after it are both kept, so an escaped quote does not
                // end the string. Escapes are decoded only when endVisit builds the message from
                // this text.
                m_pendingSourceText += ZvChar(unit);
                m_pendingSourceText += ZvChar(units[i++]);
                continue;
            }
            m_pendingSourceText += ZvChar(unit);
        }
    }
}

// "TRANSLATOR Dialog Shown at start" sets the context Dialog and adds a finished message with an
// empty source and the comment "Shown at start". "TRANSLATOR Dialog" alone sets the context and
// adds no message.
void FindTrCalls::processTranslatorComment(const ZvString &comment, const SourceLocation &location)
{
    int start = 0;
    while (start < comment.size()) {
        const ushort unit = comment.at(start).unicode();
        if (unit != ' ' && unit != '\t' && unit != '\r' && unit != '\n')
            break;
        ++start;
    }
    const ZvString &marker = translatorMarker();
    if (ZvStringRef(&comment, start, comment.size() - start).startsWith(marker) == false)
        return;
    const ZvString rest = comment.mid(start + marker.size()).simplified();
    const int blank = rest.indexOf(ZvChar(' '));
    if (blank < 0) {
        m_translatorContext = rest;
    } else {
        m_translatorContext = rest.left(blank);
        CatalogMessage message(m_translatorContext, ZvString(), rest.mid(blank + 1), ZvString(), m_fileName,
                               int(location.startLine), ZvStringList(), CatalogMessage::Finished, false);
        message.setExtraComment(m_pendingExtraComment.simplified());
        m_pendingExtraComment.clear();
        m_catalog->append(message);
        // The extras go to the catalog here, not to the message. A pending id or source text is
        // left for a later call.
        m_catalog->setExtras(m_pendingExtras);
        m_pendingExtras.clear();
    }
    // From here on, calls without a context of their own use this one, until the next TRANSLATOR
    // comment.
    m_componentContext = m_translatorContext;
}

// Keeps meta data from drifting to a later statement. Comments up to the node's end are read
// first, so one that follows the last call inside the node is discarded here too, while one after
// the node waits for what comes next.
void FindTrCalls::postVisit(Node *node)
{
    if (!node->asStatement() && !node->asUiObjectMember())
        return;
    const SourceLocation last = node->lastSourceLocation();
    processComments(last.offset + last.length);
    if (hasPendingMetaData()) {
        diagnostic(int(last.startLine), zvCollectTr("Discarding unconsumed meta data\n"));
        consumeComment();
    }
}

// Clearing comes last for two reasons: the meta data must apply to this message alone, and id may
// refer to m_pendingId itself, which consumeComment empties.
void FindTrCalls::completeMessage(CatalogMessage &message, const ZvString &id)
{
    message.setExtraComment(transcodeEscapes(m_pendingExtraComment.simplified()));
    message.setId(id);
    message.setExtras(m_pendingExtras);
    m_catalog->absorbMessage(message, *m_options);
    consumeComment();
}

void FindTrCalls::endVisit(CallExpression *call)
{
    // The member names from the outermost in; joined in reverse below.
    std::vector<FieldMemberExpression *> members;
    // For a.b.c() the loop meets c, then b, and stops at the identifier a; the name becomes
    // "a.b.c". A callee not rooted in an identifier, such as f().g(), is passed over.
    ExpressionNode *callee = call->base;
    while (callee && callee->kind == Kind_FieldMemberExpression) {
        members.push_back(static_cast<FieldMemberExpression *>(callee));
        callee = members.back()->base;
    }
    if (!callee || callee->kind != Kind_IdentifierExpression)
        return;
    auto *identifier = static_cast<IdentifierExpression *>(callee);
    ZvString name = identifier->name.toString();
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
        name += ZvChar('.');
        name += (*member)->name.toString();
    }
    // Done before the name is looked up, so that comments ahead of the call are pending by the
    // time its message is built.
    processComments(identifier->identifierLoc.offset);

    const int function = trFunctionAliases.functionForName(name);
    const int line = int(identifier->identifierLoc.startLine);
    const int messageLine = int(call->firstSourceLocation().startLine);
    ArgumentList *arguments = call->arguments;
    const int count = argumentCount(arguments);

    switch (function) {
    case TrFunctionAliasTable::zvsTr:
    case TrFunctionAliasTable::VELA_TR_NOOP: {
        if (count == 0) {
            diagnostic(line, zvCollectTr("%1() requires at least one argument.\n").arg(name));
            return;
        }
        ExpressionNode *first = argumentAt(arguments, 0);
        // Told apart only to give a diagnostic; createString would refuse a template literal
        // silently.
        if (first && first->kind == Kind_TemplateLiteral) {
            diagnostic(line, zvCollectTr("%1() cannot be used with template literals. Ignoring\n").arg(name));
            return;
        }
        ZvString source;
        // A source that is not constant, such as a variable, yields no message and no diagnostic.
        // Pending meta data stays for a following call or for postVisit to discard.
        if (!createString(first, source))
            return;
        const ZvString comment = optionalText(arguments, 1);
        // Only the presence of a third argument matters, not its value: with a source, a comment
        // and a number, count is 3 and the message is plural.
        const bool plural = count > 2;
        if (!m_pendingSourceText.isEmpty())
            diagnostic(line, zvCollectTr("//% cannot be used with %1(). Ignoring\n").arg(name));
        // The lexer resolved the literal's escapes already.
        CatalogMessage message(m_componentContext, source, comment, ZvString(), m_fileName, messageLine,
                               ZvStringList(), CatalogMessage::Unfinished, plural);
        completeMessage(message, m_pendingId);
        return;
    }
    case TrFunctionAliasTable::zvsTranslate:
    case TrFunctionAliasTable::VELA_TRANSLATE_NOOP: {
        if (count < 2) {
            diagnostic(line, zvCollectTr("%1() requires at least two arguments.\n").arg(name));
            return;
        }
        ZvString context;
        ZvString source;
        if (!createString(argumentAt(arguments, 0), context) || !createString(argumentAt(arguments, 1), source))
            return;
        if (!m_pendingSourceText.isEmpty())
            diagnostic(line, zvCollectTr("//% cannot be used with %1(). Ignoring\n").arg(name));
        const ZvString comment = optionalText(arguments, 2);
        // The leading context shifts the arguments by one, so here the fourth marks a plural.
        const bool plural = count > 3;
        CatalogMessage message(context, source, comment, ZvString(), m_fileName, messageLine, ZvStringList(),
                               CatalogMessage::Unfinished, plural);
        completeMessage(message, m_pendingId);
        return;
    }
    case TrFunctionAliasTable::zvsTrId:
    case TrFunctionAliasTable::VELA_TRID_NOOP: {
        if (count == 0) {
            diagnostic(line, zvCollectTr("%1() requires at least one argument.\n").arg(name));
            return;
        }
        ZvString id;
        if (!createString(argumentAt(arguments, 0), id))
            return;
        if (!m_pendingId.isEmpty()) {
            // The call is skipped; its meta data waits for the next one.
            diagnostic(line, zvCollectTr("//= cannot be used with %1(). Ignoring\n").arg(name));
            return;
        }
        const bool plural = count > 1;
        // The argument is the id, so the source text can come only from preceding //% comments and
        // is empty when there were none. The context stays empty too.
        CatalogMessage message(ZvString(), transcodeEscapes(m_pendingSourceText), ZvString(), ZvString(),
                               m_fileName, messageLine, ZvStringList(), CatalogMessage::Unfinished, plural);
        completeMessage(message, id);
        return;
    }
    default:
        // Calls to other functions leave pending meta data untouched, so it can still reach a
        // translation call around or after them in the same statement.
        return;
    }
}
