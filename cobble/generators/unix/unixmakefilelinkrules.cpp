// The build rules of the Unix makefile: the sub-library variable, rules
// that rebuild libraries of the same tree, and the link rule of the
// template (application, static library, shared library or plugin).
#include "generators/unix/unixmakefilegenerator.h"

#include "driver/cobbledriver.h"
#include "driver/cobblemetainfo.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/makefilenames.h"

#include "io/zvdir.h"

#include "serialization/zvtextstream.h"
#include "text/zvregexp.h"

namespace {

// Writes the part of the makefile that builds the target. writeBuildRules() first writes rules for
// libraries of the same tree, collects their names in the shared BodyState, and then hands over to
// one of three writers for applications, static libraries or shared libraries. Each writer turns
// the names and commands prepared in the project's variables into a dependency line and a recipe,
// and leaves in body.allDeps what "all" has to build. Incremental builds also put their
// intermediate product in front of body.makefileDeps, so that field must be set before a writer
// runs.
ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// DESTDIR with the bundle's location inside it, when there is a bundle.
ZvString bundleDestination(CobbleProject *p)
{
    // DESTDIR bin/ with bundle App.app and location Contents/MacOS gives
    // bin/App.app/Contents/MacOS/. An empty location gives bin/App.app/, and without a bundle
    // DESTDIR is returned unchanged.
    ZvString destdir = p->firstValue(ProVarName("DESTDIR")).toString();
    if (!p->isEmpty(ProVarName("COBBLE_BUNDLE"))) {
        ZvString loc = p->firstValue(ProVarName("COBBLE_BUNDLE_LOCATION")).toString();
        if (!loc.isEmpty() && !loc.startsWith(ZvChar(u'/')))
            loc.insert(0, ZvChar(u'/'));
        if (!loc.endsWith(ZvChar(u'/')))
            loc += ZvChar(u'/');
        destdir += p->firstValue(ProVarName("COBBLE_BUNDLE")).toString() + loc;
    }
    return destdir;
}

// The part after the last directory separator.
ZvString lastSection(const ZvString &text)
{
    const int cut = text.lastIndexOf(Option::dirSeparator);
    return cut < 0 ? text : text.mid(cut + Option::dirSeparator.length());
}

} // namespace

