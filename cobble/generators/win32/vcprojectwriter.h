// The writer of the older XML project format: one virtual write per kind of
// record in the project model, each pushing items into an XmlOutput. A
// derived writer replaces the writes its own format does differently.
#ifndef VCPROJECTWRITER_H
#define VCPROJECTWRITER_H

#include "generators/xmloutput.h"
#include "vcproject.h"

class VCProjectWriter
{
public:
    virtual ~VCProjectWriter();

    // Both documents leave "Globals" and the root open: the caller's
    // XmlOutput closes them when it goes.
    virtual void write(XmlOutput &xml, VCSingleConfigProject &project);
    virtual void write(XmlOutput &xml, VCMergedProject &project);
    virtual void write(XmlOutput &xml, const VCCLCompilerTool &tool);
    virtual void write(XmlOutput &xml, const VCLinkerTool &tool);
    virtual void write(XmlOutput &xml, const VCManifestTool &tool);
    virtual void write(XmlOutput &xml, const VCMIDLTool &tool);
    virtual void write(XmlOutput &xml, const VCCustomBuildTool &tool);
    virtual void write(XmlOutput &xml, const VCLibrarianTool &tool);
    virtual void write(XmlOutput &xml, const VCResourceCompilerTool &tool);
    virtual void write(XmlOutput &xml, const VCEventTool &tool);
    virtual void write(XmlOutput &xml, const VCDeploymentTool &tool);
    // This format has no element for the deployment step.
    virtual void write(XmlOutput &xml, const VCWinDeployVelaTool &tool);
    virtual void write(XmlOutput &xml, const VCConfiguration &config);
    virtual void write(XmlOutput &xml, VCFilter &filter);

protected:
    // The document's head up to the open "Files" element.
    void writeDocumentHead(XmlOutput &xml, const VCMergedProject &project, const VCConfiguration *const *configs,
                           int count);
    // "Files" closed, then "Globals" opened as a tag pair.
    void writeDocumentTail(XmlOutput &xml);
};

// One item per possible attribute; an unset value gives ItemNone, which the
// output ignores.
XmlOutputItem boolAttributeItem(const char *name, ZvTriState value);
XmlOutputItem intAttributeItem(const char *name, int value);
XmlOutputItem enumAttributeItem(const char *name, int value, int unset);
XmlOutputItem int64AttributeItem(const char *name, zvint64 value, zvint64 unset);
XmlOutputItem stringAttributeItem(const char *name, const ZvString &value);
XmlOutputItem listAttributeItem(const char *name, const ZvStringList &values, const char *separator);
XmlOutputItem closeToItem(const char *name);

// Joins the lines of a command; the output leaves its references as they are.
const ZvString &vcCommandSeparator();

// The release number a version text such as "9.0" names (0x90), 0 for none.
int compilerVersionFromString(const ZvString &text);

#endif // VCPROJECTWRITER_H
