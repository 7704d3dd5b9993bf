#include "generators/makefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/fileinfocache.h"
#include "generators/makefilenames.h"

#include "global/zvlogging.h"
#include "io/zvfile.h"
#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"
#include "text/zvlatin1string.h"

MakefileGenerator::MakefileGenerator() = default;

MakefileGenerator::~MakefileGenerator()
{
    // A sub-project prepared while another project is written (a solution
    // collecting its projects): the refusals of the other's name it again.
    if (m_refusalSerial && zvRefusalProject().serial == m_refusalSerial)
        zvSetRefusalProject(m_refusalProjectBefore);
}

namespace {

// The project file as the evaluator's messages name it: a refusal of a text
// no assignment made names it so.
ZvString projectFileForMessages(const CobbleProject *p)
{
    if (p->projectFile == ZvLatin1String("-"))
        return ZvString::fromLatin1("(stdin)");
    if (p->projectDirectory.isEmpty())
        return p->projectFile;
    const ZvString name = p->projectFile.mid(p->projectFile.lastIndexOf(ZvChar(u'/')) + 1);
    return p->projectDirectory.endsWith(ZvChar(u'/')) ? p->projectDirectory + name
                                                      : p->projectDirectory + ZvChar(u'/') + name;
}

} // namespace

void MakefileGenerator::attachProject(CobbleProject *project)
{
    if (m_project)
        return;
    m_project = project;
    // Preparing can refuse values already: they are this project's.
    m_refusalProjectBefore = zvRefusalProject();
    m_refusalSerial = project->serial();
    zvSetRefusalProject(project, projectFileForMessages(project));
    if (project->isConfigActive(ProString("win32")))
        targetMode = TargetWin32;
    else if (project->isConfigActive(ProString("mac")))
        targetMode = TargetMac;
    else
        targetMode = TargetUnix;
    init();
    const bool linkPrl = Option::mode == Option::ModeGenerateMakefile && project->isConfigActive(ProString("link_prl"));
    const bool mergeFlags = !project->isConfigActive(ProString("no_smart_library_merge"))
            && !project->isConfigActive(ProString("no_lflags_merge"));
    resolveLibraries(linkPrl, mergeFlags);
}

// Slot 5: what every makefile body ends with.
bool MakefileGenerator::writeMakefile(ZvTextStream &t)
{
    t << "####### Compile\n\n";
    writeObjectRules(t, ProVarName("SOURCES"));
    writeObjectRules(t, ProVarName("GENERATED_SOURCES"));
    t << "####### Install\n\n";
    writeInstallRules(t, false);
    t << "FORCE:\n\n";
    return true;
}

void MakefileGenerator::writeSubMakeInvocation(ZvTextStream &t, const ZvString &callPrefix,
                                               const ZvString &makeArguments)
{
    t << callPrefix << "$(MAKE)" << makeArguments << Vela::endl;
}

ProStringList MakefileGenerator::extraSubdirDependencies()
{
    return ProStringList();
}

bool MakefileGenerator::skipsOutputDirCreation(const ProVarName &) const
{
    return false;
}

bool MakefileGenerator::wantsDependencies()
{
    return Option::doDeps;
}

ZvString MakefileGenerator::targetInstallCommands(const ZvString &)
{
    return ZvString();
}

ZvString MakefileGenerator::installRootPrefix() const
{
    return ZvString::fromLatin1("$(INSTALL_ROOT)");
}

bool MakefileGenerator::resolveLibraries(bool, bool)
{
    return true;
}

MakefileGenerator::LibFlagKind MakefileGenerator::classifyLibFlag(const ProString &flag, ProString *argument) const
{
    if (flag.startsWith("-L")) {
        *argument = flag.mid(2);
        return LibraryPath;
    }
    if (flag.startsWith("-l")) {
        *argument = flag.mid(2);
        return LibraryName;
    }
    return flag.startsWith(ZvChar(u'-')) ? OtherFlag : PlainFile;
}

ProString MakefileGenerator::fixLibFlag(const ProString &)
{
    zvFatal("MakefileGenerator::fixLibFlag() called");
    return ProString();
}

bool MakefileGenerator::write()
{
    const bool written = writeFiles();
    // A run that writes nothing leaves nothing behind.
    if (!written)
        removeMadeDirectories();
    return written;
}

bool MakefileGenerator::writeFiles()
{
    if (!m_project)
        return false;
    // Other projects may have been prepared since this one was.
    zvSetRefusalProject(m_project, projectFileForMessages(m_project));
    if (!writePrlFile())
        return false;
    if (Option::mode == Option::ModeGenerateProject || Option::mode == Option::ModeGenerateMakefile) {
        // The header's comment lines carry the project's name and the
        // command line: make would read what follows a line break as rules.
        // Neither is a value of the project's: the name is its file's, the
        // line break of the command line was typed there.
        if (zvRefusesLineBreak(m_project->projectFile, Option::output.fileName(), "the project file's name",
                               zvTextForMessage(projectFileForMessages(m_project)))
            || zvRefusesLineBreak(commandLineArguments(true), Option::output.fileName(), "the command line",
                                  ZvString::fromLatin1("(command line)")))
            return false;
        // The writing asks about a file or two: the status records of all
        // the sources would only add to its peak.
        FileInfoCache::release();
        // Standard output has no name: "the build file".
        zvSetRefusalFile(Option::output.fileName());
        bool written;
        ZvIODevice *pending = pendingOutputDevice();
        if (pending) {
            ZvTextStream t(pending);
            written = writeMakefile(t);
            t.flush();
        } else {
            ZvTextStream t(&Option::output);
            written = writeMakefile(t);
            t.flush();
        }
        // A value refused for its place: the file is not replaced (the
        // driver gives the run its status).
        if (written && zvMakeRefusalCount() != m_refusalsAtStart) {
            discardOutputFile();
            return false;
        }
        if (!written) {
            warnMessage(Option::WarnLogic, "Unable to generate output for: %s [TEMPLATE %s]",
                        zvTextForMessage(Option::output.fileName()).toLatin1().constData(),
                        zvTextForMessage(m_project->firstValue(ProVarName("TEMPLATE")).toString())
                                .toLatin1()
                                .constData());
            discardOutputFile();
        } else if (!m_metaFileAfterBuildFile.onDisk.isEmpty()) {
            writeMetaFile(m_metaFileAfterBuildFile);
        }
    }
    return !m_writeFailed;
}
