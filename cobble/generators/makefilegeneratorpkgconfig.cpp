// pkg-config files: a library's description for other build systems,
// written beside the library meta file.
#include "generators/makefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/makefilenames.h"

#include "io/zvdir.h"
#include "io/zvreplacingwriter.h"
#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"

#include <cstdio>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// Takes only the first value of the variable; where a whole list matters, the code below calls
// lookupValues and joins it.
ZvString first(CobbleProject *p, const char *variable)
{
    return p->firstValue(ProVarName(variable)).toString();
}

// myLib gives Mylib.
ZvString capitalized(const ZvString &name)
{
    const ZvString lower = name.toLower();
    return lower.left(1).toUpper() + lower.mid(1);
}

} // namespace

// The project's own COBBLE_PKGCONFIG_PREFIX wins over the VELA_INSTALL_PREFIX property. The
// "prefix=" line, the default directories and the path substitution all take their prefix from
// here, so they agree with each other.
ZvString MakefileGenerator::pkgConfigInstallPrefix() const
{
    CobbleProject *p = project();
    if (!p->isEmpty(ProVarName("COBBLE_PKGCONFIG_PREFIX")))
        return first(p, "COBBLE_PKGCONFIG_PREFIX");
    return p->propertyValue(ProVarName("VELA_INSTALL_PREFIX")).toString();
}

// Rewrites an install path in terms of the file's own variable, so that overriding prefix in
// pkg-config moves the path along. With prefix "/usr", "/usr/lib" becomes "${prefix}/lib", while
// "/opt/lib" comes back unchanged.
ZvString MakefileGenerator::pkgConfigPrefixedPath(const ZvString &path) const
{
    // Every path starts with the empty text: an empty prefix substitutes nothing.
    const ZvString prefix = pkgConfigInstallPrefix();
    if (prefix.isEmpty() || !path.startsWith(prefix))
        return path;
    ZvString result = path;
    result.replace(prefix, latin1("${prefix}"));
    return result;
}

// Builds the name from COBBLE_PKGCONFIG_FILE, or from TARGET when that is empty. Without `fixed`
// the result is only the name and its optional subdirectory; with it, DESTDIR and the path fixing
// are applied too, which is the form the writer needs.
ZvString MakefileGenerator::pkgConfigFileName(bool fixed) const
{
    CobbleProject *p = project();
    ZvString name = first(p, "COBBLE_PKGCONFIG_FILE");
    if (name.isEmpty()) {
        // With "/" as separator, "out/libfoo.1.2" is cut to "libfoo.1.2", then "foo.1.2", then
        // "foo". The directory has to go first, or the "lib" test would look at the start of the
        // path.
        name = first(p, "TARGET");
        const int slash = name.lastIndexOf(Option::dirSeparator);
        if (slash != -1)
            name = name.mid(slash + Option::dirSeparator.length());
        if (name.startsWith(latin1("lib")))
            name = name.mid(3);
        const int dot = name.indexOf(ZvChar(u'.'));
        if (dot != -1)
            name = name.left(dot);
    }
    name += Option::pkgconfigExtension;
    const ZvString subDir = first(p, "COBBLE_PKGCONFIG_DESTDIR");
    if (!subDir.isEmpty())
        name = subDir + (subDir.endsWith(Option::dirSeparator) ? ZvString() : Option::dirSeparator) + name;
    if (fixed) {
        // An absolute name stays out of DESTDIR. For a relative one the two texts are joined as
        // they stand, so DESTDIR has to bring its own trailing separator.
        if (ZvDir::isRelativePath(name) && !p->isEmpty(ProVarName("DESTDIR")))
            name = first(p, "DESTDIR") + name;
        name = fixifyPath(name, PathFixFromOutput | PathFixToProject, true);
    }
    return name;
}

