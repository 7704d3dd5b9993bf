// Library meta files: the writer that records how a library was built and
// what linking it needs, and the reading side that applies such a file to a
// project linking the library.
#include "generators/makefilegenerator.h"

#include "driver/cobbledriver.h"
#include "driver/cobblemetainfo.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/makefilenames.h"

#include "io/zvreplacingwriter.h"
#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"

#include <cstdio>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// One past the last "/" or "\".
int fileNameOffset(const ZvString &path)
{
    return std::max(path.lastIndexOf(ZvChar(u'/')), path.lastIndexOf(ZvChar(u'\\'))) + 1;
}

} // namespace

ZvString MakefileGenerator::prlFileName(bool fixed)
{
    ZvString name = project()->firstValue(ProVarName("PRL_TARGET")).toString() + Option::prlExtension;
    if (fixed) {
        const ZvString destdir = project()->firstValue(ProVarName("DESTDIR")).toString();
        if (!destdir.isEmpty())
            name.insert(0, destdir);
        name = fixifyPath(name, PathFixFromOutput | PathFixToProject, true);
    }
    return name;
}

bool MakefileGenerator::writePrlFile()
{
    CobbleProject *p = project();
    if (Option::mode != Option::ModeGenerateMakefile && Option::mode != Option::ModeGeneratePrl)
        return true;
    const ProString tmpl = p->firstValue(ProVarName("TEMPLATE"));
    if (!p->isEmpty(ProVarName("COBBLE_FAILED_REQUIREMENTS")) || !p->isConfigActive(ProString("create_prl"))
        || !(tmpl == "lib" || tmpl == "vclib" || tmpl == "aux")
        || (p->isConfigActive(ProString("plugin")) && !p->isConfigActive(ProString("static"))))
        return true;
    const ZvString name = prlFileName(true);
    const ZvString fixed = fixifyPath(name, PathFixNone, true);
    // The name has the target's separators: the file system knows it by its
    // local form.
    const ZvString onDisk = zvHostFileName(name);
    const ZvString dir = fileInfoCached(onDisk).path();
    if (!dir.isEmpty())
        makeDirectory(dir);
    zvSetRefusalFile(name);
    p->values(ProVarName("ALL_DEPS")).append(ProString(fixed));
    p->values(ProVarName("COBBLE_INTERNAL_PRL_FILE")).append(ProString(fixed));
    p->values(ProVarName("COBBLE_DISTCLEAN")).append(ProString(fixed));
    ZvByteArray contents;
    {
        ZvTextStream t(&contents, ZvIODevice::WriteOnly);
        writePrlBody(t);
        t.flush();
    }
    if (zvMakeRefusalCount() != m_refusalsAtStart)
        return false;
    // With the build file, and only if it is written: a run refused later
    // keeps the old meta file too.
    if (pendingOutputDevice())
        return writeCompanionFile(onDisk, contents);
    if (Option::mode == Option::ModeGenerateMakefile) {
        m_metaFileAfterBuildFile = { onDisk, name, contents };
        return true;
    }
    return writeMetaFile(m_metaFileAfterBuildFile = { onDisk, name, contents });
}

bool MakefileGenerator::writeMetaFile(const MetaFileText &file)
{
    // Written whole or not at all: a library's users read it back.
    ZvReplacingWriter writer(file.onDisk);
    if (!writer.write(file.contents)) {
        fprintf(stderr, "Cannot write meta file %s: %s\n", file.name.toLatin1().constData(),
                writer.errorString().toLatin1().constData());
        m_writeFailed = true;
        return false;
    }
    return true;
}

// The name, without its directory, of the makefile this run writes for the
// project; empty when it writes to standard output.
ZvString MakefileGenerator::ownMakefileName() const
{
    ZvString name = Option::output.fileName();
    if (name.isEmpty())
        name = m_project->firstValue(ProVarName("COBBLE_MAKEFILE")).toString();
    if (name == ZvLatin1String("-"))
        return ZvString();
    return name.section(ZvChar(u'/'), -1);
}

