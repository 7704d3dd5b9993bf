// ResourceCompiler: respack's compiler object. It reads resource
// collections into a tree of ResourceEntry nodes, decides per file how its
// data is stored and writes the tree as C++ source or a binary bundle.
// One object lives for a run and owns the tree, the output buffer and the
// zstd context.
#ifndef RESOURCECOMPILER_H
#define RESOURCECOMPILER_H

#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "text/zvstringview.h"
#include "tools/zvhash.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

class ZvIODevice;
class ZvReplacingWriter;
struct ResourceEntry;
struct ZSTD_CCtx_s;

class ResourceCompiler
{
    ZV_DISABLE_COPY(ResourceCompiler)
public:
    enum OutputFormat {
        Binary = 0,
        CppSource = 1,
        Pass1 = 2,
        Pass2 = 3,
        Python3Source = 4,
        Python2Source = 5
    };

    enum CompressionAlgorithm : int32_t {
        Zlib = 0,
        Zstd = 1,
        Best = 99,
        None = -1
    };

    // The element and attribute names of the collection format.
    struct Vocabulary
    {
        ZvString tagRoot;
        ZvString tagResource;
        ZvString tagFile;
        ZvString attributeLang;
        ZvString attributePrefix;
        ZvString attributeAlias;
        ZvString attributeThreshold;
        ZvString attributeCompress;
        ZvString attributeCompressionAlgorithm;
    };

    enum CollectionTag { RootTag = 0, ResourceTag = 1, FileTag = 2 };

    // Past these the output's 32-bit offsets or the byte array that holds
    // the output would overflow.
    static constexpr zvint64 MaxOffset = 0xFFFFFFFFll;
    static const zvint64 MaxByteArraySize;
    // A pass-1 data array: the signature and the 32-bit size of its data.
    static constexpr zvint64 ReservedHeaderSize = 12;

    explicit ResourceCompiler(uint8_t formatVersion = 3);
    ~ResourceCompiler();

    void reset();

    // Collections (resourcecollection.cpp).
    bool readCollections(bool listMode, ZvIODevice &errorDevice);
    bool interpretCollection(ZvIODevice *device, const ZvString &collectionName, ZvString currentPath,
                             bool listMode);

    // Tree (resourcecompiler.cpp).
    bool addEntry(const ZvString &alias, const ResourceEntry &entry);
    ZvStringList listDataFiles() const;
    ZvHash<ZvString, ZvString> resourcePathMap() const;
    const ResourceEntry *rootEntry() const { return m_rootEntry; }

    // Compression settings (resourcecompression.cpp).
    static CompressionAlgorithm compressionAlgorithmFromName(ZvStringView value, ZvString *errorMessage);
    static int compressionLevelFromText(CompressionAlgorithm algorithm, const ZvString &level,
                                        ZvString *errorMessage);
    // Stores data as read, zlib- or zstd-compressed, by the entry's settings.
    void compressData(ResourceEntry &entry, ZvByteArray &data);
    // Whether the entry's data goes into the output as read.
    static bool isStoredAsRead(const ResourceEntry &entry);

    // Output (resourceoutput.cpp).
    bool writeOutput(ZvIODevice &outputDevice, ZvIODevice &tempDevice, ZvIODevice &errorDevice);

    void writeBytes(const char *text, int length);
    void writeBytes(const char *text);
    void appendByteArray(const ZvByteArray &bytes);
    void writeDecimalNumber(int value);
    void writeHexByte(uint8_t byte);
    void writeUInt16(uint16_t value);
    void writeUInt32(uint32_t value);
    void writeUInt64(uint64_t value);
    void writeNumberBytes(const char *bytes, int count);
    void writeManglePrefix(const ZvByteArray &name);
    void writePrependPrefix(const ZvByteArray &name);
    // A comment's text with the bytes that could end or fold the comment
    // line (control bytes, DEL and the backslash) written as \xNN.
    void writeCommentText(const ZvByteArray &text);
    // The C++ text of a payload: a line break after bytes 0, 16, 32 ...
    void writePayload(const ZvByteArray &data);
    // Modification time of an entry's file info in the written form.
    uint64_t modificationTime(const ResourceEntry &entry);
    void noteOffset(zvint64 offset);
    // A binary bundle's record of a file stored as read: its length, then
    // the file read straight to the end of the output. Appended: *size is
    // the data's size; Failed: *errorMessage says why; NotHere: nothing
    // was written and the file is to be read the general way, which tells
    // a file too big from an output too large.
    enum RecordOutcome { Appended, Failed, NotHere };
    RecordOutcome appendFileRecord(const ResourceEntry &entry, zvint64 *size, ZvString *errorMessage);
    // The line break after a record's field: C++ "\n  ", Python "\\\n".
    void writeSeparator();

