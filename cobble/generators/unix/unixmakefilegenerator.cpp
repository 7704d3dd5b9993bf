/*
 * Prepares the project's variables before a Unix makefile is written, and adds precompiled header
 * files to the dependencies of single sources. The steps of init() fill in defaults and flags
 * first, then run MakefileGenerator::init(), and after it make compile commands, bundle names,
 * targets and the library's file name. Steps pass data on through the project's variable lists, so
 * a step can rely on what an earlier one stored there, and moving one changes what later ones
 * read. dependenciesOf() rebuilds the precompiled header names from the same variables that step
 * 18 puts into the compile commands, so the two have to agree.
 */
#include "generators/unix/unixmakefilegenerator.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "io/zvdir.h"

#include "text/zvlatin1string.h"

#include <cstdio>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// A "$" that make and the shell must both pass on: "\$$".
ZvString escapeLeadingDollar(const ZvString &dir)
{
    // The first character is dropped unseen, so callers check that it is "$". "$ORIGIN/lib"
    // becomes "\$$ORIGIN/lib": make turns "$$" into "$", and the backslash keeps the shell from
    // expanding what is left.
    return latin1("\\$$") + dir.mid(1);
}

} // namespace

ZvString appendBackslashAfterTrailingBackslash(const ZvString &text)
{
    // Works on a copy and adds a single backslash, however many stand at the end: "dir\" becomes
    // "dir\\". Text with another ending, or none at all, comes back as it was.
    ZvString result = text;
    if (result.endsWith(ZvChar(u'\\')))
        result += ZvChar(u'\\');
    return result;
}

bool UnixMakefileGenerator::usesPrecompiledHeaders()
{
    // Asked once per source while the rules are written: the word is made once.
    static const ProString word("precompile_header");
    // The static keeps the word, not the answer: the project is asked at each call, so the result
    // is not frozen at the first one.
    return project()->isConfigActive(word);
}

