#include "codecs/zvtextcodec.h"
#include "codecs/zvlatincodec_p.h"
#include "codecs/zvtextcodec_p.h"
#include "codecs/zvutfcodec_p.h"
#include "global/zvenvironment.h"

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <mutex>

namespace {
// Installed by the tools that carry codecs; the library itself never sets it.
// Atomic because every thread's local 8-bit text reads it.
std::atomic<ZvTextCodec *> installedCodec { nullptr };
std::atomic<bool> registryGone { false };
// True on the thread that makes the built-in codecs while it makes them, so
// that their own registration does not wait for the making to end.
thread_local bool makingBuiltins = false;

void makeBuiltinCodecs()
{
    makingBuiltins = true;
    // Each constructor goes to the front: the search order is the reverse.
    new ZvUtf16Codec;
    new ZvUtf16BECodec;
    new ZvUtf16LECodec;
    new ZvUtf32Codec;
    new ZvUtf32BECodec;
    new ZvUtf32LECodec;
    new ZvLatin15Codec;
    new ZvLatin1Codec;
    new ZvUtf8Codec;
    makingBuiltins = false;
}

// The registry with its built-in codecs, or null after teardown. The first
// caller makes the built-ins once; callers on other threads meanwhile wait.
ZvCodecRegistry *registryWithBuiltins()
{
    ZvCodecRegistry *registry = ZvCodecRegistry::instance();
    if (registry && !makingBuiltins) {
        static const bool builtinsMade = (makeBuiltinCodecs(), true);
        ZV_UNUSED(builtinsMade);
    }
    return registry;
}

// The cached codec for key, or the first in search order that matches, which
// is then cached. Codecs register and leave on any thread: under the lock.
template <typename Matches>
ZvTextCodec *lookUp(ZvCodecRegistry *registry, const ZvByteArray &key, Matches matches)
{
    std::lock_guard<std::mutex> lock(registry->mutex);
    if (!registry->codecsByName.isEmpty()) {
        if (ZvTextCodec *cached = registry->codecsByName.value(key))
            return cached;
    }
    for (ZvTextCodec *codec : registry->codecs) {
        if (matches(codec)) {
            // A key of its own: blocks are counted without atomics, and the
            // caller's may go on to be copied and dropped on its thread.
            registry->codecsByName.insert(ZvByteArray(key.constData(), key.size()), codec);
            return codec;
        }
    }
    return nullptr;
}

inline bool isAsciiAlphaNumeric(uchar c) noexcept
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline uchar asciiLower(uchar c) noexcept
{
    return c >= 'A' && c <= 'Z' ? uchar(c + 32) : c;
}

// Moves p to the next ASCII letter or digit (or the end).
inline const uchar *nextAlphaNumeric(const uchar *p, const uchar *end) noexcept
{
    while (p < end && !isAsciiAlphaNumeric(*p))
        ++p;
    return p;
}

ZvTextCodec *lookUpLocaleCodec(const ZvByteArray &name)
{
    ZvTextCodec *codec = ZvTextCodec::codecForName(name);
    const int at = name.indexOf('@');
    if (!codec && at >= 0)
        codec = ZvTextCodec::codecForName(name.left(at));
    return codec;
}

// The part after the first '.', or null when there is none.
ZvByteArray afterFirstDot(const ZvByteArray &name)
{
    const int dot = name.indexOf('.');
    return dot < 0 ? ZvByteArray() : name.mid(dot + 1);
}

ZvTextCodec *chooseLocaleCodec()
{
    ZvTextCodec *codec = nullptr;
    if (const char *codeSet = nl_langinfo(CODESET))
        codec = ZvTextCodec::codecForName(ZvByteArray(codeSet));
    if (codec)
        return codec;

    const char *ctypeText = std::setlocale(LC_CTYPE, nullptr);
    const ZvByteArray ctype(ctypeText ? ctypeText : "");
    ZvByteArray lang = zvgetenv("LC_ALL");
    if (lang.isEmpty() || lang == "C")
        lang = zvgetenv("LC_CTYPE");
    if (lang.isEmpty() || lang == "C")
        lang = zvgetenv("LANG");

    const ZvByteArray tries[] = {
        afterFirstDot(ctype),
        afterFirstDot(lang),
        ctype != "C" ? ctype : ZvByteArray(),
        lang,
    };
    for (const ZvByteArray &name : tries) {
        if (!name.isEmpty() && (codec = lookUpLocaleCodec(name)))
            break;
    }
    if (lang.contains("@euro") || (!codec && ctype.contains("@euro")))
        codec = lookUpLocaleCodec(ZvByteArray("ISO 8859-15"));
    if (!codec)
        codec = ZvTextCodec::codecForName(ZvByteArray("ISO 8859-1"));
    return codec;
}
} // namespace

// ---- registry ----

ZvCodecRegistry *ZvCodecRegistry::instance()
{
    if (registryGone.load(std::memory_order_acquire))
        return nullptr;
    static ZvCodecRegistry registry;
    return &registry;
}

