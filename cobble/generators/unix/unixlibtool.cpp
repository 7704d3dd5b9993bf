// Libtool archives, and the Unix generator's meta-file step that writes
// them with the pkg-config file beside the library meta file.
#include "generators/unix/unixmakefilegenerator.h"

#include "generators/makefilenames.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "io/zvreplacingwriter.h"
#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"

#include <cstdio>

namespace {

// Turns project variables into a libtool archive and ties that step to the writing of the library
// meta file. writePrlBody lets the base class write its body first, then, for lib and aux
// templates, starts the archive and the pkg-config file as the configuration asks.
// writeLibtoolFile gets its path from libtoolFileName, sorts the link flags, builds the whole text
// in memory and hands it to writeListedMetaFile. Failures come back as false and end up in
// m_metaFileFailed and m_writeFailed.
ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// An unset or non-numeric variable counts as 0, so the archive's version fields hold a number in
// either case.
int versionNumber(CobbleProject *p, const char *variable)
{
    bool ok = false;
    const int number = p->firstValue(ProVarName(variable)).toInt(&ok);
    return ok ? number : 0;
}

bool allDigits(const ZvString &text)
{
    // An empty suffix is no version: "libz.so." keeps its trailing dot and the stripping loop
    // stops there.
    if (text.isEmpty())
        return false;
    for (int i = 0; i < text.length(); ++i) {
        if (text.at(i) < ZvChar(u'0') || text.at(i) > ZvChar(u'9'))
            return false;
    }
    return true;
}

// libz.so.1.2 is the shared library libz.so: its version says nothing
// about the name to link.
ZvString withoutSharedLibraryVersion(const ZvString &fileName, const ZvString &sharedExtension)
{
    ZvString name = fileName;
    bool dropped = false;
    for (;;) {
        const int dot = name.lastIndexOf(ZvChar(u'.'));
        if (dot <= 0 || !allDigits(name.mid(dot + 1)))
            break;
        name.truncate(dot);
        dropped = true;
    }
    // The stripped name counts only if the shared extension is what remains. "libfoo.2" shrinks to
    // "libfoo", which does not end in ".so", so the untouched name is returned.
    if (dropped && name.endsWith(ZvChar(u'.') + sharedExtension))
        return name;
    return fileName;
}

// Text inside a single-quoted shell value: a backslash there is literal,
// so names are written as they are and only a quote is closed and reopened.
ZvString quotedValue(ZvString text)
{
    if (text.contains(ZvChar(u'\'')))
        text.replace(ZvChar(u'\''), latin1("'\\''"));
    return text;
}

} // namespace

ZvString UnixMakefileGenerator::libtoolFileName(bool fixPath) const
{
    CobbleProject *p = project();
    ZvString name = joinedValue(ProVarName("TARGET"));
    // The directory goes before the cut at the first dot; otherwise "../out/libfoo.so" would be
    // cut at its leading dots and leave an empty name.
    const int slash = name.lastIndexOf(Option::dirSeparator);
    if (slash != -1)
        name = name.mid(slash + Option::dirSeparator.length());
    const int dot = name.indexOf(ZvChar(u'.'));
    if (dot != -1)
        name = name.left(dot);
    name += Option::libtoolExtension;
    // This directory goes in whether or not fixPath is set; DESTDIR is considered only with
    // fixPath, and only while the name is still relative.
    if (!p->isEmpty(ProVarName("COBBLE_LIBTOOL_DESTDIR")))
        name = p->firstValue(ProVarName("COBBLE_LIBTOOL_DESTDIR")) + Option::dirSeparator + name;
    if (fixPath) {
        // No separator is added here, so DESTDIR has to end with its own.
        if (ZvDir::isRelativePath(name) && !p->isEmpty(ProVarName("DESTDIR")))
            name = p->firstValue(ProVarName("DESTDIR")) + name;
        name = fixifyPath(name, PathFixFromOutput | PathFixToProject, true);
    }
    return name;
}

