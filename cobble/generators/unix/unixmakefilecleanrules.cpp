// The fixed targets after the link rules: the meta-file refresh, "all",
// the distribution targets, the cleaning targets and the sub-libraries.
#include "generators/unix/unixmakefilegenerator.h"
#include "generators/unix/unixjoinedwriter.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/makefilenames.h"

#include "io/zvdir.h"

#include "serialization/zvtextstream.h"

#include <algorithm>
#include <utility>


namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

} // namespace

void UnixMakefileGenerator::writeMetaFileRule(ZvTextStream &t)
{
    CobbleProject *p = project();
    if (!p->isEmpty(ProVarName("COBBLE_FAILED_REQUIREMENTS")) || p->isConfigActive(ProString("no_autocobble")))
        return;
    ZvStringList files;
    const bool library = p->firstValue(ProVarName("TEMPLATE")) == "lib";
    if (library && p->isConfigActive(ProString("create_libtool")))
        files.append(libtoolFileName(true));
    if (library && p->isConfigActive(ProString("create_pc")))
        files.append(pkgConfigFileName(true));
    if (files.isEmpty())
        return;
    t << escapeDependencyPathStrings(files).join(ZvChar(u' ')) << ": \n\t@$(COBBLE) -prl "
      << escapeFilePath(p->projectFile) << " " << commandLineArguments(true) << Vela::endl;
}

// cp --parents copies each file to its path as given: in a build apart from
// the sources that path climbs out of the distribution directory. There the
// files are copied from the project's directory, each by its path from it.
// A file above the project's directory has no place in its archive: copied
// by its path, it would land outside the distribution directory, over a
// file of the build directory two levels up. Such files are left out, with
// a line of make dist's output naming each. inSourceText is the list as the
// in-source line writes it when nothing is left out; files are named from
// the output directory, or with namedFromProject from the project's.
ZvString UnixMakefileGenerator::distPackCommand() const
{
    const ZvString name = project()->firstValue(ProVarName("COBBLE_DISTNAME")).toString();
    // tar takes an archive named "host:file" for a remote one, and tar and
    // the compressor a name that begins with "-" for options.
    const bool optionLike = name.startsWith(ZvChar(u'-'));
    const ZvString archive = latin1(optionLike || name.contains(ZvChar(u':')) ? "./$(DISTNAME).tar" : "$(DISTNAME).tar");
    // GNU tar reads "\b", "\n", "\101" in a name it is given as escapes.
    const ZvString member = latin1(name.contains(ZvChar(u'\\')) ? "--no-unquote " : "")
            + latin1(optionLike ? "-- $(DISTNAME)" : "$(DISTNAME)");
    return latin1("(cd ") + distDirParent() + latin1(" && $(TAR) ") + archive + latin1(" ") + member
            + latin1(" && $(COMPRESS) ") + archive + latin1(") && $(MOVE) ") + distDirParent() + Option::dirSeparator
            + latin1("$(DISTNAME).tar.gz . && $(DEL_FILE) -r $(DISTDIR)");
}

void UnixMakefileGenerator::writeDistCopy(ZvTextStream &t, const ZvStringList &files, const ZvString &inSourceText,
                                          bool namedFromProject)
{
    CobbleProject *p = project();
    const ZvString projectDir = ZvDir::cleanPath(p->projectDirectory);
    const bool inSource = ZvDir::cleanPath(Option::outputDir) == projectDir || fixifyPath(projectDir) == latin1(".");
    const auto isAbove = [](const ZvString &name) { return name == latin1("..") || name.startsWith(latin1("../")); };
    const ZvString target = latin1(" $(DISTDIR)") + Option::dirSeparator;
    // In the source directory the given list stands for the names unless
    // one is left out: nothing need be escaped then.
    if (inSource && std::none_of(files.cbegin(), files.cend(), isAbove)) {
        t << "\t$(COPY_FILE) --parents " << inSourceText << target << Vela::endl;
        return;
    }
    // The names go to the stream as the files come (thousands in a build
    // apart from the sources), after the command's start once one is kept.
    int nameCount = 0;
    ZvStringList leftOut;
    for (const ZvString &file : files) {
        const ZvString fromProject = inSource || namedFromProject
                ? file
                : fixifyPath(file, PathFixFromOutput | PathFixToProject, true);
        const ZvString name = escapeFilePath(zvAsFileOperand(fromProject));
        if (isAbove(fromProject)) {
            leftOut.append(name);
            continue;
        }
        if (nameCount++)
            t << ' ';
        else if (inSource)
            t << "\t$(COPY_FILE) --parents ";
        else
            t << "\t(cd " << escapeFilePath(fixifyPath(projectDir)) << " && $(COPY_FILE) --parents ";
        t << name;
    }
    if (nameCount)
        t << target << (inSource ? "" : ")") << Vela::endl;
    if (!leftOut.isEmpty())
        t << "\t@printf 'dist: %s is left out: it lies above the project directory\\n' " << leftOut.join(ZvChar(u' '))
          << " >&2" << Vela::endl;
}