    // Settings.
    ZvStringList inputFiles() const { return m_inputFiles; }
    void setInputFiles(const ZvStringList &files) { m_inputFiles = files; }
    ZvString resourceRoot() const { return m_resourceRoot; }
    void setResourceRoot(const ZvString &root) { m_resourceRoot = root; }
    ZvString initName() const { return m_initName; }
    void setInitName(const ZvString &name) { m_initName = name; }
    OutputFormat format() const { return m_format; }
    void setFormat(OutputFormat format) { m_format = format; }
    bool verboseMode() const { return m_verboseMode; }
    void setVerbose(bool on) { m_verboseMode = on; }
    CompressionAlgorithm compressionAlgorithm() const { return m_compressionAlgorithm; }
    void setCompressionAlgorithm(CompressionAlgorithm algorithm) { m_compressionAlgorithm = algorithm; }
    int compressionLevel() const { return m_compressionLevel; }
    void setCompressionLevel(int level) { m_compressionLevel = level; }
    int compressionThreshold() const { return m_compressionThreshold; }
    void setCompressionThreshold(int threshold) { m_compressionThreshold = threshold; }
    bool useNamespaceMacros() const { return m_useNamespaceMacros; }
    void setUseNamespaceMacros(bool on) { m_useNamespaceMacros = on; }
    uint8_t formatVersion() const { return m_formatVersion; }
    uint32_t overallFlags() const { return m_overallFlags; }
    ZvIODevice *errorDevice() const { return m_errorDevice; }
    // A named output is streamed to the core's replacing writer, which
    // replaces the file as a whole at the end, rather than written to the
    // output device.
    void setOutputFileName(const ZvString &name) { m_outputFileName = name; }
    // Tests lower the size limit of the output to reach it with small inputs.
    void setOutputLimit(zvint64 limit) { m_outputLimit = limit; }

    // Writes a message to the error device as UTF-8.
    void message(const ZvString &text);

private:
    bool writePreamble();
    bool writeDataSection();
    bool writeFileNames();
    bool writeDataTree();
    bool writeFooter();
    bool writeSections();
    bool writeOutputBuffer(ZvIODevice &outputDevice);
    // All bytes made so far, handed to the writer or still in the buffer.
    zvint64 outputSize() const { return m_flushedSize + m_outputBuffer.size(); }
    void flushOutput();
    // Room for size more bytes in the buffer, emptied into the writer first
    // where they would not fit.
    void makeRoom(zvint64 size);
    // Replaces count bytes of the output from at on, wherever they are now.
    void patchOutput(zvint64 at, const char *bytes, int count);
    bool writeSplice(ZvIODevice &outputDevice, ZvIODevice &tempDevice);
    void putDirect(const char *bytes, zvint64 length);
    bool skipTemporary(ZvIODevice &tempDevice, zvint64 length);
    bool isTooLarge();

    ZSTD_CCtx_s *m_zstdContext = nullptr;
    Vocabulary m_vocabulary;
    ResourceEntry *m_rootEntry = nullptr;
    ZvStringList m_inputFiles;
    ZvString m_resourceRoot;
    ZvString m_initName;
    OutputFormat m_format = CppSource;
    bool m_verboseMode = false;
    CompressionAlgorithm m_compressionAlgorithm = Zlib;
    int m_compressionLevel = -1;
    int m_compressionThreshold = 70;
    uint32_t m_treeOffset = 0;
    uint32_t m_namesOffset = 0;
    uint32_t m_dataOffset = 0;
    uint32_t m_overallFlags = 0;
    bool m_useNamespaceMacros = true;
    ZvIODevice *m_errorDevice = nullptr;
    ZvIODevice *m_outputDevice = nullptr;
    // A named output is streamed: the buffer holds the last bytes made, the
    // writer (while writeOutput runs) those before them.
    ZvByteArray m_outputBuffer;
    std::unique_ptr<ZvReplacingWriter> m_stream;
    zvint64 m_flushedSize = 0;
    uint8_t m_formatVersion = 3;

    // Run-wide state beyond the fields above.
    ZvString m_outputFileName;
    zvint64 m_directWritten = 0;
    bool m_directWriteFailed = false;
    // While pass 2 fills a reserved array: the count at which it is full
    // (-1 otherwise), and whether the data ran past it.
    zvint64 m_reservedLimit = -1;
    bool m_reservedOverrun = false;
    bool m_listMode = false;
    bool m_refusedFile = false;
    bool m_outputTooLarge = false;
    zvint64 m_outputLimit;
    bool m_sourceDateRead = false;
    uint64_t m_sourceDate = 0;
    bool m_sourceDateOverrideRead = false;
    uint64_t m_sourceDateOverride = 0;
};

// The format with each %1 ... %9 replaced by that argument, in one pass, so
// an argument that itself holds a marker (a file named x%2) stays as it is.
ZvString zvFormatMessage(const char *format, std::initializer_list<ZvString> args);

#endif // RESOURCECOMPILER_H