// body is filled in order: prlTargetDeps and makefileDeps here, allDeps in the chosen writer. The
// application test comes before the static library test, as it does in initTargets(), so names and
// rules agree on the kind of target.
void UnixMakefileGenerator::writeBuildRules(ZvTextStream &t, BodyState &body)
{
    CobbleProject *p = project();
    auto first = [p](const char *name) { return p->firstValue(ProVarName(name)).toString(); };
    auto config = [p](const char *word) { return p->isConfigActive(ProString(word)); };

    // 1, 2. Heading and sub-libraries.
    t << "####### Build rules\n\n";
    if (!p->isEmpty(ProVarName("SUBLIBS"))) {
        ZvString libdir = first("SUBLIBS_DIR");
        // With no SUBLIBS_DIR the libraries are looked for under tmp/: prefix lib, name foo and
        // extension a give tmp/libfoo.a.
        if (libdir.isEmpty())
            libdir = latin1("tmp/");
        t << "SUBLIBS       = ";
        const ProStringList sublibs = p->values(ProVarName("SUBLIBS"));
        for (const ProString &name : sublibs)
            t << escapeFilePath(libdir + first("COBBLE_PREFIX_STATICLIB") + name.toString() + latin1(".")
                                + first("COBBLE_EXTENSION_STATICLIB"))
              << " ";
        t << Vela::endl << Vela::endl;
    }

    // 3. Libraries of the same tree, found through their meta files.
    const bool fast = config("fast_depend_prl");
    // The fast form wins when both are set. Its rule has no prerequisites, so make runs it only
    // while the library is missing. The other form depends on FORCE, the usual idiom for a recipe
    // that runs on each build.
    if ((config("depend_prl") || fast) && !p->isEmpty(ProVarName("COBBLE_PRL_INTERNAL_FILES"))) {
        const ProStringList files = p->values(ProVarName("COBBLE_PRL_INTERNAL_FILES"));
        for (const ProString &file : files) {
            const ZvString f = file.toString();
            // A meta file that cannot be read, or that names no build directory, yields no rule
            // and no dependency, because there would be nowhere to run make.
            CobbleMetaInfo info;
            // f names the file from the output directory.
            if (!info.readMetaFile(fixifyPath(f, PathFixFromOutput | PathFixToProject, true)))
                continue;
            const ProStringList buildDir = info.variables.value(ProVarName("COBBLE_PRL_BUILD_DIR"));
            if (buildDir.isEmpty())
                continue;
            // The library's own makefile, when its meta file names it; never
            // the makefile being run, which would descend into itself.
            const ProStringList makefile = info.variables.value(ProVarName("COBBLE_PRL_MAKEFILE"));
            // An empty name means make is run without -f and picks its default makefile. The test
            // below needs both name and directory to match, since many directories have a makefile
            // of the same name. cleanPath() makes "build/" and "build" compare equal.
            const ZvString libraryMakefile = makefile.isEmpty() ? ZvString() : makefile.first().toString();
            if (!libraryMakefile.isEmpty() && libraryMakefile == ownMakefileName()
                && ZvDir::cleanPath(buildDir.first().toString()) == ZvDir::cleanPath(Option::outputDir))
                continue;
            // The library lies beside its meta file, so the directory is taken from f with its
            // separator. ../lib/foo.prl with target libfoo.so.1.0.0 gives ../lib/libfoo.so.1.0.0.
            const int cut = f.lastIndexOf(Option::dirSeparator);
            const ZvString dir = cut < 0 ? ZvString() : f.left(cut + Option::dirSeparator.length());
            const ProStringList target = info.variables.value(ProVarName("COBBLE_PRL_TARGET"));
            const ZvString targ = dir + (target.isEmpty() ? ZvString() : target.first().toString());
            const ZvString targE = escapeDependencyPath(targ);
            // Each name brings its own leading space. The application and shared library rules
            // list these names, so a rebuilt library links the target again. The static library
            // rule does not use them.
            body.prlTargetDeps += latin1(" ") + targE;
            t << targE << (fast ? ":\n\t@echo \"Creating '" : ": FORCE\n\t@echo \"Creating/updating '") << targ
              << "'\"\n\t"
              // "&&": when the directory is gone, make must fail there
              // instead of running in the current directory.
              << "(cd " << escapeFilePath(buildDir.first().toString()) << " && $(MAKE)"
              << (libraryMakefile.isEmpty() ? ZvString() : latin1(" -f ") + escapeFilePath(libraryMakefile)) << ")\n";
        }
    }

    // 4. The makefile itself, first of what "all" depends on.
    body.makefileDeps = escapeDependencyPath(fixifyPath(Option::output.fileName(), PathFixNone, true));

    // 5. The template's branch.
    if (!p->isEmpty(ProVarName("COBBLE_APP_FLAG")) || first("TEMPLATE") == latin1("aux"))
        writeApplicationRules(t, body);
    else if (config("staticlib"))
        writeStaticLibraryRules(t, body);
    else
        writeSharedLibraryRules(t, body);
}