bool UnixMakefileGenerator::writeLibtoolFile()
{
    CobbleProject *p = project();
    const ZvString fileName = libtoolFileName(true);
    if (Option::debugLevel)
        debugMessage(1, "Writing libtool file %s", fileName.toLatin1().constData());
    makeDirectory(fileInfoCached(fileName).path());
    const ZvString lname = fileName.mid(fileName.lastIndexOf(Option::dirSeparator) + 1);
    // Its comment lines carry the name raw; sourced by sh, a line break in
    // it would run the rest.
    if (zvRefusesLineBreak(lname, fileName, "the library's name"))
        return false;
    const bool plugin = p->isConfigActive(ProString("plugin"));

    // Only the public lists are read; the private ones do not reach the archive's dependencies.
    ProStringList flags = fixedLibFlags(ProVarName("LIBS"));
    flags.append(fixedLibFlags(ProVarName("COBBLE_LIBS")));
    ProStringList libraries;
    ProStringList frameworks;
    for (int i = 0; i < flags.size(); ++i) {
        if (flags.at(i) == "-framework") {
            frameworks.append(flags.at(i));
            // The word after "-framework" is its argument and is taken along, so it cannot land
            // among the libraries. The bound check covers a list that ends in "-framework".
            if (i + 1 < flags.size())
                frameworks.append(flags.at(++i));
        } else {
            libraries.append(flags.at(i));
        }
    }
    ZvString sharedExtension = p->firstValue(ProVarName("COBBLE_EXTENSION_SHLIB")).toString();
    if (sharedExtension.isEmpty())
        sharedExtension = latin1("so");
    ProStringList dependencies;
    for (const ProString &library : libraries) {
        const ZvString entry = library.toString();
        // Anything but an absolute path, such as "-lm" or "-L/opt/lib", passes through in its
        // place, repeats included.
        if (!entry.startsWith(ZvChar(u'/'))) {
            dependencies.append(library);
            continue;
        }
        const ZvFileInfo info(entry);
        const ProString searchPath(latin1("-L") + info.path());
        // A search path is added once, even if the same "-L" word came in as a flag before; "-l"
        // names are not checked for repeats.
        if (!dependencies.contains(searchPath))
            dependencies.append(searchPath);
        const ZvString file = withoutSharedLibraryVersion(info.fileName(), sharedExtension);
        if (file.contains(ZvChar(u'.')) && file.startsWith(latin1("lib"))) {
            // With the extension "so", "/opt/lib/libz.so.1.2" has given "-L/opt/lib" above; its
            // file name becomes "libz.so", then "libz", then "-lz".
            dependencies.append(ProString(latin1("-l") + file.left(file.lastIndexOf(ZvChar(u'.'))).mid(3)));
        } else if (Option::debugLevel) {
            debugMessage(1, "Ignoring dependency library %s", entry.toLatin1().constData());
        }
    }

    // The first non-empty value wins: the explicit libtool directory, then the install path, then
    // the build destination.
    ZvString libDir = p->firstValue(ProVarName("COBBLE_LIBTOOL_LIBDIR")).toString();
    if (libDir.isEmpty())
        libDir = p->firstValue(ProVarName("target.path")).toString();
    if (libDir.isEmpty())
        libDir = p->firstValue(ProVarName("DESTDIR")).toString();
    libDir = Option::fixPathString(libDir, Option::FixPathToTargetSeparators | Option::FixPathCanonicalize);

    // Values get shell quoting only, no make escaping, because sh reads this file and make does
    // not.
    auto rawValue = [this](const char *name) { return quotedValue(joinedValue(ProVarName(name))); };
    ZvByteArray contents;
    {
        // The stream lives in its own block, so it is flushed and gone before contents is handed
        // on.
        ZvTextStream t(&contents, ZvIODevice::WriteOnly);
        t << "# " << lname << " - a libtool library file\n";
        t << "# Generated by cobble/libtool (3.1) (Vela 5.15.8)\n";
        t << "# The name that we can dlopen(3).\n";
        t << "dlname='" << rawValue(plugin ? "TARGET" : "TARGET_x") << "'\n\n";
        t << "# Names of this library.\n";
        t << "library_names='";
        if (plugin) {
            t << rawValue("TARGET");
        } else {
            // Names run from the most to the least versioned; the x.y.z name is left out when
            // COBBLE_HPUX_SHLIB is set.
            if (p->isEmpty(ProVarName("COBBLE_HPUX_SHLIB")))
                t << rawValue("TARGET_x.y.z") << " ";
            t << rawValue("TARGET_x") << " " << rawValue("TARGET_");
        }
        t << "'\n\n";
        t << "# The name of the static archive.\n";
        t << "old_library='" << quotedValue(lname.left(lname.length() - Option::libtoolExtension.length()))
          << ".a'\n\n";
        t << "# Libraries that this one depends upon.\n";
        t << "dependency_libs='" << quotedValue(dependencies.join(ZvChar(u' '))) << "'\n\n";
        if (!frameworks.isEmpty()) {
            t << "# Frameworks that this library depends upon.\n";
            t << "inherited_linker_flags='" << quotedValue(frameworks.join(ZvChar(u' '))) << "'\n\n";
        }
        t << "# Version information for " << lname << "\n";
        // Major and minor fold into one number: version 3.2.1 gives current=32 and revision=1.
        t << "current=" << ZvString::number(10 * versionNumber(p, "VER_MAJ") + versionNumber(p, "VER_MIN")) << "\n";
        t << "age=0\n";
        t << "revision=" << ZvString::number(versionNumber(p, "VER_PAT")) << "\n\n";
        t << "# Is this an already installed library.\ninstalled=yes\n\n";
        t << "# Files to dlopen/dlpreopen.\ndlopen=''\ndlpreopen=''\n\n";
        t << "# Directory that this library needs to be installed in:\n";
        t << "libdir='" << quotedValue(libDir) << "'\n";
        t.flush();
    }

    return writeListedMetaFile(fileName, contents);
}

void UnixMakefileGenerator::writePrlBody(ZvTextStream &t)
{
    MakefileGenerator::writePrlBody(t);
    CobbleProject *p = project();
    const ProString templateName = p->firstValue(ProVarName("TEMPLATE"));
    if (templateName != "lib" && templateName != "aux")
        return;
    // The two files are independent: a failed archive does not keep the pkg-config file from being
    // tried, and either failure sets the same flag.
    if (p->isConfigActive(ProString("create_libtool")) && !writeLibtoolFile())
        m_metaFileFailed = true;
    if (p->isConfigActive(ProString("create_pc")) && !writePkgConfigFile())
        m_metaFileFailed = true;
    // A lost archive or pkg-config file fails the run as a lost meta file does.
    if (m_metaFileFailed)
        m_writeFailed = true;
}