void UnixMakefileGenerator::init()
{
    CobbleProject *p = project();
    // Starts afresh, so that a second call does not keep directories of an earlier one.
    m_literalDirectories.clear();
    // Built in the project's own directory, these three are often one path, hence the test against
    // entries already there. A directory without "$" needs no entry, as make has nothing to expand
    // in it.
    for (const ZvString &dir : { p->projectDirectory, Option::outputDir, currentWorkingDir() }) {
        const ZvString clean = ZvDir::cleanPath(dir);
        // One with a line break is refused where it lands, as any name.
        if (clean.contains(ZvChar(u'$')) && clean.length() > 1 && !clean.contains(ZvChar(u'\n'))
            && !clean.contains(ZvChar(u'\r')) && !m_literalDirectories.contains(clean))
            m_literalDirectories.append(clean);
    }
    // The makefile names what lies below them from its own directory too
    // ("../a$(X)b/main.cpp" built apart): those names are the directories'
    // as well.
    const ZvDir outputDir(Option::outputDir);
    // The count is taken before the loop because the body appends to the same list: the relative
    // names added here are not themselves made relative again.
    for (int i = 0, count = m_literalDirectories.size(); i < count; ++i) {
        // A "$" in a shared parent drops out: from "/a$b/build", "/a$b/src" is "../src", which has
        // no "$" left and is not added.
        const ZvString relative = outputDir.relativeFilePath(m_literalDirectories.at(i));
        if (relative.contains(ZvChar(u'$')) && relative != latin1(".") && ZvDir::isRelativePath(relative)
            && !m_literalDirectories.contains(relative))
            m_literalDirectories.append(relative);
    }
    // This and valuesOf hand out the project's own list, so appending through them changes the
    // project. The other helpers that read values return copies or plain answers.
    auto values = [p](const char *name) -> ProStringList & { return p->values(ProVarName(name)); };
    auto valuesOf = [p](const ZvString &name) -> ProStringList & { return p->values(ProVarName(name)); };
    auto first = [p](const char *name) { return p->firstValue(ProVarName(name)); };
    auto firstOf = [p](const ZvString &name) { return p->firstValue(ProVarName(name)); };
    auto empty = [p](const char *name) { return p->isEmpty(ProVarName(name)); };
    auto config = [p](const char *word) { return p->isConfigActive(ProString(word)); };
    // Copies first: taking a second list may move the first one's storage.
    auto copyTo = [p](const char *to, const char *from) {
        const ProStringList list = p->values(ProVarName(from));
        p->values(ProVarName(to)) = list;
    };
    auto appendTo = [p](const char *to, const char *from) {
        const ProStringList list = p->values(ProVarName(from));
        p->values(ProVarName(to)) += list;
    };

    // 1. Icon.
    if (empty("ICON") && !empty("RC_FILE"))
        copyTo("ICON", "RC_FILE");
    // 2. Plug-in extension.
    if (empty("COBBLE_EXTENSION_PLUGIN"))
        values("COBBLE_EXTENSION_PLUGIN").append(first("COBBLE_EXTENSION_SHLIB"));
    // 3. The target name as the project gave it, for readers after initTargets.
    copyTo("COBBLE_ORIG_TARGET", "TARGET");
    // 4. Version: appended, so numbers the project set itself stay first.
    if (empty("VERSION"))
        values("VERSION").append(ProString(latin1("1.0.") + (empty("VER_PAT") ? latin1("0") : first("VER_PAT").toString())));
    {
        ZvStringList parts = first("VERSION").toString().split(ZvChar(u'.'), Vela::KeepEmptyParts);
        parts << latin1("0") << latin1("0");
        values("VER_MAJ").append(ProString(parts.at(0)));
        values("VER_MIN").append(ProString(parts.at(1)));
        values("VER_PAT").append(ProString(parts.at(2)));
    }
    // 5. The project's own included files go into the distribution. Without
    // a root every absolute file would pass, the platform files among them,
    // and "make dist" would copy files from outside the tree: add nothing.
    {
        // The build root stands in when there is no source root. Files are then measured against
        // that one root, not against both.
        const ZvString root = p->sourceRoot().isEmpty() ? p->buildRoot() : p->sourceRoot();
        if (!root.isEmpty()) {
            // A copy, because the loop calls values() for DISTFILES, which may move the storage of
            // the list being walked.
            const ProStringList included = values("COBBLE_INTERNAL_INCLUDED_FILES");
            for (const ProString &file : included) {
                const ZvString name = file.toString();
                if (name == p->cacheFile())
                    continue;
                // The "/" has to follow the root directly: with root "/w/app", "/w/app/x.pri"
                // passes while "/w/app2/x.pri" does not. The length test comes before at(), which
                // would otherwise read past the end when the name is the root itself.
                if (!name.startsWith(root) || name.length() <= root.length() || name.at(root.length()) != ZvChar(u'/'))
                    continue;
                // Named from the project's directory, as the project names
                // its own: the distribution rules fix them once, from there.
                values("DISTFILES").append(ProString(fixifyPath(name, PathFixToProject | PathFixRelative, true)));
            }
        }
    }
    // 6. Template flags.
    // Its own copy: a slice would keep the whole parsed project text alive
    // through the scan and the writing.
    ProString tmpl = first("TEMPLATE");
    tmpl.ownUnits();
    if (tmpl == "app")
        values("COBBLE_APP_FLAG").append(ProString("1"));
    else if (tmpl == "lib")
        values("COBBLE_LIB_FLAG").append(ProString("1"));
    // 7. Sub-directory projects need only the base preparation.
    else if (tmpl == "subdirs") {
        MakefileGenerator::init();
        if (empty("MAKEFILE"))
            values("MAKEFILE").append(ProString("Makefile"));
        // Steps 8 to 21 do not run for such a project: this method makes no compile commands,
        // bundle names or LIB_TARGET for it. Version, DISTFILES and the literal directories are
        // already set by now.
        return;
    }
    // 8. The output directory as given.
    copyTo("COBBLE_ORIG_DESTDIR", "DESTDIR");
    // 9. Library kind.
    {
        // Both answers are taken before CONFIG is changed below, so the branches judge the
        // project's own setting.
        const bool isLib = !empty("COBBLE_LIB_FLAG");
        const bool isStatic = isLib && config("staticlib");
        ProStringList &cfg = values("CONFIG");
        // A library not marked staticlib counts as shared, and "dll" is how later steps, such as
        // 10, recognise it. The contains() test keeps the word from being listed twice.
        if (isLib && !isStatic) {
            if (!cfg.contains(ProString("dll")))
                cfg.append(ProString("dll"));
        } else if (config("vela") && config("plugin")) {
            if (!cfg.contains(ProString("dll")))
                cfg.append(ProString("dll"));
        } else if (!empty("COBBLE_APP_FLAG") || config("dll")) {
            // Reached by applications, and by a static library whose CONFIG also has "dll": there
            // "dll" wins and staticlib goes.
            cfg.removeAll(ProString("staticlib"));
        }
    }
    // 10. Incremental and prebinding link flags.
    if (!empty("COBBLE_INCREMENTAL"))
        appendTo("COBBLE_LFLAGS", "COBBLE_LFLAGS_INCREMENTAL");
    else if (!empty("COBBLE_LFLAGS_PREBIND") && !empty("COBBLE_LIB_FLAG") && config("dll"))
        appendTo("COBBLE_LFLAGS", "COBBLE_LFLAGS_PREBIND");
    // 11. Late directories.
    appendTo("COBBLE_INCDIR", "COBBLE_INCDIR_POST");
    // Both run-time and link-time lists have to be complete here, since steps 13 and 14 turn them
    // into flags. The late directories go to the end and so come after the project's earlier ones.
    appendTo("COBBLE_RPATHDIR", "COBBLE_RPATHDIR_POST");
    appendTo("COBBLE_RPATHLINKDIR", "COBBLE_RPATHLINKDIR_POST");
    if (!empty("COBBLE_INCDIR"))
        appendTo("INCLUDEPATH", "COBBLE_INCDIR");
    // 12. Library directories ahead of the libraries on the link line.
    {
        // New lists are built front to back and then put in place of the old ones. With
        // "-L/opt/lib" in COBBLE_LIBDIR_FLAGS and "-lz" in LIBS, LIBS ends as "-L/opt/lib -lz".
        // COBBLE_LIBS is led by the COBBLE_LIBDIR_POST flags in the same way.
        ProStringList early = values("COBBLE_LIBDIR_FLAGS");
        early += rpathFlags(ProVarName("COBBLE_LIBDIR"));
        ProStringList late = rpathFlags(ProVarName("COBBLE_LIBDIR_POST"));
        if (config("mac")) {
            if (!empty("COBBLE_FRAMEWORKPATH")) {
                const ProStringList paths = values("COBBLE_FRAMEWORKPATH");
                for (const ProString &path : paths)
                    values("COBBLE_FRAMEWORKPATH_FLAGS").append(ProString(latin1("-F") + escapeFilePathValue(path)));
            }
            // Flags the project put into COBBLE_FRAMEWORKPATH_FLAGS itself are taken along too,
            // even when COBBLE_FRAMEWORKPATH is empty.
            early += ProStringList(values("COBBLE_FRAMEWORKPATH_FLAGS"));
        }
        // This reference is finished with before COBBLE_LIBS is asked for, as that may move the
        // storage behind it. Keep the two pairs of lines apart.
        ProStringList &libs = values("LIBS");
        early += libs;
        libs = early;
        ProStringList &cobbleLibs = values("COBBLE_LIBS");
        late += cobbleLibs;
        cobbleLibs = late;
    }
    // 13. Run-time search paths.
    if (!empty("COBBLE_RPATHDIR") && !empty("COBBLE_LFLAGS_RPATH")) {
        const ProStringList dirs = values("COBBLE_RPATHDIR");
        for (const ProString &value : dirs) {
            ZvString dir = value.toString();
            // Tells "$ORIGIN/lib", which the run-time loader has to see with its "$", from
            // "$(LIBDIR)", which make is to expand. The first is escaped; the second goes on as it
            // is, as do absolute paths and those that start with "@".
            if (dir.length() > 1 && dir.startsWith(ZvChar(u'$')) && dir.at(1) != ZvChar(u'(')) {
                dir = escapeLeadingDollar(dir);
            } else if (dir.startsWith(latin1("$("))) {
                // A make variable names its own directory: neither relative
                // nor to be put under the base.
            } else if (!dir.startsWith(ZvChar(u'@')) && fileInfoCached(dir).isRelative()) {
                ZvString base = first("COBBLE_REL_RPATH_BASE").toString();
                if (base.isEmpty()) {
                    fprintf(stderr, "Error: This platform does not support relative paths in COBBLE_RPATHDIR (%s)\n",
                            dir.toLatin1().constData());
                    // Leaves out this one directory after the message; the other directories are
                    // still handled and generation goes on.
                    continue;
                }
                if (base.startsWith(ZvChar(u'$')))
                    base = escapeLeadingDollar(base);
                // The base is escaped before it is joined, as its "$" has to reach the loader as
                // well. With base "$ORIGIN", "lib" becomes "\$$ORIGIN/lib" and "." becomes
                // "\$$ORIGIN", without a trailing "/.".
                dir = dir == latin1(".") ? base : base + ZvChar(u'/') + dir;
                const ProStringList relative = values("COBBLE_LFLAGS_REL_RPATH");
                // Several relative directories bring the same extra flags, hence insertUnique and
                // not a plain append.
                values("COBBLE_LFLAGS").insertUnique(relative);
            }
            // Flag and directory are joined with nothing between: "-Wl,-rpath," and "/opt/lib"
            // give "-Wl,-rpath,/opt/lib". A flag that needs a space has to bring it.
            values("COBBLE_LFLAGS").append(ProString(joinedValue(ProVarName("COBBLE_LFLAGS_RPATH")) + escapeFilePath(dir)));
        }
    }
    // 14. Link-time search paths.
    if (!empty("COBBLE_RPATHLINKDIR")) {
        // These paths serve the linker while it runs, so a relative one is made absolute and not
        // put under COBBLE_REL_RPATH_BASE. Without COBBLE_LFLAGS_RPATHLINK the loop adds nothing.
        const ProStringList dirs = values("COBBLE_RPATHLINKDIR");
        for (const ProString &dir : dirs) {
            if (!empty("COBBLE_LFLAGS_RPATHLINK"))
                values("COBBLE_LFLAGS").append(ProString(joinedValue(ProVarName("COBBLE_LFLAGS_RPATHLINK"))
                                                         + escapeFilePath(ZvFileInfo(dir.toString()).absoluteFilePath())));
        }
    }
    // 15. Compiler-written dependency files.
    if (config("GNUmake") && !empty("COBBLE_CFLAGS_DEPS"))
        dependencyInclusion = true;
    // 16. The generic preparation.
    MakefileGenerator::init();
    // 17. Objective-C.
    if (config("objective_c")) {
        // Has to come before step 18 copies the list, or no compile command would be made for the
        // Objective-C compilers.
        values("COBBLE_BUILTIN_COMPILERS").append(ProString("OBJC"));
        values("COBBLE_BUILTIN_COMPILERS").append(ProString("OBJCXX"));
    }
    // 18. One compile command per built-in compiler.
    const ProStringList compilers = values("COBBLE_BUILTIN_COMPILERS");
    for (const ProString &compiler : compilers) {
        const ZvString c = compiler.toString();
        ZvString flags = joinedValue(ProVarName("COBBLE_COMPILE_FLAG"));
        if (flags.isEmpty())
            flags = latin1("-c");
        // The flag text is a template whose "${...}" marks are replaced below. With "-include
        // ${COBBLE_PCH_OUTPUT_BASE}", directory "pch" and target "app", it becomes "-include
        // pch/app".
        if (usesPrecompiledHeaders() && !empty("PRECOMPILED_HEADER")) {
            ZvString pch = joinedValue(ProVarName(latin1("COBBLE_") + c + latin1("FLAGS_USE_PRECOMPILE")));
            ZvString base;
            if (!empty("PRECOMPILED_DIR")) {
                base = Option::fixPathString(first("PRECOMPILED_DIR").toString(),
                                             Option::FixEnvVars | Option::FixPathCanonicalize
                                                     | Option::FixPathToTargetSeparators);
                if (!base.endsWith(Option::dirSeparator))
                    base += Option::dirSeparator;
            }
            // The name saved in step 3, not TARGET: dependenciesOf() runs its own build of this
            // path from the same variable, so a TARGET changed by then does not part the two.
            base += first("COBBLE_ORIG_TARGET").toString();
            const ZvString outputExt = first("COBBLE_PCH_OUTPUT_EXT").toString();
            pch.replace(latin1("${COBBLE_PCH_INPUT}"), escapeFilePath(first("PRECOMPILED_HEADER").toString()));
            // Has to be replaced while base is still without its extension; the lines below append
            // to base.
            pch.replace(latin1("${COBBLE_PCH_OUTPUT_BASE}"), escapeFilePath(base));
            const ProStringList archs = values("COBBLE_PCH_ARCHS");
            if (config("icc_pch_style")) {
                pch.replace(latin1("${COBBLE_PCH_OUTPUT}"), escapeFilePath(base + outputExt));
                // In this style the architecture sits inside the extension. With
                // ".${COBBLE_PCH_ARCH}.pch" and "x86_64", the mark "${COBBLE_PCH_OUTPUT_x86_64}"
                // becomes "pch/app.x86_64.pch".
                for (const ProString &arch : archs) {
                    ZvString out = outputExt;
                    out.replace(latin1("${COBBLE_PCH_ARCH}"), arch.toString());
                    pch.replace(latin1("${COBBLE_PCH_OUTPUT_") + arch + latin1("}"), escapeFilePath(base + out));
                }
            } else {
                const bool clang = config("clang_pch_style");
                const ZvString suffix = clang ? outputExt : ZvString();
                // Here the extension names a directory with one file per language in it. Extension
                // ".gch" and language "c++" give "pch/app.gch/c++"; in clang's style ".pch" gives
                // "pch/app.pch/c++.pch", the extension being used twice.
                base += outputExt;
                base += Option::dirSeparator;
                const ZvString language = firstOf(latin1("COBBLE_LANGUAGE_") + c).toString();
                if (!language.isEmpty()) {
                    pch.replace(latin1("${COBBLE_PCH_OUTPUT}"), escapeFilePath(base + language + suffix));
                    for (const ProString &arch : archs) {
                        ZvString file = base + language + suffix;
                        file.replace(latin1("${COBBLE_PCH_ARCH}"), arch.toString());
                        // Both endings have four characters, hence chop(4): "pch/app.pch/c++.pch"
                        // is passed as "pch/app.pch/c++", since clang's -include tries these
                        // endings itself. dependenciesOf() keeps the full name, as make needs the
                        // real file.
                        if (clang && (file.endsWith(latin1(".pch")) || file.endsWith(latin1(".gch"))))
                            file.chop(4);
                        pch.replace(latin1("${COBBLE_PCH_OUTPUT_") + arch + latin1("}"), escapeFilePath(file));
                    }
                }
            }
            if (!pch.isEmpty())
                flags += ZvChar(u' ') + pch;
        }
        ZvString command;
        // Any compiler other than C and OBJC, OBJCXX included, takes the C++ command and flags.
        if (c == latin1("C") || c == latin1("OBJC")) {
            command = latin1("$(CC)");
            flags += latin1(" $(CFLAGS)");
        } else {
            command = latin1("$(CXX)");
            flags += latin1(" $(CXXFLAGS)");
        }
        flags += latin1(" $(INCPATH)");
        // The C compiler is "C" in the flag variables but "CC" in the command variables, so its
        // commands are COBBLE_RUN_CC and COBBLE_RUN_CC_IMP.
        const ZvString name = c == latin1("C") ? latin1("CC") : c;
        const ZvString outputFlag = joinedValue(ProVarName("COBBLE_CC_O_FLAG"));
        // A command the project set itself is kept. The default reads like "$(CXX) -c $(CXXFLAGS)
        // $(INCPATH) -o $obj $src". "$obj" and "$src" are marks to be replaced before make sees
        // them: make would read "$obj" as the variable "o" followed by "bj".
        ProStringList &run = valuesOf(latin1("COBBLE_RUN_") + name);
        if (run.isEmpty())
            run.append(ProString(command + latin1(" ") + flags + latin1(" ") + outputFlag + latin1("$obj $src")));
        // The form for implicit rules, where make itself fills in the target "$@" and the first
        // prerequisite "$<". They are quoted because their values are not known here and may hold
        // spaces.
        ProStringList &runImp = valuesOf(latin1("COBBLE_RUN_") + name + latin1("_IMP"));
        if (runImp.isEmpty())
            runImp.append(ProString(command + latin1(" ") + flags + latin1(" ") + outputFlag + latin1("\"$@\" \"$<\"")));
    }
    // 19. macOS bundle; a project with several builds prepares it in the
    // build passes only.
    {
        // Stays empty unless one of the branches below applies, and an empty name at the end means
        // no bundle.
        ZvString bundle;
        if (config("mac") && !empty("TARGET") && (config("build_pass") || empty("BUILDS"))) {
            // Tested first, so a project with "bundle" and its own extension does not get the
            // application or library treatment, nor a default COBBLE_BUNDLE_LOCATION.
            if (config("bundle") && !empty("COBBLE_BUNDLE_EXTENSION")) {
                bundle = (empty("COBBLE_BUNDLE_NAME") ? first("TARGET") : first("COBBLE_BUNDLE_NAME")).toString();
                const ZvString ext = first("COBBLE_BUNDLE_EXTENSION").toString();
                if (!bundle.endsWith(ext))
                    bundle += ext;
            } else if (tmpl == "app" && config("app_bundle")) {
                bundle = (empty("COBBLE_APPLICATION_BUNDLE_NAME") ? first("TARGET")
                                                                  : first("COBBLE_APPLICATION_BUNDLE_NAME")).toString();
                if (!bundle.endsWith(latin1(".app")))
                    bundle += latin1(".app");
                if (empty("COBBLE_BUNDLE_LOCATION"))
                    values("COBBLE_BUNDLE_LOCATION").append(ProString("Contents/MacOS"));
                // DESTDIR is put straight before the bundle name, so it has to end with a
                // separator by now unless it is empty.
                const ZvString destdir = first("DESTDIR").toString();
                values("COBBLE_PKGINFO").append(ProString(destdir + bundle + latin1("/Contents/PkgInfo")));
                values("COBBLE_BUNDLE_RESOURCE_FILE")
                        .append(ProString(destdir + bundle + latin1("/Contents/Resources/empty.lproj")));
            } else if (tmpl == "lib" && !config("staticlib")
                       && ((config("plugin") && config("plugin_bundle")) || (!config("plugin") && config("lib_bundle")))) {
                // A plug-in gets here with plugin_bundle, another library with lib_bundle; a
                // static library does not. TARGET "Foo" becomes "Foo.plugin" or "Foo.framework"
                // unless the project names the bundle or its extension.
                bundle = first("TARGET").toString();
                const bool plugin = config("plugin");
                const char *nameVariable = plugin ? "COBBLE_PLUGIN_BUNDLE_NAME" : "COBBLE_FRAMEWORK_BUNDLE_NAME";
                if (!empty(nameVariable))
                    bundle = first(nameVariable).toString();
                if (empty("COBBLE_BUNDLE_EXTENSION"))
                    values("COBBLE_BUNDLE_EXTENSION").append(ProString(plugin ? ".plugin" : ".framework"));
                const ZvString ext = first("COBBLE_BUNDLE_EXTENSION").toString();
                if (!bundle.endsWith(ext))
                    bundle += ext;
                // A framework gets no default location here; one the project set is kept.
                if (plugin && empty("COBBLE_BUNDLE_LOCATION"))
                    values("COBBLE_BUNDLE_LOCATION").append(ProString("Contents/MacOS"));
            }
        }
        if (!bundle.isEmpty()) {
            // Assigned, not appended, so a value already there gives way to the name worked out
            // above.
            values("COBBLE_BUNDLE") = ProStringList(ProString(bundle));
        } else {
            // writeCleanRules() picks its distclean commands by whether this list is empty: a name
            // left here would make it remove a bundle directory instead of the target files.
            values("COBBLE_BUNDLE").clear();
            values("COBBLE_BUNDLE_LOCATION").clear();
        }
    }
    // 20. Target names and link commands.
    initTargets();
    // 21. The library's own file name, for its meta file.
    {
        // Read after initTargets(), which may have changed TARGET. The part after the last
        // separator is kept: "out/libz.a" gives "libz.a", and a name without a separator stays
        // whole.
        ZvString target = first("TARGET").toString();
        const int separator = target.lastIndexOf(Option::dirSeparator);
        if (separator >= 0)
            target = target.mid(separator + Option::dirSeparator.length());
        values("LIB_TARGET").prepend(ProString(target));
    }
}