// Writes either a plain link rule or, for incremental builds, a rule for an intermediate product
// followed by a link that uses it. initTargets() has already put the directory and bundle path
// into TARGET, so no directory is added here.
void UnixMakefileGenerator::writeApplicationRules(ZvTextStream &t, BodyState &body)
{
    CobbleProject *p = project();
    auto first = [p](const char *name) { return p->firstValue(ProVarName(name)).toString(); };
    auto empty = [p](const char *name) { return p->isEmpty(ProVarName(name)); };
    auto config = [p](const char *word) { return p->isConfigActive(ProString(word)); };
    // Recipes take their text from var and prerequisite lists from depVar, because the shell and
    // make's dependency lines need different escaping.
    auto var = [this](const char *name) { return joinedValue(ProVarName(name)); };
    auto depVar = [this](const char *name) { return joinEscapedDependencyPaths(ProVarName(name)); };

    const ZvString destdir = bundleDestination(p);
    if (body.doIncremental) {
        // TARGET may contain directories, so only its last part is kept: bin/app gives
        // app_incremental.
        const ZvString incrTarget = lastSection(var("TARGET") + latin1("_incremental"));
        ZvString incrDeps;
        ZvString incrObjs;
        ZvString incrFile;
        // The two styles swap the roles of the object lists. With "ld" the $(OBJECTS) are merged
        // into one relocatable file and $(INCREMENTAL_OBJECTS) are linked directly. Otherwise
        // $(INCREMENTAL_OBJECTS) become a shared library and $(OBJECTS) are linked directly.
        if (first("COBBLE_INCREMENTAL_STYLE") == latin1("ld")) {
            incrFile = var("OBJECTS_DIR") + incrTarget + Option::objExtension;
            t << escapeDependencyPath(incrFile) << ": $(OBJECTS)\n\t"
              << "ld -r  -o " << escapeFilePath(incrFile) << " $(OBJECTS)\n";
            body.makefileDeps.insert(0, escapeDependencyPath(incrFile) + latin1(" "));
            incrDeps = latin1("$(INCREMENTAL_OBJECTS)");
            incrObjs = escapeFilePath(incrFile);
        } else {
            incrFile = var("DESTDIR") + latin1("lib") + incrTarget + latin1(".")
                    + first("COBBLE_EXTENSION_SHLIB");
            // The flags follow the build mode, and debug is tested first: a project with both
            // debug and debug_info gets the debug flags.
            ZvString incrFlags = var("COBBLE_LFLAGS_SHLIB") + latin1(" ");
            if (config("debug"))
                incrFlags += var("COBBLE_LFLAGS_DEBUG");
            else if (config("debug_info"))
                incrFlags += var("COBBLE_LFLAGS_RELEASE_WITH_DEBUGINFO");
            else
                incrFlags += var("COBBLE_LFLAGS_RELEASE");
            t << escapeDependencyPath(incrFile) << ": $(INCREMENTAL_OBJECTS)\n\t";
            if (!destdir.isEmpty())
                t << "\n\t" << mkdirCommand(destdir, true) << "\n\t";
            t << "$(LINK) " << incrFlags << " -o " << escapeFilePath(incrFile) << " $(INCREMENTAL_OBJECTS)\n";
            // The linker adds "lib" and the extension by itself, so libapp_incremental.so is asked
            // for as -lapp_incremental. An empty destination needs the working directory spelled
            // out for -L.
            incrObjs = latin1("-L") + escapeFilePath(destdir.isEmpty() ? currentWorkingDir() : destdir) + latin1(" ")
                    + latin1(" -l") + escapeFilePath(incrTarget);
            body.makefileDeps.insert(0, escapeDependencyPath(incrFile) + latin1(" "));
            incrDeps = latin1("$(OBJECTS)");
        }
        // The link reads the incremental product: under make -j it must
        // be complete first, and a rebuilt one relinks the target.
        t << escapeRuleTarget(first("TARGET")) << ": " << depVar("PRE_TARGETDEPS") << " " << incrDeps << " "
          << escapeDependencyPath(incrFile) << " " << body.prlTargetDeps << " " << depVar("POST_TARGETDEPS") << "\n\t";
        if (!destdir.isEmpty())
            t << "\n\t" << mkdirCommand(destdir, true) << "\n\t";
        if (!empty("COBBLE_PRE_LINK"))
            t << zvMakeRecipeText(var("COBBLE_PRE_LINK")) << "\n\t";
        // incrDeps holds the objects linked directly and incrObjs the intermediate product. The
        // objects come first because many linkers search a library only for symbols that are
        // already wanted at that point.
        t << "$(LINK) $(LFLAGS) " << var("COBBLE_LINK_O_FLAG") << "$(TARGET) " << incrDeps << " " << incrObjs
          << " $(OBJCOMP) $(LIBS)";
        if (!empty("COBBLE_POST_LINK"))
            t << "\n\t" << zvMakeRecipeText(var("COBBLE_POST_LINK"));
        t << Vela::endl << Vela::endl;
    } else {
        // The prerequisites and the link line take the objects from two different texts. Both must
        // cover the same objects, or make would link one that it does not watch.
        t << escapeRuleTarget(first("TARGET")) << ": " << depVar("PRE_TARGETDEPS") << " " << m_objectsPrerequisites
          << " " << body.prlTargetDeps << " "
          << depVar("POST_TARGETDEPS") << "\n\t";
        // An aux target gets its dependency line but no commands, so make just brings the
        // prerequisites up to date.
        if (first("TEMPLATE") != latin1("aux")) {
            if (!destdir.isEmpty())
                t << mkdirCommand(destdir, true) << "\n\t";
            if (!empty("COBBLE_PRE_LINK"))
                t << zvMakeRecipeText(var("COBBLE_PRE_LINK")) << "\n\t";
            t << "$(LINK) $(LFLAGS) " << var("COBBLE_LINK_O_FLAG") << "$(TARGET) " << body.objectsLinkText
              << " $(OBJCOMP) $(LIBS)";
            if (!empty("COBBLE_POST_LINK"))
                t << "\n\t" << zvMakeRecipeText(var("COBBLE_POST_LINK"));
        }
        t << Vela::endl << Vela::endl;
    }
    // TARGET already contains DESTDIR here, while the two library writers have to put the
    // directory in front.
    body.allDeps = latin1(" ") + depVar("TARGET");
}

