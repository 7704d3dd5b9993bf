// The text helpers of the build-file writers: joins, escapes, quoting, the
// directory-creation command and the generator's own command line.
#include "generators/makefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "library/cobbleglobals.h"
#include "generators/makefilenames.h"
#include "library/ioutils.h"
#include "text/zvbytearray.h"

namespace {

// The continuation inside makefile values: blank, backslash, line end, two tabs.
const char continuation[] = " \\\n\t\t";

} // namespace

// The cast through uchar keeps a byte above 0x7f positive: 0xe9 becomes the unit 0x00e9, where a
// signed char would be sign-extended to 0xffe9.
ZvString operator+(const ZvString &text, char c)
{
    return text + ZvChar(char16_t(uchar(c)));
}

// The blank comes before the value, so the result can be appended directly to an assignment or to
// another quoted value.
ZvString quotedProjectValue(const ProString &value)
{
    return ZvString(ZvChar(u' ')) + CobbleEvaluator::quoteForProjectFile(value);
}

// The result starts with a blank and has none at its end; an empty list gives an empty string.
ZvString quotedProjectValues(const ProStringList &values)
{
    ZvString result;
    for (const ProString &value : values)
        result += quotedProjectValue(value);
    return result;
}

// Empty values are dropped, and before and after appear only when some value remains: "a", "", "b"
// with "[", "," and "]" give "[a,b]", while a list of empty values gives "" and not "[]".
ZvString MakefileGenerator::joinValues(const ProStringList &values, const ZvString &before, const ZvString &glue,
                                       const ZvString &after)
{
    ZvString joined;
    for (const ProString &value : values) {
        if (value.isEmpty())
            continue;
        // Testing the text so far, rather than the position, keeps glue from leading the result
        // when the first values are empty.
        if (!joined.isEmpty())
            joined += glue;
        joined += value.toString();
    }
    return joined.isEmpty() ? ZvString() : before + joined + after;
}

// Keep this in step with joinValues: the rules for empty strings, before and after are the same,
// only the list type differs.
ZvString MakefileGenerator::joinStrings(const ZvStringList &values, const ZvString &before, const ZvString &glue,
                                        const ZvString &after)
{
    ZvString joined;
    for (const ZvString &value : values) {
        if (value.isEmpty())
            continue;
        if (!joined.isEmpty())
            joined += glue;
        joined += value;
    }
    return joined.isEmpty() ? ZvString() : before + joined + after;
}

ZvString MakefileGenerator::joinWithSpaces(const ProStringList &values)
{
    return joinValues(values, ZvString(), ZvString(ZvChar(u' ')), ZvString());
}

// Each line end follows a backslash, so make reads the lines as one value. The continuation stands
// only between values; after the last one it would pull the next makefile line into the
// assignment.
ZvString MakefileGenerator::joinContinued(const ProStringList &values)
{
    return joinValues(values, ZvString(), ZvString::fromLatin1(continuation), ZvString());
}

ZvString MakefileGenerator::joinStringsContinued(const ZvStringList &values)
{
    return joinStrings(values, ZvString(), ZvString::fromLatin1(continuation), ZvString());
}

// Nothing is escaped here: a value with a blank in it can no longer be told from two values. Use
// the joinEscaped variants for paths.
ZvString MakefileGenerator::joinedValue(const ProVarName &variable) const
{
    return joinWithSpaces(m_project->lookupValues(variable));
}

ZvString MakefileGenerator::joinVariable(const ProVarName &variable, const ZvString &before, const ZvString &glue,
                                         const ZvString &after) const
{
    return joinValues(m_project->lookupValues(variable), before, glue, after);
}

// Slot 12: the rule word's escape. ";" and "|" would end the names of a
// rule line and no escape carries them there: each becomes "?", which
// make's own wildcard matches against the file.
ZvString MakefileGenerator::escapeDependencyPath(const ZvString &path) const
{
    if (path.isEmpty())
        return path;
    const ZvString escaped = zvMakeRuleWord(path);
    if (Option::debugLevel >= 2)
        debugMessage(2, "escapeDependencyPath: %s -> %s", path.toLatin1().constData(), escaped.toLatin1().constData());
    return escaped;
}

ProString MakefileGenerator::escapeFilePathValue(const ProString &path) const
{
    return ProString(escapeFilePath(path.toString()));
}

ProString MakefileGenerator::escapeDependencyPathValue(const ProString &path) const
{
    return ProString(escapeDependencyPath(path.toString()));
}

