// The generator's own operations: the output name inside the bundle, the
// choice of writer, and the head and end of project.pbxproj.
#include "generators/mac/projectbuildermakefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvfilesystemengine_p.h"
#include "io/zvreplacingwriter.h"
#include "io/zvsettings.h"
#include "serialization/zvtextstream.h"
#include "text/zvascii_p.h"

#include <algorithm>
#include <cstdio>

namespace {

// The Xcode preferences of the user's home directory; a file that is
// missing or in another format gives no teams.
class PreferencesTeamSource : public ZvProvisioningTeamSource
{
public:
    ZvList<ZvVariantMap> teams() override
    {
        ZvList<ZvVariantMap> result;
        ZvSettings settings(ZvDir::homePath() + ZvString::fromLatin1("/Library/Preferences/com.apple.dt.Xcode.plist"),
                            ZvSettings::DefaultFormat);
        const ZvVariantMap accounts = settings.value(ZvString::fromLatin1("IDEProvisioningTeams")).toMap();
        for (auto it = accounts.constBegin(); it != accounts.constEnd(); ++it) {
            ZvVariantMap team = it.value().toMap();
            team.insert(ZvString::fromLatin1("emailAddress"), ZvVariant(it.key()));
            result.append(team);
        }
        return result;
    }
};

} // namespace

ProjectBuilderMakefileGenerator::ProjectBuilderMakefileGenerator()
    : m_teamSource(std::make_unique<PreferencesTeamSource>())
{
}

ProjectBuilderMakefileGenerator::~ProjectBuilderMakefileGenerator() = default;

void ProjectBuilderMakefileGenerator::setProvisioningTeamSource(std::unique_ptr<ZvProvisioningTeamSource> source)
{
    m_teamSource = std::move(source);
}

ZvList<ZvVariantMap> ProjectBuilderMakefileGenerator::provisioningTeams()
{
    ZvList<ZvVariantMap> teams = m_teamSource ? m_teamSource->teams() : ZvList<ZvVariantMap>();
    // Stable, so that equal inputs give equal projects.
    std::stable_sort(teams.begin(), teams.end(), provisioningTeamLess);
    return teams;
}

bool ProjectBuilderMakefileGenerator::skipsOutputDirCreation(const ProVarName &variable) const
{
    return variable == ProVarName("OBJECTS_DIR");
}

bool ProjectBuilderMakefileGenerator::wantsDependencies()
{
    return helperMakefileMode && UnixMakefileGenerator::wantsDependencies();
}

bool ProjectBuilderMakefileGenerator::write()
{
    m_projectWritten = false;
    const bool ok = UnixMakefileGenerator::write();
    m_stagedHelpers.clear();
    m_infoPlist.reset();
    // No project written (refused, failed or kept): nothing of the run is
    // left behind, not even the bundle directory it made for it.
    if (!ok || !m_projectWritten) {
        if (!ok)
            discardOutputFile();
        removeMadeDirectories();
    }
    return ok;
}

