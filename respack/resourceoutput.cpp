/*
 * Writes the resource tree as C++ text, Python text, a binary file, or in two passes where the
 * data is spliced into an already built file. writeOutput is the entry: pass 2 goes to
 * writeSplice, the other formats through writeSections and then writeOutputBuffer. The sections
 * run in the order data, names, tree, footer, because they store offsets and flags that later ones
 * read. Output gathers in m_outputBuffer, which is handed to m_stream in pieces when there is one;
 * pass 2 bypasses it with putDirect. Exceeding a limit raises m_outputTooLarge, which is reported
 * between sections.
 */
#include "resourcecompiler.h"

#include "resourceentry.h"
#include "resourcefilecontents.h"

#include "io/zvfile.h"
#include "io/zvreplacingwriter.h"
#include "kernel/zvsystemerror.h"
#include "text/zvregexp.h"
#include "time/zvdatetime.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// "0x" and the byte in lowercase hexadecimal without leading zeros, then ",".
struct HexByteTable
{
    char text[256][6];
    uint8_t length[256];
    HexByteTable()
    {
        static const char digits[] = "0123456789abcdef";
        for (int i = 0; i < 256; ++i) {
            char *t = text[i];
            int n = 0;
            t[n++] = '0';
            t[n++] = 'x';
            if (i >= 16)
                t[n++] = digits[i >> 4];
            t[n++] = digits[i & 15];
            t[n++] = ',';
            length[i] = uint8_t(n);
        }
    }
};

const HexByteTable &hexBytes()
{
    static const HexByteTable table;
    return table;
}

bool isCppText(ResourceCompiler::OutputFormat format)
{
    // Pass 1 writes the same C++ syntax as CppSource, without the payload. Pass 2 and Binary are
    // neither C++ nor Python text, so code that tests both helpers falls through to raw bytes.
    return format == ResourceCompiler::CppSource || format == ResourceCompiler::Pass1;
}

bool isPythonText(ResourceCompiler::OutputFormat format)
{
    return format == ResourceCompiler::Python3Source || format == ResourceCompiler::Python2Source;
}

uint64_t be32(const char *p)
{
    // The casts to uchar keep a byte of 0x80 or more from being sign-extended over the higher
    // ones. The bytes 0, 0, 1, 2 give 258.
    return (uint64_t(uchar(p[0])) << 24) | (uint64_t(uchar(p[1])) << 16) | (uint64_t(uchar(p[2])) << 8) | uchar(p[3]);
}

// Returns 0 for a variable that is unset or not a number. modificationTime takes 0 as no date, so
// a value of 0 counts as unset too.
uint64_t readDateVariable(const char *name)
{
    const char *value = std::getenv(name);
    if (!value)
        return 0;
    bool ok = false;
    const zvulonglong n = ZvByteArray(value).toULongLong(&ok);
    return ok ? uint64_t(n) : 0;
}

// A streamed output goes to its writer in pieces of about this size.
constexpr int streamPieceSize = 1 << 20;

// The message of a file that could not be read whole.
ZvString readFailure(ZvFileContents outcome, const ZvString &path, int error)
{
    switch (outcome) {
    case ZvFileContents::TooBig:
        return zvFormatMessage("File too big: %1\n", { path });
    case ZvFileContents::CannotOpen:
        return zvFormatMessage("Unable to open %1 for reading: %2\n", { path, ZvSystemError::stdString(error) });
    default:
        return zvFormatMessage("Unable to read %1: %2\n", { path, ZvSystemError::stdString(error) });
    }
}

void putBigEndian32(char *p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char(value >> (24 - 8 * i));
}

} // namespace

// Appends a piece whole or not at all: the limit is tested first, and a piece that does not fit is
// dropped. From then on the flag makes further calls do nothing, which lets the section writers
// run on without checking a result.
void ResourceCompiler::writeBytes(const char *text, int length)
{
    if (m_outputTooLarge)
        return;
    if (outputSize() + length > m_outputLimit) {
        m_outputTooLarge = true;
        return;
    }
    m_outputBuffer.append(text, length);
    if (m_stream && m_outputBuffer.size() >= streamPieceSize)
        flushOutput();
}

void ResourceCompiler::flushOutput()
{
    // Without a stream the buffer has to stay, since writeOutputBuffer later writes it in one go.
    if (!m_stream || m_outputBuffer.isEmpty())
        return;
    // A failed write is what the commit reports.
    m_stream->append(m_outputBuffer.constData(), m_outputBuffer.size());
    m_flushedSize += m_outputBuffer.size();
    m_outputBuffer.resize(0); // keeps its room
}

// Empties the buffer ahead of a large append that would otherwise make it grow. With no stream the
// flush does nothing and the array grows as usual.
void ResourceCompiler::makeRoom(zvint64 size)
{
    if (m_outputBuffer.size() + size >= zvint64(m_outputBuffer.capacity()))
        flushOutput();
}

// Overwrites bytes already output, at a position counted from the start of the whole output. The
// range may straddle the border between stream and buffer: with 10 bytes flushed, 20 bytes at 4
// become 6 overwritten in the stream and 14 copied to the start of the buffer.
void ResourceCompiler::patchOutput(zvint64 at, const char *bytes, int count)
{
    const int handedOver = int(std::clamp<zvint64>(m_flushedSize - at, 0, count));
    if (handedOver > 0)
        m_stream->overwrite(at, bytes, handedOver);
    if (count > handedOver)
        std::memcpy(m_outputBuffer.data() + (at + handedOver - m_flushedSize), bytes + handedOver,
                    size_t(count - handedOver));
}

