// Target file names and the link commands and flags that depend on the kind
// of target.
#include "generators/unix/unixmakefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

namespace {

// Works out, from the project's variables, what the target file is called and which link commands
// and flags belong to its kind. initTargets() does it in one pass: it builds the file names,
// derives the shared-object name from them, and then adds flags, among them the soname flag
// completed just before. All results go back into project variables, which the rule writers read
// later. Names and flags are edited in place, so a second pass would put prefixes and the soname
// on again.
ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// A bundle location as a path piece: "/" on both ends, "/" when empty.
ZvString bundleLocation(const ZvString &location)
{
    // "Contents/MacOS" becomes "/Contents/MacOS/". The empty string skips the first test and gets
    // its single slash from the second, so it never turns into "//".
    ZvString loc = location;
    if (!loc.isEmpty() && !loc.startsWith(ZvChar(u'/')))
        loc.insert(0, ZvChar(u'/'));
    if (!loc.endsWith(ZvChar(u'/')))
        loc += ZvChar(u'/');
    return loc;
}

} // namespace

// The steps depend on their order: the names need the framework version, the soname needs the
// names, and the flags need the finished soname.
void UnixMakefileGenerator::initTargets()
{
    CobbleProject *p = project();
    auto values = [p](const char *name) -> ProStringList & { return p->values(ProVarName(name)); };
    auto first = [p](const char *name) { return p->firstValue(ProVarName(name)).toString(); };
    auto empty = [p](const char *name) { return p->isEmpty(ProVarName(name)); };
    auto config = [p](const char *word) { return p->isConfigActive(ProString(word)); };
    auto append = [p](const char *name, const ZvString &value) { p->values(ProVarName(name)).append(ProString(value)); };
    auto appendAll = [p](const char *to, const char *from) {
        // The source list is copied before the target list is touched, so the append does not hang
        // on a reference into the project.
        const ProStringList list = p->values(ProVarName(from));
        p->values(ProVarName(to)) += list;
    };
    // Edits the first value in place; an empty list is left alone (the
    // generic preparation has already warned about an empty TARGET).
    auto editFirst = [p](const char *name, const ZvString &before, const ZvString &after) {
        ProStringList &list = p->values(ProVarName(name));
        if (!list.isEmpty())
            list.first() = ProString(before + list.first().toString() + after);
    };

    // These are read before any name is edited. T therefore stays the bare name, even after TARGET
    // has gained a prefix, directory or extension.
    const ZvString T = first("TARGET");
    const ZvString E = first("COBBLE_EXTENSION_SHLIB");
    const ZvString EP = first("COBBLE_EXTENSION_PLUGIN");
    const ZvString ES = first("COBBLE_EXTENSION_STATICLIB");
    const ZvString PS = first("COBBLE_PREFIX_STATICLIB");
    const ZvString M = first("VER_MAJ");
    const ZvString N = first("VER_MIN");
    const ZvString P = first("VER_PAT");
    const ZvString dot = latin1(".");

    // 1. Framework version.
    if (empty("COBBLE_FRAMEWORK_VERSION"))
        append("COBBLE_FRAMEWORK_VERSION", M);

    // 2. Target names.
    bool shared = false;
    if (first("TEMPLATE") == latin1("aux")) {
        values("PRL_TARGET") = ProStringList(ProString(PS + T));
    } else if (!empty("COBBLE_APP_FLAG")) {
        // The bundle path goes in first and DESTDIR then goes in front of it. With TARGET app,
        // bundle app.app, location Contents/MacOS and DESTDIR bin/, the result is
        // bin/app.app/Contents/MacOS/app.
        if (!empty("COBBLE_BUNDLE"))
            editFirst("TARGET", first("COBBLE_BUNDLE") + bundleLocation(first("COBBLE_BUNDLE_LOCATION")), ZvString());
        editFirst("TARGET", first("DESTDIR"), ZvString());
    } else if (config("staticlib")) {
        // PRL_TARGET is taken between the two edits, so it has the prefix but no extension. With
        // prefix lib, name foo and extension a, PRL_TARGET is libfoo and TARGET ends as libfoo.a.
        editFirst("TARGET", PS, ZvString());
        if (!empty("TARGET"))
            values("PRL_TARGET") = ProStringList(ProString(first("TARGET")));
        editFirst("TARGET", ZvString(), dot + ES);
        if (empty("COBBLE_AR_CMD"))
            append("COBBLE_AR_CMD", latin1("$(AR) $(DESTDIR)$(TARGET) $(OBJECTS)"));
    } else {
        shared = true;
        // TARGETA is the static twin of the shared library. It already holds DESTDIR, which is why
        // the default archive command below names no directory.
        append("TARGETA", first("DESTDIR") + PS + T + dot + ES);
        if (!empty("COBBLE_AR_CMD")) {
            // The parentheses are part of the search text, so only the exact variable is renamed
            // and a longer name such as $(TARGET0) is left alone.
            ProString &command = values("COBBLE_AR_CMD").first();
            ZvString text = command.toString();
            text.replace(latin1("(TARGET)"), latin1("(TARGETA)"));
            command = ProString(text);
        } else {
            append("COBBLE_AR_CMD", latin1("$(AR) $(TARGETA) $(OBJECTS)"));
        }
        const bool versionFirst = config("lib_version_first");
        auto setTargetTo = [p](const char *from) {
            const ProStringList list = p->values(ProVarName(from));
            p->values(ProVarName("TARGET")) = list;
        };
        // TARGET itself keeps its bare name here. For bundle Foo.framework, version 1, name Foo
        // and no location, TARGET_ is Foo.framework/Foo and TARGET_x.y is
        // Foo.framework/Versions/1/Foo.
        if (!empty("COBBLE_BUNDLE")) {
            const ZvString B = first("COBBLE_BUNDLE");
            const ZvString V = first("COBBLE_FRAMEWORK_VERSION");
            const ZvString loc = bundleLocation(first("COBBLE_BUNDLE_LOCATION"));
            values("PRL_TARGET").prepend(ProString(B + latin1("/Versions/") + V + latin1("/Resources/") + T));
            append("TARGET_", B + loc + T);
            if (config("shallow_bundle"))
                append("TARGET_x.y", B + loc + T);
            else
                append("TARGET_x.y", B + latin1("/Versions/") + V + loc + T);
        } else if (config("plugin")) {
            // A plugin's file name carries no version: name foo with extension so gives libfoo.so,
            // or foo.so without the prefix. TARGET_x still gets the major number, but TARGET does
            // not use it.
            const ZvString PN = (config("no_plugin_name_prefix") ? ZvString() : latin1("lib")) + T;
            values("PRL_TARGET").prepend(ProString(PN));
            append("TARGET_x.y.z", PN + dot + EP);
            append("TARGET_x", versionFirst ? PN + dot + M + dot + EP : PN + dot + EP + dot + M);
            setTargetTo("TARGET_x.y.z");
        } else if (!empty("COBBLE_HPUX_SHLIB")) {
            // Here the real file is the one with the major number: name foo and version 2 give
            // libfoo.2 as TARGET and libfoo.sl as TARGET_.
            const ZvString L = latin1("lib") + T;
            values("PRL_TARGET").prepend(ProString(L));
            append("TARGET_", L + latin1(".sl"));
            append("TARGET_x", versionFirst ? latin1("lib") + M + dot + T : L + dot + M);
            setTargetTo("TARGET_x");
        } else {
            const bool aix = !empty("COBBLE_AIX_SHLIB");
            const ZvString L = latin1("lib") + T;
            values("PRL_TARGET").prepend(ProString(L));
            append("TARGET_", aix ? PS + T + dot + ES : L + dot + E);
            // For foo, so and 1.2.3 the longest name is libfoo.1.2.3.so when the version goes
            // first, and libfoo.so.1.2.3 otherwise. The shorter names drop numbers from the right.
            if (versionFirst) {
                append("TARGET_x", L + dot + M + dot + E);
                append("TARGET_x.y", L + dot + M + dot + N + dot + E);
                append("TARGET_x.y.z", L + dot + M + dot + N + dot + P + dot + E);
            } else {
                append("TARGET_x", L + dot + E + dot + M);
                append("TARGET_x.y", L + dot + E + dot + M + dot + N);
                append("TARGET_x.y.z", L + dot + E + dot + M + dot + N + dot + P);
            }
            // AIX is kept out of the unversioned case because its TARGET_ is the archive name,
            // such as libfoo.a, and not a shared object.
            setTargetTo(!aix && config("unversioned_libname") ? "TARGET_" : "TARGET_x.y.z");
        }
    }

    // 3. Shared-object name and link command.
    if (shared) {
        if (!empty("COBBLE_LFLAGS_SONAME")) {
            ZvString soname;
            // The order of the tests matters: a plugin is known by its own file name and a bundle
            // by its versioned path. An ordinary library uses the major-only name, such as
            // libfoo.so.1, so programs linked against 1.2.3 also load 1.3.0.
            if (config("plugin")) {
                soname = first("TARGET");
            } else if (!empty("COBBLE_BUNDLE")) {
                soname = first("TARGET_x.y");
            } else if (config("unversioned_soname")) {
                soname = latin1("lib") + first("COBBLE_ORIG_TARGET") + dot + E;
            } else {
                soname = first("TARGET_x");
            }
            if (!soname.isEmpty()) {
                // The install directory is used only when the target is really installed and has a
                // path. If one of the three conditions fails, COBBLE_SONAME_PREFIX gets its
                // chance.
                if (config("absolute_library_soname") && values("INSTALLS").contains(ProString("target"))
                    && !empty("target.path")) {
                    ZvString dir = Option::fixPathString(first("target.path"), Option::FixEnvVars
                                                                 | Option::FixPathCanonicalize
                                                                 | Option::FixPathToTargetSeparators);
                    if (!dir.endsWith(Option::dirSeparator))
                        dir += Option::dirSeparator;
                    soname.insert(0, dir);
                } else if (!empty("COBBLE_SONAME_PREFIX")) {
                    ZvString prefix = first("COBBLE_SONAME_PREFIX");
                    // A prefix such as @rpath is a token for the dynamic loader and not a
                    // directory, so it must not be canonicalized.
                    if (!prefix.startsWith(ZvChar(u'@')))
                        prefix = Option::fixPathString(prefix, Option::FixPathCanonicalize
                                                               | Option::FixPathToTargetSeparators);
                    if (!prefix.endsWith(Option::dirSeparator))
                        prefix += Option::dirSeparator;
                    soname.insert(0, prefix);
                }
                // Only the name is escaped, and it is joined to the flag without a space:
                // "-Wl,-soname," and libfoo.so.1 form one linker argument.
                const ProString escaped = escapeFilePathValue(ProString(soname));
                ProString &flag = values("COBBLE_LFLAGS_SONAME").first();
                flag = ProString(flag.toString() + escaped.toString());
            }
        }
        // The library is linked under its bare name in the working directory. The shared library
        // rule moves it to its destination afterwards.
        if (empty("COBBLE_LINK_SHLIB_CMD"))
            append("COBBLE_LINK_SHLIB_CMD", latin1("$(LINK) $(LFLAGS) ") + first("COBBLE_LINK_O_FLAG")
                                                    + latin1("$(TARGET) $(OBJECTS) $(LIBS) $(OBJCOMP)"));
    }

    // 4. Compile and link flags by kind of target.
    if (!empty("COBBLE_APP_FLAG") || first("TEMPLATE") == latin1("aux")) {
        appendAll("COBBLE_CFLAGS", "COBBLE_CFLAGS_APP");
        appendAll("COBBLE_CXXFLAGS", "COBBLE_CXXFLAGS_APP");
        appendAll("COBBLE_LFLAGS", "COBBLE_LFLAGS_APP");
    } else if (config("dll")) {
        const bool plugin = config("plugin");
        // Plugins take the shared library compile flags as well as their own, unless the project
        // opts out. Their link flags replace the shared library ones, and the soname is passed
        // only on request.
        if (!(plugin && config("plugin_no_share_shlib_cflags"))) {
            appendAll("COBBLE_CFLAGS", "COBBLE_CFLAGS_SHLIB");
            appendAll("COBBLE_CXXFLAGS", "COBBLE_CXXFLAGS_SHLIB");
        }
        if (plugin) {
            appendAll("COBBLE_CFLAGS", "COBBLE_CFLAGS_PLUGIN");
            appendAll("COBBLE_CXXFLAGS", "COBBLE_CXXFLAGS_PLUGIN");
            appendAll("COBBLE_LFLAGS", "COBBLE_LFLAGS_PLUGIN");
            if (config("plugin_with_soname"))
                appendAll("COBBLE_LFLAGS", "COBBLE_LFLAGS_SONAME");
        } else {
            appendAll("COBBLE_LFLAGS", "COBBLE_LFLAGS_SHLIB");
            // Without COMPAT_VERSION the flag gets major and minor only, so 1.2.3 is announced as
            // compatible with 1.2.
            if (!empty("COBBLE_LFLAGS_COMPAT_VERSION")) {
                if (!empty("COMPAT_VERSION"))
                    append("COBBLE_LFLAGS", first("COBBLE_LFLAGS_COMPAT_VERSION") + first("COMPAT_VERSION"));
                else
                    append("COBBLE_LFLAGS", first("COBBLE_LFLAGS_COMPAT_VERSION") + M + dot + N);
            }
            if (!empty("COBBLE_LFLAGS_VERSION"))
                append("COBBLE_LFLAGS", first("COBBLE_LFLAGS_VERSION") + M + dot + N + dot + P);
            appendAll("COBBLE_LFLAGS", "COBBLE_LFLAGS_SONAME");
        }
    }

    // 5. Compiler-written dependencies.
    if (dependencyInclusion && config("gcc_MD_depends")) {
        // With -MD the compiler writes the headers it read into a dependency file while it
        // compiles.
        append("COBBLE_CFLAGS", latin1("-MD"));
        append("COBBLE_CXXFLAGS", latin1("-MD"));
    }
}
