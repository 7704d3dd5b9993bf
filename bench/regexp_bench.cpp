// Regular expressions against their nearest outside equivalents, in the same
// loop shape: wildcard exactMatch against fnmatch, enumerating identifier
// matches against std::regex and regexec, and the compile cost of a{1000};
// then small patterns that used to run for minutes (the matching-time table
// of the regexp tests), timed alone; then ordinary patterns on texts of a few
// KB against regexec; then one replacement of every unit of texts of 1 to 8
// M units against std::regex_replace.
#include "text/zvregexp.h"
#include "text/zvregexp_p.h"
#include "text/zvstringlist.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <fnmatch.h>
#include <regex.h>
#include <unistd.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> &fileNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        std::mt19937 rng(7);
        const char *exts[] = { ".cpp", ".h", ".c", ".txt", ".cpp.o", ".hpp" };
        for (int i = 0; i < 100000; ++i) {
            std::string n;
            const int len = 4 + int(rng() % 12);
            for (int k = 0; k < len; ++k)
                n += char('a' + rng() % 26);
            n += exts[rng() % 6];
            v.push_back(n);
        }
        return v;
    }();
    return names;
}

const std::vector<ZvString> &fileNameStrings()
{
    static const std::vector<ZvString> v = [] {
        std::vector<ZvString> out;
        for (const std::string &s : fileNames())
            out.push_back(ZvString::fromLatin1(s.c_str()));
        return out;
    }();
    return v;
}

void BM_WildcardExactMatch(benchmark::State &state)
{
    const ZvRegExp rx(ZvString::fromLatin1("*.cpp"), Vela::CaseSensitive, ZvRegExp::PlainWildcard);
    const std::vector<ZvString> &names = fileNameStrings();
    for (auto _ : state) {
        int n = 0;
        for (const ZvString &s : names)
            n += rx.exactMatch(s);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(names.size()));
}
BENCHMARK(BM_WildcardExactMatch)->Unit(benchmark::kMillisecond);

void BM_WildcardFnmatch(benchmark::State &state)
{
    const std::vector<std::string> &names = fileNames();
    for (auto _ : state) {
        int n = 0;
        for (const std::string &s : names)
            n += fnmatch("*.cpp", s.c_str(), 0) == 0;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(names.size()));
}
BENCHMARK(BM_WildcardFnmatch)->Unit(benchmark::kMillisecond);

const std::string &sourceText()
{
    static const std::string text = [] {
        std::string t;
        std::mt19937 rng(11);
        const char *words[] = { "int", "return", "value_", "x", "ZvString", "count2", "if", "for" };
        const char *punct[] = { " ", " = ", "(", ");\n", " + ", ", ", " { ", " }\n", " 42 " };
        while (t.size() < 200000) {
            t += words[rng() % 8];
            t += punct[rng() % 9];
        }
        return t;
    }();
    return text;
}

const char *const identifier = "[A-Za-z_][A-Za-z0-9_]*";

void BM_IdentifiersZvRegExp(benchmark::State &state)
{
    const ZvString text = ZvString::fromLatin1(sourceText().c_str());
    ZvRegExp rx(ZvString::fromLatin1(identifier));
    for (auto _ : state) {
        int pos = 0, n = 0;
        long total = 0;
        while ((pos = rx.indexIn(text, pos)) != -1) {
            const int len = rx.matchedLength();
            total += len;
            ++n;
            pos += len > 0 ? len : 1;
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(sourceText().size()));
}
BENCHMARK(BM_IdentifiersZvRegExp)->Unit(benchmark::kMillisecond);

void BM_IdentifiersStdRegex(benchmark::State &state)
{
    const std::string &text = sourceText();
    const std::regex rx(identifier, std::regex::extended);
    for (auto _ : state) {
        long total = 0;
        int n = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), rx); it != std::sregex_iterator(); ++it) {
            total += it->length();
            ++n;
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_IdentifiersStdRegex)->Unit(benchmark::kMillisecond);

