// ZvTextCodec: the interface of the text codecs that turn local 8-bit text
// into strings and back. The core library ships no codecs of its own: a tool
// that has them installs its locale codec once at start, and until then local
// 8-bit text is Latin-1.
#ifndef ZVTEXTCODEC_H
#define ZVTEXTCODEC_H

// From the library's root, so that the assertions in these headers name
// their files as corelib/text/... wherever they are first included from.
#include "global/zvflags.h"
#include "global/zvglobal.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"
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

    // The operations every codec supplies, in this order.
    virtual ZvByteArray name() const = 0;
    virtual ZvList<ZvByteArray> aliases() const;
    virtual int mibEnum() const = 0;
    // A null state converts the whole buffer with no carry-over.
    virtual ZvString convertToUnicode(const char *in, int length, ConverterState *state) const = 0;
    virtual ZvByteArray convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const = 0;
    virtual ~ZvTextCodec();

    // The codec of the system locale, or null when none was installed: the
    // local 8-bit conversions then use Latin-1.
    static ZvTextCodec *codecForLocale() noexcept;
    // Installs (or, with null, removes) the locale codec. The codec is not
    // owned and must outlive its use.
    static void setCodecForLocale(ZvTextCodec *codec) noexcept;

protected:
    ZvTextCodec() noexcept = default;
};

#endif // ZVTEXTCODEC_H