// Writes the archive rule and a "staticlib" alias for it. TARGET is a bare file name for this kind
// of target, so the directory is put in front of it at each use. body.doIncremental plays no part
// here.
void UnixMakefileGenerator::writeStaticLibraryRules(ZvTextStream &t, BodyState &body)
{
    CobbleProject *p = project();
    auto first = [p](const char *name) { return p->firstValue(ProVarName(name)).toString(); };
    auto empty = [p](const char *name) { return p->isEmpty(ProVarName(name)); };
    auto var = [this](const char *name) { return joinedValue(ProVarName(name)); };
    auto depVar = [this](const char *name) { return joinEscapedDependencyPaths(ProVarName(name)); };

    // One raw path is escaped in two ways: destdirD for targets and prerequisites, destdir for the
    // shell commands.
    const ZvString destdirRaw = p->firstValue(ProVarName("DESTDIR")).toString();
    const ZvString destdirD = escapeDependencyPath(destdirRaw);
    const ZvString destdir = escapeFilePath(destdirRaw);
    body.allDeps = latin1(" ") + destdirD + depVar("TARGET");
    t << "staticlib: " << destdirD << "$(TARGET)\n\n"
      << destdirD << escapeRuleTarget(first("TARGET")) << ": " << depVar("PRE_TARGETDEPS") << " "
      << m_objectsPrerequisites << " $(OBJCOMP) "
      << depVar("POST_TARGETDEPS") << "\n\t";
    if (!destdir.isEmpty())
        t << mkdirCommand(destdir, false) << "\n\t";
    if (!empty("COBBLE_PRE_LINK"))
        t << zvMakeRecipeText(var("COBBLE_PRE_LINK")) << "\n\t";
    // An archiver updates an existing archive, so without the deletion the members of removed
    // source files would stay in it. The "-" lets the first build pass, when there is nothing to
    // delete. The archive command has none, so its failure stops make.
    t << "-$(DEL_FILE) " << destdir << "$(TARGET)\n\t" << var("COBBLE_AR_CMD") << "\n";
    if (!empty("COBBLE_POST_LINK"))
        t << "\t" << zvMakeRecipeText(var("COBBLE_POST_LINK")) << "\n";
    // The index is made after COBBLE_POST_LINK has run, so it describes the archive as that
    // command left it.
    if (!empty("COBBLE_RANLIB"))
        t << "\t$(RANLIB) " << destdir << "$(TARGET)\n";
    t << Vela::endl << Vela::endl;
}

