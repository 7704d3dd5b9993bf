/*
 * Gathers the files of a filter and writes them as project XML, nested by directory or as one flat
 * list. TreeNode owns its child nodes until clear() frees them, while FlatNode stores the entries
 * themselves in its map. Both hand each file to writeFileEntry of the merged project, so files
 * have to be added before writeXml runs.
 */
#include "vcfiletree.h"
#include "vcprojectwriter.h"

#include <vector>

TreeNode::~TreeNode()
{
    clear();
}

void TreeNode::clear()
{
    zvFreeTreeChildren(children);
}

void TreeNode::addFile(const ZvString &path, const VCFilterEntry &entry)
{
    zvAddTreePath(this, path, entry);
}

void TreeNode::writeXml(XmlOutput &xml, const ZvString &name, VCMergedProject &project, const ZvString &filterName)
{
    // Having no children is what marks a node as a file, here and in the loops below.
    if (children.isEmpty()) {
        project.writeFileEntry(xml, info, filterName);
        return;
    }
    // One frame per open directory: its sub-directories are written first,
    // then its files, each group in key order.
    struct Frame
    {
        const TreeNode *node;
        // Remembers whether enter() opened a Filter element, so that an unnamed root does not
        // close one.
        bool named;
        ZvMap<ZvString, TreeNode *>::const_iterator next;
    };
    std::vector<Frame> stack;
    auto enter = [&](const TreeNode *node, const ZvString &key) {
        const bool named = !key.isEmpty();
        if (named) {
            xml << openTagItem(ZvString::fromLatin1("Filter"))
                << XmlOutputItem(XmlOutputItem::ItemAttribute, ZvString::fromLatin1("Name"), key)
                << XmlOutputItem(XmlOutputItem::ItemAttribute, ZvString::fromLatin1("Filter"), ZvString());
        }
        stack.push_back(Frame{ node, named, node->children.constBegin() });
    };
    enter(this, name);
    while (!stack.empty()) {
        Frame &top = stack.back();
        const auto end = top.node->children.constEnd();
        while (top.next != end && top.next.value()->children.isEmpty())
            ++top.next;
        if (top.next != end) {
            const TreeNode *child = top.next.value();
            const ZvString key = top.next.key();
            // Must come before enter(): its push_back may move the frames and leave top dangling.
            ++top.next;
            enter(child, key);
            continue;
        }
        for (auto it = top.node->children.constBegin(); it != end; ++it) {
            if (it.value()->children.isEmpty())
                project.writeFileEntry(xml, it.value()->info, filterName);
        }
        if (top.named)
            xml << closeToItem("Filter");
        stack.pop_back();
    }
}

void FlatNode::addFile(const ZvString &path, const VCFilterEntry &entry)
{
    // "a/x.cpp" is filed under "x.cppa/x.cpp", so files of the same name in different directories
    // keep separate entries.
    children.insert(zvFlatFileKey(path), entry);
}

void FlatNode::writeXml(XmlOutput &xml, const ZvString &, VCMergedProject &project, const ZvString &filterName)
{
    for (auto it = children.constBegin(); it != children.constEnd(); ++it)
        project.writeFileEntry(xml, it.value(), filterName);
}
