// Extra compilers: build steps a project declares in its variables (inputs,
// an output pattern, a command). The entry list is checked once, each input
// is tested against the entry's verification, "${...}" placeholders expand
// with a cache, and a dependency command's output adds prerequisites.
#include "generators/makefilegenerator.h"
#include "generators/buildfilename.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "library/cobbleglobals.h"
#include "library/ioutils.h"
#include "text/zvbytearray.h"

#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

// Decides which extra compilers of a project take part and for which files, and turns their
// patterns into final text. The entry list is filtered in place first, so each remaining entry has
// an output pattern. The test for one file expands patterns through the shared placeholder
// expander, then asks a project function or a shell command for the verdict. The dependency step
// uses the same expander, runs the result in the output directory and resolves each printed name
// to a path. These steps share the project's variables and the expansion cache, and some write to
// the project as they run.
extern char **environ;

namespace {

ProVarName key(const ProString &compiler, const char *suffix)
{
    return ProVarName(compiler.toString() + ZvString::fromLatin1(suffix));
}

ZvString toNormal(const ZvString &path)
{
    return Option::fixPathString(path, Option::FixEnvVars | Option::FixPathCanonicalize
                                               | Option::FixPathToNormalSeparators);
}

// The command through the shell, as the system's command runner would.
int runShell(const ZvString &command)
{
    // argv points into this buffer, so it has to stay alive until the process has been started.
    const ZvByteArray text = command.toLatin1();
    const char *argv[] = { "sh", "-c", text.constData(), nullptr };
    pid_t pid;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        return -1;
    int status = 0;
    // A child ended by a signal has no exit code and counts as -1, like a failed start. The
    // callers accept only 0, so both cases read as a failed verification.
    if (::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

ZvList<ProStringList> arguments(const ProStringList &first)
{
    ZvList<ProStringList> args;
    args.append(first);
    return args;
}

ZvList<ProStringList> arguments(const ProStringList &first, const ProStringList &second)
{
    ZvList<ProStringList> args;
    args.append(first);
    args.append(second);
    return args;
}

ProStringList toValues(const ZvStringList &list)
{
    ProStringList values;
    for (const ZvString &s : list)
        values.append(ProString(s));
    return values;
}

// The complete base name, or the file name when there is none.
ZvString baseOf(const ZvFileInfo &info)
{
    const ZvString base = info.completeBaseName();
    return base.isNull() ? info.fileName() : base;
}

} // namespace

// Filters COBBLE_EXTRA_COMPILERS in place. An entry with no output but with an output_function
// gets a pattern made for it and stays; one that lacks both, or has an output but no input, is
// dropped with a warning.
void MakefileGenerator::checkExtraCompilers()
{
    ProStringList &compilers = m_project->values(ProVarName("COBBLE_EXTRA_COMPILERS"));
    // The index moves on only when the entry stays: after a removal the next entry has slid into
    // position i.
    for (int i = 0; i < compilers.size();) {
        const ProString compiler = compilers.at(i);
        bool keep = true;
        if (m_project->isEmpty(key(compiler, ".output"))) {
            if (!m_project->isEmpty(key(compiler, ".output_function"))) {
                // With output_function set to outName the pattern becomes
                // ${COBBLE_FUNC_FILE_IN_outName}, which the expander resolves by calling outName
                // with the input files. Later code can then read .output in both cases.
                m_project->values(key(compiler, ".output"))
                        .append(ProString(ZvString::fromLatin1("${COBBLE_FUNC_FILE_IN_")
                                          + m_project->firstValue(key(compiler, ".output_function")).toString()
                                          + ZvString(ZvChar(u'}'))));
            } else {
                warnMessage(Option::WarnLogic, "Compiler: %s: No output file specified",
                            compiler.toString().toLatin1().constData());
                keep = false;
            }
        } else if (m_project->isEmpty(key(compiler, ".input"))) {
            warnMessage(Option::WarnLogic, "Compiler: %s: No input variable specified",
                        compiler.toString().toLatin1().constData());
            keep = false;
        }
        if (keep)
            ++i;
        else
            compilers.remove(i);
    }
}

// Answers whether an entry handles one file; a null file asks about the entry as a whole, as is
// done for combining compilers. The first of reflgen_verify, function_verify and verify found in
// CONFIG decides alone, and an entry with none of them applies. The call can start processes and
// append to REFLGENABLES, so it is more than a query.
bool MakefileGenerator::checkExtraCompilerApplies(const ProString &compiler, const ZvString &fileGiven)
{
    if (noFileAccess)
        return false;
    const ZvString file = fileGiven.isNull() ? fileGiven : toNormal(fileGiven);
    const ProStringList config = m_project->lookupValues(key(compiler, ".CONFIG"));
    if (config.contains("reflgen_verify")) {
        if (file.isNull())
            return true;
        addSourceFile(file, SEEK_REFLGEN, TYPE_C);
        if (hasReflectionMarker(file)) {
            m_project->values(ProVarName("REFLGENABLES")).append(ProString(file));
            return true;
        }
        return false;
    }
    const bool combine = config.contains("combine");
    const ZvString output = m_project->firstValue(key(compiler, ".output")).toString();
    if (config.contains("function_verify")) {
        if (output.isEmpty())
            return false;
        const ProStringList tests = m_project->lookupValues(key(compiler, ".verify_function"));
        if (tests.isEmpty())
            return false;
        // Every listed function has to agree. A leading '!' reverses one: for "!isHidden" the
        // function isHidden is called with invert true, and a result of true equals invert, so the
        // file is turned down.
        for (const ProString &test : tests) {
            ZvString name = test.toString();
            const bool invert = name.startsWith(ZvChar(u'!'));
            if (invert)
                name = name.mid(1);
            const ProVarName function(name);
            bool passed = true;
            if (combine) {
                passed = m_project->callTestFunction(
                        function, arguments(ProStringList(ProString(output)), ProStringList(ProString(file))));
            } else {
                for (const ProString &input : m_project->lookupValues(key(compiler, ".input"))) {
                    for (const ProString &value : m_project->lookupValues(ProVarName(input))) {
                        if (value.isEmpty() || fixifyPath(value.toString(), PathFixNone) != file)
                            continue;
                        const ZvString out = expandExtraCompilerVariablesFor(output, value.toString(), ZvString(),
                                                                             QuoteNone);
                        passed = m_project->callTestFunction(
                                function, arguments(ProStringList(ProString(out)), ProStringList(ProString(file))));
                        break;
                    }
                    // One input variable that fails the test is enough; a later one must not
                    // overwrite the result.
                    if (passed == invert)
                        break;
                }
            }
            if (passed == invert)
                return false;
        }
        return true;
    }
    if (config.contains("verify")) {
        if (output.isEmpty())
            return false;
        const ZvString command = m_project->lookupValues(key(compiler, ".commands")).join(ZvChar(u' '));
        if (combine) {
            ZvStringList outputs;
            outputs.append(output);
            ZvStringList inputs;
            // The list holds one null name instead of being empty, so the expander still takes its
            // branch for input placeholders.
            inputs.append(ZvString());
            return runShell(expandExtraCompilerVariables(command, inputs, outputs, QuoteForHostShell)) == 0;
        }
        for (const ProString &input : m_project->lookupValues(key(compiler, ".input"))) {
            for (const ProString &value : m_project->lookupValues(ProVarName(input))) {
                if (value.isEmpty())
                    continue;
                const ZvString fixed = fixifyPath(value.toString(), PathFixNone);
                if (fixed != file)
                    continue;
                const ZvString out = expandExtraCompilerVariablesFor(output, value.toString(), ZvString(), QuoteNone);
                // The output was expanded without quoting, so that paths are quoted once, here, as
                // the command is put together. Any exit code but 0 rejects the file.
                if (runShell(expandExtraCompilerVariablesFor(command, fixed, out, QuoteForHostShell)) != 0)
                    return false;
                break;
            }
        }
        // A file found in none of the input variables is accepted without running the command.
        return true;
    }
    return true;
}

// Slot 10.
ZvString MakefileGenerator::expandExtraCompilerVariables(const ZvString &text, const ZvStringList &inputs,
                                                         const ZvStringList &outputs, ExpandQuoting quoting)
{
    // The key covers the text, both file lists and the quoting, but not the project variables the
    // text may name. A cached result therefore keeps the values those variables had when it was
    // expanded.
    const ExtraCompilerCacheKey cacheKey(text, inputs, outputs, quoting);
    if (!expansionCache.isEmpty()) {
        const auto cached = expansionCache.constFind(cacheKey);
        if (cached != expansionCache.constEnd() && !cached.value().isNull())
            return cached.value();
    }
    const ZvString open = ZvString::fromLatin1("${");
    ZvString result = text;
    // Replaces placeholders from left to right in one pass. Each source below is tried only while
    // values is still empty: project variables, the inputs, the outputs, then a function that
    // receives both. An empty result therefore falls through to the next source.
    for (int pos = 0;;) {
        const int start = result.indexOf(open, pos);
        if (start < 0)
            break;
        const int end = result.indexOf(ZvChar(u'}'), start + 2);
        if (end < 0)
            break;
        const ZvString name = result.mid(start + 2, end - start - 2);
        ZvStringList values;
        bool filePaths = false;
        const auto prefixed = [&name](const char *prefix, ZvString *rest) {
            const ZvString p = ZvString::fromLatin1(prefix);
            if (!name.startsWith(p))
                return false;
            *rest = name.mid(p.length());
            return true;
        };
        const auto fileFamily = [&](const ZvStringList &files, bool normalise, const ZvString &which) {
            ZvStringList list;
            for (const ZvString &f : files) {
                const ZvFileInfo info = fileInfoCached(normalise ? toNormal(f) : f);
                if (which == ZvLatin1String("base"))
                    list.append(baseOf(info));
                else if (which == ZvLatin1String("ext")) {
                    // The suffix keeps its dot: "parser.y" has a base of 6 characters, which
                    // leaves ".y". With no base the whole file name is the result.
                    const int baseLength = info.completeBaseName().length();
                    list.append(baseLength ? info.fileName().mid(baseLength) : info.fileName());
                } else if (which == ZvLatin1String("name"))
                    list.append(info.fileName());
                else if (which == ZvLatin1String("path"))
                    list.append(info.path());
                else
                    list.append(info.filePath());
            }
            return list;
        };
        ZvString rest;
        if (prefixed("COBBLE_VAR_", &rest))
            values = m_project->lookupValues(ProVarName(rest)).toStringList();
        // COBBLE_VAR_FIRST_X also matches the prefix above and is looked up there as a variable
        // named FIRST_X. Only when that is empty is the first value of X taken. One element is
        // appended even for an unset X, so this form then vanishes from the text, while an empty
        // COBBLE_VAR_X stays as written.
        if (values.isEmpty() && prefixed("COBBLE_VAR_FIRST_", &rest))
            values.append(m_project->firstValue(ProVarName(rest)).toString());
        if (values.isEmpty() && !inputs.isEmpty()) {
            ZvString function;
            if (prefixed("COBBLE_FUNC_FILE_IN_", &function)) {
                values = m_project->callReplaceFunction(ProVarName(function), arguments(toValues(inputs)));
                filePaths = true;
            } else if (name == ZvLatin1String("COBBLE_FILE_BASE") || name == ZvLatin1String("COBBLE_FILE_IN_BASE")) {
                values = fileFamily(inputs, true, ZvString::fromLatin1("base"));
                filePaths = true;
            } else if (name == ZvLatin1String("COBBLE_FILE_EXT") || name == ZvLatin1String("COBBLE_FILE_IN_EXT")) {
                values = fileFamily(inputs, true, ZvString::fromLatin1("ext"));
                filePaths = true;
            } else if (name == ZvLatin1String("COBBLE_FILE_IN_NAME")) {
                values = fileFamily(inputs, true, ZvString::fromLatin1("name"));
                filePaths = true;
            } else if (name == ZvLatin1String("COBBLE_FILE_PATH") || name == ZvLatin1String("COBBLE_FILE_IN_PATH")) {
                values = fileFamily(inputs, true, ZvString::fromLatin1("path"));
                filePaths = true;
            } else if (name == ZvLatin1String("COBBLE_FILE_NAME") || name == ZvLatin1String("COBBLE_FILE_IN")) {
                values = fileFamily(inputs, true, ZvString::fromLatin1("file"));
                filePaths = true;
            }
        }
        if (values.isEmpty() && !outputs.isEmpty()) {
            ZvString function;
            if (prefixed("COBBLE_FUNC_FILE_OUT_", &function)) {
                values = m_project->callReplaceFunction(ProVarName(function), arguments(toValues(outputs)));
                filePaths = true;
            } else if (name == ZvLatin1String("COBBLE_FILE_OUT_PATH")) {
                values = fileFamily(outputs, false, ZvString::fromLatin1("path"));
                filePaths = true;
            } else if (name == ZvLatin1String("COBBLE_FILE_OUT")) {
                values = fileFamily(outputs, false, ZvString::fromLatin1("file"));
                filePaths = true;
            } else if (name == ZvLatin1String("COBBLE_FILE_OUT_BASE")) {
                values = fileFamily(outputs, false, ZvString::fromLatin1("base"));
                filePaths = true;
            }
        }
        // This also catches a name such as COBBLE_FUNC_FILE_IN_x whose own branch gave nothing;
        // the function called is then FILE_IN_x. Its result is free text and not a list of paths,
        // so filePaths is reset and nothing is quoted.
        if (values.isEmpty() && prefixed("COBBLE_FUNC_", &rest)) {
            values = m_project->callReplaceFunction(ProVarName(rest), arguments(toValues(inputs), toValues(outputs)));
            filePaths = false;
        }
        if (values.isEmpty()) {
            // An unresolved placeholder stays in the text. Without this step past it the loop
            // would find it again forever.
            pos = end + 1;
            continue;
        }
        ZvString replacement;
        // Each path is quoted by itself before the results are joined with spaces, so a name with
        // a blank in it stays one word. Values that are not paths are joined as they are.
        if (filePaths && quoting != QuoteNone) {
            for (const ZvString &value : values) {
                const ZvString quoted = quoting == QuoteForHostShell
                        ? IoUtils::quoteForUnixShell(Option::fixPathString(
                                  value, Option::FixPathToLocalSeparators | Option::FixPathCanonicalize))
                        : escapeFilePath(Option::fixPathString(
                                  value, Option::FixPathToTargetSeparators | Option::FixPathCanonicalize));
                if (!replacement.isEmpty())
                    replacement += ZvChar(u' ');
                replacement += quoted;
            }
        } else {
            replacement = values.join(ZvChar(u' '));
        }
        result.replace(start, end - start + 1, replacement);
        // Scanning resumes after the inserted text, so a "${" that comes from a value is not
        // expanded in turn.
        pos = start + replacement.length();
    }
    expansionCache.insert(cacheKey, result);
    return result;
}

// Runs one dependency command and appends the names it prints to dependencies. In line mode each
// line is one name, so names may hold blanks; otherwise white space separates them. existingOnly
// drops names that cannot be found, and checkExecutable skips a command whose program is missing.
// A command that prints nothing adds nothing.
void MakefileGenerator::runDependCommand(const ProString &compiler, const ZvString &command, const ZvString &input,
                                         const ZvString &output, bool lineMode, ZvStringList &dependencies,
                                         bool existingOnly, bool checkExecutable)
{
    const ZvString expanded = expandExtraCompilerVariablesFor(command, input, output, QuoteForHostShell);
    if (checkExecutable && !commandProgramExists(expanded.split(ZvChar(u' '))))
        return;
    const ZvString environmentExpanded = Option::globals ? Option::globals->expandEnvironment(expanded) : expanded;
    const ZvString line = ZvString::fromLatin1("cd ")
            + IoUtils::quoteForUnixShell(Option::fixPathString(
                    Option::outputDir, Option::FixPathToLocalSeparators | Option::FixPathCanonicalize))
            + ZvString::fromLatin1(" && ") + environmentExpanded;
    FILE *pipe = ::popen(line.toLatin1().constData(), "r");
    if (!pipe)
        return;
    ZvByteArray bytes;
    char chunk[255];
    // The output is gathered as raw bytes and decoded once after the loop; decoding each piece
    // alone could cut a multi-byte character in two.
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        bytes.append(chunk, int(got));
    ::pclose(pipe);
    const ZvString text = ZvString::fromLocal8Bit(bytes);
    if (text.isEmpty())
        return;
    ZvStringList entries;
    if (lineMode) {
        for (const ZvString &part : text.split(ZvChar(u'\n')))
            if (!part.isEmpty())
                entries.append(part);
    } else {
        entries = text.simplified().split(ZvChar(u' '));
    }
    // A printed name is resolved in a fixed order: absolute as it stands, existing in the output
    // directory, found in the dependency directories, existing from the current directory. The
    // last case is accepted with a deprecation warning.
    const ZvDir buildDir(Option::outputDir);
    for (ZvString &entry : entries) {
        // The command's output is outside input: a name make or the shell
        // would read as more than a name never reaches the rule line.
        if (zvIsRefusedFileName(entry)) {
            zvWarnRefusedFileName(entry, ".depend_command");
            // Cleared and not removed, so the list appended at the end can hold empty strings.
            entry.clear();
            continue;
        }
        const ZvString absolute = buildDir.absoluteFilePath(entry);
        if (absolute == entry) {
            // absolute as printed
        } else if (fileExists(absolute)) {
            entry = absolute;
        } else {
            const ZvString found = findInDependencyPaths(buildDir, entry);
            if (!found.isEmpty()) {
                entry = found;
            } else if (fileExists(entry)) {
                warnMessage(Option::WarnDeprecated,
                            ".depend_command for extra compiler %s prints paths relative to source directory",
                            compiler.toString().toLatin1().constData());
            } else if (existingOnly) {
                entry.clear();
            } else {
                entry = absolute;
            }
        }
        if (!entry.isEmpty())
            entry = fixifyPath(entry, PathFixNone);
    }
    dependencies += entries;
}