// The link command is first edited in the project and then read back with var(), so all edits have
// to be made before the recipe is written. The library is linked in the working directory and
// moved to its destination as a separate step.
void UnixMakefileGenerator::writeSharedLibraryRules(ZvTextStream &t, BodyState &body)
{
    CobbleProject *p = project();
    auto first = [p](const char *name) { return p->firstValue(ProVarName(name)).toString(); };
    auto empty = [p](const char *name) { return p->isEmpty(ProVarName(name)); };
    auto config = [p](const char *word) { return p->isConfigActive(ProString(word)); };
    auto var = [this](const char *name) { return joinedValue(ProVarName(name)); };
    auto depVar = [this](const char *name) { return joinEscapedDependencyPaths(ProVarName(name)); };
    // Builds a link-making command with "-" in front, so make carries on when it fails. With ln -s
    // as the value, ln(" $(TARGET) $(TARGET0)") gives "-ln -s $(TARGET) $(TARGET0)".
    auto ln = [this](const char *after) {
        return joinVariable(ProVarName("COBBLE_LN_SHLIB"), latin1("-"), latin1(" "), latin1(after));
    };

    const ZvString destdirRaw = bundleDestination(p);
    const ZvString destdirD = escapeDependencyPath(destdirRaw);
    const ZvString destdir = escapeFilePath(destdirRaw);
    // This is a reference into the project, so edits and appended entries show up when the
    // variable is joined for the recipe. The helper below changes the first entry only and does
    // nothing when there is none.
    ProStringList &linkCommand = p->values(ProVarName("COBBLE_LINK_SHLIB_CMD"));
    auto editLinkCommand = [&linkCommand](const char *from, const ZvString &to) {
        if (linkCommand.isEmpty())
            return;
        ZvString text = linkCommand.first().toString();
        text.replace(latin1(from), to);
        linkCommand.first() = ProString(text);
    };

    // 1. The dependency line.
    if (body.doIncremental) {
        const ZvString ext = first("COBBLE_EXTENSION_SHLIB");
        // "lib" and the extension are cut off because both are put back in the file name, while -l
        // needs the bare stem. libfoo.so gives foo and then foo_incremental.
        ZvString incrTarget = var("COBBLE_ORIG_TARGET");
        incrTarget.replace(ZvRegExp(latin1("\\.") + ext), ZvString());
        incrTarget.replace(ZvRegExp(latin1("^lib")), ZvString());
        incrTarget = lastSection(incrTarget + latin1("_incremental"));
        ZvString incrDeps;
        if (first("COBBLE_INCREMENTAL_STYLE") == latin1("ld")) {
            const ZvString incrFile = var("OBJECTS_DIR") + incrTarget + Option::objExtension;
            t << escapeDependencyPath(incrFile) << ": $(OBJECTS) \n\tld -r  -o " << escapeFilePath(incrFile)
              << " $(OBJECTS) " << Vela::endl;
            editLinkCommand("$(OBJECTS) ", latin1("$(INCREMENTAL_OBJECTS)"));
            linkCommand.append(ProString(escapeFilePath(incrFile)));
            body.makefileDeps.insert(0, escapeDependencyPath(incrFile) + latin1(" "));
            incrDeps = latin1("$(INCREMENTAL_OBJECTS)");
        } else {
            // Built from the unescaped directory, because the result is escaped later in two ways,
            // for the dependency line and for the shell. For foo and so the file is
            // libfoo_incremental.so.
            const ZvString incrFile = destdirRaw + latin1("lib") + incrTarget + latin1(".") + ext;
            ZvString incrFlags = var("COBBLE_LFLAGS_SHLIB") + latin1(" ");
            if (!empty("COBBLE_LFLAGS_INCREMENTAL"))
                incrFlags += var("COBBLE_LFLAGS_INCREMENTAL") + latin1(" ");
            if (config("debug"))
                incrFlags += var("COBBLE_LFLAGS_DEBUG");
            else if (config("debug_info"))
                incrFlags += var("COBBLE_LFLAGS_RELEASE_WITH_DEBUGINFO");
            else
                incrFlags += var("COBBLE_LFLAGS_RELEASE");
            t << escapeDependencyPath(incrFile) << ": $(INCREMENTAL_OBJECTS)\n\t";
            if (!destdir.isEmpty())
                t << mkdirCommand(destdir, false) << "\n\t";
            t << "$(LINK) " << incrFlags << " " << var("COBBLE_LINK_O_FLAG") << escapeFilePath(incrFile)
              << " $(INCREMENTAL_OBJECTS)\n";
            // The intermediate library goes to the end of the link command as further entries. The
            // command's own $(OBJECTS) stays, since in this style those objects are linked
            // directly.
            if (!destdir.isEmpty())
                linkCommand.append(ProString(latin1(" -L") + destdir));
            linkCommand.append(ProString(latin1(" -l") + escapeFilePath(incrTarget)));
            body.makefileDeps.insert(0, escapeDependencyPath(incrFile) + latin1(" "));
            incrDeps = latin1("$(OBJECTS)");
        }
        t << destdirD << escapeRuleTarget(first("TARGET")) << ": " << depVar("PRE_TARGETDEPS") << " " << incrDeps
          << " $(SUBLIBS) "
          << body.prlTargetDeps << " " << depVar("POST_TARGETDEPS");
    } else {
        // A project's own link command is treated like the default one: where it says $(OBJECTS),
        // the prepared object text goes in. A command without that word stays as it is.
        editLinkCommand("$(OBJECTS)", body.objectsLinkText);
        t << destdirD << escapeRuleTarget(first("TARGET")) << ": " << depVar("PRE_TARGETDEPS") << " "
          << m_objectsPrerequisites << " $(SUBLIBS) $(OBJCOMP) "
          << body.prlTargetDeps << " " << depVar("POST_TARGETDEPS");
    }

    // 2, 3.
    body.allDeps = latin1(" ") + destdirD + depVar("TARGET");
    // The dependency line was left without a line end, so from here each piece begins with a
    // newline and a tab. A new command must do the same, or it would run into the one before it.
    if (!destdir.isEmpty())
        t << "\n\t" << mkdirCommand(destdir, false);
    if (!empty("COBBLE_PRE_LINK"))
        t << "\n\t" << zvMakeRecipeText(var("COBBLE_PRE_LINK"));

    // 4. The commands. The move of the target itself has no "-": a failed
    // move must fail the build, not leave the library where nobody looks.
    const ZvString &d = destdir;
    // An unversioned library has a single file name, so no links are made, deleted or moved for
    // it.
    const bool unversioned = config("unversioned_libname");
    if (config("plugin")) {
        // A plugin also has just one name. The old file is deleted and the new one linked in the
        // working directory, and with an empty destination it simply stays there.
        t << "\n\t-$(DEL_FILE) $(TARGET)\n\t" << var("COBBLE_LINK_SHLIB_CMD");
        if (!d.isEmpty())
            t << "\n\t$(MOVE) $(TARGET) " << d << "$(TARGET)";
    } else if (!empty("COBBLE_BUNDLE")) {
        p->values(ProVarName("COBBLE_BUNDLED_FILES")).append(ProString(destdirRaw + var("TARGET")));
        // The directories are worked out by dirname in the shell when the rule runs, since the
        // paths are make variables. Each is created before it is needed, because a move does not
        // create the directory it moves into.
        t << "\n\t-$(DEL_FILE) $(TARGET) $(TARGET0) $(DESTDIR)$(TARGET0)\n\t" << var("COBBLE_LINK_SHLIB_CMD") << "\n\t"
          << mkdirCommand(latin1("\"`dirname $(DESTDIR)$(TARGETD)`\""), false) << "\n\t"
          << "$(MOVE) $(TARGET) $(DESTDIR)$(TARGETD)\n\t"
          << mkdirCommand(latin1("\"`dirname $(DESTDIR)$(TARGET0)`\""), false) << "\n\t";
        // A shallow bundle has no Versions directory, so there is nothing to link to. When the
        // link is symbolic, its relative path is resolved from the link's own directory, which
        // keeps it valid if the bundle is moved.
        if (!config("shallow_bundle"))
            t << ln(" Versions/Current/$(TARGET) $(DESTDIR)$(TARGET0)") << "\n\t";
    } else if (empty("COBBLE_HPUX_SHLIB")) {
        t << "\n\t"
          << (unversioned ? "-$(DEL_FILE) $(TARGET)" : "-$(DEL_FILE) $(TARGET) $(TARGET0) $(TARGET1) $(TARGET2)")
          << "\n\t" << var("COBBLE_LINK_SHLIB_CMD");
        // The links name $(TARGET) without a directory. Symbolic links made this way stay valid
        // after the move below, because library and links end up side by side.
        if (!unversioned)
            t << "\n\t" << ln(" $(TARGET) $(TARGET0)") << "\n\t" << ln(" $(TARGET) $(TARGET1)") << "\n\t"
              << ln(" $(TARGET) $(TARGET2)");
        // Old files at the destination go first, then the library is moved, then its links. The
        // links' moves carry "-", so a link that cannot be moved does not stop the build.
        if (!d.isEmpty()) {
            t << "\n\t-$(DEL_FILE) " << d << "$(TARGET)\n\t$(MOVE) $(TARGET) " << d << "$(TARGET)";
            if (!unversioned)
                t << "\n\t-$(DEL_FILE) " << d << "$(TARGET0)\n\t-$(DEL_FILE) " << d << "$(TARGET1)\n\t-$(DEL_FILE) "
                  << d << "$(TARGET2)\n\t-$(MOVE) $(TARGET0) " << d << "$(TARGET0)\n\t-$(MOVE) $(TARGET1) " << d
                  << "$(TARGET1)\n\t-$(MOVE) $(TARGET2) " << d << "$(TARGET2)";
        }
    } else {
        // This form keeps one link only. The link command is joined without "-", so here a failure
        // to make the link stops make, unlike in the branch above.
        t << "\n\t-$(DEL_FILE) $(TARGET) $(TARGET0)\n\t" << var("COBBLE_LINK_SHLIB_CMD") << "\n\t"
          << joinVariable(ProVarName("COBBLE_LN_SHLIB"), ZvString(), latin1(" "), latin1(" $(TARGET) $(TARGET0)"));
        if (!d.isEmpty())
            t << "\n\t-$(DEL_FILE) " << d << "$(TARGET)\n\t-$(DEL_FILE) " << d << "$(TARGET0)\n\t$(MOVE) $(TARGET) " << d
              << "$(TARGET)\n\t-$(MOVE) $(TARGET0) " << d << "$(TARGET0)\n\t";
    }
    // The library has been moved by now, so this command has to look for it at its destination and
    // not in the working directory.
    if (!empty("COBBLE_POST_LINK"))
        t << "\n\t" << zvMakeRecipeText(var("COBBLE_POST_LINK"));

    // 5.
    t << Vela::endl << Vela::endl << Vela::endl << Vela::endl;

    // 6. The same objects archived, for "make staticlib".
    if (!config("plugin")) {
        // TARGETA is a full path from initTargets(), so no directory is added. The rule depends on
        // the objects and not on the shared library, so "make staticlib" does not link the library
        // first.
        t << "staticlib: " << depVar("TARGETA") << "\n\n"
          << escapeRuleTarget(first("TARGETA")) << ": " << depVar("PRE_TARGETDEPS") << " " << m_objectsPrerequisites
          << " $(OBJCOMP)";
        if (body.doIncremental)
            t << " $(INCREMENTAL_OBJECTS)";
        t << " " << depVar("POST_TARGETDEPS") << "\n\t";
        // The pre-link and post-link commands of the shared library run for the archive too, so
        // they have to suit both rules.
        if (!empty("COBBLE_PRE_LINK"))
            t << zvMakeRecipeText(var("COBBLE_PRE_LINK")) << "\n\t";
        // In an incremental build $(OBJECTS) lacks the incremental objects, so these are added to
        // the end of the command as plain text. That works only while COBBLE_AR_CMD ends with its
        // list of objects.
        t << "-$(DEL_FILE) $(TARGETA) \n\t" << var("COBBLE_AR_CMD");
        if (body.doIncremental)
            t << " $(INCREMENTAL_OBJECTS)";
        if (!empty("COBBLE_POST_LINK"))
            t << "\n\t" << zvMakeRecipeText(var("COBBLE_POST_LINK"));
        if (!empty("COBBLE_RANLIB"))
            t << "\n\t$(RANLIB) $(TARGETA)";
        t << Vela::endl << Vela::endl;
    }
}
