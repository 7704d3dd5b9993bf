// ZvRegExp objects: the process-wide engine store (engaged engines shared by
// key, a small cost-limited pool of idle ones), runs and captured texts.

#include "zvregexp.h"
#include "zvregexp_p.h"

#include <cstdlib>

using namespace VelaRegExp;

uint zvHash(const ZvRegExpCacheKey &key, uint seed) noexcept
{
    uint h = seed;
    const uint values[3] = { zvHash(key.pattern, 0), uint(key.patternSyntax), uint(key.cs) };
    for (uint v : values)
        h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}

namespace {

constexpr int IdleBudget = 100;

struct IdleEntry
{
    ZvRegExpCacheKey key;
    ZvRegExpEngine *eng;
    int cost;
    IdleEntry *prev;
    IdleEntry *next;
};

// Created on first use, destroyed at exit; engines released afterwards are
// simply deleted, and objects made afterwards compile their own.
struct EngineStore
{
    ZvHash<ZvRegExpCacheKey, ZvRegExpEngine *> engaged;
    ZvHash<ZvRegExpCacheKey, IdleEntry *> idle;
    IdleEntry *head = nullptr;
    IdleEntry *tail = nullptr;
    int total = 0;

    void unlink(IdleEntry *e)
    {
        (e->prev ? e->prev->next : head) = e->next;
        (e->next ? e->next->prev : tail) = e->prev;
        total -= e->cost;
        idle.remove(e->key);
    }
    // Takes the idle engine for key out of the pool, or returns null.
    ZvRegExpEngine *take(const ZvRegExpCacheKey &key)
    {
        IdleEntry *e = idle.value(key, nullptr);
        if (!e)
            return nullptr;
        unlink(e);
        ZvRegExpEngine *eng = e->eng;
        delete e;
        return eng;
    }
    void dropEntry(IdleEntry *e)
    {
        unlink(e);
        delete e->eng;
        delete e;
    }
    void insert(const ZvRegExpCacheKey &key, ZvRegExpEngine *eng, int cost)
    {
        if (IdleEntry *old = idle.value(key, nullptr))
            dropEntry(old);
        if (cost > IdleBudget) {
            delete eng;
            return;
        }
        while (tail && total > IdleBudget - cost)
            dropEntry(tail);
        IdleEntry *e = new IdleEntry { key, eng, cost, nullptr, head };
        ZV_CHECK_PTR(e);
        if (head)
            head->prev = e;
        head = e;
        if (!tail)
            tail = e;
        total += cost;
        idle.insert(key, e);
    }
};

enum StoreState { NotCreated, Alive, Destroyed };
StoreState storeState = NotCreated;
EngineStore *store = nullptr;

void destroyStore()
{
    for (IdleEntry *e = store->head; e;) {
        IdleEntry *next = e->next;
        delete e->eng;
        delete e;
        e = next;
    }
    delete store;
    store = nullptr;
    storeState = Destroyed;
}

EngineStore *engineStore()
{
    if (storeState == NotCreated) {
        store = new EngineStore;
        ZV_CHECK_PTR(store);
        storeState = Alive;
        std::atexit(destroyStore);
    }
    return store;
}

ZvRegExpEngine *compileEngine(const ZvRegExpCacheKey &key)
{
    ZvRegExpEngine *eng = new ZvRegExpEngine(key);
    ZV_CHECK_PTR(eng);
    return eng;
}

void acquireEngine(ZvRegExpPrivate *priv)
{
    ZV_ASSERT(!priv->eng);
    if (storeState == Destroyed) {
        priv->eng = compileEngine(priv->engineKey);
        return;
    }
    EngineStore *st = engineStore();
    ZvRegExpEngine *eng = st->take(priv->engineKey);
    if (eng) {
        ++eng->ref;
    } else if ((eng = st->engaged.value(priv->engineKey, nullptr))) {
        ++eng->ref;
    } else {
        eng = compileEngine(priv->engineKey);
    }
    st->engaged.insert(priv->engineKey, eng);
    priv->eng = eng;
}

void prepareEngine(ZvRegExpPrivate *priv)
{
    if (priv->eng)
        return;
    acquireEngine(priv);
    priv->matchState.prepare(priv->eng);
}

void releaseEngine(ZvRegExpPrivate *priv)
{
    if (!priv->eng)
        return;
    if (--priv->eng->ref == 0) {
        if (storeState == Destroyed) {
            delete priv->eng;
        } else {
            EngineStore *st = engineStore();
            st->insert(priv->engineKey, priv->eng, 4 + priv->engineKey.pattern.length() / 4);
            st->engaged.remove(priv->engineKey);
        }
    }
    priv->eng = nullptr;
    priv->matchState.release();
}

void prepareForRun(ZvRegExpPrivate *priv, const ZvString &str)
{
    prepareEngine(priv);
    // A run leaves the scan buffers ready for the next one and rewrites all
    // results, so they are laid out again only when the engine changes.
    if (priv->matchState.eng != priv->eng || !priv->matchState.captured)
        priv->matchState.prepare(priv->eng);
    priv->t = str;
    priv->capturedCache.clear();
}

ZvString emptyString()
{
    return ZvString(ZvStringDataPtr { ZvStringData::sharedEmpty() });
}

} // namespace

