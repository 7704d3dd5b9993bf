// The file section of an MSBuild project: the companion's filter
// declarations, the file trees of every filter and the item of each file
// with the settings of each configuration.
#include "vcxfiletree.h"
#include "vcfiletree.h"
#include "vcxprojectwriter.h"

#include "generators/win32/vcprojgenerator.h"

#include "driver/option.h"
#include "serialization/zvtextstream.h"

#include <vector>

namespace {

// Writes the files of the project into two documents at once: the project itself and its companion
// of filters. writeFileSection declares the filters, then has writeFilterItems gather the files of
// every configuration under a filter into one node, flat or tree. The node calls writeFileItem for
// each file, which looks the file up in each configuration and opens one element for the settings
// of them all. Working copies of the current filter are shared through currentWorking while that
// filter is written. Elements have to be opened and closed in step in both documents.
ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

XmlOutputItem attributeTag(const char *name, const ZvString &value)
{
    return XmlOutputItem(XmlOutputItem::ItemAttributeTag, latin1(name), value);
}

// The names written for every file, made once: a shared text is only counted.
enum ItemName { ItemGroupName, IncludeName, FilterName, ClCompileName, ClIncludeName, CustomBuildName,
                ResourceCompileName, NoneName, ItemNameCount };

// The table must follow the order of ItemName, since the enumerator is the index. It is filled on
// the first call, and the references stay valid from then on.
const ZvString &itemName(ItemName which)
{
    static const ZvString names[ItemNameCount] = { latin1("ItemGroup"),   latin1("Include"),
                                                   latin1("Filter"),      latin1("ClCompile"),
                                                   latin1("ClInclude"),   latin1("CustomBuild"),
                                                   latin1("ResourceCompile"), latin1("None") };
    return names[which];
}

XmlOutputItem openItem(ItemName which)
{
    return XmlOutputItem(XmlOutputItem::ItemOpenTag, itemName(which));
}

XmlOutputItem includeTag(const ZvString &path)
{
    return XmlOutputItem(XmlOutputItem::ItemAttributeTag, itemName(IncludeName), zvMsbuildEscaped(path));
}

// stringPropertyItem("Filter", filter) without making the name each time.
XmlOutputItem filterProperty(const ZvString &filter)
{
    if (filter.isEmpty())
        return XmlOutputItem();
    return XmlOutputItem(XmlOutputItem::ItemTagWithValue, itemName(FilterName), zvMsbuildEscaped(filter));
}

ZvString fixedPath(const ZvString &file)
{
    return Option::fixPathString(file, Option::FixEnvVars | Option::FixPathCanonicalize
                                               | Option::FixPathToTargetSeparators);
}

bool endsWithAnyCaseless(const ZvString &file, const ZvStringList &extensions)
{
    for (const ZvString &extension : extensions) {
        if (file.endsWith(extension, Vela::CaseInsensitive))
            return true;
    }
    return false;
}

// Holds the same names as writtenFilters, in the order of the declarations; the other table gives
// the order of the items. A name added to one belongs in the other too, or its files refer to a
// filter that is not declared. "Root Files" is in neither: its items are written last and name no
// filter.
const char *const declaredFilters[] = { "Form Files",         "Generated Files",   "Header Files",
                                        "LexYacc Files",      "Resource Files",    "Source Files",
                                        "Translation Files",  "Deployment Files",  "Distribution Files" };
const char *const writtenFilters[] = { "Source Files",       "Header Files",      "Generated Files",
                                       "LexYacc Files",      "Translation Files", "Form Files",
                                       "Resource Files",     "Deployment Files",  "Distribution Files" };

// One file in one configuration. The filter is the configuration's working
// copy, made once per filter (its file index is built once, not per file),
// whose tools are reset for every file.
struct FileItemState
{
    // Points into the list writeFileItem works on and owns nothing; that list must not grow while
    // the states are in use.
    VCFilter *filter = nullptr;
    VCFilterEntry entry;
    // True when this configuration lists the file and does not exclude it.
    bool built = false;
};

// The working copies of the filter whose items are being written.
struct WorkingFilters
{
    ZvString name;
    ZvList<VCFilter> filters;
};
// Points at a local of writeFilterItems and is null outside that call. writeFileItem compares the
// name before it uses the copies. As there is a single pointer, two filters cannot be written at
// the same time.
WorkingFilters *currentWorking = nullptr;

// Opens the element in both documents and leaves it open, so that writeFileItem can close it after
// the settings. Only the companion gets the filter name, and not even there for a root file.
void openFileItem(XmlOutput &xml, XmlOutput &xmlFilter, const ZvString &file, const ZvString &filter)
{
    const ZvString path = fixedPath(file);
    bool withFilter = true;
    const ZvString element = zvFileItemElement(file, filter, &withFilter);
    const XmlOutputItem open = openTagItem(element);
    const XmlOutputItem include = includeTag(path);
    xmlFilter << open << include;
    if (withFilter)
        xmlFilter << filterProperty(filter);
    xml << open << include;
}

void conditionalValue(XmlOutput &xml, const char *name, const ZvString &condition, const ZvString &value)
{
    xml << openTagItem(latin1(name)) << attributeTag("Condition", condition) << valueTagItem(value);
}

// Adds one configuration's settings to the shared item and returns whether the item is open
// afterwards. The first configuration with something to write opens it, and the later ones must
// not open it again.
bool writeItemSettings(FileItemState &state, XmlOutput &xml, XmlOutput &xmlFilter, const ZvString &file,
                       const ZvString &filter, bool itemOpen, bool hasCustomBuildStep)
{
    VCFilter &f = *state.filter;
    // The tool flags were cleared for this file, so the adjustment has to come before they are
    // tested below.
    if (state.built && f.Project && f.Project->pchEnabled)
        f.adjustForPrecompiledHeader(file);
    // A custom step in one configuration makes the file a CustomBuild item for all of them,
    // because the file is one element with one name.
    if (hasCustomBuildStep || f.useCustomBuildTool) {
        if (!itemOpen) {
            const ZvString path = fixedPath(file);
            xmlFilter << openItem(CustomBuildName) << includeTag(path) << filterProperty(filter);
            xml << openItem(CustomBuildName) << includeTag(path);
            for (const char *document : { "Form Files", "Generated Files", "Resource Files", "Deployment Files" }) {
                if (f.Name.startsWith(ZvLatin1String(document))) {
                    xml << stringPropertyItem("FileType", latin1("Document"));
                    break;
                }
            }
        }
        if (f.Project && f.Project->projectWriter)
            f.Project->projectWriter->write(xml, static_cast<const VCCustomBuildTool &>(f.CustomBuildTool));
    } else {
        // A built file without compiler settings needs no entry here. Returning the state
        // unchanged leaves the opening to a later configuration or to writeFileItem. Deployment
        // files go on, since they need their DeploymentContent entry.
        if (state.built && !f.useCompilerTool && !f.Name.startsWith(ZvLatin1String("Deployment Files")))
            return itemOpen;
        if (!itemOpen)
            openFileItem(xml, xmlFilter, file, filter);
    }
    const ZvString condition = conditionFor(*f.Config);
    // The item is shared, so a configuration that lacks or excludes the file has to switch it off
    // explicitly. With the file in Debug alone, Release gets ExcludedFromBuild set to "true".
    if (!state.built)
        conditionalValue(xml, "ExcludedFromBuild", condition, latin1("true"));
    if (state.built && f.Name.startsWith(ZvLatin1String("Deployment Files")))
        conditionalValue(xml, "DeploymentContent", condition, latin1("true"));
    if (f.useCompilerTool) {
        const VCCLCompilerTool &tool = f.CompilerTool;
        if (!tool.ForcedIncludeFiles.isEmpty())
            conditionalValue(xml, "ForcedIncludeFiles", condition, tool.ForcedIncludeFiles.join(ZvChar(u' ')));
        if (!tool.PrecompiledHeaderFile.isEmpty())
            conditionalValue(xml, "PrecompiledHeaderFile", condition, tool.PrecompiledHeaderFile);
        if (tool.UsePrecompiledHeader != -1) {
            const int use = tool.UsePrecompiledHeader;
            conditionalValue(xml, "PrecompiledHeader", condition,
                             latin1(use == 0 ? "NotUsing" : use == 1 ? "Create" : use == 3 ? "Use" : ""));
        }
    }
    return true;
}

} // namespace

