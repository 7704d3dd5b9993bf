// The documents, the "Configuration" element, the attribute factories and
// the release numbers of the older XML project format.
#include "vcprojectwriter.h"

#include "driver/option.h"

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// The order here is the order of the filters in the file. The names also serve as look-up keys for
// the merged project, so they must match the names it knows. "Root Files" is missing because it is
// written last, after the extra compilers' filters.
const char *const fixedFilterNames[] = { "Source Files",      "Header Files", "Generated Files",
                                         "LexYacc Files",     "Translation Files", "Form Files",
                                         "Resource Files",    "Deployment Files",  "Distribution Files" };

void writeFilters(XmlOutput &xml, VCMergedProject &project)
{
    for (const char *name : fixedFilterNames)
        project.writeFilter(xml, latin1(name));
    // Writing a filter may change the project, so the walk uses a copy of the names.
    const ZvStringList extra = project.extraCompilerNames;
    for (const ZvString &name : extra)
        project.writeFilter(xml, name);
    project.writeFilter(xml, latin1("Root Files"));
}

} // namespace

// -1 gives an empty item, which adds no attribute; 1 gives "true" and any other value "false".
XmlOutputItem boolAttributeItem(const char *name, ZvTriState value)
{
    if (value == -1)
        return XmlOutputItem();
    return XmlOutputItem(XmlOutputItem::ItemAttribute, latin1(name), latin1(value == 1 ? "true" : "false"));
}

// For settings that must always be present: there is no unset value, so even 0 or -1 is written.
XmlOutputItem intAttributeItem(const char *name, int value)
{
    return XmlOutputItem(XmlOutputItem::ItemAttribute, latin1(name), ZvString::number(value));
}

// The caller names the unset value because it differs between settings. With 5 as unset, a value
// of 5 gives nothing and 0 gives "0"; with 0 as unset, the 0 disappears.
XmlOutputItem enumAttributeItem(const char *name, int value, int unset)
{
    if (value == unset)
        return XmlOutputItem();
    return XmlOutputItem(XmlOutputItem::ItemAttribute, latin1(name), ZvString::number(value));
}

XmlOutputItem int64AttributeItem(const char *name, zvint64 value, zvint64 unset)
{
    if (value == unset)
        return XmlOutputItem();
    // The cast settles which number overload is used and keeps the full 64 bits.
    return XmlOutputItem(XmlOutputItem::ItemAttribute, latin1(name), ZvString::number((long long)value));
}

XmlOutputItem stringAttributeItem(const char *name, const ZvString &value)
{
    // Null and empty strings are treated alike; a setting where the difference matters needs its
    // own factory.
    if (value.isEmpty())
        return XmlOutputItem();
    return XmlOutputItem(XmlOutputItem::ItemAttribute, latin1(name), value);
}

XmlOutputItem listAttributeItem(const char *name, const ZvStringList &values, const char *separator)
{
    // The list is tested, not the joined text: a list holding one empty string still yields an
    // attribute, with an empty value.
    if (values.isEmpty())
        return XmlOutputItem();
    return XmlOutputItem(XmlOutputItem::ItemAttribute, latin1(name), values.join(latin1(separator)));
}

XmlOutputItem closeToItem(const char *name)
{
    return XmlOutputItem(XmlOutputItem::ItemClose, latin1(name));
}

// Built at the first call and kept until the program ends, so the returned reference stays valid.
// In a batch script "errorlevel 1" holds for an exit code of 1 or more.
const ZvString &vcCommandSeparator()
{
    static const ZvString separator = latin1("\r\nif errorlevel 1 goto VCReportError\r\n");
    return separator;
}

