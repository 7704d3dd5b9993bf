// reflgen's declaration parser on arbitrary bytes: preprocess, parse and
// describe. Errors stop through a function that returns, so the run unwinds
// and the next input starts clean.
#include "fuzzcheck.h"

#include "reflgen.h"

#include <cstdint>

namespace {

// Feeds the input through tokenizer, preprocessor and declaration parser, then tests the class
// records for agreement between their counters, indexes and lists. The preprocessor fills the
// symbol list that the parser walks, and a requested stop skips the remaining stages, because
// records cut short need not keep these rules. Only a completed parse is turned into a JSON
// description.
void keepRunning(int)
{
}

// What the records promise once a class body is read.
void checkClass(const ClassRecord &c)
{
    int notified = 0;
    int revisioned = 0;
    for (const PropertyRecord &p : c.properties) {
        notified += p.notify.isEmpty() ? 0 : 1;
        revisioned += p.revision > 0 ? 1 : 0;
        if (p.notifyIndex >= 0) {
            FUZZ_CHECK(p.notifyIndex < c.signals.size());
            FUZZ_CHECK(c.signals.at(p.notifyIndex).name == p.notify);
        } else if (p.notifyIndex < -1) {
            // A notify index has three ranges: 0 and up is a position in signals, -1 refers to no
            // entry, and lower values count through externalNotifySignals, so -2 is entry 0 and -3
            // is entry 1.
            const int k = -2 - p.notifyIndex;
            FUZZ_CHECK(k < c.externalNotifySignals.size());
            FUZZ_CHECK(c.externalNotifySignals.at(k) == p.notify);
        }
    }
    FUZZ_CHECK(notified == c.notifiedPropertyCount);
    FUZZ_CHECK(revisioned == c.revisionedPropertyCount);
    // A copy for a default argument has one argument less than the entry
    // before it.
    const ZvVector<FunctionRecord> *lists[] = { &c.constructors, &c.signals, &c.slots, &c.methods };
    int declarations = 0;
    for (const ZvVector<FunctionRecord> *list : lists) {
        for (int i = 0; i < list->size(); ++i) {
            const FunctionRecord &f = list->at(i);
            if (!f.isClone) {
                declarations += 1;
                continue;
            }
            FUZZ_CHECK(i > 0);
            // For f(int a, int b = 0) the entry with two arguments comes first and its clone with
            // one follows directly, so clones form a chain behind their declaration and can never
            // open a list.
            FUZZ_CHECK(list->at(i - 1).arguments.size() == f.arguments.size() + 1);
            FUZZ_CHECK(list->at(i - 1).name == f.name);
        }
    }
    // Clones are left out of the bound: a revisioned method counts once, however many default
    // arguments it has.
    FUZZ_CHECK(c.revisionedMethodCount <= declarations);
    for (const ZvList<InterfaceEntry> &chain : c.interfaces) {
        FUZZ_CHECK(!chain.isEmpty());
        for (const InterfaceEntry &e : chain)
            FUZZ_CHECK(!e.id.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    reflgenSetStopFunction(keepRunning);
    const ZvByteArray input(reinterpret_cast<const char *>(data), int(size));

    ReflgenPreprocessor pp;
    pp.symbols = ReflgenPreprocessor::tokenize(ReflgenPreprocessor::normalizeSource(input), 1,
                                               ReflgenPreprocessor::CppText);
    pp.index = 0;
    Reflgen reflgen;
    pp.preprocess(ZvByteArray("fuzz.h"), reflgen.symbols);
    if (!reflgenStopRequested()) {
        ReflgenPreprocessor::joinStringLiterals(reflgen.symbols);
        reflgen.includeStack.append(ZvByteArray("fuzz.h"));
        reflgen.inputFileName = "fuzz.h";
        reflgen.parseDeclarations();
        if (!reflgenStopRequested()) {
            // A parse without a stop must have consumed every symbol.
            FUZZ_CHECK(reflgen.index == reflgen.symbols.size());
            for (const ClassRecord &c : reflgen.classes)
                checkClass(c);
            const ZvByteArray json = reflgen.jsonDescription();
            FUZZ_CHECK(ZvJsonDocument::fromJson(json).isObject());
        }
    }
    reflgenClearStopRequest();
    return 0;
}
