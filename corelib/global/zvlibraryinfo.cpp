/*
 * Answers where an installation part lies by choosing a group of the configuration file or a
 * built-in value, then making a relative answer absolute. location() asks rawLocation() for the
 * final paths and puts the sysroot in front where it applies; rawLocation() calls itself to find
 * the prefix a relative path hangs on. The configuration is loaded once, on the first request,
 * into a static holder that reload() refreshes. Two replaceable functions supply the configuration
 * file's path and the program's own path, so they should be installed before the first request.
 */
#include "global/zvlibraryinfo.h"
#include "global/zvlibraryinfo_p.h"

#include "global/zvenvironment.h"
#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvsettings.h"
#include "kernel/zvvariant.h"
#include "text/zvlatin1string.h"
#include "text/zvstringlist.h"

#include <climits>
#include <new>
#include <unistd.h>

namespace {

// ---- the location table ----

struct LocationInfo
{
    // Both arrays fit their longest entry with its terminator: "LibraryExecutables" needs 18 + 1
    // and "translations" 12 + 1. A longer text does not compile until the size is raised.
    char key[19];
    char value[13];
};

// Configuration key and the default used when the file lacks the key.
constexpr LocationInfo locationTable[] = {
    { "Prefix", "." },
    { "Documentation", "doc" },
    { "Headers", "include" },
    { "Libraries", "lib" },
    { "LibraryExecutables", "libexec" },
    { "Binaries", "bin" },
    { "Plugins", "plugins" },
    { "Imports", "imports" },
    { "Zvml2Imports", "zvml" },
    { "ArchData", "." },
    { "Data", "." },
    { "Translations", "translations" },
    { "Examples", "examples" },
    { "Tests", "tests" },
    { "Sysroot", "" },
    { "SysrootifyPrefix", "" },
    { "HostBinaries", "bin" },
    { "HostLibraries", "lib" },
    { "HostData", "." },
    { "TargetSpec", "" },
    { "HostSpec", "" },
    { "HostPrefix", "" },
};
constexpr int LocationCount = int(sizeof(locationTable) / sizeof(locationTable[0]));
// The enumerators of ZvLibraryInfo index the table directly, so records must stay in enumerator
// order; this checks only their number.
static_assert(LocationCount == 22, "one record per location 0 to 21");

// Built-in values of locations 1 to 20, one zero-terminated string each.
constexpr char builtinStrings[] = "doc\0"
                                  "include\0"
                                  "lib64\0"
                                  "lib64/libexec\0"
                                  "bin\0"
                                  "lib64/plugins\0"
                                  "lib64/imports\0"
                                  "lib64/zvml\0"
                                  "lib64\0"
                                  ".\0"
                                  "translations\0"
                                  "examples\0"
                                  "tests\0"
                                  "\0"
                                  "false\0"
                                  "bin\0"
                                  "lib64\0"
                                  "lib64\0"
                                  "linux-g++\0"
                                  "linux-g++";

// Start of each string in builtinStrings, worked out at compile time so that the strings can be
// edited without recounting. The count of 20 must match the number of strings there.
struct BuiltinOffsets
{
    unsigned short offsets[20];
    constexpr BuiltinOffsets() : offsets()
    {
        int at = 0;
        for (int i = 0; i < 20; ++i) {
            offsets[i] = static_cast<unsigned short>(at);
            while (builtinStrings[at])
                ++at;
            // Steps over the terminator to the next string: "doc" starts at 0, "include" at 4,
            // "lib64" at 12.
            ++at;
        }
    }
};
constexpr BuiltinOffsets builtinOffsets;

const char settingsKey[] = "Settings";
const char settingsDefault[] = ".";
const char settingsBuiltin[] = "/etc/xdg";

// The three exceptions hold a switch or a specification name, which must not be joined to a
// directory.
bool isPathLocation(int loc)
{
    return loc != ZvLibraryInfo::SysrootifyPrefixPath && loc != ZvLibraryInfo::TargetSpecPath
        && loc != ZvLibraryInfo::HostSpecPath;
}

const char *groupName(int group)
{
    switch (group) {
    case ZvLibraryInfo::EffectivePaths:
        return "EffectivePaths";
    case ZvLibraryInfo::EffectiveSourcePaths:
        return "EffectiveSourcePaths";
    case ZvLibraryInfo::DevicePaths:
        return "DevicePaths";
    default:
        return "Paths";
    }
}

// ---- where the program and its configuration are ----

ZvString builtinOwnLocation()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer));
    // readlink() neither terminates the text nor reports truncation, so a result that fills the
    // buffer counts as unknown, and the length is passed on explicitly.
    if (n <= 0 || size_t(n) >= sizeof(buffer))
        return ZvString();
    return ZvString::fromLocal8Bit(buffer, int(n));
}

