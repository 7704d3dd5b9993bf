// formgen's pipeline over arbitrary bytes: a form read, checked and written
// into memory as C++ and as Python, never crashing, hanging or leaking, and
// the same input always giving the same result.
#include "fuzzcheck.h"

#include "driver.h"
#include "formcompiler.h"
#include "language.h"

#include "io/zvbuffer.h"
#include "serialization/zvtextstream.h"
#include "tools/zvhash.h"

#include <cstdint>

namespace {

struct Compiled
{
    bool ok;
    ZvString code;
};

Compiled compile(const ZvByteArray &bytes, TargetLanguage target)
{
    language::setTargetLanguage(target);
    ZvBuffer input;
    input.setData(bytes);
    input.open(ZvIODevice::ReadOnly);
    Compiled result;
    Driver driver;
    {
        ZvTextStream stream(&result.code, ZvIODevice::WriteOnly);
        driver.output = &stream;
        FormCompiler compiler(&driver);
        result.ok = compiler.compileDevice(&input);
        stream.flush();
        driver.output = driver.stdoutStream;
    }
    return result;
}

} // namespace

// Run with -close_fd_mask=2: the diagnostics are not what is fuzzed.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zvSetGlobalZvHashSeed(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ZvByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    for (TargetLanguage target : { TargetLanguage::Cpp, TargetLanguage::Python }) {
        const Compiled first = compile(bytes, target);
        const Compiled second = compile(bytes, target);
        FUZZ_CHECK(first.ok == second.ok);
        FUZZ_CHECK(first.code == second.code);
        FUZZ_CHECK(first.ok || first.code.isEmpty() || first.code.startsWith(ZvLatin1String("/*"))
                   || first.code.startsWith(ZvLatin1String("#")));
    }
    return 0;
}