// Puts a file behind its own length without a copy in between: four bytes are left open, the file
// is read in after them, and the length is filled in from what was really read. NotHere adds
// nothing to the output and sends the caller to the general path; Failed comes with a message.
ResourceCompiler::RecordOutcome ResourceCompiler::appendFileRecord(const ResourceEntry &entry, zvint64 *size,
                                                                   ZvString *errorMessage)
{
    const zvint64 expected = entry.fileInfo.size();
    if (m_outputTooLarge)
        return NotHere;
    makeRoom(4 + std::max<zvint64>(expected, 0) + 1);
    // What the output may still take after the length.
    const zvint64 room = std::min(MaxByteArraySize - m_outputBuffer.size() - 4, m_outputLimit - outputSize() - 4);
    if (expected > room)
        return NotHere;
    // Kept as an index, since the read may reallocate the buffer.
    const int lengthAt = m_outputBuffer.size();
    m_outputBuffer.resize(lengthAt + 4);
    int error = 0;
    const ZvString path = entry.fileInfo.absoluteFilePath();
    const ZvFileContents outcome = zvAppendFileContents(path, expected, room, m_outputBuffer, &error);
    if (outcome != ZvFileContents::Read) {
        // Takes the open length field back as well, so no half record stays in the output.
        m_outputBuffer.resize(lengthAt);
        if (outcome == ZvFileContents::TooBig)
            return NotHere;
        *errorMessage = readFailure(outcome, path, error);
        return Failed;
    }
    *size = m_outputBuffer.size() - lengthAt - 4;
    putBigEndian32(m_outputBuffer.data() + lengthAt, uint32_t(*size));
    // Needed here because the record did not go through writeBytes. The flush must follow the
    // length, or the field would leave with its bytes not yet filled in.
    if (m_outputBuffer.size() >= streamPieceSize)
        flushOutput();
    return Appended;
}

void ResourceCompiler::writeBytes(const char *text)
{
    writeBytes(text, int(std::strlen(text)));
}

void ResourceCompiler::appendByteArray(const ZvByteArray &bytes)
{
    if (m_format == Pass2) {
        putDirect(bytes.constData(), bytes.size());
        return;
    }
    writeBytes(bytes.constData(), bytes.size());
}

// Pass 2 writes straight to the output device; the count is the number of
// bytes that replace the reserved array. Inside a data section nothing goes
// out past the reserved size: from the first byte that would not fit on,
// the bytes are only counted, so the mismatch can be reported in full.
void ResourceCompiler::putDirect(const char *bytes, zvint64 length)
{
    // Once overrun, the flag also holds back later pieces small enough to fit, as they would land
    // at the wrong place.
    if (m_reservedLimit >= 0 && (m_reservedOverrun || m_directWritten + length > m_reservedLimit)) {
        m_reservedOverrun = true;
        m_directWritten += length;
        return;
    }
    if (!m_outputDevice || m_outputDevice->write(bytes, length) != length)
        m_directWriteFailed = true;
    // Counted even when the write failed, so the size check is about the data alone; the failure
    // is reported at the end of writeSplice.
    m_directWritten += length;
}

void ResourceCompiler::writeDecimalNumber(int value)
{
    ZvByteArray text;
    text.setNum(value);
    writeBytes(text.constData(), text.size());
}

void ResourceCompiler::writeHexByte(uint8_t byte)
{
    // Python bytes stand inside a double-quoted literal: A stays A, while a quote, a backslash and
    // unprintable bytes become escapes such as \x0a. The escape has two digits in all cases, as
    // Python requires, so a digit that follows is not taken into it.
    if (isPythonText(m_format)) {
        if (byte >= 32 && byte <= 126 && byte != '"' && byte != '\\') {
            const char c = char(byte);
            writeBytes(&c, 1);
        } else {
            static const char digits[] = "0123456789abcdef";
            const char text[4] = { '\\', 'x', digits[byte >> 4], digits[byte & 15] };
            writeBytes(text, 4);
        }
        return;
    }
    const HexByteTable &table = hexBytes();
    writeBytes(table.text[byte], table.length[byte]);
}

void ResourceCompiler::writeUInt16(uint16_t value)
{
    if (m_format == Binary) {
        const char bytes[2] = { char(value >> 8), char(value) };
        writeBytes(bytes, 2);
        return;
    }
    writeHexByte(uint8_t(value >> 8));
    writeHexByte(uint8_t(value));
}

void ResourceCompiler::writeUInt32(uint32_t value)
{
    char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    writeNumberBytes(bytes, 4);
}

void ResourceCompiler::writeUInt64(uint64_t value)
{
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = char(value >> (56 - 8 * i));
    writeNumberBytes(bytes, 8);
}

// A number's big-endian bytes in the form the output takes.
void ResourceCompiler::writeNumberBytes(const char *bytes, int count)
{
    if (m_format == Pass2) {
        putDirect(bytes, count);
    } else if (m_format == Binary) {
        writeBytes(bytes, count);
    } else {
        for (int i = 0; i < count; ++i)
            writeHexByte(uint8_t(bytes[i]));
    }
}

void ResourceCompiler::writeManglePrefix(const ZvByteArray &name)
{
    // The macro, defined by writeFooter, pastes the namespace onto the name: f becomes f_NS when
    // VELA_NAMESPACE is NS, and stays f without it. This is for functions defined outside the
    // namespace.
    if (m_useNamespaceMacros) {
        writeBytes("VELA_RESPACK_MANGLE_NAMESPACE(");
        writeBytes(name.constData(), name.size());
        writeBytes(")");
    } else {
        writeBytes(name.constData(), name.size());
    }
}

