// The install of the build product itself: the commands of the install set
// "target", with their removals for the uninstall rule.
#include "generators/unix/unixmakefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "text/zvbytearray.h"

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

ZvString targetFixed(const ZvString &path)
{
    return Option::fixPathString(path, Option::FixPathToTargetSeparators | Option::FixPathCanonicalize);
}

// The shell text that names the parent directory of path.
ZvString parentDirectoryText(const ZvString &path)
{
    // The shell runs dirname at install time, after make has expanded variables such as $(TARGET)
    // in the path; the directory could not be cut out reliably here. The path is expected to be
    // escaped already.
    return latin1("\"`dirname ") + path + latin1("`\"");
}

} // namespace

// Returns the commands joined by line end and tab, with no separator before the first, and as a
// side effect appends the matching removals to the set's .uninstall variable. A second call would
// append them again. Sets other than "target" and the subdirs template give an empty text and
// record nothing.
ZvString UnixMakefileGenerator::targetInstallCommands(const ZvString &setName)
{
    CobbleProject *p = project();
    const ProString templateName = p->firstValue(ProVarName("TEMPLATE"));
    if (setName != latin1("target") || templateName == "subdirs")
        return ZvString();
    const bool isAux = templateName == "aux";
    const bool isLib = templateName == "lib";
    const bool isApp = templateName == "app";
    const bool staticLib = p->isConfigActive(ProString("staticlib"));
    const ZvString sep = Option::dirSeparator;
    const ZvString root = installRootPrefix();
    ProStringList &uninstall = p->values(ProVarName(setName + latin1(".uninstall")));

    ZvString text;
    auto appendCommand = [&](const ZvString &command) {
        if (!text.isEmpty())
            text += latin1("\n\t");
        text += command;
    };
    // One separator entry between removals, so the joined rule never holds
    // two in a row nor ends with one.
    auto recordRemoval = [&](const ZvString &command) {
        if (!uninstall.isEmpty())
            uninstall.append(ProString("\n\t"));
        uninstall.append(ProString(command));
    };

    ZvString destDir = p->firstValue(ProVarName("DESTDIR")).toString();
    // An empty DESTDIR stays empty, so the product is then named without any directory.
    if (!destDir.isEmpty() && !destDir.endsWith(sep))
        destDir += sep;
    ZvString targetDir = fixifyPath(p->firstValue(ProVarName("target.path")).toString(), PathFixAbsolute);
    if (!targetDir.endsWith(sep))
        targetDir += sep;

    // A solid bundle is installed by one copy of its whole directory. A sliced one has its binary
    // copied first and its recorded files one by one later.
    enum { NoBundle, SolidBundle, SlicedBundle } bundle = NoBundle;
    ZvString product;
    ZvStringList links;
    if (!p->isEmpty(ProVarName("COBBLE_BUNDLE"))) {
        product = p->firstValue(ProVarName("COBBLE_BUNDLE")).toString();
        bundle = p->isConfigActive(ProString("sliced_bundle")) ? SlicedBundle : SolidBundle;
    } else if (isApp) {
        product = latin1("$(COBBLE_TARGET)");
    } else {
        product = latin1("$(TARGET)");
        // These are the link names of a versioned shared library. Plugins, static libraries and
        // unversioned names have none, and with COBBLE_HPUX_SHLIB set there is just the first.
        if (isLib && !staticLib && !p->isConfigActive(ProString("plugin"))
            && !p->isConfigActive(ProString("unversioned_libname"))) {
            links.append(latin1("$(TARGET0)"));
            if (p->isEmpty(ProVarName("COBBLE_HPUX_SHLIB"))) {
                links.append(latin1("$(TARGET1)"));
                links.append(latin1("$(TARGET2)"));
            }
        }
    }

    for (const ProString &file : p->lookupValues(ProVarName("target.targets"))) {
        const ZvString value = file.toString();
        // Extra files lose their directory: "build/helper" is installed as "helper" directly in
        // the target directory.
        const ZvString destination =
                escapeFilePath(prefixInstallRoot(root, targetDir + value.mid(value.lastIndexOf(ZvChar(u'/')) + 1)));
        appendCommand(latin1("$(ZVINSTALL) ") + escapeFilePath(targetFixed(value)) + ' ' + destination);
        recordRemoval(latin1("-$(DEL_FILE) ") + destination);
    }

    // From here installed names the product as a whole and destination the binary itself. They
    // differ for bundles alone. destination is copied before installed is escaped, so that the
    // inner path can be added and the result escaped once.
    ZvString source = destDir.isEmpty() ? product : targetFixed(destDir + product);
    ZvString installed = prefixInstallRoot(root, fixifyPath(targetDir + product, PathFixAbsolute));
    ZvString destination = installed;
    installed = escapeFilePath(installed);

    if (bundle != NoBundle) {
        ZvString inner;
        if (isLib) {
            // A framework of version 1 gets /Versions/1/$(TARGET), a shallow one /$(TARGET). Other
            // bundles use COBBLE_BUNDLE_LOCATION as the directory of the binary.
            if (!p->isConfigActive(ProString("shallow_bundle")))
                inner += latin1("/Versions/") + p->firstValue(ProVarName("COBBLE_FRAMEWORK_VERSION"));
            inner += latin1("/$(TARGET)");
        } else {
            inner = latin1("/") + p->firstValue(ProVarName("COBBLE_BUNDLE_LOCATION")) + latin1("/$(COBBLE_TARGET)");
        }
        destination += inner;
        // The old bundle is deleted first, so files that have left the bundle do not survive the
        // install. Its source stays the whole directory, while a sliced bundle narrows the source
        // to the binary.
        if (bundle == SolidBundle)
            appendCommand(latin1("$(DEL_FILE) -r ") + installed);
        else
            source += inner;
    }
    source = escapeOutputPath(source);
    destination = escapeFilePath(destination);

    // Held back instead of appended at once, because the rpath step below may put a fresh link in
    // its place. It stays empty for an aux project without a bundle.
    ZvString copy;
    if (bundle == SolidBundle) {
        copy = latin1("$(ZVINSTALL) ") + source + ' ' + installed;
    } else if (isLib && staticLib) {
        copy = latin1("$(ZVINSTALL) ") + source + ' ' + destination;
    } else if (!isAux) {
        if (bundle == SlicedBundle)
            appendCommand(mkdirCommand(parentDirectoryText(destination), false));
        copy = latin1("$(ZVINSTALL_PROGRAM) ") + source + ' ' + destination;
    }

    const ProStringList targetConfig = p->lookupValues(ProVarName("target.CONFIG"));
    // COBBLE_FIX_RPATH corrects the file after the copy, and its "-" lets a failure pass. Failing
    // that, COBBLE_LFLAGS_RPATH links the library anew straight into its destination, with no
    // copy, so the objects must still exist at install time. With neither set, the plain copy is
    // used.
    if (isLib && !staticLib && targetConfig.contains("fix_rpath")) {
        if (!text.isEmpty())
            text += latin1("\n\t");
        if (!p->isEmpty(ProVarName("COBBLE_FIX_RPATH"))) {
            text += copy + latin1("\n\t-") + joinedValue(ProVarName("COBBLE_FIX_RPATH")) + ' ' + destination + ' '
                    + destination;
        } else if (!p->isEmpty(ProVarName("COBBLE_LFLAGS_RPATH"))) {
            // A failed re-link must stop the install: no "-" before it.
            text += latin1("$(LINK) $(LFLAGS) ") + joinedValue(ProVarName("COBBLE_LFLAGS_RPATH")) + targetDir
                    + latin1(" -o ") + destination + latin1(" $(OBJECTS) $(LIBS) $(OBJCOMP)");
        } else {
            text += copy;
        }
    } else if (!copy.isEmpty()) {
        appendCommand(copy);
    }

    // The separators here are added without a check, which holds because a project that is not aux
    // has put its copy or link command into the text by now. Both tools work on the installed
    // file, so they must come after it.
    if (!isAux) {
        if (isLib && staticLib) {
            if (!p->isEmpty(ProVarName("COBBLE_RANLIB")))
                text += latin1("\n\t$(RANLIB) ") + destination;
        } else if (!p->isConfigActive(ProString("debug_info")) && !p->isConfigActive(ProString("nostrip"))
                   && !p->isEmpty(ProVarName("COBBLE_STRIP"))) {
            // The "-" keeps the install going if stripping fails. The flags differ for libraries
            // and applications; other templates get none.
            text += latin1("\n\t-$(STRIP)");
            if (isLib && !p->isEmpty(ProVarName("COBBLE_STRIPFLAGS_LIB")))
                text += ' ' + joinedValue(ProVarName("COBBLE_STRIPFLAGS_LIB"));
            else if (isApp && !p->isEmpty(ProVarName("COBBLE_STRIPFLAGS_APP")))
                text += ' ' + joinedValue(ProVarName("COBBLE_STRIPFLAGS_APP"));
            text += ' ' + destination;
        }
    }

    // The removal mirrors the copy: the whole directory for a solid bundle, otherwise the binary
    // alone.
    if (bundle == SolidBundle)
        recordRemoval(latin1("-$(DEL_FILE) -r ") + installed);
    else if (!isAux)
        recordRemoval(latin1("-$(DEL_FILE) ") + destination);

    if (bundle == SlicedBundle) {
        // Recorded files begin with DESTDIR as the project gives it, so its own length is cut, not
        // that of destDir, which may have gained a separator. With "out/",
        // "out/Demo.app/Contents/Info.plist" becomes "Demo.app/Contents/Info.plist" below the
        // target directory. The list must be complete before this runs; files recorded later would
        // not be installed.
        const int prefixLength = p->firstValue(ProVarName("DESTDIR")).length();
        for (const ProString &file : p->lookupValues(ProVarName("COBBLE_BUNDLED_FILES"))) {
            const ZvString place = file.toString().mid(prefixLength);
            const ZvString fileDestination =
                    escapeFilePath(prefixInstallRoot(root, fixifyPath(targetDir + place, PathFixAbsolute)));
            // Files are copied singly, so each needs its directory made first. The removal may
            // fail, as on a first install.
            appendCommand(mkdirCommand(parentDirectoryText(fileDestination), false) + latin1("\n\t")
                          + latin1("-$(DEL_FILE) ") + fileDestination + latin1("\n\t") + latin1("$(ZVINSTALL) ")
                          + escapeFilePath(file.toString()) + ' ' + fileDestination);
            recordRemoval(latin1("-$(DEL_FILE) ") + fileDestination);
        }
    }

    if (targetMode == TargetUnix || targetMode == TargetMac) {
        for (const ZvString &link : links) {
            const ZvString fixed = targetFixed(destDir + link);
            const ZvString name = fixed.mid(fixed.lastIndexOf(sep) + 1);
            const ZvString linkDestination =
                    escapeFilePath(prefixInstallRoot(root, fixifyPath(targetDir + name, PathFixAbsolute)));
            // The link text is the bare $(TARGET), which lies in the same directory, so the link
            // stays valid when the tree is staged under an install root and moved later.
            text += latin1("\n\t-$(SYMLINK) $(TARGET) ") + linkDestination;
            recordRemoval(latin1("-$(DEL_FILE) ") + linkDestination);
        }
    }

    if (isAux || isLib) {
        struct MetaFile
        {
            const char *replaceRules;
            ZvString name;
        };
        ZvString prlName;
        if (p->isConfigActive(ProString("create_prl")) && !p->isConfigActive(ProString("no_install_prl"))
            && !p->isEmpty(ProVarName("COBBLE_INTERNAL_PRL_FILE")))
            prlName = prlFileName(false);
        // An empty name marks a file that is not to be installed, and the loop passes over it.
        // Each name is paired with the variable holding the replacements for its installed copy.
        const MetaFile metaFiles[] = {
            { "COBBLE_PRL_INSTALL_REPLACE", prlName },
            { "COBBLE_LIBTOOL_INSTALL_REPLACE",
              p->isConfigActive(ProString("create_libtool")) ? libtoolFileName(false) : ZvString() },
            { "COBBLE_PKGCONFIG_INSTALL_REPLACE",
              p->isConfigActive(ProString("create_pc")) ? pkgConfigFileName(false) : ZvString() },
        };
        for (const MetaFile &meta : metaFiles) {
            if (meta.name.isEmpty())
                continue;
            const ZvString metaSource = destDir.isEmpty() ? meta.name : targetFixed(destDir + meta.name);
            const ZvString metaDestination =
                    prefixInstallRoot(root, fixifyPath(targetDir + meta.name, PathFixAbsolute));
            recordRemoval(latin1("-$(DEL_FILE) ") + escapeFilePath(metaDestination));
            const ZvString directory = fileInfoCached(metaDestination).path();
            // For an aux project no earlier command may have made this directory, so it is made
            // before each file.
            if (!directory.isEmpty())
                appendCommand(mkdirCommand(directory, true));
            appendCommand(installMetaFileCommands(ProVarName(meta.replaceRules), metaSource, metaDestination));
        }
    }
    return text;
}
