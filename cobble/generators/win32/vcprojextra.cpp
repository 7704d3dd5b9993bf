// Extra compilers in a Visual Studio project: which file carries whose
// custom build step, the dummy files that carry the steps of files a
// built-in tool compiles, and the step itself.
#include "generators/win32/vcprojgenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvfileinfo.h"
#include "io/zvreplacingwriter.h"

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// The suffix brings its own dot, so a compiler named "gen" with ".output" gives the variable
// "gen.output".
ProVarName compilerVariable(const ProString &compiler, const char *suffix)
{
    return ProVarName(compiler.toString() + latin1(suffix));
}

// Environment references in the path stay as they are here, while fullyFixed expands them. Paths
// that are compared with each other as text go through this function, so that one file has one
// spelling.
ZvString fixed(const ZvString &path)
{
    return Option::fixPathString(path, Option::FixPathCanonicalize | Option::FixPathToTargetSeparators);
}

ZvString fullyFixed(const ZvString &path)
{
    return Option::fixPathString(path, Option::FixEnvVars | Option::FixPathCanonicalize
                                               | Option::FixPathToTargetSeparators);
}

ZvString firstWord(const ZvString &command)
{
    const int blank = command.indexOf(ZvChar(u' '));
    return blank < 0 ? command : command.left(blank);
}

// The lines of a command: parts end at a line feed and tab, a carriage
// return and "\h", or a carriage return and line feed, each with the
// white space after it; empty parts are kept.
ZvStringList commandLines(const ZvString &command)
{
    ZvStringList lines;
    const int size = command.size();
    int start = 0;
    int i = 0;
    while (i < size) {
        int length = 0;
        const ZvChar c = command.at(i);
        // A break needs at least two units, so a lone carriage return or line feed at the very end
        // stays part of the last line. A line feed with no tab after it does not split either:
        // "a\nb" is one line.
        if (i + 1 < size) {
            const ZvChar n = command.at(i + 1);
            if (c == ZvChar(u'\n') && n == ZvChar(u'\t'))
                length = 2;
            else if (c == ZvChar(u'\r') && n == ZvChar(u'\n'))
                length = 2;
            else if (c == ZvChar(u'\r') && n == ZvChar(u'\\') && i + 2 < size && command.at(i + 2) == ZvChar(u'h'))
                length = 3;
        }
        if (!length) {
            ++i;
            continue;
        }
        lines.append(command.mid(start, i - start));
        i += length;
        // Line ends count as white space here, so blank lines after a break vanish with it:
        // "a\r\n\r\nb" gives "a" and "b". An empty part arises where a break opens or ends the
        // text.
        while (i < size && command.at(i).isSpace())
            ++i;
        start = i;
    }
    // The rest after the last break is added even when it is empty, so an empty command gives a
    // list of one empty string and not an empty list.
    lines.append(command.mid(start));
    return lines;
}

// Dependencies a depend command gave, by command, input and output, for
// the whole run: every configuration of a project asks for the same.
ZvHash<ZvString, ZvStringList> &dependCommandResults()
{
    static ZvHash<ZvString, ZvStringList> results;
    return results;
}

} // namespace

// The output's name goes into the text alone; the path decides where the file lands. A failed
// write ends in a warning and nothing is returned, so addDummyCustomBuildFile registers the dummy
// in either case.
void VcprojGenerator::createDummyInputFile(const ZvString &path, const ZvString &outputName)
{
    // A generator that only reads (a solution's look at a sub-project)
    // leaves the build directory alone.
    if (noIO())
        return;
    // The build directory's path in the target's form, turned back into
    // this host's for the file itself.
    const ZvString absolute = Option::fixPathString(fixifyPath(path, PathFixFromOutput | PathFixAbsolute, true),
                                                    Option::FixPathToLocalSeparators);
    // A file that is there is not written again, which also keeps its time stamp from changing at
    // every run of the generator.
    if (ZvFileInfo::exists(absolute))
        return;
    // Written whole or not at all: a later run trusts a file that exists.
    ZvReplacingWriter writer(absolute);
    ZvByteArray contents("This is a dummy file needed to create ");
    contents += outputName.toLocal8Bit();
    contents += '\n';
    if (!writer.write(contents))
        warnMessage(Option::WarnLogic, "Cannot create '%s'.", absolute.toLocal8Bit().constData());
}

// Gives the expanded output and the path of the dummy that stands for it, and files the compiler
// under the dummy. With the suffix ".cbt", an output "moc.cpp" gives the pair "moc.cpp" and
// "moc.cpp.cbt".
std::pair<ZvString, ZvString> VcprojGenerator::addDummyCustomBuildFile(const ZvString &outputPattern,
                                                                       const ProString &compiler,
                                                                       const ZvStringList &inputs)
{
    const ZvString out = expandExtraCompilerVariables(outputPattern, inputs, ZvStringList(), QuoteNone);
    ZvString dummy = out + dummyFileSuffix;
    createDummyInputFile(dummy, out);
    // addExtraCompiler looks the step up by the exact text of a filter entry, so the key must have
    // the cleaned spelling with the target's separators.
    dummy = fixed(dummy);
    compilersByInput[dummy].append(compiler.toString());
    return std::make_pair(out, dummy);
}

