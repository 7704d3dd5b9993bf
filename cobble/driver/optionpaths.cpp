// The small services the whole program calls: path fixing with its cache,
// debug and warning messages, the message handler, the registry of caches
// cleared at the end of a run, the extension settings of a project, the
// shadow-build roots, and the install-path lookup's two answers.
#include "driver/option.h"

#include "driver/cobbledriver.h"

#include "library/cobbleevaluator.h"
#include "library/cobbleglobals.h"

#include "global/zvenvironment.h"
#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "text/zvlatin1string.h"
#include "tools/zvhash.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct FixKey
{
    ZvString text;
    ZvString directory;
    unsigned char flags = 0;
    bool operator==(const FixKey &other) const
    {
        return flags == other.flags && text == other.text && directory == other.directory;
    }
};

// The directory takes part in equality only, so hashing stays cheap.
uint zvHash(const FixKey &key, uint seed = 0)
{
    return ::zvHash(key.text, seed) ^ key.flags;
}

typedef ZvHash<FixKey, ZvString> FixCache;
FixCache *fixCache = nullptr;

void deleteFixCache(void *cache)
{
    delete static_cast<FixCache *>(cache);
}

struct CacheClearEntry
{
    CacheClearFunction clear;
    void **slot;
};

std::vector<CacheClearEntry> &cacheClearRegistry()
{
    static std::vector<CacheClearEntry> registry;
    return registry;
}

bool isEnvironmentNameUnit(ZvChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// Expands "$(NAME)" from the start again after each replacement, so a value
// may refer to further variables; a value that leads back to itself would
// never end, so the replacements and the text's length are bounded and the
// rest is left unexpanded. Only a name of letters, digits and "_" is a
// reference, as the makefiles read one: "$(touch x)" is text, in the
// directory cobble makes as in the makefile that names it.
ZvString expandEnvironmentReferences(const ZvString &input)
{
    ZvString text = input;
    int from = 0;
    for (int replacements = 0;;) {
        const int p = text.indexOf(ZvLatin1String("$("), from);
        if (p < 0)
            break;
        // A name ends at the first unit that cannot be in one: no search
        // for ")" past it, so texts of many "$(" stay linear.
        int n = p + 2;
        while (n < text.length() && isEnvironmentNameUnit(text.at(n)))
            ++n;
        if (n == text.length())
            break;
        if (n == p + 2 || text.at(n) != ZvChar(u')')) {
            from = p + 2;
            continue;
        }
        const int e = n;
        from = p;
        ++replacements;
        const ZvByteArray name = text.mid(p + 2, e - p - 2).toLatin1();
        const ZvString value = ZvString::fromLocal8Bit(zvgetenv(name.constData()).constData());
        if (replacements > Option::MaxEnvReplacements
            || zvint64(text.length()) - (e - p + 1) + value.length() > Option::MaxFixedPathLength) {
            warnMessage(Option::WarnLogic, "Environment references in %s expand without end; left unexpanded",
                        input.toLocal8Bit().constData());
            break;
        }
        text.replace(p, e - p + 1, value);
    }
    return text;
}

// The start of a reference, "$(", anywhere in text.
bool hasEnvironmentReference(const ZvString &text)
{
    const ZvChar *p = text.constData();
    const int n = text.size();
    for (int i = 0; i + 1 < n; ++i) {
        if (p[i] == ZvChar(u'$') && p[i + 1] == ZvChar(u'('))
            return true;
    }
    return false;
}

// Whether name exists as it is written, taken from the current or the
// output directory when relative.
bool existsAsWritten(const ZvString &name)
{
    if (name.startsWith(ZvChar(u'/')))
        return ZvFileInfo(name).exists();
    const ZvString current = currentWorkingDir();
    if (ZvFileInfo(current + ZvChar(u'/') + name).exists())
        return true;
    return !Option::outputDir.isEmpty() && Option::outputDir != current
            && ZvFileInfo(Option::outputDir + ZvChar(u'/') + name).exists();
}

// On a target that separates with "/", a "\\" in a name the file system
// gives (the current, project or output directory, a name a wildcard
// found) is a character of it: of the names a "\\" may join there, the
// longest that exists as it is written stays one name. A "\\" written in
// a project for a separator joins nothing that exists and turns into "/".
// Below a name that does not exist nothing is asked, a name joined so is
// no longer than a file name can be, and the looks are bounded: a text
// made to hold many backslashes turns them all after a few looks.
void turnBackslashes(ZvString &text)
{
    if (!text.contains(ZvChar(u'\\')))
        return;
    // The pieces between separators of either kind, each with the unit
    // that ends it (0 for the last).
    struct Piece
    {
        int from;
        int to;
        char16_t end;
    };
    std::vector<Piece> pieces;
    const int n = text.size();
    for (int from = 0, i = 0; i <= n; ++i) {
        const char16_t u = i < n ? text.at(i).unicode() : 0;
        if (i == n || u == u'/' || u == u'\\') {
            pieces.push_back({ from, i, u });
            from = i + 1;
        }
    }
    // The longest name one directory entry may have, and the looks one
    // text may take (a real name takes one or two for each "\\" in it).
    constexpr int maxNameLength = 255;
    int looks = 64;
    const auto exists = [&looks](const ZvString &name) { return looks-- > 0 && existsAsWritten(name); };
    ZvString out;
    bool below = true; // out names an existing directory (or nothing yet)
    for (size_t i = 0; i < pieces.size();) {
        size_t last = i;
        if (below && pieces[i].end == u'\\') {
            // The longest run of pieces joined by "\\" that names something.
            for (size_t j = i; j + 1 < pieces.size() && pieces[j].end == u'\\' && looks > 0; ++j) {
                if (pieces[j + 1].to - pieces[i].from > maxNameLength)
                    break;
                if (exists(out + text.mid(pieces[i].from, pieces[j + 1].to - pieces[i].from)))
                    last = j + 1;
            }
        }
        out += text.mid(pieces[i].from, pieces[last].to - pieces[i].from);
        if (pieces[last].end) {
            // Whether the name so far is a directory to look below.
            if (below && last == i && pieces[i].to > pieces[i].from)
                below = exists(out);
            if (looks <= 0)
                below = false;
            out += ZvChar(u'/');
        }
        i = last + 1;
    }
    text = out;
}

void printMessage(const char *prefix, const ZvString &text, const ZvString &fileName, int line)
{
    const ZvByteArray msg = text.toLocal8Bit();
    const ZvByteArray file = fileName.toLocal8Bit();
    if (line > 0)
        std::fprintf(stderr, "%s%s:%d: %s\n", prefix, file.constData(), line, msg.constData());
    else if (line < 0)
        std::fprintf(stderr, "%s%s: %s\n", prefix, file.constData(), msg.constData());
    else
        std::fprintf(stderr, "%s%s\n", prefix, msg.constData());
}

} // namespace

