// The writer of MSBuild projects: the project document over the same model
// as the older format's writer, with one tool section per record and the
// companion file of filters beside it.
#ifndef VCXPROJECTWRITER_H
#define VCXPROJECTWRITER_H

#include "vcprojectwriter.h"

class VCXProjectWriter : public VCProjectWriter
{
public:
    ~VCXProjectWriter() override;

    // Both leave the "Project" element open: the caller's XmlOutput closes
    // it when it goes.
    void write(XmlOutput &xml, VCSingleConfigProject &project) override;
    void write(XmlOutput &xml, VCMergedProject &project) override;
    void write(XmlOutput &xml, const VCCLCompilerTool &tool) override;
    void write(XmlOutput &xml, const VCLinkerTool &tool) override;
    using VCProjectWriter::write;
    void write(XmlOutput &xml, const VCMIDLTool &tool) override;
    void write(XmlOutput &xml, const VCCustomBuildTool &tool) override;
    void write(XmlOutput &xml, const VCLibrarianTool &tool) override;
    void write(XmlOutput &xml, const VCResourceCompilerTool &tool) override;
    void write(XmlOutput &xml, const VCEventTool &tool) override;
    void write(XmlOutput &xml, const VCDeploymentTool &tool) override;
    void write(XmlOutput &xml, const VCWinDeployVelaTool &tool) override;
    void write(XmlOutput &xml, const VCConfiguration &config) override;
    void write(XmlOutput &xml, VCFilter &filter) override;

protected:
    // The file items of every filter, into the project and its companion;
    // false when the companion cannot be written.
    bool writeFileSection(XmlOutput &xml, VCMergedProject &project);

private:
    void writeDocument(XmlOutput &xml, VCMergedProject &project, bool merged);
};

// The condition that selects one configuration.
ZvString conditionFor(const VCConfiguration &config);
// "ToolsVersion" for the releases that need it, else nothing.
XmlOutputItem toolsVersionItem(const VCConfiguration &config);

// One item per possible property: an unset value gives ItemNone.
XmlOutputItem valueTagItem(const ZvString &text);
XmlOutputItem closeTagItem();
XmlOutputItem boolPropertyItem(const char *name, ZvTriState value);
XmlOutputItem boolValueItem(ZvTriState value);
XmlOutputItem numberPropertyItem(const char *name, zvint64 value, zvint64 unset);
XmlOutputItem stringPropertyItem(const char *name, const ZvString &value);
// Lists end in the entry that stands for the inherited value.
XmlOutputItem listPropertyItem(const char *name, const ZvStringList &values, const char *separator);
// A name or value MSBuild must read as it is: the characters it gives a
// meaning (lists, properties, item lists, metadata, wildcards, quotes) in
// its %XX form.
ZvString zvMsbuildEscaped(const ZvString &text);
// A path of a property (a directory, an output, a library): escaped as
// above, but for the references to properties the generator itself writes
// ("$(OutDir)", "$(IntDir)", "$(ProjectDir)", "$(InputName)",
// "$(NOINHERIT)"), which MSBuild is meant to expand.
ZvString zvMsbuildPathEscaped(const ZvString &text);
ZvStringList zvMsbuildPathsEscaped(const ZvStringList &texts);
XmlOutputItem listValueItem(const ZvStringList &values, const ZvString &name, const char *separator);
XmlOutputItem yesNoPropertyItem(const char *name, int value);

// Command lines as one text, each line but the last and comments checked.
ZvString commandLinesForOutput(const ZvStringList &lines);

// The image files a manifest names, once each in sorted order.
ZvStringList zvManifestImages(const ZvByteArray &bytes);

#endif // VCXPROJECTWRITER_H
