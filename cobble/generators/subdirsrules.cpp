// The makefile of a "subdirs" project and the rules for a list of
// sub-projects or builds: each one entered in its build directory, its
// makefile made with cobble when missing, make run there for every standard
// goal, with the aggregate, regeneration, extra-target and install rules.
#include "generators/makefilegenerator.h"
#include "generators/makefilenames.h"
#include "generators/subdirtarget.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"
#include "text/zvlatin1string.h"

#include <memory>

namespace {

// Gathers the install calls of the records under build_all into one rule, which writeSubdirTargets
// writes after its loop over the records. The stream writes into commands and is declared after
// it, so it is also destroyed before the string it points to.
struct CombinedInstallRule
{
    // Grows by the target and a "-" for each record: "debug" and "release" end up as the rule
    // "debug-release-install".
    ZvString namePrefix;
    ZvString commands;
    std::unique_ptr<ZvTextStream> stream;
};

// What the calls of one record are made of.
struct SubdirCallParts
{
    // Both directories are either empty or end in a separator, so a file name can be appended
    // directly.
    ZvString srcDir;
    ZvString outDir;
    // Begins with a newline and a tab, so it closes the rule's header line and opens a command
    // line by itself, even when there is no directory to enter.
    ZvString cdIn;
    ZvString makeFileArg;
    // Both stay empty for a record without a project file, and writeSubdirTargetCall then leaves
    // out the step that makes the makefile.
    ZvString out;
    ZvString in;
};

// Pairs the suffix of the rules written here with the goal handed to the sub-make. The two differ
// where the name is taken by another rule, and an empty argument leaves the sub-make to its
// default goal.
struct Goal
{
    const char *name;
    const char *argument;
};

ZvString withSeparator(const ZvString &dir)
{
    // An empty directory stays empty: a lone separator would turn the current directory into the
    // root.
    if (dir.isEmpty() || dir.endsWith(Option::dirSeparator))
        return dir;
    return dir + Option::dirSeparator;
}

// Whether a command of an install set's rule ("install_" + set name) runs
// the stream editor.
bool installRulesRunStreamEditor(const ZvString &text)
{
    bool inInstallRule = false;
    const ZvStringList lines = text.split(ZvChar(u'\n'));
    for (const ZvString &line : lines) {
        if (line.startsWith(ZvChar(u'\t'))) {
            if (inInstallRule && line.startsWith(ZvLatin1String("\t$(SED) ")))
                return true;
        } else if (!line.isEmpty()) {
            // Only a header line changes the state. The tabbed lines after it belong to that rule,
            // and an empty line between them leaves it as it is.
            inInstallRule = line.startsWith(ZvLatin1String("install_"));
        }
    }
    return false;
}

} // namespace

// Writes the rules into a buffer first, because whether SED must be defined ahead of them is known
// only once the install rules exist as text. The records come from collectSubdirTargets as plain
// pointers and are deleted here after the last use.
void MakefileGenerator::writeSubdirsMakefile(ZvTextStream &t)
{
    ZvList<SubdirTarget *> targets = collectSubdirTargets();
    int flags = SubdirTarget::SubdirInstalls;
    if (project()->isConfigActive(ProString("ordered")))
        flags |= SubdirTarget::SubdirOrdered;

    // The install rules may run $(SED) for a replacement rule: only then
    // does this makefile define it, the rest stays as it was.
    ZvByteArray rules;
    {
        ZvTextStream body(&rules, ZvIODevice::WriteOnly);
        // Comes before the other rules of the body because make takes the first rule of a makefile
        // as its default goal.
        body << "first: make_first\n";
        writeSubdirTargets(body, targets, flags);
        body.flush();
    }
    // The stream held one unit a byte, as t writes them: names keep the
    // bytes the file system gave (UTF-8), read back one unit a byte again.
    const ZvString text = ZvString::fromLatin1(rules);
    if (!project()->isEmpty(ProVarName("COBBLE_INSTALL_REPLACE")) && installRulesRunStreamEditor(text))
        t << "SED           = " << joinedValue(ProVarName("COBBLE_STREAM_EDITOR")) << "\n\n";
    t << text;
    for (SubdirTarget *st : targets)
        delete st;
}