void UnixMakefileGenerator::writeAllAndDistRules(ZvTextStream &t, const BodyState &body)
{
    CobbleProject *p = project();
    const ZvString continuation = latin1(" \\\n\t\t");
    t << Vela::endl;
    t << "all: " << body.makefileDeps
      << joinValues(escapeDependencyPathList(p->values(ProVarName("ALL_DEPS"))), continuation, continuation, ZvString())
      << body.allDeps << Vela::endl << Vela::endl;

    t << "dist: distdir FORCE\n\t" << distPackCommand() << Vela::endl << Vela::endl;
    t << "distdir: FORCE\n\t" << mkdirCommand(latin1("$(DISTDIR)"), false) << Vela::endl;
    // cp fails on an empty list: with no file to copy the line is left out.
    bool anyDistFile = false;
    for (const char *name : { "DISTFILES", "HEADERS", "SOURCES" }) {
        // Read only: a list shared with a copy is not copied for this.
        for (const ProString &file : std::as_const(p->values(ProVarName(name))))
            anyDistFile = anyDistFile || !file.isEmpty();
    }
    if (anyDistFile) {
        ZvStringList files = fixifyPaths(p->values(ProVarName("DISTFILES")).toStringList(), PathFixNone, true);
        for (const char *name : { "HEADERS", "SOURCES" }) {
            for (const ProString &file : std::as_const(p->values(ProVarName(name)))) {
                if (!file.isEmpty())
                    files.append(file.toString());
            }
        }
        writeDistCopy(t, files, latin1("$(DIST)"), false);
    }
    const ProStringList compilers = p->values(ProVarName("COBBLE_EXTRA_COMPILERS"));
    for (const ProString &compiler : compilers) {
        const ProStringList inputs = p->values(ProVarName(compiler.toString() + latin1(".input")));
        for (const ProString &input : inputs) {
            const ProStringList files = p->values(ProVarName(input.toString()));
            if (files.isEmpty())
                continue;
            writeDistCopy(t, files.toStringList(), escapeFilePathList(files).join(ZvChar(u' ')), false);
        }
    }
    if (!p->isEmpty(ProVarName("TRANSLATIONS")))
        writeDistCopy(t, p->values(ProVarName("TRANSLATIONS")).toStringList(),
                      joinEscapedFilePaths(ProVarName("TRANSLATIONS")), true);
    t << Vela::endl << Vela::endl;
}