void ResourceCompiler::writePrependPrefix(const ZvByteArray &name)
{
    // Here the name is qualified instead, f becoming ::NS::f, for functions that live in the
    // namespace.
    if (m_useNamespaceMacros) {
        writeBytes("VELA_RESPACK_PREPEND_NAMESPACE(");
        writeBytes(name.constData(), name.size());
        writeBytes(")");
    } else {
        writeBytes(name.constData(), name.size());
    }
}

// The text goes into // comments, where a newline would end the comment and a backslash at the end
// would draw the next line into it. Both are written as escapes, \x0a and \x5c; bytes from 0x80 up
// pass unchanged.
void ResourceCompiler::writeCommentText(const ZvByteArray &text)
{
    static const char digits[] = "0123456789abcdef";
    ZvByteArray escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        const uchar u = uchar(c);
        if (u < 0x20 || u == 0x7f || u == '\\') {
            escaped += '\\';
            escaped += 'x';
            escaped += digits[u >> 4];
            escaped += digits[u & 15];
        } else {
            escaped += c;
        }
    }
    writeBytes(escaped.constData(), escaped.size());
}

void ResourceCompiler::writeSeparator()
{
    // In Python a backslash before the newline continues the literal, so the break adds no byte to
    // the data. Binary and pass 2 get nothing.
    if (isCppText(m_format))
        writeBytes("\n  ", 3);
    else if (isPythonText(m_format))
        writeBytes("\\\n", 2);
}

void ResourceCompiler::writePayload(const ZvByteArray &data)
{
    if (!isCppText(m_format)) {
        for (int i = 0; i < data.size(); ++i) {
            writeHexByte(uint8_t(data.at(i)));
            if (i % 16 == 0)
                writeSeparator();
        }
        return;
    }
    // Built in chunks: a byte takes at most five characters, a line break three.
    const HexByteTable &table = hexBytes();
    const uchar *bytes = reinterpret_cast<const uchar *>(data.constData());
    const int size = data.size();
    constexpr int chunkBytes = 65536;
    // A chunk starts at a multiple of 16 and has at most 4096 line breaks; the one extra break in
    // the size leaves three spare bytes, which the fixed six-byte copy needs when the last item is
    // five long.
    std::vector<char> chunk(size_t(chunkBytes) * 5 + size_t(chunkBytes / 16 + 1) * 3);
    for (int start = 0; start < size && !m_outputTooLarge; start += chunkBytes) {
        const int end = size - start > chunkBytes ? start + chunkBytes : size;
        char *out = chunk.data();
        for (int i = start; i < end; ++i) {
            const uchar b = bytes[i];
            // Copies a constant six bytes and advances by the real length; the next item
            // overwrites the surplus.
            std::memcpy(out, table.text[b], 6);
            out += table.length[b];
            if ((i & 15) == 0) {
                out[0] = '\n';
                out[1] = ' ';
                out[2] = ' ';
                out += 3;
            }
        }
        writeBytes(chunk.data(), int(out - chunk.data()));
    }
}

void ResourceCompiler::noteOffset(zvint64 offset)
{
    // A record past the 32-bit offsets could not be found again.
    if (offset > MaxOffset)
        m_outputTooLarge = true;
}

// SOURCE_DATE_EPOCH comes before the override variable, and the file's own time is the last
// resort. Both variables are scaled by 1000 to milliseconds, so 1700000000 becomes 1700000000000.
// They are read once and kept, which gives all entries the same time.
uint64_t ResourceCompiler::modificationTime(const ResourceEntry &entry)
{
    if (!m_sourceDateRead) {
        m_sourceDate = readDateVariable("SOURCE_DATE_EPOCH");
        m_sourceDateRead = true;
    }
    if (m_sourceDate != 0)
        return m_sourceDate * 1000u;
    if (!m_sourceDateOverrideRead) {
        m_sourceDateOverride = readDateVariable("VELA_RESPACK_SOURCE_DATE_OVERRIDE");
        m_sourceDateOverrideRead = true;
    }
    if (m_sourceDateOverride != 0)
        return m_sourceDateOverride * 1000u;
    return uint64_t(entry.fileInfo.fileTimeMSecs(ZvFileDevice::ModificationTime));
}

// Writes one record, a 32-bit length and the bytes, and returns the offset behind it. Offsets
// count the bytes of the loaded data, not the characters of its text form: 10 bytes of data at
// offset 20 end at 34 in all formats. Zero means failure; a success gives at least 4.
zvint64 ResourceEntry::writeBlob(ResourceCompiler &compiler, zvint64 offset, ZvString *errorMessage)
{
    const ResourceCompiler::OutputFormat format = compiler.format();
    dataOffset = offset;
    compiler.noteOffset(offset);

    // Data that is neither compressed nor turned into text can be read straight into the output
    // buffer. NotHere falls through to the general path, where writeBytes raises the size flag if
    // the record does not fit.
    if (format == ResourceCompiler::Binary && ResourceCompiler::isStoredAsRead(*this)) {
        zvint64 size = 0;
        switch (compiler.appendFileRecord(*this, &size, errorMessage)) {
        case ResourceCompiler::Appended:
            return offset + 4 + size;
        case ResourceCompiler::Failed:
            return 0;
        case ResourceCompiler::NotHere:
            break;
        }
    }

    const ZvString path = fileInfo.absoluteFilePath();
    ZvByteArray data;
    int error = 0;
    // The file may have grown since the collection was read.
    const ZvFileContents outcome =
        zvAppendFileContents(path, fileInfo.size(), ResourceCompiler::MaxByteArraySize, data, &error);
    if (outcome != ZvFileContents::Read) {
        *errorMessage = readFailure(outcome, path, error);
        return 0;
    }

    // Must run before the length is written, as it may replace the data. Pass 1 needs it too,
    // though it writes no payload: the compressed size decides the later offsets and the size of
    // the reserved array.
    compiler.compressData(*this, data);

    if (isCppText(format)) {
        compiler.writeBytes("  // ");
        compiler.writeCommentText(fileInfo.absoluteFilePath().toLocal8Bit());
        compiler.writeBytes("\n  ");
    }
    // In pass 1 the length belongs to the bytes that pass 2 puts into the array, so none is
    // written here.
    if (format != ResourceCompiler::Pass1)
        compiler.writeUInt32(uint32_t(data.size()));
    compiler.writeSeparator();
    if (isCppText(format)) {
        if (format == ResourceCompiler::CppSource)
            compiler.writePayload(data);
    } else if (isPythonText(format)) {
        compiler.writePayload(data);
    } else {
        compiler.appendByteArray(data);
    }
    compiler.writeSeparator();
    return offset + 4 + data.size();
}