bool ProjectBuilderMakefileGenerator::writeMakefile(ZvTextStream &t)
{
    helperMakefileMode = false;
    m_infoPlist.reset();
    CobbleProject *p = project();
    if (!p->isEmpty(ProVarName("COBBLE_FAILED_REQUIREMENTS"))) {
        std::fprintf(stderr, "Project file not generated because all requirements not met:\n\t%s\n",
                     joinedValue(ProVarName("COBBLE_FAILED_REQUIREMENTS")).toLatin1().constData());
        // As the message says: the old project stays.
        discardOutputFile();
        return true;
    }
    ProStringList &makefile = p->values(ProVarName("MAKEFILE"));
    makefile.clear();
    makefile.append(ProString(ZvString::fromLatin1("Makefile")));
    const ZvString templ = p->firstValue(ProVarName("TEMPLATE")).toString();
    const bool project = templ == ZvLatin1String("app") || templ == ZvLatin1String("lib");
    if (!project && templ != ZvLatin1String("subdirs"))
        return false;
    m_readableKeys = p->isConfigActive(ZvString::fromLatin1("no_pb_munge_key")) ? KeysReadable : KeysHashed;
    m_stagedHelpers.clear();
    m_invalidText.clear();
    // The text is made whole first, each unit one byte: names hold their
    // files' bytes, which are read as UTF-8 before anything is replaced.
    ZvByteArray text;
    bool written;
    {
        ZvTextStream body(&text, ZvIODevice::WriteOnly);
        body.setCodec("ISO-8859-1");
        written = project ? writeProjectFile(body) : writeSubdirsProject(body);
        body.flush();
    }
    m_readableKeys = KeysUnknown;
    if (!written)
        return false;
    text = utf8FromHeldBytes(text, &m_invalidText);
    if (!m_invalidText.isEmpty()) {
        std::fprintf(stderr, "Cannot write %s: \"%s\" is not valid UTF-8\n",
                     ZvDir::toNativeSeparators(Option::output.fileName()).toLocal8Bit().constData(),
                     VelaPrivate::escapedNonAscii(m_invalidText).constData());
        m_stagedHelpers.clear();
        m_infoPlist.reset();
        m_writeFailed = true;
        discardOutputFile();
        return true;
    }
    // A value refused for its place in the project or a helper: nothing
    // is written.
    if (zvMakeRefusalCount() != m_refusalsAtStart) {
        m_stagedHelpers.clear();
        m_infoPlist.reset();
        discardOutputFile();
        return true;
    }
    // A helper that cannot be written fails the run and keeps the old
    // project: Xcode's make would fail on it at every build.
    if (!writeStagedFiles()) {
        discardOutputFile();
        return true;
    }
    t.flush();
    if (t.device()->write(text) != text.size())
        m_writeFailed = true;
    m_projectWritten = true;
    if (project)
        writeScheme();
    return true;
}

ZvString ProjectBuilderMakefileGenerator::bundleBaseName() const
{
    CobbleProject *p = project();
    if (p->firstValue(ProVarName("TEMPLATE")).toString() == ZvLatin1String("subdirs")
        || p->isEmpty(ProVarName("COBBLE_ORIG_TARGET"))) {
        const ZvString base = ZvFileInfo(p->projectFile).fileName();
        const int dot = base.indexOf(ZvChar(u'.'));
        return dot < 0 ? base : base.left(dot);
    }
    return p->firstValue(ProVarName("COBBLE_ORIG_TARGET")).toString();
}

bool ProjectBuilderMakefileGenerator::openOutputFile(ZvFile &file, const ZvString &buildName)
{
    ZvString name = file.fileName();
    ZV_ASSERT_X(ZvDir::isRelativePath(name), "ProjectBuilderMakefileGenerator",
                "runCobble() should have normalized the filename and made it relative");
    const ZvFileInfo info = fileInfoCached(name);
    if (info.suffix() != ZvLatin1String("pbxproj")) {
        if (name.endsWith(ZvString::fromLatin1(".xcodeproj"))) {
            name.append(ZvChar(u'/'));
        } else {
            if (info.fileName().isEmpty())
                name.append(bundleBaseName());
            name.append(ZvLatin1String(".xcodeproj/"));
        }
        name.append(ZvLatin1String("project.pbxproj"));
        file.setFileName(name);
    }
    // The helpers, the scheme and the workspace settings go beside
    // project.pbxproj: the directory that holds it, whatever lies above it
    // (a name such as ../bin/foo, or a bare my.pbxproj in the output
    // directory itself).
    const int separator = name.lastIndexOf(Option::dirSeparator);
    projectBundleDir = separator < 0 ? Option::outputDir
                                     : Option::outputDir + Option::dirSeparator + name.left(separator);
    m_bundleFiles = true;
    return UnixMakefileGenerator::openOutputFile(file, buildName);
}