void MakefileGenerator::writePrlBody(ZvTextStream &t)
{
    CobbleProject *p = project();
    auto values = [p](const char *name) { return p->values(ProVarName(name)); };
    auto empty = [p](const char *name) { return p->isEmpty(ProVarName(name)); };
    auto first = [p](const char *name) { return p->firstValue(ProVarName(name)); };

    ZvString buildDir = Option::outputDir;
    if (buildDir.isEmpty())
        buildDir = currentWorkingDir();
    t << "COBBLE_PRL_BUILD_DIR =" << quotedProjectValue(ProString(buildDir)) << '\n';
    t << "COBBLE_PRO_INPUT =" << quotedProjectValue(ProString(p->projectFile.section(ZvChar(u'/'), -1))) << '\n';
    // The same-tree rules of the library's users run this makefile, not
    // whichever one its directory holds by default.
    const ZvString makefile = ownMakefileName();
    if (!makefile.isEmpty())
        t << "COBBLE_PRL_MAKEFILE =" << quotedProjectValue(ProString(makefile)) << '\n';
    if (!empty("COBBLE_ABSOLUTE_SOURCE_PATH"))
        t << "COBBLE_PRL_SOURCE_DIR =" << quotedProjectValue(first("COBBLE_ABSOLUTE_SOURCE_PATH")) << '\n';
    t << "COBBLE_PRL_TARGET =" << quotedProjectValue(first("LIB_TARGET")) << '\n';
    if (!empty("PRL_EXPORT_DEFINES"))
        t << "COBBLE_PRL_DEFINES =" << quotedProjectValues(values("PRL_EXPORT_DEFINES")) << '\n';
    if (!empty("PRL_EXPORT_CFLAGS"))
        t << "COBBLE_PRL_CFLAGS =" << quotedProjectValues(values("PRL_EXPORT_CFLAGS")) << '\n';
    if (!empty("PRL_EXPORT_CXXFLAGS"))
        t << "COBBLE_PRL_CXXFLAGS =" << quotedProjectValues(values("PRL_EXPORT_CXXFLAGS")) << '\n';
    if (!empty("CONFIG"))
        t << "COBBLE_PRL_CONFIG =" << quotedProjectValues(values("CONFIG")) << '\n';
    // The two values written as they are: a line break in one would start
    // lines of the project text its readers evaluate.
    if (!empty("TARGET_VERSION_EXT"))
        t << "COBBLE_PRL_VERSION = " << zvMetaFileValue(first("TARGET_VERSION_EXT").toString()) << '\n';
    else if (!empty("VERSION"))
        t << "COBBLE_PRL_VERSION = " << zvMetaFileValue(first("VERSION").toString()) << '\n';
    const bool isStatic = p->isConfigActive(ProString("staticlib"));
    if (isStatic || p->isConfigActive(ProString("explicitlib"))) {
        ZvList<const char *> libVariables;
        if (isStatic)
            libVariables << "LIBS" << "LIBS_PRIVATE" << "COBBLE_LIBS" << "COBBLE_LIBS_PRIVATE";
        else
            libVariables << "LIBS" << "COBBLE_LIBS";
        t << "COBBLE_PRL_LIBS =";
        for (const char *variable : libVariables)
            t << quotedProjectValues(values(variable));
        t << '\n';
        // The line is project text to cobble, which reads the file back: a
        // "$", a quote of a name ("-L/src/l$$system(…)") is written
        // escaped as the backslashes are, so that nothing of it is read as
        // the language's own.
        ZvStringList forCmake;
        for (const char *variable : libVariables) {
            ZvString joined = values(variable).join(ZvChar(u';'));
            joined.replace(ZvChar(u'\\'), latin1("\\\\"));
            joined.replace(ZvChar(u'$'), latin1("\\$"));
            joined.replace(ZvChar(u'"'), latin1("\\\""));
            joined.replace(ZvChar(u'\''), latin1("\\'"));
            forCmake << joined;
        }
        t << "COBBLE_PRL_LIBS_FOR_CMAKE = " << zvMetaFileValue(forCmake.join(ZvChar(u';'))) << '\n';
    }
}