bool zvIsCleanPath(const ZvString &path)
{
    const ZvChar *p = path.constData();
    const int n = path.size();
    if (n == 0)
        return false;
    if (n == 1 && p[0] == ZvChar(u'/'))
        return true;
    const bool absolute = p[0] == ZvChar(u'/');
    // Leading ".." segments of a relative path stay; elsewhere one would
    // take the segment before it away.
    bool leading = !absolute;
    int start = absolute ? 1 : 0;
    for (int i = start; i <= n; ++i) {
        if (i < n && p[i] != ZvChar(u'/'))
            continue;
        const int length = i - start;
        if (length == 0)
            return false;
        if (p[start] == ZvChar(u'.')) {
            if (length == 1)
                return false;
            if (length == 2 && p[start + 1] == ZvChar(u'.')) {
                if (!leading)
                    return false;
            } else {
                leading = false;
            }
        } else {
            leading = false;
        }
        start = i + 1;
    }
    return true;
}

#if defined(__SSE2__)
namespace {

// The wide scan of zvFixingKeepsText where "/" stays "/": eight units a
// step, each beside the unit after it (a second load one unit on), so that
// "/" before "/" or ".", "$" before "(" and a backslash are found by masks
// without a look at each "/". Starts at the last "/" of the leading "../"
// segments, which hold nothing else to find. -1 when the whole way must be
// taken, else where the unit-by-unit look takes over; *unclean set when
// cleaning could change the text.
int wideScanKeeps(const char16_t *p, int n, int from, bool backslashTurns, bool expands, bool *unclean)
{
    const __m128i slash = _mm_set1_epi16(short(u'/'));
    const __m128i dot = _mm_set1_epi16(short(u'.'));
    const __m128i backslash = _mm_set1_epi16(short(u'\\'));
    const __m128i dollar = _mm_set1_epi16(short(u'$'));
    const __m128i open = _mm_set1_epi16(short(u'('));
    const int start = from > 0 ? from - 1 : 0;
    const auto block = [&](int at) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + at + 1));
        const __m128i slashes = _mm_cmpeq_epi16(units, slash);
        if (_mm_movemask_epi8(_mm_and_si128(slashes, _mm_or_si128(_mm_cmpeq_epi16(next, slash), _mm_cmpeq_epi16(next, dot)))))
            *unclean = true;
        if (backslashTurns && _mm_movemask_epi8(_mm_cmpeq_epi16(units, backslash)))
            return false;
        return !(expands && _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(units, dollar), _mm_cmpeq_epi16(next, open))));
    };
    int i = start;
    for (; i + 9 <= n; i += 8) {
        if (!block(i))
            return -1;
    }
    // The rest, but the last unit, by one more step over units already
    // seen where the text allows it: every test gives the same answer twice.
    if (i < n - 1 && n - 9 >= start) {
        if (!block(n - 9))
            return -1;
        i = n - 1;
    }
    return i;
}

} // namespace
#endif