// Renders the whole file into memory, checking values as they are written, and hands it on only if
// none was refused. Returns false for a refused value as well as for a failed write.
bool MakefileGenerator::writePkgConfigFile()
{
    CobbleProject *p = project();
    const ZvString fileName = pkgConfigFileName(true);
    // The directory is made before any value is checked, so it exists even when the file itself is
    // then refused.
    makeDirectory(fileInfoCached(zvHostFileName(fileName)).path());

    const ZvString prefix = pkgConfigInstallPrefix();
    // These two keep their full form. The substituted form is used only for output, because the
    // comparisons with the default directories further down need the real path.
    ZvString libDir = first(p, "COBBLE_PKGCONFIG_LIBDIR");
    if (libDir.isEmpty())
        libDir = prefix + latin1("/lib");
    ZvString includeDir = first(p, "COBBLE_PKGCONFIG_INCDIR");
    if (includeDir.isEmpty())
        includeDir = prefix + latin1("/include");
    const ZvString templateName = first(p, "TEMPLATE");
    const bool frameworkLink = targetMode == TargetMac && p->isConfigActive(ProString("lib_bundle"));
    // The linker searches /Library/Frameworks by itself, so no -F flag is written for it.
    const bool systemFrameworks = libDir == latin1("/Library/Frameworks");

    // Every value goes on a line of its own: one with a line break would add
    // lines (a "Cflags:" of its choosing) that pkg-config reads.
    bool refused = false;
    // Passes the text through so it can sit inside a stream expression. The call stands left of
    // the "||" so that it runs for each value, even after an earlier refusal. The reference may
    // point to a temporary and is good only until the end of the statement.
    auto checked = [&](const ZvString &text, const char *what) -> const ZvString & {
        refused = zvRefusesLineBreak(text, fileName, what) || refused;
        return text;
    };
    ZvByteArray contents;
    {
        // The inner scope ends the stream's life before the buffer is handed to the writer.
        ZvTextStream t(&contents, ZvIODevice::WriteOnly);
        t << "prefix=" << checked(prefix, "the prefix") << "\n";
        // The literal text "${prefix}" goes into the file, for pkg-config to expand when it reads
        // it.
        t << "exec_prefix=${prefix}\n";
        t << "libdir=" << checked(pkgConfigPrefixedPath(libDir), "the library directory") << "\n";
        t << "includedir=" << checked(pkgConfigPrefixedPath(includeDir), "the include directory") << "\n";
        t << "\n";

        // Each entry names a group: its ".name" gives the variable's name, and its ".value" or
        // ".variable" gives the contents.
        for (const ProString &entry : p->lookupValues(ProVarName("COBBLE_PKGCONFIG_VARIABLES"))) {
            const ZvString name = p->firstValue(ProVarName(entry + ".name")).toString();
            ZvString value = p->lookupValues(ProVarName(entry + ".value")).join(ZvChar(u' '));
            if (value.isEmpty()) {
                ZvStringList parts;
                // Used only without a direct value: ".variable" lists other project variables,
                // whose values are collected as paths and get the prefix substitution. A direct
                // ".value" is written as given.
                for (const ProString &variable : p->lookupValues(ProVarName(entry + ".variable")))
                    for (const ProString &v : p->lookupValues(ProVarName(variable)))
                        parts.append(pkgConfigPrefixedPath(v.toString()));
                value = parts.join(ZvChar(u' '));
            }
            // Half an entry would give a line such as "=value" or "name=", so it is left out.
            if (name.isEmpty() || value.isEmpty())
                continue;
            t << checked(name, "a variable's name") << "=" << checked(value, "a variable's value") << "\n";
        }
        t << "\n";

        const ZvString origTarget = capitalized(first(p, "COBBLE_ORIG_TARGET"));
        ZvString packageName = first(p, "COBBLE_PKGCONFIG_NAME");
        if (packageName.isEmpty())
            packageName = origTarget;
        t << "Name: " << checked(packageName, "the package's name") << "\n";
        ZvString description = p->lookupValues(ProVarName("COBBLE_PKGCONFIG_DESCRIPTION")).join(ZvChar(u' '));
        // The default is built from the package name and the template: "Mylib" becomes "Mylib
        // Library", or "Mylib Plugin" with the plugin setting, and "Mylib Application" for an app.
        // Other templates get the bare name.
        if (description.isEmpty()) {
            description = packageName.isEmpty() ? origTarget : packageName;
            if (templateName == latin1("lib"))
                description += p->isConfigActive(ProString("plugin")) ? latin1(" Plugin") : latin1(" Library");
            else if (templateName == latin1("app"))
                description += latin1(" Application");
        }
        t << "Description: " << checked(description, "the description") << "\n";
        ZvString version = first(p, "COBBLE_PKGCONFIG_VERSION");
        if (version.isEmpty())
            version = first(p, "VERSION");
        if (!version.isEmpty())
            t << "Version: " << checked(version, "the version") << "\n";

        // Other templates offer nothing to link against, so they get no Libs line.
        if (templateName == latin1("lib")) {
            t << "Libs: ";
            ZvString argument;
            if (frameworkLink) {
                if (!systemFrameworks)
                    t << "-F${libdir} ";
                ZvString bundle = first(p, "COBBLE_FRAMEWORK_BUNDLE_NAME");
                if (bundle.isEmpty())
                    bundle = first(p, "TARGET");
                // "-framework" takes the bare name: "Foo.framework" is cut to "Foo".
                const int suffix = bundle.lastIndexOf(latin1(".framework"));
                if (suffix != -1)
                    bundle = bundle.left(suffix);
                // Written outside the quoted argument, since quoting the flag and the name
                // together would make them one word for the shell.
                t << "-framework ";
                argument = bundle;
            } else {
                if (!p->lookupValues(ProVarName("COBBLE_DEFAULT_LIBDIRS")).contains(libDir))
                    t << "-L${libdir} ";
                // A shared library's version extension is part of the name to link: "foo" with
                // extension "5" gives "-lfoo5".
                argument = latin1("-l") + first(p, "COBBLE_ORIG_TARGET");
                if (p->isConfigActive(ProString("shared")))
                    argument += first(p, "TARGET_VERSION_EXT");
            }
            t << shellQuote(checked(argument, "the library's name")) << " \n";
            // A static library does not carry its own dependencies along, so whoever links it
            // statically needs these flags as well.
            if (p->isConfigActive(ProString("staticlib"))) {
                t << "Libs.private:";
                for (const char *variable :
                     { "LIBS", "LIBS_PRIVATE", "COBBLE_LIBS", "COBBLE_LIBS_PRIVATE", "COBBLE_LFLAGS_THREAD" })
                    t << " " << checked(fixedLibFlags(ProVarName(variable)).join(ZvChar(u' ')), "a library flag");
                t << "\n";
            }
        }

        // Each join is given a closing space, which keeps the three groups and the flags after
        // them apart. Defines A and B are written as "-DA -DB ".
        t << "Cflags: "
          << checked(joinValues(p->lookupValues(ProVarName("PRL_EXPORT_DEFINES")), latin1("-D"), latin1(" -D"),
                                latin1(" ")),
                     "a define")
          << checked(joinValues(p->lookupValues(ProVarName("PRL_EXPORT_CXXFLAGS")), ZvString(), latin1(" "), latin1(" ")),
                     "a compiler flag")
          << checked(joinValues(p->lookupValues(ProVarName("COBBLE_PKGCONFIG_CFLAGS")), ZvString(), latin1(" "),
                                latin1(" ")),
                     "a compiler flag");
        // Compared by the full path, not the "${prefix}" form, because the list holds plain
        // directories. A default directory needs no flag.
        if (!p->lookupValues(ProVarName("COBBLE_DEFAULT_INCDIRS")).contains(includeDir))
            t << "-I${includedir}";
        if (frameworkLink && !systemFrameworks)
            t << " -F${libdir}";
        t << "\n";
        if (!p->isEmpty(ProVarName("COBBLE_PKGCONFIG_REQUIRES")))
            t << "Requires: "
              << checked(p->lookupValues(ProVarName("COBBLE_PKGCONFIG_REQUIRES")).join(ZvChar(u' ')), "a requirement")
              << "\n";
        t << "\n";
        t.flush();
    }
    // Tested only after all values have been through the check, so one run reports each bad value
    // rather than just the first.
    if (refused)
        return false;
    return writeListedMetaFile(fileName, contents);
}

// The libtool archive and the pkg-config file: replaced whole, then listed
// among the files "all" depends on and "distclean" removes.
bool MakefileGenerator::writeListedMetaFile(const ZvString &fileName, const ZvByteArray &contents)
{
    // The name has the target's separators: the file system knows it by its
    // local form.
    ZvReplacingWriter writer(zvHostFileName(fileName));
    // On failure nothing is added to the lists below, so the makefile does not come to depend on a
    // file that was not produced.
    if (!writer.write(contents)) {
        std::fprintf(stderr, "Failure to write file: %s: %s\n", fileName.toLatin1().constData(),
                     writer.errorString().toLatin1().constData());
        return false;
    }
    // The makefile gets the fixed-up target form of the name, not the host form used for writing.
    const ProString listed(fixifyPath(fileName, PathFixNone, true));
    project()->values(ProVarName("ALL_DEPS")).append(listed);
    project()->values(ProVarName("COBBLE_DISTCLEAN")).append(listed);
    return true;
}