ZvRegExp::ZvRegExp()
{
    priv = new ZvRegExpPrivate;
    ZV_CHECK_PTR(priv);
    priv->engineKey = ZvRegExpCacheKey { ZvString(), StandardRegExp, Vela::CaseSensitive };
    prepareEngine(priv);
}

ZvRegExp::ZvRegExp(const ZvString &pattern, Vela::CaseSensitivity cs, PatternSyntax syntax)
{
    priv = new ZvRegExpPrivate;
    ZV_CHECK_PTR(priv);
    priv->engineKey = ZvRegExpCacheKey { pattern, syntax, cs };
    prepareEngine(priv);
}

ZvRegExp::ZvRegExp(const ZvRegExp &other)
{
    priv = new ZvRegExpPrivate;
    ZV_CHECK_PTR(priv);
    priv->engineKey = ZvRegExpCacheKey { ZvString(), StandardRegExp, Vela::CaseSensitive };
    operator=(other);
}

ZvRegExp::~ZvRegExp()
{
    releaseEngine(priv);
    delete priv;
}

ZvRegExp &ZvRegExp::operator=(const ZvRegExp &other)
{
    if (this == &other)
        return *this;
    prepareEngine(other.priv);
    ++other.priv->eng->ref;
    releaseEngine(priv);
    priv->eng = other.priv->eng;
    priv->engineKey = other.priv->engineKey;
    priv->minimal = other.priv->minimal;
    priv->t = other.priv->t;
    priv->capturedCache = other.priv->capturedCache;
    priv->matchState.prepare(priv->eng);
    for (int i = 0; i < priv->matchState.capturedSize; ++i)
        priv->matchState.captured[i] = other.priv->matchState.captured[i];
    return *this;
}

bool ZvRegExp::operator==(const ZvRegExp &other) const
{
    return priv->engineKey == other.priv->engineKey && priv->minimal == other.priv->minimal;
}

bool ZvRegExp::isEmpty() const
{
    return priv->engineKey.pattern.isEmpty();
}

bool ZvRegExp::isValid() const
{
    prepareEngine(priv);
    return priv->eng->valid;
}

ZvString ZvRegExp::errorString() const
{
    prepareEngine(priv);
    return priv->eng->yyError;
}

void ZvRegExp::setPattern(const ZvString &pattern)
{
    if (priv->engineKey.pattern != pattern) {
        releaseEngine(priv);
        priv->engineKey.pattern = pattern;
    }
}

void ZvRegExp::setCaseSensitivity(Vela::CaseSensitivity cs)
{
    if (bool(cs) != bool(priv->engineKey.cs)) {
        releaseEngine(priv);
        priv->engineKey.cs = cs;
    }
}

void ZvRegExp::setMinimal(bool minimal)
{
    priv->minimal = minimal;
}

int ZvRegExp::indexIn(const ZvString &str, int offset, CaretRule caret) const
{
    prepareForRun(priv, str);
    if (offset < 0)
        offset += str.length();
    const int caretIndex = caret == CaretAtStringStart ? 0 : caret == CaretAtSearchOffset ? offset : -1;
    priv->matchState.run(str.unicode(), str.length(), offset, priv->minimal, false, caretIndex);
    return priv->matchState.captured[0];
}

bool ZvRegExp::exactMatch(const ZvString &str) const
{
    prepareForRun(priv, str);
    ZvRegExpScanState &m = priv->matchState;
    m.run(str.unicode(), str.length(), 0, priv->minimal, true, 0);
    if (m.captured[1] == str.length())
        return true;
    m.captured[0] = 0;
    m.captured[1] = m.oneTestMatchedLen;
    return false;
}

int ZvRegExp::matchedLength() const
{
    return priv->matchState.captured ? priv->matchState.captured[1] : -1;
}

int ZvRegExp::captureCount() const
{
    prepareEngine(priv);
    return priv->eng->captureCount();
}

ZvStringList ZvRegExp::capturedTexts() const
{
    if (priv->capturedCache.isEmpty()) {
        prepareEngine(priv);
        const int *captured = priv->matchState.captured;
        const int n = priv->matchState.capturedSize;
        for (int i = 0; i < n; i += 2) {
            ZvString m;
            if (captured[i + 1] == 0)
                m = emptyString();
            else if (captured[i] >= 0)
                m = priv->t.mid(captured[i], captured[i + 1]);
            priv->capturedCache.append(m);
        }
        priv->t = ZvString();
    }
    return priv->capturedCache;
}

ZvStringList ZvRegExp::capturedTexts()
{
    return const_cast<const ZvRegExp *>(this)->capturedTexts();
}

ZvString ZvRegExp::cap(int nth) const
{
    const ZvStringList texts = capturedTexts();
    return (nth < 0 || nth >= texts.size()) ? ZvString() : texts.at(nth);
}

ZvString ZvRegExp::cap(int nth)
{
    return const_cast<const ZvRegExp *>(this)->cap(nth);
}