// Two bytes of length, four of hash and two per UTF-16 unit: a three-letter name takes 12 bytes,
// and the returned offset moves on by as much.
zvint64 ResourceEntry::writeName(ResourceCompiler &compiler, zvint64 offset)
{
    nameOffset = offset;
    compiler.noteOffset(offset);
    if (isCppText(compiler.format())) {
        compiler.writeBytes("  // ");
        compiler.writeCommentText(entryName.toLocal8Bit());
        compiler.writeBytes("\n  ");
    }
    compiler.writeUInt16(uint16_t(entryName.size()));
    compiler.writeSeparator();
    compiler.writeUInt32(zvNameHash(entryName.unicode(), size_t(entryName.size())));
    compiler.writeSeparator();
    const ZvChar *unit = entryName.unicode();
    for (int i = 0; i < entryName.size(); ++i) {
        compiler.writeUInt16(unit[i].unicode());
        if (i % 16 == 0)
            compiler.writeSeparator();
    }
    compiler.writeSeparator();
    return offset + 6 + 2 * zvint64(entryName.size());
}

// Entries have one size, so an index is enough to find one: 4 + 2 + 8 = 14 bytes, or 22 with the
// time of format version 2 and up. This must run after the data section, the names and the
// numbering walk, which set the offsets and flags written here.
void ResourceEntry::writeTreeEntry(ResourceCompiler &compiler)
{
    const ResourceCompiler::OutputFormat format = compiler.format();
    if (isCppText(format)) {
        compiler.writeBytes("  // ");
        compiler.writeCommentText(resourcePath().toLocal8Bit());
        if (language == 1) {
            compiler.writeBytes("\n  ");
        } else {
            compiler.writeBytes(" [");
            compiler.writeDecimalNumber(country);
            compiler.writeBytes("::");
            compiler.writeDecimalNumber(language);
            compiler.writeBytes("[\n  ");
        }
    }

    compiler.writeUInt32(uint32_t(nameOffset));
    compiler.writeUInt16(uint16_t(flags));
    // Both branches write eight bytes. A directory gives its child count and the index of its
    // first child, a file its country, language and data offset.
    if (flags & Directory) {
        compiler.writeUInt32(uint32_t(children.size()));
        compiler.writeUInt32(uint32_t(childOffset));
    } else {
        compiler.writeUInt16(uint16_t(country));
        compiler.writeUInt16(uint16_t(language));
        compiler.writeUInt32(uint32_t(dataOffset));
    }
    if (isCppText(format))
        compiler.writeBytes("\n");
    else if (isPythonText(format))
        compiler.writeBytes("\\\n");

    if (compiler.formatVersion() >= 2) {
        compiler.writeUInt64(compiler.modificationTime(*this));
        if (isCppText(format))
            compiler.writeBytes("\n");
        else if (isPythonText(format))
            compiler.writeBytes("\\\n");
    }
}

bool ResourceCompiler::writePreamble()
{
    switch (m_format) {
    case CppSource:
    case Pass1:
        writeBytes("/****************************************************************************\n");
        writeBytes("** Resource object code\n");
        writeBytes("**\n");
        writeBytes("** Created by: The Resource Compiler for Vela version ");
        writeBytes("5.15.8");
        writeBytes("\n**\n");
        writeBytes("** WARNING! All changes made in this file will be lost!\n");
        writeBytes("*****************************************************************************/\n\n");
        break;
    case Binary:
        // The zero words after the four letters hold the place of the header fields: 20 bytes in
        // all, or 24 from version 3 on. Their values are not known yet, and writeFooter patches
        // them in.
        writeBytes("zres");
        writeUInt32(0);
        writeUInt32(0);
        writeUInt32(0);
        writeUInt32(0);
        if (m_formatVersion >= 3)
            writeUInt32(0);
        break;
    case Python3Source:
    case Python2Source:
        writeBytes("# Resource object code (Python ");
        writeBytes(m_format == Python3Source ? "3" : "2");
        writeBytes(")\n");
        writeBytes("# Created by: object code\n");
        writeBytes("# Created by: The Resource Compiler for Vela version ");
        writeBytes("5.15.8");
        writeBytes("\n");
        writeBytes("# WARNING! All changes made in this file will be lost!\n\n");
        writeBytes("from PyStrand2 import VelaCore\n\n");
        break;
    case Pass2:
        break;
    }
    return true;
}

