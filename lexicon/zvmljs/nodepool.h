// The memory of one parse's syntax-tree nodes: a bump allocator over large
// chunks that are freed together, never one node at a time.
#ifndef ZVMLJS_NODEPOOL_H
#define ZVMLJS_NODEPOOL_H

#include <cstddef>

namespace ZvmlJS {

class NodePool
{
public:
    enum { ChunkSize = 8192 };

    NodePool() noexcept = default;
    ~NodePool();
    NodePool(const NodePool &) = delete;
    NodePool &operator=(const NodePool &) = delete;

    // Memory for one node (sizes are multiples of 8), not cleared.
    void *allocate(std::size_t size)
    {
        if (m_next && size < std::size_t(m_limit - m_next)) {
            char *address = m_next;
            m_next += size;
            return address;
        }
        return grow(size);
    }

    // For tests and accounting: the table and the chunk in use.
    int chunkTableSize() const noexcept { return m_chunkTableSize; }
    int currentChunk() const noexcept { return m_currentChunk; }
    std::size_t currentChunkSize() const noexcept;
    std::size_t usedInCurrentChunk() const noexcept;

private:
    void *grow(std::size_t size);

    char **m_chunks = nullptr;
    int m_chunkTableSize = 0;
    int m_currentChunk = -1;
    char *m_next = nullptr;
    char *m_limit = nullptr;
    char *m_chunkStart = nullptr;
};

} // namespace ZvmlJS

#endif // ZVMLJS_NODEPOOL_H