// Whether fixing text with flags gives it back as it is, in one pass over
// it (and one more for the clean test): no reference to expand, no
// separator to turn, nothing to clean, no leading quote. False only means
// the whole way must be taken. Every path the generators fix passes here,
// mostly already in the wanted form: only "/", "\\" and "$" call for a
// closer look, so the wide scan looks at eight units at a time for them.
bool zvFixingKeepsText(const ZvString &text, unsigned char flags, bool wide)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const int n = text.size();
    if (n == 0)
        return true;
    if (p[0] == u'"' || p[0] == u'\'')
        return false;
    const bool backslashTurns = flags & (Option::FixPathToLocalSeparators | Option::FixPathToTargetSeparators
                                         | Option::FixPathToNormalSeparators);
    const bool slashTurns = (flags & Option::FixPathToTargetSeparators)
            && !(Option::dirSeparator.size() == 1 && Option::dirSeparator.at(0) == ZvChar(u'/'));
    const bool expands = flags & Option::FixEnvVars;
    // Cleaning can only change a text with an empty, "." or ".." segment:
    // one that starts with ".", ends with "/" or has "/" followed by "/"
    // or ".". Such texts get the full test. Leading "../" segments of a
    // relative text stay as they are (names from a build directory beside
    // the sources all start so): the test starts after them.
    int from = 0;
    while (from + 2 < n && p[from] == u'.' && p[from + 1] == u'.' && p[from + 2] == u'/')
        from += 3;
    bool unclean = (from < n && p[from] == u'.') || p[n - 1] == u'/';
    // The unit at i is one of the three: false when it decides the answer.
    const auto look = [&](int i) {
        const char16_t c = p[i];
        if (c == u'\\')
            return !backslashTurns;
        if (c == u'/') {
            if (slashTurns)
                return false;
            if (i + 1 >= from && i + 1 < n && (p[i + 1] == u'/' || p[i + 1] == u'.'))
                unclean = true;
            return true;
        }
        return !(expands && i + 1 < n && p[i + 1] == u'(');
    };
    int i = 0;
#if defined(__SSE2__)
    if (wide && !slashTurns) {
        i = wideScanKeeps(p, n, from, backslashTurns, expands, &unclean);
        if (i < 0)
            return false;
    } else if (wide) {
        const __m128i slash = _mm_set1_epi16(short(u'/'));
        const __m128i backslash = _mm_set1_epi16(short(u'\\'));
        const __m128i dollar = _mm_set1_epi16(short(u'$'));
        for (; i + 8 <= n; i += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, slash), _mm_cmpeq_epi16(units, backslash)),
                                              _mm_cmpeq_epi16(units, dollar));
            // Two mask bits a unit.
            for (unsigned mask = unsigned(_mm_movemask_epi8(hits)); mask; mask &= mask - 1, mask &= mask - 1) {
                if (!look(i + __builtin_ctz(mask) / 2))
                    return false;
            }
        }
    }
#else
    (void)wide;
