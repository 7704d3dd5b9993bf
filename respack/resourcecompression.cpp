/*
 * Turns algorithm names and level texts into settings, and compresses a file's bytes in place when
 * that saves enough. Both parsers report bad input through an optional message and still return a
 * value. compressData takes algorithm, level and threshold from the entry and flags it when the
 * data was replaced. The same flag is gathered in m_overallFlags for the whole output.
 */
#include "resourcecompiler.h"

#include "resourceentry.h"

#include "tools/zvcompress.h"

#include <zstd.h>

ResourceCompiler::CompressionAlgorithm ResourceCompiler::compressionAlgorithmFromName(ZvStringView value,
                                                                                      ZvString *errorMessage)
{
    if (value.size() == 4) {
        const ZvString name(value.unicode(), 4);
        if (name == ZvLatin1String("best"))
            return Best;
        if (name == ZvLatin1String("zlib"))
            return Zlib;
        if (name == ZvLatin1String("zstd"))
            return Zstd;
        if (name == ZvLatin1String("none"))
            return None;
    }
    if (errorMessage)
        *errorMessage = zvFormatMessage("Unknown compression algorithm '%1'", { ZvString(value.unicode(), int(value.size())) });
    // None is also a valid choice, so the message alone marks an unknown name.
    return None;
}

// A result of 0 can mean a number given with None or Best, level 0 for zstd, or rejected text.
// With zlib 9 is returned, while 10 is an error.
int ResourceCompiler::compressionLevelFromText(CompressionAlgorithm algorithm, const ZvString &level,
                                               ZvString *errorMessage)
{
    bool ok = false;
    const int c = level.toInt(&ok);
    if (ok) {
        switch (algorithm) {
        case None:
        case Best:
            return 0;
        case Zlib:
            if (c >= 1 && c <= 9)
                return c;
            break;
        case Zstd:
            if (c >= 0 && c <= ZSTD_maxCLevel())
                return c;
            break;
        }
    }
    if (errorMessage)
        *errorMessage = zvFormatMessage("invalid compression level '%1'", { level });
    return 0;
}

namespace {

// The compression bound of the published zstd interface.
size_t zstdBound(size_t size)
{
    // For 1000 bytes the sum below is 1000 + 3 + 63 = 1066, so input that does not compress still
    // fits.
    if (size >= ZSTD_MAX_INPUT_SIZE)
        return 0;
    return size + size / 256 + (size < 131072 ? (131072 - size) / 2048 : 0);
}

} // namespace

bool ResourceCompiler::isStoredAsRead(const ResourceEntry &entry)
{
    return entry.compressionAlgorithm == None;
}

void ResourceCompiler::compressData(ResourceEntry &entry, ZvByteArray &data)
{
    // Empty data leaves its entry unflagged, and the ratio below is not divided by zero.
    if (data.isEmpty())
        return;
    const zvint64 size = data.size();

    // Best is settled in the entry itself, so the zstd branch handles it and the change outlasts
    // the call.
    if (entry.compressionAlgorithm == Best) {
        entry.compressionAlgorithm = Zstd;
        entry.compressionLevel = 19;
    }

    if (entry.compressionAlgorithm == Zstd) {
        if (!m_zstdContext)
            m_zstdContext = ZSTD_createCCtx();
        const size_t bound = zstdBound(size_t(size));
        ZvByteArray buffer;
        buffer.resize(int(bound));
        // With a negative level, a quick trial at level 1 decides whether compression pays; if so,
        // level 14 makes the real result.
        const int trialLevel = entry.compressionLevel < 0 ? 1 : entry.compressionLevel;
        size_t n = ZSTD_compressCCtx(m_zstdContext, buffer.data(), bound, data.constData(), size_t(size),
                                     trialLevel);
        // With a threshold of 70, 1000 bytes must shrink below 300; exactly 300 is refused. An
        // error code from zstd is a number near the top of size_t, so a failed trial ends as not
        // compressed.
        if (double(uint64_t(n)) * 100.0 < double(size) * (100.0 - double(entry.compressionThreshold))) {
            if (entry.compressionLevel < 0)
                n = ZSTD_compressCCtx(m_zstdContext, buffer.data(), bound, data.constData(), size_t(size), 14);
            if (ZSTD_isError(n)) {
                message(zvFormatMessage("%1: error: compression with zstd failed: %2\n",
                                        { entry.entryName, ZvString::fromUtf8(ZSTD_getErrorName(n)) }));
                return;
            }
            if (m_verboseMode) {
                message(zvFormatMessage("%1: note: compressed using zstd (%2 -> %3)\n",
                                        { entry.entryName, ZvString::number(size), ZvString::number(zvulonglong(n)) }));
            }
            entry.flags |= ResourceEntry::CompressedZstd;
            m_overallFlags |= ResourceEntry::CompressedZstd;
            buffer.resize(int(n));
            data = buffer;
        } else if (m_verboseMode) {
            message(zvFormatMessage("%1: note: not compressed\n", { entry.entryName }));
        }
        return;
    }

    if (entry.compressionAlgorithm == Zlib) {
        const ZvByteArray compressed =
            zvCompress(reinterpret_cast<const uchar *>(data.constData()), data.size(), entry.compressionLevel);
        // An empty result means zlib failed (out of memory); it is no saving,
        // so the data is stored as read.
        if (compressed.isEmpty())
            return;
        // Cut to whole percent: 1000 to 305 bytes saves 69.5, counted as 69, and misses a
        // threshold of 70. Here 300 bytes does pass, unlike in the zstd test.
        const int ratio = int(100.0 * double(size - compressed.size()) / double(size));
        if (ratio >= entry.compressionThreshold) {
            if (m_verboseMode) {
                message(zvFormatMessage("%1: note: compressed using zlib (%2 -> %3)\n",
                                        { entry.entryName, ZvString::number(size), ZvString::number(compressed.size()) }));
            }
            data = compressed;
            entry.flags |= ResourceEntry::Compressed;
            m_overallFlags |= ResourceEntry::Compressed;
        } else if (m_verboseMode) {
            message(zvFormatMessage("%1: note: not compressed\n", { entry.entryName }));
        }
    }
}
