// ZvTranslator: the run-time side of the compact catalog. The file stays in
// memory as read; a lookup binary-searches the hash block and compares the
// records that carry the hash, so loading costs one read and no parsing.
#include "kernel/zvtranslator.h"
#include "kernel/zvtranslator_p.h"

#include "io/zvfile.h"
#include "io/zvfileinfo.h"

#include <cstring>

namespace {

// loadData() compares the first 16 bytes of a file with these and refuses any other start before
// it reads a block.
constexpr uchar zvmMagic[16] = { 0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                 0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd };

// A block is a tag byte, a four-byte big-endian length and that many bytes of content.
enum BlockTag : uchar { Contexts = 0x2f, Hashes = 0x42, Messages = 0x69, NumerusRules = 0x88 };
// End stands alone and Obsolete2 is followed by four bytes that find() skips; the others carry a
// four-byte length and their content.
enum RecordTag : uchar { End = 1, Translation = 3, Obsolete2 = 5, SourceText = 6, Context = 7, Comment = 8 };

// Rule byte code: conditions joined by And/Or, rules separated by NewRule.
enum RuleByte : uchar {
    Equal = 0x01,
    LessThan = 0x02,
    LessThanEqual = 0x03,
    Between = 0x04,
    // The low three bits select the comparison and combine with Not and a Mod flag: 0x19 with
    // operand 1 holds when n % 10 is not 1.
    OperatorMask = 0x07,
    Not = 0x08,
    Mod10 = 0x10,
    Mod100 = 0x20,
    And = 0xfd,
    Or = 0xfe,
    NewRule = 0xff
};

inline uint read32(const uchar *p)
{
    // Widening to uint before the shift keeps a first byte of 0x80 or more out of an int's sign
    // bit.
    return (uint(p[0]) << 24) | (uint(p[1]) << 16) | (uint(p[2]) << 8) | uint(p[3]);
}

inline uint read16(const uchar *p)
{
    return (uint(p[0]) << 8) | uint(p[1]);
}

// The catalog's string hash, over the bytes up to the first zero byte.
uint zvmHash(const ZvByteArray &bytes)
{
    uint h = 0;
    for (const char ch : bytes) {
        const uchar c = uchar(ch);
        if (!c)
            break;
        h = (h << 4) + c;
        // The top four bits are folded into bits 4 to 7 and then cleared, so the next shift loses
        // nothing. "ab" needs no folding: 0x61, then 0x610 + 0x62 = 0x672.
        const uint g = h & 0xf0000000u;
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    // Zero is never returned; empty input gives 1. Lookups depend on this function agreeing with
    // the hashes stored in the catalog.
    return h ? h : 1;
}

} // namespace

// A form is the index of the first rule that holds, or the number of rules when none does. With
// the bytes 01 01 ff 02 05, n = 1 gives form 0, n = 3 gives form 1 and n = 9 gives form 2.
int VelaPrivate::zvmPluralForm(const uchar *rules, int length, unsigned long n) noexcept
{
    int form = 0;
    int i = 0;
    while (i < length) {
        bool ruleHolds = false;
        uchar joiner = 0;
        for (bool first = true;; first = false) {
            if (i >= length)
                return form;
            const uchar op = rules[i++];
            // Mod10 wins if both flags are set.
            const unsigned long value = (op & Mod10) ? n % 10 : (op & Mod100) ? n % 100 : n;
            const int operands = (op & OperatorMask) == Between ? 2 : 1;
            if (i + operands > length)
                return form;
            const unsigned long left = rules[i];
            bool holds;
            switch (op & OperatorMask) {
            case Equal: holds = value == left; break;
            case LessThan: holds = value < left; break;
            case LessThanEqual: holds = value <= left; break;
            case Between: holds = value >= left && value <= rules[i + 1]; break;
            // A joiner or NewRule byte in operator position also ends here, since its low bits are
            // 5, 6 or 7.
            default: return form;
            }
            i += operands;
            if (op & Not)
                holds = !holds;
            // Conditions combine from left to right without precedence: a Or b And c means (a Or
            // b) And c. Each one is evaluated even when the result is settled, because its bytes
            // must be consumed to reach the next.
            ruleHolds = first ? holds : joiner == And ? (ruleHolds && holds) : (ruleHolds || holds);
            if (i < length && (rules[i] == And || rules[i] == Or)) {
                joiner = rules[i++];
                continue;
            }
            break;
        }
        if (ruleHolds)
            return form;
        ++form;
        if (i < length && rules[i] == NewRule)
            ++i;
        else
            break;
    }
    return form;
}

ZvTranslator::~ZvTranslator() = default;

bool ZvTranslator::load(const ZvString &fileName, const ZvString &directory, const ZvString &,
                        const ZvString &suffix)
{
    // The old catalog goes before any file is tried, so a failed load does not bring it back.
    m_data.clear();
    m_hashesLength = m_messagesLength = m_contextsLength = m_rulesLength = 0;

    ZvString base = fileName;
    if (!directory.isEmpty() && ZvFileInfo(fileName).isRelative())
        base = directory.endsWith(ZvChar('/')) ? directory + fileName : directory + ZvChar('/') + fileName;
    // "app" in directory "/tr" is tried as "/tr/app.zvm" and then as "/tr/app"; an absolute name
    // ignores the directory.
    const ZvString candidates[] = { base + (suffix.isEmpty() ? ZvString(ZvLatin1String(".zvm")) : suffix), base };
    for (const ZvString &candidate : candidates) {
        ZvFileInfo info(candidate);
        if (!info.isFile())
            continue;
        ZvFile file(candidate);
        if (!file.open(ZvIODevice::ReadOnly))
            continue;
        if (loadData(file.readAll()))
            return true;
    }
    return false;
}

bool ZvTranslator::loadData(const ZvByteArray &data)
{
    const int size = data.size();
    if (size < 16 || std::memcmp(data.constData(), zvmMagic, 16) != 0)
        return false;
    const uchar *bytes = reinterpret_cast<const uchar *>(data.constData());
    int offset = 16;
    // One to four bytes left at the end cannot hold a block header and are ignored.
    while (size - offset >= 5) {
        const uchar tag = bytes[offset];
        const uint length = read32(bytes + offset + 1);
        offset += 5;
        // The unsigned comparison also refuses lengths beyond the int range, so the int
        // conversions below keep their value.
        if (length > uint(size - offset)) {
            // Nothing of a damaged file is kept.
            m_hashesLength = m_messagesLength = m_contextsLength = m_rulesLength = 0;
            return false;
        }
        switch (tag) {
        case Hashes:
            m_hashesOffset = offset;
            // An entry is eight bytes, a hash and a message offset. A partial last entry is cut
            // off: 20 bytes count as 16.
            m_hashesLength = int(length) / 8 * 8;
            break;
        case Messages:
            m_messagesOffset = offset;
            m_messagesLength = int(length);
            break;
        case Contexts:
            m_contextsOffset = offset;
            m_contextsLength = int(length);
            break;
        case NumerusRules:
            m_rulesOffset = offset;
            m_rulesLength = int(length);
            break;
        default:
            break;
        }
        offset += int(length);
    }
    // Kept only after all block lengths have passed. The ranges are offsets, not pointers, so they
    // hold for the stored array too.
    m_data = data;
    return true;
}

bool ZvTranslator::isEmpty() const
{
    // A catalog with nothing but plural rules counts as empty, although load() accepts it.
    return m_hashesLength == 0 && m_messagesLength == 0 && m_contextsLength == 0;
}

// The context table lists every context of a compacted catalog; a context
// missing there has no translations at all.
bool ZvTranslator::knowsContext(const ZvByteArray &context) const
{
    // The empty context is stored as a zero length, which also ends a
    // bucket's list: the table cannot tell it apart.
    if (m_contextsLength < 2 || context.isEmpty())
        return true;
    const uchar *table = reinterpret_cast<const uchar *>(m_data.constData()) + m_contextsOffset;
    const uint tableSize = read16(table);
    // A bucket count of zero cannot serve as divisor below. Answering true for an unusable table
    // only costs a search in find().
    if (tableSize == 0 || 2 + 2 * int(tableSize) > m_contextsLength)
        return true;
    const uint bucket = zvmHash(context) % tableSize;
    // A start counts units of two bytes from the pool behind the table, so 3 means pool byte 6; 0
    // marks a bucket without contexts.
    const uint start = read16(table + 2 + 2 * bucket);
    if (start == 0)
        return false;
    const uchar *pool = table + 2 + 2 * tableSize;
    const int poolLength = m_contextsLength - 2 - 2 * int(tableSize);
    // The pool keeps a length in one byte, so longer names are compared by their first 255 bytes.
    const int wanted = context.size() > 255 ? 255 : context.size();
    int at = int(start) * 2;
    while (at < poolLength) {
        const int length = pool[at];
        if (length == 0 || at + 1 + length > poolLength)
            return false;
        if (length == wanted && std::memcmp(pool + at + 1, context.constData(), size_t(length)) == 0)
            return true;
        at += 1 + length;
    }
    return false;
}

ZvString ZvTranslator::find(const ZvByteArray &context, const ZvByteArray &sourceText, const ZvByteArray &comment,
                            int n) const
{
    // The context is not hashed: messages that differ only in context share a hash and are told
    // apart by their records.
    ZvByteArray key = sourceText;
    key += comment;
    const uint hash = zvmHash(key);

    const uchar *base = reinterpret_cast<const uchar *>(m_data.constData());
    const uchar *hashes = base + m_hashesOffset;
    const uchar *messages = base + m_messagesOffset;
    // Finds the first entry whose hash is not below the wanted one, so the loop further down meets
    // the whole run of equal hashes. The entries must be in ascending hash order.
    int low = 0;
    int high = m_hashesLength / 8;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (read32(hashes + 8 * middle) < hash)
            low = middle + 1;
        else
            high = middle;
    }

