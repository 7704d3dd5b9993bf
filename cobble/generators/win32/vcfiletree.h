// The files of one filter gathered for writing: as nested "Filter" elements
// following the directories of their paths, or as one flat list ordered by
// file name. Adding, writing and freeing never recurse, so the depth of a
// path cannot exhaust the stack.
#ifndef VCFILETREE_H
#define VCFILETREE_H

#include "generators/win32/vcproject.h"

#include "tools/zvmap.h"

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
