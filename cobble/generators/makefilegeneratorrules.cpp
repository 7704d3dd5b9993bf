// The rules a project adds itself: extra targets, and the rules of the
// extra compilers with their make-all and clean targets.
#include "generators/makefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/makefilenames.h"

#include "serialization/zvtextstream.h"

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// Forms the name of a group's member variable: "foo" and ".commands" give "foo.commands".
ProVarName keyOf(const ProString &name, const char *key)
{
    return ProVarName(name.toString() + latin1(key));
}

// A "${COBBLE_" placeholder that varies per input: any but "COBBLE_VAR_",
// and not written "$${" (which make passes on as a literal dollar).
bool hasVariableOutput(const ZvString &text)
{
    // "${COBBLE_X}.c" counts as varying; "${COBBLE_VAR_X}.c" and "$${COBBLE_X}.c" do not. The
    // search goes on after a match that does not count, so a later placeholder is still found.
    const ZvString marker = latin1("${COBBLE_");
    for (int at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + 1)) {
        if (at > 0 && text.at(at - 1) == ZvChar(u'$'))
            continue;
        if (!text.mid(at + marker.length()).startsWith(latin1("VAR_")))
            return true;
    }
    return false;
}

// Walks from the end so that a removal shifts only entries already looked at. Going forward, the
// second of two equal neighbours would be skipped.
void removeAll(ZvStringList &list, const ZvString &value)
{
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i) == value)
            list.removeAt(i);
    }
}

} // namespace

// Writes one rule per entry of COBBLE_EXTRA_TARGETS. An entry is a name whose ".target",
// ".commands", ".depends" and ".CONFIG" variables describe the rule; without ".target" the entry's
// name is the target.
void MakefileGenerator::writeExtraTargets(ZvTextStream &t)
{
    const ProStringList targets = m_project->values(ProVarName("COBBLE_EXTRA_TARGETS"));
    for (const ProString &name : targets) {
        ZvString target = joinedValue(keyOf(name, ".target"));
        const ZvString commands = joinedValue(keyOf(name, ".commands"));
        ZvString deps;
        if (target.isEmpty())
            target = name.toString();
        const ProStringList depends = m_project->values(keyOf(name, ".depends"));
        for (const ProString &dep : depends) {
            // A dependency may name another extra target, in which case that entry's ".target" is
            // used. Otherwise the text itself is the prerequisite: "docs" with docs.target set to
            // "html" gives " html", and without it " docs".
            ZvString depName = joinedValue(keyOf(dep, ".target"));
            if (depName.isEmpty())
                depName = dep.toString();
            deps += latin1(" ") + escapeDependencyPath(depName);
        }
        const ProStringList config = m_project->values(keyOf(name, ".CONFIG"));
        if (config.contains(ProString("fix_target")))
            target = fixifyPath(target, PathFixFromOutput, true);
        // The usual make idiom: a prerequisite that is a target with no file behind it counts as
        // always new, so the recipe runs each time the target is asked for.
        if (config.contains(ProString("phony")))
            deps += latin1(" FORCE");
        // Each dependency brings its own leading space, so nothing is needed after the colon.
        // Without commands the line only states prerequisites.
        t << escapeRuleTarget(target) << ":" << deps;
        if (!commands.isEmpty())
            t << "\n\t" << zvMakeRecipeText(commands);
        t << Vela::endl << Vela::endl;
    }
}

