// The variables of one scope of the evaluator. An include with a prefix
// puts the included file's variables under the prefix; inside a file that is
// itself evaluated into a separate set, the finished set of the included
// file is kept as it is, shared, beside the scope's own entries, since a
// chain of such includes would otherwise copy every deeper level again at
// each level. Its names join the table, under the whole prefix in one pass,
// the first time anything could see them: a name under a kept prefix is
// looked up or changed, or the table is iterated, counted or copied out.
#ifndef VARIABLEMAP_H
#define VARIABLEMAP_H

#include "library/prostring.h"

#include "tools/zvhash.h"
#include "tools/zvlist.h"

#include <memory>
#include <utility>
#include <vector>

class VariableMap
{
public:
    typedef ZvHash<ProVarName, ProStringList> Table;
    typedef Table::iterator iterator;
    typedef Table::const_iterator const_iterator;

    VariableMap() = default;
    explicit VariableMap(const Table &table) : m_own(table) {}

    int size() const { return table().size(); }
    bool isEmpty() const { return table().isEmpty(); }
    ZvList<ProVarName> keys() const { return table().keys(); }
    void clear()
    {
        m_own.clear();
        m_pending.clear();
    }

    bool contains(const ProVarName &name) const { return tableFor(name).contains(name); }
    ProStringList value(const ProVarName &name) const { return tableFor(name).value(name); }
    const_iterator find(const ProVarName &name) const { return tableFor(name).constFind(name); }
    const_iterator constFind(const ProVarName &name) const { return tableFor(name).constFind(name); }
    iterator find(const ProVarName &name) { return ownFor(name).find(name); }
    iterator insert(const ProVarName &name, const ProStringList &values) { return ownFor(name).insert(name, values); }
    ProStringList &operator[](const ProVarName &name) { return ownFor(name)[name]; }
    int remove(const ProVarName &name) { return ownFor(name).remove(name); }
    iterator erase(const_iterator it) { return m_own.erase(it); }
    iterator erase(iterator it) { return m_own.erase(it); }

    // Iterating starts by putting the kept names in the table. The ends
    // leave it as it is, so that they compare with what a lookup of a name
    // outside the kept prefixes gave.
    const_iterator begin() const { return table().begin(); }
    const_iterator end() const { return std::as_const(m_own).end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    iterator begin()
    {
        flatten();
        return m_own.begin();
    }
    iterator end() { return m_own.end(); }

    // Every name, the kept ones included.
    const Table &table() const
    {
        flatten();
        return m_own;
    }

    // The include of child's variables under prefix (ending in "."): every
    // name under the prefix is replaced by child's names that do not begin
    // with ".". Now: the table is built again with them in it. Later: child
    // is kept until its names are needed.
    void includeNow(const ProString &prefix, const VariableMap &child);
    void includeLater(const ProString &prefix, VariableMap child);

private:
    struct ZvKeptInclude
    {
        ProString prefix;
        std::shared_ptr<const VariableMap> values;
    };

    bool isKept(const ProVarName &name) const
    {
        for (const ZvKeptInclude &kept : m_pending) {
            if (name.startsWith(kept.prefix))
                return true;
        }
        return false;
    }
    const Table &tableFor(const ProVarName &name) const
    {
        if (!m_pending.empty() && isKept(name))
            flattenKept();
        return m_own;
    }
    Table &ownFor(const ProVarName &name)
    {
        if (!m_pending.empty() && isKept(name))
            flattenKept();
        return m_own;
    }
    void flatten() const
    {
        if (!m_pending.empty())
            flattenKept();
    }
    void flattenKept() const;
    // Adds the names of from under prefix, depth first through its kept
    // includes, with the prefixes joined on the way.
    static void addPrefixed(Table &into, const ProString &prefix, const VariableMap &from);

    // The own entries hold no name under a kept prefix, and no kept prefix
    // begins with another, so that the kept names never meet another name.
    mutable Table m_own;
    mutable std::vector<ZvKeptInclude> m_pending;
};

#endif // VARIABLEMAP_H