// Writes the file records and, around them, the array or literal of the format. Pass 1 and pass 2
// must visit the files in the same order, because pass 1's tree already holds their offsets and
// the check between the passes compares total sizes alone.
bool ResourceCompiler::writeDataSection()
{
    switch (m_format) {
    case CppSource:
        writeBytes("static const unsigned char vela_resource_data[] = {\n");
        break;
    case Binary:
        m_dataOffset = uint32_t(outputSize());
        break;
    case Python3Source:
        writeBytes("vela_resource_data = b\"\\\n");
        break;
    case Python2Source:
        writeBytes("vela_resource_data = \"\\\n");
        break;
    default:
        break;
    }

    if (!m_rootEntry)
        return false;

    zvint64 offset = 0;
    std::vector<ResourceEntry *> pending{ m_rootEntry };
    while (!pending.empty()) {
        ResourceEntry *entry = pending.back();
        pending.pop_back();
        for (ResourceEntry *child : childrenOf(*entry)) {
            if (child->flags & ResourceEntry::Directory) {
                pending.push_back(child);
            } else {
                ZvString error;
                offset = child->writeBlob(*this, offset, &error);
                // A record is at least four bytes long, so 0 cannot be a real end offset.
                if (offset == 0) {
                    message(error);
                    return false;
                }
            }
        }
    }

    if (m_format == CppSource) {
        writeBytes("\n};\n\n");
    } else if (isPythonText(m_format)) {
        writeBytes("\"\n\n");
    } else if (m_format == Pass1) {
        // The array that pass 2 fills: the signature, then the size of the
        // data that goes into it, by which pass 2 sees data that changed
        // size. The array holds at least these twelve bytes.
        if (offset > MaxOffset)
            m_outputTooLarge = true;
        // A single one-byte file makes 5 bytes of data: the array gets 12, to have room for its
        // own signature and size, but the stored number stays 5, which is what pass 2 compares
        // with.
        const zvint64 size = offset < ReservedHeaderSize ? ReservedHeaderSize : offset;
        writeBytes("\nstatic const unsigned char vela_resource_data[");
        ZvByteArray number;
        number.setNum(size);
        writeBytes(number.constData(), number.size());
        // These letters must stay the same as dataSignature, which writeSplice looks for in the
        // built file.
        writeBytes("] = { 'Z', 'V', 'R', 'C', 'D', 'A', 'T', 'A'");
        static const char digits[] = "0123456789abcdef";
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = uint8_t(uint64_t(offset) >> (24 - 8 * i));
            const char text[6] = { ',', ' ', '0', 'x', digits[b >> 4], digits[b & 15] };
            writeBytes(text, 6);
        }
        writeBytes(" };\n\n");
    }
    return true;
}

bool ResourceCompiler::writeFileNames()
{
    switch (m_format) {
    case CppSource:
    case Pass1:
        writeBytes("static const unsigned char vela_resource_name[] = {\n");
        break;
    case Binary:
        m_namesOffset = uint32_t(outputSize());
        break;
    case Python3Source:
        writeBytes("vela_resource_name = b\"\\\n");
        break;
    case Python2Source:
        writeBytes("vela_resource_name = \"\\\n");
        break;
    default:
        break;
    }

    if (!m_rootEntry)
        return false;

    // Maps a written name to its offset, so that two files called icon.png in different
    // directories share one record.
    ZvHash<ZvString, zvint64> names;
    zvint64 offset = 0;
    std::vector<ResourceEntry *> pending{ m_rootEntry };
    while (!pending.empty()) {
        ResourceEntry *entry = pending.back();
        pending.pop_back();
        for (ResourceEntry *child : childrenOf(*entry)) {
            if (child->flags & ResourceEntry::Directory)
                pending.push_back(child);
            auto it = names.constFind(child->entryName);
            if (it != names.constEnd()) {
                child->nameOffset = it.value();
            } else {
                // Inserted first, while offset still marks the start of the record; writeName
                // moves it to the end.
                names.insert(child->entryName, offset);
                offset = child->writeName(*this, offset);
            }
        }
    }

    if (isCppText(m_format))
        writeBytes("\n};\n\n");
    else if (isPythonText(m_format))
        writeBytes("\"\n\n");
    return true;
}

// Flattens the tree into a table in which the children of a directory stand next to one another,
// ordered by name hash. An entry is written before its children have a place, hence a walk that
// numbers them first.
bool ResourceCompiler::writeDataTree()
{
    switch (m_format) {
    case CppSource:
    case Pass1:
        writeBytes("static const unsigned char vela_resource_struct[] = {\n");
        break;
    case Binary:
        m_treeOffset = uint32_t(outputSize());
        break;
    case Python3Source:
        writeBytes("vela_resource_struct = b\"\\\n");
        break;
    case Python2Source:
        writeBytes("vela_resource_struct = \"\\\n");
        break;
    default:
        break;
    }

    if (!m_rootEntry)
        return false;

    // The first walk hands out the child indices, the second writes the
    // entries; both take the directories in the same order.
    std::vector<ResourceEntry *> pending{ m_rootEntry };
    // Index 0 is the root. If it has three children they take 1 to 3, and the directory opened
    // next has its children from 4 on.
    zvint64 next = 1;
    while (!pending.empty()) {
        ResourceEntry *entry = pending.back();
        pending.pop_back();
        entry->childOffset = next;
        ZvVector<ResourceEntry *> list = childrenOf(*entry);
        // std::sort is not stable, but the same list gives the same result, so this walk and the
        // next agree. Changing the order in one means changing it in the other.
        sortByNameHash(list);
        for (ResourceEntry *child : list) {
            if (child->flags & ResourceEntry::Directory)
                pending.push_back(child);
        }
        next += list.size();
    }

    pending.push_back(m_rootEntry);
    m_rootEntry->writeTreeEntry(*this);
    while (!pending.empty()) {
        ResourceEntry *entry = pending.back();
        pending.pop_back();
        ZvVector<ResourceEntry *> list = childrenOf(*entry);
        sortByNameHash(list);
        for (ResourceEntry *child : list) {
            child->writeTreeEntry(*this);
            if (child->flags & ResourceEntry::Directory)
                pending.push_back(child);
        }
    }

    if (isCppText(m_format))
        writeBytes("\n};\n\n");
    else if (isPythonText(m_format))
        writeBytes("\"\n\n");
    return true;
}

