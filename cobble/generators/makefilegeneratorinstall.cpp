// Install rules: one install and one uninstall rule per install set named
// in INSTALLS, the aggregate install and uninstall rules, and the helpers
// that the target and meta-file installs share.
#include "generators/makefilegenerator.h"

#include "generators/buildfilename.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/makefilenames.h"

#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"
#include "tools/zvset.h"

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// The shell is judged by the separator written into the makefile, which follows the target
// settings, so code below must not replace this with a test of the host platform.
bool targetsWindowsShell()
{
    return Option::dirSeparator == ZvString(ZvChar(u'\\'));
}

// A wildcard left for the shell would match files the entry never named.
bool holdsGlob(const ZvString &path)
{
    return path.contains(ZvChar(u'*')) || path.contains(ZvChar(u'?')) || path.contains(ZvChar(u'['));
}

// A drive ("C:") before the rest of the path: the install root goes after
// it. Only a letter names a drive; "/:x" is a directory ":x" below "/".
bool startsWithDrive(const ZvString &path)
{
    return path.length() > 2 && path.at(1) == ZvChar(u':') && path.at(0).isLetter();
}

// An empty path comes back as the separator alone, which names the root directory. The callers for
// the destination and the base therefore make sure there is a path first, so that empty keeps
// meaning "none".
ZvString withSeparator(const ZvString &path)
{
    if (path.endsWith(Option::dirSeparator))
        return path;
    return path + Option::dirSeparator;
}

} // namespace

// Plain insertion of text: with root "R", "/usr/lib" becomes "R/usr/lib" and "C:\app\" becomes
// "C:R\app". No separator is added between the two, so the path should be absolute already.
ZvString MakefileGenerator::prefixInstallRoot(const ZvString &root, const ZvString &path) const
{
    ZvString result = path;
    if (startsWithDrive(result))
        result.insert(2, root);
    else
        result.insert(0, root);
    // In a makefile a backslash at the end of a line joins it to the next one, and in a shell it
    // can escape what follows. Forward slashes at the end are kept.
    while (result.endsWith(ZvChar(u'\\')))
        result.chop(1);
    return result;
}

// Builds one sed expression per rule that applies, in the order of the rules. An empty result
// tells the callers that nothing needs editing and that a plain copy will do, so it must not hold
// stray blanks.
ZvString MakefileGenerator::metaFileSedArguments(const ProVarName &ruleVariable, const ZvString &fileName) const
{
    ZvString result;
    CobbleProject *p = project();
    if (p->isEmpty(ruleVariable) || p->isConfigActive(ProString("no_sed_meta_install")))
        return result;
    for (const ProString &rule : p->lookupValues(ruleVariable)) {
        const ZvString match = p->firstValue(ProVarName(rule + ".match")).toString();
        const ZvString replace = p->firstValue(ProVarName(rule + ".replace")).toString();
        const ZvString filename = p->firstValue(ProVarName(rule + ".filename")).toString();
        // A rule without a match would give sed an empty pattern, so it is passed over. A rule
        // without a file name applies to whatever file is asked about.
        if (match.isEmpty() || (!filename.isEmpty() && filename != fileName))
            continue;
        // The comma delimits the sed fields, so paths need no escaping of their slashes: match
        // "/a/b" and replace "/c" give "s,/a/b,/c,g".
        result += latin1(" -e ") + shellQuote(latin1("s,") + match + ',' + replace + latin1(",g"));
        // Paths in the edited file may also be spelled with backslashes, so a second expression
        // follows the first. It puts four backslashes for each slash, both in the match and in the
        // replacement, and ignores case. Only the first value of the rule's CONFIG is looked at.
        if (targetsWindowsShell() && p->firstValue(ProVarName(rule + ".CONFIG")).contains("path")) {
            ZvString windowsMatch = match;
            ZvString windowsReplace = replace;
            windowsMatch.replace(ZvChar(u'/'), latin1("\\\\\\\\"));
            windowsReplace.replace(ZvChar(u'/'), latin1("\\\\\\\\"));
            result += latin1(" -e ")
                    + shellQuote(latin1("s,") + windowsMatch + ',' + windowsReplace + latin1(",gi"));
        }
    }
    return result;
}

// Gives a single command that either edits the source into the destination or copies it. Neither
// path gets the install root here: a caller that wants it has to pass a destination that already
// carries it.
ZvString MakefileGenerator::installMetaFileCommands(const ProVarName &ruleVariable, const ZvString &source,
                                                    const ZvString &destination) const
{
    // A null name: rules bound to one file name never apply to meta files.
    const ZvString sed = metaFileSedArguments(ruleVariable, ZvString());
    if (!sed.isEmpty())
        return latin1("$(SED) ") + sed + ' ' + escapeFilePath(source) + latin1(" > ")
                + escapeFilePath(destination);
    return latin1("$(INSTALL_FILE) ") + escapeFilePath(source) + ' ' + escapeFilePath(destination);
}

