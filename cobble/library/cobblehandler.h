// The interface through which the parser and the evaluator report problems
// and file visits, so that the embedding program decides how they are shown.
#ifndef COBBLEHANDLER_H
#define COBBLEHANDLER_H

#include "text/zvstring.h"

#include <cstdarg>

class ProParsedFile;

// Which kind of file the evaluator is about to visit.
enum EvalFileKind {
    FileKindProject = 0,       // the project file
    FileKindInclude = 1,       // a file included by include()
    FileKindConfiguration = 2, // specification, cache, super-cache, configuration and stash files
    FileKindFeature = 3,       // a feature file
    FileKindAuxiliary = 4      // a file evaluated into a separate set of variables
};

// Receives the parser's located messages.
class CobbleParserHandler
{
public:
    // A message type word is category + source + code.
    enum {
        CategoryMask = 0xf00,
        CategoryInfo = 0x100,
        CategoryWarning = 0x200,
        CategoryError = 0x300,

        SourceMask = 0xf0,
        SourceParser = 0x00,
        SourceEvaluator = 0x10,

        CodeMask = 0x0f,
        // warnings
        CodeLanguage = 0,
        CodeDeprecated = 1,
        // a project that does not what it seems to: shown unless turned off
        CodeLogic = 2,
        // parser errors
        CodeIoError = 0,
        CodeSyntaxError = 1
    };
    enum {
        ParserWarning = CategoryWarning | SourceParser | CodeLanguage,       // 0x200
        ParserDeprecation = CategoryWarning | SourceParser | CodeDeprecated, // 0x201
        ParserReadError = CategoryError | SourceParser | CodeIoError,        // 0x300
        ParserSyntaxError = CategoryError | SourceParser | CodeSyntaxError   // 0x301
    };

    // A positive line is a line of fileName, a negative one means only the
    // file is known, 0 means neither file nor line applies.
    virtual void message(int type, const ZvString &text, const ZvString &fileName, int line) = 0;

protected:
    ~CobbleParserHandler() = default;
};

// Adds the evaluator's messages and the notifications around file visits.
class CobbleHandler : public CobbleParserHandler
{
public:
    enum {
        EvalWarnLanguage = CategoryWarning | SourceEvaluator | CodeLanguage,   // 0x210
        EvalWarnDeprecated = CategoryWarning | SourceEvaluator | CodeDeprecated, // 0x211
        EvalWarnLogic = CategoryWarning | SourceEvaluator | CodeLogic,         // 0x212
        EvalError = CategoryError | SourceEvaluator                            // 0x310
    };

    // A message whose text is complete as given (built-ins add their own prefix).
    virtual void fileMessage(int type, const ZvString &text) = 0;

    // current: the file on top of the file stack, or null.
    virtual void evaluationStarting(ProParsedFile *current, ProParsedFile *visited,
                                    EvalFileKind kind) = 0;
    // current: the file on top of the file stack after the visit, or null.
    virtual void evaluationFinished(ProParsedFile *current) = 0;

protected:
    ~CobbleHandler() = default;
};

// The debug line of the evaluator and the driver: "DEBUG level: ", the
// formatted text and a line break on standard error.
void printDebugLine(int level, const char *format, va_list ap);

#endif // COBBLEHANDLER_H