#endif
    for (; i < n; ++i) {
        const char16_t c = p[i];
        // Letters, digits and most punctuation change nothing.
        if (c != u'/' && c != u'\\' && c != u'$')
            continue;
        if (!look(i))
            return false;
    }
    return !(flags & Option::FixPathCanonicalize) || !unclean || zvIsCleanPath(text);
}

ZvString Option::fixPathString(const ZvString &string, unsigned char flags)
{
    ZV_ASSERT(((flags & Option::FixPathToLocalSeparators) != 0) + ((flags & Option::FixPathToTargetSeparators) != 0) + ((flags & Option::FixPathToNormalSeparators) != 0) <= 1);
    // Most paths come here already in the wanted form.
    if (zvFixingKeepsText(string, flags))
        return string;
    // Only environment expansion costs more than a lookup: the other steps
    // are one pass over the text each. Caching just the texts that name a
    // variable keeps the cache to a handful of entries instead of one per
    // path the generators ever fixed.
    const bool expands = (flags & FixEnvVars) && hasEnvironmentReference(string);
    FixKey key;
    if (expands) {
        if (!fixCache) {
            fixCache = new FixCache;
            registerCacheClear(deleteFixCache, reinterpret_cast<void **>(&fixCache));
        }
        key = FixKey{ string, currentWorkingDir(), flags };
        const auto cached = fixCache->constFind(key);
        if (cached != fixCache->constEnd())
            return cached.value();
    }

    ZvString text = string;
    if (expands)
        text = expandEnvironmentReferences(text);
    if ((flags & FixPathCanonicalize) && !zvIsCleanPath(text))
        text = ZvDir::cleanPath(text);
    if (flags & (FixPathToLocalSeparators | FixPathToNormalSeparators)) {
        // Before a project has chosen its target, the host's names.
        if (dirSeparator.isEmpty() || dirSeparator == ZvLatin1String("/"))
            turnBackslashes(text);
        else
            text.replace(ZvChar(u'\\'), ZvChar(u'/'));
    } else if (flags & FixPathToTargetSeparators) {
        // With "/" as the separator the first replacement would only copy
        // the text.
        if (dirSeparator != ZvLatin1String("/")) {
            text.replace(ZvChar(u'/'), dirSeparator);
            text.replace(ZvChar(u'\\'), dirSeparator);
        } else {
            turnBackslashes(text);
        }
    }
    if ((text.startsWith(ZvChar(u'"')) && text.endsWith(ZvChar(u'"')))
        || (text.startsWith(ZvChar(u'\'')) && text.endsWith(ZvChar(u'\''))))
        text = text.mid(1, text.length() - 2);
    if (expands)
        fixCache->insert(key, text);
    return text;
}

void debugMessage(int level, const char *format, ...)
{
    if (Option::debugLevel < level)
        return;
    va_list ap;
    va_start(ap, format);
    printDebugLine(level, format, ap);
    va_end(ap);
}

void warnMessage(int kind, const char *format, ...)
{
    if (!(kind & Option::warnLevel))
        return;
    std::fputs("WARNING: ", stderr);
    va_list ap;
    va_start(ap, format);
    std::vfprintf(stderr, format, ap);
    va_end(ap);
    std::fputc('\n', stderr);
}

void EvalHandler::message(int type, const ZvString &text, const ZvString &fileName, int line)
{
    const char *prefix = "";
    if ((type & CategoryMask) == CategoryWarning) {
        // Language and deprecation warnings of both sources follow -Wparser.
        if ((type & 0xe) == 0 && !(Option::warnLevel & Option::WarnParser))
            return;
        // Logic warnings follow -Wlogic, as the generators' do.
        if ((type & CodeMask) == CodeLogic && !(Option::warnLevel & Option::WarnLogic))
            return;
        prefix = "WARNING: ";
    }
    printMessage(prefix, text, fileName, line);
}

void EvalHandler::fileMessage(int, const ZvString &text)
{
    printMessage("", text, ZvString(), 0);
}

void EvalHandler::evaluationStarting(ProParsedFile *, ProParsedFile *, EvalFileKind) {}

void EvalHandler::evaluationFinished(ProParsedFile *) {}

void registerCacheClear(CacheClearFunction clear, void **slot)
{
    cacheClearRegistry().push_back({ clear, slot });
}