// The result has one entry for each path, in the same order, so positions in both lists
// correspond.
ProStringList MakefileGenerator::escapeFilePathList(const ProStringList &paths) const
{
    ProStringList result;
    result.reserve(paths.size());
    for (const ProString &path : paths)
        result.append(escapeFilePathValue(path));
    return result;
}

// An empty path stays as an empty entry here; it is joinValues that drops it later.
ProStringList MakefileGenerator::escapeDependencyPathList(const ProStringList &paths) const
{
    ProStringList result;
    result.reserve(paths.size());
    for (const ProString &path : paths)
        result.append(escapeDependencyPathValue(path));
    return result;
}

ZvStringList MakefileGenerator::escapeFilePathStrings(const ZvStringList &paths) const
{
    ZvStringList result;
    for (const ZvString &path : paths)
        result.append(escapeFilePath(path));
    return result;
}

ZvStringList MakefileGenerator::escapeDependencyPathStrings(const ZvStringList &paths) const
{
    ZvStringList result;
    for (const ZvString &path : paths)
        result.append(escapeDependencyPath(path));
    return result;
}

namespace {

// The table and the test for names that fixing keeps must use the same flags. With different ones,
// a name that needs fixing could be escaped unfixed.
constexpr unsigned char finalizingFlags = Option::FixPathToTargetSeparators | Option::FixPathCanonicalize;

} // namespace

// The stored forms contain the target's separator, so both stores are emptied when it changes. The
// lookups below don't check this themselves: a caller must run this first, or it may get paths
// with the former separator.
void MakefileGenerator::checkFinalizedDependencySeparator() const
{
    if (m_finalizedDependencySeparator != Option::dirSeparator) {
        m_finalizedDependencyCache.clear();
        m_finalizedDependencyMemo.clear();
        m_finalizedDependencySeparator = Option::dirSeparator;
    }
}

// A header recurs in the lists of many sources; its final form is kept in a
// table of this generator's names, which stays small. Not while escaping
// prints a debug line for each name.
const ZvString &MakefileGenerator::finalizedDependencyPath(const ZvString &path) const
{
    // The returned reference is to one scratch string here and into the table otherwise. Use or
    // copy it before the next call, which may overwrite the one or rearrange the other.
    if (Option::debugLevel >= 2) {
        m_finalizedDependencyScratch = escapeDependencyPath(Option::fixPathString(path, finalizingFlags));
        return m_finalizedDependencyScratch;
    }
    // The key is the path as given, before fixing, so two spellings of one file take two entries.
    auto it = m_finalizedDependencyCache.constFind(path);
    if (it == m_finalizedDependencyCache.constEnd()) {
        it = m_finalizedDependencyCache.insert(path, escapeDependencyPath(Option::fixPathString(path, finalizingFlags)));
    }
    return it.value();
}

// A name met before as the same shared text is found by that identity,
// without reading its units. Otherwise a name that fixing keeps, as most
// do, is escaped straight away: that costs less than finding it in the
// table (its text is read either way, the table's nodes are not), and the
// table keeps only the other names.
ZvString MakefileGenerator::finalizedDependencyPathCopy(const ZvString &path) const
{
    // The memo is bypassed as well at this level, since a hit would skip the escape and its debug
    // line.
    if (Option::debugLevel >= 2)
        return finalizedDependencyPath(path);
    if (const ZvString *known = m_finalizedDependencyMemo.find(path))
        return *known;
    // When fixing would leave the text alone, escaping the path directly gives the same result as
    // the table would. Both branches end in the memo, so the next request for the same shared text
    // stops at the lookup above.
    return m_finalizedDependencyMemo.insert(path, zvFixingKeepsText(path, finalizingFlags) ? escapeDependencyPath(path)
                                                                                         : finalizedDependencyPath(path));
}

ZvStringList MakefileGenerator::finalizeDependencyPaths(const ZvStringList &paths) const
{
    // One check serves the whole list, because nothing in the loop changes the separator.
    checkFinalizedDependencySeparator();
    ZvStringList result;
    result.reserve(paths.size());
    for (const ZvString &path : paths)
        result.append(finalizedDependencyPathCopy(path));
    return result;
}

// Glue goes by position, not by content: three paths always get two glues, even if one is empty.
// joinValues would drop the empty one together with its glue.
void MakefileGenerator::appendFinalizedDependencyPaths(ZvString &out, const ZvStringList &paths,
                                                       const char *glue) const
{
    checkFinalizedDependencySeparator();
    const bool quick = Option::debugLevel < 2;
    for (int i = 0; i < paths.size(); ++i) {
        if (i)
            out += ZvLatin1String(glue);
        const ZvString &path = paths.at(i);
        // With debug output on, the copying variant would only forward to finalizedDependencyPath.
        // Calling that directly is fine because its reference is consumed before the next turn.
        if (quick)
            out += finalizedDependencyPathCopy(path);
        else
            out += finalizedDependencyPath(path);
    }
}

