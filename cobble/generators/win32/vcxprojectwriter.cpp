// The MSBuild project document, its configuration groups, the property
// factories and the package items of a store application.
#include "vcxprojectwriter.h"

#include "driver/option.h"

#include "io/zvfile.h"
#include "text/zvregexp.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns the project model into MSBuild project text by streaming small items into an XmlOutput.
// Both project overloads of write lead to writeDocument, which emits the sections in the order
// MSBuild has to evaluate them and hands the tool records to their own write overloads. Settings
// of one configuration are tied to it by the text from conditionFor. The property factories return
// an empty item for an unset value, so callers can chain them without testing first. The escaping
// functions keep names and paths literal, and the Project element is still open when writeDocument
// returns.
ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

XmlOutputItem attributeTag(const char *name, const ZvString &value)
{
    return XmlOutputItem(XmlOutputItem::ItemAttributeTag, latin1(name), value);
}

XmlOutputItem propertyTag(const char *name, const ZvString &value)
{
    return XmlOutputItem(XmlOutputItem::ItemTagWithValue, latin1(name), value);
}

XmlOutputItem importItem(const char *project)
{
    return XmlOutputItem(XmlOutputItem::ItemImport, latin1("Project"), latin1(project));
}

// The text a value stands for, empty for values without one.
ZvString mappedText(int value, std::initializer_list<std::pair<int, const char *>> table)
{
    for (const auto &row : table) {
        if (row.first == value)
            return latin1(row.second);
    }
    return ZvString();
}

// One per-configuration entry of the unlabelled property group.
void conditionalValue(XmlOutput &xml, const char *name, const ZvString &condition, const XmlOutputItem &value)
{
    // No close item follows, so the value item has to finish the element. An empty item here would
    // leave the tag open, which is why callers test for the unset value first.
    xml << openTagItem(latin1(name)) << attributeTag("Condition", condition) << value;
}

// Turns exclusion into use, so the sense flips: 1 gives "false" and 0 gives "true". The unset -1
// would also give "true", so callers skip it beforehand.
ZvString useInBuild(ZvTriState excluded)
{
    return latin1(excluded == 1 ? "false" : "true");
}

// The group is shared by all configurations, so every entry carries its own condition. The caller
// opens and closes the group.
void writeConfigurationProperties(XmlOutput &xml, const VCConfiguration &config, bool merged)
{
    const ZvString condition = conditionFor(config);
    if (!config.OutputDirectory.isEmpty())
        conditionalValue(xml, "OutDir", condition, valueTagItem(zvMsbuildPathEscaped(config.OutputDirectory)));
    if (!config.IntermediateDirectory.isEmpty())
        conditionalValue(xml, "IntDir", condition, valueTagItem(zvMsbuildPathEscaped(config.IntermediateDirectory)));
    if (!config.PrimaryOutput.isEmpty())
        conditionalValue(xml, "TargetName", condition, valueTagItem(zvMsbuildPathEscaped(config.PrimaryOutput)));
    if (!config.PrimaryOutputExtension.isEmpty())
        conditionalValue(xml, "TargetExt", condition, valueTagItem(config.PrimaryOutputExtension));
    if (config.linker.IgnoreImportLibrary != -1)
        conditionalValue(xml, "IgnoreImportLibrary", condition, boolValueItem(config.linker.IgnoreImportLibrary));
    // 0 means unset and writes nothing, 2 gives "true", and other values, such as 1, give "false".
    if (config.linker.LinkIncremental != 0)
        conditionalValue(xml, "LinkIncremental", condition,
                         valueTagItem(latin1(config.linker.LinkIncremental == 2 ? "true" : "false")));
    if (merged && config.linker.GenerateManifest != -1)
        conditionalValue(xml, "GenerateManifest", condition, boolValueItem(config.linker.GenerateManifest));
    if (config.preBuildEvent.ExcludedFromBuild != -1)
        conditionalValue(xml, "PreBuildEventUseInBuild", condition,
                         valueTagItem(useInBuild(config.preBuildEvent.ExcludedFromBuild)));
    if (config.preLinkEvent.ExcludedFromBuild != -1)
        conditionalValue(xml, "PreLinkEventUseInBuild", condition,
                         valueTagItem(useInBuild(config.preLinkEvent.ExcludedFromBuild)));
    if (config.postBuildEvent.ExcludedFromBuild != -1)
        conditionalValue(xml, "PostBuildEventUseInBuild", condition,
                         valueTagItem(useInBuild(config.postBuildEvent.ExcludedFromBuild)));
}

