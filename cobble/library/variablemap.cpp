#include "library/variablemap.h"

#include <utility>

void VariableMap::includeNow(const ProString &prefix, const VariableMap &child)
{
    Table rebuilt;
    const Table &own = table();
    for (auto it = own.constBegin(); it != own.constEnd(); ++it) {
        if (!it.key().startsWith(prefix))
            rebuilt.insert(it.key(), it.value());
    }
    addPrefixed(rebuilt, prefix, child);
    m_own = rebuilt;
}

void VariableMap::includeLater(const ProString &prefix, VariableMap child)
{
    // A kept include wholly under the prefix is replaced; one holding the
    // prefix loses only some names, so its names join the table first.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->prefix.startsWith(prefix)) {
            it = m_pending.erase(it);
        } else if (prefix.startsWith(it->prefix)) {
            flattenKept();
            break;
        } else {
            ++it;
        }
    }
    bool under = false;
    for (auto it = m_own.constBegin(); it != m_own.constEnd() && !under; ++it)
        under = it.key().startsWith(prefix);
    if (under) {
        for (auto it = m_own.begin(); it != m_own.end();) {
            if (it.key().startsWith(prefix))
                it = m_own.erase(it);
            else
                ++it;
        }
    }
    m_pending.push_back({ prefix, std::make_shared<const VariableMap>(std::move(child)) });
}

void VariableMap::flattenKept() const
{
    std::vector<ZvKeptInclude> kept;
    kept.swap(m_pending);
    for (const ZvKeptInclude &include : kept)
        addPrefixed(m_own, include.prefix, *include.values);
}

void VariableMap::addPrefixed(Table &into, const ProString &prefix, const VariableMap &from)
{
    const ZvChar dot(u'.');
    for (auto it = from.m_own.constBegin(); it != from.m_own.constEnd(); ++it) {
        if (!it.key().startsWith(dot))
            into.insert(ProVarName(prefix + it.key()), it.value());
    }
    // A kept prefix beginning with "." puts all its names there.
    for (const ZvKeptInclude &include : from.m_pending) {
        if (!include.prefix.startsWith(dot))
            addPrefixed(into, ProString(prefix + include.prefix), *include.values);
    }
}