// Prefix tests let a folder below a filter, such as "Source Files\src", count as the filter
// itself. For generated and form files the suffix decides: "a.h" gives ClInclude, a C or C++
// source gives ClCompile and the rest CustomBuild.
ZvString zvFileItemElement(const ZvString &file, const ZvString &filter, bool *withFilter)
{
    *withFilter = true;
    if (filter.startsWith(ZvLatin1String("Source Files")))
        return itemName(ClCompileName);
    if (filter.startsWith(ZvLatin1String("Header Files")))
        return itemName(ClIncludeName);
    if (filter.startsWith(ZvLatin1String("Generated Files")) || filter.startsWith(ZvLatin1String("Form Files"))) {
        if (file.endsWith(ZvLatin1String(".h")))
            return itemName(ClIncludeName);
        if (endsWithAnyCaseless(file, Option::cppExtensions) || endsWithAnyCaseless(file, Option::cExtensions))
            return itemName(ClCompileName);
        return itemName(CustomBuildName);
    }
    if (filter.startsWith(ZvLatin1String("Root Files"))) {
        *withFilter = false;
        // Any other root file is listed without a build action, so every
        // item opened is also the one closed.
        return itemName(file.endsWith(ZvLatin1String(".rc")) ? ResourceCompileName : NoneName);
    }
    return itemName(NoneName);
}