// Fills compilersByInput, which says whose step a file carries, and dummyFileOrigins, which says
// what a dummy stands for. The filters and addExtraCompiler read both, so this has to run before
// them, and after init has brought the file variables into their final form.
void VcprojGenerator::initExtraCompilerInputs()
{
    CobbleProject *p = project();
    for (const ProString &compiler : p->values(ProVarName("COBBLE_EXTRA_COMPILERS"))) {
        ZvStringList inputs;
        // The ".input" variable holds names of further variables, and the files are the values of
        // those.
        for (const ProString &variable : p->values(compilerVariable(compiler, ".input")))
            inputs += p->values(ProVarName(variable)).toStringList();
        const ZvString pattern = p->firstValue(compilerVariable(compiler, ".output")).toString();
        if (p->values(compilerVariable(compiler, ".CONFIG")).contains(ProString("combine"))) {
            // A combining compiler has one step for all its inputs, so it gets a single dummy. The
            // origin recorded is the output itself, as no one input could stand for the step, and
            // it is recorded just when a built-in tool would take that output.
            const auto made = addDummyCustomBuildFile(pattern, compiler, inputs);
            if (isHandledByBuiltinTool(made.first))
                dummyFileOrigins.insert(made.second, made.first);
            continue;
        }
        for (const ZvString &file : inputs) {
            if (!checkExtraCompilerApplies(compiler, file))
                continue;
            // The file's own entry belongs to the built-in tool, so the step moves to a dummy
            // named after the output. An input "a.cpp" with the output "a.gen" leaves "a.gen.cbt"
            // as the carrier and "a.cpp" as its origin.
            if (isHandledByBuiltinTool(file)) {
                const auto made = addDummyCustomBuildFile(pattern, compiler, ZvStringList{ file });
                dummyFileOrigins.insert(made.second, file);
            } else {
                compilersByInput[file].append(compiler.toString());
            }
        }
    }
}

// Appends the dependencies to the caller's list, running the command just for a key not met before
// in this run. The key holds what can change the answer: the expanded command, input, output, both
// modes and the output directory.
void VcprojGenerator::dependCommandOnce(const ProString &compiler, const ZvString &command, const ZvString &input,
                                        const ZvString &output, bool existingOnly, ZvStringList &dependencies)
{
    const bool lineMode = project()->values(compilerVariable(compiler, ".CONFIG")).contains(ProString("dep_lines"));
    // The parts are joined with a unit none of them holds.
    const ZvChar gap(u'\0');
    ZvString key = expandExtraCompilerVariablesFor(command, input, output, QuoteForHostShell);
    key += gap;
    key += input;
    key += gap;
    key += output;
    key += gap;
    key += latin1(lineMode ? "l" : "w");
    key += latin1(existingOnly ? "e" : "a");
    key += gap;
    key += Option::outputDir;
    ZvHash<ZvString, ZvStringList> &results = dependCommandResults();
    const auto known = results.constFind(key);
    if (known != results.constEnd()) {
        dependencies += known.value();
        return;
    }
    // A list of its own keeps what the caller had already gathered out of the stored result. An
    // empty result is stored as well, so a command that finds nothing is not run again.
    ZvStringList found;
    runDependCommand(compiler, command, input, output, lineMode, found, existingOnly, false);
    results.insert(key, found);
    dependencies += found;
}