namespace {

// joinValues over the values as escape gives them, without a list of the
// escaped values in between: long source lists pass through here.
template <typename Escape>
ZvString joinEscaped(const ProStringList &values, const ZvString &before, const ZvString &glue, const ZvString &after,
                     Escape escape)
{
    // Escaping only lengthens a value: the unescaped sizes make a reservation.
    zvint64 size = 0;
    // The sum is 64 bits wide, so a very long list can't overflow it before the range test below.
    for (const ProString &value : values)
        size += value.size() + glue.size();
    ZvString joined;
    // The bound keeps the cast to int in range. Without a reservation the result is the same, only
    // with more reallocations.
    if (size > 0 && size < 0x3fffffff)
        joined.reserve(int(size));
    for (const ProString &value : values) {
        // Emptiness is tested on the escaped text, as joinValues would see it in a list of escaped
        // values.
        const ZvString escaped = escape(value.toString());
        if (escaped.isEmpty())
            continue;
        if (!joined.isEmpty())
            joined += glue;
        joined += escaped;
    }
    return joined.isEmpty() ? ZvString() : before + joined + after;
}

} // namespace

ZvString MakefileGenerator::joinEscapedFilePaths(const ProVarName &variable) const
{
    return joinEscapedFilePathsWith(variable, ZvString(), ZvString(ZvChar(u' ')), ZvString());
}

// Same join as joinEscapedFilePaths, but by the escape for output paths; the two are not
// interchangeable.
ZvString MakefileGenerator::joinEscapedOutputPaths(const ProVarName &variable) const
{
    return joinEscaped(m_project->lookupValues(variable), ZvString(), ZvString(ZvChar(u' ')), ZvString(),
                       [this](const ZvString &path) { return escapeOutputPath(path); });
}

ZvString MakefileGenerator::joinEscapedFilePathsWith(const ProVarName &variable, const ZvString &before,
                                                     const ZvString &glue, const ZvString &after) const
{
    return joinEscaped(m_project->lookupValues(variable), before, glue, after,
                       [this](const ZvString &path) { return escapeFilePath(path); });
}

ZvString MakefileGenerator::joinEscapedFilePathsContinued(const ProVarName &variable) const
{
    return joinEscapedFilePathsWith(variable, ZvString(), ZvString::fromLatin1(continuation), ZvString());
}

// This only escapes. Separators and path form stay as the project has them, unlike in the
// finalized variants above.
ZvString MakefileGenerator::joinEscapedDependencyPaths(const ProVarName &variable) const
{
    return joinEscaped(m_project->lookupValues(variable), ZvString(), ZvString(ZvChar(u' ')), ZvString(),
                       [this](const ZvString &path) { return escapeDependencyPath(path); });
}

ZvString MakefileGenerator::joinTargetFilePaths(const ProVarName &variable, const ZvString &before,
                                                const ZvString &glue, const ZvString &after) const
{
    // Fixing comes before escaping, so that it works on the plain path and not on quotes or
    // backslashes the escape has added.
    ProStringList fixed;
    for (const ProString &value : m_project->lookupValues(variable))
        fixed.append(ProString(escapeFilePath(Option::fixPathString(
                value.toString(),
                Option::FixEnvVars | Option::FixPathCanonicalize | Option::FixPathToTargetSeparators))));
    return joinValues(fixed, before, glue, after);
}

ProStringList MakefileGenerator::fixedLibFlags(const ProVarName &variable)
{
    ProStringList result;
    // The loop runs over a list of its own, which stays unchanged whatever fixLibFlag does to the
    // project's variables.
    const ProStringList values = m_project->lookupValues(variable);
    for (const ProString &value : values)
        result.append(fixLibFlag(value));
    return result;
}

// With escape false the directory enters the command untouched, so the caller must pass text
// already fit for the shell, such as a makefile reference.
ZvString MakefileGenerator::mkdirCommand(const ZvString &directory, bool escape) const
{
    ZvString dir = directory;
    if (escape) {
        dir = Option::fixPathString(directory, Option::FixPathToTargetSeparators);
        // test and mkdir would take a directory like an option for one.
        if (Option::dirSeparator == ZvString(ZvChar(u'/')))
            dir = zvAsFileOperand(dir);
        // This must follow the operand guard, which looks at the first character: "-out" becomes
        // "./-out", but a quote placed in front by escaping would hide the "-".
        dir = escapeFilePath(dir);
    }
    ZvString command = mkdirCommandTemplate;
    command.replace(ZvString::fromLatin1("%1"), dir);
    // The "@" stops make from echoing the command.
    return ZvString(ZvChar(u'@')) + command;
}