XTreeNode::~XTreeNode()
{
    clear();
}

void XTreeNode::clear()
{
    zvFreeTreeChildren(children);
}

void XTreeNode::addFile(const ZvString &path, const VCFilterEntry &entry)
{
    zvAddTreePath(this, path, entry);
}

// Walks the tree with its own stack instead of recursion, so deep folders do not load the call
// stack. Under "Source Files", a folder src holding a.cpp and sub\b.cpp declares "Source
// Files\src", then "Source Files\src\sub", writes b.cpp, and a.cpp last.
void XTreeNode::writeXml(XmlOutput &xml, XmlOutput &xmlFilter, const ZvString &tagName, VCMergedProject &project,
                         const ZvString &filter)
{
    const auto writeFile = [&](const VCFilterEntry &entry, const ZvString &name) {
        xml << openItem(ItemGroupName);
        xmlFilter << openItem(ItemGroupName);
        writeFileItem(project, xml, xmlFilter, entry, name);
        xmlFilter << closeTagItem();
        xml << closeTagItem();
    };
    if (children.isEmpty()) {
        writeFile(info, filter);
        return;
    }
    // One frame per folder: its sub-folders first, then its files, each in
    // key order; a frame holds the filter name its files carry.
    struct Frame
    {
        const XTreeNode *node;
        ZvString filter;
        ZvMap<ZvString, XTreeNode *>::const_iterator next;
    };
    std::vector<Frame> stack;
    const auto enter = [&](const XTreeNode *node, const ZvString &key, const ZvString &parent) {
        ZvString path;
        if (!key.isEmpty()) {
            path = parent + ZvChar(u'\\') + key;
            xmlFilter << openTagItem(latin1("ItemGroup")) << openTagItem(latin1("Filter"))
                      << attributeTag("Include", zvMsbuildEscaped(path)) << closeTagItem() << closeTagItem();
        }
        stack.push_back(Frame{ node, path.isEmpty() ? parent : path, node->children.constBegin() });
    };
    enter(this, tagName, filter);
    while (!stack.empty()) {
        Frame &top = stack.back();
        const auto end = top.node->children.constEnd();
        // A child without children is a file; files wait until the sub-folders are done.
        while (top.next != end && top.next.value()->children.isEmpty())
            ++top.next;
        if (top.next != end) {
            const XTreeNode *child = top.next.value();
            // enter pushes onto the vector, which may move the frames and leave top dangling. The
            // key and the filter are therefore copied, and the iterator advanced, before the call.
            const ZvString key = top.next.key();
            const ZvString parent = top.filter;
            ++top.next;
            enter(child, key, parent);
            continue;
        }
        // The frame is copied because pop_back destroys it. end still holds, as it belongs to the
        // node's children and not to the frame.
        const Frame done = top;
        stack.pop_back();
        for (auto it = done.node->children.constBegin(); it != end; ++it) {
            if (it.value()->children.isEmpty())
                writeFile(it.value()->info, done.filter);
        }
    }
}

