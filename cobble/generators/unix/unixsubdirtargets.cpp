// The Unix sub-project rules: the base rules, then "dist" and "distdir",
// which copy every sub-project's files into one distribution directory and
// pack it as one archive.
#include "generators/unix/unixmakefilegenerator.h"
#include "generators/makefilenames.h"
#include "generators/subdirtarget.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "serialization/zvtextstream.h"

void UnixMakefileGenerator::writeSubdirTargets(ZvTextStream &t, const ZvList<SubdirTarget *> &targets, int flags)
{
    MakefileGenerator::writeSubdirTargets(t, targets, flags);
    const ZvString &sep = Option::dirSeparator;

    t << "dist: distdir FORCE" << Vela::endl;
    t << '\t' << distPackCommand() << Vela::endl << Vela::endl;

    t << "distdir:";
    for (const SubdirTarget *st : targets)
        t << ' ' << st->target << "-distdir";
    t << " FORCE\n\t" << mkdirCommand(ZvString::fromLatin1("$(DISTDIR)"), false) << Vela::endl;
    // cp fails on an empty list: with no file to copy the line is left out.
    const ZvString distFiles = joinEscapedFilePaths(ProVarName("DISTFILES"));
    if (!distFiles.isEmpty()) {
        // Named from the project's directory: built apart, they are copied
        // from there, by their paths from it.
        ZvStringList files;
        for (const ProString &file : project()->values(ProVarName("DISTFILES"))) {
            if (!file.isEmpty())
                files.append(file.toString());
        }
        writeDistCopy(t, files, distFiles, true);
    }
    t << Vela::endl;

    const ZvString sourcePath = project()->firstValue(ProVarName("COBBLE_ABSOLUTE_SOURCE_PATH")).toString();
    const auto terminated = [&](const ZvString &dir) {
        return dir.isEmpty() || dir.endsWith(sep) ? dir : dir + sep;
    };
    for (const SubdirTarget *st : targets) {
        const ZvString inDir = terminated(st->sourceDir);
        ZvString outDir = terminated(st->buildDir);
        // The output directory is kept without its closing separator.
        if (!sourcePath.isEmpty() && outDir.startsWith(sourcePath))
            outDir = terminated(Option::outputDir) + outDir.mid(sourcePath.length());
        ZvString distDir = outDir;
        if (distDir.endsWith(sep))
            distDir.chop(sep.length());
        if (!distDir.startsWith(sep))
            distDir = sep + distDir;
        const ZvString cdIn = outDir.isEmpty() ? ZvString::fromLatin1("\n\t")
                                               : ZvString::fromLatin1("\n\tcd ") + escapeFilePath(zvAsFileOperand(outDir))
                        + ZvString::fromLatin1(" && ");
        // The sub-make's DISTDIR is a word of its commands, as this one's is:
        // the shell that passes the assignment must hand it over with its
        // quotes, and make with its "$" for make. Both halves go in single
        // quotes, this DISTDIR's by make's own text functions as it is
        // expanded.
        ZvString subWord = escapeFilePath(distDir);
        subWord.replace(ZvString::fromLatin1("'"), ZvString::fromLatin1("'\\''"));
        subWord.replace(ZvString::fromLatin1("$$"), ZvString::fromLatin1("$$$$"));
        const ZvString makeArguments = ZvString::fromLatin1(" -e -f ") + escapeFilePath(zvAsFileOperand(st->makefile))
                + ZvString::fromLatin1(" distdir DISTDIR='$(subst ','\\'',$(subst $$,$$$$,$(DISTDIR)))''")
                + subWord + ZvString::fromLatin1("'");
        const ZvString in = escapeFilePath(fixifyPath(inDir + st->projectFile, PathFixAbsolute, true));
        ZvString out = st->makefile;
        if (!inDir.isEmpty() && out.startsWith(inDir))
            out = out.mid(inDir.length());
        t << st->target << "-distdir: FORCE";
        writeSubdirTargetCall(t, inDir, in, outDir, escapeFilePath(out), cdIn, makeArguments);
        t << Vela::endl;
    }
}