namespace {

void writeLines(ResourceCompiler &compiler, std::initializer_list<const char *> lines)
{
    for (const char *line : lines) {
        compiler.writeBytes(line);
        compiler.writeBytes("\n", 1);
    }
}

} // namespace

// Finishes the output: binary gets its header patched, Python and C++ get code that registers the
// tables at load. It needs the flags that compressData gathered, so it has to come after the data
// section.
bool ResourceCompiler::writeFooter()
{
    if (m_format == Binary) {
        const int headerSize = m_formatVersion >= 3 ? 24 : 20;
        if (outputSize() < headerSize)
            return true; // the output was cut short; writeOutput reports it
        // The order is the layout of the header behind the first four letters: bytes 4, 8, 12, 16
        // and, from version 3 on, 20.
        const uint32_t fields[5] = { m_formatVersion, m_treeOffset, m_dataOffset, m_namesOffset, m_overallFlags };
        char header[20];
        for (int f = 0; f < (headerSize - 4) / 4; ++f)
            putBigEndian32(header + 4 * f, fields[f]);
        patchOutput(4, header, headerSize - 4);
        return true;
    }

    if (isPythonText(m_format)) {
        static const char digits[] = "0123456789abcdef";
        const char version[3] = { digits[(m_formatVersion >> 4) & 15], digits[m_formatVersion & 15], 0 };
        // Without a root the tables were never written; naming them would
        // make the module fail on import.
        writeBytes("def zvInitResources():\n");
        if (m_rootEntry) {
            writeBytes("    VelaCore.zvRegisterResourceData(0x");
            writeBytes(version);
            writeBytes(", vela_resource_struct, vela_resource_name, vela_resource_data)\n\n");
        } else {
            writeBytes("    pass\n\n");
        }
        writeBytes("def zvCleanupResources():\n");
        if (m_rootEntry) {
            writeBytes("    VelaCore.zvUnregisterResourceData(0x");
            writeBytes(version);
            writeBytes(", vela_resource_struct, vela_resource_name, vela_resource_data)\n\n");
        } else {
            writeBytes("    pass\n\n");
        }
        writeBytes("zvInitResources()\n");
        return true;
    }

    if (!isCppText(m_format))
        return true;

    ZvByteArray suffix;
    // A name such as my-res.v2 becomes my_res_v2 and gives the function zvInitResources_my_res_v2.
    // The functions have external linkage, so two generated files in one program need different
    // names; with no name the suffix is empty.
    if (!m_initName.isEmpty()) {
        ZvString mangled = m_initName;
        mangled.replace(ZvRegExp(ZvString(ZvLatin1String("[^a-zA-Z0-9_]"))), ZvString(ZvLatin1String("_")));
        suffix = "_" + mangled.toLatin1();
    }
    const ZvByteArray initFunction = "zvInitResources" + suffix;
    const ZvByteArray cleanupFunction = "zvCleanupResources" + suffix;
    const bool zlib = m_overallFlags & ResourceEntry::Compressed;
    const bool zstd = m_overallFlags & ResourceEntry::CompressedZstd;
    const bool root = m_rootEntry;

    // VELA_NAMESPACE must be expanded before ## joins it to the name, since ## takes its operands
    // unexpanded. That is why the mangling goes through the helper macros 2, 1 and 0.
    if (m_useNamespaceMacros) {
        writeLines(*this, {
            "#ifdef VELA_NAMESPACE",
            "#  define VELA_RESPACK_PREPEND_NAMESPACE(name) ::VELA_NAMESPACE::name",
            "#  define VELA_RESPACK_MANGLE_NAMESPACE0(x) x",
            "#  define VELA_RESPACK_MANGLE_NAMESPACE1(a, b) a##_##b",
            "#  define VELA_RESPACK_MANGLE_NAMESPACE2(a, b) VELA_RESPACK_MANGLE_NAMESPACE1(a,b)",
            "#  define VELA_RESPACK_MANGLE_NAMESPACE(name) VELA_RESPACK_MANGLE_NAMESPACE2( \\",
            "        VELA_RESPACK_MANGLE_NAMESPACE0(name), VELA_RESPACK_MANGLE_NAMESPACE0(VELA_NAMESPACE))",
            "#else",
            "#   define VELA_RESPACK_PREPEND_NAMESPACE(name) name",
            "#   define VELA_RESPACK_MANGLE_NAMESPACE(name) name",
            "#endif",
            "",
            "#ifdef VELA_NAMESPACE",
            "namespace VELA_NAMESPACE {",
            "#endif",
            "",
        });
    }
    // Without a root no tables were written, so the functions further down still exist and return
    // 1 but refer to no data.
    if (root) {
        writeLines(*this, {
            "bool zvRegisterResourceData(int, const unsigned char *, const unsigned char *, const unsigned char *);",
            "bool zvUnregisterResourceData(int, const unsigned char *, const unsigned char *, const unsigned char *);",
            "",
        });
        // ELF and Apple builds read a variable through an inline function, others call a function
        // of the same name, so the generated cleanup code is alike for both.
        if (zlib || zstd)
            writeLines(*this, { "#if defined(__ELF__) || defined(__APPLE__)" });
        if (zlib) {
            writeLines(*this, {
                "static inline unsigned char zvResourceFeatureZlib()",
                "{",
                "    extern const unsigned char vela_resourceFeatureZlib;",
                "    return vela_resourceFeatureZlib;",
                "}",
            });
        }
        if (zstd) {
            writeLines(*this, {
                "static inline unsigned char zvResourceFeatureZstd()",
                "{",
                "    extern const unsigned char vela_resourceFeatureZstd;",
                "    return vela_resourceFeatureZstd;",
                "}",
            });
        }
        if (zlib || zstd)
            writeLines(*this, { "#else" });
        if (zlib)
            writeLines(*this, { "unsigned char zvResourceFeatureZlib();" });
        if (zstd)
            writeLines(*this, { "unsigned char zvResourceFeatureZstd();" });
        if (zlib || zstd)
            writeLines(*this, { "#endif", "" });
    }
    // Closed before the init and cleanup functions, which are therefore outside the namespace and
    // carry it in their names instead.
    if (m_useNamespaceMacros)
        writeLines(*this, { "#ifdef VELA_NAMESPACE", "}", "#endif", "" });

    auto functionHead = [this](const ZvByteArray &name) {
        writeBytes("int ");
        writeManglePrefix(name);
        writeBytes("();\n");
        writeBytes("int ");
        writeManglePrefix(name);
        writeBytes("()\n");
        writeBytes("{\n");
    };
    auto versionLine = [this]() {
        writeBytes("    int version = ");
        writeDecimalNumber(m_formatVersion);
        writeBytes(";\n");
    };

    functionHead(initFunction);
    if (root) {
        versionLine();
        writeBytes("    ");
        writePrependPrefix("zvRegisterResourceData");
        writeBytes("\n");
        writeBytes("        (version, vela_resource_struct, vela_resource_name, vela_resource_data);\n");
    }
    writeLines(*this, { "    return 1;", "}", "" });

    functionHead(cleanupFunction);
    if (root) {
        versionLine();
        // The call is a reference the linker must resolve, so a program with resources compressed
        // this way does not link where the matching symbol is not provided.
        if (zlib) {
            writeBytes("    version += ");
            writePrependPrefix("zvResourceFeatureZlib()");
            writeBytes(";\n");
        }
        if (zstd) {
            writeBytes("    version += ");
            writePrependPrefix("zvResourceFeatureZstd()");
            writeBytes(";\n");
        }
        writeBytes("    ");
        writePrependPrefix("zvUnregisterResourceData");
        writeBytes("\n");
        writeBytes("       (version, vela_resource_struct, vela_resource_name, vela_resource_data);\n");
    }
    writeLines(*this, { "    return 1;", "}", "" });

    // The object runs the init function when the program or library is loaded and the cleanup
    // function when it is unloaded or ends. The unnamed namespace lets several generated files
    // have an initializer of this name.
    writeLines(*this, { "namespace {", "   struct initializer {" });
    if (m_useNamespaceMacros) {
        writeBytes("       initializer() { VELA_RESPACK_MANGLE_NAMESPACE(");
        writeBytes(initFunction.constData(), initFunction.size());
        writeBytes(")(); }\n");
        writeBytes("       ~initializer() { VELA_RESPACK_MANGLE_NAMESPACE(");
        writeBytes(cleanupFunction.constData(), cleanupFunction.size());
        writeBytes(")(); }\n");
    } else {
        writeBytes("       initializer() { ");
        writeBytes(initFunction.constData(), initFunction.size());
        writeBytes("(); }\n");
        writeBytes("       ~initializer() { ");
        writeBytes(cleanupFunction.constData(), cleanupFunction.size());
        writeBytes("(); }\n");
    }
    writeLines(*this, { "   } dummy;", "}" });
    return true;
}

