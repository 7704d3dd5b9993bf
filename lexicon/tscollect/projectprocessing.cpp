/*
 * Walks a tree of project descriptions, handling sub-projects before the sources of the project
 * that holds them. The texts go into the parent's catalog, or into one local to the call, which is
 * written to the project's own catalog files or, when it names none, dropped after the scan. Each
 * call fills its own options, while the catalog and the failure flag are handed down and shared.
 */
#include "projectprocessing.h"

#include "catalog.h"
#include "catalogupdate.h"
#include "conversionoptions.h"
#include "scanners.h"

#include "io/zvfileinfo.h"

#include <algorithm>

ZvSet<ZvString> zvProjectRoots(const ProjectDescription &project)
{
    ZvSet<ZvString> candidates;
    ZvString projectDirectory = ZvFileInfo(project.filePath).path();
    projectDirectory += ZvChar('/');
    candidates.insert(projectDirectory);
    for (const ZvString &source : project.sources)
        candidates.insert(source.left(source.lastIndexOf(ZvChar('/')) + 1));

    ZvStringList sorted;
    for (const ZvString &candidate : candidates)
        sorted.append(candidate);
    // Sorting puts a directory right before those inside it, so comparing with the last retained
    // entry is enough: "/p/", "/p/src/", "/q/" leaves "/p/" and "/q/". The trailing slash keeps
    // "/p/ab/" from counting as inside "/p/a/".
    std::sort(sorted.begin(), sorted.end());

    ZvSet<ZvString> roots;
    ZvString retained;
    for (int i = 0; i < sorted.size(); ++i) {
        if (i > 0 && sorted.at(i).startsWith(retained))
            continue;
        retained = sorted.at(i);
        roots.insert(retained);
    }
    return roots;
}

namespace {

void processSubProjects(const RequestedLanguages &languages, ExtractorFlags flags,
                        const ProjectDescription &project, bool nestComplaint, Catalog *catalog, bool &failed)
{
    for (const ProjectDescription &subProject : project.subProjects)
        processProjectDescriptions(languages, flags, subProject, false, nestComplaint, catalog, failed);
}

} // namespace

void processProjectDescriptions(const RequestedLanguages &languages, ExtractorFlags flags,
                                const ProjectDescription &project, bool topLevel, bool nestComplaint,
                                Catalog *parent, bool &failed)
{
    const ZvString codec = project.codec.toLower();
    // The flags are this call's own copy: an empty codec keeps the setting inherited from the
    // enclosing project, and a change reaches the sub-projects but not the siblings.
    if (codec.isEmpty()) {
    } else if (codec == ZvLatin1String("utf-16") || codec == ZvLatin1String("utf16")) {
        flags |= FlagSourceIsUtf16;
    } else if (codec == ZvLatin1String("utf-8") || codec == ZvLatin1String("utf8")) {
        flags &= ~ExtractorFlags(FlagSourceIsUtf16);
    } else {
        printToStderr(
            zvCollectTr("tscollect warning: Codec for source '%1' is invalid. Falling back to UTF-8.\n").arg(codec));
        flags &= ~ExtractorFlags(FlagSourceIsUtf16);
    }

    ConversionOptions options;
    options.sourceIsUtf16 = flags & FlagSourceIsUtf16;
    options.noUiLines = flags & FlagNoUiLines;
    options.includePath = project.includePaths;
    options.excludedPatterns = project.excluded;
    options.projectRoots = zvProjectRoots(project);

    // Translations that are absent differ from an empty list: absent ones let the texts go to the
    // parent, while an empty list further down ends the call before any scan.
    if (!project.translations) {
        if (parent) {
            processSubProjects(languages, flags, project, nestComplaint, parent, failed);
            scanSourceFiles(*parent, project.sources, options);
            return;
        }
        if (topLevel) {
            printToStderr(zvCollectTr("tscollect warning: no TS files specified. Only diagnostics will be produced "
                                      "for '%1'.\n")
                              .arg(project.filePath));
        }
        // The catalog is dropped at the return; the scan still runs for the problems it reports.
        Catalog local;
        processSubProjects(languages, flags, project, nestComplaint, &local, failed);
        scanSourceFiles(local, project.sources, options);
        return;
    }

    if (parent && topLevel) {
        printToStderr(zvCollectTr("tscollect warning: TS files from command line will override TRANSLATIONS in %1.\n")
                          .arg(project.filePath));
        processSubProjects(languages, flags, project, nestComplaint, parent, failed);
        scanSourceFiles(*parent, project.sources, options);
        return;
    }
    if (parent && nestComplaint) {
        printToStderr(zvCollectTr("tscollect warning: TS files from command line prevent recursing into %1.\n")
                          .arg(project.filePath));
        return;
    }
    if (project.translations->isEmpty())
        return;
    Catalog local;
    // With the complaint off, a sub-project that has translations of its own updates its own
    // files, and one without adds its texts to this catalog.
    processSubProjects(languages, flags, project, false, &local, failed);
    scanSourceFiles(local, project.sources, options);
    updateCatalogFiles(local, *project.translations, ZvStringList(), languages.sourceLanguage,
                       languages.targetLanguage, flags, failed);
}
