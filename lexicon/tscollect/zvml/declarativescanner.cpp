// Declarative documents and scripts: each file is parsed with its own
// context, lexer and parser, and its tree walked for translation calls.
#include "findtrcalls.h"
#include "parsererrortext.h"
#include "statementbounds.h"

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

#include <memory>
#include <vector>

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

    bool run(const ZvString &code, int firstLine, bool uiMode)
    {
        lexer.setCode(code, firstLine, uiMode);
        if (!uiMode)
            return parser.parseScript();
        // Bindings are function bodies: a return in one is accepted.
        parser.setFunctionNestingLevel(parser.functionNestingLevel() + 1);
        const bool parsed = parser.parseUiProgram();
        parser.setFunctionNestingLevel(parser.functionNestingLevel() - 1);
        return parsed;
    }
};

// A parse of code, whose first line has the number firstLine, with each
// statement too deep for the parser left out with a note; null when it does
// not parse, with the failed parse's diagnostics in failure.
std::unique_ptr<ZvDeclarativeParse> parseLeavingOutDeepStatements(const ZvString &code, int firstLine, bool uiMode,
                                                                  const ZvString &fileName,
                                                                  ZvList<ZvmlJS::Diagnostic> *failure)
{
    ZvString readable = code;
    for (int left = 0;; ++left) {
        auto parse = std::make_unique<ZvDeclarativeParse>();
        if (parse->run(readable, firstLine, uiMode))
            return parse;
        const ZvList<ZvmlJS::Diagnostic> &diagnostics = parse->parser.diagnostics();
        ZvDeepStatement deep;
        if (parse->parser.depthExceeded() && left < maximumDeepStatements && !diagnostics.isEmpty()
            && zvFindDeepStatement(readable, uiMode, int(diagnostics.last().location.offset), &deep)) {
            printSourceDiagnostic(fileName, firstLine - 1 + deep.line,
                                  zvCollectTr("Maximum statement or expression depth exceeded\n"));
            readable = zvBlankStatement(readable, deep);
            continue;
        }
        *failure = diagnostics;
        return nullptr;
    }
}

bool scanWhole(Catalog &catalog, const ZvString &code, const ZvString &fileName, ConversionOptions &options,
               bool uiMode)
{
    ZvList<ZvmlJS::Diagnostic> failure;
    const std::unique_ptr<ZvDeclarativeParse> parse =
        parseLeavingOutDeepStatements(code, 1, uiMode, fileName, &failure);
    if (!parse) {
        options.appendError(parserErrorText(fileName, code, failure));
        return false;
    }
    FindTrCalls finder(&parse->context, &catalog, &options, fileName);
    ZvmlJS::AST::Node::accept(parse->parser.root(), &finder);
    finder.processComments(0, true);
    return true;
}

// Each run parsed and walked in turn by one finder, so meta data and
// contexts carry on from run to run. Should a run not parse, the catalog is
// put back as it was and the whole script read at once: it then fails, or
// (where a run was cut wrongly) gives what one parse gives.
bool scanInRuns(Catalog &catalog, const ZvString &code, const std::vector<ZvStatementRun> &runs,
                const ZvString &fileName, ConversionOptions &options)
{
    const Catalog before = catalog;
    std::unique_ptr<FindTrCalls> finder;
    for (size_t i = 0; i < runs.size(); ++i) {
        const int end = i + 1 < runs.size() ? runs[i + 1].start : code.size();
        const ZvString text = ZvString::fromRawData(code.constData() + runs[i].start, end - runs[i].start);
        ZvList<ZvmlJS::Diagnostic> failure;
        const std::unique_ptr<ZvDeclarativeParse> parse =
            parseLeavingOutDeepStatements(text, runs[i].line, false, fileName, &failure);
        if (!parse) {
            catalog = before;
            return scanWhole(catalog, code, fileName, options, false);
        }
        if (finder)
            finder->continueIn(&parse->context);
        else
            finder = std::make_unique<FindTrCalls>(&parse->context, &catalog, &options, fileName);
        ZvmlJS::AST::Node::accept(parse->parser.root(), finder.get());
        // What follows the run's last statement comes before the next run.
        finder->processComments(0, true);
    }
    return true;
}

} // namespace

bool zvScanDeclarativeText(Catalog &catalog, const ZvString &code, const ZvString &fileName,
                           ConversionOptions &options, bool uiMode, int runLength)
{
    if (!uiMode && code.size() / 2 >= runLength) {
        const std::vector<ZvStatementRun> runs = zvTopLevelRuns(code, runLength);
        if (runs.size() > 1)
            return scanInRuns(catalog, code, runs, fileName, options);
    }
    return scanWhole(catalog, code, fileName, options, uiMode);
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