void XFlatNode::addFile(const ZvString &path, const VCFilterEntry &entry)
{
    children.insert(zvFlatFileKey(path), entry);
}

void XFlatNode::writeXml(XmlOutput &xml, XmlOutput &xmlFilter, const ZvString &, VCMergedProject &project,
                         const ZvString &filter)
{
    if (children.isEmpty())
        return;
    xml << openItem(ItemGroupName);
    xmlFilter << openItem(ItemGroupName);
    for (auto it = children.constBegin(); it != children.constEnd(); ++it)
        writeFileItem(project, xml, xmlFilter, it.value(), filter);
    xml << closeTagItem();
    xmlFilter << closeTagItem();
}

void writeFileItem(VCMergedProject &project, XmlOutput &xml, XmlOutput &xmlFilter, const VCFilterEntry &entry,
                   const ZvString &filter)
{
    // Folders exist only in the name: "Source Files\src" is looked up as "Source Files", while the
    // full name still goes into the companion.
    const int backslash = filter.indexOf(ZvChar(u'\\'));
    const ZvString baseName = backslash < 0 ? filter : filter.left(backslash);
    // Without the working copies (a file written on its own) each
    // configuration's filter is copied here.
    ZvList<VCFilter> ownCopies;
    ZvList<VCFilter> *filters = &ownCopies;
    if (currentWorking && currentWorking->name == baseName) {
        filters = &currentWorking->filters;
    } else {
        for (VCSingleConfigProject &single : project.singleProjects)
            ownCopies.append(single.filterByName(baseName));
    }
    std::vector<FileItemState> states(size_t(filters->size()));
    bool hasCustomBuildStep = false;
    for (int i = 0; i < filters->size(); ++i) {
        FileItemState &state = states[size_t(i)];
        state.filter = &(*filters)[i];
        VCFilter &f = *state.filter;
        if (f.Config) {
            // The working copy still holds what the previous file left in it, and without the
            // reset those settings would appear on this file too.
            f.CustomBuildTool = VCCustomBuildTool();
            f.CustomBuildTool.config = f.Config;
            f.CompilerTool = VCCLCompilerTool();
            f.CompilerTool.config = f.Config;
            f.useCustomBuildTool = false;
            f.useCompilerTool = false;
        }
        bool found = false;
        state.entry = f.findFile(entry.file, &found);
        state.built = found && !state.entry.excluded;
        // This pass has to end before items are written: if only the last configuration adds a
        // step, the first one must already know of it to choose CustomBuild.
        if (state.built && f.addExtraCompiler(state.entry))
            hasCustomBuildStep = true;
    }
    bool itemOpen = false;
    for (FileItemState &state : states) {
        if (state.filter->Config
            && writeItemSettings(state, xml, xmlFilter, entry.file, filter, itemOpen, hasCustomBuildStep))
            itemOpen = true;
    }
    // No configuration had anything to write, so the plain item is opened here and the closes
    // below have an element to match.
    if (!itemOpen)
        openFileItem(xml, xmlFilter, entry.file, filter);
    xml << closeTagItem();
    xmlFilter << closeTagItem();
}