void UnixMakefileGenerator::writeCleanRules(ZvTextStream &t, const BodyState &body)
{
    CobbleProject *p = project();
    auto config = [p](const char *word) { return p->isConfigActive(ProString(word)); };

    const ZvString cleanTargets = latin1(" compiler_clean ") + joinEscapedDependencyPaths(ProVarName("CLEAN_DEPS"));
    if (body.doIncremental) {
        t << "incrclean:\n";
        if (body.srcIncremental)
            t << "\t-$(DEL_FILE) $(INCREMENTAL_OBJECTS)\n";
        t << Vela::endl;
    }
    t << "clean:" << cleanTargets << "\n\t";
    if (!p->isEmpty(ProVarName("OBJECTS")))
        t << "-$(DEL_FILE) $(OBJECTS)\n\t";
    if (usesPrecompiledHeaders() && !p->isEmpty(ProVarName("PRECOMPILED_HEADER"))) {
        ZvStringList outputs;
        for (const ProString &output : precompiledHeaderOutputs())
            outputs.append(escapeFilePath(output.toString()));
        t << "-$(DEL_FILE) " << outputs.join(ZvChar(u' ')) << "\n\t";
    }
    if (body.srcIncremental)
        t << "-$(DEL_FILE) $(INCREMENTAL_OBJECTS)\n\t";
    // These lists hold a name for every source: written name by name.
    auto writeFiles = [this, p, &t](const char *name, const char *before, const char *glue, const char *after) {
        zvWriteJoined(t, p->lookupValues(ProVarName(name)), before, glue, after,
                      [this](const ProString &value) { return escapeFilePath(value.toString()); });
    };
    writeFiles("COBBLE_CLEAN", "-$(DEL_FILE) ", " ", "\n\t");
    t << "-$(DEL_FILE) *~ core *.core\n";
    writeFiles("CLEAN_FILES", "\t-$(DEL_FILE) ", " ", "");
    t << Vela::endl << Vela::endl;

    ZvString destdir = p->firstValue(ProVarName("DESTDIR")).toString();
    if (!destdir.isEmpty() && !destdir.endsWith(Option::dirSeparator))
        destdir += Option::dirSeparator;
    t << "distclean: clean " << joinEscapedDependencyPaths(ProVarName("DISTCLEAN_DEPS")) << "\n";
    if (p->isEmpty(ProVarName("COBBLE_BUNDLE"))) {
        if (config("staticlib") || config("plugin")) {
            t << "\t-$(DEL_FILE) " << escapeOutputPath(destdir) << "$(TARGET) \n";
        } else if (!p->isEmpty(ProVarName("COBBLE_APP_FLAG"))) {
            t << "\t-$(DEL_FILE) $(TARGET) \n";
        } else {
            const ZvString d = escapeOutputPath(destdir);
            t << "\t-$(DEL_FILE) " << d << "$(TARGET) \n";
            if (config("unversioned_libname"))
                t << "\t-$(DEL_FILE) $(TARGETA)\n";
            else
                t << "\t-$(DEL_FILE) " << d << "$(TARGET0) " << d << "$(TARGET1) " << d << "$(TARGET2) $(TARGETA)\n";
        }
    } else {
        t << "\t-$(DEL_FILE) -r "
          << escapeFilePath(destdir + p->firstValue(ProVarName("COBBLE_BUNDLE")).toString()) << Vela::endl;
    }
    {
        // As writeFiles would, with the dependency rules' ".d" files in
        // their place among the values.
        const ProStringList distclean = p->lookupValues(ProVarName("COBBLE_DISTCLEAN"));
        bool any = false;
        auto put = [&](const ZvString &path) {
            const ZvString escaped = escapeFilePath(path);
            if (escaped.isEmpty())
                return;
            t << (any ? " " : "\t-$(DEL_FILE) ") << escaped;
            any = true;
        };
        for (int i = 0; i <= distclean.size(); ++i) {
            if (i == m_dependencyFilesAt)
                forEachDependencyFile(put);
            if (i < distclean.size())
                put(distclean.at(i).toString());
        }
        if (any)
            t << "\n";
    }
    const ZvString ofile = fixifyPath(Option::output.fileName(), PathFixNone, true);
    if (!ofile.isEmpty())
        t << "\t-$(DEL_FILE) " << escapeFilePath(ofile) << Vela::endl;
    t << Vela::endl << Vela::endl;
}

void UnixMakefileGenerator::writeSubLibraryRules(ZvTextStream &t)
{
    CobbleProject *p = project();
    t << "####### Sub-libraries\n\n";
    if (p->isEmpty(ProVarName("SUBLIBS")))
        return;
    ZvString libdir = p->firstValue(ProVarName("SUBLIBS_DIR")).toString();
    if (libdir.isEmpty())
        libdir = latin1("tmp/");
    const ZvString prefix = p->firstValue(ProVarName("COBBLE_PREFIX_STATICLIB")).toString();
    const ZvString ext = p->firstValue(ProVarName("COBBLE_EXTENSION_STATICLIB")).toString();
    const ProStringList sublibs = p->values(ProVarName("SUBLIBS"));
    for (const ProString &name : sublibs)
        t << escapeDependencyPath(libdir + prefix + name.toString() + latin1(".") + ext) << ":\n\t"
          << joinedValue(ProVarName(latin1("MAKELIB") + name.toString())) << Vela::endl << Vela::endl;
}