// Turns text such as "7.1" into a code, here 0x71, that grows with the release, so callers can
// compare versions with >=. Text it cannot place gives 0, which ranks below all known versions.
int compilerVersionFromString(const ZvString &text)
{
    const int dot = text.indexOf(ZvChar(u'.'));
    // The dot is required: "14" alone gives 0, while "14.0" gives 0xd0.
    if (dot < 0)
        return 0;
    bool ok = false;
    int major = text.left(dot).toInt(&ok);
    if (!ok)
        major = 0;
    int minor = text.mid(dot + 1).toInt(&ok);
    if (!ok)
        minor = 0;
    switch (major) {
    case 7:
        // Only release 7 looks at the whole minor number: 7.0 and 7.1 are known, and 7.2 gives 0.
        return minor == 0 ? 0x70 : minor == 1 ? 0x71 : 0;
    case 8:
        return 0x80;
    case 9:
        return 0x90;
    case 10:
        return 0xa0;
    case 11:
        return 0xb0;
    case 12:
        return 0xc0;
    case 14:
        // The compilers of Visual Studio 2017, 2019 and 2022 are 14.1x,
        // 14.2x and 14.3x (and later 14.x); 14.0 is Visual Studio 2015's.
        switch (text.mid(dot + 1, 1).toInt(&ok)) {
        // Only the first digit after the dot counts, so "14.16" is read as 1 and gives 0xe0, and
        // "14.29" is read as 2 and gives 0xe1.
        case 1:
            return 0xe0;
        case 2:
            return 0xe1;
        case 0:
            return 0xd0;
        default:
            // Digits from 3 up share the newest code: both "14.30" and "14.44" give 0xe2.
            return ok ? 0xe2 : 0xd0;
        }
    // 15, 16 and 17 are Visual Studio's own numbers for the releases whose compilers are 14.1x,
    // 14.2x and 14.3x, so both spellings end in the same code.
    case 15:
        return 0xe0;
    case 16:
        return 0xe1;
    case 17:
        return 0xe2;
    default:
        return 0;
    }
}

VCProjectWriter::~VCProjectWriter() = default;

// Leaves the "Files" element open: the caller writes the filters next and then calls
// writeDocumentTail. The configurations come as pointers, none of which may be null, so they need
// not be copied.
void VCProjectWriter::writeDocumentHead(XmlOutput &xml, const VCMergedProject &project,
                                        const VCConfiguration *const *configs, int count)
{
    // The declaration names an 8-bit encoding: everything beyond ASCII goes
    // out as character references, so the file reads back the same.
    xml.setAsciiOnly(true);
    xml << XmlOutputItem(XmlOutputItem::ItemDeclaration, latin1("1.0"), latin1("Windows-1252"))
        << openTagItem(latin1("VisualStudioProject"))
        << stringAttributeItem("ProjectType", latin1("Visual C++"))
        << stringAttributeItem("Version", project.Version) << stringAttributeItem("Name", project.Name)
        << stringAttributeItem("ProjectGUID", project.ProjectGUID)
        << stringAttributeItem("Keyword", project.Keyword)
        << stringAttributeItem("SccProjectName", project.SccProjectName)
        << stringAttributeItem("SccLocalPath", project.SccLocalPath);
    // Closing "Platforms" by name also ends the "Platform" element still open inside it.
    xml << openTagItem(latin1("Platforms")) << openTagItem(latin1("Platform"))
        << stringAttributeItem("Name", project.PlatformName) << closeToItem("Platforms");
    xml << openTagItem(latin1("Configurations"));
    for (int i = 0; i < count; ++i)
        write(xml, *configs[i]);
    xml << closeToItem("Configurations");
    xml << openTagItem(latin1("Files"));
}

void VCProjectWriter::writeDocumentTail(XmlOutput &xml)
{
    xml << closeToItem("Files");
    xml << openTagItem(latin1("Globals")) << XmlOutputItem(XmlOutputItem::ItemText, ZvString());
}

// The merged project only carries the header fields; the configuration is passed by pointer
// straight from the given project.
void VCProjectWriter::write(XmlOutput &xml, VCSingleConfigProject &project)
{
    VCMergedProject merged;
    merged.Version = project.Version;
    merged.Name = project.Name;
    merged.ProjectGUID = project.ProjectGUID;
    merged.Keyword = project.Keyword;
    merged.SccProjectName = project.SccProjectName;
    merged.SccLocalPath = project.SccLocalPath;
    merged.PlatformName = project.PlatformName;
    const VCConfiguration *config = &project.Configuration;
    writeDocumentHead(xml, merged, &config, 1);

    // The filters are written from a merged project of this one alone.
    VCMergedProject files;
    files.addSingleProject(project);
    for (const VCFilter &filter : project.extraCompilerFilters) {
        // Several extra compilers may share a filter name. Each name is listed once, or the filter
        // would be written once per compiler.
        if (!files.extraCompilerNames.contains(filter.Name))
            files.extraCompilerNames.append(filter.Name);
    }
    writeFilters(xml, files);
    writeDocumentTail(xml);
}