bool ResourceCompiler::isTooLarge()
{
    if (!m_outputTooLarge)
        return false;
    message(ZvString(ZvLatin1String("RESPACK: Error: output too large\n")));
    return true;
}

bool ResourceCompiler::writeOutputBuffer(ZvIODevice &outputDevice)
{
    // Whatever is left in the buffer has to go out before the commit, which puts the new file in
    // place of the old one.
    if (m_stream) {
        flushOutput();
        if (!m_stream->commit()) {
            message(zvFormatMessage("RESPACK: Error: Could not write %1: %2\n",
                                    { m_outputFileName, m_stream->errorString() }));
            return false;
        }
        return true;
    }
    bool ok = outputDevice.write(m_outputBuffer) == m_outputBuffer.size();
    // flush stands first in the condition so that it runs after a short write too.
    if (ZvFileDevice *file = dynamic_cast<ZvFileDevice *>(&outputDevice))
        ok = file->flush() && ok;
    if (!ok) {
        message(zvFormatMessage("RESPACK: Error: Could not write %1: %2\n",
                                { ZvString(ZvLatin1String("standard output")), outputDevice.errorString() }));
    }
    return ok;
}

namespace {

const char dataSignature[8] = { 'Z', 'V', 'R', 'C', 'D', 'A', 'T', 'A' };

} // namespace

// Reads past length bytes of the temporary device; false when it ends first.
bool ResourceCompiler::skipTemporary(ZvIODevice &tempDevice, zvint64 length)
{
    char chunk[4096];
    while (length > 0) {
        // For 10000 bytes the reads ask for 4096, 4096 and 1808; a short read just means another
        // turn. Zero and negative results both end it.
        const zvint64 n = tempDevice.read(chunk, length < zvint64(sizeof chunk) ? length : zvint64(sizeof chunk));
        if (n <= 0)
            return false;
        length -= n;
    }
    return true;
}