void writePackageItems(XmlOutput &xml)
{
    // The manifest is read back from the disk, so it must be there before the project is written.
    // If it cannot be opened the bytes stay empty, and the group holds the manifest's own item
    // without images.
    ZvByteArray bytes;
    ZvFile manifest(Option::outputDir + latin1("/Package.appxmanifest"));
    if (manifest.open(ZvIODevice::ReadOnly))
        bytes = manifest.readAll();
    xml << openTagItem(latin1("ItemGroup")) << openTagItem(latin1("AppxManifest"))
        << attributeTag("Include", latin1("Package.appxmanifest")) << closeTagItem();
    for (const ZvString &image : zvManifestImages(bytes))
        xml << openTagItem(latin1("Image")) << attributeTag("Include", image) << closeTagItem();
    xml << closeTagItem();
}

} // namespace

// The name "Debug|Win32" gives '$(Configuration)|$(Platform)'=='Debug|Win32'. MSBuild expands the
// left side and compares the two texts, so the name has to be the configuration and the platform
// joined by a bar.
ZvString conditionFor(const VCConfiguration &config)
{
    return latin1("'$(Configuration)|$(Platform)'=='") + config.Name + latin1("'");
}

XmlOutputItem toolsVersionItem(const VCConfiguration &config)
{
    if (config.CompilerVersion < 0xc0)
        return attributeTag("ToolsVersion", latin1("4.0"));
    return XmlOutputItem();
}

XmlOutputItem valueTagItem(const ZvString &text)
{
    return XmlOutputItem(XmlOutputItem::ItemValue, text);
}

XmlOutputItem closeTagItem()
{
    return XmlOutputItem(XmlOutputItem::ItemClose, ZvString());
}

// -1 means unset and gives an empty item, 1 gives "true", and whatever else is passed gives
// "false".
XmlOutputItem boolPropertyItem(const char *name, ZvTriState value)
{
    if (value == -1)
        return XmlOutputItem();
    return propertyTag(name, latin1(value == 1 ? "true" : "false"));
}

XmlOutputItem boolValueItem(ZvTriState value)
{
    if (value == -1)
        return XmlOutputItem();
    return valueTagItem(latin1(value == 1 ? "true" : "false"));
}

XmlOutputItem numberPropertyItem(const char *name, zvint64 value, zvint64 unset)
{
    if (value == unset)
        return XmlOutputItem();
    return propertyTag(name, ZvString::number((long long)value));
}

XmlOutputItem stringPropertyItem(const char *name, const ZvString &value)
{
    if (value.isEmpty())
        return XmlOutputItem();
    return propertyTag(name, value);
}

namespace {

// The values a and b with the name Libs and the separator ";" give "a;b;%(Libs)". Without the last
// entry the list would replace the inherited one instead of extending it. The values are joined as
// they come, so escaping has to be done before.
ZvString inheritedList(const ZvStringList &values, const ZvString &name, const char *separator)
{
    ZvStringList entries = values;
    entries.append(latin1("%(") + name + latin1(")"));
    return entries.join(latin1(separator));
}

} // namespace

// Replaces each special character by a percent sign and its code: "a;b" becomes "a%3Bb". The
// percent sign is special itself, so a text must pass through here only once; a second pass would
// turn "%3B" into "%253B".
ZvString zvMsbuildEscaped(const ZvString &text)
{
    static const char special[] = "%$@;'*?";
    const auto isSpecial = [](ZvChar c) {
        const ushort u = c.unicode();
        // strchr also finds the terminating zero of the string it searches, so without the test
        // for 0 a null character would count as special. The range test keeps the cast to char
        // from folding a wider character onto one of these.
        return u < 0x80 && u != 0 && std::strchr(special, char(u));
    };
    // Most names hold none of them: the text is shared, not copied.
    if (std::none_of(text.begin(), text.end(), isSpecial))
        return text;
    ZvString out;
    for (const ZvChar c : text) {
        if (isSpecial(c)) {
            // Special characters are ASCII: two hexadecimal digits each.
            static const char digits[] = "0123456789ABCDEF";
            const ushort u = c.unicode();
            const char code[] = { '%', digits[(u >> 4) & 15], digits[u & 15], '\0' };
            out += ZvLatin1String(code);
        } else {
            out += c;
        }
    }
    return out;
}

