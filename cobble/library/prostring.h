// The values of the project language. A ProString is a slice of a shared
// string that remembers the file it came from and caches its hash, so the
// parser can hand out pieces of a file's token text and the evaluator can
// pass them around without copying characters.
#ifndef PROSTRING_H
#define PROSTRING_H

#include "global/zvglobal.h"
#include "text/zvlatin1string.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "text/zvstringref.h"
#include "tools/zvset.h"
#include "tools/zvvector.h"

class ZvTextStream;
class ProStringList;

class ProString
{
public:
    // Bit 31 of the cached hash: not computed yet. Real hashes fit in 28 bits.
    enum : uint { NoHash = 0x80000000u };

    ProString() : m_offset(0), m_length(0), m_file(0), m_hash(NoHash) {}
    ProString(const ProString &other) = default;
    ProString(ProString &&other) noexcept = default;
    ProString &operator=(const ProString &other) = default;
    ProString &operator=(ProString &&other) noexcept = default;

    ProString(const ZvString &str);
    explicit ProString(const ZvStringRef &ref);
    // Latin-1 up to the terminating zero; a null pointer gives the null string.
    ProString(const char *latin1);
    // A slice of str (the parser's cut out of token text); nothing is copied.
    ProString(const ZvString &str, int offset, int length, int file = 0);
    ProString(const ZvString &str, int offset, int length, int file, uint hash);

    // Keeps the file id: a computed value still belongs where it was assigned.
    void setValue(const ZvString &str);
    // Whether the units are a slice of text's storage (never of an empty text).
    bool viewsText(const ZvString &text) const { return !text.isEmpty() && m_string.isSharedWith(text); }
    // The same units, file and hash, held in a string of their own.
    void ownUnits();
    void clear();

    int sourceFile() const { return m_file; }
    ProString &setSource(int id)
    {
        m_file = id;
        return *this;
    }
    ProString &setSource(const ProString &other)
    {
        m_file = other.m_file;
        return *this;
    }

    ProString &prepend(const ProString &other);
    ProString &append(const char *latin1, int n);
    // pending: false means a word was started before, so a blank goes first.
    ProString &append(const ProString &other, bool *pending = nullptr);
    ProString &append(const ProStringList &other, bool *pending = nullptr, bool skipEmptyFirst = false);

    // off must not be negative; any negative len means up to the end.
    ProString mid(int off, int len = -1) const;
    ProString left(int len) const { return mid(0, len); }
    ProString right(int len) const { return mid(uint(len) >= uint(m_length) ? 0 : m_length - len); }

    int size() const { return m_length; }
    int length() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    // No string at all, as opposed to an empty one.
    bool isNull() const { return m_string.isNull(); }

    const ZvChar *constData() const { return m_string.constData() + m_offset; }
    ZvChar at(int i) const
    {
        ZV_ASSERT(uint(i) < uint(m_length));
        return constData()[i];
    }
    ZvStringRef toStringRef() const { return ZvStringRef(&m_string, m_offset, m_length); }
    ZvStringView toStringView() const { return ZvStringView(m_string.isNull() ? nullptr : constData(), m_length); }

