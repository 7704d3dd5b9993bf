// The walk over a parsed declarative document or script that turns calls of
// the translation functions into messages, with the meta data of the
// comments before them.
#ifndef FINDTRCALLS_H
#define FINDTRCALLS_H

#include "astvisitor.h"
#include "parsecontext.h"

#include "text/zvstring.h"
#include "tools/zvhash.h"
#include "tools/zvlist.h"

#include "catalogmessage.h"

class Catalog;
struct ConversionOptions;

// Appends the text of a string literal or a sum of them to out; false for
// anything else (what was appended before stays).
bool createString(ZvmlJS::AST::ExpressionNode *expression, ZvString &out);

class FindTrCalls : public ZvmlJS::AST::Visitor
{
public:
    FindTrCalls(ZvmlJS::ParseContext *parseContext, Catalog *catalog, ConversionOptions *options,
                const ZvString &fileName);

    void postVisit(ZvmlJS::AST::Node *node) override;
    void endVisit(ZvmlJS::AST::CallExpression *call) override;
    void recursionDepthError() override;

    // Goes on in the next part of the same file, parsed in a context of its
    // own; meta data and the context of later calls carry over.
    void continueIn(ZvmlJS::ParseContext *parseContext);
    // Processes the comments that start before offset, or all of them.
    void processComments(std::uint32_t offset, bool flush = false);

private:
    void processComment(const ZvmlJS::SourceLocation &location);
    void processSourceTextComment(const ZvString &payload, int line);
    void processTranslatorComment(const ZvString &comment, const ZvmlJS::SourceLocation &location);
    void consumeComment();
    bool hasPendingMetaData() const;
    void diagnostic(int line, const ZvString &message) const;
    void completeMessage(CatalogMessage &message, const ZvString &id);

    ZvmlJS::ParseContext *m_parseContext;
    Catalog *m_catalog;
    ConversionOptions *m_options;
    ZvString m_fileName;
    ZvString m_componentContext;
    ZvString m_pendingExtraComment;
    ZvString m_pendingId;
    ZvStringHash m_pendingExtras;
    ZvString m_pendingSourceText;
    ZvString m_translatorContext;
    ZvList<ZvmlJS::SourceLocation> m_comments;
    // The first comment not processed yet.
    int m_nextComment = 0;
};

#endif // FINDTRCALLS_H
