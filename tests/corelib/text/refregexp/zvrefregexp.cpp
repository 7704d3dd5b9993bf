// Reference copy for the differential tests: the matcher as it was before runs
// got a step budget, under its own names, so that results can be compared.
// ZvRefRegExp objects: the process-wide engine store (engaged engines shared by
// key, a small cost-limited pool of idle ones), runs and captured texts.

#include "zvrefregexp.h"
#include "zvrefregexp_p.h"

#include <cstdlib>

using namespace VelaRefRegExp;

// All three parts of the key feed the hash. Because h is shifted back into itself, order counts
// too, so swapping the syntax and case values normally gives another result. The caller's seed
// enters only through h, and unsigned overflow simply wraps.
uint zvHash(const ZvRefRegExpCacheKey &key, uint seed) noexcept
{
    uint h = seed;
    const uint values[3] = { zvHash(key.pattern, 0), uint(key.patternSyntax), uint(key.caseSensitivity) };
    for (uint v : values)
        h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}

namespace {

constexpr int IdleBudget = 100;

// Owns an engine that no object uses. The key is kept here so that unlinking can also remove the
// hash entry.
struct IdleEntry
{
    ZvRefRegExpCacheKey key;
    ZvRefRegExpEngine *engine;
    int cost;
    IdleEntry *prev;
    IdleEntry *next;
};

// Created on first use, destroyed at exit; engines released afterwards are
// simply deleted, and objects made afterwards compile their own.
struct EngineStore
{
    // Does not own its engines: the objects holding them do, through refCount.
    ZvHash<ZvRefRegExpCacheKey, ZvRefRegExpEngine *> engaged;
    ZvHash<ZvRefRegExpCacheKey, IdleEntry *> idle;
    // The list runs from the most recently released engine at head to the oldest at tail, and
    // holds the same entries as the idle hash. total is the sum of their costs and stays within
    // IdleBudget.
    IdleEntry *head = nullptr;
    IdleEntry *tail = nullptr;
    int total = 0;