ZvString builtinConfigFile()
{
    const ZvString own = ownAbsoluteLocation();
    if (own.isEmpty())
        return ZvString();
    return ZvDir(ZvFileInfo(own).absolutePath()).filePath(ZvLatin1String("vela.conf"));
}

// Null selects the built-in function.
ZvLibraryInfoAnswer configFileAnswer = nullptr;
ZvLibraryInfoAnswer ownLocationAnswer = nullptr;

// The prefix is the parent of the program's directory, with symbolic links resolved first:
// /opt/vela/bin/tool gives /opt/vela/bin/../ and so /opt/vela.
ZvString prefixFromProgramLocation()
{
    const ZvString canonical = ZvFileInfo(ownAbsoluteLocation()).canonicalFilePath();
    ZvString path = ZvFileInfo(canonical).path();
    path += ZvLatin1String("/../");
    return ZvDir::cleanPath(path);
}

// Returns null when the file does not exist, which makes rawLocation() use the built-in values.
// The caller owns the object.
ZvSettings *openToolConfiguration()
{
    const ZvString configFile = configFileForLibraryInfo();
    if (!ZvFile::exists(configFile))
        return nullptr;
    ZvSettings *settings = new (std::nothrow) ZvSettings(configFile, ZvSettings::IniFileFormat);
    ZV_CHECK_PTR(settings);
    return settings;
}

// ---- the configuration holder ----

bool holderCreated = false;
// A plain flag outside the holder, so it can still be read during exit after the holder is gone.
bool holderDestroyed = false;

// Owns the open configuration and remembers which path groups it contains, so that rawLocation()
// can choose one without listing the groups again.
struct LibraryPathSettings
{
    ZvSettings *settings = nullptr;
    bool haveDevicePaths = false;
    bool haveEffectiveSourcePaths = false;
    bool haveEffectivePaths = false;
    bool havePaths = false;

    LibraryPathSettings() { load(); }
    ~LibraryPathSettings()
    {
        holderDestroyed = true;
        delete settings;
    }

    void load()
    {
        // The new object exists before the old one goes, so the shared file
        // record stays in use and is read again only when the file changed.
        ZvSettings *fresh = openToolConfiguration();
        delete settings;
        settings = fresh;

        haveDevicePaths = haveEffectiveSourcePaths = haveEffectivePaths = havePaths = false;
        if (!settings)
            return;
        const ZvStringList groups = settings->childGroups();
        haveDevicePaths = groups.contains(ZvLatin1String("DevicePaths"));
        haveEffectiveSourcePaths = groups.contains(ZvLatin1String("EffectiveSourcePaths"));
        // Source paths alone also count as effective paths, so a request for EffectivePaths then
        // reads that group and gets the table's defaults for missing keys.
        haveEffectivePaths = haveEffectiveSourcePaths || groups.contains(ZvLatin1String("EffectivePaths"));
        // A file with none of the known groups still counts as having "Paths", so an empty file
        // yields the table's defaults ("lib" for the libraries) rather than the built-in values
        // ("lib64"). A file with only "Platforms" leaves the built-in values in force.
        havePaths = groups.contains(ZvLatin1String("Paths"))
            || (!haveDevicePaths && !haveEffectivePaths && !groups.contains(ZvLatin1String("Platforms")));
    }
};