void BM_IdentifiersRegexec(benchmark::State &state)
{
    const std::string &text = sourceText();
    regex_t rx;
    regcomp(&rx, identifier, REG_EXTENDED);
    for (auto _ : state) {
        const char *p = text.c_str();
        long total = 0;
        int n = 0;
        regmatch_t m[1];
        int flags = 0;
        while (regexec(&rx, p, 1, m, flags) == 0) {
            const long len = long(m[0].rm_eo - m[0].rm_so);
            total += len;
            ++n;
            p += m[0].rm_eo + (len == 0 ? 1 : 0);
            flags = REG_NOTBOL;
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(n);
    }
    regfree(&rx);
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_IdentifiersRegexec)->Unit(benchmark::kMillisecond);

// Compiled on the engine itself, so the store's idle pool cannot serve it.
void BM_CompileA1000(benchmark::State &state)
{
    const ZvRegExpCacheKey key { ZvString::fromLatin1("a{1000}"), ZvRegExp::StandardRegExp, Vela::CaseSensitive };
    for (auto _ : state) {
        ZvRegExpEngine engine(key);
        benchmark::DoNotOptimize(engine.valid);
    }
}
BENCHMARK(BM_CompileA1000)->Unit(benchmark::kMicrosecond);

void BM_CompileA1000Regcomp(benchmark::State &state)
{
    for (auto _ : state) {
        regex_t rx;
        regcomp(&rx, "a{255}a{255}a{255}a{235}", REG_EXTENDED);
        regfree(&rx);
    }
}
BENCHMARK(BM_CompileA1000Regcomp)->Unit(benchmark::kMicrosecond);

// Each ran for tens of seconds to minutes before repeated empty-matching
// loops and runs of wildcard stars were collapsed and searches without
// back-references carried every start in one pass (the back-reference case
// gives up after its budget, with a warning).
struct SlowCase
{
    const char *pattern;
    int repeatPattern; // the pattern is repeated, then patternTail appended
    const char *patternTail;
    ZvRegExp::PatternSyntax syntax;
    char textUnit;
    int textLength;
    bool exact;
};

const SlowCase slowCases[] = {
    { "(?:a*){1000}b", 1, "", ZvRegExp::StandardRegExp, 'a', 200, false },
    { "(a*)", 100, "b", ZvRegExp::StandardRegExp, 'a', 1000, false },
    { "(.*)*x", 1, "", ZvRegExp::StandardRegExp, 'q', 100000, false },
    { "(a*)*\\1b", 1, "", ZvRegExp::StandardRegExp, 'a', 3000, false },
    { "*", 1400, "b", ZvRegExp::PlainWildcard, 'a', 4000, true },
};

void BM_FormerlySlowPatterns(benchmark::State &state)
{
    const SlowCase &c = slowCases[state.range(0)];
    ZvString pattern;
    for (int i = 0; i < c.repeatPattern; ++i)
        pattern += ZvString::fromLatin1(c.pattern);
    pattern += ZvString::fromLatin1(c.patternTail);
    const ZvString text(c.textLength, ZvChar(c.textUnit));
    const ZvRegExp rx(pattern, Vela::CaseSensitive, c.syntax);
    state.SetLabel(std::string(c.repeatPattern > 1 ? std::to_string(c.repeatPattern) + " x " : "") + c.pattern
                   + c.patternTail + " on " + std::to_string(c.textLength) + " " + c.textUnit);
    // The give-up warning would be printed on every iteration.
    const int savedStderr = dup(2);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 2);
    for (auto _ : state) {
        const int r = c.exact ? int(rx.exactMatch(text)) : rx.indexIn(text);
        benchmark::DoNotOptimize(r);
    }
    dup2(savedStderr, 2);
    close(devNull);
    close(savedStderr);
}
BENCHMARK(BM_FormerlySlowPatterns)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Ordinary patterns on texts of a few KB whose match lies at the end, with
// paths from every start living across the text (they gave up, reporting no
// match, while searches tried start positions one by one on a budget):
// one search each, ours beside regexec's.
struct LongTextCase
{
    const char *pattern;
    const char *unit;
    int count;
    const char *tail;
};

const LongTextCase longTextCases[] = {
    { "a+b", "a", 1293, "cab" },
    { "a+b", "a", 5000, "cab" },
    { "[ ]+$", " ", 3000, "x  " },
    { "[a-z]*\\.o", "q", 8000, "!x.o" },
    { "(a|b)*c", "ab", 2000, "xbc" },
    { "([a-z]+,)*z", "abc,", 1000, "!y,z" },
    { "(w+ ?)*$", "ww ", 2000, "!" },
};

std::string longText(const LongTextCase &c)
{
    std::string text;
    for (int i = 0; i < c.count; ++i)
        text += c.unit;
    return text + c.tail;
}

std::string longTextLabel(const LongTextCase &c)
{
    return std::string(c.pattern) + " on " + std::to_string(longText(c).size()) + " B";
}

void BM_LongTextZvRegExp(benchmark::State &state)
{
    const LongTextCase &c = longTextCases[state.range(0)];
    const std::string bytes = longText(c);
    const ZvString text = ZvString::fromLatin1(bytes.c_str(), int(bytes.size()));
    const ZvRegExp rx(ZvString::fromLatin1(c.pattern));
    state.SetLabel(longTextLabel(c));
    int r = 0;
    for (auto _ : state) {
        r = rx.indexIn(text);
        benchmark::DoNotOptimize(r);
    }
    if (r < 0)
        state.SkipWithError("no match");
}
BENCHMARK(BM_LongTextZvRegExp)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

void BM_LongTextRegexec(benchmark::State &state)
{
    const LongTextCase &c = longTextCases[state.range(0)];
    const std::string text = longText(c);
    regex_t rx;
    regcomp(&rx, c.pattern, REG_EXTENDED);
    state.SetLabel(longTextLabel(c));
    regmatch_t m[1];
    for (auto _ : state) {
        const int r = regexec(&rx, text.c_str(), 1, m, 0);
        benchmark::DoNotOptimize(r);
    }
    regfree(&rx);
}
BENCHMARK(BM_LongTextRegexec)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// Every unit replaced, as $$replace(A, x, y) does over a long value: the
// result is built once, so the time grows with the text.
void BM_ReplaceEveryUnitZvString(benchmark::State &state)
{
    const ZvString text(int(state.range(0)), ZvChar(u'x'));
    const ZvRegExp rx(ZvString::fromLatin1("x"));
    const ZvString after = ZvString::fromLatin1("y");
    for (auto _ : state) {
        ZvString copy = text;
        copy.replace(rx, after);
        benchmark::DoNotOptimize(copy.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplaceEveryUnitZvString)->RangeMultiplier(2)->Range(1 << 20, 1 << 23)->Unit(benchmark::kMillisecond);

void BM_ReplaceEveryUnitStdRegex(benchmark::State &state)
{
    const std::string text(size_t(state.range(0)), 'x');
    const std::regex rx("x");
    for (auto _ : state) {
        std::string result = std::regex_replace(text, rx, "y");
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplaceEveryUnitStdRegex)->RangeMultiplier(2)->Range(1 << 20, 1 << 23)->Unit(benchmark::kMillisecond);

} // namespace