// Builds the custom build step for one filter entry from the compilers filed under its name, and
// returns whether there is one. The two early returns leave CustomBuildTool and useCustomBuildTool
// as they were.
bool VCFilter::addExtraCompiler(const VCFilterEntry &entry)
{
    VcprojGenerator *generator = Project;
    if (!generator)
        return false;
    const ZvStringList compilers = generator->compilersByInput.value(entry.file);
    if (compilers.isEmpty())
        return false;
    CobbleProject *p = generator->project();

    ZvString inFile = entry.file;
    bool hasBuiltin = false;
    // The origin is empty for a file that carries its step itself, and also for a combined dummy
    // whose output no built-in tool takes.
    const ZvString real = generator->dummyFileOrigins.value(inFile);
    if (!real.isEmpty()) {
        hasBuiltin = generator->isHandledByBuiltinTool(real);
        // Four is the length of dummyFileSuffix, so "a.gen.cbt" becomes the output "a.gen". A
        // suffix of another length needs another number here.
        inFile.chop(4);
    }

    // The tool belongs to the filter and not to the entry, so what an earlier entry left must go
    // before the loop below appends to it.
    CustomBuildTool.AdditionalDependencies = ZvStringList();
    CustomBuildTool.CommandLine = ZvStringList();
    CustomBuildTool.Outputs = ZvStringList();
    CustomBuildTool.Description = ZvString();
    CustomBuildTool.ToolPath = ZvString();
    CustomBuildTool.ToolName = latin1("VCCustomBuildTool");

    for (const ZvString &name : compilers) {
        const ProString compiler(name);
        // For a dummy with an origin, inFile by now names the output, which is no input to test.
        // initExtraCompilerInputs tested the real file when it made a dummy for a single input.
        if (!hasBuiltin && !generator->checkExtraCompilerApplies(compiler, inFile))
            continue;
        const ZvString pattern = p->firstValue(compilerVariable(compiler, ".output")).toString();
        const ZvString commandText = p->values(compilerVariable(compiler, ".commands")).join(ZvChar(u' '));
        const ZvString nameText = p->values(compilerVariable(compiler, ".name")).join(ZvChar(u' '));
        const ZvStringList dependsList = p->values(compilerVariable(compiler, ".depends")).toStringList();
        const ZvString dependCommand = p->values(compilerVariable(compiler, ".depend_command")).join(ZvChar(u' '));
        const ProStringList config = p->values(compilerVariable(compiler, ".CONFIG"));
        const bool combined = config.contains(ProString("combine"));

        ZvString out = fixed(generator->expandExtraCompilerVariables(pattern, ZvStringList{ inFile },
                                                                     ZvStringList{ ZvString() }, QuoteNone));
        ZvString input = inFile;
        // The name without its suffix is already the expanded output. Expanding the pattern
        // against it would derive an output from an output, so it is taken as it stands and the
        // origin serves as the input.
        if (hasBuiltin) {
            out = inFile;
            input = real;
        }
        ZvStringList deps = dependsList;
        if (!dependCommand.isEmpty())
            generator->dependCommandOnce(compiler, dependCommand, input, out,
                                         config.contains(ProString("dep_existing_only")), deps);
        for (ZvString &dep : deps)
            dep = fixed(generator->expandExtraCompilerVariables(dep, ZvStringList{ input }, ZvStringList{ out },
                                                                QuoteNone));
        ZvString cmd;
        if (!combined) {
            // Put in after the expansion above, so the input's name is not itself searched for
            // placeholders.
            deps.prepend(input);
            cmd = generator->expandExtraCompilerVariables(commandText, ZvStringList{ input }, ZvStringList{ out },
                                                          QuoteForBuildFile);
        } else {
            // A combined command gets every file of every input variable, so each of them, and
            // what each depends on, must trigger the step. dependenciesOf is asked with the name
            // as the variable holds it, the command gets the cleaned one.
            ZvStringList inputs;
            for (const ProString &variable : p->values(compilerVariable(compiler, ".input"))) {
                for (const ProString &file : p->values(ProVarName(variable))) {
                    deps += generator->dependenciesOf(file.toString());
                    inputs.append(fixed(file.toString()));
                }
            }
            deps = inputs + deps;
            cmd = generator->expandExtraCompilerVariables(commandText, inputs, ZvStringList{ out }, QuoteForBuildFile);
        }
        ZvString stepName = !nameText.isEmpty()
                ? generator->expandExtraCompilerVariables(nameText, ZvStringList{ input }, ZvStringList{ out },
                                                          QuoteNone)
                : firstWord(cmd).trimmed();
        // The prepended input and the results of dependenciesOf have not been cleaned yet, and the
        // duplicate test below compares plain text.
        for (ZvString &dep : deps)
            dep = fixed(dep);
        if (!CustomBuildTool.Description.isEmpty())
            CustomBuildTool.Description += latin1(", ");
        CustomBuildTool.Description += stepName;
        CustomBuildTool.CommandLine += commandLines(cmd.trimmed());
        // An entry has one tool path, and the first compiler to give one keeps it. Commands,
        // outputs and descriptions of the later compilers are appended in order.
        if (CustomBuildTool.ToolPath.isEmpty())
            CustomBuildTool.ToolPath = fullyFixed(ZvFileInfo(firstWord(cmd)).path());
        CustomBuildTool.Outputs.append(out);

        ZvStringList merged;
        // New dependencies come before the earlier ones, and the first of two equal names stays:
        // earlier "a, b" and new "b, c" give "b, c, a".
        for (const ZvString &dep : deps + CustomBuildTool.AdditionalDependencies) {
            if (!dep.isEmpty() && !merged.contains(dep))
                merged.append(dep);
        }
        CustomBuildTool.AdditionalDependencies = merged;
    }
    ZvStringList kept;
    // One compiler's output may be another's dependency within the same entry, and the step must
    // not wait for a file it writes itself. This runs after the loop because a later compiler's
    // output can match an earlier dependency.
    for (const ZvString &dep : CustomBuildTool.AdditionalDependencies) {
        if (!CustomBuildTool.Outputs.contains(dep))
            kept.append(dep);
    }
    CustomBuildTool.AdditionalDependencies = kept;
    useCustomBuildTool = !CustomBuildTool.CommandLine.isEmpty();
    return useCustomBuildTool;
}
