#include "codecs/zvtextcodec.h"
#include "codecs/zvlatincodec_p.h"
#include "codecs/zvtextcodec_p.h"
#include "codecs/zvutfcodec_p.h"
#include "global/zvenvironment.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

namespace {
// Installed by the tools that carry codecs; the library itself never sets it.
ZvTextCodec *installedCodec = nullptr;
bool builtinsDone = false;
bool registryGone = false;

void setupBuiltinCodecs()
{
    // First, so that the constructors below do not come back here.
    builtinsDone = true;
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
}

// The registry with its built-in codecs, or null after teardown.
ZvCodecRegistry *registryWithBuiltins()
{
    ZvCodecRegistry *registry = ZvCodecRegistry::instance();
    if (registry && registry->codecs.isEmpty() && !builtinsDone)
        setupBuiltinCodecs();
    return registry;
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
    if (registryGone)
        return nullptr;
    static ZvCodecRegistry registry;
    return &registry;
}

ZvCodecRegistry::~ZvCodecRegistry()
{
    localeCodec = nullptr;
    const ZvList<ZvTextCodec *> doomed = codecs;
    codecs.clear();
    codecsByName.clear();
    // From here on the codecs' destructors find no registry.
    registryGone = true;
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
    ZvCodecRegistry *registry = registryWithBuiltins();
    if (registry)
        registry->codecs.prepend(this);
}

ZvTextCodec::~ZvTextCodec()
{
    // Local 8-bit text falls back to Latin-1 rather than use a deleted codec,
    // also when the registry's teardown deletes it.
    if (installedCodec == this)
        installedCodec = nullptr;
    ZvCodecRegistry *registry = ZvCodecRegistry::instance();
    if (!registry)
        return;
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
    ZvCodecRegistry *registry = ZvCodecRegistry::instance();
    if (!registry)
        return nullptr;
    if (!builtinsDone)
        setupBuiltinCodecs();
    if (!registry->codecsByName.isEmpty()) {
        if (ZvTextCodec *cached = registry->codecsByName.value(name))
            return cached;
    }
    for (ZvTextCodec *codec : registry->codecs) {
        bool found = codecNameMatch(codec->name(), name);
        if (!found) {
            for (const ZvByteArray &alias : codec->aliases()) {
                if ((found = codecNameMatch(alias, name)))
                    break;
            }
        }
        if (found) {
            registry->codecsByName.insert(name, codec);
            return codec;
        }
    }
    return nullptr;
}

ZvTextCodec *ZvTextCodec::codecForMib(int mib)
{
    ZvCodecRegistry *registry = registryWithBuiltins();
    if (!registry)
        return nullptr;
    const ZvByteArray key = ZvByteArray("MIB: ") + ZvByteArray::number(mib);
    if (!registry->codecsByName.isEmpty()) {
        if (ZvTextCodec *cached = registry->codecsByName.value(key))
            return cached;
    }
    for (ZvTextCodec *codec : registry->codecs) {
        if (codec->mibEnum() == mib) {
            registry->codecsByName.insert(key, codec);
            return codec;
        }
    }
    return nullptr;
}

ZvTextCodec *ZvTextCodec::codecForLocale()
{
    ZvCodecRegistry *registry = registryWithBuiltins();
    if (!registry)
        return nullptr;
    if (!registry->localeCodec)
        registry->localeCodec = chooseLocaleCodec();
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
    return installedCodec;
}

void ZvTextCodec::installLocaleCodec()
{
    installedCodec = codecForLocale();
}

void ZvTextCodec::installLocaleCodec(ZvTextCodec *codec) noexcept
{
    installedCodec = codec;
}
