#include "vcfiletree.h"
#include "vcprojectwriter.h"

#include <vector>

namespace {

bool isSeparator(ZvChar c)
{
    return c == ZvChar(u'/') || c == ZvChar(u'\\');
}

} // namespace

TreeNode::~TreeNode()
{
    clear();
}

void TreeNode::clear()
{
    // Each node's children are taken before it is freed, so no destructor
    // has anything left to descend into.
    std::vector<TreeNode *> pending;
    for (auto it = children.constBegin(); it != children.constEnd(); ++it)
        pending.push_back(it.value());
    children = ZvMap<ZvString, TreeNode *>();
    while (!pending.empty()) {
        TreeNode *node = pending.back();
        pending.pop_back();
        for (auto it = node->children.constBegin(); it != node->children.constEnd(); ++it)
            pending.push_back(it.value());
        node->children = ZvMap<ZvString, TreeNode *>();
        delete node;
    }
}

void TreeNode::addFile(const ZvString &path, const VCFilterEntry &entry)
{
    TreeNode *node = this;
    const int size = path.size();
    int start = 0;
    for (;;) {
        int separator = start;
        while (separator < size && !isSeparator(path.at(separator)))
            ++separator;
        const bool last = separator == size;
        const ZvString key = start == 0 && last ? path : path.mid(start, separator - start);
        TreeNode *&child = node->children[key];
        if (!child)
            child = new TreeNode(entry);
        if (last)
            return;
        node = child;
        start = separator + 1;
    }
}

void TreeNode::writeXml(XmlOutput &xml, const ZvString &name, VCMergedProject &project, const ZvString &filterName)
{
    if (children.isEmpty()) {
        project.writeFileEntry(xml, info, filterName);
        return;
    }
    // One frame per open directory: its sub-directories are written first,
    // then its files, each group in key order.
    struct Frame
    {
        const TreeNode *node;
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
    int separator = path.size() - 1;
    while (separator >= 0 && !isSeparator(path.at(separator)))
        --separator;
    children.insert(path.mid(separator + 1) + path, entry);
}

void FlatNode::writeXml(XmlOutput &xml, const ZvString &, VCMergedProject &project, const ZvString &filterName)
{
    for (auto it = children.constBegin(); it != children.constEnd(); ++it)
        project.writeFileEntry(xml, it.value(), filterName);
}