// Copies the known references as they are and escapes the text between them. "$(OutDir)\a;b"
// becomes "$(OutDir)\a%3Bb", while a reference outside the table, such as "$(Other)", comes out as
// "%24(Other)".
ZvString zvMsbuildPathEscaped(const ZvString &text)
{
    static const char *const own[] = { "$(OutDir)", "$(IntDir)", "$(ProjectDir)", "$(InputName)", "$(NOINHERIT)" };
    if (!text.contains(ZvChar(u'$')))
        return zvMsbuildEscaped(text);
    ZvString out;
    int from = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != ZvChar(u'$'))
            continue;
        for (const char *reference : own) {
            const ZvLatin1String name(reference);
            if (text.mid(i, int(std::strlen(reference))) == name) {
                // from marks the start of the text not yet written. In "x;$(OutDir)" the match is
                // at 2: "x%3B" and the reference go out, from becomes 11, and i becomes 10 so that
                // the loop's step lands on 11.
                out += zvMsbuildEscaped(text.mid(from, i - from));
                out += name;
                from = i + int(std::strlen(reference));
                i = from - 1;
                break;
            }
        }
    }
    out += zvMsbuildEscaped(text.mid(from));
    return out;
}

ZvStringList zvMsbuildPathsEscaped(const ZvStringList &texts)
{
    ZvStringList result;
    result.reserve(texts.size());
    for (const ZvString &text : texts)
        result.append(zvMsbuildPathEscaped(text));
    return result;
}

XmlOutputItem listPropertyItem(const char *name, const ZvStringList &values, const char *separator)
{
    if (values.isEmpty())
        return XmlOutputItem();
    return propertyTag(name, inheritedList(values, latin1(name), separator));
}

// Gives the value alone, for an element that is already open. The name serves the inherited entry
// and has to match that element, or MSBuild would look up another property's value.
XmlOutputItem listValueItem(const ZvStringList &values, const ZvString &name, const char *separator)
{
    if (values.isEmpty())
        return XmlOutputItem();
    return valueTagItem(inheritedList(values, name, separator));
}

// The numbering differs from the tri-state: 1 means no and 2 means yes. They are mapped to 0 and 1
// for boolPropertyItem, and other numbers, 0 among them, give an empty item.
XmlOutputItem yesNoPropertyItem(const char *name, int value)
{
    if (value == 1)
        return boolPropertyItem(name, 0);
    if (value == 2)
        return boolPropertyItem(name, 1);
    return XmlOutputItem();
}

ZvStringList zvManifestImages(const ZvByteArray &bytes)
{
    // Text from the first zero byte onward is ignored; without a zero byte the whole content is
    // searched.
    const int zero = bytes.indexOf('\0');
    const ZvString text = ZvString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
    const ZvRegExp pattern(latin1("[\\\\/a-zA-Z0-9_\\-\\!]*\\.(png|jpg|jpeg)"));
    ZvStringList images;
    int at = 0;
    while ((at = pattern.indexIn(text, at)) >= 0) {
        const int length = pattern.matchedLength();
        const ZvString image = text.mid(at, length);
        if (!images.contains(image))
            images.append(image);
        // Every match holds at least the dot and the suffix.
        at += std::max(length, 1);
    }
    // Sorted, so the same manifest always gives the same project.
    std::sort(images.begin(), images.end());
    return images;
}

VCXProjectWriter::~VCXProjectWriter() = default;

// Wraps the single project in a merged one so that both kinds share writeDocument. A document-wide
// field that writeDocument is to use for single projects has to be copied here too.
void VCXProjectWriter::write(XmlOutput &xml, VCSingleConfigProject &project)
{
    VCMergedProject merged;
    merged.Name = project.Name;
    merged.Version = project.Version;
    merged.ProjectGUID = project.ProjectGUID;
    merged.Keyword = project.Keyword;
    merged.PlatformName = project.PlatformName;
    merged.SdkVersion = project.SdkVersion;
    merged.addSingleProject(project);
    for (const VCFilter &filter : project.extraCompilerFilters) {
        // Filters may share a name, and writeFileSection goes through the files once for each name
        // in this list, so a name is entered once.
        if (!merged.extraCompilerNames.contains(filter.Name))
            merged.extraCompilerNames.append(filter.Name);
    }
    writeDocument(xml, merged, false);
}