LibraryPathSettings *libraryPathSettings()
{
    // Requests made during exit get null and fall back to built-in values.
    if (holderDestroyed)
        return nullptr;
    holderCreated = true;
    static LibraryPathSettings holder;
    return &holder;
}

// Replaces each "$(NAME)" by the variable's value; the inserted value is not
// scanned again, and an unclosed reference stays as written.
void expandEnvironmentReferences(ZvString &text)
{
    int from = 0;
    for (;;) {
        from = text.indexOf(ZvChar('$'), from);
        // The shortest reference, "$()", takes three characters.
        if (from < 0 || text.size() - from < 3)
            return;
        if (text.at(from + 1) != ZvChar('(')) {
            ++from;
            continue;
        }
        const int end = text.indexOf(ZvChar(')'), from + 2);
        if (end < 0)
            return;
        const ZvByteArray name = text.mid(from + 2, end - from - 2).toLatin1();
        const ZvString value = ZvString::fromLocal8Bit(zvgetenv(name.constData()));
        // For "$(HOME)/x" the bracket is at 6, so seven characters are replaced and the search
        // goes on right after the inserted value.
        text.replace(from, end - from + 1, value);
        from += value.size();
    }
}

} // namespace

ZvString configFileForLibraryInfo()
{
    return configFileAnswer ? configFileAnswer() : builtinConfigFile();
}

ZvString ownAbsoluteLocation()
{
    return ownLocationAnswer ? ownLocationAnswer() : builtinOwnLocation();
}

// Does not reload anything: a configuration already loaded stays in use until
// ZvLibraryInfoPrivate::reload() is called.
void vela_setLibraryInfoSources(ZvLibraryInfoAnswer configFile, ZvLibraryInfoAnswer ownLocation)
{
    configFileAnswer = configFile;
    ownLocationAnswer = ownLocation;
}

void ZvLibraryInfoPrivate::reload()
{
    // Asking for the holder before its first use would create and load it, then load it a second
    // time.
    if (holderCreated && !holderDestroyed)
        libraryPathSettings()->load();
}

ZvString ZvLibraryInfo::location(LibraryLocation loc)
{
    ZvString result = rawLocation(loc, FinalPaths);
    const bool known = (loc >= 0 && loc < LocationCount) || loc == SettingsPath;
    // Locations 14 to 21 are the sysroot itself, its switch, the host paths and the specification
    // names; none of them lies inside the sysroot. SettingsPath (100) does get it.
    if (known && (loc < SysrootPath || loc > HostPrefixPath))
        applySysroot(result);
    return result;
}