    bool startsWith(const ProString &s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool startsWith(ZvLatin1String s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool startsWith(const char *latin1, Vela::CaseSensitivity cs = Vela::CaseSensitive) const
    {
        return startsWith(ZvLatin1String(latin1), cs);
    }
    bool startsWith(ZvChar c, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool endsWith(const ProString &s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool endsWith(ZvLatin1String s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool endsWith(const char *latin1, Vela::CaseSensitivity cs = Vela::CaseSensitive) const
    {
        return endsWith(ZvLatin1String(latin1), cs);
    }
    bool endsWith(ZvChar c, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    int indexOf(ZvChar c, int from = 0, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    int indexOf(const ZvString &s, int from = 0, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    int indexOf(const char *latin1, int from = 0, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    int lastIndexOf(ZvChar c, int from = -1, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool contains(ZvChar c, Vela::CaseSensitivity cs = Vela::CaseSensitive) const { return indexOf(c, 0, cs) >= 0; }
    bool contains(const ZvString &s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const
    {
        return indexOf(s, 0, cs) >= 0;
    }
    bool contains(const char *latin1, Vela::CaseSensitivity cs = Vela::CaseSensitive) const
    {
        return indexOf(latin1, 0, cs) >= 0;
    }
    int compare(const ProString &other, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;

    int toInt(bool *ok = nullptr, int base = 10) const { return toStringRef().toInt(ok, base); }
    zvlonglong toLongLong(bool *ok = nullptr, int base = 10) const { return toStringRef().toLongLong(ok, base); }

    // Exact, case-sensitive, lengths first.
    bool operator==(const ProString &other) const;
    bool operator==(const ZvString &other) const;
    bool operator==(const ZvStringRef &other) const;
    bool operator==(ZvLatin1String other) const;
    bool operator==(const char *latin1) const { return operator==(ZvLatin1String(latin1)); }
    bool operator!=(const ProString &other) const { return !operator==(other); }
    bool operator!=(const ZvString &other) const { return !operator==(other); }
    bool operator!=(const ZvStringRef &other) const { return !operator==(other); }
    bool operator!=(ZvLatin1String other) const { return !operator==(other); }
    bool operator!=(const char *latin1) const { return !operator==(latin1); }
    // Unit order, a proper prefix first.
    bool operator<(const ProString &other) const { return compare(other) < 0; }

    // A value that is its whole string (as the generators' fixed names
    // are) hands that string back without a call.
    ZvString toString() const
    {
        return m_offset == 0 && m_length == m_string.size() ? m_string : slicedString();
    }
    // scratch becomes a view of the slice's units; valid while this value's
    // string lives unchanged.
    const ZvString &toRawString(ZvString &scratch) const;
    ZvByteArray toLatin1() const { return toStringRef().toLatin1(); }
    ZvByteArray toLocal8Bit() const { return toStringRef().toLocal8Bit(); }

    uint hash() const
    {
        if (m_hash & NoHash)
            m_hash = hash(constData(), m_length);
        return m_hash;
    }
    // The language's name hash, also stored in the token stream.
    static uint hash(const ZvChar *p, int n);

private:
    friend class ProVarName;
    friend ZvString operator+(const ProString &a, const ProString &b);
    friend ZvString operator+(const ProString &a, const char *latin1);
    friend ZvString operator+(const char *latin1, const ProString &a);
    friend ZvString operator+(const ZvString &s, const ProString &a);
    friend ZvTextStream &operator<<(ZvTextStream &stream, const ProString &str);

    // Makes room for extraLen more units, this value's units at thisTarget;
    // returns where the caller writes the extra units (extraTarget).
    ZvChar *extendBuffer(int extraLen, int thisTarget, int extraTarget);

    ZvString slicedString() const;

    ZvString m_string;
    int m_offset;
    int m_length;
    int m_file;
    mutable uint m_hash;
};

ZV_DECLARE_TYPEINFO(ProString, ZV_MOVABLE_TYPE);

// A variable or function name: the hash is computed when it is made, so the
// variable maps never rescan the characters.
class ProVarName : public ProString
{
public:
    ProVarName() { m_hash = 0; }
    explicit ProVarName(const ZvString &str);
    explicit ProVarName(const char *latin1);
    explicit ProVarName(const ProString &str);
    // A name read from the token stream, with the hash stored there.
    ProVarName(const ZvString &str, int offset, int length, uint hash)
        : ProString(str, offset, length, 0, hash)
    {
    }
};

ZV_DECLARE_TYPEINFO(ProVarName, ZV_MOVABLE_TYPE);

inline uint zvHash(const ProString &str, uint seed = 0) { return str.hash() ^ seed; }

ZvString operator+(const ProString &a, const ProString &b);
ZvString operator+(const ProString &a, const char *latin1);
ZvString operator+(const char *latin1, const ProString &a);
ZvString operator+(const ZvString &s, const ProString &a);
inline ZvString operator+(const ProString &a, const ZvString &s) { return a + ProString(s); }

inline bool operator==(const ZvString &s, const ProString &p) { return p == s; }
inline bool operator!=(const ZvString &s, const ProString &p) { return p != s; }
inline bool operator==(const char *latin1, const ProString &p) { return p == latin1; }
inline bool operator!=(const char *latin1, const ProString &p) { return p != latin1; }

ZvTextStream &operator<<(ZvTextStream &stream, const ProString &str);

// A variable's value: the words in order; duplicates and empty words allowed.
class ProStringList : public ZvVector<ProString>
{
public:
    ProStringList() {}
    explicit ProStringList(const ProString &str) { ZvVector<ProString>::append(str); }
    ProStringList(std::initializer_list<ProString> args) : ZvVector<ProString>(args) {}
    explicit ProStringList(const ZvStringList &list);

    using ZvVector<ProString>::append;
    void append(const ProStringList &other) { *this += other; }

    ZvStringList toStringList() const;

    ZvString join(const ProString &sep) const;
    ZvString join(const ZvString &sep) const;
    ZvString join(ZvChar sep) const;

    bool contains(const ProString &str, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool contains(const ZvString &str, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool contains(const ZvStringRef &str, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool contains(const char *latin1, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;

    // Exact comparison; a negative from counts from the end.
    int indexOf(const ProString &str, int from = 0) const;

    void removeAll(const ProString &str);
    void removeAll(const char *latin1);
    void removeEmpty();
    void removeEach(const ProStringList &values);
    void insertUnique(const ProStringList &values);
    // The same with present holding every value of this list, kept so: a
    // caller adding to one list again and again keeps the set beside it.
    void insertUnique(const ProStringList &values, ZvSet<ProString> &present);
    void removeDuplicates();
};

ZV_DECLARE_TYPEINFO(ProStringList, ZV_MOVABLE_TYPE);

#endif // PROSTRING_H
