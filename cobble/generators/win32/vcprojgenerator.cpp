// The Visual Studio generator's output: the file name, the one-build
// project, the merge of several builds into one file, and the preparation
// of the project's variables.
#include "generators/win32/vcprojgenerator.h"
#include "generators/win32/vcprojectwriter.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "generators/makefilenames.h"
#include "generators/xmloutput.h"
#include "io/zvdir.h"
#include "io/zvfile.h"
#include "serialization/zvtextstream.h"

#include <algorithm>
#include <cstdio>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// The file-name part of a path in the target's form: on this host the
// backslash separates as well.
ZvString targetFileName(const ZvString &path)
{
    // A separator that is missing gives -1, so the larger index is the last separator of either
    // kind: in "inc\sub/pre.h" they are 3 and 7, and "pre.h" is left. With neither, the whole path
    // is the name.
    const int slash = std::max(path.lastIndexOf(ZvChar(u'/')), path.lastIndexOf(ZvChar(u'\\')));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

ZvByteArray zvShownBytes(const ZvString &text)
{
    ZvByteArray shown;
    for (const ZvChar c : text) {
        const ushort u = c.unicode();
        if (u >= 0x20 && u < 0x7f) {
            shown += char(u);
        } else {
            // The longest code is a backslash, "u" and four digits, which with the closing zero
            // takes 7 of the 8 bytes. A unit has 16 bits, so there are never more digits.
            char code[8];
            std::snprintf(code, sizeof code, u <= 0xff ? "\\x%02X" : "\\u%04X", unsigned(u));
            shown += code;
        }
    }
    return shown;
}

// addExtraCompiler cuts this suffix off again by its length of four, so the two have to change
// together.
VcprojGenerator::VcprojGenerator() : dummyFileSuffix(latin1(".cbt")) {}

VcprojGenerator::~VcprojGenerator()
{
    delete projectWriter;
}

// The caller owns the new writer. init keeps it in projectWriter, and the destructor deletes it.
VCProjectWriter *VcprojGenerator::newProjectWriter()
{
    return new VCProjectWriter;
}

// Settles the file's name before the base class opens it. A name that already ends in the
// template's extension stays; an empty one is taken from MAKEFILE, then from TARGET. MAKEFILE
// "app" with the extension ".vcproj" gives "app.vcproj".
bool VcprojGenerator::openOutputFile(ZvFile &file, const ZvString &)
{
    CobbleProject *p = project();
    ZvString name = file.fileName();
    const ZvString extension = p->firstValue(ProVarName(
            p->firstValue(ProVarName("TEMPLATE")) == "vcsubdirs" ? "VCSOLUTION_EXTENSION" : "VCPROJ_EXTENSION"))
                                       .toString();
    if (!name.endsWith(extension)) {
        if (name.isEmpty()) {
            name = p->firstValue(ProVarName("MAKEFILE")).toString();
            if (name.isEmpty())
                name = p->firstValue(ProVarName("TARGET")).toString();
        }
        file.setFileName(name + extension);
    }
    // Every build names the same file.
    return MakefileGenerator::openOutputFile(file, ZvString());
}

// Reports the output's error, if there is one, and returns whether the document is sound. It does
// not touch the file: writeMakefile notes the failure in m_writeFailed, writeBuildsMakefile
// returns it.
bool VcprojGenerator::checkOutput(const XmlOutput &xml) const
{
    if (!xml.hasError())
        return true;
    if (xml.errorIsEncoding()) {
        std::fprintf(stderr, "Cannot write %s: \"%s\" in <%s> is not UTF-8\n",
                     Option::output.fileName().toLocal8Bit().constData(), zvShownBytes(xml.errorValue()).constData(),
                     xml.errorPlace().toLocal8Bit().constData());
        return false;
    }
    std::fprintf(stderr, "Cannot write %s: character U+%04X in <%s> has no XML form\n",
                 Option::output.fileName().toLocal8Bit().constData(), unsigned(xml.errorUnit()),
                 xml.errorPlace().toLocal8Bit().constData());
    return false;
}

// Fills the project model and, unless this build is merged into another generator's file, writes
// it out. True does not prove that the document was sound, since an output error is kept in
// m_writeFailed.
bool VcprojGenerator::writeMakefile(ZvTextStream &t)
{
    // This comes before the test for a merged build because such a build still has to fill
    // singleProject, which writeBuildsMakefile of the merging generator reads.
    initProjectModel();
    CobbleProject *p = project();
    const ProString templ = p->firstValue(ProVarName("TEMPLATE"));
    const bool buildPass = p->isConfigActive(ProString("build_pass"));
    // A build pass that is merged into another generator's file has no
    // file open; the only build of a project opens its own and must fill it.
    const bool merged = buildPass && !pendingOutputDevice() && !Option::output.isOpen();
    if (templ == "vcsubdirs") {
        if (!merged) {
            debugMessage(1, "Generator: MSVC.NET: Writing solution file");
            writeSolution(t);
        } else
            debugMessage(1, "Generator: MSVC.NET: Not writing solution file for build_pass configs");
        return true;
    }
    if (templ == "vcapp" || templ == "vclib") {
        if (!merged) {
            debugMessage(1, "Generator: MSVC.NET: Writing single configuration project file");
            singleProject.ProjectGUID = projectIdentifier(ZvString());
            XmlOutput xml(t, XmlOutput::XmlEscape);
            xml.setHeldBytes(true);
            projectWriter->write(xml, singleProject);
            // The base's write would report success: the failure is kept here.
            if (!checkOutput(xml))
                m_writeFailed = true;
        }
        return true;
    }
    // For any other template there is nothing to write, which counts as success in a build pass
    // alone.
    return buildPass;
}

// Keeps the pointer and takes no ownership, so the build must live until writeBuildsMakefile has
// run. The order of the calls matters, as the first build gives the merged project its version and
// platform.
bool VcprojGenerator::mergeBuild(MakefileGenerator *other)
{
    VcprojGenerator *build = dynamic_cast<VcprojGenerator *>(other);
    if (!other || !other->project()) {
        warnMessage(Option::WarnLogic, "VcprojGenerator: Cannot merge null project.");
        return false;
    }
    const ProVarName kind("MAKEFILE_GENERATOR");
    // The cast fails for another kind of generator. The generator's name is compared as well,
    // because a derived generator passes the cast and yet may write another format.
    if (!build || other->project()->firstValue(kind) != project()->firstValue(kind)) {
        warnMessage(Option::WarnLogic, "VcprojGenerator: Cannot merge other types of projects! (ignored)");
        return false;
    }
    mergedBuilds.append(build);
    return true;
}

// Writes one file for all the builds that mergeBuild collected. Their models must be complete by
// then, since this reads each singleProject and prepares none of them.
bool VcprojGenerator::writeBuildsMakefile()
{
    CobbleProject *p = project();
    ZvIODevice *pending = pendingOutputDevice();
    ZvTextStream t(pending ? pending : static_cast<ZvIODevice *>(&Option::output));
    const ProVarName failed("COBBLE_FAILED_REQUIREMENTS");
    if (!p->isEmpty(failed)) {
        std::fprintf(stderr, "Project file not generated because all requirements not met:\n\t%s\n",
                     joinedValue(failed).toLocal8Bit().constData());
        // As the message says: the old project and its companion stay.
        discardOutputFile();
        // Unmet requirements count as a success: the message has been given, and the run can go on
        // with other projects.
        return true;
    }
    const ProString templ = p->firstValue(ProVarName("TEMPLATE"));
    if (templ == "vcsubdirs")
        return writeMakefile(t) && !m_writeFailed;
    if (templ != "vcapp" && templ != "vclib")
        return false;
    if (mergedBuilds.isEmpty()) {
        warnMessage(Option::WarnLogic, "Generator: MSVC.NET: no single configuration created, cannot output project!");
        return false;
    }
    debugMessage(1, "Generator: MSVC.NET: Writing project file");

    VCMergedProject merged;
    for (VcprojGenerator *build : mergedBuilds) {
        merged.addSingleProject(build->singleProject);
        for (const VCFilter &filter : build->singleProject.extraCompilerFilters) {
            // The names keep the order in which they first appear: builds with "A, B" and "B, C"
            // give "A, B, C".
            if (!merged.extraCompilerNames.contains(filter.Name))
                merged.extraCompilerNames.append(filter.Name);
        }
    }
    // Just the first two builds are compared. If they share a name, the first one writes its prl
    // file here, and a failure ends the work before any XML is written.
    if (mergedBuilds.size() >= 2
        && mergedBuilds.at(0)->singleProject.Name == mergedBuilds.at(1)->singleProject.Name
        && !mergedBuilds.at(0)->writePrlFile())
        return false;

    // What the builds have in common is read from the first one. The name, the keyword and the
    // Windows platform versions come from this generator's own variables instead.
    const VCSingleConfigProject &first = mergedBuilds.first()->singleProject;
    merged.Name = p->firstValue(ProVarName("COBBLE_PROJECT_NAME")).toString();
    merged.Version = first.Version;
    merged.SdkVersion = first.SdkVersion;
    merged.ProjectGUID = projectIdentifier(ZvString());
    merged.Keyword = p->firstValue(ProVarName("VCPROJ_KEYWORD")).toString();
    merged.SccProjectName = first.SccProjectName;
    merged.SccLocalPath = first.SccLocalPath;
    merged.PlatformName = first.PlatformName;
    merged.WindowsTargetPlatformVersion = p->firstValue(ProVarName("WINDOWS_TARGET_PLATFORM_VERSION")).toString();
    merged.WindowsTargetPlatformMinVersion =
            p->firstValue(ProVarName("WINDOWS_TARGET_PLATFORM_MIN_VERSION")).toString();

    XmlOutput xml(t, XmlOutput::XmlEscape);
    xml.setHeldBytes(true);
    projectWriter->write(xml, merged);
    // A value refused while any build was prepared or written: the old
    // project and its companion stay, as for a single build.
    int refusalsAtStart = m_refusalsAtStart;
    for (const VcprojGenerator *build : std::as_const(mergedBuilds))
        refusalsAtStart = std::min(refusalsAtStart, build->m_refusalsAtStart);
    if (zvMakeRefusalCount() != refusalsAtStart) {
        discardOutputFile();
        return false;
    }
    return checkOutput(xml);
}

// Prepares the variables that the model and the filters read. The order is part of the work: flags
// and version come before the base class's init, paths after it, and the precompiled header and
// extra compilers last, as they use the finished lists.
void VcprojGenerator::init()
{
    CobbleProject *p = project();
    targetIs64Bit = p->firstValue(ProVarName("COBBLE_TARGET.arch")) == "x86_64";
    // The old writer goes first, so a repeated init does not leak it.
    delete projectWriter;
    projectWriter = newProjectWriter();
    const ProString templ = p->firstValue(ProVarName("TEMPLATE"));
    // A solution needs the writer and the architecture but none of the target's variables, so it
    // stops here.
    if (templ == "vcsubdirs")
        return;

    debugMessage(1, "Generator: MSVC.NET: Initializing variables");
    if (templ == "vcapp")
        p->values(ProVarName("COBBLE_APP_FLAG")).append(ProString("1"));
    else if (templ == "vclib")
        p->values(ProVarName("COBBLE_LIB_FLAG")).append(ProString("1"));
    normalizeVariables();

    // The PE header's version: at most major.minor.
    ZvString version = p->firstValue(ProVarName("VERSION_PE_HEADER")).toString();
    // VERSION_PE_HEADER is used as it is given, and just VERSION is cut. In "5.2.1" the dots are
    // at 1 and 3, so the first three characters, "5.2", remain; "5" and "5.2" have no second dot
    // and stay whole.
    if (version.isEmpty()) {
        version = p->firstValue(ProVarName("VERSION")).toString();
        const int firstDot = version.indexOf(ZvChar(u'.'));
        const int secondDot = firstDot < 0 ? -1 : version.indexOf(ZvChar(u'.'), firstDot + 1);
        if (secondDot >= 0)
            version = version.left(secondDot);
    }
    if (!version.isEmpty())
        p->values(ProVarName("COBBLE_LFLAGS")).append(ProString(latin1("/VERSION:") + version));

    MakefileGenerator::init();

    // The files the filters list and the tools read name their place from
    // the output directory, as the compiler's inputs do; the resource
    // script comes back from the resource step as an absolute path.
    for (const char *variable : { "HEADERS", "FORMS", "TRANSLATIONS", "EXTRA_TRANSLATIONS", "DISTFILES", "RC_FILE",
                                  "DEF_FILE", "PRECOMPILED_SOURCE", "IDLSOURCES", "RES_FILE", "LEXSOURCES",
                                  "YACCSOURCES", "RESOURCES" }) {
        // The values are changed in place. An absolute path becomes relative to the output
        // directory, and a relative one is converted if the file exists. A relative name with no
        // file behind it, such as one still to be generated, stays as written.
        for (ProString &value : p->values(ProVarName(variable))) {
            const ZvString text = value.toString();
            if (!text.isEmpty() && !ZvDir::isRelativePath(text))
                value = ProString(ZvDir(Option::outputDir).relativeFilePath(text));
            else if (!text.isEmpty() && fileInfoCached(text).exists())
                value = ProString(fixifyPath(text, PathFixNone));
        }
    }

    ProStringList &incpath = p->values(ProVarName("MSVCPROJ_INCPATH"));
    for (const ProString &dir : p->values(ProVarName("INCLUDEPATH")))
        incpath.append(ProString(latin1("-I") + escapeFilePath(dir.toString())));

    // A "$(" of the target's name is part of the name, as the makefiles
    // take it: expanded, it would name the target by this machine's
    // environment.
    const ZvString target =
            Option::fixPathString(p->firstValue(ProVarName("TARGET")).toString(),
                                  Option::FixPathCanonicalize | Option::FixPathToTargetSeparators)
            + p->firstValue(ProVarName("TARGET_EXT")).toString();
    // Assigned and not appended, so one target name remains even if the variable held something
    // before.
    p->values(ProVarName("MSVCPROJ_TARGET")) = ProStringList(ProString(target));

    const ProStringList dllDirs = p->values(ProVarName("DLLDESTDIR"));
    if (p->isConfigActive(ProString("dll")) && !dllDirs.isEmpty()) {
        ZvString command;
        ZvString description = latin1("Copy ") + target + latin1(" to ");
        // One command line copies to all the directories. For "out" and "bin" the copies are
        // joined by "&&", so the second runs just if the first succeeded, and the description ends
        // in "out, bin".
        for (int i = 0; i < dllDirs.size(); ++i) {
            if (!command.isEmpty())
                command += latin1(" && ");
            command += latin1("copy \"$(TargetPath)\" ") + escapeFilePath(dllDirs.at(i).toString());
            if (i > 0)
                description += latin1(", ");
            description += dllDirs.at(i).toString();
        }
        p->values(ProVarName("MSVCPROJ_COPY_DLL")).append(ProString(command));
        p->values(ProVarName("MSVCPROJ_COPY_DLL_DESC")).append(ProString(description));
    }

    if (templ == "vcapp") {
        targetKind = TargetApplication;
    } else if (templ == "vclib") {
        if (p->isConfigActive(ProString("staticlib"))) {
            targetKind = TargetStaticLibrary;
            // A static library has no link step that could take in the compiled resource, so the
            // file is handed on through LIBS.
            p->values(ProVarName("LIBS")) += p->values(ProVarName("RES_FILE"));
        } else {
            targetKind = TargetSharedLibrary;
        }
    }

    // The plan may add to HEADERS, SOURCES and GENERATED_SOURCES, and an extra compiler can name
    // these as its input. Run the other way round, it would miss the files added here.
    initPrecompiledHeaderPlan();
    initExtraCompilerInputs();
}

// Settles whether a precompiled header is used and under which names its source, object and output
// go. pchHeader and pchSource are set even if the answer is no, so other code has to test
// pchEnabled.
void VcprojGenerator::initPrecompiledHeaderPlan()
{
    CobbleProject *p = project();
    pchHeader = p->firstValue(ProVarName("PRECOMPILED_HEADER")).toString();
    pchSource = p->firstValue(ProVarName("PRECOMPILED_SOURCE")).toString();
    pchForC = p->isConfigActive(ProString("precompile_header_c"));
    if (pchHeader.isEmpty()) {
        pchEnabled = false;
        return;
    }
    // The C setting is enough by itself to turn precompiling on.
    pchEnabled = pchForC || p->isConfigActive(ProString("precompile_header"));
    if (!pchEnabled)
        return;
    pchHeaderName = targetFileName(pchHeader);
    const ZvString origTarget = p->firstValue(ProVarName("COBBLE_ORIG_TARGET")).toString();
    // Both files are named after COBBLE_ORIG_TARGET and not after TARGET: "app" there gives
    // "app.pch".
    pchObjectFile = origTarget + Option::objExtension;
    pchOutputFile = origTarget + latin1(".pch");
    ProStringList &headers = p->values(ProVarName("HEADERS"));
    // The header is added just when it is missing, so that HEADERS does not name it twice. The
    // test compares the text as written.
    if (!headers.contains(pchHeader))
        headers.append(ProString(pchHeader));
    p->values(ProVarName("PRECOMPILED_OBJECT")) = ProStringList(ProString(pchObjectFile));
    p->values(ProVarName("PRECOMPILED_PCH")) = ProStringList(ProString(pchOutputFile));
    if (pchSource.isEmpty()) {
        // Without a source and without this setting pchSource stays empty, although precompiling
        // is on.
        pchSourceGenerated = p->isConfigActive(ProString("autogen_precompile_source"));
        if (pchSourceGenerated) {
            const ZvStringList &extensions = pchForC ? Option::cExtensions : Option::cppExtensions;
            const ZvString extension =
                    !extensions.isEmpty() ? extensions.first() : latin1(pchForC ? ".c" : ".cpp");
            // The extension is added to the full header name, so "pre.h" gives "pre.h.cpp", or
            // "pre.h.c" for C with the usual extensions. Being in GENERATED_SOURCES, the file
            // reaches the generated filter.
            pchSource = pchHeader + extension;
            p->values(ProVarName("GENERATED_SOURCES")).append(ProString(pchSource));
        }
    }
    // A source named by the project is not generated. It joins SOURCES so that it is listed and
    // compiled with the other files.
    if (!p->isEmpty(ProVarName("PRECOMPILED_SOURCE"))) {
        pchSourceGenerated = false;
        p->values(ProVarName("SOURCES")).append(ProString(pchSource));
    }
}