// Copies the built file to the output and puts the real data where pass 1 reserved its array. The
// signature bytes matched so far are held back, with i as their number, until the match is
// complete or broken. Output errors are gathered in m_directWriteFailed and reported once at the
// end.
bool ResourceCompiler::writeSplice(ZvIODevice &outputDevice, ZvIODevice &tempDevice)
{
    m_outputDevice = &outputDevice;
    m_directWriteFailed = false;
    bool found = false;
    int i = 0;
    char c;
    while (tempDevice.getChar(&c)) {
        if (c == dataSignature[i]) {
            if (++i < 8)
                continue;
            i = 0;
            // Pass 1 stores the size of the data after the signature; without
            // it the eight bytes are no reserved array and are copied as
            // they are.
            char stored[4];
            const zvint64 storedLength = tempDevice.read(stored, 4);
            if (storedLength != 4) {
                putDirect(dataSignature, 8);
                if (storedLength > 0)
                    putDirect(stored, storedLength);
                continue;
            }
            const zvint64 reserved = zvint64(be32(stored));
            const zvint64 before = m_directWritten;
            // Holds for the data section alone: putDirect stops writing at this count, so the data
            // cannot run past the reserved array.
            m_reservedLimit = before + reserved;
            m_reservedOverrun = false;
            const bool ok = writeDataSection();
            // Lifted before the result is looked at, as the copying that follows must not be
            // limited.
            m_reservedLimit = -1;
            if (!ok)
                return false;
            const zvint64 written = m_directWritten - before;
            if (written != reserved) {
                message(zvFormatMessage("Data size mismatch between passes: %1 reserved, %2 written\n",
                                        { ZvString::number(reserved), ZvString::number(written) }));
                return false;
            }
            // The written bytes replace as many of the array. Under twelve
            // bytes of data the rest of the signature and the size stay as
            // they are, and are not searched again.
            if (written < ReservedHeaderSize) {
                // Five bytes written leave 3 of the signature and all 4 of the size; ten leave
                // none of the signature and the last 2 of the size. Both come to 12.
                if (written < 8)
                    putDirect(dataSignature + written, 8 - written);
                const int sizeFrom = written > 8 ? int(written - 8) : 0;
                putDirect(stored + sizeFrom, 4 - sizeFrom);
            } else if (!skipTemporary(tempDevice, written - ReservedHeaderSize)) {
                ZvFile *const file = dynamic_cast<ZvFile *>(&tempDevice);
                message(zvFormatMessage("RESPACK: Error: The temporary file %1 ends inside its data array\n",
                                        { file ? file->fileName() : ZvString() }));
                return false;
            }
            found = true;
            continue;
        }
        putDirect(dataSignature, i);
        putDirect(&c, 1);
        i = 0;
    }
    // A partial match at the very end is part of the file too.
    putDirect(dataSignature, i);
    if (!found) {
        message(ZvString(ZvLatin1String("No data signature found\n")));
        return false;
    }
    // Buffered bytes may fail to reach the file as late as this, so the flush comes before the
    // check.
    if (ZvFileDevice *file = dynamic_cast<ZvFileDevice *>(&outputDevice)) {
        if (!file->flush())
            m_directWriteFailed = true;
    }
    if (m_directWriteFailed) {
        message(zvFormatMessage("RESPACK: Error: Could not write %1: %2\n",
                                { m_outputFileName.isEmpty() ? ZvString(ZvLatin1String("standard output")) : m_outputFileName,
                                  outputDevice.errorString() }));
        return false;
    }
    return true;
}

bool ResourceCompiler::writeOutput(ZvIODevice &outputDevice, ZvIODevice &tempDevice, ZvIODevice &errorDevice)
{
    m_errorDevice = &errorDevice;
    m_outputDevice = &outputDevice;
    if (m_format == Pass2)
        return writeSplice(outputDevice, tempDevice);
    // A named output is replaced as a whole, so it can be streamed to the
    // replacing writer in pieces: the output is never held whole, and
    // nothing changes before the commit. Other outputs are built whole.
    m_outputBuffer.resize(0);
    m_flushedSize = 0;
    if (!m_outputFileName.isEmpty()) {
        m_stream = std::make_unique<ZvReplacingWriter>(m_outputFileName);
        m_stream->open();
        // A flush follows as soon as one piece is full, so twice that size takes appends of up to
        // a piece without growing.
        m_outputBuffer.reserve(2 * streamPieceSize);
    } else {
        // Typical outputs are built without reallocation.
        m_outputBuffer.reserve(30000000);
    }
    // A failed section skips writeOutputBuffer, and with it the commit.
    const bool ok = writeSections() && writeOutputBuffer(outputDevice);
    // Uncommitted, the writer leaves the old file as it was.
    m_stream.reset();
    return ok;
}

bool ResourceCompiler::writeSections()
{
    if (m_verboseMode)
        message(ZvString(ZvLatin1String("Outputting code\n")));

    if (!writePreamble()) {
        message(ZvString(ZvLatin1String("Could not write header\n")));
        return false;
    }
    if (m_rootEntry) {
        if (!writeDataSection()) {
            message(ZvString(ZvLatin1String("Could not write data blobs.\n")));
            return false;
        }
        if (isTooLarge())
            return false;
        if (!writeFileNames()) {
            message(ZvString(ZvLatin1String("Could not write file names\n")));
            return false;
        }
        if (!writeDataTree()) {
            message(ZvString(ZvLatin1String("Could not write data tree\n")));
            return false;
        }
    }
    if (!writeFooter()) {
        message(ZvString(ZvLatin1String("Could not write footer\n")));
        return false;
    }
    // Catches a limit passed in the names, the tree or the footer.
    return !isTooLarge();
}