void VCXProjectWriter::write(XmlOutput &xml, VCMergedProject &project)
{
    // writeDocument takes the first single project without checking, so an empty list must stop
    // here.
    if (project.singleProjects.isEmpty()) {
        warnMessage(Option::WarnLogic, "Generator: .NET: no single project in merge project, no output");
        return;
    }
    writeDocument(xml, project, true);
}

// The order of the sections matters: MSBuild evaluates properties and imports from top to bottom,
// so later text sees and may override what came before. The flag separates a real merged project
// from a wrapped single one, which gets no store settings, target platform versions,
// GenerateManifest entries or windeploy section.
void VCXProjectWriter::writeDocument(XmlOutput &xml, VCMergedProject &project, bool merged)
{
    const VCConfiguration &first = project.singleProjects.first().Configuration;
    xml.setIndentString(latin1("  "));
    xml << XmlOutputItem(XmlOutputItem::ItemDeclaration, latin1("1.0"), latin1("utf-8"));
    xml << openTagItem(latin1("Project")) << attributeTag("DefaultTargets", latin1("Build"))
        << toolsVersionItem(first)
        << attributeTag("xmlns", latin1("http://schemas.microsoft.com/developer/msbuild/2003"));

    bool store = false;
    xml << openTagItem(latin1("ItemGroup")) << attributeTag("Label", latin1("ProjectConfigurations"));
    for (const VCSingleConfigProject &single : project.singleProjects) {
        const VCConfiguration &config = single.Configuration;
        xml << openTagItem(latin1("ProjectConfiguration")) << attributeTag("Include", config.Name)
            << propertyTag("Configuration", config.ConfigurationName)
            << propertyTag("Platform", single.PlatformName) << closeTagItem();
        // One store configuration is enough to make the whole project a store project, because the
        // settings below are global.
        store = store || config.WinRT;
    }
    xml << closeTagItem();
    if (!merged)
        store = false;

    xml << openTagItem(latin1("PropertyGroup")) << attributeTag("Label", latin1("Globals"))
        << propertyTag("ProjectGuid", project.ProjectGUID) << propertyTag("RootNamespace", project.Name)
        << propertyTag("Keyword", project.Keyword);
    if (store) {
        xml << propertyTag("MinimumVisualStudioVersion", project.Version)
            << propertyTag("DefaultLanguage", latin1("en")) << propertyTag("AppContainerApplication", latin1("true"))
            << propertyTag("ApplicationType", latin1("Windows Store"))
            << propertyTag("ApplicationTypeRevision", project.SdkVersion);
    }
    if (merged) {
        xml << stringPropertyItem("WindowsTargetPlatformVersion", project.WindowsTargetPlatformVersion)
            << stringPropertyItem("WindowsTargetPlatformMinVersion", project.WindowsTargetPlatformMinVersion);
    }
    xml << closeTagItem();

    // The default properties come first, then the labelled configuration groups, then the general
    // properties, which read choices such as the configuration type and the toolset. A group moved
    // below the second import would come too late for them.
    xml << importItem("$(VCTargetsPath)\\Microsoft.Cpp.Default.props");
    for (const VCSingleConfigProject &single : project.singleProjects)
        write(xml, single.Configuration);
    xml << importItem("$(VCTargetsPath)\\Microsoft.Cpp.props");
    xml << openTagItem(latin1("ImportGroup")) << attributeTag("Label", latin1("ExtensionSettings")) << closeTagItem();
    // Each import is guarded by a test for the file, so a user without that sheet can still load
    // the project. The two close items end Import and ImportGroup.
    for (const VCSingleConfigProject &single : project.singleProjects) {
        xml << openTagItem(latin1("ImportGroup")) << attributeTag("Condition", conditionFor(single.Configuration))
            << attributeTag("Label", latin1("PropertySheets")) << openTagItem(latin1("Import"))
            << attributeTag("Project", latin1("$(UserRootDir)\\Microsoft.Cpp.$(Platform).user.props"))
            << attributeTag("Condition", latin1("exists('$(UserRootDir)\\Microsoft.Cpp.$(Platform).user.props')"))
            << closeTagItem() << closeTagItem();
    }
    xml << openTagItem(latin1("PropertyGroup")) << attributeTag("Label", latin1("UserMacros")) << closeTagItem();

    xml << openTagItem(latin1("PropertyGroup"));
    for (const VCSingleConfigProject &single : project.singleProjects)
        writeConfigurationProperties(xml, single.Configuration, merged);
    // An empty group still closes as an element of its own.
    xml << closeTagItem();

    for (const VCSingleConfigProject &single : project.singleProjects) {
        const VCConfiguration &config = single.Configuration;
        xml << openTagItem(latin1("ItemDefinitionGroup")) << attributeTag("Condition", conditionFor(config));
        write(xml, config.compiler);
        // 4 is the static library, which is put together by the librarian and has no link step.
        // Every other type takes the linker's settings.
        if (config.ConfigurationType == 4)
            write(xml, config.librarian);
        else
            write(xml, config.linker);
        write(xml, config.midl);
        write(xml, config.resourceCompiler);
        // Both 0 and 1 write the event; whether it runs is decided by the UseInBuild property
        // written earlier. The cast selects the VCEventTool overload.
        if (config.postBuildEvent.ExcludedFromBuild != -1)
            write(xml, static_cast<const VCEventTool &>(config.postBuildEvent));
        if (config.preBuildEvent.ExcludedFromBuild != -1)
            write(xml, static_cast<const VCEventTool &>(config.preBuildEvent));
        if (config.preLinkEvent.ExcludedFromBuild != -1)
            write(xml, static_cast<const VCEventTool &>(config.preLinkEvent));
        xml << closeTagItem();
        // Only the value 0 passes: 1 and -1 are both nonzero and skip the section. It is written
        // after the close above, so it stands beside the item definitions and not inside them.
        if (merged && !config.windeploy.ExcludedFromBuild)
            write(xml, config.windeploy);
    }

    // A failure is reported where it happens, and the project refuses the
    // same characters its companion does.
    writeFileSection(xml, project);
    if (store)
        writePackageItems(xml);
    // The targets are imported behind the properties and items because they build on both.
    xml << importItem("$(VCTargetsPath)\\Microsoft.Cpp.targets");
    xml << openTagItem(latin1("ImportGroup")) << attributeTag("Label", latin1("ExtensionTargets")) << closeTagItem();
}

