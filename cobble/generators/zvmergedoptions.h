// Merged link options: a list of option texts that keeps the removal of
// every equal entry and the "already there" test fast on long link lines.
#ifndef ZVMERGEDOPTIONS_H
#define ZVMERGEDOPTIONS_H

#include "library/prostring.h"

#include "tools/zvhash.h"

#include <vector>

// One list of merged options (one per architecture on Unix). Removal
// leaves a gap that take() skips, and an index of the live positions of each text keeps "remove
// every equal entry" and "already contained" from scanning the whole list,
// so merging long link lines stays linear.
class ZvMergedOptions
{
public:
    bool contains(const ProString &value) const { return m_where.contains(value); }
    void append(const ProString &value)
    {
        m_where[value].push_back(int(m_entries.size()));
        m_entries.push_back(value);
        m_alive.push_back(true);
    }
    void removeAll(const ProString &value)
    {
        const auto it = m_where.find(value);
        if (it == m_where.end())
            return;
        for (int index : it.value())
            m_alive[index] = false;
        m_where.erase(it);
    }
    // Removes the first pair of neighbouring live entries (option, argument).
    void removePair(const ProString &option, const ProString &argument)
    {
        const auto it = m_where.constFind(option);
        if (it == m_where.constEnd())
            return;
        const std::vector<int> positions = it.value();
        for (int index : positions) {
            int next = index + 1;
            while (next < int(m_entries.size()) && !m_alive[next])
                ++next;
            if (next < int(m_entries.size()) && m_entries[next] == argument) {
                forget(index);
                forget(next);
                return;
            }
        }
    }
    ProStringList take() const
    {
        ProStringList result;
        result.reserve(int(m_entries.size()));
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_alive[i])
                result.append(m_entries[i]);
        }
        return result;
    }

private:
    void forget(int index)
    {
        m_alive[index] = false;
        std::vector<int> &positions = m_where[m_entries[index]];
        for (size_t i = 0; i < positions.size(); ++i) {
            if (positions[i] == index) {
                positions.erase(positions.begin() + long(i));
                break;
            }
        }
        if (positions.empty())
            m_where.remove(m_entries[index]);
    }

    std::vector<ProString> m_entries;
    std::vector<bool> m_alive;
    ZvHash<ProString, std::vector<int>> m_where;
};

#endif // ZVMERGEDOPTIONS_H
