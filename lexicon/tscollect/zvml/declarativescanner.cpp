// Declarative documents and scripts: each file is parsed with its own
// context, lexer and parser, and its tree walked for translation calls.
#include "deepstatement.h"
#include "findtrcalls.h"
#include "parsererrortext.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "extractor.h"
#include "scanners.h"

#include "lexer.h"
#include "parser.h"
#include "parsecontext.h"

#include "codecs/zvtextcodec.h"
#include "io/zvfile.h"
#include "serialization/zvtextstream.h"

namespace {

// The most statements left out of one file for their depth before the whole
// file counts as unreadable.
const int maximumDeepStatements = 64;

// One parse of a text: its context, parser and lexer.
struct ZvDeclarativeParse
{
    ZvmlJS::ParseContext context;
    ZvmlJS::Parser parser{ &context };
    ZvmlJS::Lexer lexer{ &context };

    bool run(const ZvString &code, bool uiMode)
    {
        lexer.setCode(code, 1, uiMode);
        if (!uiMode)
            return parser.parseScript();
        // Bindings are function bodies: a return in one is accepted.
        parser.setFunctionNestingLevel(parser.functionNestingLevel() + 1);
        const bool parsed = parser.parseUiProgram();
        parser.setFunctionNestingLevel(parser.functionNestingLevel() - 1);
        return parsed;
    }
};

} // namespace

bool zvScanDeclarativeText(Catalog &catalog, const ZvString &code, const ZvString &fileName,
                           ConversionOptions &options, bool uiMode)
{
    ZvString readable = code;
    for (int left = 0;; ++left) {
        ZvDeclarativeParse parse;
        if (parse.run(readable, uiMode)) {
            FindTrCalls finder(&parse.context, &catalog, &options, fileName);
            ZvmlJS::AST::Node::accept(parse.parser.root(), &finder);
            finder.processComments(0, true);
            return true;
        }
        // A statement too deep for the parser is left out with a note, and
        // the rest is read again without it.
        const ZvList<ZvmlJS::Diagnostic> &diagnostics = parse.parser.diagnostics();
        ZvDeepStatement deep;
        if (parse.parser.depthExceeded() && left < maximumDeepStatements && !diagnostics.isEmpty()
            && zvFindDeepStatement(readable, uiMode, int(diagnostics.last().location.offset), &deep)) {
            printSourceDiagnostic(fileName, deep.line,
                                  zvCollectTr("Maximum statement or expression depth exceeded\n"));
            readable = zvBlankStatement(readable, deep);
            continue;
        }
        options.appendError(parserErrorText(fileName, code, diagnostics));
        return false;
    }
}

namespace {

bool scanDeclarativeFile(Catalog &catalog, const ZvString &fileName, ConversionOptions &options, bool uiMode)
{
    options.sourceFileName = fileName;
    ZvFile file(fileName);
    if (!file.open(ZvIODevice::ReadOnly)) {
        options.appendError(zvCollectArg(zvCollectTr("Cannot open %1: %2"), fileName, file.errorString()));
        return false;
    }
    // Scripts are read as documents are: UTF-8 unless a byte-order mark
    // says otherwise.
    ZvTextStream stream(&file);
    stream.setCodec(ZvTextCodec::codecForName("UTF-8"));
    stream.setAutoDetectUnicode(true);
    return zvScanDeclarativeText(catalog, stream.readAll(), fileName, options, uiMode);
}

} // namespace

bool scanZvmlFile(Catalog &catalog, const ZvString &fileName, ConversionOptions &options)
{
    return scanDeclarativeFile(catalog, fileName, options, true);
}

bool scanScriptFile(Catalog &catalog, const ZvString &fileName, ConversionOptions &options)
{
    return scanDeclarativeFile(catalog, fileName, options, false);
}
