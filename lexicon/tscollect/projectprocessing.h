// The work of a JSON project description, project by project: each one's
// options, the catalog its texts go into, its scan and its catalog update.
#ifndef PROJECTPROCESSING_H
#define PROJECTPROCESSING_H

#include "extractor.h"

#include "projectdescription.h"

#include "tools/zvset.h"

class Catalog;

// The languages of the command line, for every catalog update.
struct RequestedLanguages
{
    ZvString sourceLanguage;
    ZvString targetLanguage;
};

// Handles the project and, first, its sub-projects. With a parent catalog
// the texts go there; failed is set only by the catalog updates.
void processProjectDescriptions(const RequestedLanguages &languages, ExtractorFlags flags,
                                const ProjectDescription &project, bool topLevel, bool nestComplaint,
                                Catalog *parent, bool &failed);

// The source directories of a project without the ones inside another.
ZvSet<ZvString> zvProjectRoots(const ProjectDescription &project);

#endif // PROJECTPROCESSING_H