// Handles each extra compiler in turn: gathers its inputs, writes its make-all and clean targets,
// then either one combined rule or one rule per input. The names of the clean targets are
// collected on the way and written last, under compiler_clean.
void MakefileGenerator::writeExtraCompilerTargets(ZvTextStream &t)
{
    static const int maxCommandLength = 2047;
    // The leading "-" tells make to carry on when the command fails, so a file that cannot be
    // deleted does not stop the clean.
    const ZvString deleteCommand = latin1("-$(DEL_FILE)");
    ZvString cleanTargets;
    const ProStringList compilers = m_project->values(ProVarName("COBBLE_EXTRA_COMPILERS"));
    for (const ProString &compiler : compilers) {
        // 1. The entry.
        const ProStringList config = m_project->values(keyOf(compiler, ".CONFIG"));
        const ProString firstOutput = m_project->firstValue(keyOf(compiler, ".output"));
        // Still a template at this point: placeholders stay in it until an input is known. An
        // entry with no output or no command is skipped whole, before any target is written for
        // it.
        const ZvString output = fixifyPath(firstOutput.toString(), PathFixFromOutput, true);
        const ZvString command = zvMakeRecipeText(joinedValue(keyOf(compiler, ".commands")));
        const ZvString dependCommand = joinedValue(keyOf(compiler, ".depend_command"));
        const bool lineMode = config.contains(ProString("dep_lines"));
        const bool combine = config.contains(ProString("combine"));
        const ProStringList variables = m_project->values(keyOf(compiler, ".variables"));
        // 2.
        if (output.isEmpty() || command.isEmpty())
            continue;
        // 3. The inputs it applies to.
        ZvStringList inputs;
        // ".input" holds names of variables, not files; the files are the values of those
        // variables. Both levels are walked, and only files the compiler applies to are kept.
        const ProStringList inputVariables = m_project->values(keyOf(compiler, ".input"));
        for (const ProString &variable : inputVariables) {
            const ProStringList files = m_project->values(ProVarName(variable.toString()));
            for (const ProString &file : files) {
                if (checkExtraCompilerApplies(compiler, file.toString()))
                    inputs.append(file.toString());
            }
        }
        // Fills the output template for one input. The result is not fixed up as a path yet;
        // callers that need a path for the makefile do that themselves.
        auto outputFor = [&](const ZvString &input) {
            return expandExtraCompilerVariablesFor(output, input, ZvString(), QuoteNone);
        };

        // 4. Make-all target.
        t << "compiler_" << compiler << "_make_all:";
        // A combining compiler has a single output whatever its inputs, so it is named once.
        // Otherwise one output is listed per input, and with no inputs the target has no
        // prerequisites.
        if (combine) {
            t << " "
              << escapeDependencyPath(fixifyPath(
                         expandExtraCompilerVariablesFor(output, firstOutput.toString(), ZvString(), QuoteNone),
                         PathFixFromOutput, true));
        } else {
            for (const ZvString &input : inputs)
                t << " " << escapeDependencyPath(fixifyPath(outputFor(input), PathFixFromOutput, true));
        }
        t << Vela::endl;

        // 5. Clean target.
        if (!config.contains(ProString("no_clean"))) {
            // A local copy, so adding the output as the default entry leaves the project's
            // variable as it was.
            ProStringList clean = m_project->values(keyOf(compiler, ".clean"));
            if (clean.isEmpty())
                clean.append(ProString(output));
            ZvString plainClean;
            for (const ProString &entry : clean)
                plainClean += latin1(" ")
                        + escapeFilePath(Option::fixPathString(entry.toString(), Option::FixEnvVars
                                                                       | Option::FixPathCanonicalize
                                                                       | Option::FixPathToTargetSeparators));
            const ZvString cleanCommands = joinedValue(keyOf(compiler, ".clean_commands"));
            // A compiler without inputs still gets its own clean target, but compiler_clean does
            // not call for it.
            if (!inputs.isEmpty())
                cleanTargets += latin1("compiler_") + compiler.toString() + latin1("_clean ");
            t << "compiler_" << compiler << "_clean:";
            const ZvString placeholder = latin1("${COBBLE_");
            // Commands and files are settled separately. Text without a "${COBBLE_" placeholder is
            // the same for all inputs and is written once here; text with one has to wait and be
            // expanded for each input below.
            bool commandsDone = cleanCommands.isEmpty();
            if (!commandsDone && !cleanCommands.contains(placeholder)) {
                t << "\n\t" << cleanCommands;
                commandsDone = true;
            }
            bool filesDone = false;
            if (!plainClean.contains(placeholder)) {
                t << "\n\t" << deleteCommand << plainClean;
                filesDone = true;
            }
            if (!filesDone) {
                // Packed into as few command lines as the limit allows.
                const bool single = m_project->isConfigActive(ProString("no_delete_multiple_files"));
                ZvStringList batches;
                ZvString batch;
                for (const ZvString &input : inputs) {
                    for (const ProString &entry : clean) {
                        // The leading space is part of the item, so items can be appended directly
                        // and their lengths already count the separator.
                        const ZvString item = latin1(" ")
                                + escapeFilePath(fixifyPath(expandExtraCompilerVariablesFor(entry.toString(), input,
                                                                                            outputFor(input), QuoteNone),
                                                            PathFixFromOutput, true));
                        if (single) {
                            batches.append(item);
                            continue;
                        }
                        // The longer of the written and the environment-expanded form counts,
                        // since either may be what reaches the limit.
                        const int itemLength
                                = std::max(item.length(), Option::fixPathString(item, Option::FixEnvVars).length());
                        // The delete command takes 12 characters, which leaves 2035 for names.
                        // With items of 1000, two fit (2012) and the third would give 3012, so it
                        // starts a new line. An item that is too long by itself finds the batch
                        // empty and gets a line of its own.
                        if (deleteCommand.length() + batch.length() + itemLength > maxCommandLength) {
                            if (!batch.isEmpty())
                                batches.append(batch);
                            batch.clear();
                        }
                        batch += item;
                    }
                }
                // The last batch never met the limit, so it has not been stored yet.
                if (!batch.isEmpty())
                    batches.append(batch);
                // Serves both as the opening and as the separator, so each batch becomes a recipe
                // line with its own delete command.
                const ZvString glue = latin1("\n\t") + deleteCommand;
                t << joinStrings(batches, glue, glue, ZvString());
            }
            if (!commandsDone) {
                for (const ZvString &input : inputs)
                    t << "\n\t"
                      << expandExtraCompilerVariablesFor(cleanCommands, input, outputFor(input), QuoteForBuildFile);
            }
            t << Vela::endl;
        }

        // 6.
        const bool existingOnly = config.contains(ProString("dep_existing_only"));
        ZvStringList depends;
        for (const ProString &dep : m_project->values(keyOf(compiler, ".depends")))
            depends.append(dep.toString());

        // 7. One rule for all inputs.
        if (combine) {
            // One rule has one output, so a name that depends on the input cannot be used here.
            // The make-all and clean targets are already written by now; only the build rule is
            // left out.
            if (hasVariableOutput(output)) {
                warnMessage(Option::WarnLogic, "COBBLE_EXTRA_COMPILERS(%s) with combine has variable output.",
                            compiler.toString().toLatin1().constData());
                continue;
            }
            // Prerequisites of all inputs gather in this one list, as they all belong to the same
            // rule.
            ZvStringList prerequisites = fixifyPaths(depends, PathFixFromOutput, true);
            ZvStringList combined;
            for (const ZvString &input : inputs) {
                prerequisites += dependenciesOf(input);
                combined.append(Option::fixPathString(input, Option::FixPathCanonicalize
                                                              | Option::FixPathToTargetSeparators));
                if (!dependCommand.isEmpty() && wantsDependencies())
                    runDependCommand(compiler, dependCommand, input, output, lineMode, prerequisites, existingOnly,
                                     false);
            }
            // An output that also appears among the inputs or prerequisites would make the target
            // depend on itself. If nothing but the output was there to combine, no rule is
            // written.
            removeAll(combined, output);
            removeAll(prerequisites, output);
            if (combined.isEmpty())
                continue;
            // An empty input is enough for the expansion, because the check above has ruled out
            // placeholders that need one.
            const ZvString out = expandExtraCompilerVariablesFor(output, ZvString(), ZvString(), QuoteNone);
            const ZvString cmd = expandExtraCompilerVariables(command, combined, ZvStringList() << out, QuoteForBuildFile);
            t << escapeDependencyPath(fixifyPath(out, PathFixFromOutput, true)) << ":";
            // With explicit_dependencies only the entries of ".depends" are named; the inputs and
            // the dependencies found by scanning stay out of the rule.
            if (config.contains(ProString("explicit_dependencies"))) {
                t << " " << joinStringsContinued(escapeDependencyPathStrings(fixifyPaths(depends, PathFixFromOutput, true)));
            } else {
                t << " " << joinStringsContinued(escapeDependencyPathStrings(combined)) << " "
                  << joinStringsContinued(finalizeDependencyPaths(prerequisites));
            }
            t << "\n\t" << cmd << Vela::endl << Vela::endl;
            continue;
        }

        // 8. One rule per input.
        const ZvStringList fixedDepends = fixifyPaths(depends, PathFixFromOutput, true);
        for (const ZvString &input : inputs) {
            ZvStringList prerequisites;
            prerequisites.append(fixifyPath(input, PathFixFromOutput, true));
            prerequisites += dependenciesOf(input);
            const ZvString out = fixifyPath(outputFor(input), PathFixFromOutput, true);
            // ".depends" may itself hold placeholders, so each entry is expanded anew for this
            // input and its output.
            for (const ZvString &dep : fixedDepends)
                prerequisites.append(fixifyPath(expandExtraCompilerVariablesFor(dep, input, out, QuoteNone),
                                                PathFixFromOutput, true));
            ZvString cmd = expandExtraCompilerVariablesFor(command, input, out, QuoteForBuildFile);
            // Variables listed in ".variables" are referred to under a prefixed name: "$(FLAGS)"
            // becomes "$(COBBLE_COMP_FLAGS)". This comes after the expansion, so references
            // brought in by it are renamed too.
            for (const ProString &variable : variables)
                cmd.replace(latin1("$(") + variable.toString() + latin1(")"),
                            latin1("$(COBBLE_COMP_") + variable.toString() + latin1(")"));
            if (!dependCommand.isEmpty() && wantsDependencies()) {
                runDependCommand(compiler, dependCommand, input, output, lineMode, prerequisites, existingOnly, false);
                ZvStringList found;
                // Follows the prerequisites one step further: existing files with a C, C++ or
                // header extension are scanned for their own dependencies. Results go into a
                // separate list and are added after the loop, so they are not walked themselves.
                for (const ZvString &dep : ZvStringList(prerequisites)) {
                    const ZvString file = fixifyPath(dep, PathFixFromOutput | PathFixAbsolute, true);
                    if (!fileExists(file))
                        continue;
                    bool known = false;
                    for (const ZvStringList *exts : { &Option::cExtensions, &Option::cppExtensions, &Option::hExtensions }) {
                        for (const ZvString &ext : *exts) {
                            if (file.endsWith(ext)) {
                                known = true;
                                break;
                            }
                        }
                        if (known)
                            break;
                    }
                    if (!known)
                        continue;
                    // Registered before its dependencies are asked for, and only if it is not
                    // known already.
                    if (!containsSourceFile(file, TYPE_C))
                        addSourceFile(file, CobbleSourceFileInfo::SEEK_DEPS, TYPE_C);
                    found += scannedDependencies(file);
                }
                prerequisites += fixifyPaths(found, PathFixFromOutput, true);
            }
            // Both sides went through the same path fixing, so comparing the text is enough to
            // keep the target from being its own prerequisite.
            removeAll(prerequisites, out);
            t << escapeDependencyPath(out) << ": " << joinStringsContinued(finalizeDependencyPaths(prerequisites))
              << "\n\t" << cmd << Vela::endl << Vela::endl;
        }
    }
    // Written even when no compiler had inputs; the target then simply has no prerequisites.
    t << "compiler_clean: " << cleanTargets << Vela::endl << Vela::endl;
}
