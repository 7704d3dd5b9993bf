// INI settings files come from users' disks: read any bytes, then write what
// was read and read it back.
#include "io/zvbuffer.h"
#include "io/zvsettingsini_p.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const ZvByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    ZvUnparsedSettingsMap sections;
    ZvConfFileSettingsPrivate::readIniFile(bytes, &sections);
    ZvParsedSettingsMap parsed;
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it)
        ZvConfFileSettingsPrivate::readIniSection(it.key(), it.value(), &parsed);
    // Values the writer refuses by design (custom types) never come out of the reader.
    ZvByteArray written;
    ZvBuffer out(&written);
    out.open(ZvIODevice::WriteOnly);
    ZvConfFileSettingsPrivate::writeIniFile(out, parsed);
    out.close();
    ZvUnparsedSettingsMap again;
    ZvConfFileSettingsPrivate::readIniFile(written, &again);
    return 0;
}