void VCMergedProject::declareFilter(XmlOutput &xmlFilter, const ZvString &filterName)
{
    for (VCSingleConfigProject &single : singleProjects) {
        const VCFilter &filter = single.filterByName(filterName);
        if (filter.Files.isEmpty())
            continue;
        xmlFilter << openTagItem(latin1("Filter")) << attributeTag("Include", zvMsbuildEscaped(filterName));
        if (!filter.Guid.isEmpty())
            xmlFilter << XmlOutputItem(XmlOutputItem::ItemTagWithValue, latin1("UniqueIdentifier"), filter.Guid);
        xmlFilter << stringPropertyItem("Extensions", filter.Filter) << boolPropertyItem("ParseFiles", filter.ParseFiles)
                  << closeTagItem();
    }
}

void VCMergedProject::writeFilterItems(XmlOutput &xml, XmlOutput &xmlFilter, const ZvString &filterName)
{
    if (singleProjects.isEmpty())
        return;
    // The first project's layout setting decides for all configurations.
    XNode *node = singleProjects.first().flatFileList ? static_cast<XNode *>(new XFlatNode)
                                                      : static_cast<XNode *>(new XTreeNode);
    WorkingFilters working;
    working.name = filterName;
    for (VCSingleConfigProject &single : singleProjects) {
        const VCFilter &filter = single.filterByName(filterName);
        working.filters.append(filter);
        // Files of every configuration go into the one node, so a file found in only one of them
        // still gets an item; writeFileItem then asks each configuration about it.
        for (const VCFilterEntry &entry : filter.Files)
            node->addFile(entry.file, entry);
    }
    currentWorking = &working;
    if (node->hasFiles())
        node->writeXml(xml, xmlFilter, ZvString(), *this, filterName);
    // working ends with this function, so the pointer must not outlive it.
    currentWorking = nullptr;
    delete node;
}

bool VCXProjectWriter::writeFileSection(XmlOutput &xml, VCMergedProject &project)
{
    // The text lives outside the block so that the document and its stream are gone before it is
    // read. The document closes its open Project element when it is destroyed, and text taken
    // earlier would lack that end.
    ZvString text;
    {
        ZvTextStream stream(&text, ZvIODevice::WriteOnly);
        // Escaped as the project is: a path with "&", "<" or a quote keeps
        // the companion well-formed.
        XmlOutput xmlFilter(stream, XmlOutput::XmlEscape);
        // Both documents have to agree on the encoding; the same flag picks Latin-1 or UTF-8 when
        // the companion is written at the end.
        xmlFilter.setHeldBytes(xml.heldBytes());
        xmlFilter.setIndentString(latin1("  "));
        xmlFilter << XmlOutputItem(XmlOutputItem::ItemDeclaration, latin1("1.0"), latin1("utf-8"))
                  << openTagItem(latin1("Project")) << toolsVersionItem(project.singleProjects.first().Configuration)
                  << attributeTag("xmlns", latin1("http://schemas.microsoft.com/developer/msbuild/2003"));
        xmlFilter << openTagItem(latin1("ItemGroup"));
        for (const char *name : declaredFilters)
            project.declareFilter(xmlFilter, latin1(name));
        const ZvStringList extra = project.extraCompilerNames;
        for (const ZvString &name : extra)
            project.declareFilter(xmlFilter, name);
        xmlFilter << closeTagItem();
        for (const char *name : writtenFilters)
            project.writeFilterItems(xml, xmlFilter, latin1(name));
        for (const ZvString &name : extra)
            project.writeFilterItems(xml, xmlFilter, name);
        project.writeFilterItems(xml, xmlFilter, latin1("Root Files"));
        // An error in the companion ends the function before its file is written. The project's
        // items are already in xml by then.
        if (xmlFilter.hasError())
            return false;
    }
    // A project written to standard output has no name to put the
    // companion beside.
    if (Option::output.fileName().isEmpty())
        return true;
    // Held bytes are the file's bytes already.
    return MakefileGenerator::writeCompanionFile(Option::output.fileName() + latin1(".filters"),
                                                 xml.heldBytes() ? text.toLatin1() : text.toUtf8());
}