    const int form = (n >= 0 && m_rulesLength > 0)
        ? VelaPrivate::zvmPluralForm(base + m_rulesOffset, m_rulesLength, static_cast<unsigned long>(n))
        : 0;
    for (int entry = low; entry < m_hashesLength / 8 && read32(hashes + 8 * entry) == hash; ++entry) {
        // An offset outside the block, or one that turns negative, skips the record loop and the
        // entry does not match.
        int at = int(read32(hashes + 8 * entry + 4));
        bool matches = true;
        bool ended = false;
        int translationIndex = 0;
        ZvString chosen;
        bool haveChosen = false;
        ZvString last;
        while (matches && !ended && at >= 0 && at < m_messagesLength) {
            const uchar tag = messages[at++];
            switch (tag) {
            case End:
                ended = true;
                break;
            case Translation: {
                // A damaged length ends the whole lookup, not just this entry.
                if (m_messagesLength - at < 4)
                    return ZvString();
                const uint length = read32(messages + at);
                at += 4;
                ZvString text;
                // This length marks a text without bytes, which still takes up a form index.
                if (length != 0xffffffffu) {
                    if ((length & 1) || length > uint(m_messagesLength - at))
                        return ZvString();
                    const int units = int(length / 2);
                    text.resize(units);
                    ushort *out = reinterpret_cast<ushort *>(text.data());
                    for (int k = 0; k < units; ++k)
                        out[k] = ushort(read16(messages + at + 2 * k));
                    at += int(length);
                }
                if (translationIndex == form) {
                    chosen = text;
                    haveChosen = true;
                }
                last = text;
                ++translationIndex;
                break;
            }
            case Obsolete2:
                at += 4;
                break;
            case SourceText:
            case Context:
            case Comment: {
                if (m_messagesLength - at < 4)
                    return ZvString();
                const uint length = read32(messages + at);
                at += 4;
                if (length > uint(m_messagesLength - at))
                    return ZvString();
                const ZvByteArray &wanted = tag == SourceText ? sourceText : tag == Context ? context : comment;
                // Only records that are present get compared, so a message without a Context
                // record matches in any context.
                matches = int(length) == wanted.size()
                    && (length == 0 || std::memcmp(messages + at, wanted.constData(), length) == 0);
                at += int(length);
                break;
            }
            default:
                break;
            }
        }
        if (matches && ended && translationIndex > 0) {
            // A count beyond the stored forms takes the last one.
            ZvString result = haveChosen ? chosen : last;
            // translate() takes a null result as not found, so a null text must not be returned
            // for a message that matched.
            if (result.isNull())
                result = ZvString(ZvLatin1String(""));
            return result;
        }
    }
    return ZvString();
}

ZvString ZvTranslator::translate(const char *context, const char *sourceText, const char *disambiguation,
                                 int n) const
{
    if (!sourceText || m_data.isEmpty())
        return ZvString();
    const ZvByteArray contextBytes(context ? context : "");
    if (!knowsContext(contextBytes))
        return ZvString();
    const ZvByteArray sourceBytes(sourceText);
    const ZvByteArray comment(disambiguation ? disambiguation : "");
    // The full comment goes first, so the more specific message wins. "Open" with comment "menu"
    // is looked up by the hash of "Openmenu", then by that of "Open".
    ZvString result = find(contextBytes, sourceBytes, comment, n);
    // The writer drops comments that are not needed to tell messages apart.
    if (result.isNull() && !comment.isEmpty())
        result = find(contextBytes, sourceBytes, ZvByteArray(), n);
    return result;
}