ZvStringList &UnixMakefileGenerator::dependenciesOf(const ZvString &file)
{
    // The base class's own list is extended in place and handed back, so what is appended below
    // stays in it for later readers.
    ZvStringList &deps = MakefileGenerator::dependenciesOf(file);
    CobbleProject *p = project();
    // Both tests only read; the cheaper one, which most projects answer,
    // goes first.
    static const ProVarName header("PRECOMPILED_HEADER");
    if (p->isEmpty(header) || !usesPrecompiledHeaders())
        return deps;
    auto first = [p](const ZvString &name) { return p->firstValue(ProVarName(name)).toString(); };
    ZvString prefix = first(latin1("PRECOMPILED_DIR")) + first(latin1("COBBLE_ORIG_TARGET"))
            + first(latin1("COBBLE_PCH_OUTPUT_EXT"));
    ProStringList archs = p->values(ProVarName("COBBLE_PCH_ARCHS"));
    // One empty architecture makes the loops below run once with the name unchanged; with no entry
    // they would add no dependency at all.
    if (archs.isEmpty())
        archs.append(ProString(ZvString()));
    auto outputFor = [](const ZvString &out, const ProString &arch) {
        ZvString result = out;
        if (!arch.isEmpty())
            result.replace(latin1("${COBBLE_PCH_ARCH}"), arch.toString());
        return result;
    };
    if (p->isConfigActive(ProString("icc_pch_style"))) {
        // One file per architecture, for C++ sources only; appended at every
        // call, as the compiler's own style wants no check here.
        for (const ZvString &ext : Option::cppExtensions) {
            if (file.endsWith(ext)) {
                for (const ProString &arch : archs)
                    deps.append(outputFor(prefix, arch));
                // Stops at the first matching extension, so a name that ends with two of them does
                // not add the files twice in one call.
                break;
            }
        }
        return deps;
    }
    const ZvString suffix = p->isConfigActive(ProString("clang_pch_style")) ? first(latin1("COBBLE_PCH_OUTPUT_EXT"))
                                                                             : ZvString();
    // Follows the directory style of step 18, with the language still to come: "pch/", "app" and
    // ".gch" give "pch/app.gch/" plus COBBLE_PRECOMP_PREFIX. The earlier branch needs the prefix
    // without this part.
    prefix += Option::dirSeparator + first(latin1("COBBLE_PRECOMP_PREFIX"));
    const ProStringList compilers = p->values(ProVarName("COBBLE_BUILTIN_COMPILERS"));
    for (const ProString &compiler : compilers) {
        const ZvString c = compiler.toString();
        // A compiler without flags for precompiling, or below without a language name, has no
        // precompiled header file to wait for, so the search goes on with the next one.
        if (p->isEmpty(ProVarName(latin1("COBBLE_") + c + latin1("FLAGS_PRECOMPILE"))))
            continue;
        const ZvString language = first(latin1("COBBLE_LANGUAGE_") + c);
        if (language.isEmpty())
            continue;
        // The C++ extensions are listed under "CPP", not under the compiler's name "CXX"; the
        // other compilers use their own name, as in COBBLE_EXT_C.
        const ProStringList exts = p->values(ProVarName(c == latin1("CXX") ? latin1("COBBLE_EXT_CPP")
                                                                           : latin1("COBBLE_EXT_") + c));
        for (const ProString &ext : exts) {
            if (!file.endsWith(ext.toString()))
                continue;
            for (const ProString &arch : archs) {
                const ZvString out = outputFor(prefix + language + suffix, arch);
                // Asking again for the same file finds the names of the earlier call in the list,
                // so they are not added twice.
                if (!deps.contains(out))
                    deps.append(out);
            }
            // The first compiler with a matching extension decides, so the order of
            // COBBLE_BUILTIN_COMPILERS counts when two share an ending.
            return deps;
        }
    }
    // A file no listed compiler claims, such as a plain header, keeps just the dependencies the
    // base class found.
    return deps;
}