ZvCodecRegistry::~ZvCodecRegistry()
{
    ZvList<ZvTextCodec *> doomed;
    {
        std::lock_guard<std::mutex> lock(mutex);
        localeCodec = nullptr;
        doomed = codecs;
        codecs.clear();
        codecsByName.clear();
        // From here on the codecs' destructors find no registry.
        registryGone = true;
    }
    for (ZvTextCodec *codec : doomed)
        delete codec;
}

bool codecNameMatch(const ZvByteArray &candidate, const ZvByteArray &requested) noexcept
{
    if (zvstricmp(candidate.constData(), requested.constData()) == 0)
        return true;
    const uchar *a = reinterpret_cast<const uchar *>(candidate.constData());
    const uchar *const aEnd = a + candidate.size();
    const uchar *b = reinterpret_cast<const uchar *>(requested.constData());
    const uchar *const bEnd = b + requested.size();
    for (;;) {
        a = nextAlphaNumeric(a, aEnd);
        b = nextAlphaNumeric(b, bEnd);
        if (a == aEnd || b == bEnd)
            return a == aEnd && b == bEnd;
        if (asciiLower(*a++) != asciiLower(*b++))
            return false;
    }
}

// ---- the codec base ----

ZvTextCodec::ConverterState::~ConverterState()
{
    if (flags & CustomRelease) {
        ReleaseFunction release;
        std::memcpy(&release, stateData, sizeof(release));
        release(this);
        return;
    }
    std::free(privateData);
}

void ZvTextCodec::setCustomRelease(ConverterState *state, ReleaseFunction release) noexcept
{
    static_assert(sizeof(ReleaseFunction) <= 2 * sizeof(uint));
    std::memcpy(state->stateData, &release, sizeof(release));
    state->flags |= CustomRelease;
}

ZvTextCodec::ZvTextCodec()
{
    if (ZvCodecRegistry *registry = registryWithBuiltins()) {
        std::lock_guard<std::mutex> lock(registry->mutex);
        registry->codecs.prepend(this);
    }
}

ZvTextCodec::~ZvTextCodec()
{
    // Local 8-bit text falls back to Latin-1 rather than use a deleted codec,
    // also when the registry's teardown deletes it.
    ZvTextCodec *self = this;
    installedCodec.compare_exchange_strong(self, nullptr);
    ZvCodecRegistry *registry = ZvCodecRegistry::instance();
    if (!registry)
        return;
    std::lock_guard<std::mutex> lock(registry->mutex);
    if (registry->localeCodec == this)
        registry->localeCodec = nullptr;
    registry->codecs.removeOne(this);
    for (auto it = registry->codecsByName.begin(); it != registry->codecsByName.end();) {
        if (it.value() == this)
            it = registry->codecsByName.erase(it);
        else
            ++it;
    }
}

ZvList<ZvByteArray> ZvTextCodec::aliases() const
{
    return ZvList<ZvByteArray>();
}

ZvTextCodec *ZvTextCodec::codecForName(const ZvByteArray &name)
{
    if (name.isEmpty())
        return nullptr;
    ZvCodecRegistry *registry = registryWithBuiltins();
    if (!registry)
        return nullptr;
    return lookUp(registry, name, [&name](const ZvTextCodec *codec) {
        if (codecNameMatch(codec->name(), name))
            return true;
        for (const ZvByteArray &alias : codec->aliases()) {
            if (codecNameMatch(alias, name))
                return true;
        }
        return false;
    });
}

ZvTextCodec *ZvTextCodec::codecForMib(int mib)
{
    ZvCodecRegistry *registry = registryWithBuiltins();
    if (!registry)
        return nullptr;
    return lookUp(registry, ZvByteArray("MIB: ") + ZvByteArray::number(mib),
                  [mib](const ZvTextCodec *codec) { return codec->mibEnum() == mib; });
}

ZvTextCodec *ZvTextCodec::codecForLocale()
{
    ZvCodecRegistry *registry = registryWithBuiltins();
    if (!registry)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(registry->mutex);
        if (registry->localeCodec)
            return registry->localeCodec;
    }
    // Chosen outside the lock, since choosing looks codecs up by name; when
    // threads choose at once, the first to finish sets it for all.
    ZvTextCodec *chosen = chooseLocaleCodec();
    std::lock_guard<std::mutex> lock(registry->mutex);
    if (!registry->localeCodec)
        registry->localeCodec = chosen;
    return registry->localeCodec;
}

ZvByteArray ZvTextCodec::fromUnicode(ZvStringView string) const
{
    return convertFromUnicode(string.data(), string.length(), nullptr);
}

ZvString ZvTextCodec::toUnicode(const ZvByteArray &bytes) const
{
    return convertToUnicode(bytes.constData(), bytes.size(), nullptr);
}

ZvTextCodec *ZvTextCodec::installedLocaleCodec() noexcept
{
    return installedCodec.load(std::memory_order_acquire);
}

void ZvTextCodec::installLocaleCodec()
{
    installedCodec = codecForLocale();
}

void ZvTextCodec::installLocaleCodec(ZvTextCodec *codec) noexcept
{
    installedCodec = codec;
}
