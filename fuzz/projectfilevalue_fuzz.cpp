// Project mode writes the names it finds on disk into a project file: every
// name that passes the entry check must read back from its assignment as
// exactly that one value. The input is the name (Latin-1).
#include "generators/buildfilename.h"
#include "generators/projectgenerator.h"

#include "library/cobbleevaluator.h"
#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class QuietHandler : public CobbleHandler
{
public:
    void message(int, const ZvString &, const ZvString &, int) override {}
    void fileMessage(int, const ZvString &) override {}
    void evaluationStarting(ProParsedFile *, ProParsedFile *, EvalFileKind) override {}
    void evaluationFinished(ProParsedFile *) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    clearenv();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    const ZvString name = ZvString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    // Names from disk hold no "/" and no zero byte; refused ones never reach a file.
    if (name.contains(ZvChar(u'/')) || name.contains(ZvChar(u'\0')) || zvIsRefusedFileName(name))
        return 0;
    const ZvString text = ZvString::fromLatin1("SOURCES += ") + zvProjectFileValue(ProString(name))
            + ZvString::fromLatin1("\n");

    CobbleGlobals globals;
    CobbleFileStore store;
    QuietHandler handler;
    CobbleParser parser(nullptr, &store, &handler);
    CobbleEvaluator eval(&globals, &parser, &store, &handler);
    ProParsedFile *pro = parser.parseText(ZvStringRef(&text), 0, ZvString::fromLatin1("fuzz.pro"), 1);
    if (!pro->isOk())
        __builtin_trap();
    eval.enterFile(pro);
    eval.visitProBlock(pro, reinterpret_cast<const ushort *>(pro->tokens().constData()));
    eval.leaveFile();
    pro->deref();
    const ProStringList values = eval.values(ProVarName("SOURCES"));
    if (values.size() != 1 || values.first().toString() != name)
        __builtin_trap();
    return 0;
}
