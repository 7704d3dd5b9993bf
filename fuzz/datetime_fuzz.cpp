// The date, time and UUID readers over arbitrary text: byte 0 picks the reader
// and the format; the rest is the text (UTF-8). Whatever reads back as valid
// must write a text again, and pattern formatting of it must not fail.
#include "text/zvlocale.h"
#include "text/zvlocale_p.h"
#include "plugin/zvuuid.h"
#include "text/zvstring.h"
#include "time/zvdatetime.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

const Vela::DateFormat formats[] = { Vela::TextDateFormat, Vela::IsoDateFormat, Vela::Rfc2822DateFormat,
                                     Vela::IsoDateFormatWithMs, Vela::DateFormat(4) };

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 512)
        return 0;
    const uint8_t mode = data[0];
    const ZvString text = ZvString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const Vela::DateFormat format = formats[(mode >> 2) % 5];
    if (mode >= 0xf0) {
        // A UUID read from the text, in both text types, must read back from its own text.
        const ZvUuid fromUnits = ZvUuid::fromString(ZvStringView(text));
        const ZvByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
        const ZvUuid fromBytes = ZvUuid::fromString(ZvLatin1String(bytes.constData(), bytes.size()));
        if (!fromUnits.isNull() && ZvUuid::fromString(ZvStringView(fromUnits.toString())) != fromUnits)
            __builtin_trap();
        (void)fromBytes;
        return 0;
    }
    switch (mode & 3) {
    case 0: {
        const ZvDate d = ZvDate::fromString(text, format);
        if (d.isValid() && d.toString(Vela::TextDateFormat).isEmpty())
            __builtin_trap();
        break;
    }
    case 1: {
        const ZvTime t = ZvTime::fromString(text, format);
        if (t.isValid() && t.toString(Vela::IsoDateFormatWithMs).size() != 12)
            __builtin_trap();
        break;
    }
    case 2: {
        const ZvDateTime dt = ZvDateTime::fromString(text, format);
        if (dt.isValid()) {
            for (const Vela::DateFormat out : formats)
                (void)dt.toString(out);
            (void)dt.timeZoneAbbreviation();
        }
        break;
    }
    case 3: {
        // The text as a pattern over a fixed moment, a date and a time.
        const ZvLocale locale = ZvLocalePrivate::dateTextLocale();
        const ZvDateTime dt(ZvDate(-44, 3, 15), ZvTime(13, 5, 7, 20), Vela::FixedOffset, -34200);
        (void)locale.toString(dt, text);
        (void)locale.toString(ZvDate(2024, 2, 29), text);
        (void)locale.toString(ZvTime(0, 30), text);
        break;
    }
    }
    return 0;
}
