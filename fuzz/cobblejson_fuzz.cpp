// Imports arbitrary bytes as a JSON document into variables. Checks that a
// failed import stores nothing and reports one error, that a successful one
// stores only names under the prefix with a key list at the top, and that
// the result agrees with the document parser.
#include "library/cobbleevaluator.h"
#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"

#include "serialization/zvjsondocument.h"
#include "serialization/zvjsonparseerror.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

namespace {

class CountingHandler : public CobbleHandler
{
public:
    void message(int type, const ZvString &text, const ZvString &, int) override
    {
        FUZZ_CHECK(type == EvalError);
        FUZZ_CHECK(text.startsWith(ZvLatin1String("Error parsing JSON at ")));
        ++errors;
    }
    void fileMessage(int, const ZvString &) override { FUZZ_CHECK(false); }
    void evaluationStarting(ProParsedFile *, ProParsedFile *, EvalFileKind) override {}
    void evaluationFinished(ProParsedFile *) override {}
    int errors = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    const ZvByteArray text(reinterpret_cast<const char *>(data), int(size));
    CobbleGlobals globals;
    CobbleFileStore store;
    CountingHandler handler;
    CobbleParser parser(nullptr, &store, &handler);
    CobbleEvaluator eval(&globals, &parser, &store, &handler);

    VariableMap map;
    const bool ok = eval.importJson(text, ZvString::fromLatin1("P"), map);
    ZvJsonParseError error;
    const ZvJsonDocument document = ZvJsonDocument::fromJson(text, &error);
    FUZZ_CHECK(ok == (document.isArray() || document.isObject()));
    if (!ok) {
        FUZZ_CHECK(map.isEmpty());
        FUZZ_CHECK(handler.errors == (error.error != ZvJsonParseError::NoError ? 1 : 0));
        return 0;
    }
    FUZZ_CHECK(handler.errors == 0);
    FUZZ_CHECK(map.contains(ProVarName("P._KEYS_")));
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        FUZZ_CHECK(it.key().startsWith("P."));
    return 0;
}
