// The files of one filter gathered for writing: as nested "Filter" elements
// following the directories of their paths, or as one flat list ordered by
// file name. Adding, writing and freeing never recurse, so the depth of a
// path cannot exhaust the stack.
#ifndef VCFILETREE_H
#define VCFILETREE_H

#include "generators/win32/vcproject.h"

#include "tools/zvmap.h"

#include <vector>

// What the tree and the flat forms of both project formats share.
inline bool zvIsPathSeparator(ZvChar c)
{
    return c == ZvChar(u'/') || c == ZvChar(u'\\');
}

// The key a flat list orders a file by: its file name, then its whole path.
inline ZvString zvFlatFileKey(const ZvString &path)
{
    int separator = path.size() - 1;
    while (separator >= 0 && !zvIsPathSeparator(path.at(separator)))
        --separator;
    return path.mid(separator + 1) + path;
}

// Frees every node below children, leaving it empty. Each node's children
// are taken before it is freed, so no destructor has anything left to
// descend into.
template <typename Tree> void zvFreeTreeChildren(ZvMap<ZvString, Tree *> &children)
{
    std::vector<Tree *> pending;
    for (auto it = children.constBegin(); it != children.constEnd(); ++it)
        pending.push_back(it.value());
    children = ZvMap<ZvString, Tree *>();
    while (!pending.empty()) {
        Tree *node = pending.back();
        pending.pop_back();
        for (auto it = node->children.constBegin(); it != node->children.constEnd(); ++it)
            pending.push_back(it.value());
        node->children = ZvMap<ZvString, Tree *>();
        delete node;
    }
}

// Adds path below root: a node for each directory and one for the file,
// each new one made from entry.
template <typename Tree> void zvAddTreePath(Tree *root, const ZvString &path, const VCFilterEntry &entry)
{
    Tree *node = root;
    const int size = path.size();
    int start = 0;
    for (;;) {
        int separator = start;
        while (separator < size && !zvIsPathSeparator(path.at(separator)))
            ++separator;
        const bool last = separator == size;
        const ZvString key = start == 0 && last ? path : path.mid(start, separator - start);
        Tree *&child = node->children[key];
        if (!child)
            child = new Tree(entry);
        if (last)
            return;
        node = child;
        start = separator + 1;
    }
}

class Node
{
public:
    virtual ~Node() = default;
    virtual void addFile(const ZvString &path, const VCFilterEntry &entry) = 0;
    virtual void clear() = 0;
    virtual void writeXml(XmlOutput &xml, const ZvString &name, VCMergedProject &project,
                          const ZvString &filterName) = 0;
    virtual bool hasFiles() const = 0;
};

class TreeNode : public Node
{
public:
    TreeNode() = default;
    explicit TreeNode(const VCFilterEntry &entry) : info(entry) {}
    ~TreeNode() override;
    TreeNode(const TreeNode &) = delete;
    TreeNode &operator=(const TreeNode &) = delete;

    void addFile(const ZvString &path, const VCFilterEntry &entry) override;
    void clear() override;
    void writeXml(XmlOutput &xml, const ZvString &name, VCMergedProject &project,
                  const ZvString &filterName) override;
    bool hasFiles() const override { return !children.isEmpty(); }

    VCFilterEntry info;
    ZvMap<ZvString, TreeNode *> children;
};

class FlatNode : public Node
{
public:
    void addFile(const ZvString &path, const VCFilterEntry &entry) override;
    void clear() override { children = ZvMap<ZvString, VCFilterEntry>(); }
    void writeXml(XmlOutput &xml, const ZvString &name, VCMergedProject &project,
                  const ZvString &filterName) override;
    bool hasFiles() const override { return !children.isEmpty(); }

    ZvMap<ZvString, VCFilterEntry> children;
};

#endif // VCFILETREE_H
