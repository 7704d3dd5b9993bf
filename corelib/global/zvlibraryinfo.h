// ZvLibraryInfo: where the parts of the tool chain are installed. Answers come
// from the tool configuration file when there is one, else from built-in
// values; relative answers are made absolute against the prefix, the host
// prefix or the configuration file's directory.
#ifndef ZVLIBRARYINFO_H
#define ZVLIBRARYINFO_H

#include "text/zvstring.h"

class ZvLibraryInfo
{
public:
    enum LibraryLocation {
        PrefixPath = 0,
        DocumentationPath = 1,
        HeadersPath = 2,
        LibrariesPath = 3,
        LibraryExecutablesPath = 4,
        BinariesPath = 5,
        PluginsPath = 6,
        ImportsPath = 7,
        Zvml2ImportsPath = 8,
        ArchDataPath = 9,
        DataPath = 10,
        TranslationsPath = 11,
        ExamplesPath = 12,
        TestsPath = 13,
        SysrootPath = 14,
        SysrootifyPrefixPath = 15,
        HostBinariesPath = 16,
        HostLibrariesPath = 17,
        HostDataPath = 18,
        TargetSpecPath = 19,
        HostSpecPath = 20,
        HostPrefixPath = 21,
        SettingsPath = 100
    };
    enum PathGroup { FinalPaths = 0, EffectivePaths = 1, EffectiveSourcePaths = 2, DevicePaths = 3 };

    static ZvString location(LibraryLocation loc);
    static ZvString rawLocation(LibraryLocation loc, PathGroup group);
    static void applySysroot(ZvString &path);

private:
    ZvLibraryInfo() = delete;
};

// The two answers of the program that uses the library: the path of the tool
// configuration file (empty when there is none to look for) and the running
// program's absolute file path (empty when unknown).
ZvString configFileForLibraryInfo();
ZvString ownAbsoluteLocation();

// Installs the program's own answers; a null function restores the built-in
// one, which takes the program's path from the process and looks for
// "vela.conf" beside it.
typedef ZvString (*ZvLibraryInfoAnswer)();
void vela_setLibraryInfoSources(ZvLibraryInfoAnswer configFile, ZvLibraryInfoAnswer ownLocation);

#endif // ZVLIBRARYINFO_H
