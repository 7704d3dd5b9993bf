/*
 * Hands out node memory from malloc'ed chunks and keeps the decoded texts and comment locations of
 * a parse. A request that no longer fits the current chunk reaches grow, which opens the next
 * chunk and serves the request from its start. Decoded text goes behind one shared string, and the
 * references returned name it by position and length.
 */
#include "parsecontext.h"
#include "directives.h"

#include "global/zvglobal.h"

#include <cstdlib>

namespace ZvmlJS {

NodePool::~NodePool()
{
    for (int i = 0; i < m_chunkTableSize; ++i)
        std::free(m_chunks[i]);
    std::free(m_chunks);
}

static std::size_t chunkSizeFor(std::size_t size)
{
    std::size_t chunkSize = NodePool::ChunkSize;
    // The loop goes on at equality because allocate also asks for strictly more room than the
    // request: 8192 bytes get a 16384-byte chunk.
    while (chunkSize <= size)
        chunkSize *= 2;
    return chunkSize;
}

void *NodePool::grow(std::size_t size)
{
    const std::size_t chunkSize = chunkSizeFor(size);
    ++m_currentChunk;
    if (m_currentChunk == m_chunkTableSize) {
        const int newSize = m_chunkTableSize ? m_chunkTableSize * 2 : 8;
        char **table = static_cast<char **>(std::realloc(m_chunks, sizeof(char *) * std::size_t(newSize)));
        // Without memory the parse cannot go on: the core's out-of-memory stop.
        ZV_CHECK_PTR(table);
        // Unused slots must be null: grow allocates only where it finds null, and the destructor
        // frees the whole table.
        for (int i = m_chunkTableSize; i < newSize; ++i)
            table[i] = nullptr;
        m_chunks = table;
        m_chunkTableSize = newSize;
    }
    char *&chunk = m_chunks[m_currentChunk];
    if (!chunk) {
        chunk = static_cast<char *>(std::malloc(chunkSize));
        ZV_CHECK_PTR(chunk);
    }
    m_chunkStart = chunk;
    // What was left of the previous chunk is given up; later nodes come from this one.
    m_next = chunk + size;
    m_limit = chunk + chunkSize;
    return chunk;
}

std::size_t NodePool::currentChunkSize() const noexcept
{
    return m_chunkStart ? std::size_t(m_limit - m_chunkStart) : 0;
}

std::size_t NodePool::usedInCurrentChunk() const noexcept
{
    return m_chunkStart ? std::size_t(m_next - m_chunkStart) : 0;
}

ZvStringRef ParseContext::newStringRef(const ZvString &text)
{
    const int position = m_extraCode.size();
    m_extraCode.append(text);
    return ZvStringRef(&m_extraCode, position, text.size());
}

ZvStringRef ParseContext::newStringRef(const ZvStringRef &text)
{
    const int position = m_extraCode.size();
    m_extraCode.append(text.unicode(), text.size());
    return ZvStringRef(&m_extraCode, position, text.size());
}

void ParseContext::addComment(int offset, int length, int startLine, int startColumn)
{
    if (length > 0)
        m_comments.append(SourceLocation(std::uint32_t(offset), std::uint32_t(length), std::uint32_t(startLine),
                                         std::uint32_t(startColumn)));
}

Directives::~Directives() = default;

void Directives::pragmaLibrary() {}

void Directives::importFile(const ZvString &, const ZvString &, int, int) {}

void Directives::importModule(const ZvString &, const ZvString &, const ZvString &, int, int) {}

} // namespace ZvmlJS
