// The INI file format of the settings object: cutting a file into sections,
// parsing a section into key/value pairs, escaping keys and values, and the
// writer's fixed layout. Everything here is stateless; the settings object
// drives it and owns the maps.
#ifndef ZVSETTINGSINI_P_H
#define ZVSETTINGSINI_P_H

#include "kernel/zvvariant.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "tools/zvmap.h"

class ZvIODevice;

// Full key ("group/sub/key") to value.
typedef ZvMap<ZvString, ZvVariant> ZvParsedSettingsMap;
// Section prefix ("" or "name/") to the raw, not yet parsed lines of that section.
typedef ZvMap<ZvString, ZvByteArray> ZvUnparsedSettingsMap;

class ZvSettingsPrivate
{
public:
    static void iniEscapedKey(const ZvString &key, ZvByteArray &result);
    static void iniUnescapedKey(const ZvByteArray &key, int from, int to, ZvString &result);
    static void iniEscapedString(const ZvString &str, ZvByteArray &result);
    static void iniEscapedStringList(const ZvStringList &strs, ZvByteArray &result);
    static bool iniUnescapedStringList(const ZvByteArray &str, int from, int to,
                                       ZvString &stringResult, ZvStringList &stringListResult);

    static ZvString variantToString(const ZvVariant &v);
    static ZvVariant stringToVariant(const ZvString &s);
    static ZvStringList variantsToStrings(const ZvVariantList &l);
    static ZvVariant stringsToVariant(const ZvStringList &l);
};

class ZvConfFileSettingsPrivate
{
public:
    static bool readIniFile(const ZvByteArray &data, ZvUnparsedSettingsMap *unparsedIniSections);
    static bool readIniSection(const ZvString &sectionPrefix, const ZvByteArray &data,
                               ZvParsedSettingsMap *settingsMap);
    static bool scanIniLine(const ZvByteArray &data, int &dataPos, int &lineStart, int &lineLen,
                            int &equalsPos);
    static bool writeIniFile(ZvIODevice &device, const ZvParsedSettingsMap &map);
};

#endif // ZVSETTINGSINI_P_H
