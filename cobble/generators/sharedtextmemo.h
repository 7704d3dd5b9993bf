// ZvSharedTextMemo: values worked out from texts that recur as copies of
// one shared string (a header's name in the dependency lists of many
// sources), found again by the identity of the text's block, one pointer
// compare, instead of by hashing and comparing its units. Each entry keeps
// a copy of its text, so the block stays alive, and unchanged while shared,
// as long as it is a key: a text on that block has the same units. A text
// that is equal but not shared with a key is not found.
#ifndef SHAREDTEXTMEMO_H
#define SHAREDTEXTMEMO_H

#include "text/zvstring.h"

#include <cstdint>
#include <utility>
#include <vector>

template <typename Value>
class ZvSharedTextMemo
{
public:
    // The value kept for text, or null; valid until the next insert.
    const Value *find(const ZvString &text) const
    {
        if (m_slots.empty())
            return nullptr;
        const std::uintptr_t key = keyOf(text);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = slotOf(key) & mask;; at = (at + 1) & mask) {
            const Slot &slot = m_slots[at];
            if (!slot.index)
                return nullptr;
            if (slot.key == key) {
                const Entry &entry = m_entries[slot.index - 1];
                if (entry.text.isSharedWith(text))
                    return &entry.value;
            }
        }
    }

    // Keeps value for text, which find did not find.
    const Value &insert(const ZvString &text, Value value)
    {
        if (2 * (m_entries.size() + 1) > m_slots.size())
            grow();
        m_entries.push_back(Entry{ text, std::move(value) });
        // The copy's block: an unsharable text's copy has one of its own.
        place(keyOf(m_entries.back().text), std::uint32_t(m_entries.size()));
        return m_entries.back().value;
    }

    void clear()
    {
        m_slots.clear();
        m_entries.clear();
    }

private:
    struct Entry
    {
        ZvString text;
        Value value;
    };
    struct Slot
    {
        std::uintptr_t key = 0;
        // One more than the entry's index; 0 for an empty slot.
        std::uint32_t index = 0;
    };

    static std::uintptr_t keyOf(const ZvString &text) { return reinterpret_cast<std::uintptr_t>(text.constData()); }
    // Blocks lie at least sixteen bytes apart: the low bits say little.
    static std::size_t slotOf(std::uintptr_t key) { return std::size_t((key >> 4) * 0x9E3779B97F4A7C15ull >> 20); }

    void place(std::uintptr_t key, std::uint32_t index)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = slotOf(key) & mask;
        while (m_slots[at].index)
            at = (at + 1) & mask;
        m_slots[at] = Slot{ key, index };
    }

    void grow()
    {
        m_slots.assign(m_slots.empty() ? 256 : 2 * m_slots.size(), Slot());
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            place(keyOf(m_entries[i].text), std::uint32_t(i + 1));
    }

    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
};

#endif // SHAREDTEXTMEMO_H
