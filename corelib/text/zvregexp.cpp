// ZvRegExp objects: the process-wide engine store (engaged engines shared by
// key, a small cost-limited pool of idle ones), runs and captured texts.

#include "zvregexp.h"
#include "zvregexp_p.h"
#include "global/zvlogging.h"

#include <cstdlib>
#include <mutex>

using namespace VelaRegExp;

uint zvHash(const ZvRegExpCacheKey &key, uint seed) noexcept
{
    uint h = seed;
    const uint values[3] = { zvHash(key.pattern, 0), uint(key.patternSyntax), uint(key.caseSensitivity) };
    for (uint v : values)
        h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}

namespace {

constexpr int IdleBudget = 100;

// A string in a block of its own. Blocks are counted without atomics, so
// nothing the store keeps or hands out may share one with an object's text:
// the objects live on any thread.
ZvString ownCopy(const ZvString &text)
{
    return text.isNull() ? ZvString() : ZvString(text.unicode(), text.size());
}

ZvRegExpCacheKey ownKey(const ZvRegExpCacheKey &key)
{
    return ZvRegExpCacheKey { ownCopy(key.pattern), key.patternSyntax, key.caseSensitivity };
}

struct IdleEntry
{
    ZvRegExpCacheKey key;
    ZvRegExpEngine *engine;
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
        ZvRegExpEngine *engine = e->engine;
        delete e;
        return engine;
    }
    void dropEntry(IdleEntry *e)
    {
        unlink(e);
        delete e->engine;
        delete e;
    }
    void insert(const ZvRegExpCacheKey &key, ZvRegExpEngine *engine, int cost)
    {
        if (IdleEntry *old = idle.value(key, nullptr))
            dropEntry(old);
        if (cost > IdleBudget) {
            delete engine;
            return;
        }
        while (tail && total > IdleBudget - cost)
            dropEntry(tail);
        IdleEntry *e = new IdleEntry { ownKey(key), engine, cost, nullptr, head };
        ZV_CHECK_PTR(e);
        if (head)
            head->prev = e;
        head = e;
        if (!tail)
            tail = e;
        total += cost;
        idle.insert(e->key, e);
    }
};

enum StoreState { NotCreated, Alive, Destroyed };
// Objects on any thread share the store and its engines' counts: the three
// are read and changed under this lock.
std::mutex storeMutex;
StoreState storeState = NotCreated;
EngineStore *store = nullptr;