void VCProjectWriter::write(XmlOutput &xml, VCMergedProject &project)
{
    // Leaves before the first item is sent, so nothing at all is written for an empty project.
    if (project.singleProjects.isEmpty()) {
        warnMessage(Option::WarnLogic, "Generator: .NET: no single project in merge project, no output");
        return;
    }
    // These pointers lead into the project's list and hold only while it is unchanged. The head
    // has finished with them before the filters are written.
    ZvVector<const VCConfiguration *> configs;
    for (const VCSingleConfigProject &single : project.singleProjects)
        configs.append(&single.Configuration);
    writeDocumentHead(xml, project, configs.constData(), int(configs.size()));
    writeFilters(xml, project);
    writeDocumentTail(xml);
}

void VCProjectWriter::write(XmlOutput &xml, const VCConfiguration &config)
{
    xml << openTagItem(latin1("Configuration")) << stringAttributeItem("Name", config.Name)
        << stringAttributeItem("OutputDirectory", config.OutputDirectory)
        << boolAttributeItem("ATLMinimizesCRunTimeLibraryUsage", config.ATLMinimizesCRunTimeLibraryUsage)
        << boolAttributeItem("BuildBrowserInformation", config.BuildBrowserInformation)
        << enumAttributeItem("CharacterSet", config.CharacterSet, 0)
        << intAttributeItem("ConfigurationType", config.ConfigurationType)
        << stringAttributeItem("DeleteExtensionsOnClean", config.DeleteExtensionsOnClean)
        << stringAttributeItem("ImportLibrary", config.ImportLibrary)
        << stringAttributeItem("IntermediateDirectory", config.IntermediateDirectory)
        << stringAttributeItem("PrimaryOutput", config.PrimaryOutput)
        << stringAttributeItem("ProgramDatabase", config.ProgramDatabase)
        << boolAttributeItem("RegisterOutput", config.RegisterOutput)
        << enumAttributeItem("UseOfATL", config.UseOfATL, 0) << intAttributeItem("UseOfMfc", config.UseOfMfc)
        << boolAttributeItem("WholeProgramOptimization", config.WholeProgramOptimization);
    write(xml, config.compiler);
    // Exactly one of the two is written: type 4 gets the librarian, every other type the linker.
    if (config.ConfigurationType == 4)
        write(xml, config.librarian);
    else
        write(xml, config.linker);
    write(xml, config.manifest);
    write(xml, config.midl);
    // The casts select the one overload shared by the three events.
    write(xml, static_cast<const VCEventTool &>(config.postBuildEvent));
    write(xml, static_cast<const VCEventTool &>(config.preBuildEvent));
    write(xml, static_cast<const VCEventTool &>(config.preLinkEvent));
    write(xml, config.resourceCompiler);
    write(xml, config.deployment);
    xml << closeToItem("Configuration");
}

void VCProjectWriter::write(XmlOutput &xml, VCFilter &filter)
{
    if (filter.Files.isEmpty())
        return;
    // Files of an unnamed filter go straight into the surrounding element. The flag is kept so
    // that the closing tag below matches the opening one.
    const bool named = !filter.Name.isEmpty();
    if (named) {
        xml << openTagItem(latin1("Filter")) << stringAttributeItem("Name", filter.Name)
            << stringAttributeItem("Filter", filter.Filter) << stringAttributeItem("UniqueIdentifier", filter.Guid)
            << boolAttributeItem("ParseFiles", filter.ParseFiles);
    }
    // The list may not change while it is walked: the entries are copied.
    const ZvList<VCFilterEntry> files = filter.Files;
    for (const VCFilterEntry &entry : files) {
        // Only the written attribute uses the corrected path. The file configuration is asked for
        // with the entry's own spelling, the one the filter's list holds.
        const ZvString path = Option::fixPathString(
                entry.file, Option::FixEnvVars | Option::FixPathCanonicalize | Option::FixPathToTargetSeparators);
        xml << openTagItem(latin1("File"));
        if (!path.isEmpty())
            xml << XmlOutputItem(XmlOutputItem::ItemAttribute, latin1("RelativePath"), path);
        xml << XmlOutputItem(XmlOutputItem::ItemText, ZvString());
        filter.writeFileConfiguration(xml, entry.file);
        xml << closeToItem("File");
    }
    if (named)
        xml << closeToItem("Filter");
}