    // Detaches an entry but frees nothing. A missing neighbour means the entry was at that end, so
    // head or tail is moved instead.
    void unlink(IdleEntry *e)
    {
        (e->prev ? e->prev->next : head) = e->next;
        (e->next ? e->next->prev : tail) = e->prev;
        total -= e->cost;
        idle.remove(e->key);
    }
    // Takes the idle engine for key out of the pool, or returns null.
    ZvRefRegExpEngine *take(const ZvRefRegExpCacheKey &key)
    {
        IdleEntry *e = idle.value(key, nullptr);
        if (!e)
            return nullptr;
        unlink(e);
        ZvRefRegExpEngine *engine = e->engine;
        delete e;
        return engine;
    }
    void dropEntry(IdleEntry *e)
    {
        unlink(e);
        delete e->engine;
        delete e;
    }
    void insert(const ZvRefRegExpCacheKey &key, ZvRefRegExpEngine *engine, int cost)
    {
        if (IdleEntry *old = idle.value(key, nullptr))
            dropEntry(old);
        // An engine over the whole budget is deleted at once, as evicting all the others could not
        // make room for it.
        if (cost > IdleBudget) {
            delete engine;
            return;
        }
        // Evicts the oldest entries until the new one fits. With total 90 and cost 20, entries go
        // until total is 80 or less.
        while (tail && total > IdleBudget - cost)
            dropEntry(tail);
        IdleEntry *e = new IdleEntry { key, engine, cost, nullptr, head };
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
// A null store alone could not tell "not yet created" from "already destroyed", and the store
// would be built again during exit.
StoreState storeState = NotCreated;
EngineStore *store = nullptr;

// Frees idle engines only. Those still engaged belong to their objects, whose last release then
// deletes them.
void destroyStore()
{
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

ZvRefRegExpEngine *compileEngine(const ZvRefRegExpCacheKey &key)
{
    ZvRefRegExpEngine *engine = new ZvRefRegExpEngine(key);
    ZV_CHECK_PTR(engine);
    return engine;
}

void acquireEngine(ZvRefRegExpPrivate *priv)
{
    ZV_ASSERT(!priv->engine);
    if (storeState == Destroyed) {
        priv->engine = compileEngine(priv->engineKey);
        return;
    }
    EngineStore *st = engineStore();
    ZvRefRegExpEngine *engine = st->take(priv->engineKey);
    if (engine) {
        // An idle engine has a count of 0, so this makes its new user the only one.
        ++engine->refCount;
    } else if ((engine = st->engaged.value(priv->engineKey, nullptr))) {
        ++engine->refCount;
    } else {
        // No increment here: a new engine has to start with a count of 1 for its first user.
        engine = compileEngine(priv->engineKey);
    }
    st->engaged.insert(priv->engineKey, engine);
    priv->engine = engine;
}

// Setters leave an object without an engine, so whatever needs one calls this first. It does
// nothing when the engine is already there.
void prepareEngine(ZvRefRegExpPrivate *priv)
{
    if (priv->engine)
        return;
    acquireEngine(priv);
    priv->scanState.prepare(priv->engine);
}

void releaseEngine(ZvRefRegExpPrivate *priv)
{
    if (!priv->engine)
        return;
    if (--priv->engine->refCount == 0) {
        if (storeState == Destroyed) {
            delete priv->engine;
        } else {
            EngineStore *st = engineStore();
            // The cost grows with the pattern: 40 characters cost 14, so seven such engines fit.
            // Up to 387 characters cost at most 100; from 388 on the engine is not kept. The key
            // must still be the one the engine was acquired under, so callers change it only after
            // releasing.
            st->insert(priv->engineKey, priv->engine, 4 + priv->engineKey.pattern.length() / 4);
            st->engaged.remove(priv->engineKey);
        }
    }
    priv->engine = nullptr;
    priv->scanState.release();
}

void prepareForRun(ZvRefRegExpPrivate *priv, const ZvString &text)
{
    prepareEngine(priv);
    // A run leaves the scan buffers ready for the next one and rewrites all
    // results, so they are laid out again only when the engine changes.
    if (priv->scanState.engine != priv->engine || !priv->scanState.results)
        priv->scanState.prepare(priv->engine);
    priv->subject = text;
    priv->capturedCache.clear();
}

// Gives an empty string that is not null, so that a group that matched nothing differs from one
// that took no part.
ZvString emptyString()
{
    return ZvString(ZvStringDataPtr { ZvStringData::sharedEmpty() });
}

} // namespace

ZvRefRegExp::ZvRefRegExp()
{
    priv = new ZvRefRegExpPrivate;
    ZV_CHECK_PTR(priv);
    priv->engineKey = ZvRefRegExpCacheKey { ZvString(), StandardRegExp, Vela::CaseSensitive };
    prepareEngine(priv);
}

ZvRefRegExp::ZvRefRegExp(const ZvString &pattern, Vela::CaseSensitivity cs, PatternSyntax syntax)
{
    priv = new ZvRefRegExpPrivate;
    ZV_CHECK_PTR(priv);
    priv->engineKey = ZvRefRegExpCacheKey { pattern, syntax, cs };
    prepareEngine(priv);
}

ZvRefRegExp::ZvRefRegExp(const ZvRefRegExp &other)
{
    priv = new ZvRefRegExpPrivate;
    ZV_CHECK_PTR(priv);
    // No engine is acquired for this placeholder key, so the release inside the assignment returns
    // at once.
    priv->engineKey = ZvRefRegExpCacheKey { ZvString(), StandardRegExp, Vela::CaseSensitive };
    operator=(other);
}

ZvRefRegExp::~ZvRefRegExp()
{
    releaseEngine(priv);
    delete priv;
}

ZvRefRegExp &ZvRefRegExp::operator=(const ZvRefRegExp &other)
{
    // Needed for correctness: on self-assignment the release below would clear the very engine
    // pointer that is then copied.
    if (this == &other)
        return *this;
    prepareEngine(other.priv);
    ++other.priv->engine->refCount;
    releaseEngine(priv);
    priv->engine = other.priv->engine;
    priv->engineKey = other.priv->engineKey;
    priv->minimal = other.priv->minimal;
    priv->subject = other.priv->subject;
    priv->capturedCache = other.priv->capturedCache;
    priv->scanState.prepare(priv->engine);
    // The results are offsets into the subject copied above, so the copy can still extract its
    // captured texts by itself.
    for (int i = 0; i < priv->scanState.resultSize; ++i)
        priv->scanState.results[i] = other.priv->scanState.results[i];
    return *this;
}

bool ZvRefRegExp::operator==(const ZvRefRegExp &other) const
{
    // The minimal flag is not part of the key and is compared separately. Results of earlier
    // matches do not count.
    return priv->engineKey == other.priv->engineKey && priv->minimal == other.priv->minimal;
}

bool ZvRefRegExp::isEmpty() const
{
    return priv->engineKey.pattern.isEmpty();
}

bool ZvRefRegExp::isValid() const
{
    // Being const protects only the pointer, not what it points to, so const functions may compile
    // an engine here.
    prepareEngine(priv);
    return priv->engine->valid;
}

ZvString ZvRefRegExp::errorString() const
{
    prepareEngine(priv);
    return priv->engine->errorText;
}

void ZvRefRegExp::setPattern(const ZvString &pattern)
{
    if (priv->engineKey.pattern != pattern) {
        // Release comes first because it files the engine under the current key. The new pattern
        // is compiled when next needed.
        releaseEngine(priv);
        priv->engineKey.pattern = pattern;
    }
}

void ZvRefRegExp::setCaseSensitivity(Vela::CaseSensitivity cs)
{
    if (bool(cs) != bool(priv->engineKey.caseSensitivity)) {
        releaseEngine(priv);
        priv->engineKey.caseSensitivity = cs;
    }
}

void ZvRefRegExp::setMinimal(bool minimal)
{
    // The flag is passed to each run, so the engine can stay.
    priv->minimal = minimal;
}

int ZvRefRegExp::indexIn(const ZvString &str, int offset, CaretRule caret) const
{
    prepareForRun(priv, str);
    if (offset < 0)
        offset += str.length();
    // Uses the adjusted offset: with length 10 and offset -3, both the search and the caret start
    // at 7.
    const int caretIndex = caret == CaretAtStringStart ? 0 : caret == CaretAtSearchOffset ? offset : -1;
    priv->scanState.run(str.unicode(), str.length(), offset, priv->minimal, false, caretIndex);
    return priv->scanState.results[0];
}

bool ZvRefRegExp::exactMatch(const ZvString &str) const
{
    prepareForRun(priv, str);
    ZvRefRegExpScanState &scan = priv->scanState;
    scan.run(str.unicode(), str.length(), 0, priv->minimal, true, 0);
    if (scan.results[1] == str.length())
        return true;
    // Records the part reached from position 0 as the whole match, so matchedLength() and cap(0)
    // report it after a failure.
    scan.results[0] = 0;
    scan.results[1] = scan.oneTestLength;
    return false;
}

int ZvRefRegExp::matchedLength() const
{
    // There are no results after a setter has released the engine, until one is prepared again.
    return priv->scanState.results ? priv->scanState.results[1] : -1;
}

int ZvRefRegExp::captureCount() const
{
    prepareEngine(priv);
    return priv->engine->captureCount();
}

ZvStringList ZvRefRegExp::capturedTexts() const
{
    if (priv->capturedCache.isEmpty()) {
        prepareEngine(priv);
        const int *results = priv->scanState.results;
        const int n = priv->scanState.resultSize;
        // Results are pairs of position and length. For subject "abcde", the values 2, 3, -1, -1
        // give "cde" and a null string.
        for (int i = 0; i < n; i += 2) {
            ZvString m;
            if (results[i + 1] == 0)
                m = emptyString();
            else if (results[i] >= 0)
                m = priv->subject.mid(results[i], results[i + 1]);
            priv->capturedCache.append(m);
        }
        // The texts are now cached, so the subject need not be held any longer.
        priv->subject = ZvString();
    }
    return priv->capturedCache;
}

ZvStringList ZvRefRegExp::capturedTexts()
{
    // The cast selects the const overload; without it this function would call itself endlessly.
    return const_cast<const ZvRefRegExp *>(this)->capturedTexts();
}

ZvString ZvRefRegExp::cap(int nth) const
{
    const ZvStringList texts = capturedTexts();
    // An index out of range gives a null string, just like a group that took no part.
    return (nth < 0 || nth >= texts.size()) ? ZvString() : texts.at(nth);
}

ZvString ZvRefRegExp::cap(int nth)
{
    return const_cast<const ZvRefRegExp *>(this)->cap(nth);
}
