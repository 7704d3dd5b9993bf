// Bundle rules: the fixed files of an application bundle, plugin bundle or
// framework (PkgInfo, resource file, Info.plist, icon, data files and the
// version links), each a rule of its own and each recorded as a bundle file.
#include "generators/unix/unixmakefilegenerator.h"

#include "generators/unix/unixbundleprefix.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvfile.h"
#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"
#include "tools/zvmap.h"

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// Unlike the helper of the install code, this one also expands environment variables, since bundle
// data paths are taken straight from project values.
ZvString fixedBundlePath(const ZvString &path)
{
    return Option::fixPathString(path, Option::FixEnvVars | Option::FixPathCanonicalize
                                               | Option::FixPathToTargetSeparators);
}

// One sed argument replacing a placeholder.
ZvString sedArgument(const char *placeholder, const ZvString &value)
{
    // The placeholder argument brings its own opening, such as -e "s,@ICON@, and this adds the
    // value and the closing part: with demo.icns the result is -e "s,@ICON@,demo.icns,g" and a
    // blank. Commas delimit the sed expression, so a value may hold slashes. The trailing blank
    // lets arguments be strung together with nothing between them.
    return latin1(placeholder) + value + latin1(",g\" ");
}

} // namespace

// Writes one makefile rule per bundle file and records each rule's target through addBundleFile.
// The links are gathered while the Info.plist and the data entries are handled, and written last.
// Without COBBLE_BUNDLE nothing is written or recorded.
void UnixMakefileGenerator::writeBundleRules(ZvTextStream &t)
{
    CobbleProject *p = project();
    auto first = [p](const char *variable) { return p->firstValue(ProVarName(variable)).toString(); };
    auto var = [this](const char *variable) { return joinedValue(ProVarName(variable)); };
    if (p->isEmpty(ProVarName("COBBLE_BUNDLE")))
        return;
    const ZvString sep = Option::dirSeparator;
    // DESTDIR is joined without a separator, so it must bring its own: "out/" and "Demo.app" give
    // "out/Demo.app/". The trailing slash is relied on below, where inner paths are appended
    // directly.
    const ZvString bundleRoot = first("DESTDIR") + first("COBBLE_BUNDLE") + latin1("/");
    // A bundled library that is not a plugin. It decides the plist's directory, the names put into
    // it and whether a Resources link is made.
    const bool isFramework = first("TEMPLATE") == latin1("lib") && !p->isConfigActive(ProString("plugin"))
            && p->isConfigActive(ProString("lib_bundle"));
    const bool isShallow = p->isConfigActive(ProString("shallow_bundle"));
    const ZvString typeInfo =
            p->isEmpty(ProVarName("COBBLE_PKGINFO_TYPEINFO")) ? latin1("????") : first("COBBLE_PKGINFO_TYPEINFO").left(4);
    // Maps the path of a link inside the bundle to the text the link points to. As the path is the
    // key, several data entries below the same first directory end in one link rule, not in
    // duplicates.
    ZvMap<ZvString, ZvString> symlinks;
    // COBBLE_BUNDLED_FILES is what the install of a sliced bundle walks to copy the files one by
    // one, so a rule written without this call would leave its file out of that install. ALL_DEPS
    // gets the same name.
    auto addBundleFile = [p](const ZvString &file) {
        p->values(ProVarName("COBBLE_BUNDLED_FILES")).append(ProString(file));
        p->values(ProVarName("ALL_DEPS")).append(ProString(file));
    };

    if (!first("COBBLE_PKGINFO").isEmpty()) {
        const ZvString pkgInfo = first("COBBLE_PKGINFO");
        addBundleFile(pkgInfo);
        t << escapeDependencyPath(pkgInfo) << ": \n\t" << mkdirCommand(bundleRoot + latin1("Contents"), true) << "\n\t"
          << "@$(DEL_FILE) " << escapeFilePath(pkgInfo) << "\n\t"
          << "@echo \"APPL" << typeInfo << "\" > " << escapeFilePath(pkgInfo) << Vela::endl;
    }

    // The resource file is just touched: if it is absent, the rule creates it empty.
    if (!first("COBBLE_BUNDLE_RESOURCE_FILE").isEmpty()) {
        const ZvString resource = first("COBBLE_BUNDLE_RESOURCE_FILE");
        addBundleFile(resource);
        t << escapeDependencyPath(resource) << ": \n\t"
          << mkdirCommand(bundleRoot + latin1("Contents/Resources"), true) << "\n\t"
          << "@touch " << escapeFilePath(resource) << "\n\t\n";
    }

    // The icon rule and the framework's Resources link are nested in this block, so no_plist, or a
    // template that cannot be found, drops them as well.
    if (!p->isConfigActive(ProString("no_plist"))) {
        ZvString plistTemplate;
        bool resolved = true;
        const ZvString given = first("COBBLE_INFO_PLIST");
        if (given.isEmpty()) {
            // With no template named by the project, the one of the spec directory is chosen by
            // TEMPLATE, for example Info.plist.app or Info.plist.lib.
            plistTemplate = escapeFilePath(specDirectory() + latin1("/Info.plist.") + first("TEMPLATE"));
        } else if (fileInfoCached(Option::fixPathString(given, Option::FixEnvVars | Option::FixPathCanonicalize
                                                                       | Option::FixPathToNormalSeparators))
                           .exists()) {
            plistTemplate = escapeFilePath(fixifyPath(given, PathFixNone, true));
        } else {
            // A wrong template path gives a warning and no plist rule; the remaining bundle rules
            // are still written.
            warnMessage(Option::WarnLogic,
                        "Could not resolve Info.plist: '%s'. Check if COBBLE_INFO_PLIST points to a valid file.",
                        given.toLatin1().constData());
            resolved = false;
        }
        if (resolved) {
            ZvString out = bundleRoot;
            // A framework of version 1 gets Versions/1/Resources/Info.plist, other bundles
            // Contents/Info.plist, and a shallow bundle has the file right at its root.
            if (!isShallow)
                out += isFramework ? latin1("Versions/") + first("COBBLE_FRAMEWORK_VERSION") + latin1("/Resources/")
                                   : latin1("Contents/");
            out += latin1("Info.plist");
            addBundleFile(out);
            const int lastSep = out.lastIndexOf(sep);
            const ZvString dir = lastSep == -1 ? ZvString() : out.left(lastSep);
            t << escapeDependencyPath(out) << ": \n\t";
            if (!dir.isEmpty())
                t << mkdirCommand(dir, true) << "\n\t";

            // Holds the sed arguments that frameworks and other bundles share; each branch below
            // adds its names and then the template file.
            ZvString common;
            // Without VERSION no arguments are added for the version placeholders, so they stay in
            // the output as the template has them. With parts 1, 2 and 3 the short version is 1.2
            // and the full one 1.2.3.
            if (!p->isEmpty(ProVarName("VERSION"))) {
                const ZvString shortVersion = first("VER_MAJ") + latin1(".") + first("VER_MIN");
                const ZvString fullVersion = shortVersion + latin1(".") + first("VER_PAT");
                common += sedArgument("-e \"s,@SHORT_VERSION@,", shortVersion);
                // The dollar passes through two readers before sed: make turns $$ into $, and the
                // backslash then keeps the shell from expanding ${...} inside the double quotes.
                // Drop either one and sed no longer gets the literal placeholder.
                common += sedArgument("-e \"s,\\$${COBBLE_SHORT_VERSION},", shortVersion);
                common += sedArgument("-e \"s,@FULL_VERSION@,", fullVersion);
                common += sedArgument("-e \"s,\\$${COBBLE_FULL_VERSION},", fullVersion);
            }
            common += sedArgument("-e \"s,@TYPEINFO@,", typeInfo);
            common += sedArgument("-e \"s,\\$${COBBLE_PKGINFO_TYPEINFO},", typeInfo);

            ZvString prefix = first("COBBLE_TARGET_BUNDLE_PREFIX");
            if (prefix.isEmpty())
                prefix = latin1(placeholderBundlePrefix);
            // A dot is added between prefix and bundle name below, so one that ends the prefix is
            // taken off first: "org.demo." and "org.demo" both lead to "org.demo.Name".
            if (prefix.endsWith(ZvChar(u'.')))
                prefix.chop(1);
            ZvString identifier = prefix + latin1(".") + var("COBBLE_BUNDLE");
            if (identifier.endsWith(latin1(".app")))
                identifier.chop(4);
            if (identifier.endsWith(latin1(".framework")))
                identifier.chop(10);
            // Characters other than ASCII letters, digits, "-" and "." become "-", so "org.demo.My
            // App_2" turns into "org.demo.My-App-2". One character replaces one, so the length and
            // the index stay right while the loop runs.
            for (int i = 0; i < identifier.length(); ++i) {
                const char16_t c = identifier.at(i).unicode();
                const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                        || c == u'-' || c == u'.';
                if (!kept)
                    identifier.replace(i, 1, latin1("-"));
            }
            common += sedArgument("-e \"s,@BUNDLEIDENTIFIER@,", identifier);
            common += sedArgument("-e \"s,\\$${PRODUCT_BUNDLE_IDENTIFIER},", identifier);
            // The deployment targets are passed even when unset; an empty value makes sed delete
            // the placeholder.
            common += sedArgument("-e \"s,\\$${MACOSX_DEPLOYMENT_TARGET},", first("COBBLE_MACOSX_DEPLOYMENT_TARGET"));
            common += sedArgument("-e \"s,\\$${IPHONEOS_DEPLOYMENT_TARGET},", first("COBBLE_IPHONEOS_DEPLOYMENT_TARGET"));
            common += sedArgument("-e \"s,\\$${TVOS_DEPLOYMENT_TARGET},", first("COBBLE_TVOS_DEPLOYMENT_TARGET"));
            common += sedArgument("-e \"s,\\$${WATCHOS_DEPLOYMENT_TARGET},", first("COBBLE_WATCHOS_DEPLOYMENT_TARGET"));

            if (isFramework) {
                ZvString name = var("COBBLE_FRAMEWORK_BUNDLE_NAME");
                if (name.isEmpty())
                    name = var("COBBLE_ORIG_TARGET");
                // Resources at the framework's root leads through Versions/Current, so it follows
                // whichever version Current names. A shallow framework has no version directories
                // and needs no link.
                if (!isShallow)
                    symlinks.insert(bundleRoot + latin1("Resources"), latin1("Versions/Current/Resources"));
                t << "@$(DEL_FILE) " << escapeFilePath(out) << "\n\t"
                  << "@sed " << common << sedArgument("-e \"s,@LIBRARY@,", name)
                  << sedArgument("-e \"s,\\$${EXECUTABLE_NAME},", name) << sedArgument("-e \"s,@TYPEINFO@,", typeInfo)
                  << sedArgument("-e \"s,\\$${COBBLE_PKGINFO_TYPEINFO},", typeInfo) << plistTemplate << " >"
                  << escapeFilePath(out) << Vela::endl;
            } else {
                // Both names fall back to COBBLE_ORIG_TARGET, each on its own. Both are needed
                // whatever the template, because @EXECUTABLE@ takes the application name and
                // @LIBRARY@ the plugin name.
                ZvString application = var("COBBLE_APPLICATION_BUNDLE_NAME");
                if (application.isEmpty())
                    application = var("COBBLE_ORIG_TARGET");
                ZvString plugin = var("COBBLE_PLUGIN_BUNDLE_NAME");
                if (plugin.isEmpty())
                    plugin = var("COBBLE_ORIG_TARGET");
                // The executable of an application bundle is the application;
                // of a plugin bundle, the plugin.
                const ZvString executable = first("TEMPLATE") == latin1("app") ? application : plugin;
                const ZvString icon = fixifyPath(var("ICON"), PathFixNone, true);
                // The part after the last separator; with none found, -1 + 1 is 0 and the whole
                // text is kept. "art/demo.icns" gives "demo.icns", used both in the plist and as
                // the name of the copied icon.
                const ZvString iconName = icon.mid(icon.lastIndexOf(sep) + 1);
                t << "@$(DEL_FILE) " << escapeFilePath(out) << "\n\t"
                  << "@sed " << common << sedArgument("-e \"s,@ICON@,", iconName)
                  << sedArgument("-e \"s,\\$${ASSETCATALOG_COMPILER_APPICON_NAME},", iconName)
                  << sedArgument("-e \"s,@EXECUTABLE@,", application) << sedArgument("-e \"s,@LIBRARY@,", plugin)
                  << sedArgument("-e \"s,\\$${EXECUTABLE_NAME},", executable)
                  << sedArgument("-e \"s,@TYPEINFO@,", typeInfo)
                  << sedArgument("-e \"s,\\$${COBBLE_PKGINFO_TYPEINFO},", typeInfo) << plistTemplate << " >"
                  << escapeFilePath(out) << Vela::endl;
                if (!p->isEmpty(ProVarName("ICON"))) {
                    const ZvString iconDir = bundleRoot + latin1("Contents/Resources/");
                    const ZvString iconPath = iconDir + iconName;
                    addBundleFile(iconPath);
                    t << escapeDependencyPath(iconPath) << ": " << escapeDependencyPath(icon) << "\n\t"
                      << mkdirCommand(iconDir, true) << "\n\t"
                      << "@$(DEL_FILE) " << escapeFilePath(iconPath) << "\n\t"
                      << "@$(COPY_FILE) " << escapeFilePath(icon) << " " << escapeFilePath(iconPath) << Vela::endl;
                }
            }
        }
    }

    // Each entry is the stem of three variables: .files lists what to copy, .path the directory
    // within the bundle, and .version, if set, the directory that holds the versions.
    for (const ProString &entry : p->lookupValues(ProVarName("COBBLE_BUNDLE_DATA"))) {
        const ProVarName filesVariable(entry + ".files");
        const ProVarName pathVariable(entry + ".path");
        const ProVarName versionVariable(entry + ".version");
        ZvString path = bundleRoot;
        // Take version "Versions", framework version 1 and path "Headers/private". The files go to
        // Versions/1/Headers/private, while the link Headers at the root points to
        // Versions/Current/Headers. The link covers the first path part alone, hence the cut at
        // the slash.
        if (!isShallow && !p->isEmpty(versionVariable)) {
            const ZvString versionFirst = p->firstValue(versionVariable).toString();
            const ZvString version = versionFirst + latin1("/") + first("COBBLE_FRAMEWORK_VERSION") + latin1("/");
            ZvString name = p->firstValue(pathVariable).toString();
            const int slash = name.indexOf(ZvChar(u'/'));
            if (slash > 0)
                name = name.left(slash);
            symlinks.insert(fixedBundlePath(bundleRoot + name), versionFirst + latin1("/Current/") + name);
            path += version;
        }
        path += p->firstValue(pathVariable).toString();
        path = fixedBundlePath(path);
        for (const ProString &value : p->lookupValues(filesVariable)) {
            const ZvString fn = value.toString();
            const ZvString absolute = fixifyPath(fn, PathFixAbsolute, true);
            // The check is made while the makefile is being written. A file that is not there yet,
            // for instance one the build makes, is resolved with PathFixFromOutput instead.
            const ZvString source = ZvFile::exists(absolute) ? fixifyPath(fn, PathFixNone, true)
                                                             : fixifyPath(fn, PathFixFromOutput, true);
            const ZvString destination = path + sep + fn.mid(fn.lastIndexOf(ZvChar(u'/')) + 1);
            addBundleFile(destination);
            t << escapeDependencyPath(destination) << ": " << escapeDependencyPath(source) << "\n\t"
              << mkdirCommand(path, true) << "\n\t";
            // A directory is removed recursively before the copy, so files dropped from the source
            // do not linger and the copy does not land inside the old directory.
            if (fileInfoCached(absolute).isDir())
                t << "@$(DEL_FILE) -r " << escapeFilePath(destination) << "\n\t" << "@$(COPY_DIR) ";
            else
                t << "@$(DEL_FILE) " << escapeFilePath(destination) << "\n\t" << "@$(COPY_FILE) ";
            t << escapeFilePath(source) << " " << escapeFilePath(destination) << Vela::endl;
        }
    }

    // Both places that fill the map require a bundle that is not shallow, so a shallow one writes
    // neither these links nor Versions/Current.
    if (!symlinks.isEmpty()) {
        for (auto it = symlinks.constBegin(); it != symlinks.constEnd(); ++it) {
            addBundleFile(it.key());
            // The link command is given the bundle directory, not the key, and the link takes its
            // name from the last part of the value. Key and value must therefore end in the same
            // name, as Resources and Versions/Current/Resources do, or the rule would not make its
            // own target.
            t << escapeDependencyPath(it.key()) << ":\n\t" << mkdirCommand(bundleRoot, true) << "\n\t"
              << "@$(SYMLINK) " << escapeFilePath(it.value()) << " " << escapeFilePath(bundleRoot) << Vela::endl;
        }
        if (!isShallow) {
            const ZvString current = bundleRoot + latin1("Versions/Current");
            addBundleFile(current);
            // Depending on the makefile renews the link when a changed framework version has led
            // to a new makefile. The old link goes first, because linking onto a link to a
            // directory would put the new one inside that directory. The "-" lets the removal
            // fail.
            t << escapeDependencyPath(current) << ": $(MAKEFILE)\n\t" << mkdirCommand(bundleRoot + latin1("Versions"), true)
              << "\n\t" << "@-$(DEL_FILE) " << escapeDependencyPath(current) << "\n\t"
              << "@$(SYMLINK) " << first("COBBLE_FRAMEWORK_VERSION") << " " << escapeDependencyPath(current)
              << Vela::endl;
        }
    }
}