namespace {

// Caches handed over by parkRegisteredCaches: a plain array behind a plain
// pointer, which no destructor at exit takes away, so the caches stay
// reachable to a leak checker until the next clearing frees them.
struct ParkedCache
{
    CacheClearFunction clear;
    void *cache;
};
ParkedCache *parkedCaches = nullptr;
int parkedCount = 0;

void freeParkedCaches()
{
    ParkedCache *parked = parkedCaches;
    const int count = parkedCount;
    parkedCaches = nullptr;
    parkedCount = 0;
    for (int i = 0; i < count; ++i)
        parked[i].clear(parked[i].cache);
    std::free(parked);
}

} // namespace

void clearRegisteredCaches()
{
    freeParkedCaches();
    std::vector<CacheClearEntry> entries;
    entries.swap(cacheClearRegistry());
    for (const CacheClearEntry &entry : entries) {
        entry.clear(*entry.slot);
        *entry.slot = nullptr;
    }
}

void parkRegisteredCaches()
{
    std::vector<CacheClearEntry> entries;
    entries.swap(cacheClearRegistry());
    if (entries.empty())
        return;
    auto *grown = static_cast<ParkedCache *>(
            std::realloc(parkedCaches, sizeof(ParkedCache) * (size_t(parkedCount) + entries.size())));
    if (!grown) {
        // Nowhere to keep them: free them now after all.
        for (const CacheClearEntry &entry : entries) {
            entry.clear(*entry.slot);
            *entry.slot = nullptr;
        }
        return;
    }
    parkedCaches = grown;
    for (const CacheClearEntry &entry : entries) {
        parkedCaches[parkedCount++] = { entry.clear, *entry.slot };
        *entry.slot = nullptr;
    }
}

bool Option::readExtensionSettings(CobbleEvaluator *project)
{
    struct ListSetting
    {
        const char *variable;
        ZvStringList *member;
    };
    struct ValueSetting
    {
        const char *variable;
        ZvString *member;
    };
    const ListSetting lists[] = {
        { "COBBLE_EXT_CPP", &cppExtensions },
        { "COBBLE_EXT_H", &hExtensions },
        { "COBBLE_EXT_C", &cExtensions },
    };
    const ValueSetting values[] = {
        { "COBBLE_EXT_OBJC", &objcExtension },
        { "COBBLE_EXT_OBJCXX", &objcppExtension },
        { "COBBLE_EXT_RES", &resExtension },
        { "COBBLE_EXT_PKGCONFIG", &pkgconfigExtension },
        { "COBBLE_EXT_LIBTOOL", &libtoolExtension },
        { "COBBLE_EXT_PRL", &prlExtension },
        { "COBBLE_EXT_UI", &uiExtension },
        { "COBBLE_EXT_CPP_REFLGEN", &cppReflgenExtension },
        { "COBBLE_EXT_LEX", &lexExtension },
        { "COBBLE_EXT_YACC", &yaccExtension },
        { "COBBLE_EXT_OBJ", &objExtension },
        { "COBBLE_H_MOD_REFLGEN", &hReflgenModifier },
        { "COBBLE_MOD_LEX", &lexModifier },
    };
    for (const ListSetting &setting : lists)
        *setting.member = project->values(ProVarName(setting.variable)).toStringList();
    for (const ValueSetting &setting : values)
        *setting.member = project->firstValue(ProVarName(setting.variable)).toString();
    dirSeparator = project->dirSep().toString();
    // The build root (and with it cacheFileDepth) comes with specification
    // discovery; until then the depth keeps its value.
    return true;
}

void Option::setProjectDirectories(const ZvString &projectFile)
{
    const ZvString src = ZvFileInfo(ZvFileInfo(projectFile).absolutePath()).canonicalFilePath();
    globals->setDirectories(src, outputDir);
}

ZvString Option::configFileForLibraryInfo()
{
    if (!globals)
        return ZvString();
    if (!globals->configFile.isEmpty())
        return globals->configFile;
    if (!globals->ownLocation.isEmpty())
        return ZvFileInfo(globals->ownLocation).absoluteDir().filePath(ZvString::fromLatin1("vela.conf"));
    return ZvString();
}

ZvString Option::ownAbsoluteLocation()
{
    return globals ? globals->ownLocation : ZvString();
}