// Values missing from a table map to an empty string and then disappear: UseOfATL 0 writes
// nothing, whereas CharacterSet 0 has the entry "NotSet" and is written.
void VCXProjectWriter::write(XmlOutput &xml, const VCConfiguration &config)
{
    xml << openTagItem(latin1("PropertyGroup")) << attributeTag("Condition", conditionFor(config))
        << attributeTag("Label", latin1("Configuration"))
        << stringPropertyItem("PlatformToolset", config.PlatformToolset)
        << stringPropertyItem("OutputDirectory", config.OutputDirectory)
        << boolPropertyItem("ATLMinimizesCRunTimeLibraryUsage", config.ATLMinimizesCRunTimeLibraryUsage)
        << boolPropertyItem("BuildBrowserInformation", config.BuildBrowserInformation)
        << stringPropertyItem("CharacterSet",
                              mappedText(config.CharacterSet, { { 0, "NotSet" }, { 1, "Unicode" }, { 2, "MultiByte" } }))
        << stringPropertyItem("ConfigurationType",
                              mappedText(config.ConfigurationType,
                                         { { 1, "Application" }, { 2, "DynamicLibrary" }, { 4, "StaticLibrary" } }))
        << stringPropertyItem("DeleteExtensionsOnClean", config.DeleteExtensionsOnClean)
        << stringPropertyItem("ImportLibrary", config.ImportLibrary)
        << stringPropertyItem("IntermediateDirectory", config.IntermediateDirectory)
        << stringPropertyItem("PrimaryOutput", config.PrimaryOutput)
        << stringPropertyItem("ProgramDatabase", config.ProgramDatabase)
        << boolPropertyItem("RegisterOutput", config.RegisterOutput)
        << stringPropertyItem("UseOfATL", mappedText(config.UseOfATL, { { 1, "Static" }, { 2, "Dynamic" } }))
        << stringPropertyItem("UseOfMfc", mappedText(config.UseOfMfc, { { 1, "Static" }, { 2, "Dynamic" } }))
        << boolPropertyItem("WholeProgramOptimization", config.WholeProgramOptimization)
        << boolPropertyItem("EmbedManifest", config.manifest.EmbedManifest) << closeTagItem();
}

void VCXProjectWriter::write(XmlOutput &, VCFilter &)
{
    // Filters are written by the file section, into both documents.
}

void VCXProjectWriter::write(XmlOutput &, const VCDeploymentTool &)
{
    // MSBuild has no element for the older deployment step.
}
