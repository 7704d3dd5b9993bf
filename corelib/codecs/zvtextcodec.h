// ZvTextCodec: the interface of the text codecs that turn byte encodings into
// strings and back, with the process-wide registry of codecs and its three
// lookups (by name, by MIB number, for the system locale).
//
// Local 8-bit text (file names, messages, text streams) is Latin-1 until a
// tool installs a codec for it; the tools that carry codecs do that once, first
// thing in main, with installLocaleCodec().
#ifndef ZVTEXTCODEC_H
#define ZVTEXTCODEC_H

// From the library's root, so that the assertions in these headers name
// their files as corelib/text/... wherever they are first included from.
#include "global/zvflags.h"
#include "global/zvglobal.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "text/zvstringview.h"
#include "tools/zvlist.h"

class ZvTextCodec
{
    ZV_DISABLE_COPY(ZvTextCodec)
public:
    enum ConversionFlag : uint {
        NoConversionFlags = 0x0,
        // The start of the stream is behind us: no byte-order mark is written
        // or looked for any more.
        HeaderDone = 0x1,
        // The state is released by a function of its own, whose address is
        // stored (unaligned) in stateData words 0 and 1.
        CustomRelease = 0x2,
        // Unconvertible input becomes 0 instead of the codec's replacement.
        InvalidToNull = 0x80000000,
    };
    typedef ZvFlags<ConversionFlag> ConversionFlags;

    // What an incremental conversion carries from one call to the next; owned
    // by the caller, one per stream of conversions.
    struct ConverterState
    {
        ZV_DISABLE_COPY(ConverterState)

        explicit ConverterState(ConversionFlags f = NoConversionFlags) noexcept : flags(f) {}
        ~ConverterState();

        ConversionFlags flags;
        int pendingCount = 0; // input left undone by the previous call
        int invalidCount = 0;   // running count of replaced input
        uint stateData[3] = { 0, 0, 0 };
        void *privateData = nullptr; // storage owned by the state, released with free()
    };
    typedef void (*ReleaseFunction)(ConverterState *state);
    // Stores a release function and sets CustomRelease.
    static void setCustomRelease(ConverterState *state, ReleaseFunction release) noexcept;

    // The operations every codec supplies, in this order.
    virtual ZvByteArray name() const = 0;
    virtual ZvList<ZvByteArray> aliases() const;
    virtual int mibEnum() const = 0;
    // A null state converts the whole buffer with no carry-over.
    virtual ZvString convertToUnicode(const char *in, int length, ConverterState *state) const = 0;
    virtual ZvByteArray convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const = 0;
    // Codecs are made with new and deleted by the registry at process exit.
    virtual ~ZvTextCodec();

    // Null for an empty or unknown name or MIB number, and after teardown.
    static ZvTextCodec *codecForName(const ZvByteArray &name);
    static ZvTextCodec *codecForMib(int mib);
    // The codec of the system locale, chosen once; never null while the
    // registry lives (Latin-1 is the last resort).
    static ZvTextCodec *codecForLocale();

    // Whole-buffer conversions without a state.
    ZvByteArray fromUnicode(ZvStringView string) const;
    ZvString toUnicode(const ZvByteArray &bytes) const;

    // The codec local 8-bit text goes through, or null for Latin-1.
    static ZvTextCodec *installedLocaleCodec() noexcept;
    // The one registration call of the tools that carry codecs: local 8-bit
    // text follows codecForLocale() from now on.
    static void installLocaleCodec();
    // Installs (or, with null, removes) a codec for local 8-bit text. A codec
    // that is deleted removes itself.
    static void installLocaleCodec(ZvTextCodec *codec) noexcept;

protected:
    // Registers the codec (the built-in codecs come first).
    ZvTextCodec();
};

#endif // ZVTEXTCODEC_H
