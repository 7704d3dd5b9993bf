// ProjectDescription: one project of a JSON project description (written by
// the outside specwalker program), with its sub-projects; and the reader
// that validates such a file into a tree of these records.
#ifndef PROJECTDESCRIPTION_H
#define PROJECTDESCRIPTION_H

#include "text/zvstring.h"
#include "text/zvstringlist.h"

#include <optional>

struct ProjectDescription
{
    ZvString filePath;
    ZvString codec;
    ZvStringList excluded;
    ZvStringList includePaths;
    ZvStringList sources;
    ZvList<ProjectDescription> subProjects;
    // Absent when the key is missing, which is not the same as empty.
    std::optional<ZvStringList> translations;
};

typedef ZvList<ProjectDescription> ProjectDescriptions;

// One record per top-level project; on failure an empty list and one
// message in errorText (empty on success).
ProjectDescriptions readProjectDescription(const ZvString &fileName, ZvString &errorText);

#endif // PROJECTDESCRIPTION_H