// Works in three stages: choose the group, read the value from it or from the built-in data, then
// make a relative path absolute. Unlike location(), it does not add the sysroot to the result,
// except through the base directory of effective paths.
ZvString ZvLibraryInfo::rawLocation(LibraryLocation loc, PathGroup group)
{
    LibraryPathSettings *holder = libraryPathSettings();
    ZvSettings *config = holder ? holder->settings : nullptr;

    // The group really read, which can differ from the one asked for. The prefix lookups below use
    // it too, so path and prefix come from the same group.
    int chosen = group;
    bool fromConf = false;
    if (config) {
        // Each case falls back from the special group to more general ones: source paths try their
        // own group, then EffectivePaths, then Paths.
        switch (group) {
        case EffectiveSourcePaths:
            if (holder->haveEffectiveSourcePaths)
                fromConf = true, chosen = EffectiveSourcePaths;
            else if (holder->haveEffectivePaths)
                fromConf = true, chosen = EffectivePaths;
            else if (holder->havePaths)
                fromConf = true, chosen = FinalPaths;
            break;
        case EffectivePaths:
            if (holder->haveEffectivePaths)
                fromConf = true, chosen = EffectivePaths;
            else if (holder->havePaths)
                fromConf = true, chosen = FinalPaths;
            break;
        case DevicePaths:
            if (holder->haveDevicePaths)
                fromConf = true, chosen = DevicePaths;
            else if (holder->havePaths)
                fromConf = true, chosen = FinalPaths;
            break;
        default:
            fromConf = holder->havePaths;
            break;
        }
    }

    ZvString ret;
    if (fromConf) {
        const char *key = nullptr;
        const char *defaultValue = nullptr;
        if (loc >= 0 && loc < LocationCount) {
            key = locationTable[loc].key;
            defaultValue = locationTable[loc].value;
        } else if (loc == SettingsPath) {
            key = settingsKey;
            defaultValue = settingsDefault;
        }
        // Must leave before beginGroup(), or the shared settings object would keep an open group.
        if (!key)
            return ZvString();

        config->beginGroup(ZvLatin1String(groupName(chosen)));
        ret = config->value(ZvLatin1String(key), ZvString(ZvLatin1String(defaultValue))).toString();
        // An empty host prefix takes the prefix of the same group, and an empty non-path value
        // takes the built-in one, such as "linux-g++" for TargetSpec. Other paths stay empty.
        if (ret.isEmpty()) {
            if (loc == HostPrefixPath)
                ret = config->value(ZvLatin1String("Prefix"), ZvString(ZvLatin1String("."))).toString();
            else if (!isPathLocation(loc))
                fromConf = false;
        }
        expandEnvironmentReferences(ret);
        // Closed before the recursive calls below, which open a group on the same object.
        config->endGroup();
    }

    if (!fromConf) {
        chosen = group;
        if (loc == PrefixPath) {
            ret = prefixFromProgramLocation();
        } else if (loc == HostPrefixPath) {
            // Computed once per process, so a later change of the program's location does not
            // affect it.
            static const ZvByteArray hostPrefix = prefixFromProgramLocation().toLatin1();
            ret = ZvString::fromLatin1(hostPrefix);
        } else if (loc > PrefixPath && loc < HostPrefixPath) {
            // Location 0 has no string here, hence the shift by one: LibrariesPath (3) reads
            // offsets[2].
            ret = ZvString::fromLatin1(builtinStrings + builtinOffsets.offsets[loc - 1]);
        } else if (loc == SettingsPath) {
            ret = ZvString::fromLatin1(settingsBuiltin);
        } else {
            ret = ZvString();
        }
    }

    if (!isPathLocation(loc))
        return ret;

    if (!ret.isEmpty() && ZvDir::isRelativePath(ret)) {
        ZvString baseDir;
        // These three cannot hang on a prefix: the prefixes would ask for themselves without end.
        // With the file in /opt/vela/bin, a prefix of ".." gives /opt/vela, and "lib" then gives
        // /opt/vela/lib.
        if (loc == PrefixPath || loc == SysrootPath || loc == HostPrefixPath) {
            baseDir = ZvFileInfo(configFileForLibraryInfo()).absolutePath();
        } else if (loc >= HostBinariesPath && loc <= HostDataPath) {
            baseDir = rawLocation(HostPrefixPath, PathGroup(chosen));
        } else {
            baseDir = rawLocation(PrefixPath, PathGroup(chosen));
            // location() adds the sysroot to final paths only, so effective ones receive it here
            // through their base.
            if (chosen == EffectivePaths)
                applySysroot(baseDir);
        }
        baseDir += ZvChar('/');
        baseDir += ret;
        ret = ZvDir::cleanPath(baseDir);
    }
    return ret;
}

void ZvLibraryInfo::applySysroot(ZvString &path)
{
    // Both lookups use FinalPaths and lead to no further applySysroot() call, so the recursion
    // ends.
    if (!ZvVariant(rawLocation(SysrootifyPrefixPath, FinalPaths)).toBool())
        return;
    const ZvString sysroot = rawLocation(SysrootPath, FinalPaths);
    if (sysroot.isEmpty())
        return;
    // A drive prefix is replaced rather than kept behind the sysroot: "C:/x" with "/sr" becomes
    // "/sr/x", while "/x" becomes "/sr/x" by insertion.
    if (path.size() > 2 && path.at(1) == ZvChar(':')
        && (path.at(2) == ZvChar('/') || path.at(2) == ZvChar('\\')))
        path.replace(0, 2, sysroot);
    else
        path.insert(0, sysroot);
}