// Writes the commands of one rule, whose header the caller has just written without a line end.
// With a project file the line has the form "cd dir && ( check $(COBBLE) -o out in ) && " followed
// by the sub-make, so the makefile is generated on demand and a failure there keeps the sub-make
// from starting.
void MakefileGenerator::writeSubdirTargetCall(ZvTextStream &t, const ZvString &srcDir, const ZvString &in,
                                              const ZvString &outDir, const ZvString &out, const ZvString &cdIn,
                                              const ZvString &makeArguments)
{
    ZvString prefix;
    if (!in.isEmpty()) {
        // The directory is made on a command line of its own, ahead of the one that starts with
        // cdIn, since cd would fail in a build directory that does not exist yet.
        if (!srcDir.isEmpty())
            t << "\n\t" << mkdirCommand(outDir, true);
        prefix = ZvString::fromLatin1("( ") + existsCheckTemplate.arg(out) + ZvString::fromLatin1(" $(COBBLE) -o ")
                + out + ' ' + in + commandLineArguments(false) + ZvString::fromLatin1(" ) && ");
    }
    writeSubMakeInvocation(t, cdIn + prefix, makeArguments);
}

// Works for the records of a subdirs project and for any other list of the same form. The order of
// the list matters when SubdirOrdered is set, as each record then waits for the one before it. The
// variables come first, then the rules of each record, the aggregates that name those rules, the
// extra targets, and the install rules last.
void MakefileGenerator::writeSubdirTargets(ZvTextStream &t, const ZvList<SubdirTarget *> &targets, int flags)
{
    CobbleProject *p = project();
    const bool ordered = flags & SubdirTarget::SubdirOrdered;
    const bool installs = flags & SubdirTarget::SubdirInstalls;

    for (const ProString &include : p->values(ProVarName("COBBLE_EXTRA_INCLUDES")))
        t << "include " << include.toString() << Vela::endl;
    writeToolVariables(t);
    t << "SUBTARGETS    = ";
    for (const SubdirTarget *st : targets)
        t << " \\\n\t\t" << st->target;
    t << Vela::endl << Vela::endl;
    writeExtraVariables(t);

    const bool dontRecurse = p->isConfigActive(ProString("dont_recurse"));
    const Goal plainGoals[] = { { "make_first", "" }, { "all", "all" },         { "clean", "clean" },
                                { "distclean", "distclean" }, { "install", "install" }, { "uninstall", "uninstall" } };
    // With SubdirInstalls the aggregates get the suffix "_subtargets", which leaves the plain
    // names to the install rules. They are tied in through INSTALLDEPS and UNINSTALLDEPS at the
    // end.
    const Goal installGoals[] = { { "make_first", "" },
                                  { "all", "all" },
                                  { "clean", "clean" },
                                  { "distclean", "distclean" },
                                  { "install_subtargets", "install" },
                                  { "uninstall_subtargets", "uninstall" } };
    const Goal *goals = installs ? installGoals : plainGoals;
    // Holds for both tables: a goal added to one has to be added to the other, and this count
    // raised with them.
    const int goalCount = 6;

    const ZvString sourcePath = p->firstValue(ProVarName("COBBLE_ABSOLUTE_SOURCE_PATH")).toString();
    const auto partsOf = [&](const SubdirTarget *st) {
        SubdirCallParts parts;
        parts.srcDir = withSeparator(st->sourceDir);
        parts.outDir = withSeparator(st->buildDir);
        if (!sourcePath.isEmpty() && parts.outDir.startsWith(sourcePath))
            // The output directory is kept without its closing separator.
            parts.outDir = withSeparator(Option::outputDir) + parts.outDir.mid(sourcePath.length());
        // A directory named like an option goes to cd as "./-...".
        parts.cdIn = parts.outDir.isEmpty()
                ? ZvString::fromLatin1("\n\t")
                : ZvString::fromLatin1("\n\tcd ") + escapeFilePath(zvAsFileOperand(parts.outDir))
                        + ZvString::fromLatin1(" && ");
        parts.makeFileArg = ZvString::fromLatin1(" -f ") + escapeFilePath(zvAsFileOperand(st->makefile));
        if (!st->projectFile.isEmpty()) {
            // Absolute, because the command runs after the cd into the build directory, where a
            // relative path would lead elsewhere.
            parts.in = escapeFilePath(fixifyPath(parts.srcDir + st->projectFile, PathFixAbsolute));
            ZvString out = st->makefile;
            // The command already runs inside the sub-directory, so its prefix is dropped: with
            // srcDir "gui/", "gui/Makefile" becomes "Makefile".
            if (!parts.srcDir.isEmpty() && out.startsWith(parts.srcDir))
                out = out.mid(parts.srcDir.length());
            parts.out = escapeFilePath(out);
        }
        return parts;
    };
    const auto call = [&](ZvTextStream &s, const SubdirCallParts &parts, const ZvString &arguments) {
        writeSubdirTargetCall(s, parts.srcDir, parts.in, parts.outDir, parts.out, parts.cdIn, arguments);
    };

    std::unique_ptr<CombinedInstallRule> combined;
    for (int i = 0; i < targets.size(); ++i) {
        const SubdirTarget *st = targets.at(i);
        const SubdirCallParts parts = partsOf(st);

        if (!st->projectFile.isEmpty()) {
            t << st->target << "-cobble_all: ";
            // Ordered records form a chain in which each one names its predecessor and the first
            // names none. Otherwise the declared depends decide, so that "sub-a" and "sub-b" are
            // written as "sub-a-cobble_all sub-b-cobble_all".
            if (ordered) {
                if (i > 0)
                    t << targets.at(i - 1)->target << "-cobble_all";
            } else {
                t << joinValues(st->depends, ZvString(), ZvString::fromLatin1("-cobble_all "),
                                ZvString::fromLatin1("-cobble_all"));
            }
            t << " FORCE\n\t";
            if (!parts.srcDir.isEmpty())
                t << mkdirCommand(parts.outDir, true) << parts.cdIn;
            t << "$(COBBLE) -o " << parts.out << ' ' << parts.in << commandLineArguments(false);
            // The sub-make gets cdIn again because make runs each command line in a shell of its
            // own, so the cd of the line above no longer holds. With dont_recurse only the
            // record's own makefile is regenerated.
            if (!dontRecurse)
                writeSubMakeInvocation(t, parts.cdIn, parts.makeFileArg + ZvString::fromLatin1(" cobble_all"));
            else
                t << Vela::endl;
        }

        // The rule under the bare target name runs the sub-make without a goal. Its depends are
        // listed by their bare names too, also in ordered mode.
        t << st->target << ':';
        const ProStringList extra = extraSubdirDependencies();
        if (!extra.isEmpty())
            t << ' ' << joinContinued(extra);
        if (!st->depends.isEmpty())
            t << ' ' << joinContinued(st->depends);
        t << " FORCE";
        call(t, parts, parts.makeFileArg);

        for (int g = 0; g < goalCount; ++g) {
            const ZvString goal = ZvString::fromLatin1(goals[g].name);
            const ZvString argument = ZvString::fromLatin1(goals[g].argument);
            const ZvString arguments = parts.makeFileArg + ZvChar(u' ') + argument;
            // Tests the argument and not the name, so it matches both "install" and
            // "install_subtargets". The record still gets its separate install rule below.
            if (argument == ZvLatin1String("install") && p->isConfigActive(ProString("build_all"))) {
                if (!combined) {
                    combined = std::make_unique<CombinedInstallRule>();
                    combined->stream = std::make_unique<ZvTextStream>(&combined->commands, ZvIODevice::WriteOnly);
                }
                combined->namePrefix += st->target + ZvChar(u'-');
                call(*combined->stream, parts, arguments);
                // The text must have reached commands before its end is inspected. Trailing line
                // ends are cut because the next call opens with a newline of its own, and so does
                // whatever is written after the finished rule.
                combined->stream->flush();
                while (combined->commands.endsWith(ZvChar(u'\n')) || combined->commands.endsWith(ZvChar(u'\r')))
                    combined->commands.chop(1);
            }
            // Written in addition to the plain rule, for example "sub-b-all-ordered:
            // sub-a-all-ordered FORCE". The chain keeps the sequence even under a parallel make,
            // while "sub-b-all" can still be asked for with just its depends.
            if (ordered) {
                t << st->target << '-' << goal << "-ordered:";
                if (i > 0)
                    t << ' ' << targets.at(i - 1)->target << '-' << goal << "-ordered ";
                t << " FORCE";
                call(t, parts, arguments);
            }
            // Depends apply to each goal in the table, cleaning included: "sub-b-clean" runs
            // "sub-a-clean" first.
            t << st->target << '-' << goal << ':';
            if (!st->depends.isEmpty())
                t << ' '
                  << joinValues(st->depends, ZvString(), ZvChar(u'-') + goal + ' ', ZvChar(u'-') + goal);
            t << " FORCE";
            call(t, parts, arguments);
        }
    }
    t << Vela::endl;
    if (combined) {
        // The stream is closed before its string is read. The commands start with a newline, which
        // ends the header line written here.
        combined->stream.reset();
        t << combined->namePrefix << "install: FORCE" << combined->commands << Vela::endl << Vela::endl;
    }

    writeRegenerationRule(t, true);
    t << "cobble_all:";
    for (const SubdirTarget *st : targets) {
        // A record without a project file got no "-cobble_all" rule above, so naming it here would
        // leave make with an unknown prerequisite.
        if (!st->projectFile.isEmpty())
            t << ' ' << st->target << "-cobble_all";
    }
    t << " FORCE\n\n";

    for (int g = 0; g < goalCount; ++g) {
        // Without SubdirInstalls the aggregates "install" and "uninstall" are both skipped, as
        // both names end in "install". The rules of the single records exist all the same.
        const ZvString goal = ZvString::fromLatin1(goals[g].name);
        if (!installs && goal.endsWith(ZvLatin1String("install")))
            continue;
        t << goal << ':';
        for (const SubdirTarget *st : targets) {
            // The key is the record's name unchanged, not its target.
            const ProStringList config = p->values(ProVarName(st->name + ZvString::fromLatin1(".CONFIG")));
            // Leaves the record out of the default goal only: "all" still includes it, and its own
            // rules remain.
            if (goal == ZvLatin1String("make_first") && config.contains("no_default_target"))
                continue;
            if ((goal == ZvLatin1String("install_subtargets") || goal == ZvLatin1String("uninstall_subtargets"))
                && config.contains("no_default_install"))
                continue;
            t << ' ' << st->target << '-' << goal;
            if (ordered)
                t << "-ordered";
        }
        if (goal == ZvLatin1String("all") || goal == ZvLatin1String("make_first"))
            t << ' ' << joinEscapedDependencyPaths(ProVarName("ALL_DEPS"));
        else if (goal == ZvLatin1String("clean"))
            t << ' ' << joinEscapedDependencyPaths(ProVarName("CLEAN_DEPS"));
        else if (goal == ZvLatin1String("distclean"))
            t << ' ' << joinEscapedDependencyPaths(ProVarName("DISTCLEAN_DEPS"));
        t << " FORCE\n";
        // Each file to clean gets a command of its own, whereas distclean puts its list into one
        // command. The leading "-" lets make carry on when a deletion fails.
        if (goal == ZvLatin1String("clean")) {
            t << joinTargetFilePaths(ProVarName("COBBLE_CLEAN"), ZvString::fromLatin1("\t-$(DEL_FILE) "),
                                     ZvString::fromLatin1("\n\t-$(DEL_FILE) "), ZvString::fromLatin1("\n"));
        } else if (goal == ZvLatin1String("distclean")) {
            // This makefile goes last: the sub-makes are prerequisites of distclean and have
            // finished by the time its commands run.
            const ZvString output = fixifyPath(Option::output.fileName());
            if (!output.isEmpty())
                t << "\t-$(DEL_FILE) " << escapeFilePath(output) << Vela::endl;
            t << joinTargetFilePaths(ProVarName("COBBLE_DISTCLEAN"), ZvString::fromLatin1("\t-$(DEL_FILE) "),
                                     ZvString::fromLatin1(" "), ZvString::fromLatin1("\n"));
        }
    }

    const ProStringList extraTargets = p->values(ProVarName("COBBLE_EXTRA_TARGETS"));
    for (const ProString &extraTarget : extraTargets) {
        const ZvString n = extraTarget.toString();
        const auto keyOf = [](const ZvString &base, const char *suffix) {
            return ProVarName(base + ZvString::fromLatin1(suffix));
        };
        ZvString target = joinedValue(keyOf(n, ".target"));
        if (target.isEmpty())
            target = n;
        const ZvString commands = joinedValue(keyOf(n, ".commands"));
        ZvString deps;
        t << Vela::endl;
        // A depend that names another extra target is replaced by that target's .target text. It
        // then passes through the same path flags as the rule name written below, because make
        // matches the two by their spelling.
        for (const ProString &depend : p->values(keyOf(n, ".depends"))) {
            ZvString name = joinedValue(keyOf(depend.toString(), ".target"));
            if (name.isEmpty())
                name = depend.toString();
            deps += ZvChar(u' ')
                    + escapeDependencyPath(Option::fixPathString(
                            name, Option::FixPathCanonicalize | Option::FixPathToTargetSeparators));
        }
        const ProStringList config = p->values(keyOf(n, ".CONFIG"));
        if (config.contains("recursive")) {
            ZvStringList recurse;
            const ProVarName recurseName = keyOf(n, ".recurse");
            // A .recurse list selects records by name, and one that is set but empty selects none.
            // Only when the variable is not found are all records taken.
            if (p->findValues(recurseName)) {
                recurse = p->values(recurseName).toStringList();
            } else {
                for (const SubdirTarget *st : targets)
                    recurse.append(st->name);
            }
            for (int i = 0; i < targets.size(); ++i) {
                const SubdirTarget *st = targets.at(i);
                if (!recurse.contains(st->name))
                    continue;
                const SubdirCallParts parts = partsOf(st);
                ZvString rule;
                if (!ordered) {
                    rule = st->target + ZvChar(u'-') + n;
                    t << rule << ':';
                    if (!st->depends.isEmpty())
                        t << ' ' << joinValues(st->depends, ZvString(), ZvChar(u'-') + n + ' ', ZvChar(u'-') + n);
                } else {
                    rule = st->target + ZvChar(u'-') + n + ZvString::fromLatin1("_ordered");
                    t << rule << ':';
                    if (i > 0)
                        t << ' ' << targets.at(i - 1)->target << '-' << n << "_ordered ";
                }
                // Makes the extra target depend on the rule of each chosen record, so asking for
                // it runs the sub-makes before its own commands.
                deps += ZvChar(u' ') + rule;
                // The sub-make is asked for the same target name unless .recurse_target gives
                // another.
                ZvString goal = target;
                const ProVarName recurseTarget = keyOf(n, ".recurse_target");
                if (p->findValues(recurseTarget))
                    goal = p->firstValue(recurseTarget).toString();
                call(t, parts, parts.makeFileArg + ZvChar(u' ') + goal);
            }
        }
        // Makes the commands run even when a file with the target's name exists.
        if (config.contains("phony"))
            deps += ZvString::fromLatin1(" FORCE");
        t << escapeDependencyPath(Option::fixPathString(
                     target, Option::FixPathCanonicalize | Option::FixPathToTargetSeparators))
          << ':' << deps << Vela::endl;
        if (!commands.isEmpty())
            t << '\t' << commands << Vela::endl;
    }

    if (installs) {
        // Has to happen before writeInstallRules, so that the lists already name the sub-project
        // rules when the install rules are written.
        p->values(ProVarName("INSTALLDEPS")).append(ProString("install_subtargets"));
        p->values(ProVarName("UNINSTALLDEPS")).append(ProString("uninstall_subtargets"));
        writeInstallRules(t, true);
    }
    // A rule without prerequisites or commands, for a file that is not expected to exist: make
    // counts it as just remade, so whatever depends on it runs each time.
    t << "FORCE:\n\n";
}
