// The ZVM compact catalog: written through the Releaser, read back with every
// offset and length checked against its block.
#include "zvmformat_p.h"

#include "catalog.h"
#include "catalogformats_p.h"
#include "conversionoptions.h"
#include "pluralrules.h"

#include "codecs/zvtextcodec.h"
#include "global/zvlogging.h"
#include "io/zviodevice.h"
#include "kernel/zvcoreapplication.h"
#include "serialization/zvdatastream.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// parts() puts these 16 bytes at the head of the file, and ZvmReader::read() refuses data that
// does not start with them. After them come blocks, each a tag byte, a four-byte length with the
// highest byte first, and that many bytes of data: a TagHashes block of 300 bytes starts with 42
// 00 00 01 2c.
const unsigned char magic[16] = { 0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                  0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd };

// The values are the bytes stored in the file, so changing one makes existing files unreadable.
// None may be 0, which the reader takes as the end of the blocks.
enum Tag : unsigned char {
    TagLanguage = 0xa7,
    TagDependencies = 0x96,
    TagHashes = 0x42,
    TagMessages = 0x69,
    TagContexts = 0x2f,
    TagNumerusRules = 0x88,
};

// These tags stand inside the TagMessages block, one before each item of a record. squeeze()
// writes all but RecordObsolete, which is only read, and skipped.
enum RecordTag : unsigned char {
    RecordEnd = 1,
    RecordTranslation = 3,
    RecordObsolete = 5,
    RecordSourceText = 6,
    RecordContext = 7,
    RecordComment = 8,
};

// Orders by unsigned byte value, then by length, so a text sorts before a longer one it begins:
// "ab" against "abc" gives 2 - 3 = -1. Zero bytes count like others.
int compareBytes(const ZvByteArray &a, const ZvByteArray &b)
{
    const int common = std::min(a.size(), b.size());
    const int c = common ? memcmp(a.constData(), b.constData(), size_t(common)) : 0;
    if (c)
        return c;
    return a.size() - b.size();
}

bool sameBytes(const ZvByteArray &a, const ZvByteArray &b)
{
    return compareBytes(a, b) == 0;
}

void appendUInt32(ZvByteArray &out, uint value)
{
    // The highest byte goes first whatever the machine's byte order: 0x01020304 becomes 01 02 03
    // 04.
    const char bytes[4] = { char(value >> 24), char(value >> 16), char(value >> 8), char(value) };
    out.append(bytes, 4);
}

// Overwrites two bytes already in the array, so at + 1 must lie inside it. Bits of value above the
// lowest 16 are lost.
void putUInt16(ZvByteArray &out, int at, uint value)
{
    char *data = out.data();
    data[at] = char(value >> 8);
    data[at + 1] = char(value);
}

uint readUInt32(const unsigned char *p)
{
    // The casts come before the shifts: a byte of 0x80 or more, promoted to int and shifted by 24,
    // would run into the sign bit. The caller must have checked that four bytes are there.
    return (uint(p[0]) << 24) | (uint(p[1]) << 16) | (uint(p[2]) << 8) | uint(p[3]);
}

// How much of a's key b repeats, given both keys' hashes.
int overlap(const ByteCatalogMessage &a, uint hashA, const ByteCatalogMessage &b, uint hashB)
{
    // The answers are steps, each including the ones before: 1 for the hash alone, 2 with the
    // context, 3 with the source text too, 4 for the whole key. squeeze() does arithmetic on these
    // numbers, so their order matters. Its keys are distinct, so it gets 3 at most.
    if (hashA != hashB)
        return 0;
    if (!sameBytes(a.context, b.context))
        return 1;
    if (!sameBytes(a.sourceText, b.sourceText))
        return 2;
    if (!sameBytes(a.comment, b.comment))
        return 3;
    return 4;
}

ZvString trCompile(const char *text, int n)
{
    return ZvCoreApplication::translate("TsCompile", text, nullptr, n);
}

} // namespace

namespace {

// The hash so far, taken on over bytes up to their end or a zero byte
// (*ended then), which ends the text hashed.
uint hashOn(uint h, const ZvByteArray &bytes, bool *ended)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    int i = 0;
    for (; i < bytes.size() && p[i]; ++i) {
        // Each byte moves the hash up by four bits: "ab" gives 97, then 97 * 16 + 98 = 1650. Bits
        // that reach the top four are folded back lower down and cleared, so the value stays below
        // 2^28 and the next shift loses nothing. The results go into the file, so the steps cannot
        // change without making its tables disagree with the hashes of its texts.
        h = (h << 4) + p[i];
        const uint g = h & 0xf0000000u;
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    *ended = i < bytes.size();
    return h;
}

} // namespace

uint zvmStringHash(const ZvByteArray &bytes)
{
    bool ended;
    const uint h = hashOn(0, bytes, &ended);
    // Zero is never returned; an empty text, or one that starts with a zero byte, hashes to 1.
    return h ? h : 1;
}

