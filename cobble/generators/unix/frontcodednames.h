// ZvFrontCodedNames: a long list of byte names kept small until it is read
// back once, in order. Each name is kept as the count of leading bytes it
// shares with the name before it (at most 255) and the bytes after those,
// their count as a base-128 number; the bytes go into blocks of a fixed
// size, so the list holds no more than one block of slack however long it
// grows. Names of one directory, one after another, share most of their
// bytes.
#ifndef FRONTCODEDNAMES_H
#define FRONTCODEDNAMES_H

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class ZvFrontCodedNames
{
public:
    static constexpr size_t BlockSize = 16384;

    void clear()
    {
        m_blocks.clear();
        m_used = BlockSize;
        m_last.clear();
        m_count = 0;
    }
    size_t count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    void append(const char *name, size_t length)
    {
        size_t shared = 0;
        const size_t most = std::min<size_t>({ length, m_last.size(), 255 });
        while (shared < most && name[shared] == m_last[shared])
            ++shared;
        const size_t rest = length - shared;
        unsigned char head[12];
        size_t headLength = 0;
        head[headLength++] = static_cast<unsigned char>(shared);
        size_t number = rest;
        do {
            unsigned char unit = number & 0x7f;
            number >>= 7;
            if (number)
                unit |= 0x80;
            head[headLength++] = unit;
        } while (number);
        put(reinterpret_cast<const char *>(head), headLength);
        put(name + shared, rest);
        m_last.assign(name, length);
        ++m_count;
    }

    // Calls take(bytes, length) for each name, in the order appended.
    template <typename Take> void forEach(Take &&take) const
    {
        std::string name;
        size_t block = 0;
        size_t at = 0;
        auto next = [&]() -> unsigned char {
            if (at == BlockSize) {
                ++block;
                at = 0;
            }
            return static_cast<unsigned char>(m_blocks[block][at++]);
        };
        for (size_t i = 0; i < m_count; ++i) {
            const size_t shared = next();
            size_t rest = 0;
            int shift = 0;
            unsigned char unit;
            do {
                unit = next();
                rest |= size_t(unit & 0x7f) << shift;
                shift += 7;
            } while (unit & 0x80);
            name.resize(shared);
            while (rest) {
                if (at == BlockSize) {
                    ++block;
                    at = 0;
                }
                const size_t step = std::min(rest, BlockSize - at);
                name.append(m_blocks[block].get() + at, step);
                at += step;
                rest -= step;
            }
            take(name.data(), name.size());
        }
    }

private:
    // Bytes run on from one block into the next.
    void put(const char *bytes, size_t length)
    {
        while (length) {
            if (m_used == BlockSize) {
                m_blocks.emplace_back(new char[BlockSize]);
                m_used = 0;
            }
            const size_t step = std::min(length, BlockSize - m_used);
            std::copy(bytes, bytes + step, m_blocks.back().get() + m_used);
            m_used += step;
            bytes += step;
            length -= step;
        }
    }

    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_used = BlockSize;
    std::string m_last;
    size_t m_count = 0;
};

#endif // FRONTCODEDNAMES_H
