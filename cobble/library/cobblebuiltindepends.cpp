// sort_depends() and resolve_depends(): items ordered so that each comes
// before the items it depends on, ready items taken by priority.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "tools/zvhash.h"
#include "tools/zvset.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct DependencyItem
{
    bool collected = false; // its dependency variables were read
    ZvSet<ProString> waitingFor;
    ProStringList dependees; // one entry per declaration
};

// Lowest priority first; among equal priorities the one inserted last.
class DependencyRootSet
{
public:
    void insert(int priority, const ProString &item) { m_items[priority].push_back(item); }
    bool isEmpty() const { return m_items.empty(); }
    ProString takeFirst()
    {
        const auto first = m_items.begin();
        ProString item = first->second.back();
        first->second.pop_back();
        if (first->second.empty())
            m_items.erase(first);
        return item;
    }

private:
    std::map<int, std::vector<ProString>> m_items;
};

} // namespace

ProStringList CobbleEvaluator::orderDependencies(const ProStringList &given, const ProString &prefix,
                                                 const ProStringList &suffixes, const ProString &prioritySuffix,
                                                 bool resolve)
{
    ZvHash<ProString, DependencyItem> items;
    DependencyRootSet roots;
    const auto priorityOf = [&](const ProString &item) {
        bool ok = false;
        const int n = firstValue(ProVarName(prefix + item + prioritySuffix)).toInt(&ok);
        return ok ? n : 0;
    };

    // Depth first in the order a recursive walk takes, on a stack of our
    // own: a long chain must not exhaust the call stack.
    struct Frame
    {
        ProStringList list;
        int next;
    };
    std::vector<Frame> stack;
    stack.push_back({ given, 0 });
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next >= frame.list.size()) {
            stack.pop_back();
            continue;
        }
        const ProString item = frame.list.at(frame.next++);
        if (items[item].collected)
            continue;
        items[item].collected = true;
        ProStringList dependencies;
        for (const ProString &suffix : suffixes)
            dependencies += lookupValues(ProVarName(prefix + item + suffix));
        if (dependencies.isEmpty()) {
            roots.insert(priorityOf(item), item);
            continue;
        }
        for (const ProString &dependency : dependencies) {
            items[item].waitingFor.insert(dependency);
            items[dependency].dependees.append(item);
        }
        stack.push_back({ dependencies, 0 });
    }

    ZvSet<ProString> givenSet;
    if (!resolve) {
        for (const ProString &item : given)
            givenSet.insert(item);
    }
    // Each taken item goes to the front: collected backwards, reversed once.
    ProStringList result;
    while (!roots.isEmpty()) {
        const ProString ready = roots.takeFirst();
        if (resolve || givenSet.contains(ready))
            result.append(ready);
        const ProStringList dependees = items.value(ready).dependees;
        for (const ProString &dependee : dependees) {
            DependencyItem &record = items[dependee];
            // A dependency declared twice releases its dependee once.
            if (record.waitingFor.remove(ready) && record.waitingFor.isEmpty())
                roots.insert(priorityOf(dependee), dependee);
        }
    }
    std::reverse(result.begin(), result.end());
    return result;
}
