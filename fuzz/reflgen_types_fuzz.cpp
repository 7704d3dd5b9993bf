// reflgen's type handling on arbitrary bytes: the canonical text of the
// input, reading types from its symbols one after another, and the JSON
// description of records that carry the texts read.
#include "fuzzcheck.h"

#include "reflgen.h"

#include <cstdint>

namespace {

// Returns instead of ending the process, so a stop raised while reading an input only shows
// through reflgenStopRequested(), which the loop below polls.
void keepRunning(int)
{
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The shift binds first: 65536 bytes still run, 65537 are skipped. The cap also keeps the int
    // casts and the doubled size below in range.
    if (size > 1 << 16)
        return 0;
    reflgenSetStopFunction(keepRunning);
    const ZvByteArray input(reinterpret_cast<const char *>(data), int(size));

    const ZvByteArray once = canonicalType(input);
    // Three bytes may grow to at most seven, and empty input to one.
    FUZZ_CHECK(once.size() <= 2 * input.size() + 1);
    canonicalType(once);

    Reflgen reflgen;
    reflgen.includeStack.append(ZvByteArray("fuzz.h"));
    reflgen.symbols = ReflgenPreprocessor::tokenize(input, 1, ReflgenPreprocessor::CppText);
    ClassRecord record;
    record.className = input;
    while (reflgen.index < reflgen.symbols.size() && !reflgenStopRequested()) {
        const int before = reflgen.index;
        const ParsedType type = reflgen.readType();
        // An index equal to the size is valid: every symbol has been read.
        FUZZ_CHECK(reflgen.index >= before && reflgen.index <= reflgen.symbols.size());
        ArgumentRecord argument;
        argument.typeInfo = type;
        argument.type = reflgen.normalizedType(type.name);
        argument.name = type.spelling;
        FunctionRecord function;
        function.name = type.name;
        function.returnType = argument.type;
        function.arguments.append(argument);
        record.methods.append(function);
        // A read that consumes nothing would repeat forever; stepping over one symbol bounds the
        // loop by the symbol count.
        if (reflgen.index == before)
            ++reflgen.index;
    }
    // A request left set would end the next input's loop before its first type.
    reflgenClearStopRequest();

    ZvVector<ClassRecord> classes;
    classes.append(record);
    const ZvByteArray json = ZvJsonDocument(describeClasses(input, classes)).toJson();
    FUZZ_CHECK(ZvJsonDocument::fromJson(json).isObject());
    return 0;
}
