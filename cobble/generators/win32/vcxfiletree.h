// The files of one filter gathered for an MSBuild project: each file is
// written as an item into the project and into its companion, the tree's
// directories as sub-filters of the companion. Adding, writing and freeing
// never recurse, so the depth of a path cannot exhaust the stack.
#ifndef VCXFILETREE_H
#define VCXFILETREE_H

#include "generators/win32/vcproject.h"

#include "tools/zvmap.h"

class XNode
{
public:
    virtual ~XNode() = default;
    virtual void addFile(const ZvString &path, const VCFilterEntry &entry) = 0;
    virtual void clear() = 0;
    virtual void writeXml(XmlOutput &xml, XmlOutput &xmlFilter, const ZvString &tagName, VCMergedProject &project,
                          const ZvString &filter) = 0;
    virtual bool hasFiles() const = 0;
};

class XTreeNode : public XNode
{
public:
    XTreeNode() = default;
    explicit XTreeNode(const VCFilterEntry &entry) : info(entry) {}
    ~XTreeNode() override;
    XTreeNode(const XTreeNode &) = delete;
    XTreeNode &operator=(const XTreeNode &) = delete;

    void addFile(const ZvString &path, const VCFilterEntry &entry) override;
    void clear() override;
    void writeXml(XmlOutput &xml, XmlOutput &xmlFilter, const ZvString &tagName, VCMergedProject &project,
                  const ZvString &filter) override;
    bool hasFiles() const override { return !children.isEmpty(); }

    VCFilterEntry info;
    ZvMap<ZvString, XTreeNode *> children;
};

class XFlatNode : public XNode
{
public:
    void addFile(const ZvString &path, const VCFilterEntry &entry) override;
    void clear() override { children = ZvMap<ZvString, VCFilterEntry>(); }
    void writeXml(XmlOutput &xml, XmlOutput &xmlFilter, const ZvString &tagName, VCMergedProject &project,
                  const ZvString &filter) override;
    bool hasFiles() const override { return !children.isEmpty(); }

    ZvMap<ZvString, VCFilterEntry> children;
};

// The item of one file in both documents, with each configuration's settings.
void writeFileItem(VCMergedProject &project, XmlOutput &xml, XmlOutput &xmlFilter, const VCFilterEntry &entry,
                   const ZvString &filter);

// The element a file is listed as, by its filter and name.
ZvString zvFileItemElement(const ZvString &file, const ZvString &filter, bool *withFilter);

#endif // VCXFILETREE_H
