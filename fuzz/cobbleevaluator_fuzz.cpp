// Parses arbitrary text and evaluates it: as a file, and as a condition text.
// No files, commands or environment are reached (the environment is emptied
// and the evaluator refuses the built-ins that read or write files, run
// commands or read standard input); loops
// nested through recursion multiply, so a statement budget bounds the work.
// Checks that every evaluation leaves the scope stack and location as found,
// and looks the input up among the texts the assignments recorded.
#include "library/cobbleevaluator.h"
#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class CheckingHandler : public CobbleHandler
{
public:
    void message(int type, const ZvString &text, const ZvString &, int) override
    {
        if ((type & CategoryMask) < CategoryWarning || text.isEmpty())
            __builtin_trap();
    }
    void fileMessage(int, const ZvString &text) override
    {
        if (text.isEmpty())
            __builtin_trap();
    }
    void evaluationStarting(ProParsedFile *, ProParsedFile *, EvalFileKind) override {}
    void evaluationFinished(ProParsedFile *) override {}
};

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    clearenv();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    const ZvString text = ZvString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    CobbleGlobals globals;
    CobbleFileStore store;
    CheckingHandler handler;
    CobbleParser parser(nullptr, &store, &handler);
    CobbleEvaluator eval(&globals, &parser, &store, &handler);
    eval.setStatementBudget(50000);
    eval.setSandboxed(true);

    ProParsedFile *pro = parser.parseText(ZvStringRef(&text), 0, ZvString::fromLatin1("fuzz.pro"), 1);
    if (pro->isOk()) {
        eval.enterFile(pro);
        const CobbleEvaluator::EvalResult result =
            eval.visitProBlock(pro, reinterpret_cast<const ushort *>(pro->tokens().constData()));
        check(result >= CobbleEvaluator::ResultFalse && result <= CobbleEvaluator::ResultReturn);
        check(result != CobbleEvaluator::ResultBreak && result != CobbleEvaluator::ResultNext);
        check(eval.scopes().size() == 1);
        // Where the texts a build file may refuse came from: the input
        // itself stands for a refused value.
        ZvString origin;
        int line = 0;
        if (eval.originOf(text, &origin, &line))
            check(!origin.isEmpty() && (line == -1 || line >= 1));
        eval.leaveFile();
    }
    pro->deref();

    eval.setStatementBudget(5000);
    const CobbleEvaluator::Location before = eval.currentLocation();
    const CobbleEvaluator::EvalResult textResult = eval.evaluateText(text, ZvString::fromLatin1("(text)"), 1);
    check(textResult <= CobbleEvaluator::ResultError);
    check(eval.currentLocation().pro == before.pro && eval.scopes().size() == 1);
    return 0;
}