// The hash of the source text followed by the comment, without joining them.
uint zvmMessageHash(const ByteCatalogMessage &message)
{
    bool ended;
    uint h = hashOn(0, message.sourceText, &ended);
    // The comment carries on from the source text's hash, so "ab" with comment "c" hashes as "abc"
    // does. A zero byte in the source text ends the whole hashed text, and the comment is then
    // left out.
    if (!ended)
        h = hashOn(h, message.comment, &ended);
    return h ? h : 1;
}

// The context must be compared first: buildContextTable() finds the distinct contexts by looking
// at neighbours only, and overlap() compares the texts in this same order.
bool ByteCatalogMessage::operator<(const ByteCatalogMessage &other) const
{
    if (int c = compareBytes(context, other.context))
        return c < 0;
    if (int c = compareBytes(sourceText, other.sourceText))
        return c < 0;
    return compareBytes(comment, other.comment) < 0;
}

// UTF-8 of exactly its size: the keys are held until the file is written,
// and the general conversion sizes for three bytes a unit. A lone surrogate
// goes the general way, which replaces it.
ZvByteArray Releaser::toBytes(const ZvString &text)
{
    // A null text and an empty one give the same bytes, so they make the same key.
    if (text.isEmpty())
        return ZvByteArray("");
    const ushort *const units = reinterpret_cast<const ushort *>(text.constData());
    const int length = text.size();
    // The first pass only counts: "aé€" needs 1 + 2 + 3 = 6 bytes. A surrogate pair takes two
    // units and four bytes, hence the extra step of i.
    int size = 0;
    for (int i = 0; i < length; ++i) {
        const ushort u = units[i];
        if (u < 0x80) {
            size += 1;
        } else if (u < 0x800) {
            size += 2;
        } else if (!ZvChar::isSurrogate(u)) {
            size += 3;
        } else if (ZvChar::isHighSurrogate(u) && i + 1 < length && ZvChar::isLowSurrogate(units[i + 1])) {
            size += 4;
            ++i;
        } else {
            return text.toUtf8();
        }
    }
    // The bytes start uninitialized, so the second pass must fill exactly the size counted. Its
    // branches have to match those of the first pass, or it would leave gaps or write past the
    // end.
    ZvByteArray bytes(size, Vela::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(bytes.data());
    for (int i = 0; i < length; ++i) {
        const ushort u = units[i];
        if (u < 0x80) {
            *out++ = uchar(u);
        } else if (u < 0x800) {
            *out++ = uchar(0xc0 | (u >> 6));
            *out++ = uchar(0x80 | (u & 0x3f));
        } else if (!ZvChar::isSurrogate(u)) {
            *out++ = uchar(0xe0 | (u >> 12));
            *out++ = uchar(0x80 | ((u >> 6) & 0x3f));
            *out++ = uchar(0x80 | (u & 0x3f));
        } else {
            // Only whole pairs get here, as the first pass returned on a lone surrogate, so the
            // next unit exists. The pair d83d de00 is U+1F600 and gives f0 9f 98 80.
            const char32_t c = ZvChar::surrogateToUcs4(u, units[++i]);
            *out++ = uchar(0xf0 | (c >> 18));
            *out++ = uchar(0x80 | ((c >> 12) & 0x3f));
            *out++ = uchar(0x80 | ((c >> 6) & 0x3f));
            *out++ = uchar(0x80 | (c & 0x3f));
        }
    }
    return bytes;
}

namespace {

// Any hash of the three texts will do: equal keys are compared whole.
uint keyHash(const ByteCatalogMessage &key)
{
    uint h = 2166136261u;
    for (const ZvByteArray *part : { &key.context, &key.sourceText, &key.comment }) {
        const unsigned char *p = reinterpret_cast<const unsigned char *>(part->constData());
        for (int i = 0; i < part->size(); ++i)
            h = (h ^ p[i]) * 16777619u;
        // 0x100 lies outside the range of a byte, so the mark cannot be mistaken for text: "ab"
        // followed by "c" is hashed over another sequence than "a" followed by "bc". This hash
        // serves the slot table in memory; the one stored in the file is zvmMessageHash().
        h = (h ^ 0x100u) * 16777619u; // where one text ends
    }
    return h;
}

} // namespace

void Releaser::reserve(int messageCount)
{
    // The table sized once for this many keys: it stays at most half full.
    if (messageCount > 0)
        m_plannedSlots = 2 * size_t(messageCount);
}

// Rebuilds the open-addressing table that insert() probes. A slot holds an entry's index plus one,
// and 0 marks it as free.
void Releaser::growSlots()
{
    // The size starts at 64 and is only ever doubled, so it stays a power of two and size - 1
    // works as a mask. A plan for 100 messages asks for 200 slots and gets 256.
    size_t size = m_slots.empty() ? 64 : 2 * m_slots.size();
    while (size < 2 * (m_entries.size() + 1) || size < m_plannedSlots)
        size *= 2;
    m_slots.assign(size, 0);
    const size_t mask = size - 1;
    // The stored hashes are enough to place the entries again. No keys are compared, since
    // insert() let in distinct ones only.
    for (size_t e = 0; e < m_entries.size(); ++e) {
        size_t at = m_entries[e].hash & mask;
        while (m_slots[at])
            at = (at + 1) & mask;
        m_slots[at] = int(e + 1);
    }
}

// The first message with a given key keeps its translations; false for a
// later one. A hash finds the key, without allocation; squeeze sorts once.
bool Releaser::insert(const ByteCatalogMessage &key, const ZvStringList &translations)
{
    // Growing before the search keeps at least half the slots free, so each probe below comes to a
    // free one and ends. With 64 slots the 33rd key triggers it, as 2 * 33 is more than 64. The
    // first insert finds no slots at all and grows too, so the mask is never taken from an empty
    // table.
    if (2 * (m_entries.size() + 1) > m_slots.size())
        growSlots();
    const uint hash = keyHash(key);
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    while (const int slot = m_slots[at]) {
        const Entry &entry = m_entries[size_t(slot - 1)];
        // The hash is compared first, which spares most byte comparisons; only the full comparison
        // decides that a key is a duplicate.
        if (entry.hash == hash && entry.key == key)
            return false;
        at = (at + 1) & mask;
    }
    // This is the index of the entry about to be appended, plus one, so the slot has to be set
    // before the push_back.
    m_slots[at] = int(m_entries.size() + 1);
    m_entries.push_back(Entry{ key, translations, hash });
    return true;
}

// The id takes the place of the source text, and context and comment stay empty. Two messages with
// the same id thus share a key, and the first one's translations stay.
void Releaser::addMessageById(const CatalogMessage &message, const ZvStringList &translations)
{
    ByteCatalogMessage key;
    key.context = toBytes(ZvString());
    key.sourceText = toBytes(message.id());
    key.comment = toBytes(ZvString());
    insert(key, translations);
}

// Without keepComment the message is stored under an empty comment if that key is free, and under
// its full key otherwise. With ("Menu", "Open", "file") and then ("Menu", "Open", "door"), the
// first is stored without its comment and the second with "door". Each call adds one key at most,
// which is what lets reserve() plan by the number of messages.
void Releaser::addMessage(const CatalogMessage &message, const ZvStringList &translations, bool keepComment)
{
    ByteCatalogMessage key;
    key.context = toBytes(message.context());
    key.sourceText = toBytes(message.sourceText());
    key.comment = toBytes(message.comment());
    if (!keepComment) {
        ByteCatalogMessage bare = key;
        bare.comment = toBytes(ZvString());
        if (insert(bare, translations))
            return;
    }
    insert(key, translations);
}

// Turns the collected entries into the blocks that parts() hands out, and uses the entries up.
// Messages and dependencies must therefore be set before the call. Mode 0 keeps every text in each
// record, any other mode may leave some out, and mode 1 also builds the context table.
void Releaser::squeeze(int mode)
{
    // The dependencies are written before the early return, so a catalog without messages still
    // gets its dependency block.
    m_dependencyBlock.clear();
    {
        ZvDataStream out(&m_dependencyBlock);
        for (const ZvString &dependency : m_dependencies)
            out << dependency;
    }
    if (mode == 0 && m_entries.empty())
        return;

    // The keys are distinct, so their order is total: that of a sorted map.
    std::vector<Entry *> sorted;
    // Pointers are sorted in place of the entries, so no texts are moved. They hold only as long
    // as m_entries is left alone, that is until it is emptied at the end.
    sorted.reserve(m_entries.size());
    for (Entry &entry : m_entries)
        sorted.push_back(&entry);
    // No key is looked up from here on. The swap gives the table's memory back, which clear() need
    // not do, before the blocks are built.
    std::vector<int>().swap(m_slots);
    std::sort(sorted.begin(), sorted.end(), [](const Entry *a, const Entry *b) { return a->key < b->key; });
    const int count = int(sorted.size());
    m_messageBlock.clear();
    m_hashBlock.clear();
    m_contextBlock.clear();

    // How many of comment, source text and context each record keeps, and
    // the block's exact size, so that it is allocated once.
    std::vector<signed char> itemCounts(static_cast<size_t>(count), 3);
    std::vector<uint> hashes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        hashes[size_t(i)] = zvmMessageHash(sorted[size_t(i)]->key);
    zvint64 blockSize = 0;
    {
        // An item takes a tag byte, a four-byte length and its data; a null one has the length
        // field but no data. In mode 0, "Yes" translated as "Ja" with empty context and comment
        // takes 9 + 5 + 8 + 5 bytes and one for RecordEnd, 28 in all.
        auto recordSize = [](bool isNull, zvint64 bytes) { return 1 + 4 + (isNull ? 0 : bytes); };
        int previous = 0;
        for (int i = 0; i < count; ++i) {
            const ByteCatalogMessage &message = sorted[size_t(i)]->key;
            const int next = i + 1 < count
                ? overlap(message, hashes[size_t(i)], sorted[size_t(i) + 1]->key, hashes[size_t(i) + 1])
                : 0;
            int items = 3; // comment, source text, context
            if (mode != 0) {
                // previous is the overlap with the record before, next the one with the record
                // after. A p of 2 keeps the context alone, 3 keeps context and source text, and
                // the other values keep all three. For previous = 0 and next = 2, p is 3 and the
                // comment is left out; with no hash shared on either side p is 1 and the record
                // stays whole.
                const int p = std::max(previous, next + 1);
                items = p == 2 ? 1 : p == 3 ? 2 : 3;
            }
            itemCounts[size_t(i)] = static_cast<signed char>(items);
            for (const ZvString &translation : sorted[size_t(i)]->translations)
                blockSize += recordSize(translation.isNull(), 2 * zvint64(translation.size()));
            if (items >= 3)
                blockSize += recordSize(message.comment.isNull(), message.comment.size());
            if (items >= 2)
                blockSize += recordSize(message.sourceText.isNull(), message.sourceText.size());
            blockSize += recordSize(message.context.isNull(), message.context.size()) + 1;
            previous = next;
        }
    }

    std::vector<std::pair<uint, uint>> offsets;
    offsets.reserve(size_t(count));
    {
        ZvDataStream out(&m_messageBlock);
        // Only an int can be reserved, so a larger total is left to grow by itself. The sum
        // affects allocation alone: the offsets below come from the block's real size.
        if (blockSize < zvint64(0x7fffffff))
            m_messageBlock.reserve(int(blockSize));
        for (int i = 0; i < count; ++i) {
            const ByteCatalogMessage &message = sorted[size_t(i)]->key;
            // The offset is taken before anything of the record is written, so it marks the
            // record's first byte.
            offsets.emplace_back(hashes[size_t(i)], uint(m_messageBlock.size()));
            for (const ZvString &translation : sorted[size_t(i)]->translations)
                out << static_cast<signed char>(RecordTranslation) << translation;
            // Its bytes are out: the texts go now, not with the whole list.
            sorted[size_t(i)]->translations = ZvStringList();
            const int items = itemCounts[size_t(i)];
            if (items >= 3)
                out << static_cast<signed char>(RecordComment) << message.comment;
            if (items >= 2)
                out << static_cast<signed char>(RecordSourceText) << message.sourceText;
            out << static_cast<signed char>(RecordContext) << message.context;
            out << static_cast<signed char>(RecordEnd);
        }
    }

    // The records lie in key order, but the hash table is ordered by hash, and by offset where
    // hashes are equal. Each entry takes eight bytes, the hash and then the offset, and the reader
    // steps through them in that size.
    std::sort(offsets.begin(), offsets.end());
    for (const auto &entry : offsets) {
        appendUInt32(m_hashBlock, entry.first);
        appendUInt32(m_hashBlock, entry.second);
    }

    // This has to come before the entries are dropped, as sorted points into them.
    if (mode == 1)
        buildContextTable(sorted);
    std::deque<Entry>().swap(m_entries);
}

void Releaser::buildContextTable(const std::vector<Entry *> &sorted)
{
    // The keys are sorted by context first, so equal contexts are neighbours.
    ZvList<ZvByteArray> contexts;
    for (const Entry *entry : sorted) {
        if (contexts.isEmpty() || !sameBytes(contexts.last(), entry->key.context))
            contexts.append(entry->key.context);
    }
    const int n = contexts.size();
    // The fixed sizes leave the table more than twice as large as the number of contexts; from
    // 10000 contexts on it is one and a half times that number.
    uint size = n < 60 ? 151 : n < 200 ? 503 : n < 750 ? 1511 : n < 2500 ? 5003 : n < 10000 ? 15013
                                                                                            : uint(3 * n / 2);
    // The size is stored in 16 bits, and the buckets must be chosen with the value that is stored.
    // 50000 contexts give 75000, cut to 9464; 43691 give 65536, cut to 0, which could not serve as
    // a divisor.
    size &= 0xffff;
    if (size == 0) {
        // No table can be addressed; the file goes without one.
        ZvMessageLogger().warning("Releaser::squeeze: Too many contexts");
        return;
    }
    std::vector<std::vector<int>> buckets(size);
    for (int i = 0; i < n; ++i) {
        std::vector<int> &bucket = buckets[zvmStringHash(contexts.at(i)) % size];
        // Inserting at the front puts the contexts of a bucket in the reverse of their sorted
        // order.
        bucket.insert(bucket.begin(), i);
    }
    // The block starts with the table size, then has one 16-bit entry per bucket, all zero at
    // first, then the pool of contexts. Two filler bytes open the pool, so no bucket starts at
    // offset 0 and an entry of 0 can mean an empty bucket.
    m_contextBlock = ZvByteArray(int(2 + 2 * size), '\0');
    putUInt16(m_contextBlock, 0, size);
    m_contextBlock.append("\0\0", 2);
    zvint64 pool = 2;
    for (uint b = 0; b < size; ++b) {
        if (buckets[b].empty())
            continue;
        if (pool / 2 > 0xffff)
            break; // past what the entries can name; refused below
        // An entry holds half the pool offset, which lets 16 bits reach twice as far and requires
        // each bucket to start at an even offset. The first bucket in use gets 2 / 2 = 1.
        putUInt16(m_contextBlock, int(2 + 2 * b), uint(pool / 2));
        for (int index : buckets[b]) {
            const ZvByteArray &context = contexts.at(index);
            // The length is stored in one byte, so a longer context is cut to 255 bytes. The
            // bucket was still chosen by the hash of the uncut text.
            const int length = std::min(context.size(), 255);
            m_contextBlock.append(char(length));
            m_contextBlock.append(context.constData(), length);
            pool += 1 + length;
        }
        // Pads to an even offset for the next bucket: "Menu" alone takes 1 + 4 bytes and moves the
        // pool from 2 to 7, the padding makes it 8, and the next entry is 4.
        if (pool & 1) {
            m_contextBlock.append('\0');
            ++pool;
        }
    }
    if (pool > 0x20000) {
        ZvMessageLogger().warning("Releaser::squeeze: Too many contexts");
        // parts() skips an empty block, so the file then has its messages but no context table.
        m_contextBlock.clear();
    }
}

ZvList<ZvByteArray> Releaser::parts() const
{
    ZvList<ZvByteArray> result;
    // fromRawData does not copy the bytes; magic is static, so they outlive the list returned.
    result.append(ZvByteArray::fromRawData(reinterpret_cast<const char *>(magic), 16));
    const ZvByteArray language = m_language.toUtf8();
    const struct
    {
        Tag tag;
        const ZvByteArray &data;
    } blocks[] = {
        { TagLanguage, language },         { TagDependencies, m_dependencyBlock }, { TagHashes, m_hashBlock },
        { TagMessages, m_messageBlock },   { TagContexts, m_contextBlock },        { TagNumerusRules, m_pluralRules },
    };
    for (const auto &block : blocks) {
        // An empty block must not be written: the reader stops at a length of 0 and would miss the
        // blocks after it.
        if (block.data.isEmpty())
            continue;
        ZvByteArray header(1, char(block.tag));
        appendUInt32(header, uint(block.data.size()));
        result.append(header);
        result.append(block.data);
    }
    return result;
}

bool Releaser::write(ZvIODevice &device) const
{
    // Each block goes to the device as it is: the file is never held whole.
    for (const ZvByteArray &part : parts()) {
        // A short write counts as a failure just as an error does. The parts written before it
        // stay on the device.
        if (device.write(part) != part.size())
            return false;
    }
    return true;
}

// ---- the registered loader and saver ----

namespace {

// One pass over the file's bytes; every read stays inside its bound.
class ZvmReader
{
public:
    ZvmReader(Catalog &catalog, ConversionOptions &options) : m_catalog(catalog), m_options(options) {}
    bool read(const ZvByteArray &data);

private:
    ZvString decode(const unsigned char *p, uint length);
    bool readRecord(uint offset, uint end);
    // What the messages call the file read.
    ZvString inputName() const
    {
        const ZvString &name = m_options.sourceFileName;
        const bool standardInput = name.isEmpty() || name == ZvLatin1String("-");
        return standardInput ? ZvString(ZvLatin1String("stdin")) : name;
    }

    Catalog &m_catalog;
    ConversionOptions &m_options;
    // Points into the bytes given to read(), so it is valid only while they are.
    const unsigned char *m_messages = nullptr;
    bool m_invalidUtf8 = false;
    // Set once the language is known, and needed by readRecord() to tell plurals apart.
    bool m_guessPlural = false;
    // These three keep their values from one record to the next: a record that leaves a text out
    // takes the one last read. The order in which records are read therefore matters.
    ZvString m_context;
    ZvString m_sourceText;
    ZvString m_comment;
    ZvTextCodec *m_utf8 = nullptr;
};

ZvString ZvmReader::decode(const unsigned char *p, uint length)
{
    // Without a codec the text is converted all the same, but invalid bytes go unreported.
    if (!m_utf8)
        return ZvString::fromUtf8(reinterpret_cast<const char *>(p), int(length));
    ZvTextCodec::ConverterState state;
    const ZvString text = m_utf8->convertToUnicode(reinterpret_cast<const char *>(p), int(length), &state);
    // A sequence cut off at the end is only pending, not invalid, so both counts are needed: a
    // lone c3 as the last byte is such a case. The flag is raised here and judged once, at the end
    // of read().
    if (state.invalidCount || state.pendingCount)
        m_invalidUtf8 = true;
    return text;
}

// A record between offset and end (the next record's start or the block's
// end); false when it runs past end or holds an odd translation length.
bool ZvmReader::readRecord(uint offset, uint end)
{
    // at never passes end, so end - at cannot wrap. The lengths are compared with that difference
    // because at + length could overflow and slip through.
    ZvStringList translations;
    uint at = offset;
    for (;;) {
        if (at >= end)
            return false;
        const unsigned char tag = m_messages[at++];
        if (tag == RecordEnd)
            break;
        if (tag == RecordTranslation) {
            if (end - at < 4)
                return false;
            const uint length = readUInt32(m_messages + at);
            at += 4;
            // This length marks a null translation and has no data after it. It must be tested
            // before the parity check, which would refuse it as odd.
            if (length == 0xffffffffu) {
                translations.append(ZvString());
                continue;
            }
            if ((length & 1) || end - at < length)
                return false;
            ZvString text(int(length / 2), Vela::Uninitialized);
            ZvChar *units = text.data();
            // Translations are stored as 16-bit units with the high byte first, so 00 4a becomes
            // "J".
            for (uint i = 0; i < length / 2; ++i)
                units[i] = ZvChar(ushort((m_messages[at + 2 * i] << 8) | m_messages[at + 2 * i + 1]));
            translations.append(text);
            at += length;
        } else if (tag == RecordSourceText || tag == RecordContext || tag == RecordComment) {
            if (end - at < 4)
                return false;
            const uint length = readUInt32(m_messages + at);
            at += 4;
            if (end - at < length)
                return false;
            const ZvString text = decode(m_messages + at, length);
            at += length;
            if (tag == RecordSourceText)
                m_sourceText = text;
            else if (tag == RecordContext)
                m_context = text;
            else
                m_comment = text;
        } else if (tag == RecordObsolete) {
            if (end - at < 4)
                return false;
            at += 4;
        }
        // Tags 0, 2, 4 and those above 8 are single bytes.
    }
    CatalogMessage message;
    // The file does not record a type, so each message read counts as finished.
    message.setType(CatalogMessage::Finished);
    message.setTranslations(translations);
    message.setContext(m_context);
    message.setSourceText(m_sourceText);
    message.setComment(m_comment);
    // More than one translation shows a plural by itself. With a single one, only "%n" in the
    // source text can hint at it, and that is asked only when m_guessPlural is set.
    message.setPlural(translations.size() > 1
                      || (m_guessPlural && m_sourceText.contains(ZvLatin1String("%n"))));
    m_catalog.append(message);
    return true;
}

bool ZvmReader::read(const ZvByteArray &data)
{
    const ZvString formatError = ZvCoreApplication::translate("Lexicon", "ZVM-Format error");
    if (data.size() < 16 || memcmp(data.constData(), magic, 16) != 0) {
        m_options.appendError(ZvCoreApplication::translate("Lexicon", "ZVM-Format error: magic marker missing"));
        return false;
    }
    m_utf8 = ZvTextCodec::codecForName(ZvByteArray("UTF-8"));
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    const uint size = uint(data.size());
    const unsigned char *hashes = nullptr;
    uint hashLength = 0;
    uint messageLength = 0;
    bool failed = false;
    bool haveMessages = false;
    bool compressed = false;

    uint at = 16;
    // at never exceeds size, so the difference cannot wrap. Fewer than five bytes cannot hold a
    // block header, and such a rest is ignored.
    while (size - at >= 5) {
        const unsigned char tag = bytes[at];
        const uint length = readUInt32(bytes + at + 1);
        at += 5;
        // A zero tag or length ends the blocks quietly; it is not treated as an error.
        if (tag == 0 || length == 0)
            break;
        if (size - at < length) {
            // What the blocks before it reach is still read.
            m_options.appendError(catalogTr("%1: the file is damaged (a block runs past its end)").arg(inputName()));
            failed = true;
            break;
        }
        const unsigned char *block = bytes + at;
        switch (tag) {
        case TagHashes:
            hashes = block;
            // An incomplete entry at the end is dropped: a length of 20 counts as 16, which is two
            // entries.
            hashLength = length & ~7u;
            break;
        case TagMessages:
            m_messages = block;
            messageLength = length;
            haveMessages = true;
            break;
        case TagDependencies: {
            ZvStringList dependencies;
            ZvDataStream in(ZvByteArray(reinterpret_cast<const char *>(block), int(length)));
            while (!in.atEnd()) {
                ZvString dependency;
                in >> dependency;
                // The status is checked after each string, so a block that ends in the middle of
                // one is refused and not read as a shorter list.
                if (in.status() != ZvDataStream::Ok) {
                    m_options.appendError(formatError);
                    return false;
                }
                dependencies.append(dependency);
            }
            m_catalog.setDependencies(dependencies);
            break;
        }
        case TagLanguage:
            m_catalog.setLanguageCode(decode(block, length));
            break;
        case TagContexts:
            // Written only by a compressing save, which leaves texts out of
            // the records that share their hash with a neighbour.
            compressed = true;
            break;
        default:
            break;
        }
        at += length;
    }

    ZvLocale::Language language;
    ZvLocale::Country country;
    Catalog::languageAndCountry(m_catalog.languageCode(), &language, &country);
    ZvStringList forms;
    // This waits until the blocks are through, as the language may come after the messages. For a
    // language with one form, or one the table lacks, the number of translations does not show
    // whether a message is a plural.
    m_guessPlural = !lookupPluralRules(language, country, nullptr, &forms) || forms.size() == 1;

    // Each record ends at the next record's start: every byte is read once.
    const uint entries = hashLength / 8;
    std::vector<uint> starts;
    starts.reserve(entries);
    for (uint i = 0; i < entries; ++i)
        starts.push_back(readUInt32(hashes + 8 * i + 4));
    // starts keeps the order of the hash table, in which the records are read, and the sorted copy
    // tells where each one ends. With starts of 40, 0 and 90 in a block of 120 bytes, the records
    // end at 90, 40 and 120.
    std::vector<uint> sorted = starts;
    std::sort(sorted.begin(), sorted.end());
    std::vector<bool> used(entries, false);
    for (uint i = 0; i < entries; ++i) {
        const uint offset = starts[i];
        // lower_bound finds the first of equal offsets, so a second entry with the same offset
        // comes to the same index and is refused as used.
        const auto position = std::lower_bound(sorted.begin(), sorted.end(), offset);
        const size_t index = size_t(position - sorted.begin());
        if (!haveMessages || offset >= messageLength || used[index]) {
            m_options.appendError(formatError);
            return false;
        }
        used[index] = true;
        const auto next = std::upper_bound(position, sorted.end(), offset);
        // An offset past the block bounds nothing; it fails when its own turn comes.
        const uint end = next == sorted.end() ? messageLength : std::min(*next, messageLength);
        if (!readRecord(offset, end)) {
            m_options.appendError(formatError);
            return false;
        }
    }

    // By now the messages are in the catalog, so after a false answer the caller may hold a partly
    // or fully filled one.
    if (m_invalidUtf8) {
        m_options.appendError(ZvCoreApplication::translate("Lexicon", "Cannot read file with UTF-8 codec"));
        return false;
    }
    // This goes the way of the errors but does not make the load fail.
    if (compressed && !failed) {
        m_options.appendError(catalogTr("Warning: %1 is compressed: some of its texts cannot be listed, so the "
                                        "catalog written from it may lack them")
                                  .arg(inputName()));
    }
    return !failed;
}

} // namespace

bool loadZvm(Catalog &catalog, ZvIODevice &device, ConversionOptions &options)
{
    ZvmReader reader(catalog, options);
    // The bytes from readAll() live until this statement ends, which covers the pointers the
    // reader keeps into them.
    return reader.read(device.readAll());
}

namespace {

// The messages handed to a releaser; with releaseEach (the list its only
// owner) each message goes once it is handed over, so that the catalog's
// texts are not held beside the releaser's bytes.
void fillReleaser(Releaser &releaser, ZvList<CatalogMessage> &messages, bool releaseEach,
                  ConversionOptions &options, int *finishedCount, int *unfinishedCount, int *untranslatedCount)
{
    // Messages with an empty comment, for the keep-comment sibling test,
    // which only a message with both a context and a comment asks.
    bool siblingsAsked = false;
    for (const CatalogMessage &message : std::as_const(messages)) {
        if (!message.commentRef().isEmpty() && !message.contextRef().isEmpty()) {
            siblingsAsked = true;
            break;
        }
    }
    ZvSet<MessageKey> bare;
    for (const CatalogMessage &message : std::as_const(messages)) {
        if (siblingsAsked && message.commentRef().isEmpty())
            bare.insert(MessageKey{ message.context(), message.sourceText(), ZvString() });
    }

    releaser.reserve(messages.size());
    int finished = 0, unfinished = 0, untranslated = 0, missingIds = 0, droppedData = 0;
    for (int i = 0; i < messages.size(); ++i) {
        const CatalogMessage &message = std::as_const(messages).at(i);
        // Has to be the last step on each path: message refers to the list's own element, and its
        // texts are gone once that is replaced.
        const auto handedOver = [&] {
            if (releaseEach)
                messages[i] = CatalogMessage();
        };
        const CatalogMessage::Type type = message.type();
        if (type == CatalogMessage::Vanished || type == CatalogMessage::Obsolete) {
            handedOver();
            continue;
        }
        if (options.idBased && message.idRef().isEmpty()) {
            ++missingIds;
            handedOver();
            continue;
        }
        // A plural with a form left empty is not finished, whatever its
        // type says: the count that selects that form would get no text.
        bool allForms = true;
        if (message.isPlural()) {
            for (int f = 0; f < message.translationCount() && allForms; ++f)
                allForms = !message.translationAt(f).isEmpty();
        }
        // Both conditions are needed: a message of type Finished with an empty plural form is
        // handled as unfinished from here on.
        const bool isFinished = type == CatalogMessage::Finished && allForms;
        if (isFinished) {
            // The untranslated test comes before ignoreUnfinished, so such messages are counted
            // even when unfinished ones are ignored. With ids or a prefix they are not left out
            // here, since the source text can stand in below.
            ++finished;
        } else if (message.translation().isEmpty() && !options.idBased && options.untranslatedPrefix.isEmpty()) {
            ++untranslated;
            handedOver();
            continue;
        } else if (options.ignoreUnfinished) {
            handedOver();
            continue;
        } else {
            ++unfinished;
        }
        ZvStringList translations = message.translations();
        // The counts of a form left empty get the source text, as the
        // counts of a message left out do, not an empty text.
        if (!isFinished && (options.idBased || !options.untranslatedPrefix.isEmpty() || message.isPlural())) {
            for (ZvString &translation : translations) {
                if (translation.isEmpty()) {
                    // With the prefix "?" and the source text "Open" the form becomes "?Open";
                    // with no prefix it is the plain source text.
                    translation = options.untranslatedPrefix;
                    translation += message.sourceText();
                }
            }
        }
        if (options.idBased) {
            // The message is still released; only its context and comment are left out, and that
            // is what gets counted.
            if (!message.contextRef().isEmpty() || !message.commentRef().isEmpty())
                ++droppedData;
            releaser.addMessageById(message, translations);
        } else {
            // A comment is dropped only when no message has the same context and source text with
            // an empty comment. Otherwise ("Menu", "Open", "file"), coming first, would take the
            // key of ("Menu", "Open", "") and that message's translations would be refused as
            // duplicates.
            const bool keepComment = message.commentRef().isEmpty() || message.contextRef().isEmpty()
                || bare.contains(MessageKey{ message.context(), message.sourceText(), ZvString() });
            releaser.addMessage(message, translations, keepComment);
        }
        handedOver();
    }
    if (missingIds)
        options.appendError(trCompile("Dropped %n message(s) which had no ID.", missingIds));
    if (droppedData)
        options.appendError(trCompile("Excess context/disambiguation dropped from %n message(s).", droppedData));
    *finishedCount = finished;
    *unfinishedCount = unfinished;
    *untranslatedCount = untranslated;
}

void prepareReleaser(Releaser &releaser, const ZvString &languageCode, const ZvString &statedRule)
{
    ZvLocale::Language language;
    ZvLocale::Country country;
    Catalog::languageAndCountry(languageCode, &language, &country);
    // The stated rule is tried only when the table has no row for the language. If neither gives
    // rules, none are set.
    ZvByteArray rules;
    // A language the table lacks takes the row that counts as its own rule
    // does: without one every count would take the first form.
    if (lookupPluralRules(language, country, &rules)
        || (!statedRule.isEmpty() && byteCodeForGettextRule(statedRule, &rules)))
        releaser.setPluralRules(rules);
}

void reportReleased(ConversionOptions &options, int finished, int unfinished, int untranslated)
{
    if (!options.verbose)
        return;
    options.appendError(trCompile("    Generated %n translation(s) (%1 finished and %2 unfinished)",
                                  finished + unfinished)
                            .arg(finished)
                            .arg(unfinished));
    if (untranslated)
        options.appendError(trCompile("    Ignored %n untranslated source text(s)", untranslated));
}

} // namespace

bool saveZvm(const Catalog &given, ZvIODevice &device, ConversionOptions &options)
{
    // Must be declared here and live as long as catalog, which may refer to it.
    Catalog adopted;
    const Catalog &catalog = withTablePluralForms(given, adopted, options);
    Releaser releaser(catalog.languageCode());
    prepareReleaser(releaser, catalog.languageCode(), catalog.statedPluralRule());
    ZvList<CatalogMessage> messages = catalog.messages();
    int finished, unfinished, untranslated;
    // The given catalog stays as it is and still has its messages, so emptying them one by one
    // would gain nothing; hence false.
    fillReleaser(releaser, messages, false, options, &finished, &unfinished, &untranslated);
    messages = ZvList<CatalogMessage>();
    // squeeze() writes the dependency block, so the list has to be set before it.
    releaser.setDependencyList(catalog.dependencies());
    releaser.squeeze(options.saveMode);
    const bool saved = releaser.write(device);
    if (saved)
        reportReleased(options, finished, unfinished, untranslated);
    return saved;
}

bool compileZvm(Catalog &&catalog, ConversionOptions &options, ZvList<ZvByteArray> *parts)
{
    catalog.adoptTablePluralForms(options);
    // A copy, as the catalog is emptied further down. All that is needed from it, the plural rule
    // and the dependencies included, has to be taken before that.
    const ZvString languageCode = catalog.languageCode();
    Releaser releaser(languageCode);
    prepareReleaser(releaser, languageCode, catalog.statedPluralRule());
    releaser.setDependencyList(catalog.dependencies());
    ZvList<CatalogMessage> messages = catalog.messages();
    // Emptying the catalog leaves messages as the list's only owner, which fillReleaser() requires
    // for releasing each message once it is handed over.
    catalog = Catalog();
    int finished, unfinished, untranslated;
    fillReleaser(releaser, messages, true, options, &finished, &unfinished, &untranslated);
    messages = ZvList<CatalogMessage>();
    releaser.squeeze(options.saveMode);
    *parts = releaser.parts();
    reportReleased(options, finished, unfinished, untranslated);
    return true;
}