// Returns true when the path exists already or could be created. The work lies in finding the name
// that make will see, so that the directory made here is the one the makefile uses.
bool MakefileGenerator::makeDirectory(const ZvString &path) const
{
    const unsigned char plainFlags = Option::FixPathCanonicalize | Option::FixPathToNormalSeparators;
    // A "$" inside a directory that exists as written is part of its name
    // (the project's directory "a$(X)b"), as the makefile names it: no
    // reference is expanded then.
    bool asWritten = false;
    if (path.contains(ZvChar(u'$'))) {
        ZvString existing = Option::fixPathString(path, plainFlags);
        // Climbs to the nearest existing ancestor. For "/w/a$(X)b/obj" with "/w/a$(X)b" present,
        // the second test succeeds and the "$" is taken literally; with only "/w" present, no "$"
        // is left and references are expanded. A relative path with no existing part ends as an
        // empty string, which also means expansion.
        while (!existing.isEmpty() && !ZvFileInfo::exists(existing)) {
            const int slash = existing.lastIndexOf(ZvChar(u'/'));
            existing = slash > 0 ? existing.left(slash) : ZvString();
        }
        asWritten = existing.contains(ZvChar(u'$'));
    }
    ZvString named = path;
    if (!asWritten) {
        // The directory the makefile names: make takes "${NAME}" from the
        // environment as it takes "$(NAME)".
        for (int at = named.indexOf(ZvLatin1String("${")); at >= 0;
             at = named.indexOf(ZvLatin1String("${"), at + 2)) {
            // A length of 0 means no reference starts here, and the text stays. "${OUT}" has
            // length 6, so mid(at + 2, 3) yields "OUT" and the result is "$(OUT)". The length
            // doesn't change, so the search can go on from at + 2. References with ":" are left
            // alone.
            const int length = zvMakeReferenceLength(named, at);
            if (length > 3 && named.at(at + length - 1) == ZvChar(u'}')
                && !named.mid(at, length).contains(ZvChar(u':')))
                named = named.left(at) + ZvString::fromLatin1("$(") + named.mid(at + 2, length - 3)
                        + ZvString::fromLatin1(")") + named.mid(at + length);
        }
    }
    const ZvString fixed = Option::fixPathString(named, (asWritten ? 0 : Option::FixEnvVars) | plainFlags);
    if (ZvFileInfo::exists(fixed))
        return true;
    // Must come before mkpath: afterwards the directories exist and there would be none missing to
    // note.
    noteMissingDirectories(fixed);
    return ZvDir().mkpath(fixed);
}

ZvString MakefileGenerator::shellQuote(const ZvString &argument) const
{
    // The target's separator picks the quoting style, not the system the generator runs on.
    if (Option::dirSeparator == ZvString(ZvChar(u'\\')))
        return IoUtils::quoteForWindowsShell(argument);
    return IoUtils::quoteForUnixShell(argument);
}

// Each argument brings its own leading blank, so the result can follow the program name directly.
// Without globals it is empty.
ZvString MakefileGenerator::commandLineArguments(bool withExtra) const
{
    ZvString result;
    if (!Option::globals)
        return result;
    for (const ZvString &argument : Option::globals->arguments)
        result += ZvChar(u' ') + shellQuote(argument);
    // The "--" is written only when extra arguments follow: "p" with extra "q" gives " p -- q",
    // without extras just " p".
    if (withExtra && !Option::globals->extraArguments.isEmpty()) {
        result += ZvString::fromLatin1(" --");
        for (const ZvString &argument : Option::globals->extraArguments)
            result += ZvChar(u' ') + shellQuote(argument);
    }
    return result;
}

// Wraps one input and one output as lists of one, so that single files and whole lists share the
// same expansion.
ZvString MakefileGenerator::expandExtraCompilerVariablesFor(const ZvString &text, const ZvString &input,
                                                            const ZvString &output, ExpandQuoting quoting)
{
    ZvStringList inputs;
    inputs.append(input);
    ZvStringList outputs;
    outputs.append(output);
    return expandExtraCompilerVariables(text, inputs, outputs, quoting);
}
