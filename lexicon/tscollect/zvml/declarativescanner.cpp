// Declarative documents and scripts: each file is parsed with its own
// context, lexer and parser, and its tree walked for translation calls.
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

bool zvScanDeclarativeText(Catalog &catalog, const ZvString &code, const ZvString &fileName,
                           ConversionOptions &options, bool uiMode)
{
    ZvmlJS::ParseContext context;
    ZvmlJS::Parser parser(&context);
    ZvmlJS::Lexer lexer(&context);
    lexer.setCode(code, 1, uiMode);

    bool parsed;
    if (uiMode) {
        // Bindings are function bodies: a return in one is accepted.
        parser.setFunctionNestingLevel(parser.functionNestingLevel() + 1);
        parsed = parser.parseUiProgram();
        parser.setFunctionNestingLevel(parser.functionNestingLevel() - 1);
    } else {
        parsed = parser.parseScript();
    }
    if (!parsed) {
        options.appendError(parserErrorText(fileName, code, parser.diagnostics()));
        return false;
    }

    FindTrCalls finder(&context, &catalog, &options, fileName);
    ZvmlJS::AST::Node::accept(parser.root(), &finder);
    finder.processComments(0, true);
    return true;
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
