// The files beside project.pbxproj: the bundle's Info.plist (the user's or
// the specification's template filled in), the shared scheme and the
// workspace settings.
#include "generators/mac/projectbuildermakefilegenerator.h"

#include "generators/unix/unixbundleprefix.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvreplacingwriter.h"
#include "text/zvstringconverter_p.h"

#include <memory>
#include <utility>

namespace {

ZvString l1(const char *text)
{
    return ZvString::fromLatin1(text);
}

ZvString firstOf(CobbleProject *p, const char *name)
{
    return p->firstValue(ProVarName(name)).toString();
}

// Project texts filled into the XML templates: their held bytes read as
// UTF-8 (the first text that is not goes to *invalid), and a name such as
// R&D must not break the document.
ZvString xmlEscaped(const ZvString &heldText, ZvByteArray *invalid)
{
    const ZvByteArray bytes = heldText.toLatin1();
    if (!ZvUtf8::isValidUtf8(bytes.constData(), bytes.size()).isValidUtf8 && invalid->isEmpty())
        *invalid = bytes;
    const ZvString text = ZvString::fromUtf8(bytes);
    ZvString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const ZvChar c = text.at(i);
        switch (c.unicode()) {
        case u'&': result.append(ZvLatin1String("&amp;")); break;
        case u'<': result.append(ZvLatin1String("&lt;")); break;
        case u'>': result.append(ZvLatin1String("&gt;")); break;
        case u'"': result.append(ZvLatin1String("&quot;")); break;
        case u'\'': result.append(ZvLatin1String("&apos;")); break;
        default: result.append(c);
        }
    }
    return result;
}

bool readWholeText(const ZvString &path, ZvString *text)
{
    ZvFile file(path);
    if (!file.open(ZvIODevice::ReadOnly | ZvIODevice::Text))
        return false;
    *text = ZvString::fromUtf8(file.readAll());
    return true;
}

bool writeWholeText(const ZvString &path, const ZvString &text)
{
    ZvReplacingWriter writer(path);
    return writer.write(text.toUtf8());
}

// Whether a write in place could open the file for writing now: a writer
// that writes in place only tries when it commits.
bool openableInPlace(const ZvString &path)
{
    const ZvFileInfo info(path);
    if (info.exists())
        return !info.isDir() && info.isWritable();
    return ZvFileInfo(info.absolutePath()).isWritable();
}

} // namespace

ZvString ProjectBuilderMakefileGenerator::infoPlistFile()
{
    CobbleProject *p = project();
    const bool app = firstOf(p, "TEMPLATE") == ZvLatin1String("app");
    ZvString plist = firstOf(p, "COBBLE_INFO_PLIST");
    if (!plist.isEmpty())
        plist = fixifyPath(plist, PathFixToProject, true);
    if (!plist.isEmpty()) {
        if (fileExists(plist))
            return fixifyPath(plist, PathFixNone, true);
        warnMessage(Option::WarnLogic,
                    "Could not resolve Info.plist: '%s'. Check if COBBLE_INFO_PLIST points to a valid file.",
                    plist.toLatin1().constData());
        return ZvString();
    }
    const ZvString templatePath = fixifyPath(specDirectory() + ZvString(ZvDir::separator()) + l1("Info.plist.")
                                                     + firstOf(p, "TEMPLATE"),
                                             PathFixFromOutput | PathFixToProject, true);
    ZvString text;
    if (!readWholeText(templatePath, &text)) {
        warnMessage(Option::WarnLogic, "Could not open Info.plist: '%s'.", templatePath.toLatin1().constData());
        return ZvString();
    }
    // Each field's held bytes are checked once; the first that is not
    // UTF-8 refuses the run.
    const auto field = [this](const ZvString &text) { return xmlEscaped(text, &m_invalidText); };
    const ZvString icon = firstOf(p, "ICON");
    const int slash = icon.lastIndexOf(Option::dirSeparator);
    text.replace(ZvLatin1String("@ICON@"), field(slash < 0 ? icon : icon.mid(slash + Option::dirSeparator.size())));
    if (app) {
        const ZvString name = firstOf(p, "COBBLE_APPLICATION_BUNDLE_NAME");
        text.replace(ZvLatin1String("@EXECUTABLE@"), field(name.isEmpty() ? firstOf(p, "COBBLE_ORIG_TARGET") : name));
    } else {
        const ZvString name = firstOf(p, "COBBLE_FRAMEWORK_BUNDLE_NAME");
        text.replace(ZvLatin1String("@LIBRARY@"), field(name.isEmpty() ? firstOf(p, "COBBLE_ORIG_TARGET") : name));
    }
    ZvString prefix = firstOf(p, "COBBLE_TARGET_BUNDLE_PREFIX");
    if (prefix.isEmpty())
        prefix = l1(placeholderBundlePrefix);
    text.replace(ZvLatin1String("@BUNDLEIDENTIFIER@"), field(prefix + l1(".${PRODUCT_NAME:rfc1034identifier}")));
    if (!p->isEmpty(ProVarName("VERSION")))
        text.replace(ZvLatin1String("@SHORT_VERSION@"),
                     field(firstOf(p, "VER_MAJ") + l1(".") + firstOf(p, "VER_MIN")));
    const ZvString typeInfo = p->isEmpty(ProVarName("COBBLE_PKGINFO_TYPEINFO"))
            ? l1("????")
            : firstOf(p, "COBBLE_PKGINFO_TYPEINFO").left(4);
    text.replace(ZvLatin1String("@TYPEINFO@"), field(typeInfo));
    const ZvString output = Option::outputDir + l1("/Info.plist");
    // A field that is not UTF-8 refuses the whole run, which keeps this file.
    if (!m_invalidText.isEmpty())
        return l1("Info.plist");
    if (noIO())
        return l1("Info.plist");
    // Prepared beside its place and put there with the helpers, once the
    // whole run is known to be sound: a refused run keeps the old file.
    auto writer = std::make_unique<ZvReplacingWriter>(output);
    if (!writer->prepare(text.toUtf8()) || (writer->writesInPlace() && !openableInPlace(output))) {
        warnMessage(Option::WarnLogic, "Could not write Info.plist: '%s'.", output.toLatin1().constData());
        return ZvString();
    }
    m_infoPlist = std::move(writer);
    m_infoPlistName = output;
    return l1("Info.plist");
}