bool MakefileGenerator::processPrlFileFor(ZvString &library, bool baseOnly)
{
    const ZvString f = fixifyPath(library, PathFixFromOutput | PathFixToProject, true);
    if (!baseOnly && f.endsWith(Option::prlExtension))
        return applyLibraryMetaFile(library, ZvString(), f);
    if (applyLibraryMetaFile(library, ZvString(), f + Option::prlExtension))
        return true;
    if (baseOnly)
        return false;
    const int off = fileNameOffset(f);
    const ZvString part = f.mid(off);
    if (!part.contains(ZvChar(u'.')))
        return false;
    return readPrlFile(library, part, f.left(off + part.lastIndexOf(ZvChar(u'.'))), off);
}

bool MakefileGenerator::readPrlFile(ZvString &library, const ZvString &name, const ZvString &fixedBase, int)
{
    return applyLibraryMetaFile(library, name, fixedBase + Option::prlExtension);
}

bool MakefileGenerator::applyLibraryMetaFile(ZvString &library, const ZvString &name, const ZvString &metaFile)
{
    CobbleProject *p = project();
    if (CobbleMetaInfo::findMetaFile(metaFile).isEmpty())
        return false;
    debugMessage(1, "Processing PRL file: %s", metaFile.toLatin1().constData());
    CobbleMetaInfo info;
    if (!info.readMetaFile(metaFile)) {
        fprintf(stderr, "Error processing meta file %s\n", metaFile.toLatin1().constData());
        return false;
    }
    if (p->isConfigActive(ProString("no_read_prl_cobble"))) {
        debugMessage(2, "Ignored meta file %s", metaFile.toLatin1().constData());
        return false;
    }
    const ProStringList targets = info.variables.value(ProVarName("COBBLE_PRL_TARGET"));
    const ZvString target = targets.isEmpty() ? ZvString() : targets.first().toString();
    if (target.isEmpty()) {
        fprintf(stderr, "Error: %s does not define COBBLE_PRL_TARGET\n", metaFile.toLatin1().constData());
        return false;
    }
    if (!target.contains(ZvChar(u'.'))
        && !info.variables.value(ProVarName("COBBLE_PRL_CONFIG")).contains(ProString("lib_bundle"))) {
        fprintf(stderr, "Error: %s defines COBBLE_PRL_TARGET without extension\n", metaFile.toLatin1().constData());
        return false;
    }
    if (name.isEmpty()) {
        const int off = fileNameOffset(library);
        debugMessage(1, "  Replacing library reference %s with %s", library.mid(off).toLatin1().constData(),
                     target.toLatin1().constData());
        library.replace(off, std::min(1000, int(library.length()) - off), target);
    } else if (name != target) {
        debugMessage(2, "Mismatched meta file %s (want %s, got %s)", metaFile.toLatin1().constData(),
                     name.toLatin1().constData(), target.toLatin1().constData());
        return false;
    }
    p->values(ProVarName("COBBLE_CURRENT_PRL_LIBS")) = info.variables.value(ProVarName("COBBLE_PRL_LIBS"));
    const ProStringList defines = info.variables.value(ProVarName("COBBLE_PRL_DEFINES"));
    const ProStringList exported = p->values(ProVarName("PRL_EXPORT_DEFINES"));
    for (const ProString &define : defines) {
        ProStringList &own = p->values(ProVarName("DEFINES"));
        if (!own.contains(define) && exported.contains(define))
            own.append(define);
    }
    // The same-tree rules read the meta file by its name from the output
    // directory; the included files hold absolute names, which the
    // regeneration rule fixes for the makefile itself (an output-relative
    // name fixed there again would name a file that is not there in a
    // build apart from the sources).
    const ProString m(fixifyPath(metaFile, PathFixNone, true));
    ProStringList &internal = p->values(ProVarName("COBBLE_PRL_INTERNAL_FILES"));
    if (!internal.contains(m))
        internal.append(m);
    const ProString absolute(fixifyPath(metaFile, PathFixAbsolute, true));
    ProStringList &included = p->values(ProVarName("COBBLE_INTERNAL_INCLUDED_FILES"));
    if (!included.contains(absolute))
        included.append(absolute);
    return true;
}