void destroyStore()
{
    std::lock_guard<std::mutex> lock(storeMutex);
    for (IdleEntry *e = store->head; e;) {
        IdleEntry *next = e->next;
        delete e->engine;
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
    ZvRegExpEngine *engine = new ZvRegExpEngine(key);
    ZV_CHECK_PTR(engine);
    return engine;
}

// The engine in use or idle for key, counted once more, or null. Under the lock.
ZvRegExpEngine *shareStoredEngine(EngineStore *st, const ZvRegExpCacheKey &key)
{
    ZvRegExpEngine *engine = st->take(key);
    if (!engine)
        engine = st->engaged.value(key, nullptr);
    if (engine) {
        ++engine->refCount;
        const auto engaged = st->engaged.find(key);
        if (engaged != st->engaged.end())
            engaged.value() = engine;
        else
            st->engaged.insert(ownKey(key), engine);
    }
    return engine;
}

void acquireEngine(ZvRegExpPrivate *priv)
{
    ZV_ASSERT(!priv->engine);
    {
        std::lock_guard<std::mutex> lock(storeMutex);
        if (storeState != Destroyed && (priv->engine = shareStoredEngine(engineStore(), priv->engineKey)))
            return;
    }
    // Compiled outside the lock, which other threads' objects need meanwhile;
    // an engine another thread stored for the key since then is taken instead.
    ZvRegExpEngine *compiled = compileEngine(priv->engineKey);
    std::unique_lock<std::mutex> lock(storeMutex);
    if (storeState == Destroyed) {
        priv->engine = compiled;
        return;
    }
    EngineStore *st = engineStore();
    if ((priv->engine = shareStoredEngine(st, priv->engineKey))) {
        lock.unlock();
        delete compiled;
        return;
    }
    st->engaged.insert(ownKey(priv->engineKey), compiled);
    priv->engine = compiled;
}

// One more object uses the engine (a copy).
void shareEngine(ZvRegExpEngine *engine)
{
    std::lock_guard<std::mutex> lock(storeMutex);
    ++engine->refCount;
}

void prepareEngine(ZvRegExpPrivate *priv)
{
    if (priv->engine)
        return;
    acquireEngine(priv);
    priv->scanState.prepare(priv->engine);
}

void releaseEngine(ZvRegExpPrivate *priv)
{
    if (!priv->engine)
        return;
    {
        std::lock_guard<std::mutex> lock(storeMutex);
        if (--priv->engine->refCount == 0) {
            if (storeState == Destroyed) {
                delete priv->engine;
            } else {
                EngineStore *st = engineStore();
                st->insert(priv->engineKey, priv->engine, 4 + priv->engineKey.pattern.length() / 4);
                st->engaged.remove(priv->engineKey);
            }
        }
    }
    priv->engine = nullptr;
    priv->scanState.release();
}

void prepareForRun(ZvRegExpPrivate *priv, const ZvString &text)
{
    prepareEngine(priv);
    // A run leaves the scan buffers ready for the next one and rewrites all
    // results, so they are laid out again only when the engine changes.
    if (priv->scanState.engine != priv->engine || !priv->scanState.results)
        priv->scanState.prepare(priv->engine);
    priv->subject = text;
    priv->capturedCache.clear();
}

ZvString emptyString()
{
    return ZvString(ZvStringDataPtr { ZvStringData::sharedEmpty() });
}

// The warning of a run that spent its step budget, with the pattern as the
// caller wrote it (its first 100 units, so that a long pattern stays readable).
ZvByteArray gaveUpMessage(const ZvString &pattern)
{
    constexpr int Shown = 100;
    ZvString message = ZvString::fromLatin1("ZvRegExp: matching gave up (met internal limit) on the pattern \"");
    if (pattern.length() > Shown) {
        const int cut = pattern.at(Shown - 1).isHighSurrogate() ? Shown - 1 : Shown;
        message += pattern.left(cut);
        message += ZvString::fromLatin1("...");
    } else {
        message += pattern;
    }
    message += ZvChar('"');
    return message.toUtf8();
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
    shareEngine(other.priv->engine);
    releaseEngine(priv);
    priv->engine = other.priv->engine;
    priv->engineKey = other.priv->engineKey;
    priv->minimal = other.priv->minimal;
    priv->subject = other.priv->subject;
    priv->capturedCache = other.priv->capturedCache;
    priv->scanState.prepare(priv->engine);
    for (int i = 0; i < priv->scanState.resultSize; ++i)
        priv->scanState.results[i] = other.priv->scanState.results[i];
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
    return priv->engine->valid;
}

ZvString ZvRegExp::errorString() const
{
    prepareEngine(priv);
    return ownCopy(priv->engine->errorText);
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
    if (bool(cs) != bool(priv->engineKey.caseSensitivity)) {
        releaseEngine(priv);
        priv->engineKey.caseSensitivity = cs;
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
    priv->scanState.run(str.unicode(), str.length(), offset, priv->minimal, false, caretIndex);
    if (priv->scanState.gaveUp())
        zvWarning("%s", gaveUpMessage(priv->engineKey.pattern).constData());
    return priv->scanState.results[0];
}

bool ZvRegExp::exactMatch(const ZvString &str) const
{
    prepareForRun(priv, str);
    ZvRegExpScanState &scan = priv->scanState;
    scan.run(str.unicode(), str.length(), 0, priv->minimal, true, 0);
    if (scan.gaveUp())
        zvWarning("%s", gaveUpMessage(priv->engineKey.pattern).constData());
    if (scan.results[1] == str.length())
        return true;
    scan.results[0] = 0;
    scan.results[1] = scan.oneTestLength;
    return false;
}

int ZvRegExp::matchedLength() const
{
    return priv->scanState.results ? priv->scanState.results[1] : -1;
}

int ZvRegExp::captureCount() const
{
    prepareEngine(priv);
    return priv->engine->captureCount();
}

ZvStringList ZvRegExp::capturedTexts() const
{
    if (priv->capturedCache.isEmpty()) {
        prepareEngine(priv);
        const int *results = priv->scanState.results;
        const int n = priv->scanState.resultSize;
        for (int i = 0; i < n; i += 2) {
            ZvString m;
            if (results[i + 1] == 0)
                m = emptyString();
            else if (results[i] >= 0)
                m = priv->subject.mid(results[i], results[i + 1]);
            priv->capturedCache.append(m);
        }
        priv->subject = ZvString();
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