// A path of a file entry as its commands name it: quoted when it holds a
// wildcard, so that the shell installs and removes that one name.
ZvString MakefileGenerator::installEntryPath(const ZvString &path) const
{
    if (holdsGlob(path))
        return shellQuote(path);
    return escapeFilePath(path);
}

// The same below the install root, the root staying outside the quotes.
ZvString MakefileGenerator::installEntryDestination(const ZvString &root, const ZvString &path) const
{
    if (!holdsGlob(path))
        return escapeFilePath(prefixInstallRoot(root, path));
    const ZvString bare = prefixInstallRoot(ZvString(), path);
    if (startsWithDrive(bare))
        return bare.left(2) + root + shellQuote(bare.mid(2));
    return root + shellQuote(bare);
}

// Works set by set: the commands are first gathered in two lists, and the rules are written only
// once it is known that there is something to do. A set left early by "continue" gets no rule and
// is not named in the aggregate rules at the end either, so these never depend on a rule that was
// not written.
void MakefileGenerator::writeInstallRules(ZvTextStream &t, bool noBuild)
{
    CobbleProject *p = project();
    ZvSet<ZvString> madeDirectories;
    ZvSet<ZvString> removedDirectories;
    ZvString installNames;
    ZvString uninstallNames;
    // The dash lets make carry on when a file is already gone. The recursive form is needed
    // because an installed entry may be a directory.
    const ZvString removeCommand = targetsWindowsShell() ? latin1("-$(DEL_FILE)") : latin1("-$(DEL_FILE) -r");
    const ZvString separator = Option::dirSeparator;

    const ProStringList sets = p->lookupValues(ProVarName("INSTALLS"));
    for (const ProString &set : sets) {
        const ProStringList setConfig = p->lookupValues(ProVarName(set + ".CONFIG"));
        // A dummy set counts as having no path, so it passes the test below without a ".path"
        // variable.
        const bool noPath = setConfig.contains("no_path") || setConfig.contains("dummy_install");
        const ProVarName pathVariable(set + ".path");
        if (!noPath && p->lookupValues(pathVariable).isEmpty()) {
            warnMessage(Option::WarnLogic, "%s is not defined: install target not created\n",
                        pathVariable.toLatin1().constData());
            continue;
        }
        const ZvString root = installRootPrefix();
        // Stays empty for a set without a path, which the code below reads as "no destination".
        // Otherwise it ends in a separator, so that names can be appended directly.
        ZvString dst;
        if (!noPath)
            dst = withSeparator(fixifyPath(p->firstValue(pathVariable).toString(), PathFixAbsolute, false));

        ZvStringList installCommands;
        ZvStringList uninstallCommands;
        // Stays true only while the set gives neither commands nor files; the body then comes from
        // targetInstallCommands().
        bool defaultInstall = true;

        // ".extra" wins over ".commands", which is read only when the former is empty. These
        // commands come before those for the files, as both go into the same list.
        ProStringList commands = p->lookupValues(ProVarName(set + ".extra"));
        if (commands.isEmpty())
            commands = p->lookupValues(ProVarName(set + ".commands"));
        if (!commands.isEmpty()) {
            installCommands.append(zvMakeRecipeText(commands.join(ZvChar(u' '))));
            defaultInstall = false;
        }

        const ProStringList resolved =
                findInVpath(p->lookupValues(ProVarName(set + ".files")), VpathNoFix, ZvString());
        // Made absolute because the entries are compared as text with the target and the base
        // further down.
        const ZvStringList files = fixifyPaths(resolved.toStringList(), PathFixAbsolute, true);
        if (!files.isEmpty()) {
            defaultInstall = false;
            // The trailing separator matters for the prefix test below: "/p/inc/" does not match
            // "/p/include/", while "/p/inc" would.
            ZvString base = p->firstValue(ProVarName(set + ".base")).toString();
            if (!base.isEmpty())
                base = withSeparator(Option::fixPathString(
                        base, Option::FixPathToTargetSeparators | Option::FixPathCanonicalize));
            const ZvString target = fixifyPath(joinedValue(ProVarName("TARGET")), PathFixAbsolute, true);
            const bool noStrip = setConfig.contains("nostrip");
            const bool stripProject = !p->isConfigActive(ProString("debug_info"))
                    && !p->isConfigActive(ProString("nostrip")) && !p->isEmpty(ProVarName("COBBLE_STRIP"));
            // With no destination the paths below would name the project's
            // own files: such a set installs, but never strips or removes.
            const bool hasDestination = !dst.isEmpty();
            auto strips = [&](const ZvFileInfo &info) {
                return hasDestination && !noStrip && stripProject && !info.isDir() && info.isExecutable();
            };
            // Removals are gathered in the order of installation and written out backwards, so
            // what is appended later is removed earlier.
            auto removal = [&](const ZvString &path) {
                if (hasDestination)
                    uninstallCommands.append(removeCommand + ' '
                                             + installEntryDestination(root, fixifyPath(path, PathFixAbsolute, false)));
            };
            // Names the installed copy, not the project's file, and therefore has to be appended
            // after the command that installs it. The dash keeps a failing strip from stopping the
            // installation.
            auto strip = [&](const ZvString &path) {
                installCommands.append(latin1("-") + joinedValue(ProVarName("COBBLE_STRIP")) + ' '
                                       + installEntryDestination(root, fixifyPath(path, PathFixAbsolute, false)));
            };

            for (const ZvString &entry : files) {
                const ZvString wild = Option::fixPathString(entry, Option::FixPathToTargetSeparators);
                ZvString dir;
                ZvString pattern;
                const int slash = wild.lastIndexOf(separator);
                if (slash != -1) {
                    dir = wild.left(slash + separator.length());
                    pattern = wild.mid(slash + separator.length());
                } else {
                    dir = currentWorkingDir();
                    pattern = wild;
                }
                dir = withSeparator(dir);

                ZvString dstDir = dst;
                if (!base.isEmpty()) {
                    // An entry outside the base is still installed, straight into the destination,
                    // because dstDir keeps its first value.
                    if (!dir.startsWith(base)) {
                        warnMessage(Option::WarnLogic, "File %s in install rule %s does not start with base %s",
                                    wild.toLatin1().constData(), set.toLatin1().constData(),
                                    base.toLatin1().constData());
                    } else {
                        // With base "/p/", directory "/p/a/b/" and destination "/usr/inc/", sub is
                        // "a/b/" and dstDir is "/usr/inc/a/b/".
                        const ZvString sub = dir.mid(base.length());
                        dstDir = dst + sub;
                        if (!sub.isEmpty() && !madeDirectories.contains(sub)) {
                            madeDirectories.insert(sub);
                            ZvString made = fixifyPath(dstDir, PathFixAbsolute, false);
                            made.chop(1);
                            installCommands.append(mkdirCommand(prefixInstallRoot(root, made), true));
                            // Starts behind the destination, so only directories below it are
                            // listed. For "/usr/inc/a/b/" the scan begins at index 9 and finds
                            // separators at 10 and 12, giving "/usr/inc/a" and then
                            // "/usr/inc/a/b". Parents come first here, so the reversed output
                            // removes the inner directory before the outer one, and the files
                            // before both.
                            for (int i = dst.length(); hasDestination && i < dstDir.length(); ++i) {
                                if (dstDir.at(i) != separator.at(0))
                                    continue;
                                const ZvString d = dstDir.left(i);
                                if (removedDirectories.contains(d))
                                    continue;
                                removedDirectories.insert(d);
                                uninstallCommands.append(latin1("-$(DEL_DIR) ")
                                                         + escapeFilePath(prefixInstallRoot(
                                                                 root, fixifyPath(d, PathFixAbsolute, false))));
                            }
                        }
                    }
                }

                const bool isTarget = wild == target;
                // The target may not have been built when the makefile is generated, so it is
                // accepted without being on disk. Any other name that exists is taken literally,
                // even if it holds a wildcard character.
                if (isTarget || fileExists(wild)) {
                    const ZvFileInfo info = fileInfoCached(wild);
                    // The name after the target's last separator: the host
                    // may not split a name that a backslash separates.
                    const ZvString dstFile = installEntryDestination(root, withSeparator(dstDir) + pattern);
                    const ZvString sed = metaFileSedArguments(ProVarName("COBBLE_INSTALL_REPLACE"), pattern);
                    if (sed.isEmpty()) {
                        // The target counts as a program whatever the file information says, since
                        // there may be no file yet to ask.
                        const bool program = isTarget || (!info.isDir() && info.isExecutable());
                        installCommands.append((program ? latin1("$(ZVINSTALL_PROGRAM)") : latin1("$(ZVINSTALL)"))
                                               + ' ' + installEntryPath(wild) + ' ' + dstFile);
                    } else {
                        installCommands.append(latin1("$(SED) ") + sed + ' ' + installEntryPath(wild)
                                               + latin1(" > ") + dstFile);
                    }
                    if (strips(info))
                        strip(dstDir + pattern);
                    removal(dstDir + pattern);
                    continue;
                }

                // Nothing has this exact name, so the last part is now matched as a wildcard
                // against the directory's contents.
                ZvStringList nameFilters;
                nameFilters.append(pattern);
                const ZvString listed = Option::fixPathString(
                        dir, Option::FixEnvVars | Option::FixPathCanonicalize | Option::FixPathToNormalSeparators);
                // Sorted, so that the rules do not change with the order on disk.
                const ZvStringList matches =
                        ZvDir(listed).entryList(nameFilters, ZvDir::Files | ZvDir::Dirs | ZvDir::NoDot | ZvDir::NoDotDot,
                                                ZvDir::Name);
                // The entry is installed by name although nothing matches it now. With no file to
                // ask, the set's "executable" flag picks the command. Without "no_check_exist" an
                // entry that matches nothing adds no commands.
                if (setConfig.contains("no_check_exist") && matches.isEmpty()) {
                    installCommands.append(
                            (setConfig.contains("executable") ? latin1("$(ZVINSTALL_PROGRAM)") : latin1("$(ZVINSTALL)"))
                            + ' ' + installEntryPath(wild) + ' '
                            + installEntryDestination(root, withSeparator(dstDir) + pattern));
                    removal(dstDir + pattern);
                }
                for (const ZvString &name : matches) {
                    // The listed name reaches the commands as written.
                    if (zvIsRefusedFileName(name)) {
                        zvWarnRefusedFileName(dir + name, "INSTALLS wildcard");
                        continue;
                    }
                    removal(dstDir + name);
                    const ZvFileInfo info = fileInfoCached(dir + name);
                    const ZvString dstFile = installEntryDestination(
                            root, withSeparator(fixifyPath(dstDir, PathFixAbsolute, false)) + name);
                    installCommands.append(latin1("$(ZVINSTALL) ") + installEntryPath(dir + name) + ' '
                                           + dstFile);
                    if (strips(info))
                        strip(dstDir + name);
                }
            }
        }

        ZvString body;
        // Files that matched nothing leave an empty body here rather than the default one, and the
        // set is then dropped below unless it is a dummy.
        if (!defaultInstall)
            body = installCommands.join(latin1("\n\t"));
        else
            body = targetInstallCommands(set.toString());

        const ZvString uninstallExtra = p->lookupValues(ProVarName(set + ".uninstall")).join(ZvChar(u' '));
        // Appended last and therefore run first, before any installed file is removed.
        if (!uninstallExtra.isEmpty())
            uninstallCommands.append(uninstallExtra);

        if (body.isEmpty() && !setConfig.contains("dummy_install")) {
            debugMessage(1, "no definition for install %s: install target not created", set.toLatin1().constData());
            continue;
        }

        t << "install_" << set;
        if (!noBuild && !setConfig.contains("no_build"))
            t << (p->isConfigActive(ProString("build_all")) ? ": all" : ": first");
        else
            t << ":";
        for (const ProString &dep : p->lookupValues(ProVarName(set + ".depends"))) {
            // A dependency may name an object with a ".target" of its own: "docs" with docs.target
            // set to "manual" is written as "manual". Otherwise the name itself is used.
            ZvString name = joinedValue(ProVarName(dep + ".target"));
            if (name.isEmpty())
                name = dep.toString();
            t << " " << escapeDependencyPath(name);
        }
        t << " FORCE\n\t";
        // All values of the path get a directory, though files go below the first one only. This
        // has to precede the body, which copies into it.
        for (const ProString &path : p->lookupValues(pathVariable))
            t << mkdirCommand(prefixInstallRoot(root, fixifyPath(path.toString(), PathFixAbsolute, false)), true)
              << "\n\t";
        t << body << "\n\n";

        if (!uninstallCommands.isEmpty()) {
            t << "uninstall_" << set << ": FORCE";
            // Backwards, so that directories come after the files and subdirectories they hold;
            // the destination itself follows last.
            for (int i = uninstallCommands.size() - 1; i >= 0; --i)
                t << "\n\t" << uninstallCommands.at(i);
            t << "\n\t-$(DEL_DIR) " << escapeFilePath(prefixInstallRoot(root, dst)) << " \n\n";
        }
        t << "\n";

        // Such a set keeps its own rules but has to be asked for by name.
        if (!setConfig.contains("no_default_install")) {
            installNames += latin1("install_") + set + ' ';
            // Tested again because the aggregate must not name an uninstall rule that was not
            // written above.
            if (!uninstallCommands.isEmpty())
                uninstallNames += latin1("uninstall_") + set + ' ';
        }
    }
    // Written even when no set produced a rule, so that both targets exist in the makefile.
    // INSTALLDEPS are listed before the sets, UNINSTALLDEPS after them.
    t << "install:" << joinEscapedDependencyPaths(ProVarName("INSTALLDEPS")) << " " << installNames
      << " FORCE\n\nuninstall: " << uninstallNames << joinEscapedDependencyPaths(ProVarName("UNINSTALLDEPS"))
      << " FORCE\n\n";
}