namespace {

// The bundle's own directories are named by the bundle's path as it is: a
// "$(" of the target's name is no environment reference there.
bool makeBundleDirectory(const ZvString &path)
{
    return ZvFileInfo::exists(path) || ZvDir().mkpath(path);
}

} // namespace

void ProjectBuilderMakefileGenerator::writeScheme()
{
    if (noIO() || !m_bundleFiles)
        return;
    CobbleProject *p = project();
    const ZvString specDir = firstOf(p, "COBBLE_XCODE_SPECDIR");
    const ZvString schemeDir = projectBundleDir + l1("/xcshareddata/xcschemes");
    bool done = false;
    ZvString text;
    const auto field = [this](const ZvString &value) { return xmlEscaped(value, &m_invalidText); };
    if (makeBundleDirectory(schemeDir) && readWholeText(specDir + l1("/default.xcscheme"), &text)) {
        text.replace(ZvLatin1String("@COBBLE_ORIG_TARGET@"), field(firstOf(p, "COBBLE_ORIG_TARGET")));
        text.replace(ZvLatin1String("@TARGET_PBX_KEY@"), field(objectKey(projectBundleDir + l1("COBBLE_PBX_TARGET"))));
        text.replace(ZvLatin1String("@TEST_BUNDLE_PBX_KEY@"), field(objectKey(l1("COBBLE_TEST_BUNDLE_REFERENCE"))));
        text.replace(ZvLatin1String("@COBBLE_RELATIVE_PBX_DIR@"), field(fixifyPath(projectBundleDir, PathFixNone, true)));
        // Named as the product is: a target's directory is no part of it.
        const ZvString schemeFile = schemeDir + Option::dirSeparator
                                    + ZvFileInfo(firstOf(p, "COBBLE_ORIG_TARGET")).fileName() + l1(".xcscheme");
        const ZvString workspaceDir = projectBundleDir + l1("/project.xcworkspace/xcshareddata");
        if (m_invalidText.isEmpty() && writeWholeText(schemeFile, text) && makeBundleDirectory(workspaceDir)) {
            // Copied once and never replaced: the user's own changes stay.
            ZvFile::copy(specDir + Option::dirSeparator + l1("WorkspaceSettings.xcsettings"),
                         workspaceDir + Option::dirSeparator + l1("WorkspaceSettings.xcsettings"));
            done = true;
        }
    }
    if (!done)
        warnMessage(Option::WarnLogic, "Failed to generate schemes in '%s', falling back to Xcode auto-generated schemes",
                    schemeDir.toLocal8Bit().constData());
}
